/*
 * Runs the state lexer over short texts in Mermaid and PlantUML mode and checks the tokens it
 * yields. The table tests go through lex, which opens the wanted number of blocks and then calls
 * next_token until End, comparing kind and text only. Block depth is part of the input because the
 * same characters can give other tokens inside a body than at the top. Separate tests read
 * positions, flags and keyword spelling from the tokens, and exercise the cursor, the push-back
 * stream, reference tokens and endpoints directly.
 */
#include "diagram/statediag/state_lexer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::parser::statediag {
namespace {

using diagram::statediag::StateKind;

// Holds just the kind and an owned copy of the text, so expected lists can be written as literals
// and compared with ==. Lines, columns and flags are left out, which means a table case does not
// notice a change in them.
struct Lexed {
    TokenKind kind;
    std::string text;

    bool operator==(const Lexed&) const = default;
};

// GoogleTest prints mismatching tokens through this operator, which it finds because it shares a
// namespace with Lexed. The kind appears as its enum number, so a failure has to be read against
// the order of TokenKind.
std::ostream& operator<<(std::ostream& out, const Lexed& t) {
    return out << static_cast<int>(t.kind) << " '" << t.text << "'";
}

// Tokens up to (not including) the end of the text.
std::vector<Lexed> lex(std::string_view text, StateLexMode mode, int depth = 0) {
    StateCursor cursor(text, mode);
    // Raises the depth without reading any text, so a case with depth 1 lexes as if an enclosing
    // body were already open.
    for (int i = 0; i < depth; ++i) cursor.enter_block();
    std::vector<Lexed> out;
    // The bound turns a lexer that stops advancing into a failed comparison instead of an endless
    // loop. It also means that a case may not need more than 100 tokens, as later ones would be
    // cut off.
    for (int guard = 0; guard < 100; ++guard) {
        const Token token = next_token(cursor);
        if (token.kind == TokenKind::End) break;
        out.push_back({token.kind, std::string(token.text)});
    }
    return out;
}

// The name becomes the suffix of the generated test name, so it must be unique within its suite
// and use only letters, digits and underscores.
struct LexCase {
    const char* name;
    StateLexMode mode;
    int depth;
    std::string text;
    std::vector<Lexed> tokens;
};

// Both dialects share this fixture, since each case carries its own mode; only the suite prefix
// tells them apart in the test output.
class StateLexerTable : public ::testing::TestWithParam<LexCase> {};

TEST_P(StateLexerTable, Tokens) {
    const LexCase& c = GetParam();
    EXPECT_EQ(lex(c.text, c.mode, c.depth), c.tokens) << c.text;
}

constexpr StateLexMode M = StateLexMode::Mermaid;
constexpr StateLexMode P = StateLexMode::PlantUml;
using K = TokenKind;

// Depth changes the outcome here: "}" is a word at depth 0 but a closing brace at depth 1, and a
// quoted text is a string at the top but a plain word in a body. In "A --- B" no arrow matches, so
// two dashes form a separator and the third is left as Other. The word "direction" followed by a
// blank turns the line into one DirectionLine from the current token on: "state X direction TB" in
// a body gives the keyword first, then "X direction TB".
INSTANTIATE_TEST_SUITE_P(
    Mermaid, StateLexerTable,
    ::testing::Values(
        LexCase{"header_v2", M, 0, "stateDiagram-v2\n", {{K::Keyword, "stateDiagram-v2"}, {K::Newline, "\n"}}},
        LexCase{"header_v3_eaten", M, 0, "stateDiagram-v3 x", {{K::Keyword, "stateDiagram"}, {K::Identifier, "x"}}},
        LexCase{"keyword_any_case", M, 0, "STATE Foo", {{K::Keyword, "STATE"}, {K::Identifier, "Foo"}}},
        LexCase{"transition",
                M,
                0,
                "A --> B : go",
                {{K::Identifier, "A"}, {K::Arrow, "-->"}, {K::Identifier, "B"}, {K::Colon, ":"}, {K::Identifier, "go"}}},
        LexCase{"three_dashes",
                M,
                0,
                "A --- B",
                {{K::Identifier, "A"}, {K::DoubleDash, "--"}, {K::Other, "-"}, {K::Identifier, "B"}}},
        LexCase{"start_marker", M, 0, "[*] --> A", {{K::Terminal, "[*]"}, {K::Arrow, "-->"}, {K::Identifier, "A"}}},
        LexCase{"braces_in_body",
                M,
                1,
                "state A {\n}",
                {{K::Keyword, "state"}, {K::Identifier, "A"}, {K::OpenBrace, "{"}, {K::Newline, "\n"},
                 {K::CloseBrace, "}"}}},
        LexCase{"close_brace_at_top_is_a_word", M, 0, "}", {{K::Identifier, "}"}}},
        LexCase{"semicolon_and_quote_inside_a_name", M, 0, "a;b\"c", {{K::Identifier, "a;b\"c"}}},
        LexCase{"colons",
                M,
                0,
                "A:::hot :: x",
                {{K::Identifier, "A"}, {K::TripleColon, ":::"}, {K::Identifier, "hot"}, {K::Colon, ":"},
                 {K::Colon, ":"}, {K::Identifier, "x"}}},
        LexCase{"quoted_at_top", M, 0, "\"a b\" as X",
                {{K::QuotedString, "a b"}, {K::Keyword, "as"}, {K::Identifier, "X"}}},
        LexCase{"unclosed_quote_is_a_word", M, 0, "\"ab\nx", {{K::Identifier, "\"ab"}, {K::Newline, "\n"},
                                                              {K::Identifier, "x"}}},
        LexCase{"quote_in_body_is_a_word", M, 1, "\"a\"", {{K::Identifier, "\"a\""}}},
        LexCase{"percent_comment", M, 0, "A %% note here\nB",
                {{K::Identifier, "A"}, {K::Comment, "note here"}, {K::Newline, "\n"}, {K::Identifier, "B"}}},
        LexCase{"directive", M, 0, "%%{init: x}%%", {{K::Comment, "{init: x}%%"}}},
        LexCase{"hash_comment_at_top", M, 0, "# note", {{K::Comment, "note"}}},
        LexCase{"direction_in_body", M, 1, "direction LR", {{K::DirectionLine, "direction LR"}}},
        LexCase{"direction_anywhere_on_a_line", M, 0, "A --> B : turn direction LR",
                {{K::DirectionLine, "A --> B : turn direction LR"}}},
        LexCase{"direction_needs_a_blank", M, 0, "directionLR", {{K::Identifier, "directionLR"}}},
        LexCase{"direction_after_click_is_not_a_line", M, 0, "click A",
                {{K::Keyword, "click"}, {K::Identifier, "A"}}},
        LexCase{"direction_quoted_is_not_a_line", M, 0, "\"direction LR\"",
                {{K::QuotedString, "direction LR"}}},
        LexCase{"direction_after_note_in_body_is_a_line", M, 1, "note left of A : direction TB",
                {{K::DirectionLine, "note left of A : direction TB"}}},
        LexCase{"state_keyword_in_body_is_not_a_direction_line", M, 1, "state X direction TB",
                {{K::Keyword, "state"}, {K::DirectionLine, "X direction TB"}}},
        LexCase{"hash_in_body_is_not_a_direction_line", M, 1, "#direction TB", {{K::Comment, "direction TB"}}},
        LexCase{"lone_dash", M, 0, "-", {{K::Other, "-"}}},
        LexCase{"crlf_is_one_line_end", M, 0, "A\r\nB", {{K::Identifier, "A"}, {K::Newline, "\n"},
                                                          {K::Identifier, "B"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Several rules differ from the Mermaid table: "}" closes even at depth 0, and an unclosed quote
// still gives a string that ends with the line. A colour runs through ";" and ":" up to the next
// blank. Failed matches fall back piece by piece: in "-[#red-> B" the style never closes, so "-"
// becomes Other and "#red->" a colour. The rest of a marker line is dropped, so "x" after
// "@startuml" gives no token, and "[h]" loses its opening bracket in the same silent way.
INSTANTIATE_TEST_SUITE_P(
    PlantUml, StateLexerTable,
    ::testing::Values(
        LexCase{"colour_word", P, 0, "state A #pink;line:red",
                {{K::Keyword, "state"}, {K::Identifier, "A"}, {K::Color, "#pink;line:red"}}},
        LexCase{"line_style", P, 0, "state A ##[dashed]blue",
                {{K::Keyword, "state"}, {K::Identifier, "A"}, {K::LineStyle, "##[dashed]blue"}}},
        LexCase{"deep_history", P, 0, "[H*] --> A", {{K::DeepHistory, "[H*]"}, {K::Arrow, "-->"},
                                                      {K::Identifier, "A"}}},
        LexCase{"history", P, 0, "[H]", {{K::History, "[H]"}}},
        LexCase{"lower_h_drops_the_bracket", P, 0, "[h]", {{K::Identifier, "h"}, {K::Other, "]"}}},
        LexCase{"link", P, 0, "[[target]]", {{K::Bracketed, "target"}}},
        LexCase{"stereotype", P, 0, "S <<choice>>", {{K::Identifier, "S"}, {K::Bracketed, "<<choice>>"}}},
        LexCase{"dotted_name", P, 0, "a.b.c", {{K::Identifier, "a.b.c"}}},
        LexCase{"quote_comment_at_line_start", P, 0, "' a comment", {{K::Comment, "a comment"}}},
        LexCase{"quote_after_a_word", P, 0, "x ' y", {{K::Identifier, "x"}, {K::Other, "'"}, {K::Identifier, "y"}}},
        LexCase{"block_comment", P, 0, "/' two\nlines '/", {{K::Comment, "/' two\nlines '/"}}},
        LexCase{"diagram_marker", P, 0, "@startuml x\nA", {{K::DiagramMarker, "@startuml"}, {K::Newline, "\n"},
                                                          {K::Identifier, "A"}}},
        LexCase{"double_bar", P, 0, "A || B", {{K::Identifier, "A"}, {K::DoubleBar, "||"}, {K::Identifier, "B"}}},
        LexCase{"close_brace_at_top", P, 0, "}", {{K::CloseBrace, "}"}}},
        LexCase{"unclosed_quote_ends_at_line", P, 0, "\"ab\nx", {{K::QuotedString, "ab"}, {K::Newline, "\n"},
                                                               {K::Identifier, "x"}}},
        LexCase{"short_arrow", P, 0, "A -> B", {{K::Identifier, "A"}, {K::Arrow, "->"}, {K::Identifier, "B"}}},
        LexCase{"direction_arrow", P, 0, "A -up-> B", {{K::Identifier, "A"}, {K::Arrow, "-up->"},
                                                       {K::Identifier, "B"}}},
        LexCase{"cut_direction_arrow", P, 0, "A -l-> B", {{K::Identifier, "A"}, {K::Arrow, "-l->"},
                                                          {K::Identifier, "B"}}},
        LexCase{"styled_arrow", P, 0, "A -[#red,dashed]-> B",
                {{K::Identifier, "A"}, {K::Arrow, "-[#red,dashed]->"}, {K::Identifier, "B"}}},
        LexCase{"left_arrow", P, 0, "A <-- B", {{K::Identifier, "A"}, {K::Arrow, "<--"}, {K::Identifier, "B"}}},
        LexCase{"left_arrow_with_cross", P, 0, "A <-x B", {{K::Identifier, "A"}, {K::Arrow, "<-x"},
                                                           {K::Identifier, "B"}}},
        // With heads at both ends the "<" is no part of the arrow.
        LexCase{"heads_at_both_ends_are_no_arrow", P, 0, "A <--> B",
                {{K::Identifier, "A"}, {K::Other, "<"}, {K::Arrow, "-->"}, {K::Identifier, "B"}}},
        LexCase{"dashes_without_head_are_a_separator", P, 0, "--", {{K::DoubleDash, "--"}}},
        LexCase{"unclosed_style_is_no_middle", P, 0, "A -[#red-> B",
                {{K::Identifier, "A"}, {K::Other, "-"}, {K::Color, "#red->"}, {K::Identifier, "B"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StateLexer, BlockCommentBeforeADiagramEndIsUnterminated) {
    const std::string text = "/' open\n@enduml";
    StateCursor cursor(text, P);
    const Token comment = next_token(cursor);
    EXPECT_EQ(comment.kind, TokenKind::Comment);
    EXPECT_TRUE(comment.block_comment);
    EXPECT_TRUE(comment.unterminated);
    const Token marker = next_token(cursor);
    EXPECT_EQ(marker.kind, TokenKind::DiagramMarker);
    EXPECT_EQ(marker.line, 2);
}

TEST(StateLexer, PositionsCountCrLfAsOneLineEnd) {
    const std::string text = "A\r\n  B\nC";
    StateCursor cursor(text, M);
    std::vector<std::pair<int, int>> positions;
    for (Token t = next_token(cursor); t.kind != TokenKind::End; t = next_token(cursor)) {
        // Newline tokens are passed over, so the expected list holds the three names only.
        if (t.kind == TokenKind::Identifier) positions.emplace_back(t.line, t.column);
    }
    EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {3, 1}}));
}

// The expected flag belongs to the first token of text alone; whatever follows that token serves
// as the context that decides it.
struct FlagCase {
    std::string text;
    int depth;
    bool starts;
};

class StatementKeywordFlag : public ::testing::TestWithParam<FlagCase> {};

TEST_P(StatementKeywordFlag, OfTheFirstToken) {
    const FlagCase& c = GetParam();
    StateCursor cursor(c.text, M);
    for (int i = 0; i < c.depth; ++i) cursor.enter_block();
    const Token token = next_token(cursor);
    // The kind is asserted first because the flag is only of interest on a keyword. Cases that
    // expect false, such as "as x", must still lex as keywords.
    ASSERT_EQ(token.kind, TokenKind::Keyword) << c.text;
    EXPECT_EQ(token.starts_statement, c.starts) << c.text;
}

// The flag depends on the depth and on what follows the word. "scale 2" starts a statement at
// depth 0 but not at depth 1, and plain "stateDiagram " behaves likewise, whereas the "-v2" form
// also counts at depth 1. Bare "state" and "hide" at the end of the text do not count, while bare
// "click" and "href" do. accTitle needs a colon, and accDescr accepts a colon or a brace.
INSTANTIATE_TEST_SUITE_P(
    Mermaid, StatementKeywordFlag,
    ::testing::Values(FlagCase{"state A", 0, true}, FlagCase{"state", 0, false}, FlagCase{"state\n", 1, true},
                      FlagCase{"note left of A", 1, true}, FlagCase{"classDef a x", 0, true},
                      FlagCase{"class A b", 1, true}, FlagCase{"style A x", 0, true},
                      FlagCase{"stateDiagram-v2 ", 1, true}, FlagCase{"stateDiagram ", 0, true},
                      FlagCase{"stateDiagram ", 1, false}, FlagCase{"scale 2", 0, true}, FlagCase{"scale 2", 1, false},
                      FlagCase{"click", 0, true}, FlagCase{"href", 0, true}, FlagCase{"click A", 1, false},
                      FlagCase{"hide empty description", 0, true}, FlagCase{"hide", 0, false},
                      FlagCase{"accTitle : x", 0, true}, FlagCase{"accTitle x", 0, false},
                      FlagCase{"accDescr {", 0, true}, FlagCase{"accDescr: x", 0, true},
                      FlagCase{"accTitle {", 0, false}, FlagCase{"as x", 0, false}, FlagCase{"direction", 0, false}));

// Pins the order of the tables as well as their size, by looking at one inner entry and one last
// entry. Table entries are lower case, and the keyword field of a token uses that spelling however
// the source wrote it: "ClassDef" gives "classdef".
TEST(StateLexer, KeywordTablesAndSpelling) {
    EXPECT_EQ(keyword_table(M).size(), 18u);
    EXPECT_EQ(keyword_table(P).size(), 18u);
    EXPECT_EQ(keyword_table(M)[2], "statediagram-v2");
    EXPECT_EQ(keyword_table(P).back(), "end");
    StateCursor cursor("ClassDef", M);
    EXPECT_EQ(next_token(cursor).keyword, "classdef");
}

TEST(StateLexer, StereotypeWordsAndKinds) {
    EXPECT_EQ(stereotype_words(M).size(), 3u);
    EXPECT_EQ(stereotype_words(P).size(), 14u);
    struct Row {
        std::string_view word;
        StateKind mermaid;
        StateKind plantuml;
    };
    // Unlike keywords, these words match in exact case, so "Fork" stays Normal in both modes. Of
    // these rows only fork, choice and join have a special kind in Mermaid mode. Several PlantUML
    // words can share a kind, as "history*" and "deepHistory" do.
    for (const Row& r : {Row{"fork", StateKind::Fork, StateKind::Fork}, Row{"choice", StateKind::Choice, StateKind::Choice},
                         Row{"join", StateKind::Join, StateKind::Join},
                         Row{"history", StateKind::Normal, StateKind::History},
                         Row{"history*", StateKind::Normal, StateKind::DeepHistory},
                         Row{"deepHistory", StateKind::Normal, StateKind::DeepHistory},
                         Row{"inputPin", StateKind::Normal, StateKind::EntryPoint},
                         Row{"expansionOutput", StateKind::Normal, StateKind::ExitPoint},
                         Row{"Fork", StateKind::Normal, StateKind::Normal}}) {
        EXPECT_EQ(stereotype_kind(r.word, M), r.mermaid) << r.word;
        EXPECT_EQ(stereotype_kind(r.word, P), r.plantuml) << r.word;
    }
}

TEST(StateLexer, TokenStreamPushBackAndPeek) {
    StateCursor cursor("A --> B", M);
    TokenStream tokens(cursor);
    const Token a = tokens.next();
    // Peeking must not consume the arrow, which is still delivered after A further down.
    EXPECT_EQ(tokens.peek_kind(), TokenKind::Arrow);
    // A is pushed back after the arrow was already peeked at, so the stream has to put A in front
    // of it. The order that follows is A, arrow, B, End, with nothing lost or repeated.
    tokens.push_back(a);
    EXPECT_TRUE(tokens.has_pushed_back());
    EXPECT_EQ(tokens.peek_kind(), TokenKind::Identifier);
    EXPECT_EQ(tokens.next().text, "A");
    EXPECT_EQ(tokens.next().kind, TokenKind::Arrow);
    EXPECT_EQ(tokens.next().text, "B");
    EXPECT_EQ(tokens.next().kind, TokenKind::End);
}

// The leading blank is skipped and the name runs to the next blank, braces included. In " A{x : y"
// the name fills offsets 1 to 3, so reference_end is 4, the offset just past it.
TEST(StateLexer, ReferenceTokenKeepsABrace) {
    StateCursor cursor(" A{x : y", M);
    const Token target = next_reference_token(cursor);
    EXPECT_EQ(target.kind, TokenKind::Identifier);
    EXPECT_EQ(target.text, "A{x");
    EXPECT_EQ(cursor.reference_end, 4u);
}

// The calls consume the text in order, so each check depends on the ones before it. A colon yields
// no endpoint, whereas a keyword does: "state" is usable as a name in that position.
TEST(StateLexer, EndpointsOfTokens) {
    StateCursor cursor("A [*] : state", M);
    const auto a = endpoint_of(next_token(cursor));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, EndpointKind::Named);
    EXPECT_EQ(a->name, "A");
    const auto marker = endpoint_of(next_token(cursor));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->kind, EndpointKind::Terminal);
    EXPECT_FALSE(endpoint_of(next_token(cursor)));
    const auto keyword = endpoint_of(next_token(cursor));
    ASSERT_TRUE(keyword);
    EXPECT_EQ(keyword->name, "state");
}

TEST(StateLexer, CursorSkipsAndStaysInTheText) {
    StateCursor cursor("ab\r\ncd", M);
    cursor.skip_chars(0);
    // Zero and negative counts must leave the cursor where it is rather than move it back.
    cursor.skip_chars(-3);
    EXPECT_EQ(cursor.position(), 0u);
    cursor.skip_chars(4);
    EXPECT_EQ(cursor.line(), 2);
    EXPECT_EQ(cursor.line_rest(), "cd");
    // A count beyond the text stops at its end.
    cursor.advance_by(100);
    EXPECT_TRUE(cursor.at_end());
    // No block is open at this point, and leaving one anyway must not make the cursor report that
    // it is inside a block.
    cursor.leave_block();
    EXPECT_FALSE(cursor.in_block());
}

}  // namespace
}  // namespace diagram::parser::statediag
