/*
 * Runs the small Markdown link scanners on single strings: definition lines, label normalisation,
 * inline destinations, bracketed link text and backslash escapes. The tests walk local tables of
 * inputs and expected results, and stream the input, or its first bytes, into the failure message.
 * The definition, destination and link text scanners answer with byte ranges instead of strings,
 * so a result is checked by cutting the range out of the same text that was scanned. Rows that
 * expect no match leave the loop before a range is read.
 */
#include "ui2/md/link_syntax.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using ui2::md::ByteRange;

// Three leading spaces are accepted, four or a tab are not. Quotes that touch a bare destination
// belong to it, so /u"t"x is one destination, while after <u> a title has to be set off by a
// space.
TEST(MdLinkSyntax, DefinitionLines) {
    const struct {
        const char* line;
        bool valid;
        // The raw bytes between the brackets: double spaces and backslashes stay, since folding
        // them is left to normalize_label.
        const char* label;
        const char* destination;
    } cases[] = {
        {"[Foo  Bar]: /u", true, "Foo  Bar", "/u"},
        {"   [a]: /u \"t\"", true, "a", "/u"},
        {"[a]:\t<b c> (t)  ", true, "a", "b c"},
        {"[a]: <>", true, "a", ""},
        {"[a\\[b]: /u", true, "a\\[b", "/u"},
        {"[a\\]b]: /u", true, "a\\]b", "/u"},
        {"[a]: /p(q)r", true, "a", "/p(q)r"},
        {"    [a]: /u", false, "", ""},
        {"\t[a]: /u", false, "", ""},
        {"[a] : /u", false, "", ""},
        {"[a[b]]: /u", false, "", ""},
        {"[]: /u", false, "", ""},
        {"[  ]: /u", false, "", ""},
        {"[a]:", false, "", ""},
        {"[a]: /u\"t\"x", true, "a", "/u\"t\"x"},
        {"[a]: <u>\"t\"", false, "", ""},  // title not separated
        {"[a]: /u \"t\" x", false, "", ""},
        {"[a]: /u \"t", false, "", ""},
        {"[a]: /p(q", false, "", ""},
        {"[a]: <u", false, "", ""},
        {"[a]: <u<v>", false, "", ""},
        {"[a]: a<b", false, "", ""},
        {"[a]: a\x01", false, "", ""},
        {"[a", false, "", ""},
    };
    for (const auto& c : cases) {
        const ui2::md::DefinitionLine def = ui2::md::parse_definition_line(c.line);
        EXPECT_EQ(def.valid, c.valid) << c.line;
        // The empty strings in the invalid rows are placeholders, not expectations.
        if (!def.valid) continue;
        EXPECT_EQ(def.label.in(c.line), c.label) << c.line;
        EXPECT_EQ(def.destination.in(c.line), c.destination) << c.line;
    }
}

