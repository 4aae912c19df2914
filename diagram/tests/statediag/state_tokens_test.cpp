/*
 * Checks the low-level readers of state diagram text: labels, trailing text, description blocks,
 * line-break tags, and the tokens that end a statement or link a note. Most tests put a cursor on
 * a short text, call one reader, and compare both the result and the place where the cursor stops,
 * because the next reader goes on from there. Tests that need diagnostics or comments use
 * FinishFixture, which ties a text, a model, a builder and a cursor together.
 */
#include "diagram/statediag/state_tokens.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::parser::statediag {
namespace {

constexpr StateLexMode M = StateLexMode::Mermaid;

struct LabelCase {
    std::string text;
    std::string label;
    std::string after;  // what the cursor stands before
};

class ReadLabelText : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ReadLabelText, StopsAtASemicolonThatClosesNoEntityCode) {
    const LabelCase& c = GetParam();
    // The stopping place is compared as well as the label, since a semicolon left unread is what
    // ends the statement.
    StateCursor cursor(c.text, M);
    EXPECT_EQ(read_label_text(cursor), c.label) << c.text;
    EXPECT_EQ(cursor.text().substr(cursor.position()), c.after) << c.text;
}

// An entity code is a # with letters, digits or underscores up to its semicolon, so " a#59;b ; c"
// runs past the first semicolon and stops at the second. "#;" has no name and "#b c;" has a space
// in it, so there the semicolon ends the label. Two percent signs stay in a Mermaid label.
INSTANTIATE_TEST_SUITE_P(
    Mermaid, ReadLabelText,
    ::testing::Values(LabelCase{"  go now  ", "go now", ""}, LabelCase{" a#59;b ; c", "a#59;b", "; c"},
                      LabelCase{"x #quot; y\nB", "x #quot; y", "\nB"}, LabelCase{"a #; b", "a #", "; b"},
                      LabelCase{"#a_1;#2;;", "#a_1;#2;", ";"}, LabelCase{"50%% off", "50%% off", ""},
                      LabelCase{"a#b c;d", "a#b c", ";d"}, LabelCase{"", "", ""}, LabelCase{"t\r\nB", "t", "\nB"}));

TEST(ReadLabelText, PlantUmlReadsToTheLineEnd) {
    StateCursor cursor(" a;b %% c\nB", StateLexMode::PlantUml);
    // In this mode the semicolon is plain text, but the part from the percent signs on is left out
    // of the label.
    EXPECT_EQ(read_label_text(cursor), "a;b");
    EXPECT_EQ(cursor.line_rest(), "");
}

TEST(ReadTextToLineEnd, DropsATrailingComment) {
    StateCursor cursor("  some text %% comment\r\nnext", M);
    EXPECT_EQ(read_text_to_line_end(cursor), "some text");
    // The whole line break stays unread here, whereas read_label_text has already passed the \r in
    // its last case above.
    EXPECT_EQ(cursor.text().substr(cursor.position()), "\r\nnext");
    StateCursor plain("\tall of it  ", M);
    EXPECT_EQ(read_text_to_line_end(plain), "all of it");
    EXPECT_TRUE(plain.at_end());
}

TEST(ReadAccDescrBlock, TrimsLinesAndDropsBlankOnes) {
    // The text begins behind the opening brace; the closing one is consumed, so the cursor ends
    // before the line break.
    StateCursor cursor("\n   first line  \n\n  second\n}\nA", M);
    EXPECT_EQ(read_acc_descr_block(cursor), "first line\nsecond");
    EXPECT_EQ(cursor.text().substr(cursor.position()), "\nA");
    StateCursor open("  only\n  lines", M);
    // A block that is never closed runs to the end of the text and keeps its lines.
    EXPECT_EQ(read_acc_descr_block(open), "only\nlines");
    EXPECT_TRUE(open.at_end());
    // Codes decode, as the writer puts them there.
    StateCursor coded("a #35; b#13;\n}", M);
    // The \r from #13; is still there at the end, so codes have to be decoded after the lines are
    // trimmed; the other order would lose it.
    EXPECT_EQ(read_acc_descr_block(coded), "a # b\r");
}

