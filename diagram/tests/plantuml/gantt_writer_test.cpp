/*
 * Checks the PlantUML text made from a chart model, along with the statement keys, kinds and notes
 * that come with it. Chart builds a model clause by clause and hands out one running sequence
 * number, because the writer places clauses, notes and calendar lines by these numbers. The plan
 * from write_gantt_text is then either rendered in full or cut down to its body lines and note
 * messages. Tests that need equal numbers, or facts that only Mermaid has, set the model fields
 * directly. A task has to be in the chart before a helper can give it a clause.
 */
#include "diagram/plantuml/gantt_writer.hpp"

#include "diagram/text/dialect.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace gantt = diagram::gantt;
namespace pu = diagram::plantuml;
namespace text = diagram::text;
using gantt::DurationUnit;

std::string render(const text::TextDocument& document) {
    return text::render_document_text(document, text::dialect_profile(text::Dialect::plantuml), {}).text;
}

// A PlantUML chart built statement by statement: every clause takes the
// next sequence number, as the reader gives them.
struct Chart {
    gantt::GanttDiagramModel m;
    // One counter serves clauses, notes and closed days alike, so the order of calls in a test is
    // the order the writer is told about.
    std::int32_t seq = 0;
    // Counts over the whole chart, so task keys go on from t1 to t2 and do not start again in a
    // new section.
    int tasks = 0;

    // With a week start of 1 and the other defaults the writer has no weeks line to write, so the
    // expected texts stay free of it.
    Chart() {
        m.notation = gantt::GanttNotation::PlantUml;
        m.week_start = 1;
    }
    // The key comes from the count before the push, so the first section is s1. The returned
    // reference points into the vector and may dangle once another section is added.
    gantt::GanttSection& section(std::string name) {
        gantt::GanttSection s;
        s.name = std::move(name);
        s.key = "s" + std::to_string(m.sections.size() + 1);
        m.sections.push_back(std::move(s));
        return m.sections.back();
    }
    // Puts the task in the last section, and makes an unnamed one first if there is none. Without
    // a name the label doubles as the id; task("Design", "D") has the id D, and the tests then
    // pass D to the helpers. The reference may dangle once another task or section is added.
    gantt::GanttTask& task(std::string label, std::string name = {}) {
        if (m.sections.empty()) section("");
        gantt::GanttTask t;
        t.label = label;
        t.id = name.empty() ? label : name;
        t.key = "t" + std::to_string(++tasks);
        m.sections.back().tasks.push_back(std::move(t));
        return m.sections.back().tasks.back();
    }
    // The lookup result is dereferenced straight away, so the name must belong to a task that was
    // added before.
    gantt::GanttTask& find(std::string_view name) { return *m.find_task(name); }
    // Replaces the whole length with one part in days. The value goes in as it is, which lets a
    // test ask for 1.5 or -1 days.
    void lasts(std::string_view name, double days) {
        gantt::GanttTask& t = find(name);
        t.duration = {{DurationUnit::Day, days}};
        t.duration_ordinal = seq++;
    }
    // Appends rather than replaces, so several calls give the task several dependencies, each with
    // its own number.
    void after(std::string_view name, std::string of) {
        gantt::GanttDependency d;
        d.task = std::move(of);
        d.at_end = true;
        d.ordinal = seq++;
        gantt::GanttTask& t = find(name);
        t.start_kind = gantt::TaskStartKind::AfterTasks;
        t.dependencies.push_back(std::move(d));
    }
    void colour(std::string_view name, std::string c) {
        gantt::GanttTask& t = find(name);
        t.colour = std::move(c);
        t.colour_ordinal = seq++;
    }
    void on(std::string_view name, std::string resource, std::int32_t percent = 100) {
        find(name).resources.push_back({std::move(resource), percent, seq++});
    }
    void note(std::string_view name, std::string text) {
        gantt::GanttTask& t = find(name);
        t.note = std::move(text);
        t.note_ordinal = seq++;
    }
    // Weekdays count from sunday as 0 to saturday as 6. The open flag is left at its default,
    // which the writer words as closed.
    void closed(std::int32_t weekday) {
        gantt::GanttDayState rule;
        rule.weekday = weekday;
        rule.ordinal = seq++;
        m.day_states.push_back(rule);
    }
};

