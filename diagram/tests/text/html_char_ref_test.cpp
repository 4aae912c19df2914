/*
 * Checks how HTML character references are read from the text after an ampersand, and how text is
 * escaped so that it does not read back as markup. Both suites are parameterized: a struct holds
 * one row and a single body makes all the checks, so a new case is a new row. Related functions
 * run on the same input and have to agree with each other.
 */
#include "diagram/text/html_char_ref.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using diagram::html::CharRefKind;

struct RefCase {
    std::string_view after;  // text after the '&'
    CharRefKind kind;
    // Set for numeric references; named rows have 0 here and carry their result in text.
    std::uint32_t code_point;
    std::string_view text;
    // Counts the bytes used after the &, with the semicolon if there is one: 5 for #x41; and 4 for
    // #x41.
    std::size_t length;
};

class ParseCharRef : public testing::TestWithParam<RefCase> {};

TEST_P(ParseCharRef, GivesKindValueAndLength) {
    const RefCase& c = GetParam();
    const auto ref = diagram::html::parse_char_ref(c.after);
    EXPECT_EQ(ref.kind, c.kind);
    EXPECT_EQ(ref.code_point, c.code_point);
    EXPECT_EQ(ref.text, c.text);
    EXPECT_EQ(ref.length, c.length);
    EXPECT_EQ(diagram::html::starts_char_ref(c.after), c.kind != CharRefKind::none);
}

// Forty nines are far beyond 32 bits, so the result must be U+FFFD and not a wrapped value, with
// all 42 characters consumed. RefCase holds just a view, so these strings have to outlive the
// tests.
const std::string kForty(40, '9');
const std::string kFortyWithSemicolon = "#" + kForty + ";";

// The longest listed name wins: notin; takes six characters, while notit; falls back to not and
// takes three. A name on no list counts only with its semicolon, so foo; is unlisted_name and foo
// is none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCharRef,
    testing::Values(
        RefCase{"", CharRefKind::none, 0, "", 0},
        RefCase{"#x41;", CharRefKind::numeric, 0x41, "", 5},
        RefCase{"#x41", CharRefKind::numeric, 0x41, "", 4},
        RefCase{"#X41;", CharRefKind::numeric, 0x41, "", 5},
        RefCase{"#65", CharRefKind::numeric, 0x41, "", 3},
        RefCase{"#65 x", CharRefKind::numeric, 0x41, "", 3},
        RefCase{"#", CharRefKind::none, 0, "", 0},
        RefCase{"#x", CharRefKind::none, 0, "", 0},
        RefCase{"#xg;", CharRefKind::none, 0, "", 0},
        RefCase{"#;", CharRefKind::none, 0, "", 0},
        RefCase{"#0;", CharRefKind::numeric, 0xFFFD, "", 3},
        RefCase{"#xD800;", CharRefKind::numeric, 0xFFFD, "", 7},
        RefCase{"#x110000;", CharRefKind::numeric, 0xFFFD, "", 9},
        RefCase{"#x10FFFF;", CharRefKind::numeric, 0x10FFFF, "", 9},
        RefCase{kFortyWithSemicolon, CharRefKind::numeric, 0xFFFD, "", 42},
        RefCase{"#128;", CharRefKind::numeric, 0x20AC, "", 5},
        RefCase{"#129;", CharRefKind::numeric, 0x81, "", 5},
        RefCase{"amp;", CharRefKind::named, 0, "&", 4},
        RefCase{"ampx", CharRefKind::named, 0, "&", 3},
        RefCase{"notin;", CharRefKind::named, 0, "\u2209", 6},
        RefCase{"notit;", CharRefKind::named, 0, "\u00AC", 3},
        RefCase{"foo;", CharRefKind::unlisted_name, 0, "", 4},
        RefCase{"foo", CharRefKind::none, 0, "", 0},
        RefCase{"foo bar;", CharRefKind::none, 0, "", 0},
        RefCase{"1abc;", CharRefKind::unlisted_name, 0, "", 5},
        RefCase{" amp;", CharRefKind::none, 0, "", 0},
        // Bytes from 0x80 up are never letters.
        RefCase{"\xC3\xA9;", CharRefKind::none, 0, "", 0}));

struct EscapeCase {
    std::string_view in;
    std::string_view out;
};

class EscapeText : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeText, EscapesOnlyWhatWouldReadAsMarkup) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(diagram::html::escape_text(c.in), c.out);
    // The quick check must be exact, true just when escaping would return its input.
    EXPECT_EQ(diagram::html::needs_no_escaping(c.in), c.in == c.out);
    std::string appended = "x";
    diagram::html::append_escaped_text(c.in, appended);
    EXPECT_EQ(appended, "x" + std::string(c.out));
}

// An ampersand is escaped only where a reference would begin, so a & b stays as it is. A < is
// escaped before a letter, !, / or ?, and > and quotes are left alone.
INSTANTIATE_TEST_SUITE_P(Cases, EscapeText,
                         testing::Values(EscapeCase{"", ""}, EscapeCase{"a &", "a &"},
                                         EscapeCase{"a & b", "a & b"}, EscapeCase{"&amp;", "&amp;amp;"},
                                         EscapeCase{"&foo;", "&amp;foo;"}, EscapeCase{"&#65", "&amp;#65"},
                                         EscapeCase{"<b", "&lt;b"}, EscapeCase{"a < b", "a < b"},
                                         EscapeCase{"<1", "<1"}, EscapeCase{"x<", "x<"},
                                         EscapeCase{"<!x", "&lt;!x"}, EscapeCase{"</", "&lt;/"},
                                         EscapeCase{"<?", "&lt;?"}, EscapeCase{"a > \"b\"\n", "a > \"b\"\n"},
                                         EscapeCase{"<\xC3\xA9", "<\xC3\xA9"}));

// The argument is the text after the <, so an empty one means the < was the last character.
TEST(StartsTag, TakesLettersAndMarkupOpenersOnly) {
    EXPECT_TRUE(diagram::html::starts_tag("b"));
    EXPECT_TRUE(diagram::html::starts_tag("Z"));
    EXPECT_TRUE(diagram::html::starts_tag("!"));
    EXPECT_FALSE(diagram::html::starts_tag(""));
    EXPECT_FALSE(diagram::html::starts_tag(" b"));
    EXPECT_FALSE(diagram::html::starts_tag("1"));
    EXPECT_FALSE(diagram::html::starts_tag("\xC3"));
}

}  // namespace