TEST(FirstTextColumn, SkipsSpacesAndTabs) {
    EXPECT_EQ(first_text_column("x"), 1);
    // Columns count from 1 and a tab counts as one, so two spaces and a tab put x in column 4.
    // Blank text gives 1.
    EXPECT_EQ(first_text_column("  \tx y"), 4);
    EXPECT_EQ(first_text_column(""), 1);
    EXPECT_EQ(first_text_column(" \t "), 1);
}

TEST(NormalizeLineBreaks, SpellsEveryBreakTagAlike) {
    EXPECT_EQ(normalize_line_breaks("a<br/>b<br />c<br  >d<br>e"), "a<br>b<br>c<br>d<br>e");
    // Matching is case-sensitive and needs the closing bracket, so neither tag here is changed.
    EXPECT_EQ(normalize_line_breaks("a<BR/>b<br"), "a<BR/>b<br");
    EXPECT_EQ(normalize_line_breaks("<brx>"), "<brx>");
    EXPECT_EQ(trim_and_normalize_line_breaks("\r\n  x<br/>y \t\n"), "x<br>y");
}

struct FinishFixture {
    // Members are initialised in the order they are declared. text has to stay ahead of builder
    // and cursor, which are built from the member and not from the moved-from parameter.
    explicit FinishFixture(std::string text_) : text(std::move(text_)), builder(model, text), cursor(text, M) {}
    std::string text;
    diagram::statediag::StateDiagramModel model;
    diagram::statediag::StateModelBuilder builder;
    StateCursor cursor;
};

TEST(FinishStatement, ReportsTheFirstLeftoverAndKeepsComments) {
    FinishFixture f("A extra more %% kept\nB");
    next_token(f.cursor);  // A
    finish_statement(f.cursor, f.builder);
    ASSERT_EQ(f.model.diagnostics.size(), 1u);
    // Two words are left over but one warning is given, and it quotes the whole line. The comment
    // is no leftover: it is stored without its percent signs.
    EXPECT_EQ(f.model.diagnostics[0].message, "statement not fully read: A extra more %% kept");
    EXPECT_EQ(f.model.diagnostics[0].line, 1);
    ASSERT_EQ(f.model.comments.size(), 1u);
    EXPECT_EQ(f.model.comments[0].text, "kept");
    EXPECT_EQ(next_token(f.cursor).text, "B");
}

TEST(FinishStatement, NothingLeftGivesNoWarning) {
    FinishFixture f("A\r\nB");
    next_token(f.cursor);
    finish_statement(f.cursor, f.builder);
    EXPECT_TRUE(f.model.diagnostics.empty());
    EXPECT_EQ(f.cursor.line(), 2);
    finish_statement(f.cursor, f.builder);  // B, then the end of the text
    EXPECT_EQ(f.model.diagnostics.size(), 1u);
    finish_statement(f.cursor, f.builder);  // at the end: nothing
    EXPECT_EQ(f.model.diagnostics.size(), 1u);
}

TEST(FinishStatement, APushedBackTokenCountsAsLeftover) {
    FinishFixture f("A B\nC");
    TokenStream tokens(f.cursor);
    tokens.next();
    // B goes back to the stream although the cursor has already passed it, so looking at the
    // cursor alone would miss it.
    tokens.push_back(tokens.next());
    finish_statement(tokens, f.builder);
    ASSERT_EQ(f.model.diagnostics.size(), 1u);
    // Column 3 is where B starts, not where the cursor stands.
    EXPECT_EQ(f.model.diagnostics[0].column, 3);
    EXPECT_EQ(tokens.next().text, "C");
}