// Takes just the opening line of each statement. A note block therefore shows up as "note bottom",
// and its inner lines have to be checked on the statement itself.
std::vector<std::string> body_texts(const text::TextDocument& plan) {
    std::vector<std::string> out;
    for (const text::Statement& s : text::statements_of_part(plan.parts, text::document_part::body)) {
        out.push_back(s.text);
    }
    return out;
}

// Joins subject and message, so that a comparison also covers which statement a note is about.
std::vector<std::string> note_messages(const text::TextDocument& plan) {
    std::vector<std::string> out;
    for (const text::WriteNote& n : plan.notes) out.push_back(n.subject + " | " + n.message);
    return out;
}

// The numbers are 0 for Design's length, 1 for Build's start and 2 for Build's length. The first
// clause of each task is merged into the line that introduces it and goes under the task key. Only
// Build's length is left over, and so it gets a line and a clause key of its own.
TEST(GanttWriter, WritesLastsAndThenAsExplicitClauses) {
    Chart c;
    c.task("Design");
    c.lasts("Design", 5);
    c.task("Build");
    c.after("Build", "Design");
    c.lasts("Build", 3);
    const text::TextDocument plan = pu::write_gantt_text(c.m);
    EXPECT_EQ(render(plan),
              "@startgantt\n"
              "[Design] requires 5 days\n"
              "[Build] starts at [Design]'s end\n"
              "[Build] requires 3 days\n"
              "@endgantt\n");
    const auto& body = text::statements_of_part(plan.parts, text::document_part::body);
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[0].key, "@task:t1");
    EXPECT_EQ(body[1].key, "@task:t2");
    EXPECT_EQ(body[2].key, text::clause_key("t2", "requires"));
    EXPECT_EQ(body[2].kind, 1);
    EXPECT_TRUE(plan.notes.empty());
}

TEST(GanttWriter, EmptyChartIsOnlyTheFrame) {
    // Built without Chart, so the notation keeps its default and the PlantUML frame must come out
    // all the same.
    gantt::GanttDiagramModel m;
    m.week_start = 1;
    const text::TextDocument plan = pu::write_gantt_text(m);
    EXPECT_EQ(render(plan), "@startgantt\n@endgantt\n");
    const auto& header = text::statements_of_part(plan.parts, text::document_part::header);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].key, "@prologue");
    EXPECT_EQ(text::statements_of_part(plan.parts, text::document_part::closing)[0].key, "@epilogue");
    for (text::DocumentPart p : {1, 2, 3, 4, 5, 6, 7}) {
        EXPECT_TRUE(text::statements_of_part(plan.parts, p).empty()) << int(p);
    }
}

// A title with a line break needs the block form with indented lines, while the one-line footer
// stays on its keyword's line. Blank lines set the body apart from the settings above and the
// footer below.
TEST(GanttWriter, FrameTitleSettingsAndDecorations) {
    Chart c;
    c.m.title = "Plan\nfor Q3";
    c.m.diagram_name = "roadmap";
    c.m.project_start = "2020-07-01";
    c.m.decorations.footer = "page";
    c.task("Design");
    EXPECT_EQ(render(pu::write_gantt_text(c.m)),
              "@startgantt roadmap\n"
              "title\n"
              "    Plan\n"
              "    for Q3\n"
              "end title\n"
              "project starts 2020-07-01\n"
              "\n"
              "[Design]\n"
              "\n"
              "footer page\n"
              "@endgantt\n");
}

TEST(GanttWriter, IntroductionCarriesAliasResourcesAndOneClause) {
    struct Case {
        const char* name;
        std::vector<gantt::GanttResourceAssignment> resources;
        bool with_duration;
        const char* text;
    };
    // The order within the line is alias, resources, clause. A share of 100 percent is written as
    // the bare name, while 50 percent gives {Bob:50%}. A task with resources and no clause ends
    // after the resources.
    const Case cases[] = {
        {"", {}, true, "[Design] requires 5 days"},
        {"D1", {}, true, "[Design] as [D1] requires 5 days"},
        {"", {{"Alice", 100, 0}, {"Bob", 50, 0}}, true, "[Design] on {Alice} {Bob:50%} requires 5 days"},
        {"", {{"Alice", 100, 0}}, false, "[Design] on {Alice}"},
    };
    for (const Case& k : cases) {
        Chart c;
        gantt::GanttTask& t = c.task("Design", k.name);
        t.resources = k.resources;
        if (k.with_duration) t.duration = {{DurationUnit::Day, 5}};
        const text::TextDocument plan = pu::write_gantt_text(c.m);
        EXPECT_EQ(body_texts(plan), std::vector<std::string>{k.text});
        EXPECT_TRUE(plan.notes.empty()) << k.text;
    }
}

