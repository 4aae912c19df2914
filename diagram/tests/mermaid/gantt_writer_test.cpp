/*
 * Checks the Mermaid gantt text that write_gantt_text builds from a GanttDiagramModel, and the
 * notes it leaves for facts the text cannot carry. Tests build a model by hand from small
 * factories or read one from source text, write it to a TextDocument, then compare the statements
 * of one document part, the notes, or the fully rendered text. Several tests feed the rendered
 * text back through parse_gantt, so they depend on the reader as well as the writer. The statement
 * and note comparisons are exact and ordered, so a reworded message or a changed write order shows
 * up here. One test changes the process-wide locale and time zone and restores them through a
 * scope object.
 */
#include "diagram/mermaid/gantt_writer.hpp"

#include "diagram/gantt/gantt_text.hpp"
#include "diagram/mermaid/gantt_reader.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace diagram::gantt;
using diagram::mermaid::write_gantt_text;
namespace text = diagram::text;

// Renders with the Mermaid dialect and default-constructed Trivia, so the result depends on the
// document alone and not on comments or layout kept from an earlier text.
std::string rendered(const text::TextDocument& doc) {
    return text::render_document_text(doc, text::dialect_profile(text::Dialect::mermaid), text::Trivia{}).text;
}

// Goes through write_gantt_text and drops the document, so a caller that also needs the notes has
// to write first and render that document itself.
std::string rendered(const GanttDiagramModel& model) { return rendered(write_gantt_text(model)); }

// Copies the statement texts of one part in document order. Indentation and line ends are added
// later by the renderer, so expected strings hold neither.
std::vector<std::string> texts_of(const text::TextDocument& doc, text::DocumentPart part) {
    std::vector<std::string> out;
    for (const text::Statement& s : text::statements_of_part(doc.parts, part)) out.push_back(s.text);
    return out;
}

// Holds the two note fields that the tests compare. The defaulted equality lets whole vectors be
// compared, which checks the number and order of the notes as well as their content.
struct NoteSeen {
    std::string subject;
    std::string message;
    friend bool operator==(const NoteSeen&, const NoteSeen&) = default;
};

std::vector<NoteSeen> notes_of(const text::TextDocument& doc) {
    std::vector<NoteSeen> out;
    for (const text::WriteNote& n : doc.notes) out.push_back({n.subject, n.message});
    return out;
}

// Sets the display label, the id that other tasks refer to, and the model key, in that order. The
// key is what note subjects and statement keys are built from, such as "@task:t1"; the id is what
// may appear in the written line. Start, end and duration keep the model's defaults until a test
// sets them.
GanttTask task(std::string label, std::string name, std::string key) {
    GanttTask t;
    t.label = std::move(label);
    t.id = std::move(name);
    t.key = std::move(key);
    return t;
}

// With its defaults this is the ordinary constraint that a task starts at the end of another,
// written "after x". Passing false and ConstrainedEnd::End ties the task's end to the other's
// start, which is written "until x".
GanttDependency after(std::string task, bool at_end = true, ConstrainedEnd side = ConstrainedEnd::Start) {
    GanttDependency d;
    d.task = std::move(task);
    d.at_end = at_end;
    d.constrains = side;
    return d;
}

// Makes a model with one section whose key is "s1". With the default empty name that section gets
// no "section" line, so the body part holds task lines alone and body indexes match task indexes.
GanttDiagramModel chart(std::vector<GanttTask> tasks, std::string section = {}) {
    GanttDiagramModel m;
    m.sections.push_back(GanttSection{std::move(section), "s1", std::move(tasks)});
    return m;
}

// Switches locale and time zone for one scope.
struct ScopedEnvironment {
    // Saves both old values before changing anything. A null locale or zone leaves that setting as
    // it is, and a null locale counts as success.
    ScopedEnvironment(const char* locale, const char* zone) {
        const char* current = std::setlocale(LC_ALL, nullptr);
        // Copied into a string because a later setlocale call may overwrite the buffer that the
        // returned pointer refers to.
        saved_locale = current ? current : "C";
        locale_ok = locale == nullptr || std::setlocale(LC_ALL, locale) != nullptr;
        // Read before setenv, which may invalidate the pointer from getenv; the optional stores
        // its own copy.
        if (const char* tz = std::getenv("TZ")) saved_zone = tz;
        if (zone) {
            setenv("TZ", zone, 1);
            // Makes the C library take up the new TZ value now, as not every time function reads
            // it again by itself.
            tzset();
        }
    }
    // Puts back the locale first and then the zone. It also runs when a test returns early, for
    // instance on a skip.
    ~ScopedEnvironment() {
        std::setlocale(LC_ALL, saved_locale.c_str());
        if (saved_zone) {
            setenv("TZ", saved_zone->c_str(), 1);
        } else {
            // A variable that was not set is removed again instead of being set to an empty
            // string, which the C library would treat as a different setting.
            unsetenv("TZ");
        }
        tzset();
    }
    std::string saved_locale;
    // Empty means that TZ was not set, which differs from TZ being set to an empty string.
    std::optional<std::string> saved_zone;
    // False when the requested locale is not installed. setlocale then leaves the current locale
    // unchanged, so a test that goes on would check nothing new.
    bool locale_ok = true;
};

