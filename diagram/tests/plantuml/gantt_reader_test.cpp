// The frame of the PlantUML gantt reader: markers, comments, dispatch,
// unread statements, statement keys; and the document blocks.

#include "gantt_reader_test_support.hpp"

#include <gtest/gtest.h>

namespace {

using namespace gantt_reader_test;
using diagram::parser::ParseErrorKind;

// A text with no start marker is still a PlantUML model and draws no complaint. The empty span
// list also shows that the prologue key comes from a marker line, not from the mere start of the
// text.
TEST(PlantumlGanttReader, EmptyTextGivesAnEmptyPlantumlModel) {
    const auto r = read("");
    EXPECT_TRUE(r.model.is_plantuml());
    EXPECT_EQ(r.model.week_start, 1);
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_TRUE(r.keys.spans.empty());
    EXPECT_TRUE(r.succeeded());
}

TEST(PlantumlGanttReader, MarkersGiveThePrologueEpilogueAndName) {
    const auto named = read("@startgantt  My chart \n[A] lasts 2 days\n@endgantt\n");
    EXPECT_EQ(named.model.diagram_name, "My chart");
    EXPECT_EQ(joined(keys_of(named)), "1:@prologue | 2:@task:t1 | 3/@epilogue");
    EXPECT_TRUE(named.diagnostics.empty());

    const auto bare = read("@startuml\n@enduml\n");
    EXPECT_EQ(bare.model.diagram_name, "");
    EXPECT_EQ(joined(keys_of(bare)), "1:@prologue | 2/@epilogue");

    // A marker in capitals is no marker.
    const auto caps = read("@StartGantt\n");
    // Markers are matched by exact case, so this line goes on to the ordinary statement dispatch
    // and is reported there like any unknown statement.
    EXPECT_EQ(joined(diagnostics_of(caps)), "1:unrecognised:unrecognised statement: @StartGantt");
}

TEST(PlantumlGanttReader, TextAfterTheEndMarkerIsKeptAndReported) {
    const auto r = read("@startgantt\n[A] lasts 1 day\n@endgantt\n\n@startgantt\n[B] lasts 2 days\n@endgantt\n");
    ASSERT_EQ(r.model.sections.size(), 1u);
    EXPECT_EQ(r.model.sections[0].tasks.size(), 1u);
    EXPECT_EQ(joined(kept_of(r)), "5:v:@startgantt | 6:v:[B] lasts 2 days | 7:v:@endgantt");
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].kind, ParseErrorKind::SwallowedBlock);
    EXPECT_EQ(r.diagnostics[0].line, 5);
    EXPECT_EQ(r.diagnostics[0].end_line, 7);
    EXPECT_EQ(r.diagnostics[0].message, "text after the end of the diagram is not read: @startgantt");

    // Blank lines, including one that holds only spaces, do not count as text after the end.
    EXPECT_TRUE(read("@startgantt\n@endgantt\n\n  \n").diagnostics.empty());
}

// Diagnostics are written as line:kind:message. Kept lines are written as line:kind:text, with `v`
// for a line kept verbatim and `c` for a comment. An empty string is a real expectation: nothing
// may be reported or kept.
struct DispatchCase {
    const char* text;
    const char* diagnostics;
    const char* kept;
};

class PlantumlGanttDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(PlantumlGanttDispatch, ReportsWhatItDoesNotRead) {
    const auto r = read(GetParam().text);
    EXPECT_EQ(joined(diagnostics_of(r)), GetParam().diagnostics) << GetParam().text;
    EXPECT_EQ(joined(kept_of(r)), GetParam().kept) << GetParam().text;
}

