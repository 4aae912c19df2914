/*
 * Checks how flowchart text is cut into tokens and how the helpers beneath the reader behave.
 * Table rows go through dump_tokens, which pulls tokens from one cursor until the end of input and
 * flattens them into a string, so a row compares kind, text, link and length at once. The
 * remaining tests call peeking, the bare identifier check, the shape delimiter lookups and the
 * label readers directly. Where a reader has to stop in front of a closer or a ';', the cursor is
 * looked at afterwards.
 */
#include "diagram/mermaid/flow_lexer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::mermaid {
namespace {

// Kind number, then text in '' and the canonical link and length for links.
std::string dump_tokens(std::string_view text) {
    parser::Cursor cursor = make_flow_cursor(text);
    std::string out;
    // The bound of 100 ends the loop should the lexer stop advancing, so the row fails its
    // comparison and the test does not hang.
    for (int guard = 0; guard < 100; ++guard) {
        FlowToken t = next_flow_token(cursor);
        if (t.kind == FlowTokenKind::EndOfInput) break;
        if (!out.empty()) out += ' ';
        out += std::to_string(static_cast<int>(t.kind));
        out += "'" + std::string(t.text) + "'";
        if (t.kind == FlowTokenKind::Link) out += std::string(t.link) + "/" + std::to_string(t.length);
        // Two flag digits follow a comment's text: the directive row ends in 10, the note after A
        // in 01.
        if (t.kind == FlowTokenKind::Comment) {
            out += std::to_string(t.comment_flags[0]) + std::to_string(t.comment_flags[1]);
        }
    }
    return out;
}

struct LexCase {
    const char* text;
    const char* tokens;
};

class FlowLexer : public ::testing::TestWithParam<LexCase> {};

TEST_P(FlowLexer, Tokens) { EXPECT_EQ(dump_tokens(GetParam().text), GetParam().tokens) << GetParam().text; }

// Longer links are one token and add to the length: --> is 1, ---> is 2 and ~~~~~ is 3. A single
// '-' stays inside a word, so A-B is one token, while A--B breaks after A and leaves --B as kind
// 17.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowLexer,
    ::testing::Values(
        LexCase{"A-->B", "4'A' 5''-->/1 4'B'"},
        LexCase{"A-B", "4'A-B'"},
        LexCase{"A--B", "4'A' 17'--B'"},
        LexCase{"R&D", "4'R&D'"},
        LexCase{"A & B", "4'A' 11'&' 4'B'"},
        LexCase{"a.b/c", "4'a.b/c'"},
        LexCase{"a. b", "4'a' 17'.' 4'b'"},
        LexCase{"end End flowchart-elk", "3'end' 4'End' 0'flowchart-elk'"},
        LexCase{"TD;", "1'TD' 10''"},
        LexCase{"x--o", "5''x--o/1"},
        LexCase{"xo--> B", "4'xo' 5''-->/1 4'B'"},
        LexCase{"%%{init: {}}%%", "15'{init: {}}%%'10"},
        LexCase{"A %% note", "4'A' 15'note'01"},
        LexCase{"%abc", "4'%abc'"},
        LexCase{"a\r\nb", "4'a' 9'' 4'b'"},
        LexCase{"::: ::", "12':::' 17':' 17':'"},
        LexCase{"A@{ e1@-->", "4'A' 14'@{' 4'e1' 13'@' 5''-->/1"},
        LexCase{"|label|", "6'label'"},
        LexCase{"|a\nb", "6'a' 9'' 4'b'"},
        LexCase{"|\"q|x\"| B", "6'q|x' 4'B'"},
        LexCase{"   ", ""},
        LexCase{"--->  ---- -.-> -..-> -.- -.-o", "5''-->/2 5''---/2 5''-.->/1 5''-.->/2 5''-.-/1 5''-.-o/1"},
        LexCase{"<--> <==", "5''<-->/1 5''<==/1"},
        LexCase{"o==> x---", "5''o==>/1 17'x---'"},
        LexCase{"-- yes --> -- yes ---> -- yes ---", "5' yes '-->/1 5' yes '-->/2 5' yes '---/1"},
        LexCase{"-. maybe .-> -. maybe ..->", "5' maybe '-.->/1 5' maybe '-.->/2"},
        LexCase{"== no ==>", "5' no '==>/1"},
        LexCase{"== no", "17'== no'"},
        LexCase{"-- \"a -- b\" --> C", "5' \"a -- b\" '-->/1 4'C'"},
        LexCase{"~~~ ~~~~~ ~~", "5''~~~/1 5''~~~/3 17'~' 17'~'"},
        LexCase{"<x -x", "17'<' 4'x' 17'-' 4'x'"},
        LexCase{"A([x]) B[/y\\] C(-z-)", "4'A' 7'([' 4'x' 8'])' 4'B' 7'[/' 4'y' 8'\\]' 4'C' 7'(-' 4'z' 8'-)'"},
        LexCase{"\xEF\xBB\xBF" "A", "4'A'"},
        LexCase{"A\xC2\xA0-->B", "4'A' 5''-->/1 4'B'"}));