// Fixes the order of the settings lines, which follows the writer and not the order of the
// assignments here. The four exclusion kinds are joined into one "excludes" line in list order,
// with weekday 5 spelled "friday".
TEST(MermaidGanttWriter, FrameTitleAndSettingsInOrder) {
    GanttDiagramModel m = chart({});
    m.title = "Plan";
    m.acc_title = "Access";
    m.date_format = "YYYY-MM-DD";
    m.axis_format = "%d";
    m.tick_interval = "1week";
    m.excludes = {{GanttExclusionKind::Weekends, 0, {}, {}},
                  {GanttExclusionKind::Weekday, 5, {}, {}},
                  {GanttExclusionKind::Date, 0, "2024-12-25", {}},
                  {GanttExclusionKind::Other, 0, {}, "holiday"}};
    m.includes = {"2024-12-28"};
    // Outside the range of weekday numbers. The expected line is "weekday monday", so the value is
    // not wrapped: 9 modulo 7 would be 2, another day in the numbering where 5 is friday.
    m.week_start = 9;
    m.weekend_start = 5;
    m.inclusive_end_dates = true;
    m.today_marker_style = "stroke-width:5px";
    const text::TextDocument doc = write_gantt_text(m);
    EXPECT_EQ(texts_of(doc, text::document_part::header), (std::vector<std::string>{"gantt"}));
    EXPECT_EQ(texts_of(doc, text::document_part::title), (std::vector<std::string>{"title Plan", "accTitle: Access"}));
    EXPECT_EQ(texts_of(doc, text::document_part::settings),
              (std::vector<std::string>{"dateFormat YYYY-MM-DD", "axisFormat %d", "tickInterval 1week",
                                        "excludes weekends, friday, 2024-12-25, holiday", "includes 2024-12-28",
                                        "weekday monday", "weekend friday", "inclusiveEndDates",
                                        "todayMarker stroke-width:5px"}));
    const auto& settings = text::statements_of_part(doc.parts, text::document_part::settings);
    // Statement keys use the lower-case setting name. An "excludes" key also holds the whole
    // value, so it changes when the list of exclusions changes.
    EXPECT_EQ(settings[0].key, "@setting:dateformat");
    EXPECT_EQ(settings[3].key, "@setting:excludes weekends, friday, 2024-12-25, holiday");
    EXPECT_EQ(settings[3].kind, gantt_statement_kind::setting);
    EXPECT_TRUE(doc.notes.empty());
}

// A model with nothing set must give the bare header, without settings lines that merely repeat
// defaults.
TEST(MermaidGanttWriter, DefaultsWriteNothing) {
    GanttDiagramModel m = chart({});
    const text::TextDocument doc = write_gantt_text(m);
    EXPECT_TRUE(texts_of(doc, text::document_part::title).empty());
    EXPECT_TRUE(texts_of(doc, text::document_part::settings).empty());
    EXPECT_EQ(rendered(doc), "gantt\n");

    // Hiding the marker wins over its style: both are set here, and the single line written is
    // "todayMarker off".
    m.today_marker_visible = false;
    m.today_marker_style = "stroke:red";
    EXPECT_EQ(texts_of(write_gantt_text(m), text::document_part::settings),
              (std::vector<std::string>{"todayMarker off"}));
}

TEST(MermaidGanttWriter, TopAxisGoesIntoFrontMatter) {
    GanttDiagramModel m = chart({task("Design", "a1", "t1")});
    m.sections[0].tasks[0].start_kind = TaskStartKind::Date;
    m.sections[0].tasks[0].start_text = "2024-01-01";
    m.top_axis = true;
    const std::string out = rendered(m);
    // rfind with position 0 can match only at the start of the string, so this tests that the
    // front matter opens the text.
    EXPECT_EQ(out.rfind("---\n", 0), 0u) << out;
    EXPECT_NE(out.find("topAxis: true"), std::string::npos) << out;
    // The key must be indented under its parent. At the start of a line it would be a top-level
    // front matter entry.
    EXPECT_EQ(out.find("\ntopAxis"), std::string::npos) << out;

    const diagram::parser::gantt::GanttParseResult back = diagram::parser::gantt::parse_gantt(out);
    EXPECT_TRUE(back.model.top_axis) << out;
    EXPECT_EQ(back.model.sections.at(0).tasks.at(0).id, "a1");

    // An axis turned off in the model is not left on by the kept front matter.
    GanttDiagramModel off = back.model;
    off.top_axis = false;
    EXPECT_FALSE(diagram::parser::gantt::parse_gantt(rendered(off)).model.top_axis);
}