// Keywords depend on case: `ZOOM 2` is unknown here, while `zoom 2` gets a setting key in the key
// cases below. Leading blanks are dropped before a line is reported or kept. Being kept and being
// reported are independent: `!theme plain` is kept in silence, whereas a stray `end note` is
// reported but not kept. A block comment gives one kept entry for each of its lines, so `one` and
// `two` carry their own line numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantumlGanttDispatch,
    ::testing::Values(
        DispatchCase{"frobnicate the chart", "1:unrecognised:unrecognised statement: frobnicate the chart",
                     "1:v:frobnicate the chart"},
        DispatchCase{"  x", "1:unrecognised:unrecognised statement: x", "1:v:x"},
        DispatchCase{"-", "1:unrecognised:unrecognised statement: -", "1:v:-"},
        DispatchCase{"ZOOM 2", "1:unrecognised:unrecognised statement: ZOOM 2", "1:v:ZOOM 2"},
        DispatchCase{"label", "1:unrecognised:unrecognised statement: label", "1:v:label"},
        DispatchCase{"then Build", "1:unrecognised:unrecognised statement: then Build", "1:v:then Build"},
        DispatchCase{"end note", "1:stray-delimiter:unmatched block delimiter: end note", ""},
        DispatchCase{"Label on [T] is x", "1:note:the reference marks this command deprecated and ignores it",
                     "1:v:Label on [T] is x"},
        DispatchCase{"!theme plain", "", "1:v:!theme plain"},
        DispatchCase{"show column Start", "1:unrecognised:unrecognised statement: show column Start",
                     "1:v:show column Start"},
        DispatchCase{"' a note to self\n[A] lasts 1 day ' trailing", "", "1:c:a note to self | 2:c:trailing"},
        // The kept line carries its comment; it is not kept twice.
        DispatchCase{"frobnicate ' why", "1:unrecognised:unrecognised statement: frobnicate ' why",
                     "1:v:frobnicate ' why"},
        DispatchCase{"/' one\ntwo '/\n[A] lasts 1 day", "", "1:c:one | 2:c:two"},
        DispatchCase{"[A] lasts 1 day\n/' never closed\n@endgantt",
                     "2:swallowed-block:unterminated block comment: /' never closed", ""}));

TEST(PlantumlGanttReader, UnterminatedBlockCommentStillEndsTheDiagram) {
    const auto r = read("@startgantt\n[A] lasts 1 day\n/' never closed\n@endgantt\n");
    EXPECT_EQ(joined(keys_of(r)), "1:@prologue | 2:@task:t1 | 4/@epilogue");
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].end_line, 3);
}

// This quote directly follows `]`. In the dispatch cases `' trailing` comes after a blank and is a
// comment. Cutting the text here would damage the statement and leave a `c` entry among the kept
// lines.
TEST(PlantumlGanttReader, QuoteInsideAWordIsNoComment) {
    const auto r = read("separator at [A]'s end\n");
    EXPECT_EQ(joined(kept_of(r)), "");
    EXPECT_EQ(joined(diagnostics_of(r)), "");
}

struct KeyCase {
    const char* text;
    const char* keys;
};

class PlantumlGanttKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PlantumlGanttKeys, RecordsTheStatementKey) {
    EXPECT_EQ(joined(keys_of(read(GetParam().text))), GetParam().keys) << GetParam().text;
}

// Keys are normalised so that different spellings of one statement meet: case and runs of blanks
// are evened out, `2020/7/13` becomes `2020-07-13`, and the four scale keywords share
// `printscale`. The colour itself stays out of the key, while the colour of today and its date
// have separate keys. The statement that creates a task gets a task key, and a later one about the
// same task gets a clause key. A separator without a name still uses up a section number.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantumlGanttKeys,
    ::testing::Values(KeyCase{"Saturday  are\tclosed", "1:@setting:saturday are closed"},
                      KeyCase{"2020/7/13 is colored in salmon", "1:@setting:2020-07-13 is colored"},
                      KeyCase{"zoom 2\nscale 3\nprojectscale weekly\nprintscale daily",
                              "1:@setting:printscale | 2:@setting:printscale | 3:@setting:printscale | "
                              "4:@setting:printscale"},
                      KeyCase{"today is colored in red", "1:@setting:today:colour"},
                      KeyCase{"today is 2020-07-01", "1:@setting:today"},
                      KeyCase{"-- Design --\n--", "1:@section:s1 | 2:@section:s2"},
                      KeyCase{"project starts 2020-07-01", "1:@setting:project"},
                      KeyCase{"[A] lasts 2 days\n[A] is colored in red",
                              "1:@task:t1 | 2:@clause:t1/colour"},
                      // A line kept verbatim gets no key of its own.
                      KeyCase{"hide nothing here", ""}));

TEST(PlantumlGanttReader, ThenChainsToTheTaskCreatedBefore) {
    const auto r = read("then [A] lasts 1 day\n[B] lasts 2 days\nthen [C] lasts 3 days\n");
    ASSERT_EQ(r.model.sections.size(), 1u);
    const auto& tasks = r.model.sections[0].tasks;
    ASSERT_EQ(tasks.size(), 3u);
    // The first `then` has no earlier task to chain to, so [A] is created without a dependency.
    EXPECT_TRUE(tasks[0].dependencies.empty());
    ASSERT_EQ(tasks[2].dependencies.size(), 1u);
    // The dependency holds the task's name, not the id `t2` that the keys use.
    EXPECT_EQ(tasks[2].dependencies[0].task, "B");
    EXPECT_TRUE(tasks[2].dependencies[0].at_end);
    EXPECT_EQ(joined(keys_of(r)), "1:@task:t1 | 2:@task:t2 | 3:@task:t3");
}

