/*
 * Compares what the statement scanner returns with written-out token streams, then checks its
 * mark, line and phrase reads one call at a time. make_scanner builds a scanner over a text with
 * the fixed keyword list, and dump drains it through show into one string that a table row can
 * hold. Each read moves the scanner's one cursor, and a colon also switches it into label mode, so
 * the order of calls within a test decides what the next call returns.
 */
#include "diagram/plantuml/scanner.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::parser::TokenClass;
using pu::TokenKind;

// The entries are lower case although input is matched in either case: CLASS comes back as a
// keyword, Classy as a word. The array has static storage, which lets a later test compare
// addresses with it.
constexpr std::array<std::string_view, 3> kKeywords{"as", "class", "state"};

// The token class decides where a word ends: 12ab is one word under DottedWord, but 12 and ab
// under Identifier.
pu::StatementScanner make_scanner(std::string_view text, TokenClass cls = TokenClass::DottedWord,
                                  bool link_arrows = false) {
    return pu::StatementScanner(text, kKeywords, cls, link_arrows);
}

// Gives kind(text)@line:column, as in word(a)@1:1. A line end has no text part and shows as
// line_end@1:7.
std::string show(const pu::Token& t) {
    std::string out(pu::token_kind_name(t.kind));
    if (t.kind != TokenKind::line_end && t.kind != TokenKind::end_of_text) out += "(" + std::string(t.text) + ")";
    return out + "@" + std::to_string(t.line) + ":" + std::to_string(t.column);
}

// Every token up to the end of the text, the end itself left out.
std::string dump(pu::StatementScanner& scanner) {
    std::string out;
    // The bound turns a scanner that stops advancing into a failed comparison instead of a test
    // that hangs.
    for (int i = 0; i < 200; ++i) {
        const pu::Token t = scanner.next_token();
        if (t.kind == TokenKind::end_of_text) break;
        if (!out.empty()) out += " ";
        out += show(t);
    }
    return out;
}

// text is scanned with cls, and tokens is the dump to expect, with lines and columns counted from
// 1. Views are enough because the rows are made of literals.
struct ScanCase {
    std::string_view text;
    TokenClass cls;
    std::string_view tokens;
};