// The ids task1 and task2 equal the names Mermaid gives to unnamed tasks by count, so neither is
// written. The section statement is keyed by the model key "s2", not by its title "QA".
TEST(MermaidGanttWriter, SectionsAndUnnamedFirstSection) {
    GanttDiagramModel m = chart({task("A", "task1", "t1")});
    m.sections.push_back(GanttSection{"QA", "s2", {task("B", "task2", "t2")}});
    // Taken after the push_back above, since growing the sections vector may move its elements and
    // leave an earlier reference dangling.
    GanttTask& a = m.sections[0].tasks[0];
    a.duration = {{DurationUnit::Day, 1}};
    m.sections[1].tasks[0].duration = {{DurationUnit::Day, 2}};
    EXPECT_EQ(rendered(m), "gantt\n    A :1d\n    section QA\n    B :2d\n");
    EXPECT_EQ(text::statements_of_part(write_gantt_text(m).parts, text::document_part::body)[1].key, "@section:s2");
}

// One table row: the tasks of a single section, the document's date format, and the expected body
// lines, one for each task. The first field is printed when the row fails.
struct LineCase {
    const char* what;
    std::vector<GanttTask> tasks;
    std::string date_format;
    std::vector<std::string> lines;
};

// A task line reads "label :tags, id, start, end", and without an id the start can be left out
// too. Default names count unnamed tasks only. In the row with A, B and C, A is written as "a" and
// moves no count, so B with the id task1 is the first unnamed task and shrinks to "B :". C has an
// id to state, so its start must be spelled out as "after task1". The trailing ", " keeps the
// place of an end that the task lacks.
TEST(MermaidGanttWriter, TaskLines) {
    // Takes the task by value, so each row edits its own copy and can be built inside the
    // initialiser list.
    auto with = [](GanttTask t, auto&& edit) {
        edit(t);
        return t;
    };
    const auto dated = [](GanttTask& t) {
        t.start_kind = TaskStartKind::Date;
        t.start_text = "2024-01-01";
    };
    // In the durations row, mixed units are summed in the smallest unit used: 1 day and 12 hours
    // give 24 + 12 = 36h, and 90 minutes and 30 seconds give 5400 + 30 = 5430s. Months do not
    // combine with days, so 2 months and 3 days leave "2M". Fractions stay, as in "1.5d", and a
    // million milliseconds comes out in exponent form as "1e+06ms".
    const LineCase cases[] = {
        {"done task with its id, start and duration",
         {with(task("Design", "a1", "t1"),
               [&](GanttTask& t) {
                   dated(t);
                   t.tags = kTaskDone;
                   t.duration = {{DurationUnit::Day, 3}};
               })},
         "",
         {"Design :done, a1, 2024-01-01, 3d"}},
        {"tags in their order",
         {with(task("X", "x", "t1"),
               [&](GanttTask& t) {
                   dated(t);
                   // The flags are combined in another order than the one written, because the
                   // writer lists tags in a fixed order. The vert marker is a separate field and
                   // comes after them.
                   t.tags = kTaskDone | kTaskActive | kTaskCritical | kTaskMilestone;
                   t.vert = true;
                   t.duration = {{DurationUnit::Day, 0}};
               })},
         "",
         {"X :active, done, crit, milestone, vert, x, 2024-01-01, 0d"}},
        {"a keyword as display name takes no blank",
         {with(task("Title", "task1", "t1"), [](GanttTask& t) { t.duration = {{DurationUnit::Day, 1}}; })},
         "",
         {"Title:1d"}},
        {"a written name moves no count; a default name is left out with its start",
         {with(task("A", "a", "t1"), dated), with(task("B", "task1", "t2"), [](GanttTask&) {}),
          with(task("C", "c", "t3"), [](GanttTask&) {})},
         "",
         {"A :a, 2024-01-01, ", "B :", "C :c, after task1, "}},
        {"after and until lists",
         {with(task("D", "d", "t1"),
               [](GanttTask& t) {
                   t.start_kind = TaskStartKind::AfterTasks;
                   // The two start constraints merge into one item, "after a b". The end
                   // constraint becomes "until c" and takes the place of the end, so the duration
                   // of 4 days does not appear in the line.
                   t.dependencies = {after("a"), after("b"), after("c", false, ConstrainedEnd::End)};
                   t.duration = {{DurationUnit::Day, 4}};
               })},
         "",
         {"D :d, after a b, until c"}},
        {"no item at all but the empty end",
         {with(task("E", "", "t1"), [](GanttTask& t) { t.start_kind = TaskStartKind::Date; }),
          with(task("F", "", "t2"),
               [](GanttTask& t) {
                   // A date start without any text gives no start item. With a tag present, the
                   // line still needs an empty last item, hence "done, "; without tags the colon
                   // alone is enough, as for E.
                   t.start_kind = TaskStartKind::Date;
                   t.tags = kTaskDone;
               })},
         "",
         {"E :", "F :done, "}},
        {"durations",
         {with(task("H", "task1", "t1"),
               [](GanttTask& t) { t.duration = {{DurationUnit::Day, 1}, {DurationUnit::Hour, 12}}; }),
          with(task("S", "task2", "t2"),
               [](GanttTask& t) { t.duration = {{DurationUnit::Minute, 90}, {DurationUnit::Second, 30}}; }),
          with(task("L", "task3", "t3"),
               [](GanttTask& t) { t.duration = {{DurationUnit::Millisecond, 1000000}}; }),
          with(task("M", "task4", "t4"),
               [](GanttTask& t) { t.duration = {{DurationUnit::Month, 2}, {DurationUnit::Day, 3}}; }),
          with(task("N", "task5", "t5"), [](GanttTask& t) { t.duration = {{DurationUnit::Month, 2}}; }),
          with(task("Q", "task6", "t6"), [](GanttTask& t) { t.duration = {{DurationUnit::Day, 1.5}}; })},
         "",
         {"H :36h", "S :5430s", "L :1e+06ms", "M :2M", "N :2M", "Q :1.5d"}},
        {"ISO dates in the document's date format",
         {with(task("G", "g", "t1"),
               [](GanttTask& t) {
                   t.start_kind = TaskStartKind::Date;
                   // An ISO date is reordered to the document's format, so 2024-03-05 becomes
                   // 05-03-2024. The end text is not an ISO date and passes through unchanged.
                   t.start_text = "2024-03-05";
                   t.end_kind = TaskEndKind::Date;
                   t.end_text = "next week";
               })},
         "DD-MM-YYYY",
         {"G :g, 05-03-2024, next week"}},
        {"a date the format cannot hold stays ISO",
         {with(task("K", "k", "t1"),
               [](GanttTask& t) {
                   t.start_kind = TaskStartKind::Date;
                   // The format has no place for a time, so converting would lose 10:30. The ISO
                   // text is kept whole instead.
                   t.start_text = "2024-03-05T10:30";
                   t.duration = {{DurationUnit::Hour, 2}};
               })},
         "YYYY-MM-DD",
         {"K :k, 2024-03-05T10:30, 2h"}},
    };
    for (const LineCase& c : cases) {
        GanttDiagramModel m = chart(c.tasks);
        m.date_format = c.date_format;
        EXPECT_EQ(texts_of(write_gantt_text(m), text::document_part::body), c.lines) << c.what;
    }
}