TEST(PlantumlGanttReader, SuccessorChainsKeyTheClauseOfTheTaskTheyChanged) {
    const auto r = read("[A] lasts 1 day\n[B] lasts 1 day\n[A] -> [B]\n");
    const auto keys = keys_of(r);
    ASSERT_EQ(keys.size(), 3u);
    // An arrow is keyed under its target, since [B] is the task whose start it changes. Only the
    // 13 characters up to the slash are compared, which leaves the clause name open.
    EXPECT_EQ(keys[2].substr(0, 13), "3:@clause:t2/");
}

// ---- document blocks ----

struct BlockCase {
    const char* text;
    const char* title;
    const char* header;
    const char* legend;
    // A block gives two entries: a range from the opening line to the last body line, then the
    // closing line with a slash. A title with two body lines gives `1-3:@title | 4/@title`.
    const char* keys;
    const char* diagnostics;
};

class PlantumlGanttBlocks : public ::testing::TestWithParam<BlockCase> {};

// All five expectations are checked in every case, so the empty ones prove that a statement leaves
// the other document fields alone.
TEST_P(PlantumlGanttBlocks, ReadsDocumentStatements) {
    const BlockCase& c = GetParam();
    const auto r = read(c.text);
    EXPECT_EQ(r.model.title, c.title) << c.text;
    EXPECT_EQ(r.model.decorations.header, c.header) << c.text;
    EXPECT_EQ(r.model.decorations.legend, c.legend) << c.text;
    EXPECT_EQ(joined(keys_of(r)), c.keys) << c.text;
    EXPECT_EQ(joined(diagnostics_of(r)), c.diagnostics) << c.text;
}

// `Plan\\tA` reaches the reader as a backslash and a `t`, and is turned into a real tab. Body
// lines lose their indentation, CRLF endings change nothing, and extra blanks inside `end  header`
// still close the block. An unclosed header costs only its own line: the next one is read as a
// statement and creates a task. `legend right` without a block is legend text, whereas `top left`
// before a body is a position.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantumlGanttBlocks,
    ::testing::Values(
        BlockCase{"title Plan\\tA", "Plan\tA", "", "", "1:@title", ""},
        BlockCase{"title", "", "", "", "1:@title", ""},
        // The block a writer makes of a title of several lines.
        BlockCase{"title\n  First\n  Second\nend title", "First\nSecond", "", "", "1-3:@title | 4/@title", ""},
        BlockCase{"header Page one", "", "Page one", "", "1:@setting:header", ""},
        BlockCase{"title\r\nA\r\nend title\r\nheader\r\nB\r\nend header\r\n", "A", "B", "",
                  "1-2:@title | 3/@title | 4-5:@setting:header | 6/@setting:header", ""},
        BlockCase{"header\nline a\nend  header", "", "line a", "", "1-2:@setting:header | 3/@setting:header", ""},
        BlockCase{"header\n[A] lasts 1 day", "", "", "", "2:@task:t1",
                  "1:unrecognised:no 'end header' closes the block: header"},
        BlockCase{"legend Key text", "", "", "Key text", "1:@legend", ""},
        BlockCase{"legend top left\nA\nB\nend legend", "", "", "A\nB", "1-3:@legend | 4/@legend", ""},
        BlockCase{"legend right", "", "", "right", "1:@legend", ""},
        BlockCase{"Title Plan", "", "", "", "", "1:unrecognised:unrecognised statement: Title Plan"}));

TEST(PlantumlGanttReader, LegendPositionWordsSetTheAlignment) {
    const auto r = read("legend top left\ntext\nend legend\n");
    EXPECT_EQ(r.model.decorations.legend_placement.vertical, diagram::VerticalAlignment::Top);
    EXPECT_EQ(r.model.decorations.legend_placement.horizontal, diagram::HorizontalAlignment::Left);
}

TEST(PlantumlGanttReader, LanguageCaptionAndFooterAreRead) {
    // The one-word `endfooter` closes the block just as a spaced closing line does.
    const auto r = read("language de\ncaption The caption\nfooter\nfoot\nendfooter\n");
    EXPECT_EQ(r.model.language, "de");
    EXPECT_EQ(r.model.decorations.caption, "The caption");
    EXPECT_EQ(r.model.decorations.footer, "foot");
    EXPECT_EQ(joined(keys_of(r)), "1:@setting:language | 2:@setting:caption | 3-4:@setting:footer | 5/@setting:footer");
}