TEST(TokenTests, NoteTargetsAndKeywordsNamingStates) {
    const auto token = [](TokenKind kind, std::string_view text, std::string_view keyword = {}) {
        Token t;
        t.kind = kind;
        t.text = text;
        t.keyword = keyword;
        return t;
    };
    // Quotes make a word like top a state name. Unquoted, the comparison is case-sensitive, so Top
    // is a state and top is a side.
    EXPECT_TRUE(is_note_target_token(token(TokenKind::QuotedString, "top")));
    EXPECT_TRUE(is_note_target_token(token(TokenKind::Identifier, "Top")));
    EXPECT_FALSE(is_note_target_token(token(TokenKind::Identifier, "top")));
    EXPECT_FALSE(is_note_target_token(token(TokenKind::Identifier, "bottom")));
    EXPECT_FALSE(is_note_target_token(token(TokenKind::Keyword, "left", "left")));
    const Token state = token(TokenKind::Keyword, "State", "state");
    const Token title = token(TokenKind::Keyword, "accTitle", "acctitle");
    // The token after a keyword decides whether it names a state. An arrow or a triple colon does
    // so for both words. A single colon does so for state but not for accTitle, where it starts
    // the diagram's title.
    EXPECT_TRUE(continues_state_statement(state, TokenKind::Arrow));
    EXPECT_TRUE(continues_state_statement(title, TokenKind::TripleColon));
    EXPECT_TRUE(continues_state_statement(state, TokenKind::Colon));
    EXPECT_FALSE(continues_state_statement(title, TokenKind::Colon));
    EXPECT_FALSE(continues_state_statement(state, TokenKind::Identifier));
}

struct NoteLinkCase {
    std::string text;
    bool linked;
    std::string target;    // of the note aliased N
    std::string next;      // text of the next token read after the call
    std::size_t warnings;  // diagnostics after the call
};

class ParseNoteLink : public ::testing::TestWithParam<NoteLinkCase> {};

TEST_P(ParseNoteLink, AliasDashesAndState) {
    const NoteLinkCase& c = GetParam();
    FinishFixture f(c.text);
    diagram::statediag::StateNote note;
    note.alias = "N";
    // The alias has to be registered before the link is parsed, since the first token is looked up
    // among the aliases.
    f.builder.register_note_alias("N", f.builder.add_note(note));
    TokenStream tokens(f.cursor);
    const Token first = tokens.next();
    EXPECT_EQ(parse_note_link(tokens, f.builder, first), c.linked) << c.text;
    EXPECT_EQ(f.model.notes[0].target, c.target) << c.text;
    // When the call returns false, the token after the first must still be there, so that another
    // rule can read the statement.
    EXPECT_EQ(tokens.next().text, c.next) << c.text;
    EXPECT_EQ(f.model.diagnostics.size(), c.warnings) << c.text;
    // The line counts as accounted for when the link found its state; an unfinished link returns
    // true but leaves the line open.
    EXPECT_EQ(f.builder.is_line_accounted(1), c.linked && !c.target.empty()) << c.text;
    // Linking stores the name as the note's target and adds no state for it.
    EXPECT_TRUE(f.model.states.empty()) << c.text;
}

// M is no alias and "-->" is a transition arrow, so both are turned down. "extra" and the lone
// colon are leftovers and give one warning each.
INSTANTIATE_TEST_SUITE_P(Mermaid, ParseNoteLink,
                         ::testing::Values(NoteLinkCase{"N -- A\nB", true, "A", "B", 0},
                                           NoteLinkCase{"N -- A extra\nB", true, "A", "B", 1},
                                           NoteLinkCase{"M -- A\nB", false, "", "--", 0},
                                           NoteLinkCase{"N --> A\nB", false, "", "-->", 0},
                                           // No state after "--": the next line stays unread.
                                           NoteLinkCase{"N --\nB", true, "", "B", 0},
                                           NoteLinkCase{"N -- :\nB", true, "", "B", 1}));

}  // namespace
}  // namespace diagram::parser::statediag