// A written id needs a start item after it, and the first task has neither a stated start nor a
// task before it. Its id a1 is therefore dropped and it becomes task1. Each mention of a1 has to
// follow: the dependency of the third task and the click line both say task1.
TEST(MermaidGanttWriter, DroppedNamesAndTheirReferences) {
    GanttTask first = task("First", "a1", "t1");
    first.duration = {{DurationUnit::Day, 2}};
    GanttTask second = task("Second", "b2", "t2");
    second.duration = {{DurationUnit::Day, 1}};
    GanttTask third = task("Third", "c3", "t3");
    third.start_kind = TaskStartKind::AfterTasks;
    third.dependencies = {after("a1")};
    third.duration = {{DurationUnit::Day, 1}};
    first.links = {{"https://example.invalid/a", 0}};
    // The tasks are copied into the model here, so a change to the local variables after this line
    // would have no effect.
    const GanttDiagramModel m = chart({first, second, third});

    const text::TextDocument doc = write_gantt_text(m);
    EXPECT_EQ(texts_of(doc, text::document_part::body),
              (std::vector<std::string>{"First :2d", "Second :b2, after task1, 1d", "Third :c3, after task1, 1d"}));
    EXPECT_EQ(notes_of(doc), (std::vector<NoteSeen>{{"@task:t1", std::string(diagram::mermaid::kGanttDroppedNameMessage)}}));
    EXPECT_EQ(texts_of(doc, text::document_part::interactions),
              (std::vector<std::string>{"click task1 href \"https://example.invalid/a\""}));

    // The text reads back with the schedule it was written for.
    const auto back = diagram::parser::gantt::parse_gantt(rendered(doc));
    // Stops the test if the count is wrong, as the lines below index the tasks directly.
    ASSERT_EQ(back.model.sections.at(0).tasks.size(), 3u);
    const auto& tasks = back.model.sections[0].tasks;
    // The reader gives an unnamed task its counted name, so the id differs from the model's a1
    // while the dependencies still reach the same task.
    EXPECT_EQ(tasks[0].id, "task1");
    EXPECT_EQ(tasks[1].dependencies.at(0).task, "task1");
    EXPECT_EQ(tasks[2].dependencies.at(0).task, "task1");
    EXPECT_EQ(tasks[0].links.at(0).url, "https://example.invalid/a");
}

