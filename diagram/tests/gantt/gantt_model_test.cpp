/*
 * Checks the Gantt model in memory: task lookup, copying, the editing calls and the helpers for
 * weekends and table columns. The small builders below make models whose tasks carry little more
 * than an id, and the edit tests compare both the returned flag and the state left behind. One
 * test goes through the Mermaid reader instead, to see what a parsed task holds when its text
 * leaves things out. Each test builds its own models, so none depends on another having run.
 */
#include "diagram/gantt/gantt_model.hpp"
#include "diagram/mermaid/gantt_reader.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::gantt;
using diagram::layout::gantt::puml::TaskColumn;

GanttTask task(const char* id, const char* label = "") {
    GanttTask t;
    t.id = id;
    t.label = label;
    return t;
}

// The referenced side follows from the constrained one: a start constraint points at the other
// task's end, an end constraint at its start. The ordinal matters to set_task_start, which carries
// the highest one over from the start constraints it removes.
GanttDependency on(const char* id, ConstrainedEnd end, std::int32_t ordinal = 0) {
    GanttDependency d;
    d.task = id;
    d.at_end = end == ConstrainedEnd::Start;
    d.constrains = end;
    d.ordinal = ordinal;
    return d;
}

// Sections of tasks named by their ids.
GanttDiagramModel model_of(std::vector<std::vector<const char*>> sections) {
    // Ids are taken as given, so repeated and empty ones are possible, and the lookup test relies
    // on that.
    GanttDiagramModel m;
    for (const auto& ids : sections) {
        GanttSection s;
        for (const char* id : ids) s.tasks.push_back(task(id));
        m.sections.push_back(std::move(s));
    }
    return m;
}

std::string order(const GanttDiagramModel& m) {
    std::string out;
    for (const GanttSection& s : m.sections) {
        out += "[";
        // The space is left out by comparing ids with the last task, so ids must be unique within
        // a section: a, b, a would print as "[ab a]". An empty section prints "[]" because back()
        // is not reached.
        for (const GanttTask& t : s.tasks) out += t.id + (t.id == s.tasks.back().id ? "" : " ");
        out += "]";
    }
    return out;
}

TEST(GanttModel, FindTaskTakesFirstMatch) {
    GanttDiagramModel m = model_of({{"a", "", "b"}, {"b", ""}});
    m.sections[0].tasks[1].label = "first empty";
    m.sections[1].tasks[0].label = "later b";
    // Addresses are compared because both tasks named b have equal ids, and equal ids could not
    // tell which one was found.
    EXPECT_EQ(m.find_task("b"), &m.sections[0].tasks[2]);
    // An empty id is matched like any other and finds the first task that has one.
    EXPECT_EQ(m.find_task("")->label, "first empty");
    EXPECT_EQ(m.find_task("c"), nullptr);
    EXPECT_EQ(GanttDiagramModel{}.find_task(""), nullptr);
}

TEST(GanttModel, DefaultsOfEachReader) {
    const GanttDiagramModel fresh;
    EXPECT_EQ(fresh.week_start, 0);
    EXPECT_EQ(fresh.weekend_start, 6);
    EXPECT_EQ(fresh.first_week_min_days, 4);
    EXPECT_TRUE(fresh.today_marker_visible);
    // B gives neither an id nor a start, so it must begin after A. C has a length of zero and
    // still has to be read as a task.
    const diagram::parser::gantt::GanttParseResult r =
        diagram::parser::gantt::parse_gantt("gantt\nsection S\nA :a, 2024-01-01, 2d\nB :3d\nC :c, 0d\n");
    ASSERT_EQ(r.model.sections.at(0).tasks.size(), 3u);
    EXPECT_EQ(r.model.notation, GanttNotation::Mermaid);
    EXPECT_EQ(r.model.week_start, 0);
    const GanttTask& b = r.model.sections[0].tasks[1];
    EXPECT_EQ(b.start_kind, TaskStartKind::AfterPrevious);
    EXPECT_EQ(b.completion, -1);
    // A length stays as value and unit, here 3 of Day, and is not converted to milliseconds.
    EXPECT_EQ(b.duration, (std::vector<GanttDurationPart>{{DurationUnit::Day, 3}}));
}

TEST(GanttModel, CopiesShareNothing) {
    GanttDiagramModel m = model_of({{"a"}});
    // Two places share the key "k", so the list has to keep repeated keys apart.
    m.statement_places = {{"k", "", "a"}, {"k", "", "b"}};
    GanttDiagramModel copy = m;
    copy.sections[0].tasks[0].label = "changed";
    copy.statement_places.push_back({"k", "", "c"});
    EXPECT_EQ(m.sections[0].tasks[0].label, "");
    EXPECT_EQ(m.statement_places.size(), 2u);
    GanttTask moved = std::move(copy.sections[0].tasks[0]);
    EXPECT_EQ(moved.label, "changed");
}