TEST(FlowLexer, CommentsAreSkippedByPeekAndLinesAreCounted) {
    parser::Cursor cursor = make_flow_cursor("A %% c\r\nB");
    EXPECT_EQ(next_flow_token(cursor).text, "A");
    FlowToken peeked = peek_flow_token(cursor);
    EXPECT_EQ(peeked.kind, FlowTokenKind::Newline);
    EXPECT_EQ(next_flow_token(cursor).kind, FlowTokenKind::Comment);
    next_flow_token(cursor);
    FlowToken b = next_flow_token(cursor);
    EXPECT_EQ(b.text, "B");
    EXPECT_EQ(b.line, 2);
    EXPECT_EQ(b.column, 1);
}

// R&D passes because it lexes as one word. A keyword, an empty string and a leading byte order
// mark fail, although the lexer itself skips that mark.
TEST(FlowLexer, BareIdentifiers) {
    EXPECT_TRUE(is_bare_flow_identifier("node_1"));
    EXPECT_FALSE(is_bare_flow_identifier("node 1"));
    EXPECT_FALSE(is_bare_flow_identifier(" node"));
    EXPECT_FALSE(is_bare_flow_identifier("end"));
    EXPECT_FALSE(is_bare_flow_identifier(""));
    EXPECT_FALSE(is_bare_flow_identifier("\xEF\xBB\xBFnode"));
    EXPECT_FALSE(is_bare_flow_identifier("a-->b"));
    EXPECT_TRUE(is_bare_flow_identifier("R&D"));
}

// The longest opener wins, so "(((x" gives "(((" and not "((". A slanted opener has two possible
// closers, hence close_for_open gives the plain "]" they share, and match_close_for_open_at looks
// at the text to find "/]". The closer then picks the shape: "[/" is 8 with none and 10 with "/]".
TEST(ShapeDelimiters, LookUps) {
    EXPECT_EQ(match_shape_open("(((x", 0), "(((");
    EXPECT_EQ(match_shape_open("((x", 0), "((");
    EXPECT_EQ(match_shape_open(">x", 0), ">");
    EXPECT_EQ(match_shape_close("-)", 0), "-)");
    EXPECT_EQ(match_shape_close(")]", 0), ")]");
    EXPECT_EQ(close_for_open("[/"), "]");
    EXPECT_EQ(close_for_open("[\\"), "]");
    EXPECT_EQ(close_for_open("(("), "))");
    EXPECT_EQ(close_for_open("<"), "");
    EXPECT_EQ(shape_for_delimiters("[/", ""), 8);
    EXPECT_EQ(shape_for_delimiters("[\\", "/]"), 9);
    EXPECT_EQ(shape_for_delimiters("[/", "/]"), 10);
    EXPECT_EQ(shape_for_delimiters("(x", ""), 1);
    EXPECT_EQ(match_close_for_open_at("[/", "x/]", 1), "/]");
    EXPECT_TRUE(is_shared_shape_open("[\\"));
    EXPECT_FALSE(is_shared_shape_open("["));
}

struct ReadCase {
    const char* text;
    const char* close;
    bool multiline;
    const char* expected;
};

// Nested brackets are paired off, so the first ']' in "a[b]c]" does not end the read. Closers and
// line ends inside closed quotes are passed over too; outside quotes a line end stops the read
// unless multiline is set.
TEST(CursorReaders, ReadUntilClose) {
    const ReadCase cases[] = {
        {"a[b]c]", "]", false, "a[b]c"},
        {"a)b))", "))", false, "a)b"},
        {"a\"x\ny]\"b]", "]", false, "a\"x\ny]\"b"},
        {"a \"open", "]", false, "a \"open"},
        {"a\nb}", "}", true, "a\nb"},
        {"a\nb}", "}", false, "a"},
    };
    for (const ReadCase& c : cases) {
        parser::Cursor cursor(c.text);
        EXPECT_EQ(read_until_close(cursor, c.close, c.multiline), c.expected) << c.text;
    }
}

// A quoted label loses its quotes and may hold the closer, which the cursor is left on. A label
// may span lines if its closer follows; with "[(" and no ")]" in the text, the read falls back to
// the first line.
TEST(CursorReaders, ShapeLabelsAndStatements) {
    parser::Cursor a("text]");
    EXPECT_EQ(read_shape_label(a, "["), "text");
    parser::Cursor b("\"x]y\"]");
    EXPECT_EQ(read_shape_label(b, "["), "x]y");
    EXPECT_EQ(b.peek(), ']');
    parser::Cursor c("  fill:#f00; x");
    EXPECT_EQ(rest_of_statement(c), "fill:#f00");
    EXPECT_EQ(c.peek(), ';');
    parser::Cursor d("a \\\" b");
    EXPECT_FALSE(has_closing_quote(d));
    parser::Cursor e("two\nlines]");
    EXPECT_EQ(read_shape_label(e, "["), "two\nlines");
    parser::Cursor f("no close\nx]");
    EXPECT_EQ(read_shape_label(f, "[("), "no close");
}

}  // namespace
}  // namespace diagram::mermaid