// The first id holds a blank, the second a comma, and the third is a tag keyword, so all three
// lines go without an id and count as task1 to task3. "ship" can be written and stays. Its list
// "done, Write code" turns into "task3 task1", keeping the order of the dependencies.
TEST(MermaidGanttWriter, NamesMermaidCannotWriteAreReplaced) {
    // As a PlantUML reading names its tasks: by their bracketed text.
    GanttTask design = task("Write code", "Write code", "t1");
    design.start_kind = TaskStartKind::Date;
    design.start_text = "2024-01-01";
    design.duration = {{DurationUnit::Day, 2}};
    design.links = {{"https://example.invalid/c", 0}};
    // Has two problems at once, which is why t2 gets two notes: one for the comma and blank in the
    // id, and one for the colon in the label, which is removed to give "Review all".
    GanttTask review = task("Review: all", "Review, all", "t2");
    review.start_kind = TaskStartKind::AfterTasks;
    review.dependencies = {after("Write code")};
    review.duration = {{DurationUnit::Day, 1}};
    GanttTask tag = task("Tagged", "done", "t3");
    tag.start_kind = TaskStartKind::AfterTasks;
    tag.dependencies = {after("Review, all")};
    tag.duration = {{DurationUnit::Day, 1}};
    GanttTask plain = task("Ship", "ship", "t4");
    plain.start_kind = TaskStartKind::AfterTasks;
    plain.dependencies = {after("done"), after("Write code")};
    plain.duration = {{DurationUnit::Day, 1}};
    const text::TextDocument doc = write_gantt_text(chart({design, review, tag, plain}));
    EXPECT_EQ(texts_of(doc, text::document_part::body),
              (std::vector<std::string>{"Write code :2024-01-01, 2d", "Review all :after task1, 1d",
                                        "Tagged :after task2, 1d", "Ship :ship, after task3 task1, 1d"}));
    namespace mw = diagram::mermaid;
    EXPECT_EQ(notes_of(doc), (std::vector<NoteSeen>{{"@task:t1", std::string(mw::kGanttUnwritableNameMessage)},
                                                    {"@task:t2", std::string(mw::kGanttUnwritableNameMessage)},
                                                    {"@task:t2", std::string(mw::kGanttColonInNameMessage)},
                                                    {"@task:t3", std::string(mw::kGanttUnwritableNameMessage)}}));
    EXPECT_EQ(texts_of(doc, text::document_part::interactions),
              (std::vector<std::string>{"click task1 href \"https://example.invalid/c\""}));

    // Commas and blanks would split the items or the list after "after", and "%%" begins a Mermaid
    // comment. Keywords are matched by exact case, so "crit" is refused and "Crit" is accepted. A
    // colon is allowed in an id, although it is removed from a label.
    const std::pair<std::string_view, bool> names[] = {
        {"a1", true}, {"a:b", true}, {"", false}, {"a b", false}, {"a\tb", false}, {"a,b", false},
        {"a%%b", false}, {"crit", false}, {"Crit", true}, {"vert", false},
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(mw::mermaid_writes_task_name(name), ok) << name;
}

// What a PlantUML name may hold and a Mermaid one cannot: the written line
// still reads, with a note.
TEST(MermaidGanttWriter, NamesThatWouldNotReadAreWrittenSoTheyRead) {
    // A leading colon is removed together with the blank after it, an empty label is replaced by
    // the id, and a line break inside a label becomes a blank.
    const struct {
        const char* label;
        const char* id;
        const char* line;
        std::string_view note;
    } cases[] = {
        {": x", "t1", "x :t1, 2024-01-01, 1d", diagram::mermaid::kGanttColonInNameMessage},
        {"", "t1", "t1 :t1, 2024-01-01, 1d", diagram::mermaid::kGanttNamelessTaskMessage},
        {"a\nb", "t1", "a b :t1, 2024-01-01, 1d", {}},
    };
    for (const auto& c : cases) {
        // Adds the label to each failure message in the loop, since the expectations below do not
        // say which row they belong to.
        SCOPED_TRACE(c.label);
        GanttTask t = task(c.label, c.id, "t1");
        t.start_kind = TaskStartKind::Date;
        t.start_text = "2024-01-01";
        t.duration = {{DurationUnit::Day, 1}};
        const text::TextDocument doc = write_gantt_text(chart({t}));
        EXPECT_EQ(texts_of(doc, text::document_part::body), std::vector<std::string>{c.line});
        // An empty note turns this check off. It does not assert that the notes are empty, so the
        // line break row makes no claim about them.
        if (!c.note.empty()) {
            EXPECT_EQ(notes_of(doc), (std::vector<NoteSeen>{{"@task:t1", std::string(c.note)}}));
        }
    }
}

// Each link gives its own click line, and the callback follows the links. Characters that would
// break the line are removed: the quote inside the address and the line break inside the call.
// Clicks use the written name, so C with its empty id is task2, the second unnamed task after B.
TEST(MermaidGanttWriter, ClickLines) {
    GanttTask named = task("A", "a", "t1");
    named.start_kind = TaskStartKind::Date;
    named.start_text = "2024-01-01";
    named.links = {{"https://example.invalid/x\"y", 0}, {"https://example.invalid/2", 0}};
    named.click_callback = "show(\"a\")\nmore";
    GanttTask fallback = task("B", "task1", "t2");
    fallback.click_callback = "go";
    GanttTask empty = task("C", "", "t3");
    empty.click_callback = "never";
    const text::TextDocument doc = write_gantt_text(chart({named, fallback, empty}));
    EXPECT_EQ(texts_of(doc, text::document_part::interactions),
              (std::vector<std::string>{"click a href \"https://example.invalid/xy\"",
                                        "click a href \"https://example.invalid/2\"", "click a call show(\"a\")more",
                                        "click task1 call go", "click task2 call never"}));
    const auto& clicks = text::statements_of_part(doc.parts, text::document_part::interactions);
    // Click keys come from the model key and not from the written name. The first three statements
    // belong to t1, so index 3 is the first one of t2.
    EXPECT_EQ(clicks[0].key, "@click:t1");
    EXPECT_EQ(clicks[0].kind, gantt_statement_kind::click);
    EXPECT_EQ(clicks[3].key, "@click:t2");
}

// Each row holds a constraint with no Mermaid spelling. It is dropped as a whole, not turned into
// a plain "after A", and the task falls back to starting after the task written before it, here
// a0. That is why all rows expect the same line and a single note on t2.
TEST(MermaidGanttWriter, ConstraintsMermaidCannotStateAreDroppedWithANote) {
    struct Case {
        const char* what;
        GanttDependency constraint;
        std::string line;
    };
    // Offsets and working days are set on otherwise ordinary constraints, so the one changed field
    // is what makes the constraint impossible to state.
    GanttDependency offset = after("A");
    offset.days = 2;
    GanttDependency weeks = after("A");
    weeks.weeks = 1;
    GanttDependency working = after("A");
    working.working_days = true;
    const Case cases[] = {
        {"start at the other task's start", after("A", false), "B :b, after a0, 1d"},
        {"end at the other task's end", after("A", true, ConstrainedEnd::End), "B :b, after a0, 1d"},
        {"day offset", offset, "B :b, after a0, 1d"},
        {"week offset", weeks, "B :b, after a0, 1d"},
        {"working days", working, "B :b, after a0, 1d"},
        {"the project start", after(""), "B :b, after a0, 1d"},
    };
    for (const Case& c : cases) {
        GanttTask a = task("A0", "a0", "t1");
        a.start_kind = TaskStartKind::Date;
        a.start_text = "2024-01-01";
        a.duration = {{DurationUnit::Day, 1}};
        GanttTask b = task("B", "b", "t2");
        b.start_kind = TaskStartKind::AfterTasks;
        b.dependencies = {c.constraint};
        b.duration = {{DurationUnit::Day, 1}};
        const text::TextDocument doc = write_gantt_text(chart({a, b}));
        // Index 0 is the line of a0, which is there to give the fallback something to refer to.
        EXPECT_EQ(texts_of(doc, text::document_part::body).at(1), c.line) << c.what;
        EXPECT_EQ(notes_of(doc),
                  (std::vector<NoteSeen>{{"@task:t2", std::string(diagram::mermaid::kGanttConstraintMessage)}}))
            << c.what;
    }
}

// Fills the model with facts that Mermaid gantt text has no place for and expects one note for
// each group of them. Task notes come first, followed by the diagram-wide ones.
TEST(MermaidGanttWriter, PlantumlOnlyFactsAreNoted) {
    GanttTask t = task("T", "task1", "t4");
    // Written as "1M" with a note on the mixed length, because the 2 days cannot be added to a
    // month in one unit.
    t.duration = {{DurationUnit::Month, 1}, {DurationUnit::Day, 2}};
    t.resources = {{"Alice", 50, 0}};
    t.completion = 40;
    t.colour = "LightBlue";
    t.pauses = {{"monday", 0}};
    t.note = "remember";
    t.deleted = true;
    t.same_row_as = "U";
    GanttDependency styled = after("U");
    // Only the style is lost. The constraint itself is still written as "after U", although no
    // task in this chart has that id.
    styled.link_style = "dotted";
    t.start_kind = TaskStartKind::AfterTasks;
    t.dependencies = {styled};
    GanttDiagramModel m = chart({t});
    m.notation = GanttNotation::PlantUml;
    m.diagram_name = "plan";
    m.project_start = "2020-07-01";
    m.today = "2020-07-04";
    m.today_colour = "salmon";
    m.zoom = 4;
    m.first_week_min_days = 1;
    m.print_from = "2020-07-01";
    // One default-constructed entry is enough here and in the lists below, as the note depends on
    // the list having content and not on what the entry says.
    m.day_states = {GanttDayState{}};
    m.coloured_days = {GanttColouredDays{}};
    m.named_days = {GanttNamedDays{}};
    m.resource_off_days = {GanttResourceOff{}};
    m.separators = {GanttDependency{}};
    m.language = "de";
    m.hide_footbox = true;
    m.column_visibility = {GanttColumnVisibility{}};
    m.decorations.footer = "f";
    m.style_lines = {"x"};
    const text::TextDocument doc = write_gantt_text(m);
    EXPECT_EQ(texts_of(doc, text::document_part::body), (std::vector<std::string>{"T :after U, 1M"}));
    namespace mw = diagram::mermaid;
    // Compared as an ordered list, so a new kind of note must be added at the position where the
    // writer emits it. An empty subject marks a fact that is not tied to one statement.
    const std::vector<NoteSeen> expected = {
        {"@task:t4", std::string(mw::kGanttMixedLengthMessage)},
        {"@task:t4", std::string(mw::kGanttLinkStyleMessage)},
        {"@task:t4", std::string(mw::kGanttResourcesMessage)},
        {"@task:t4", std::string(mw::kGanttCompletionMessage)},
        {"@task:t4", std::string(mw::kGanttColourMessage)},
        {"@task:t4", std::string(mw::kGanttPausesMessage)},
        {"@task:t4", std::string(mw::kGanttNoteMessage)},
        {"@task:t4", std::string(mw::kGanttDeletedMessage)},
        {"@task:t4", std::string(mw::kGanttSameRowMessage)},
        {"", "the diagram name is dropped"},
        {"@setting:project", "the project start is dropped"},
        {"@setting:today", "the day set as today is dropped"},
        {"@setting:today:colour", "the colour of today is dropped"},
        {"@setting:printscale", "the print scale, its week labels and the zoom are dropped"},
        {"@setting:weeks", "the least days of a first week are dropped"},
        {"", "the printed range is dropped"},
        {"", "closed and open days are dropped"},
        {"", "coloured days are dropped"},
        {"", "named days are dropped"},
        {"", "the days off of resources are dropped"},
        {"", "separators are dropped"},
        {"@setting:language", "the language is dropped"},
        {"", "hidden footboxes and resource names are shown"},
        {"", "the shown and hidden table columns are dropped"},
        {"", "the header, footer, caption and legend are dropped"},
        {"", "style blocks are dropped"},
    };
    EXPECT_EQ(notes_of(doc), expected);
}

// With a project start, both tasks get it as an explicit date, 2020-07-01 becoming 01-07-2020, and
// so their ids can be kept. Without it, Design has no start to state and loses its id, while Build
// is placed after task1. Each then gets a note that its start is missing.
TEST(MermaidGanttWriter, PlantumlTasksWithoutStartStartWithTheProject) {
    GanttTask design = task("Design", "Design", "t1");
    design.duration = {{DurationUnit::Day, 5}};
    GanttTask build = task("Build", "Build", "t2");
    build.duration = {{DurationUnit::Day, 3}};
    GanttDiagramModel m = chart({design});
    // A section without a name is fine in first place but cannot be opened by a line later on. Its
    // tasks are written after those before it, and the note names "@section:s2".
    m.sections.push_back(GanttSection{{}, "s2", {build}});
    m.notation = GanttNotation::PlantUml;
    m.week_start = 1;
    m.project_start = "2020-07-01";
    m.date_format = "DD-MM-YYYY";
    text::TextDocument doc = write_gantt_text(m);
    EXPECT_EQ(texts_of(doc, text::document_part::body),
              (std::vector<std::string>{"Design :Design, 01-07-2020, 5d", "Build :Build, 01-07-2020, 3d"}));
    namespace mw = diagram::mermaid;
    EXPECT_EQ(notes_of(doc), (std::vector<NoteSeen>{{"@section:s2", std::string(mw::kGanttUnnamedSectionMessage)},
                                                    {"@setting:project", "the project start is dropped"}}));

    m.project_start.clear();
    doc = write_gantt_text(m);
    EXPECT_EQ(texts_of(doc, text::document_part::body),
              (std::vector<std::string>{"Design :5d", "Build :Build, after task1, 3d"}));
    EXPECT_EQ(notes_of(doc), (std::vector<NoteSeen>{{"@task:t1", std::string(mw::kGanttDroppedNameMessage)},
                                                    {"@task:t1", std::string(mw::kGanttNoStartMessage)},
                                                    {"@section:s2", std::string(mw::kGanttUnnamedSectionMessage)},
                                                    {"@task:t2", std::string(mw::kGanttNoStartMessage)}}));
}

// A format with a time part fills in 00:00 for a plain date. The second duration is 0.25 hours and
// 1 minute, 15 + 1 = 16m. The first check runs in the environment of the process, the later ones
// under changed settings against the same strings.
TEST(MermaidGanttWriter, NumbersAndDatesIgnoreLocaleAndZone) {
    GanttTask t = task("G", "g", "t1");
    t.start_kind = TaskStartKind::Date;
    t.start_text = "2024-03-05";
    t.duration = {{DurationUnit::Day, 1.5}};
    GanttTask u = task("H", "h", "t2");
    u.start_kind = TaskStartKind::Date;
    // Late in the day on purpose for the zone check: a shift by the 5:30 hours of Asia/Kolkata
    // would move 23:30 to 05:00 on the next day and show up in the date.
    u.start_text = "2024-03-05T23:30";
    u.duration = {{DurationUnit::Hour, 0.25}, {DurationUnit::Minute, 1}};
    GanttDiagramModel m = chart({t, u});
    m.date_format = "DD-MM-YYYY HH:mm";
    const std::vector<std::string> expected = {"G :g, 05-03-2024 00:00, 1.5d", "H :h, 05-03-2024 23:30, 16m"};
    EXPECT_EQ(texts_of(write_gantt_text(m), text::document_part::body), expected);
    {
        // Changes the zone alone. The inner scope ends before the next object is made, so that one
        // saves the original values and not these.
        ScopedEnvironment zone(nullptr, "Asia/Kolkata");
        EXPECT_EQ(texts_of(write_gantt_text(m), text::document_part::body), expected) << "TZ=Asia/Kolkata";
    }
    // German uses a decimal comma, so locale-dependent formatting would write "1,5d", and the
    // comma would split the item in two.
    ScopedEnvironment german("de_DE.utf8", "Asia/Kolkata");
    if (!german.locale_ok) GTEST_SKIP() << "de_DE.utf8 is not installed";
    EXPECT_EQ(texts_of(write_gantt_text(m), text::document_part::body), expected) << "de_DE";
}

}  // namespace