// What follows a colon becomes one label when it holds several words (two words), but stays a word
// when there is just one. A quote right after the colon starts a string and an apostrophe there
// starts a comment, while the apostrophes inside it's ' x belong to the label.
TEST(StatementScanner, TokensOfStatements) {
    // CR LF is one line end and a lone CR is one too, so in the third row C lands at 3:1. Five
    // dots split into an ellipsis of three and an arrow of two. A line comment loses its trailing
    // blanks, yet they count for the column: the line end after note stands at 1:11. An unclosed
    // string ends at the line feed.
    const ScanCase cases[] = {
        {"a: two words;", TokenClass::DottedWord, "word(a)@1:1 colon(:)@1:2 label(two words)@1:4 semicolon(;)@1:13"},
        {"a: one\nb", TokenClass::DottedWord, "word(a)@1:1 colon(:)@1:2 word(one)@1:4 line_end@1:7 word(b)@2:1"},
        {"A\r\nB\rC", TokenClass::DottedWord, "word(A)@1:1 line_end@1:2 word(B)@2:1 line_end@2:2 word(C)@3:1"},
        {"@startumlX\n@startuml", TokenClass::DottedWord,
         "word(@)@1:1 word(startumlX)@1:2 line_end@1:11 start_uml(@startuml)@2:1"},
        {"@startumlX", TokenClass::DottedWordAt, "word(@startumlX)@1:1"},
        {"@enduml x", TokenClass::DottedWord, "end_uml(@enduml)@1:1 word(x)@1:9"},
        {".....", TokenClass::DottedWord, "ellipsis(...)@1:1 arrow(..)@1:4"},
        {"== Title ==", TokenClass::DottedWord, "separator(Title)@1:1"},
        {"== Title", TokenClass::DottedWord, "separator(Title)@1:1"},
        {"=== T ===", TokenClass::DottedWord, "separator(= T =)@1:1"},
        {"CLASS Classy", TokenClass::DottedWord, "keyword(CLASS)@1:1 word(Classy)@1:7"},
        {"12ab", TokenClass::Identifier, "word(12)@1:1 word(ab)@1:3"},
        {"12ab", TokenClass::DottedWord, "word(12ab)@1:1"},
        {"a.b.c", TokenClass::DottedWord, "word(a.b.c)@1:1"},
        {"\"x:y\" b", TokenClass::DottedWord, "string(x:y)@1:1 word(b)@1:7"},
        {"a: \"q\" r", TokenClass::DottedWord, "word(a)@1:1 colon(:)@1:2 string(q)@1:4 word(r)@1:8"},
        {"a\\\nb", TokenClass::DottedWord, "word(a)@1:1 word(\\)@1:2 line_end@1:3 word(b)@2:1"},
        {"a ' note  \nb", TokenClass::DottedWord, "word(a)@1:1 comment(note)@1:3 line_end@1:11 word(b)@2:1"},
        {"a: it's ' x", TokenClass::DottedWord, "word(a)@1:1 colon(:)@1:2 label(it's ' x)@1:4"},
        {"a: ' note", TokenClass::DottedWord, "word(a)@1:1 colon(:)@1:2 comment(note)@1:4"},
        {"\"abc\r\nx", TokenClass::DottedWord, "string(abc\r)@1:1 line_end@1:5 word(x)@2:1"},
        {"[x](y){z}|#++", TokenClass::DottedWord,
         "open_bracket([)@1:1 word(x)@1:2 close_bracket(])@1:3 open_paren(()@1:4 word(y)@1:5 close_paren())@1:6 "
         "open_brace({)@1:7 word(z)@1:8 close_brace(})@1:9 pipe(|)@1:10 hash(#)@1:11 plus_plus(++)@1:12"},
        {"+a $", TokenClass::DottedWord, "word(+)@1:1 word(a)@1:2 word($)@1:4"},
        {"A --> B", TokenClass::DottedWord, "word(A)@1:1 arrow(-->)@1:3 word(B)@1:7"},
        {"A - B", TokenClass::DottedWord, "word(A)@1:1 word(-)@1:3 word(B)@1:5"},
        {"/' a\n b '/ x", TokenClass::DottedWord, "comment( a\n b )@1:1 word(x)@2:7"},
        {"a: /x y/", TokenClass::DottedWord, "word(a)@1:1 colon(:)@1:2 label(/x y/)@1:4"},
    };
    for (const ScanCase& c : cases) {
        // Each row needs a fresh scanner, since cursor and label mode carry over from one read to
        // the next.
        pu::StatementScanner scanner = make_scanner(c.text, c.cls);
        EXPECT_EQ(dump(scanner), c.tokens) << c.text;
    }
}

// Asking again after the end is allowed and gives the same empty end_of_text token, so a caller
// may look past the end without a check of its own.
TEST(StatementScanner, EndOfTextRepeats) {
    // The default view has a null data pointer, unlike the empty literal used below; the blank
    // text ends without giving a token first.
    for (std::string_view text : {std::string_view{}, std::string_view{" \t "}}) {
        pu::StatementScanner scanner = make_scanner(text);
        for (int i = 0; i < 3; ++i) {
            const pu::Token t = scanner.next_token();
            EXPECT_EQ(t.kind, TokenKind::end_of_text);
            EXPECT_TRUE(t.text.empty());
        }
    }
    // Even with nothing to read, the end has a valid position, 1:1.
    pu::StatementScanner empty = make_scanner("");
    const pu::Token t = empty.next_token();
    EXPECT_EQ(t.line, 1);
    EXPECT_EQ(t.column, 1);
}

// A keyword token has the spelling of the input in text and the list's spelling in keyword. The
// whole word has to match: classes begins with class and is still a plain word, with keyword left
// empty.
TEST(StatementScanner, KeywordTokensCarryTheListEntry) {
    pu::StatementScanner scanner = make_scanner("State classes");
    const pu::Token first = scanner.next_token();
    EXPECT_EQ(first.kind, TokenKind::keyword);
    EXPECT_EQ(first.keyword, "state");
    // The address is compared, not just the letters: the token refers to the caller's list, which
    // therefore has to outlive the tokens.
    EXPECT_EQ(first.keyword.data(), kKeywords[2].data());
    const pu::Token second = scanner.next_token();
    EXPECT_EQ(second.kind, TokenKind::word);
    EXPECT_TRUE(second.keyword.empty());
}