TEST(GanttModelEdits, RenameAndDuration) {
    GanttDiagramModel m = model_of({{"a"}});
    EXPECT_TRUE(m.rename_task("a", "Build"));
    // The result tells whether anything changed, so giving a task the label it already has returns
    // false, just like an unknown id.
    EXPECT_FALSE(m.rename_task("a", "Build"));
    EXPECT_FALSE(m.rename_task("x", "Other"));
    EXPECT_EQ(m.sections[0].tasks[0].label, "Build");
    EXPECT_EQ(m.sections[0].tasks[0].id, "a");

    GanttTask& a = m.sections[0].tasks[0];
    a.end_kind = TaskEndKind::Date;
    a.end_text = "2024-01-09";
    a.dependencies = {on("b", ConstrainedEnd::End)};
    // Lengths below one day are stored as one: 0 and -3 both become 1.0, while 5 stays 5.0.
    for (const auto& [days, stored] : {std::pair{5, 5.0}, {0, 1.0}, {-3, 1.0}}) {
        EXPECT_TRUE(m.set_task_duration_days("a", days));
        EXPECT_EQ(a.duration, (std::vector<GanttDurationPart>{{DurationUnit::Day, stored}})) << days;
    }
    // Setting a length replaces the fixed end date and clears its text, but the dependency that
    // constrains the end survives.
    EXPECT_EQ(a.end_kind, TaskEndKind::Length);
    EXPECT_TRUE(a.end_text.empty());
    EXPECT_EQ(a.dependencies.size(), 1u);
    EXPECT_FALSE(m.set_task_duration_days("x", 2));
}

TEST(GanttModelEdits, StartReplacesStartConstraints) {
    auto after_two_until_one = [](GanttNotation notation) {
        GanttDiagramModel m = model_of({{"t"}});
        m.notation = notation;
        GanttTask& t = m.sections[0].tasks[0];
        t.start_kind = TaskStartKind::AfterTasks;
        t.start_ordinal = 2;
        // The ordinals differ on purpose. The highest among the start constraints is 7; the 9
        // belongs to an end constraint and must not be picked up.
        t.dependencies = {on("a", ConstrainedEnd::Start, 4), on("u", ConstrainedEnd::End, 9),
                          on("b", ConstrainedEnd::Start, 7)};
        return m;
    };
    GanttDiagramModel mermaid = after_two_until_one(GanttNotation::Mermaid);
    ASSERT_TRUE(mermaid.set_task_start("t", "2024-03-01"));
    const GanttTask& mt = mermaid.sections[0].tasks[0];
    EXPECT_EQ(mt.start_kind, TaskStartKind::Date);
    EXPECT_EQ(mt.start_text, "2024-03-01");
    // Both start constraints give way to the date, and the one on the end stays.
    ASSERT_EQ(mt.dependencies.size(), 1u);
    EXPECT_EQ(mt.dependencies[0].task, "u");

    GanttDiagramModel puml = after_two_until_one(GanttNotation::PlantUml);
    puml.sections[0].tasks[0].tags = kTaskMilestone;
    // Without a project start, a PlantUML date becomes a day offset from 1970-01-01, so 1970-01-11
    // is stored as 10. It is held as a start constraint with an empty task id, appended after the
    // constraint that was kept.
    ASSERT_TRUE(puml.set_task_start("t", "1970-01-11"));
    const GanttTask& pt = puml.sections[0].tasks[0];
    EXPECT_EQ(pt.start_kind, TaskStartKind::AfterTasks);
    EXPECT_TRUE(pt.start_text.empty());
    ASSERT_EQ(pt.dependencies.size(), 2u);
    EXPECT_EQ(pt.dependencies[0].task, "u");
    const GanttDependency& from_zero = pt.dependencies[1];
    EXPECT_EQ(from_zero.task, "");
    EXPECT_TRUE(from_zero.at_end);
    EXPECT_EQ(from_zero.constrains, ConstrainedEnd::Start);
    EXPECT_EQ(from_zero.days, 10);
    EXPECT_TRUE(from_zero.happens);
    EXPECT_EQ(from_zero.ordinal, 7);  // raised to the latest removed start statement

    GanttDiagramModel with_start = after_two_until_one(GanttNotation::PlantUml);
    // With a project start the date can stay as text and needs no offset.
    with_start.project_start = "2024-01-01";
    ASSERT_TRUE(with_start.set_task_start("t", "2024-02-01"));
    EXPECT_EQ(with_start.sections[0].tasks[0].start_text, "2024-02-01");

    GanttDiagramModel unreadable = after_two_until_one(GanttNotation::PlantUml);
    // A date that cannot be read still counts as an edit and yields offset 0; an unknown task is
    // what makes the call fail.
    ASSERT_TRUE(unreadable.set_task_start("t", "soon"));
    EXPECT_EQ(unreadable.sections[0].tasks[0].dependencies.back().days, 0);
    EXPECT_FALSE(unreadable.set_task_start("x", "2024-01-01"));
}