namespace {

// Read, write, read again: the second reading holds the first one's chart,
// and writing it again gives the same text.
TEST(MermaidGanttWriter, ReadingsRoundTrip) {
    // The first source mixes named and unnamed tasks, a reference to the counted name task1, and
    // an "until" that points forward to r1. The second covers front matter, a date with a time,
    // and a task with neither id nor start.
    const char* sources[] = {
        "gantt\n"
        "title Release\n"
        "dateFormat DD-MM-YYYY\n"
        "axisFormat %d %b\n"
        "excludes weekends, friday, 2024-12-25\n"
        "weekday monday\n"
        "todayMarker off\n"
        "Prep :p0, 01-03-2024, 2d\n"
        "section Build\n"
        "Design :done, a1, 04-03-2024, 3d\n"
        "Code :active, after a1, 1w\n"
        "Test :crit, t1, after a1 task1, until r1\n"
        "Title:milestone, 36h\n"
        "section Ship\n"
        "Release :r1, 20-03-2024, 22-03-2024\n"
        "click a1 href \"https://example.invalid/a\"\n"
        "click r1 call show()\n",

        "---\n"
        "config:\n"
        "  gantt:\n"
        "    topAxis: true\n"
        "---\n"
        "gantt\n"
        "inclusiveEndDates\n"
        "weekend friday\n"
        "A :a, 2024-01-01T10:30, 90m\n"
        "B :1.5d\n",
    };
    for (const char* source : sources) {
        const auto first = diagram::parser::gantt::parse_gantt(source);
        // The streamed at(0) is evaluated only on failure, when the list has an entry, so an empty
        // list does not throw. A failure here ends the test, and later sources are not tried.
        ASSERT_TRUE(first.diagnostics.empty()) << source << first.diagnostics.at(0).message;
        const text::TextDocument written = write_gantt_text(first.model);
        // Text that came from Mermaid must be writable without loss, so any note is an error.
        EXPECT_TRUE(written.notes.empty()) << written.notes.at(0).message;
        const std::string out = rendered(written);
        const auto second = diagram::parser::gantt::parse_gantt(out);
        EXPECT_TRUE(second.diagnostics.empty()) << out;
        EXPECT_EQ(second.model.sections, first.model.sections) << out;
        EXPECT_EQ(second.model.excludes, first.model.excludes) << out;
        EXPECT_EQ(second.model.date_format, first.model.date_format);
        EXPECT_EQ(second.model.week_start, first.model.week_start);
        EXPECT_EQ(second.model.weekend_start, first.model.weekend_start);
        EXPECT_EQ(second.model.top_axis, first.model.top_axis);
        EXPECT_EQ(second.model.today_marker_visible, first.model.today_marker_visible);
        // Writing the second reading must reproduce the text exactly. This also catches
        // differences in fields that are not compared one by one above.
        EXPECT_EQ(rendered(second.model), out);
    }
}

}  // namespace