// Three dots are an ellipsis unless an arrow head follows them. In a ...> b the arrow begins at
// column 3, the first dot, so no dot is split off in front of it.
TEST(StatementScanner, DotsBeforeAnArrowHeadAreNoEllipsis) {
    pu::StatementScanner scanner = make_scanner("a ...> b");
    scanner.next_token();
    const pu::Token t = scanner.next_token();
    EXPECT_NE(t.kind, TokenKind::ellipsis);
    EXPECT_EQ(t.kind, TokenKind::arrow);
    EXPECT_EQ(t.column, 3);
}

TEST(StatementScanner, LinkArrowsOnlyWhenAsked) {
    pu::StatementScanner with = make_scanner("[A] -> [B]", TokenClass::DottedWord, true);
    // Steps over the opening bracket, A and the closing bracket; the arrow is the fourth token.
    with.next_token();
    with.next_token();
    with.next_token();
    const pu::Token arrow = with.next_token();
    EXPECT_EQ(arrow.kind, TokenKind::arrow);
    EXPECT_EQ(arrow.text, "->");
}

// A start tag at the beginning of a later line ends an open block comment, so one forgotten
// closing mark does not swallow the next diagram. Without such a tag the comment runs to the end
// of the text and is reported.
TEST(StatementScanner, BlockCommentThatNeverCloses) {
    {
        pu::StatementScanner scanner = make_scanner("@startuml\n/' open\nstill\n\n  @startuml\nA");
        EXPECT_EQ(dump(scanner),
                  "start_uml(@startuml)@1:1 line_end@1:10 comment( open\nstill)@2:1 line_end@3:6 line_end@4:1 "
                  "start_uml(@startuml)@5:3 line_end@5:12 word(A)@6:1");
        // A comment cut off by a start tag does not count as unterminated.
        EXPECT_FALSE(scanner.unterminated_comment());
    }
    {
        pu::StatementScanner scanner = make_scanner("A\n  /' never\nclosed\n");
        EXPECT_EQ(dump(scanner), "word(A)@1:1 line_end@1:2 comment( never\nclosed\n)@2:3");
        EXPECT_TRUE(scanner.unterminated_comment());
        // This is the line of the opening mark, where a message to the user would have to point,
        // not the line where the text ran out.
        EXPECT_EQ(scanner.comment_start_line(), 2);
    }
}

// Reading a label ends label mode, so going back needs more than the old position: with the mode
// lost, two words would come back as separate words. The mark therefore holds the mode as well.
TEST(StatementScanner, MarkAndResetReturnTheSameTokenInLabelMode) {
    pu::StatementScanner scanner = make_scanner("a: two words\nb");
    // Reads a and the colon; the colon turns label mode on.
    scanner.next_token();
    scanner.next_token();
    const pu::ScanMark mark = scanner.mark();
    EXPECT_TRUE(mark.label_mode);
    const pu::Token first = scanner.next_token();
    EXPECT_FALSE(scanner.label_mode());
    scanner.reset_to(mark);
    EXPECT_TRUE(scanner.label_mode());
    const pu::Token again = scanner.next_token();
    EXPECT_EQ(again.kind, first.kind);
    EXPECT_EQ(again.text, first.text);
    // Equal addresses mean both reads refer to the same characters, not to copies made for each
    // read.
    EXPECT_EQ(again.text.data(), first.text.data());
    EXPECT_EQ(again.line, first.line);
    EXPECT_EQ(again.column, first.column);
}

// The calls share one cursor, so their order matters. rest_of_line trims both ends and stops
// before the line break, which then still arrives as a token; read_line takes the break with it
// and leaves the cursor at 3:1.
TEST(StatementScanner, LineReads) {
    pu::StatementScanner scanner = make_scanner("a   rest of it  \t\r\nnext: x\r\nlast:more:");
    scanner.next_token();
    EXPECT_EQ(scanner.rest_of_line(), "rest of it");
    EXPECT_EQ(scanner.next_token().kind, TokenKind::line_end);
    EXPECT_EQ(scanner.read_line(), "next: x");
    EXPECT_EQ(scanner.line(), 3);
    EXPECT_EQ(scanner.column(), 1);
    // read_until_colon steps over the colon without entering label mode, unlike a colon read as a
    // token. From last:more: it gives last, then more, then an empty text at the end.
    EXPECT_EQ(scanner.read_until_colon(), "last");
    EXPECT_FALSE(scanner.label_mode());
    EXPECT_EQ(scanner.read_until_colon(), "more");
    EXPECT_EQ(scanner.read_until_colon(), "");
    EXPECT_TRUE(scanner.at_end());

    // line_text looks lines up by number from 1 and needs no read before it. Line breaks are left
    // out, and a number outside the text, such as 0 or 9, gives an empty text.
    pu::StatementScanner lines = make_scanner("one\r\ntwo\n");
    EXPECT_EQ(lines.line_text(1), "one");
    EXPECT_EQ(lines.line_text(2), "two");
    EXPECT_EQ(lines.line_text(0), "");
    EXPECT_EQ(lines.line_text(9), "");
}

