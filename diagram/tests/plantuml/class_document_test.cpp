/*
 * Runs whole class diagrams through the parser and checks what it leaves behind: the model, the
 * raw lines kept as text, the diagnostics, and the statement spans that tie source lines to keys.
 * The cases cover titles, captions, separators, legends, headers, footers and style blocks. Many
 * compare several of these results together, because a statement can be refused in one and still
 * leave a trace in another. Helpers turn spans and diagnostics into short strings so that the
 * order and the count are checked as well.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::parser::ParseError;

std::string doc(std::string_view body) { return "@startuml\n" + std::string(body) + "@enduml\n"; }

// "first-last key" plus " closing"; the frame's own spans left out.
std::vector<std::string> spans_of(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const auto& s : r.statements) {
        if (s.key == "@prologue" || s.key == "@epilogue") continue;
        std::string line = std::to_string(s.first_line) + "-" + std::to_string(s.last_line) + " " + s.key;
        // A parent is added in brackets only when there is one, so a top-level statement reads
        // like "2-2 @title".
        if (!s.parent_key.empty()) line += " [" + s.parent_key + "]";
        if (s.closes_block) line += " closing";
        out.push_back(std::move(line));
    }
    return out;
}

// "line kind: message", notes included.
std::vector<std::string> diagnostics_of(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const ParseError& e : r.diagnostics) {
        out.push_back(std::to_string(e.line) + " " + std::string(diagram::parser::parse_error_kind_name(e.kind)) +
                      ": " + e.message);
    }
    return out;
}

TEST(ClassDocumentStatements, TitleCaptionAndMainFrame) {
    // The keyword is accepted in mixed case, the escaped line break in the caption becomes a real
    // one, and the blanks after the frame's name are dropped.
    const auto r = pu::parse_class_diagram(doc("Title Foo\ncaption a\\nb\nmainframe My frame  \n"));
    EXPECT_EQ(r.model.title, "Foo");
    EXPECT_EQ(r.model.chrome.caption, "a\nb");
    EXPECT_EQ(r.model.mainframe, "My frame");
    EXPECT_EQ(spans_of(r), (std::vector<std::string>{"2-2 @title", "3-3 @setting:caption", "4-4 @setting:mainframe"}));
    EXPECT_TRUE(r.diagnostics.empty()) << ::testing::PrintToString(diagnostics_of(r));
}

TEST(ClassDocumentStatements, TitleBlockSpansBodyAndCloser) {
    const auto r = pu::parse_class_diagram(doc("title\nfirst\nsecond\nend title\n"));
    EXPECT_EQ(r.model.title, "first\nsecond");
    // A block gives two spans under the same key: the opener with its body, and the closer's line
    // marked as closing.
    EXPECT_EQ(spans_of(r), (std::vector<std::string>{"2-4 @title", "5-5 @title closing"}));
}

TEST(ClassDocumentStatements, KeptStatementsAsWritten) {
    // Kept lines get a lower-case first keyword and lose trailing blanks, but the two blanks
    // inside stay. With "SEPARATOR" in capitals the last line is kept as text, so the model's
    // separator stays empty and no diagnostic appears.
    const auto r = pu::parse_class_diagram(doc("REMOVE  Foo  \nrestore Bar\nset SEPARATOR .\n"));
    EXPECT_EQ(r.raw_lines, (std::vector<std::string>{"remove  Foo", "restore Bar", "set SEPARATOR ."}));
    EXPECT_TRUE(r.model.separator.empty());
    EXPECT_TRUE(r.diagnostics.empty()) << ::testing::PrintToString(diagnostics_of(r));
}

TEST(ClassDocumentStatements, KeywordsNeedABlankAfterThem) {
    // "legendary" is a name, "legend:x" no legend: neither sets the legend.
    const auto r = pu::parse_class_diagram(doc("legendary thing\nlegend:x\n"));
    EXPECT_TRUE(r.model.chrome.legend.empty());
}

TEST(ClassDocumentStatements, LoneAtSignIsReportedOnce) {
    const auto r = pu::parse_class_diagram(doc("@\n"));
    // Comparing the full list also proves that the sign is not reported a second time.
    EXPECT_EQ(diagnostics_of(r), (std::vector<std::string>{"2 unrecognised: unrecognised statement: @"}));
}

TEST(ClassDocumentStatements, SeparatorValues) {
    struct Case {
        std::string_view line;
        std::string_view separator;  // what the model holds afterwards
        bool refused;
    };
    // Accepted values are stored as written, so "NONE" stays a word in the model and is not turned
    // into an empty separator. Letters, the underscore, a brace, a missing value and a non-ASCII
    // character are refused. The limit is not simply one character: "::" and a double backslash
    // pass, while "ab" does not.
    const Case cases[] = {
        {"set namespaceSeparator ::", "::", false}, {"set separator NONE", "NONE", false},
        {"set separator .", ".", false},            {"set separator \\\\", "\\\\", false},
        {"set separator -", "-", false},            {"set separator _", "", true},
        {"set separator", "", true},                {"set separator ab", "", true},
        {"set separator x", "", true},              {"set separator {", "", true},
        {"set separator \xc3\xa9", "", true},
    };
    for (const Case& c : cases) {
        const auto r = pu::parse_class_diagram(doc(std::string(c.line) + "\n"));
        EXPECT_EQ(r.model.separator, c.separator) << c.line;
        if (c.refused) {
            EXPECT_EQ(diagnostics_of(r),
                      (std::vector<std::string>{"2 unrecognised: unrecognised statement: " + std::string(c.line)}))
                << c.line;
            // A refused line leaves no span, only the diagnostic that quotes it.
            EXPECT_TRUE(spans_of(r).empty()) << c.line;
        } else {
            EXPECT_TRUE(r.diagnostics.empty()) << c.line;
            EXPECT_EQ(spans_of(r), (std::vector<std::string>{"2-2 @setting:separator"})) << c.line;
        }
    }
}

TEST(ClassDocumentStatements, SeparatorAfterNamesAndTwice) {
    const auto late = pu::parse_class_diagram(doc("class a.b\nset separator ::\n"));
    EXPECT_EQ(late.model.separator, "::");
    EXPECT_EQ(diagnostics_of(late),
              (std::vector<std::string>{"3 unrewritable: set separator after a name that uses a separator: names "
                                        "before it would be read differently"}));

    const auto twice = pu::parse_class_diagram(doc("set separator _\nset separator ::\n"));
    EXPECT_EQ(twice.model.separator, "::");
    // The size is asserted first because the next check indexes the second entry.
    ASSERT_EQ(twice.diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics_of(twice)[1], "3 unrewritable: a second set separator: the text keeps one separator");
}

TEST(ClassDecorations, OneLineAndBlockForms) {
    struct Case {
        std::string_view body;
        std::string legend;
        std::string header;
        std::string footer;
        std::vector<std::string> spans;
    };
    // Position words are options only when a closer follows. "legend right" with "endlegend"
    // further down puts the body in the legend, while the same line alone gives the text "right",
    // in its written case and without a warning. The "%page%" in the footer is stored as it
    // stands, not replaced.
    const Case cases[] = {
        {"legend This is the legend\n", "This is the legend", "", "", {"2-2 @legend"}},
        {"legend right\none\ntwo\nendlegend\n", "one\ntwo", "", "", {"2-4 @legend", "5-5 @legend closing"}},
        {"legend top left\nx\nEnd  Legend\n", "x", "", "", {"2-3 @legend", "4-4 @legend closing"}},
        {"legend Right\n", "Right", "", "", {"2-2 @legend"}},
        {"header\nh1\nendheader\n", "", "h1", "", {"2-3 @setting:header", "4-4 @setting:header closing"}},
        {"footer page %page%\n", "", "", "page %page%", {"2-2 @setting:footer"}},
        // Position words without a closer are the text.
        {"legend right\n", "right", "", "", {"2-2 @legend"}},
    };
    for (const Case& c : cases) {
        const auto r = pu::parse_class_diagram(doc(c.body));
        EXPECT_EQ(r.model.chrome.legend, c.legend) << c.body;
        EXPECT_EQ(r.model.chrome.header, c.header) << c.body;
        EXPECT_EQ(r.model.chrome.footer, c.footer) << c.body;
        EXPECT_EQ(spans_of(r), c.spans) << c.body;
        EXPECT_TRUE(r.diagnostics.empty()) << c.body << ::testing::PrintToString(diagnostics_of(r));
    }
}

TEST(ClassDecorations, LegendAlignment) {
    using diagram::HorizontalAlignment;
    using diagram::VerticalAlignment;
    // With just a horizontal word the vertical placement is Bottom; "top left" sets both.
    const auto right = pu::parse_class_diagram(doc("legend right\na\nendlegend\n"));
    EXPECT_EQ(right.model.chrome.legend_placement.vertical, VerticalAlignment::Bottom);
    EXPECT_EQ(right.model.chrome.legend_placement.horizontal, HorizontalAlignment::Right);
    const auto top_left = pu::parse_class_diagram(doc("legend top left\na\nend legend\n"));
    EXPECT_EQ(top_left.model.chrome.legend_placement.vertical, VerticalAlignment::Top);
    EXPECT_EQ(top_left.model.chrome.legend_placement.horizontal, HorizontalAlignment::Left);
    // The one-line form leaves the alignment alone.
    const auto line = pu::parse_class_diagram(doc("legend right\na\nendlegend\nlegend text\n"));
    EXPECT_EQ(line.model.chrome.legend, "text");
    EXPECT_EQ(line.model.chrome.legend_placement.horizontal, HorizontalAlignment::Right);
}

TEST(ClassDecorations, UnclosedBlockWarnsAndReadsTheLinesOn) {
    const auto r = pu::parse_class_diagram(doc("legend\nclass A\n"));
    EXPECT_TRUE(r.model.chrome.legend.empty());
    EXPECT_EQ(diagnostics_of(r),
              (std::vector<std::string>{"2 unrecognised: no 'end legend' closes the block: legend"}));
    ASSERT_EQ(r.model.classes.size(), 1u);
    EXPECT_EQ(r.model.classes[0].id, "A");
    EXPECT_EQ(spans_of(r), (std::vector<std::string>{"3-3 A"}));
}

}  // namespace

namespace {

TEST(ClassStyleBlocks, UnclosedBlockStopsBeforeTheEnd) {
    struct Case {
        std::string_view text;
        std::vector<std::string> kept;
        bool warned;
    };
    // A style block is kept as one raw entry with its line breaks, and it may close on its opening
    // line. Without a closer it ends before the next "@enduml" or "@startuml", keeps the lines
    // read so far and warns.
    const Case cases[] = {
        {"@startuml\n<style>\nclass { x }\n</style>\nclass A\n@enduml\n", {"<style>\nclass { x }\n</style>"}, false},
        {"@startuml\n<style> a </style>\nclass A\n@enduml\n", {"<style> a </style>"}, false},
        {"@startuml\n<style>\nclass { x }\n@enduml\nclass B\n", {"<style>\nclass { x }"}, true},
        {"@startuml\n<style>\nclass { x }\n@startuml\n", {"<style>\nclass { x }"}, true},
    };
    for (const Case& c : cases) {
        const auto r = pu::parse_class_diagram(c.text);
        EXPECT_EQ(r.raw_lines, c.kept) << c.text;
        std::vector<std::string> messages;
        for (const ParseError& e : r.diagnostics) messages.push_back(e.message);
        const bool warned = std::find(messages.begin(), messages.end(),
                                      "no '</style>' closes the block: <style>") != messages.end();
        EXPECT_EQ(warned, c.warned) << c.text << ::testing::PrintToString(messages);
        // Both sides are truth values: the message about the missing end must appear exactly when
        // the row's text has no "@enduml", whether or not the style block was closed.
        EXPECT_EQ(std::find(messages.begin(), messages.end(), "missing @enduml") != messages.end(),
                  std::string_view(c.text).find("@enduml") == std::string_view::npos)
            << c.text;
    }
    // Nothing after "@enduml" is read.
    const auto r = pu::parse_class_diagram(cases[2].text);
    // The row at index 2 has "class B" behind "@enduml". The check depends on that position in the
    // table: a row inserted above it would put a text with a readable "class A" here.
    EXPECT_TRUE(r.model.classes.empty());
}

}  // namespace