// An empty result means the label cannot be used: it is empty, has a bare bracket or is too long.
// The limit of 999 counts characters, not bytes: 998 letters and the two-byte ä are 1000 bytes but
// 999 characters and pass, 999 letters and ä are 1000 characters and fail.
TEST(MdLinkSyntax, LabelsNormalise) {
    const struct {
        std::string label;
        std::string normalized;
    } cases[] = {
        {"Foo  Bar", "foo bar"},
        {" \t a \r\n B \n", "a b"},
        {"a\\[b", "a\\[b"},
        {"a[b", ""},
        {"a]b", ""},
        {"", ""},
        {"\xC3\x84x", "\xC3\xA4x"},  // Ä folds to ä
        {std::string(999, 'a'), std::string(999, 'a')},
        {std::string(1000, 'a'), ""},
        {std::string(999, 'a') + "\xC3\xA4", ""},       // 1000 characters
        {std::string(998, 'a') + "\xC3\xA4", std::string(998, 'a') + "\xC3\xA4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui2::md::normalize_label(c.label), c.normalized) << c.label.substr(0, 20);
    }
}

TEST(MdLinkSyntax, InlineDestinations) {
    const struct {
        std::string text;
        bool matched;
        std::string destination;
        // One past the closing parenthesis: in " <a b> )x" it stands at byte 7, so end is 8.
        std::size_t end;
    } cases[] = {
        {"b(c)d)", true, "b(c)d", 6},
        {" <a b> )x", true, "a b", 8},
        {")", true, "", 1},
        {"/u \"t\")", true, "/u", 7},
        {"/u 't' )", true, "/u", 8},
        {"/u (t))", true, "/u", 7},
        {"a\\)b)", true, "a\\)b", 5},
        {"/u \"t\" x)", false, "", 0},
        {"/u", false, "", 0},
        {"   ", false, "", 0},
        {std::string(33, '(') + std::string(33, ')') + ")", false, "", 0},
        {std::string(32, '(') + std::string(32, ')') + ")", true, std::string(32, '(') + std::string(32, ')'), 65},
    };
    for (const auto& c : cases) {
        // The scan starts just after where an opening parenthesis would be, with ')' as the
        // closer. Nesting stops at 32 levels: 32 pairs and the closer end at 65, while 33 pairs
        // give no match.
        const auto dest = ui2::md::parse_link_destination(c.text, 0, ')');
        EXPECT_EQ(dest.has_value(), c.matched) << c.text;
        if (!dest) continue;
        EXPECT_EQ(dest->destination.in(c.text), c.destination) << c.text;
        EXPECT_EQ(dest->end, c.end) << c.text;
    }
}

// The depth limit counts the outer pair: 128 brackets leave 127 levels in the inner text, and 129
// give no match.
TEST(MdLinkSyntax, LinkTextNestsAndSkipsEscapesAndCode) {
    const struct {
        std::string text;
        std::optional<std::string> inner;  // none: no match
    } cases[] = {
        {"[a](b)", "a"},
        {"[a [b] c] d]", "a [b] c"},
        {"[a \\] b]", "a \\] b"},
        {"[a \\\\] b]", "a \\\\"},  // an escaped backslash escapes nothing
        {"[a `]` b]", "a `]` b"},
        {"[a ``]`` b]", "a ``]`` b"},
        {"[a `b] c", "a `b"},  // no closing backticks: no code span
        {"[]", ""},
        {"[", std::nullopt},
        {"[a", std::nullopt},
        {"[[a]", std::nullopt},
        {"x]", std::nullopt},
        {std::string(128, '[') + "a" + std::string(128, ']'), std::string(127, '[') + "a" + std::string(127, ']')},
        {std::string(129, '[') + "a" + std::string(129, ']'), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto link = ui2::md::scan_link_text(c.text, 0);
        // Fatal, because the comparison below dereferences the expected text, which is empty when
        // no match was wanted.
        ASSERT_EQ(link.has_value(), c.inner.has_value()) << c.text;
        if (!link) continue;
        EXPECT_EQ(link->text.in(c.text), *c.inner) << c.text;
        EXPECT_EQ(link->end, link->text.end + 1) << c.text;
    }
    // Ranges count from the start of the whole string, not from where the scan began: the bracket
    // is at 2, so the letter is 3 to 4.
    EXPECT_EQ(ui2::md::scan_link_text("x [a] y", 2)->text, (ByteRange{3, 4}));
}

TEST(MdLinkSyntax, UnescapesBackslashesBeforePunctuation) {
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"\\*a\\*", "*a*"},
        {"\\q", "\\q"},
        {"\\\\*", "\\*"},  // the kept punctuation is not looked at again
        {"a\\", "a\\"},
        {"\\\xC3\xA4", "\\\xC3\xA4"},
        {"\\~\\[\\]\\(", "~[]("},
    };
    for (const auto& c : cases) EXPECT_EQ(ui2::md::unescape_backslashes(c.text), c.plain) << c.text;
}

}  // namespace