TEST(GanttModelEdits, MoveTask) {
    struct Case {
        const char* id;
        std::uint64_t section;
        std::uint64_t position;
        bool moved;
        const char* order;
    };
    // The position counts slots before the task is taken out. For c at index 2, slots 2 and 3 both
    // mean its present place, so nothing moves. For a, slot 4 becomes 3 once a is removed, which
    // is the end of [b c d]. Positions and sections past the end are clamped: section 7 means the
    // last one, where slot 1 needs no shift because a came from elsewhere.
    const Case cases[] = {
        {"c", 0, 2, false, "[a b c d][e f g h]"},
        {"c", 0, 3, false, "[a b c d][e f g h]"},
        {"c", 0, 0, true, "[c a b d][e f g h]"},
        {"a", 0, 4, true, "[b c d a][e f g h]"},
        {"a", 0, 99, true, "[b c d a][e f g h]"},
        {"e", 0, 5, true, "[a b c d e][f g h]"},
        {"a", 7, 1, true, "[b c d][e a f g h]"},
        {"x", 0, 0, false, "[a b c d][e f g h]"},
    };
    for (const Case& c : cases) {
        GanttDiagramModel m = model_of({{"a", "b", "c", "d"}, {"e", "f", "g", "h"}});
        EXPECT_EQ(m.move_task(c.id, c.section, c.position), c.moved) << c.id << " to " << c.position;
        // The order is compared after refused moves too, so a false result must leave the model
        // untouched.
        EXPECT_EQ(order(m), c.order) << c.id << " to " << c.section << ":" << c.position;
    }
    GanttDiagramModel empty;
    EXPECT_FALSE(empty.move_task("a", 0, 0));
}

TEST(GanttModelHelpers, WeekendMaskAndVisibleColumns) {
    // Bit n stands for weekday n, counted from Sunday as 0. A weekend is the given day and the
    // next, so 6 sets bits 6 and 0 by wrapping round, and 5 sets bits 5 and 6.
    EXPECT_EQ(weekend_mask(6), 0b1000001);
    EXPECT_EQ(weekend_mask(5), 0b1100000);
    EXPECT_EQ(weekend_mask(-1), 0b1000001);
    EXPECT_EQ(weekend_mask(13), 0b1000001);

    GanttDiagramModel m;
    m.column_visibility = {{TaskColumn::Start, false}};
    EXPECT_TRUE(visible_task_columns(m).empty());
    m.notation = GanttNotation::PlantUml;
    // In PlantUML notation start, end and duration show unless hidden, while the task column
    // appears once a statement asks for it.
    EXPECT_EQ(visible_task_columns(m), (std::vector<TaskColumn>{TaskColumn::End, TaskColumn::Duration}));
    m.column_visibility.push_back({TaskColumn::Task, true});
    m.column_visibility.push_back({TaskColumn::Start, true});
    // A value outside the known columns is ignored. The result below also shows that columns come
    // in a fixed order, not in the order of the statements.
    m.column_visibility.push_back({static_cast<TaskColumn>(9), false});
    EXPECT_EQ(visible_task_columns(m),
              (std::vector<TaskColumn>{TaskColumn::Task, TaskColumn::Start, TaskColumn::End, TaskColumn::Duration}));

    // Hiding start, then showing task: the later statement of a column wins.
    m.column_visibility = {{TaskColumn::Start, false}, {TaskColumn::Task, true}};
    EXPECT_EQ(visible_task_columns(m), (std::vector<TaskColumn>{TaskColumn::Task, TaskColumn::End, TaskColumn::Duration}));
    EXPECT_TRUE(is_plantuml_notation(1));
    EXPECT_FALSE(is_plantuml_notation(0));
    EXPECT_FALSE(is_plantuml_notation(2));
}

TEST(GanttModelHelpers, ColumnNames) {
    // Kinds are plain numbers so that 4 and 255, which name no column, can be cast and tried as
    // well.
    const std::vector<std::pair<int, std::string_view>> names{
        {0, "task"}, {1, "start"}, {2, "end"}, {3, "duration"}, {4, ""}, {255, ""}};
    for (const auto& [kind, name] : names) {
        EXPECT_EQ(column_name(static_cast<TaskColumn>(kind)), name) << kind;
        // Unknown kinds have an empty name, which parses to nothing, so they are left out of the
        // round trip.
        if (!name.empty()) EXPECT_EQ(parse_column_name(name), static_cast<TaskColumn>(kind)) << kind;
    }
    // Column names must match in case, unlike the weekday names that parse_exclusion accepts.
    EXPECT_EQ(parse_column_name("Start"), std::nullopt);
    EXPECT_EQ(parse_column_name(""), std::nullopt);
}

}  // namespace
