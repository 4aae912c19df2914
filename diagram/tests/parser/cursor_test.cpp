/*
 * Checks the Cursor that walks over source text and the token_length rules that measure names in
 * it. The cursor keeps a byte position together with a line and column that start at 1, and its
 * skipping and taking methods must keep the three in step. CR LF, a lone CR and a lone LF each
 * count as one line end, which many cases here pin down. token_length measures a token without
 * moving, and consume_token advances the cursor by that length.
 */
#include <gtest/gtest.h>

#include <string>

#include "diagram/parser/cursor.hpp"

namespace diagram::parser {
namespace {

// line and column are the values expected after steps calls to advance.
struct AdvanceCase {
    const char* what;
    std::string_view text;
    std::size_t steps;
    std::int32_t line;
    std::int32_t column;
};

class CursorAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(CursorAdvance, CountsLineEnds) {
    const AdvanceCase& c = GetParam();
    Cursor cur(c.text);
    for (std::size_t i = 0; i < c.steps; ++i) cur.advance();
    EXPECT_EQ(cur.line, c.line) << c.what;
    EXPECT_EQ(cur.column, c.column) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorAdvance,
                         ::testing::Values(AdvanceCase{"CR LF", "a\r\nb", 3, 2, 1},
                                           AdvanceCase{"CR alone", "a\rb", 2, 2, 1},
                                           AdvanceCase{"CR at the end", "a\r", 2, 2, 1},
                                           AdvanceCase{"columns", "abc", 2, 1, 3},
                                           AdvanceCase{"past the end", "ab", 9, 1, 3}));

TEST(CursorTest, PeekingAndTheEnd) {
    Cursor cur("ab");
    EXPECT_EQ(cur.peek(), 'a');
    EXPECT_EQ(cur.peek_next(), 'b');
    EXPECT_EQ(cur.peek_at(2), '\0');
    // The largest possible offset must give the same '\0' as the end, not a read outside the text.
    EXPECT_EQ(cur.peek_at(static_cast<std::size_t>(-1)), '\0');
    cur.advance();
    cur.advance();
    EXPECT_TRUE(cur.at_end());
    EXPECT_EQ(cur.advance(), '\0');
    EXPECT_EQ(cur.pos, 2u);
    EXPECT_EQ(cur.rest_of_line(), "");
    // restore takes position, line and column together, so a caller has to save all three before
    // trying a reading it may undo.
    cur.restore(0, 1, 1);
    EXPECT_EQ(cur.rest_of_line(), "ab");
}

TEST(CursorTest, RestOfLineStopsAtCrOrLf) {
    Cursor cur("x = 1\r\ny");
    EXPECT_EQ(cur.rest_of_line(), "x = 1");
    EXPECT_EQ(cur.pos, 0u);
}

TEST(CursorTest, SkipBlanksAndCr) {
    Cursor a(" \t\r\nx");
    a.skip_blanks_and_cr();
    EXPECT_EQ(a.peek(), '\n');
    EXPECT_EQ(a.line, 1);
    Cursor b(" \rx");
    b.skip_blanks_and_cr();
    EXPECT_EQ(b.peek(), 'x');
    EXPECT_EQ(b.line, 2);
    EXPECT_EQ(b.column, 1);
    Cursor c("  x");
    EXPECT_EQ(c.skip_blanks(), 2u);
    EXPECT_EQ(c.column, 3);
}

// skip_to_line_end passes the CR of a CR LF pair and stops on the LF, at position 3 for ab, but
// stops on a lone CR. skip_lines goes past the line ends, and asking for more lines than there are
// stops at the end.
TEST(CursorTest, SkipToLineEndAndSkipLines) {
    struct Case {
        std::string_view text;
        char left_at;  // after skip_to_line_end
        std::size_t pos;
    } ends[] = {
        {"ab\rc\nd", '\r', 2},
        {"ab\r\nc", '\n', 3},
        {"ab\nc", '\n', 2},
        {"ab", '\0', 2},
    };
    for (const Case& c : ends) {
        Cursor a(c.text);
        a.skip_to_line_end();
        EXPECT_EQ(a.peek(), c.left_at) << c.text;
        EXPECT_EQ(a.pos, c.pos) << c.text;
        EXPECT_EQ(a.line, 1) << c.text;
    }
    for (std::string_view text : {"a\rb\nc", "a\r\nb\r\nc", "a\nb\nc", "a\nb\rc"}) {
        Cursor b(text);
        b.skip_lines(2);
        EXPECT_EQ(b.peek(), 'c') << text;
        EXPECT_EQ(b.line, 3) << text;
        EXPECT_EQ(b.column, 1) << text;
    }
    Cursor c("a\nb\nc");
    c.skip_lines(0);
    EXPECT_EQ(c.pos, 0u);
    c.skip_lines(5);
    EXPECT_TRUE(c.at_end());
}

// The two marker characters are passed over, and the text up to a stop character is returned
// trimmed, with the stop left unread. brace tells that the taken text begins with an opening
// brace. An empty stop list takes everything, and a text shorter than the marker yields an empty
// result.
TEST(CursorTest, TakeUntilAny) {
    struct Case {
        std::string_view text;
        std::string_view stops;
        std::string_view taken;
        bool brace;
        char left_at;
    } cases[] = {
        {"%%{init}\nx", "\r\n", "{init}", true, '\n'},
        {"%% comment \r\nx", "\r\n", "comment", false, '\r'},
        {"%%", "\n", "", false, '\0'},
        {"%", "\n", "", false, '\0'},
        {"%%a;b", "", "a;b", false, '\0'},
    };
    for (const Case& c : cases) {
        Cursor cur(c.text);
        MarkedText t = cur.take_until_any(c.stops);
        EXPECT_EQ(t.text, c.taken) << c.text;
        EXPECT_EQ(t.brace, c.brace) << c.text;
        EXPECT_EQ(cur.peek(), c.left_at) << c.text;
    }
}

struct TokenCase {
    TokenClass cls;
    std::string_view text;
    std::size_t length;
};

class TokenLength : public ::testing::TestWithParam<TokenCase> {};

// Lengths are in bytes, and 0 means that no token of the class starts there.
TEST_P(TokenLength, ByClass) {
    const TokenCase& c = GetParam();
    EXPECT_EQ(token_length(c.text, 0, c.cls), c.length) << int(c.cls) << " over " << c.text;
}

// The classes differ mainly in what may join a name. A dot or dash counts when the name goes on
// after it, so a- and a..b both give 1, and alice-x->bob stops at alice, before the arrow. A digit
// may begin a DottedWord but not a QualifiedIdentifier. Non-ASCII letters count by their bytes, 2
// + 1 + 2 = 5 for the accented word, while a no-break space ends a SpacedWord.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenLength,
    ::testing::Values(TokenCase{TokenClass::JoinedName, "alice-x->bob", 5},
                      TokenCase{TokenClass::JoinedName, "a.b-c", 5},
                      TokenCase{TokenClass::JoinedName, "a-", 1},
                      TokenCase{TokenClass::DottedWord, "a.b-c", 3},
                      TokenCase{TokenClass::DottedWord, "9abc", 4},
                      TokenCase{TokenClass::DottedWord, "a..b", 1},
                      TokenCase{TokenClass::DottedWordAt, "@a.b", 4},
                      TokenCase{TokenClass::QualifiedIdentifier, "9abc", 0},
                      TokenCase{TokenClass::QualifiedIdentifier, "ns.Cls x", 6},
                      TokenCase{TokenClass::Identifier, "_a1.b", 3},
                      TokenCase{TokenClass::Identifier, "\xC3\xA9t\xC3\xA9 x", 5},
                      TokenCase{TokenClass::NameToBrace, "state1 {", 6},
                      TokenCase{TokenClass::NameToBrace, ":x", 0},
                      TokenCase{TokenClass::NameToBrace, "a{b", 1},
                      TokenCase{TokenClass::NameToColon, "a{b:c", 3},
                      TokenCase{TokenClass::NameToColon, "a-b", 1},
                      TokenCase{TokenClass::SpacedWord, "ab\xC2\xA0" "cd", 2},
                      TokenCase{TokenClass::SpacedWord, "\xC2\xA0" "cd", 0},
                      TokenCase{TokenClass::SpacedWord, "a-b.c d", 5},
                      TokenCase{TokenClass::SpacedWord, "a-\xC2\xA0", 1},
                      TokenCase{TokenClass::BareWord, "a#b:c{d", 5},
                      TokenCase{TokenClass::BareWord, "<a", 0},
                      TokenCase{TokenClass::BareValue, "a#b", 1},
                      TokenCase{TokenClass::BareValue, "x\"y", 1},
                      TokenCase{TokenClass::Identifier, "", 0}));

TEST(TokenLengthTest, OffsetsAndConsume) {
    EXPECT_EQ(token_length("ab cd", 3, TokenClass::Identifier), 2u);
    // An offset at or beyond the end gives 0, so callers may measure at the end of the text.
    EXPECT_EQ(token_length("ab", 2, TokenClass::Identifier), 0u);
    EXPECT_EQ(token_length("ab", 99, TokenClass::Identifier), 0u);
    Cursor cur("foo.bar baz");
    EXPECT_EQ(cur.consume_token(TokenClass::DottedWord), 7u);
    EXPECT_EQ(cur.column, 8);
    EXPECT_EQ(cur.peek(), ' ');
    EXPECT_TRUE(token_char_matches('@', TokenClass::DottedWordAt));
    EXPECT_FALSE(token_char_matches('@', TokenClass::DottedWord));
}

}  // namespace
}  // namespace diagram::parser