TEST(PlantumlGanttReader, SkinparamLinesAreKeptVerbatim) {
    const auto block = read("skinparam gantt {\n  BackgroundColor red\n}\n[A] lasts 1 day\n");
    EXPECT_EQ(joined(kept_of(block)), "1:v:skinparam gantt { | 2:v:BackgroundColor red | 3:v:}");
    EXPECT_EQ(block.model.sections.at(0).tasks.size(), 1u);
    // With no closing brace the block runs up to the end marker and no further. Its lines stay
    // verbatim, so `x` is not reported as an unknown statement, unlike the lines after an unclosed
    // header.
    const auto open = read("@startgantt\nskinparam gantt {\nx\n@endgantt\n");
    EXPECT_EQ(joined(kept_of(open)), "2:v:skinparam gantt { | 3:v:x");
    EXPECT_EQ(joined(keys_of(open)), "1:@prologue | 4/@epilogue");
    EXPECT_EQ(joined(diagnostics_of(open)), "2:unrecognised:no '}' closes the block: skinparam gantt {");
    const auto line = read("skinparam backgroundColor red\n");
    EXPECT_EQ(joined(kept_of(line)), "1:v:skinparam backgroundColor red");
}

TEST(PlantumlGanttReader, StyleBlocksAreNumberedAndChecked) {
    const auto r = read("<style>\nganttDiagram { }\n</style>\n[A] lasts 1 day\n<style>\nx\n</style>\n");
    // Both blocks feed one list of body lines, without the tags; only the numbers in the keys tell
    // the blocks apart.
    ASSERT_EQ(r.model.style_lines.size(), 2u);
    EXPECT_EQ(r.model.style_lines[0], "ganttDiagram { }");
    EXPECT_EQ(joined(keys_of(r)),
              "1-2:@setting:<style>1 | 3/@setting:<style>1 | 4:@task:t1 | 5-6:@setting:<style>2 | "
              "7/@setting:<style>2");
    // A style block after a task statement keeps its place.
    ASSERT_EQ(r.model.statement_places.size(), 1u);
    EXPECT_EQ(r.model.statement_places[0].key, "@setting:<style>2");

    const auto open = read("<style> extra\nx\n");
    EXPECT_TRUE(open.model.style_lines.empty());
    EXPECT_EQ(joined(diagnostics_of(open)),
              "1:partially-read:'extra' and what follows it are not read | "
              "1:unrecognised:no '</style>' closes the block: <style> extra | "
              "2:unrecognised:unrecognised statement: x");
}

TEST(PlantumlGanttReader, NotesAttachToTheLastCreatedTask) {
    const auto r = read("note bottom\nlost\nend note\n[A] lasts 1 day\n[B] lasts 1 day\n[A] is 50% completed\n"
                        "note bottom\nfor B\nend note\n");
    ASSERT_EQ(r.model.sections.at(0).tasks.size(), 2u);
    EXPECT_EQ(r.model.sections[0].tasks[0].note, "");
    EXPECT_EQ(r.model.sections[0].tasks[1].note, "for B");
    EXPECT_EQ(joined(diagnostics_of(r)), "1:swallowed-block:note with no task before it: note bottom");
    EXPECT_EQ(r.diagnostics[0].end_line, 3);
    const auto keys = keys_of(r);
    // The last entry belongs to the closing line, so the one before it holds the note's range.
    EXPECT_EQ(keys.at(keys.size() - 2), "7-8:@note:t2");
}

TEST(PlantumlGanttReader, SecondNoteOfATaskKeepsTheFirst) {
    const auto r = read("[A] lasts 1 day\nnote bottom\nfirst\nend note\nnote top\nsecond\nend note\n");
    const auto& task = r.model.sections.at(0).tasks.at(0);
    EXPECT_EQ(task.note, "first");
    EXPECT_EQ(joined(kept_of(r)), "5:v:note top | 6:v:second | 7:v:end note");
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].line, 5);
    EXPECT_EQ(r.diagnostics[0].end_line, 7);
}

TEST(PlantumlGanttReader, UnclosedNoteIsReadAsStatements) {
    // Only the opening line is given up. Were the rest taken as note text, [B] would be missing
    // from the model.
    const auto r = read("[A] lasts 1 day\nnote bottom\n[B] lasts 1 day\n");
    EXPECT_EQ(r.model.sections.at(0).tasks.size(), 2u);
    EXPECT_EQ(joined(diagnostics_of(r)), "2:unrecognised:no 'end note' closes the block: note bottom");
}

}  // namespace