TEST(GanttWriter, LateResourceIsWrittenInTheIntroductionAndNoted) {
    const std::string late = "@task:t1 | a resource put on after the task is introduced is written where it is introduced";
    struct Case {
        std::vector<std::int32_t> resource_seqs;
        bool clause;  // a duration with seq 1
        bool noted;
    };
    // A resource can only be written in the introduction, so one numbered above the introducing
    // clause loses its place and the writer says so. In the first row 2 and 3 both lie above the
    // clause's 1, yet they share a single note.
    const Case cases[] = {
        {{2, 3}, true, true},   // one note however many come later
        {{0, 1}, true, false},  // equal or earlier: none
        {{0}, false, false},    // without a clause compared with 0
        {{1}, false, true},
    };
    for (const Case& k : cases) {
        Chart c;
        gantt::GanttTask& t = c.task("Design");
        for (std::int32_t s : k.resource_seqs) t.resources.push_back({"Alice", 100, s});
        if (k.clause) {
            t.duration = {{DurationUnit::Day, 5}};
            t.duration_ordinal = 1;
        }
        const text::TextDocument plan = pu::write_gantt_text(c.m);
        EXPECT_EQ(note_messages(plan), k.noted ? std::vector<std::string>{late} : std::vector<std::string>{});
    }
}

// Tasks are introduced in model order, whatever their numbers. C has the lowest number, 0, but A
// and B must come out before it, and each takes its own first clause along: A the length at 1, B
// the colour at 2. Only A's colour at 3 is then left, and it follows C.
TEST(GanttWriter, ClauseOfLaterTaskIntroducesEarlierTasksFirst) {
    Chart c;
    c.task("A");
    c.task("B");
    c.task("C");
    c.lasts("C", 1);   // 0
    c.lasts("A", 2);   // 1
    c.colour("B", "Red");  // 2
    c.colour("A", "Blue");  // 3
    EXPECT_EQ(body_texts(pu::write_gantt_text(c.m)),
              (std::vector<std::string>{"[A] requires 2 days", "[B] is colored in Red", "[C] requires 1 day",
                                        "[A] is colored in Blue"}));
}

// Only B has a clause. A still comes bare before it and C bare after it, so a task with nothing to
// say about it keeps its place in the chart.
TEST(GanttWriter, TaskWithoutClausesIsIntroducedInModelOrder) {
    Chart c;
    c.task("A");
    c.task("B");
    c.lasts("B", 2);
    c.task("C");
    EXPECT_EQ(body_texts(pu::write_gantt_text(c.m)),
              (std::vector<std::string>{"[A]", "[B] requires 2 days", "[C]"}));
}

TEST(GanttWriter, LaterClausesReferToTheName) {
    Chart c;
    c.task("Design", "D");
    c.lasts("D", 2);
    c.colour("D", "Red");
    // The reference is held because clearing the id leaves no name to look the task up by. It
    // stays good since no task is added afterwards. With an empty id the writer refers to the task
    // by its label.
    gantt::GanttTask& unnamed = c.task("Review");
    unnamed.id.clear();
    unnamed.colour = "Blue";
    unnamed.colour_ordinal = c.seq++;
    unnamed.completion = 10;
    unnamed.completion_ordinal = c.seq++;
    EXPECT_EQ(body_texts(pu::write_gantt_text(c.m)),
              (std::vector<std::string>{"[Design] as [D] requires 2 days", "[D] is colored in Red",
                                        "[Review] is colored in Blue", "[Review] is 10% completed"}));
}

// The unnamed section that task() makes for A gets no heading, as it is the first one. A later
// unnamed section is written as a bare "--", since leaving it out would put its tasks under the
// heading before. Sections without tasks keep their headings too.
TEST(GanttWriter, SectionHeadings) {
    Chart c;
    c.task("A");
    c.section("");
    c.section("QA");
    c.task("B");
    c.section("Phase 2");
    c.section("");
    const text::TextDocument plan = pu::write_gantt_text(c.m);
    EXPECT_EQ(body_texts(plan), (std::vector<std::string>{"[A]", "--", "-- QA --", "[B]", "-- Phase 2 --", "--"}));
    const auto& body = text::statements_of_part(plan.parts, text::document_part::body);
    EXPECT_EQ(body[1].key, "@section:s2");
    EXPECT_EQ(body[1].kind, 4);

    // Being first only drops the heading of an unnamed section; a named one is still written.
    Chart named_first;
    named_first.section("QA");
    named_first.task("A");
    EXPECT_EQ(body_texts(pu::write_gantt_text(named_first.m)), (std::vector<std::string>{"-- QA --", "[A]"}));
}

