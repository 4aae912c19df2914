/*
 * Reads the note, click and classDef forms of Mermaid state text and checks what ends up in the
 * model. Most tests loop over a table of bodies, read each one afresh and compare the fields of
 * the one note or state in it, together with the number or lines of the warnings. The body is
 * printed with a failed check, since the rows share their source lines. Accepted spellings and
 * near misses stand side by side, so the tables also show where a form stops being read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state_reader_fixture.hpp"

namespace diagram::parser::statediag {
namespace {

using namespace test;

TEST(StateNoteForms, TextPositionAndWarnings) {
    struct Case {
        std::string body;
        std::string text;  // of the one note
        NoteSide position;
        // Counts all diagnostics of the read, so 0 also rules out errors.
        std::size_t warnings;
    };
    // The sides and the closing "end note" are read in either letter case, but "endnote" in one
    // word stays part of the text. A bare ";" ends the text, while "#59;" is decoded to one:
    // "#59;x" gives ";x". A "<br />" becomes a line break, and a body loses its indentation. Words
    // after an alias cost a warning but keep the note.
    const std::vector<Case> cases = {
        {"note left of A : x\n", "x", NoteSide::Left, 0},
        {"note LEFT of A : x\n", "x", NoteSide::Left, 0},
        {"note top of A : x\n", "x", NoteSide::Top, 0},
        {"note right of A: x\n", "x", NoteSide::Right, 0},
        // More than one character between the name and the colon keeps it.
        {"note right of A   : hello\n", ": hello", NoteSide::Right, 0},
        {"note right of A : x;y\n", "x", NoteSide::Right, 0},
        {"note right of A : #59;x\n", ";x", NoteSide::Right, 0},
        {"note right of A\n  x\nEND NOTE\n", "x", NoteSide::Right, 0},
        {"note right of A\n  x\n  endnote\n  end note\n", "x\nendnote", NoteSide::Right, 0},
        {"note right of A\n  a<br />b\nend note\n", "a\nb", NoteSide::Right, 0},
        {"note right of A", "", NoteSide::Right, 0},
        {"note as N1 : floating\n", "floating", NoteSide::Floating, 0},
        // No target name: the text starts after the note's own colon.
        {"note as N1 :floating\n", "floating", NoteSide::Floating, 0},
        {"note as LongAliasName   :   spaced text\n", "spaced text", NoteSide::Floating, 0},
        {"note \"q\" as N1 extra\n", "q", NoteSide::Floating, 1},
    };
    for (const Case& c : cases) {
        const StateDiagramModel model = read_body(c.body);
        EXPECT_EQ(model.notes.size(), 1u) << c.body;
        // Skips only this row; the checks below index notes[0], and the later rows still run.
        if (model.notes.size() != 1u) continue;
        EXPECT_EQ(model.notes[0].text, c.text) << c.body;
        EXPECT_EQ(model.notes[0].position, c.position) << c.body;
        EXPECT_EQ(model.diagnostics.size(), c.warnings) << c.body;
    }
}

// An earlier note's target name leaves nothing behind for an alias note.
TEST(StateNoteForms, AliasNoteAfterAPositionedNoteReadsItsOwnText) {
    // The first target name is much longer than "N1", so any position kept from it would cut into
    // the texts of the alias notes.
    const StateDiagramModel model =
        read_body("note right of SomeLongStateName : first\nnote as N1 : second\nnote as N2: third\n");
    ASSERT_EQ(model.notes.size(), 3u);
    EXPECT_EQ(model.notes[1].text, "second");
    EXPECT_EQ(model.notes[2].text, "third");
    EXPECT_EQ(model.notes[2].alias, "N2");
}

TEST(StateNoteForms, UnreadableNotesAddNoNote) {
    struct Case {
        std::string body;
        // Text lines, header included: a single-line body gives 2.
        std::vector<std::int32_t> lines;  // of the "unrecognised statement" warnings
    };
    const std::vector<Case> cases = {
        {"note left : x\n", {2}},
        {"note \"q\" N1\n", {2}},
        {"note\n", {2}},
        // A word other than a side, "top" or "bottom" is a note text, which
        // "as" must follow.
        {"note TOP of A : x\n", {2}},
        {"note left of A x\n  body\nend note\nB\n", {2, 3, 4}},
        // No closing line: only the note's own line.
        {"note left of A x\n  body\n", {2}},
    };
    for (const Case& c : cases) {
        const StateDiagramModel model = read_body(c.body);
        EXPECT_TRUE(model.notes.empty()) << c.body;
        std::vector<std::int32_t> lines;
        for (const auto* e : diagnostics_with(model, "unrecognised statement")) lines.push_back(e->line);
        EXPECT_EQ(lines, c.lines) << c.body;
    }
}

// The note is the only mention of Inner, and it must both create the state and make it a member of
// the block around the note.
TEST(StateNoteForms, NoteOnAStateDeclaresItWhereTheNoteStands) {
    const StateDiagramModel model = read_body("state Outer {\n  note right of Inner : x\n}\n");
    ASSERT_NE(find_state(model, "Inner"), nullptr);
    ASSERT_EQ(model.composites.size(), 1u);
    EXPECT_EQ(model.composites[0].members, (std::vector<std::string>{"Inner"}));
    // The index counts from 0 while text lines count from 1: header 0, the block's opening 1, the
    // note 2.
    EXPECT_EQ(model.state_line_ids.at(2), "Inner");
}

// An unfinished tag is dropped as the renderer's sanitiser drops it, so the
// canonical text draws the same and nothing is reported.
TEST(StateNoteForms, UnfinishedTagInMarkdownIsReadSanitised) {
    // The same markdown goes through a note and through a state description, since both carry
    // label text.
    for (const char* body : {"note right of A : *<a**\n", "A : *<a**\n"}) {
        const StateDiagramModel model = read_body(body);
        EXPECT_TRUE(diagnostics_with(model, "mermaid.js draws this markdown otherwise").empty()) << body;
    }
    EXPECT_EQ(read_body("note right of A : *<a**\n").notes.size(), 1u);
}

TEST(StateClickStatements, Forms) {
    struct Case {
        std::string line;
        std::string url;
        std::string tooltip;
        std::size_t warnings;
    };
    // The word href is optional and read in either letter case, and the address may stand without
    // quotes. Text after the tooltip costs a warning but keeps the link; an unquoted second word,
    // as in "note u", leaves both fields empty.
    const std::vector<Case> cases = {
        {"click A href \"http://x\" \"tip\"", "http://x", "tip", 0},
        {"click A \"http://x\"", "http://x", "", 0},
        {"click A HREF u", "u", "", 0},
        {"click A u \"t\" more", "u", "t", 1},
        {"click A note u", "", "", 1},
    };
    for (const Case& c : cases) {
        // A is declared first, because a click on a state that no statement names brings a warning
        // of its own and would upset the count.
        const StateDiagramModel model = read_body("A\n" + c.line + "\n");
        const StateInfo* a = find_state(model, "A");
        ASSERT_NE(a, nullptr) << c.line;
        EXPECT_EQ(a->link_url, c.url) << c.line;
        EXPECT_EQ(a->link_tooltip, c.tooltip) << c.line;
        EXPECT_EQ(model.diagnostics.size(), c.warnings) << c.line;
    }
    // A click without a state name before the quoted text is passed over silently and declares
    // nothing.
    const StateDiagramModel quoted = read_body("click \"q\"\n");
    EXPECT_TRUE(quoted.diagnostics.empty());
    EXPECT_TRUE(quoted.states.empty());
}

// The quotes make the whole statement unreadable: no class is added under either spelling of the
// name, and the excerpt repeats the quotes as written.
TEST(StateClassDefStatements, QuotedNameIsNotRead) {
    const StateDiagramModel model = read_body("classDef \"hot\" fill:#f00\n");
    EXPECT_TRUE(model.class_defs.empty());
    ASSERT_EQ(model.diagnostics.size(), 1u);
    EXPECT_EQ(model.diagnostics[0].message, "mermaid.js cannot lex this statement: classDef \"hot\" fill:#f00");
}

}  // namespace
}  // namespace diagram::parser::statediag
