/*
 * Pins the exact text the label spelling helpers return, mostly as tables of input and expected
 * string. The cases cover writing characters as entity codes such as "#lt;", turning codes and
 * generic tildes into HTML, quoting, and printing floats. Where a helper fills an offset map or
 * markers, the test checks those vectors along with the text, because they must agree byte for
 * byte. One test changes the process-wide numeric locale and puts it back; the others work on
 * local values.
 */
#include "diagram/mermaid/label_spelling.hpp"
#include "diagram/classdiag/label_spelling_tildes.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using namespace diagram::mermaid;

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(ClassLabelEscape, Table) {
    // "&" and "#" are escaped where they would read as an entity or a code and stay bare
    // otherwise: "x&amp;y" changes, "a & b" and "a#b" do not. A backslash joins the tilde right
    // after it, so two backslashes and a tilde leave one backslash before "#126;".
    const TextCase cases[] = {
        {"", ""},
        {"a<b", "a#lt;b"},
        {"x&amp;y", "x#amp;amp;y"},
        {"&#60;", "#amp;#35;60;"},
        {"#quot;", "#35;quot;"},
        {"#lt;", "#35;lt;"},
        {"List\\~T", "List#126;T"},
        {"\\~", "#126;"},
        {"\\\\~", "\\#126;"},
        {"a & b", "a & b"},
        {"a#b", "a#b"},
        {"caf\xC3\xA9<x", "caf\xC3\xA9#lt;x"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(escape_class_label(c.input), c.expected) << c.input;
}

TEST(ClassLabelEscape, MapGivesOutputOffsetPerInputByte) {
    // The map starts with stale values, so the checks fail if the function appends to it instead
    // of replacing its content.
    std::vector<std::size_t> map{99, 98};
    EXPECT_EQ(escape_class_label_mapped("a\\~<b", &map), "a#126;#lt;b");
    // The output is "a" at 0, "#126;" at 1 to 5, "#lt;" at 6 to 9 and "b" at 10. Both bytes of the
    // escaped tilde map to 1, and there is no extra entry for the end.
    EXPECT_EQ(map, (std::vector<std::size_t>{0, 1, 1, 6, 10}));
    EXPECT_EQ(escape_class_label_mapped("", &map), "");
    EXPECT_TRUE(map.empty());
}

TEST(ClassifierEnding, Table) {
    // A star or dollar sign is coded at the very end of the text, with or without a backslash
    // before it; the backslash is consumed. Inside the text, as in "x*y", it stays.
    const TextCase cases[] = {
        {"", ""},         {"x*", "x#42;"}, {"x\\*", "x#42;"}, {"*", "#42;"},
        {"x$", "x#36;"}, {"x*y", "x*y"},   {"abc", "abc"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(escape_classifier_ending(c.input), c.expected) << c.input;
}

TEST(BackslashEscapesToEntityCodes, Table) {
    // Before punctuation, the backslash and its character become that character's code. Before a
    // letter, a space or the end, the backslash itself becomes "#92;" and what follows is kept.
    const TextCase cases[] = {
        {"a\\", "a#92;"},  {"\\n", "#92;n"},      {"\\%", "#37;"},   {"\\*", "#42;"},
        {"\\\\", "#92;"}, {"\\~x", "#126;x"},    {"plain", "plain"}, {"\\ a", "#92; a"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(backslash_escapes_to_entity_codes(c.input), c.expected) << c.input;
}

TEST(MemberMarkup, EditsOnlyFromTheStartOffset) {
    struct Case {
        const char* text;
        std::size_t from;
        const char* expected;
    };
    // Text before the offset stays untouched: from 3, the leading "<i>" survives while the later
    // "<b>" is neutralised. A "+" or "~" at the offset gets a backslash, "<" before a space stays,
    // and an offset equal to the length changes nothing.
    const Case cases[] = {
        {"+a<b", 0, "\\+a&lt;b"},
        {"x < 3", 0, "x < 3"},
        {"x&amp;", 0, "x&amp;amp;"},
        {"abc", 3, "abc"},
        {"<i>+x<b>", 3, "<i>\\+x&lt;b>"},
        {"~T", 0, "\\~T"},
        {"a & b", 0, "a & b"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        diagram::escape_member_markup(text, c.from);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(ClassLabelToMarkdownHtml, GenericTildesBecomeBracketsAndMarkers) {
    // Offsets are rewritten in place from input to output positions. "List" takes 4 bytes, "&lt;"
    // 4, "int" 3 and "&gt;" 4, so the end moves from 9 to 15.
    std::vector<std::size_t> offsets{0, 4, 9};
    std::vector<bool> markers;
    EXPECT_EQ(class_label_to_markdown_html("List~int~", false, &offsets, &markers), "List&lt;int&gt;");
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 4, 15}));
    ASSERT_EQ(markers.size(), 15u);
    // There is one marker per output byte, set where a bracket made from a tilde begins: 4 for
    // "&lt;" and 11 for "&gt;".
    for (std::size_t i = 0; i < markers.size(); ++i) EXPECT_EQ(markers[i], i == 4 || i == 11) << i;
}

TEST(ClassLabelToMarkdownHtml, EntityCodes) {
    EXPECT_EQ(class_label_to_markdown_html("a>b", false, nullptr, nullptr), "a&gt;b");
    EXPECT_EQ(class_label_to_markdown_html("#35;", false, nullptr, nullptr), "#35;");
    // With the flag set, the code turns into one HTML entity, so each offset inside it falls back
    // to the entity's start and the end offset 4 becomes 5.
    std::vector<std::size_t> offsets{0, 1, 2, 3, 4};
    EXPECT_EQ(class_label_to_markdown_html("#35;", true, &offsets, nullptr), "&#35;");
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 0, 0, 0, 5}));
    EXPECT_EQ(class_label_to_markdown_html("~x", true, nullptr, nullptr), "~x");
}

TEST(LabelComparison, Table) {
    EXPECT_FALSE(labels_differ("a<b>", "a<b>"));
    // The comparison works on decoded text, so two spellings of the same character do not count as
    // a difference.
    EXPECT_FALSE(labels_differ("a#amp;b", "a&amp;b"));
    EXPECT_TRUE(labels_differ("a#amp;b", "a&lt;b"));
    EXPECT_TRUE(labels_differ("a", "b"));
    EXPECT_EQ(label_comparison_text("#35;x"), "#x");
}

TEST(GenericTildes, Classification) {
    struct Case {
        const char* text;
        // 1 opens a generic, -1 closes one and 0 is a literal tilde.
        std::vector<int> tilde_marks;  // marks of the '~' bytes, left to right
    };
    // In "a~b~c~" the outer two pair up and the middle one stays literal. In "a~,b~,c~" the second
    // and third pair up, while "a~, b, c~" has no pair at all. An escaped tilde is literal and
    // also leaves its would-be partner literal.
    const Case cases[] = {
        {"List~int~", {1, -1}},
        {"List~List~int~~", {1, 1, -1, -1}},
        {"Map~K, V~", {1, -1}},
        {"~x", {0}},
        {"~List~int~", {0, 1, -1}},
        {"a~b~c~", {1, 0, -1}},
        {"\\~x~", {0, 0}},
        {"a~, b, c~", {0, 0}},
        {"a~,b~,c~", {0, 1, -1}},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        const std::vector<std::int8_t> marks = diagram::classdiag::classify_generic_tildes(text);
        ASSERT_EQ(marks.size(), text.size()) << c.text;
        std::vector<int> got;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '~') got.push_back(marks[i]);
            else EXPECT_EQ(marks[i], 0) << c.text << " at " << i;
        }
        EXPECT_EQ(got, c.tilde_marks) << c.text;
    }
}

TEST(LabelQuoting, QuoteIfNeeded) {
    struct Case {
        const char* text;
        bool markdown;
        const char* expected;
    };
    // Plain labels get quotes when a character calls for them, and an empty one stays empty.
    // Markdown labels are wrapped in quotes and backticks even when empty. An inner backtick
    // becomes "#96;", losing a backslash before it, but an escaped star keeps its backslash.
    const Case cases[] = {
        {"", false, ""},
        {"", true, "\"``\""},
        {"word", false, "word"},
        {"a;b", false, "\"a;b\""},
        {"f(x)", false, "\"f(x)\""},
        {"a/b", false, "\"a/b\""},
        {"me@host", false, "\"me@host\""},
        {"a\\", false, "\"a#92;\""},
        {"a`b", true, "\"`a#96;b`\""},
        {"a\\`b", true, "\"`a#96;b`\""},
        {"a\\*b", true, "\"`a\\*b`\""},
    };
    for (const Case& c : cases) EXPECT_EQ(quote_label_if_needed(c.text, c.markdown), c.expected) << c.text;
}

TEST(LabelQuoting, MarkdownStringLiteral) {
    EXPECT_EQ(markdown_string_literal("x`y"), "\"`x#96;y`\"");
    EXPECT_EQ(markdown_string_literal(""), "\"``\"");
}

TEST(CompactNumber, Table) {
    struct Case {
        float value;
        const char* expected;
    };
    // Four significant digits, with an exponent from 1e4 up and below 1e-4. 12345 lies halfway
    // between two results and goes to the even digit, 1.234e+04; 99999 rounds up to 1e+05.
    const Case cases[] = {
        {12.0f, "12"},        {12.5f, "12.5"},     {0.1f, "0.1"},      {1.23456f, "1.235"},
        {1234.0f, "1234"},    {12345.0f, "1.234e+04"}, {99999.0f, "1e+05"}, {0.0f, "0"},
        {0.0001f, "0.0001"},  {0.00001f, "1e-05"}, {-3.5f, "-3.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_compact_number(c.value), c.expected) << c.value;
}

TEST(CompactNumber, IgnoresCommaLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The string that setlocale returns may be overwritten by a later call, so it is copied before
    // the locale changes.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no comma locale installed";
    }
    // This must stay an EXPECT: an ASSERT would return on failure and leave the comma locale set
    // for later tests.
    EXPECT_EQ(format_compact_number(12.5f), "12.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
