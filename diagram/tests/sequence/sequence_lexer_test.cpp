/*
 * Checks how sequence diagram text is cut into tokens, with one next_token call for each token
 * until the end kind comes back. A helper writes a whole token stream as one short string, so that
 * a case is just a text and its expected string. Hash comments yield no token of their own; the
 * lexer gathers them in a list that is complete once all tokens have been taken.
 */
#include "diagram/sequence/sequence_lexer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using diagram::parser::sequence::SequenceLexer;
using diagram::parser::sequence::SequenceToken;
using diagram::parser::sequence::TokenKind;
using diagram::sequence::ArrowMarker;

// Kind letters: k keyword, n name, a arrow, : colon, t text, $ line end,
// s as, , comma, ; semicolon, % comment, = divider, # hash, o other.
std::string tokens(std::string_view text, std::vector<diagram::parser::sequence::CommentLine>* comments = nullptr) {
    SequenceLexer lexer(text);
    std::string out;
    // The limit stops a lexer that never reaches the end from hanging the test; the string would
    // then hold 100 tokens and fail to match.
    for (int guard = 0; guard < 100; ++guard) {
        const SequenceToken t = lexer.next_token();
        if (t.kind == TokenKind::end) break;
        // The token kind's number is the index into this string, so the letters must stay in the
        // order of TokenKind.
        static constexpr char kLetters[] = "kna:t$s,;%=#.o";
        if (!out.empty()) out += ' ';
        out += kLetters[static_cast<int>(t.kind)];
        if (t.kind == TokenKind::keyword) out += "(" + std::string(t.keyword) + ")";
        const bool punctuation = t.kind == TokenKind::colon || t.kind == TokenKind::semicolon ||
                                 t.kind == TokenKind::comma || t.kind == TokenKind::line_end;
        if (!punctuation && t.kind != TokenKind::keyword && !t.text.empty())
            out += "[" + std::string(t.text) + "]";
        if (t.activate) out += "+";
        if (t.deactivate) out += "-";
        if (t.head_marker == ArrowMarker::cross) out += "x";
        // A circle before the arrow sits on the name token as its tail marker: "A()->>B" gives
        // n[A]o. A circle after "--x" replaces the cross, so just the o is printed.
        if (t.head_marker == ArrowMarker::circle || t.tail_marker == ArrowMarker::circle) out += "o";
    }
    if (comments != nullptr) *comments = lexer.comments;
    return out;
}

TEST(SequenceLexer, Tokens) {
    struct Case {
        std::string_view text;
        std::string_view tokens;
    };
    // One hyphen inside a word belongs to the name, but two end it, so "a--b" gives two stray
    // tokens. In a label, "#35;" is an entity and stays, " #y" after a space starts a comment, and
    // "x#y" without a space is plain text. A dot is part of a name between letters but not at its
    // end.
    const Case cases[] = {
        {"A->>B: a; b\n", "n[A] a[->>] n[B] : t[a] ; n[b] $"},
        {"A-xB", "n[A] a[-x]x n[B]"},
        {"A->>+B", "n[A] a[->>]+ n[B]"},
        {"A--x()-B", "n[A] a[--x]-o n[B]"},
        {"A()->>B", "n[A]o a[->>] n[B]"},
        {"A<<->>B", "n[A] a[<<->>] n[B]"},
        {"a-b a--b", "n[a-b] n[a] o[-] o[-] n[b]"},
        {"PARTICIPANT Actor service AS", "k(participant) k(actor) n[service] s[AS]"},
        {"Note loop", "k(note) k(loop)"},
        {"participant A #red", "k(participant) n[A] # n[red]"},
        {"%%  spaced  \n% x", "%[spaced] $ o[%] n[x]"},
        {"== a b ==\n", "=[a b ] $"},
        {"==x==", "=[x]"},
        {"==", "="},
        {"A: \n", "n[A] : $"},
        {"A: x #35; y\n", "n[A] : t[x #35; y] $"},
        {"A: x #y\n", "n[A] : t[x] $"},
        {"A: x#y", "n[A] : t[x#y]"},
        {"  # remark\nB", "$ n[B]"},
        {"a.b c.", "n[a.b] n[c] o[.]"},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.text), c.tokens) << c.text;
}

TEST(SequenceLexer, HashComments) {
    std::vector<diagram::parser::sequence::CommentLine> comments;
    // The first line ends in a carriage return and a line feed; neither that return nor the spaces
    // around a comment may get into its text.
    tokens("  #  own line  \r\nA: text # trailing  \n", &comments);
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[0].line, 1);
    EXPECT_EQ(comments[0].text, "own line");
    EXPECT_FALSE(comments[0].trailing);
    EXPECT_EQ(comments[1].line, 2);
    EXPECT_EQ(comments[1].text, "trailing");
    EXPECT_TRUE(comments[1].trailing);
}

TEST(SequenceLexer, EndRepeats) {
    SequenceLexer lexer("x");
    lexer.next_token();
    EXPECT_EQ(lexer.next_token().kind, TokenKind::end);
    // The end token can be asked for repeatedly, so a parser may look past the end without keeping
    // a flag.
    EXPECT_EQ(lexer.next_token().kind, TokenKind::end);
}

}  // namespace