TEST(GanttWriter, NotesFollowTheirTurn) {
    // A note read before the task's clauses comes right after the introduction.
    Chart early;
    early.task("A");
    // The note has number 0, the length 1 and the colour 2. The length is pulled up into the
    // introduction, and the note can only follow its task, so it ends up behind a clause with a
    // higher number.
    early.note("A", "first");
    early.lasts("A", 1);
    early.colour("A", "Red");
    EXPECT_EQ(body_texts(pu::write_gantt_text(early.m)),
              (std::vector<std::string>{"[A] requires 1 day", "note bottom", "[A] is colored in Red"}));

    // A note whose turn comes after the next task's first clause is still
    // written before that task's introduction, and once.
    Chart late;
    late.task("A");
    late.task("B");
    late.lasts("A", 1);
    late.lasts("B", 1);
    // This note has number 2, behind B's length at 1. The written line names no task, so it has to
    // appear while A is still the current one. B's colour at 3 must not bring it out a second
    // time.
    late.note("A", "late");
    late.colour("B", "Red");
    EXPECT_EQ(body_texts(pu::write_gantt_text(late.m)),
              (std::vector<std::string>{"[A] requires 1 day", "note bottom", "[B] requires 1 day",
                                        "[B] is colored in Red"}));

    // While the task is current the note stands at its own place.
    Chart own;
    own.task("A");
    own.lasts("A", 1);
    own.note("A", "mid");
    own.colour("A", "Red");
    const text::TextDocument plan = pu::write_gantt_text(own.m);
    EXPECT_EQ(body_texts(plan),
              (std::vector<std::string>{"[A] requires 1 day", "note bottom", "[A] is colored in Red"}));
    const text::Statement& note = text::statements_of_part(plan.parts, text::document_part::body)[1];
    EXPECT_EQ(note.key, "@note:t1");
    EXPECT_EQ(note.kind, 9);
    EXPECT_TRUE(note.opens_block);
    EXPECT_EQ(note.inner_lines, std::vector<std::string>{"mid"});
    EXPECT_EQ(note.closing, "end note");
}

// The statement holds the note's lines without indent; the four spaces are added when the document
// is rendered.
TEST(GanttWriter, NoteBlockRendering) {
    Chart c;
    c.task("A");
    c.note("A", "two\nlines");
    EXPECT_EQ(render(pu::write_gantt_text(c.m)),
              "@startgantt\n[A]\nnote bottom\n    two\n    lines\nend note\n@endgantt\n");
}

// Such a line inside the block would close it early when the text is read back. Both spellings of
// the end mark are caught, also when indented, and so is the @enduml line. Three lines are dropped
// here, but one note covers them all.
TEST(GanttWriter, NoteLineThatWouldEndTheBlockIsLeftOutAndNoted) {
    Chart c;
    c.task("A");
    c.note("A", "keep\nend note\n  endnote\n@enduml\nlast");
    const text::TextDocument plan = pu::write_gantt_text(c.m);
    const text::Statement& note = text::statements_of_part(plan.parts, text::document_part::body)[1];
    EXPECT_EQ(note.inner_lines, (std::vector<std::string>{"keep", "last"}));
    EXPECT_EQ(note_messages(plan),
              std::vector<std::string>{"@note:t1 | a note line that would end the note block is left out"});
}

// With 4 on everything, the kind of line breaks the tie. A's length goes into the introduction,
// then come A's colour and its note. B's introduction with its colour still goes before the
// calendar line, so a calendar line waits for the clauses of all tasks with the same number.
TEST(GanttWriter, EqualSequenceNumbersPutClauseBeforeNoteBeforeLine) {
    Chart c;
    gantt::GanttTask& a = c.task("A");
    a.duration = {{DurationUnit::Day, 1}};
    a.colour = "Red";
    a.colour_ordinal = 4;
    a.note = "n";
    a.note_ordinal = 4;
    // The fields are first date, last date, weekday, open flag, resource and number: weekday 0,
    // not open, gives "sunday are closed".
    c.m.day_states.push_back({"", "", 0, false, "", 4});
    gantt::GanttTask& b = c.task("B");
    b.colour = "Blue";
    b.colour_ordinal = 4;
    EXPECT_EQ(body_texts(pu::write_gantt_text(c.m)),
              (std::vector<std::string>{"[A] requires 1 day", "[A] is colored in Red", "note bottom",
                                        "[B] is colored in Blue", "sunday are closed"}));
}

