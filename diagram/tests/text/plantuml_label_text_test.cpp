/*
 * Checks the label codecs for PlantUML and Mermaid in both directions. The PlantUML line form
 * escapes backslash, line feed and tab, the block form only tabs, and both leave closed latex and
 * math spans alone. The round-trip predicates tell which texts come back unchanged after writing
 * and reading.
 */
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/plantuml_label_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace plantuml = diagram::plantuml;

// Holds views only, which is fine for the string literals used below; a temporary string would
// dangle before the test runs.
struct LineCase {
    std::string_view value;
    std::string_view written;
};

class SingleLineForm : public testing::TestWithParam<LineCase> {};

TEST_P(SingleLineForm, EscapesAndReadsBack) {
    const LineCase& c = GetParam();
    EXPECT_EQ(plantuml::escape_line_text(c.value), c.written);
    EXPECT_EQ(plantuml::unescape_line_text(c.written), c.value);
    EXPECT_TRUE(plantuml::line_text_round_trips(c.value));
}

// A span counts only when its own closing tag follows. In "<latex>a" with a line feed there is
// none, so the line feed is escaped; an open latex tag before a complete math span does not stop
// that span from being kept raw. A carriage return is not escaped at all.
INSTANTIATE_TEST_SUITE_P(Cases, SingleLineForm,
                         testing::Values(LineCase{"", ""}, LineCase{"\\\n\t", "\\\\\\n\\t"},
                                         LineCase{"a\\nb", "a\\\\nb"}, LineCase{"a\rb", "a\rb"},
                                         LineCase{"<latex>\\alpha</latex>", "<latex>\\alpha</latex>"},
                                         LineCase{"<math>a<latex>b</math>", "<math>a<latex>b</math>"},
                                         LineCase{"<latex>a\nb", "<latex>a\\nb"},
                                         LineCase{"<latex>a<math>\\b\n</math>\t",
                                                  "<latex>a<math>\\b\n</math>\\t"},
                                         LineCase{"x</latex>\n", "x</latex>\\n"},
                                         LineCase{"<latex>\t</latex>\\<math>\n</math>",
                                                  "<latex>\t</latex>\\\\<math>\n</math>"}));

TEST(UnescapeLineText, AcceptsTheReadOnlyForms) {
    // Forms the reader takes although the writer emits \n instead: \l, \r and br tags in several
    // spellings. Unknown escapes, an unfinished tag and a final backslash stay as they are.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a\\lb", "a\nb"},        {"a\\rb", "a\nb"},      {"a<BR/>b", "a\nb"},  {"a<br >b", "a\nb"},
        {"end<br", "end<br"},     {"\\x", "\\x"},         {"\\N", "\\N"},       {"\\<br>", "\\\n"},
        {"tail\\", "tail\\"},     {"a\\<latex>\\n</latex>", "a\\<latex>\\n</latex>"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(plantuml::unescape_line_text(in), out) << in;
}

TEST(BlockForm, EscapesOnlyTabsOutsideSpans) {
    EXPECT_EQ(plantuml::escape_tabs("a\tb\n<latex>\t</latex>"), "a\\tb\n<latex>\t</latex>");
    EXPECT_EQ(plantuml::unescape_tabs("a\\tb\\n"), "a\tb\\n");
    // Backslashes are not escaped in this form, so of two backslashes before t the first stays and
    // the second joins the t to make a tab.
    EXPECT_EQ(plantuml::unescape_tabs("\\\\t"), "\\\t");
    EXPECT_EQ(plantuml::unescape_tabs("<latex>\\t</latex>\\t"), "<latex>\\t</latex>\t");
    EXPECT_EQ(plantuml::escape_tabs(""), "");
}

TEST(RoundTrips, FailExactlyOnTagsAndTabEscapes) {
    struct Case {
        std::string_view text;
        bool line;
        bool tab;
    };
    // The br tag is not escaped on writing, so the line form reads it back as a line feed. A
    // literal \t fails in the tab form, where it is written as is and read as a tab. Inside a
    // closed latex span neither is touched.
    const Case cases[] = {
        {"", true, true},
        {"a<br>b", false, true},
        {"a\\nb", true, true},
        {"a\\tb", true, false},
        {"<latex>\\t</latex>", true, true},
        {"<latex><br></latex>", true, true},
        {"a\tb\n", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plantuml::line_text_round_trips(c.text), c.line) << c.text;
        EXPECT_EQ(plantuml::tab_escape_round_trips(c.text), c.tab) << c.text;
    }
}

TEST(QuotedMermaidLabel, DecodesEscapesThenHtml) {
    // A double backslash is no escape here: in \\n the first stays and the second forms a line
    // feed with the n. \t is not decoded either.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\\\"", "\""},          {"\\t", "\\t"},   {"\\\\n", "\\\n"}, {"a\\nb", "a\nb"},
        {"#quot;x#quot;", "\"x\""}, {"a<br>b", "a\nb"}, {"x\\", "x\\"},    {"&amp; y", "& y"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(diagram::mermaid::decode_quoted_label(in), out) << in;
    EXPECT_TRUE(diagram::mermaid::quoted_label_round_trips(""));
    EXPECT_TRUE(diagram::mermaid::quoted_label_round_trips("a \"b\" \\n c\\"));
    EXPECT_TRUE(diagram::mermaid::quoted_label_round_trips("a\nb"));
    // Markup in a label stays markup: its normal form differs from the text.
    EXPECT_FALSE(diagram::mermaid::quoted_label_round_trips("&amp; x"));
}

}  // namespace