// The underscore continues the word, so state is not found at the start of state_x.
TEST(StatementScanner, AtWordNeedsAWordEnd) {
    pu::StatementScanner scanner = make_scanner("state_x state");
    EXPECT_FALSE(scanner.at_word("state"));
    scanner.next_token();
    scanner.next_token();
    EXPECT_FALSE(scanner.at_word("state"));  // a blank stands at the cursor
    pu::StatementScanner end = make_scanner("state");
    // The end of the text counts as the end of a word. The spelling with a capital S is refused,
    // although the keyword lookup takes either case.
    EXPECT_TRUE(end.at_word("state"));
    EXPECT_FALSE(end.at_word("State"));
}

// Blanks and line breaks may stand before the tag, other text may not. Just the prefix @start is
// required, so @startgantt passes and @star, one letter short, fails.
TEST(StatementScanner, StartTagTest) {
    EXPECT_TRUE(pu::starts_with_start_tag(" \r\n\t@startgantt"));
    EXPECT_TRUE(pu::starts_with_start_tag("@start"));
    EXPECT_FALSE(pu::starts_with_start_tag("@star"));
    EXPECT_FALSE(pu::starts_with_start_tag("x @startuml"));
}

struct DirectionCase {
    std::string_view text;
    bool read;
    pu::DirectionKind kind;
    std::string_view next;  // the token after the phrase, or after the first word
};

// The caller has already read the first word and hands it over as a token. A full phrase is
// consumed through the word direction, so x comes next; a refused one must leave the cursor after
// the first word, so left to top direction continues with to.
TEST(StatementScanner, DirectionPhrases) {
    const DirectionCase cases[] = {
        {"left to right direction", true, pu::DirectionKind::left_to_right, ""},
        {"Left To Right Direction", true, pu::DirectionKind::left_to_right, ""},
        {"top to bottom direction x", true, pu::DirectionKind::top_to_bottom, "x"},
        {"bottom to top direction", true, pu::DirectionKind::bottom_to_top, ""},
        {"right to left direction", true, pu::DirectionKind::right_to_left, ""},
        {"left to top direction", false, pu::DirectionKind::top_to_bottom, "to"},
        {"top", false, pu::DirectionKind::top_to_bottom, ""},
        {"middle to x direction", false, pu::DirectionKind::top_to_bottom, "to"},
    };
    for (const DirectionCase& c : cases) {
        pu::StatementScanner scanner = make_scanner(c.text);
        const pu::Token first = scanner.next_token();
        // Refused rows expect to find this starting value again afterwards.
        pu::DirectionKind kind = pu::DirectionKind::top_to_bottom;
        EXPECT_EQ(scanner.read_direction_phrase(first, kind), c.read) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        // An empty next in the table matches the end of the text, whose token has no text.
        EXPECT_EQ(scanner.next_token().text, c.next) << c.text;
    }
}

}  // namespace

namespace {

// Here the phrase has to be the whole text: a trailing x gives no direction, whereas
// read_direction_phrase accepts the phrase and leaves x for the next read. Runs of blanks, tabs,
// mixed case and a final CR make no difference.
TEST(StatementScanner, DirectionOfAWholePhrase) {
    struct Case {
        std::string_view text;
        std::optional<pu::DirectionKind> kind;
    };
    const Case cases[] = {
        {"left to right direction", pu::DirectionKind::left_to_right},
        {"  Top  To\tBottom DIRECTION \r", pu::DirectionKind::top_to_bottom},
        {"bottom to top direction", pu::DirectionKind::bottom_to_top},
        {"right to left direction", pu::DirectionKind::right_to_left},
        {"left to top direction", std::nullopt},
        {"left to right direction x", std::nullopt},
        {"left to right", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pu::direction_of_phrase(c.text), c.kind) << c.text;
}

}  // namespace