// A calendar line belongs to no task, so it simply stands where its number falls: length 0,
// saturday 1, colour 2, sunday 3. It does not end A's turn, and the colour after it is written as
// usual.
TEST(GanttWriter, CalendarLinesStandBetweenClauses) {
    Chart c;
    c.task("A");
    c.lasts("A", 1);
    c.closed(6);
    c.colour("A", "Red");
    c.closed(0);
    const text::TextDocument plan = pu::write_gantt_text(c.m);
    EXPECT_EQ(body_texts(plan), (std::vector<std::string>{"[A] requires 1 day", "saturday are closed",
                                                          "[A] is colored in Red", "sunday are closed"}));
    EXPECT_EQ(text::statements_of_part(plan.parts, text::document_part::body)[1].kind, 7);
}

// 1.5 days make 36 whole hours, so that length is rewritten without a note. -1 has no such form
// and is kept as it stands. The note's subject is the clause key of the length, although the
// clause itself is merged into Build's introduction.
TEST(GanttWriter, LengthWithoutReadableFormIsNotedWithTheTask) {
    Chart c;
    c.task("Design");
    c.lasts("Design", 1.5);
    c.task("Build");
    c.lasts("Build", -1);
    const text::TextDocument plan = pu::write_gantt_text(c.m);
    EXPECT_EQ(body_texts(plan), (std::vector<std::string>{"[Design] requires 36 hours", "[Build] requires -1 days"}));
    EXPECT_EQ(note_messages(plan),
              std::vector<std::string>{text::clause_key("t2", "requires") +
                                       " | the length of [Build] has no whole number of units the reader takes; "
                                       "it is written as it stands"});
}

// Facts that PlantUML text has no place for are dropped, each with a note, and the tasks
// themselves are still written. Notes on settings come first, then those on the tasks in model
// order.
TEST(GanttWriter, MermaidOnlyFactsAreNoted) {
    gantt::GanttDiagramModel m;
    m.week_start = 1;
    m.excludes = {gantt::parse_exclusion("weekends")};
    m.includes = {"2024-01-06"};
    gantt::GanttSection s;
    s.key = "s1";
    gantt::GanttTask a;
    a.id = "a";
    a.label = "A";
    a.key = "t1";
    // Two marks are set, but they are reported together in one note.
    a.tags = gantt::kTaskDone | gantt::kTaskCritical;
    a.start_kind = gantt::TaskStartKind::AfterPrevious;  // the first task: starts at the start anyway
    gantt::GanttTask b;
    b.id = "b";
    b.label = "B";
    b.key = "t2";
    b.vert = true;
    b.click_callback = "cb()";
    b.start_kind = gantt::TaskStartKind::AfterPrevious;
    s.tasks = {a, b};
    m.sections.push_back(s);
    const text::TextDocument plan = pu::write_gantt_text(m);
    EXPECT_EQ(note_messages(plan),
              (std::vector<std::string>{"@setting:excludes | excluded days are not written",
                                        "@setting:includes | included days are not written",
                                        "@task:t1 | the done, active and crit marks of a task are not written",
                                        "@task:t2 | a vertical marker is written as an ordinary task",
                                        "@task:t2 | a start after the previous task is not written",
                                        "@click:t2 | a click call is not written"}));
    EXPECT_EQ(body_texts(plan), (std::vector<std::string>{"[A] as [a]", "[B] as [b]"}));
}

TEST(GanttWriter, StoredPlaceMovesASettingIntoTheBody) {
    Chart c;
    c.task("A");
    c.task("B");
    c.m.hide_footbox = true;
    // The entry pairs a setting's key with the key of the statement it goes before. The line for
    // hide footbox thus leaves the settings part, which ends up empty, and lands between A and B.
    c.m.statement_places = {{"@setting:hide footbox", "", "@task:t2"}};
    const text::TextDocument plan = pu::write_gantt_text(c.m);
    EXPECT_TRUE(text::statements_of_part(plan.parts, text::document_part::settings).empty());
    EXPECT_EQ(body_texts(plan), (std::vector<std::string>{"[A]", "hide footbox", "[B]"}));
}

}  // namespace
