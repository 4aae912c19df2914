/*
 * Checks how a Gantt task is broken into a flat list of clauses, each with a kind, a key, a
 * sequence number and an index into the task's own list. Clauses are sorted by sequence number,
 * with ties settled by kind, while repeated keys are numbered by list position, so the two orders
 * can differ.
 */
#include "diagram/text/gantt_clauses.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::gantt;
using diagram::text::GanttClauseKind;
using diagram::text::GanttTaskClause;
using diagram::text::gantt_task_clauses;

// seq is stored as the ordinal, which becomes the clause's sequence number and so decides its
// place in the result.
GanttDependency on(std::string task, ConstrainedEnd end, std::int32_t seq) {
    GanttDependency d;
    d.task = std::move(task);
    d.constrains = end;
    d.ordinal = seq;
    return d;
}

std::vector<std::string> keys_of(const std::vector<GanttTaskClause>& clauses) {
    std::vector<std::string> out;
    for (const GanttTaskClause& c : clauses) out.push_back(c.key);
    return out;
}

// A task with every clause, all with the same sequence number.
GanttTask full_task() {
    GanttTask t;
    t.duration = {{DurationUnit::Day, 5}};
    t.start_kind = TaskStartKind::Date;
    t.start_text = "2020-07-01";
    t.end_text = "2020-07-09";
    t.dependencies = {on("A", ConstrainedEnd::End, 0)};
    // Zero still yields a completed clause; -1, used further down, yields none.
    t.completion = 0;
    t.colour = "LightBlue";
    t.deleted = true;
    t.links = {{"http://x", 0}};
    t.pauses = {{"monday", 0}};
    t.same_row_as = "B";
    t.resources = {{"Alice", 100, 0}};
    return t;
}

TEST(GanttTaskClauses, EmptyTaskHasNone) { EXPECT_TRUE(gantt_task_clauses(GanttTask{}).empty()); }

TEST(GanttTaskClauses, EqualSequenceKeepsKindOrder) {
    const std::vector<GanttTaskClause> clauses = gantt_task_clauses(full_task());
    EXPECT_EQ(keys_of(clauses), (std::vector<std::string>{"requires", "starts", "ends", "c:end:A", "completed",
                                                          "colour", "deleted", "link:http://x", "pause:monday", "row",
                                                          "on:Alice"}));
    // Position and enum value must agree, so a new clause kind has to take the same place in the
    // enum and in the expected keys. Each list holds one element, hence index 0.
    for (std::size_t i = 0; i < clauses.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(clauses[i].kind), i);
        EXPECT_EQ(clauses[i].index, 0u);
    }
}

TEST(GanttTaskClauses, SortedBySequenceKeyedByListOrder) {
    GanttTask t;
    t.duration = {{DurationUnit::Day, 1}};
    t.duration_ordinal = 4;
    // The dependency at index 0 gets the plain key c:end:A and the one at index 1 gets #2. Sorting
    // then puts #2, with sequence 1, ahead of the plain key with 3. The -1 sorts before all, and
    // its empty task name leaves c:start: as the key.
    t.dependencies = {on("A", ConstrainedEnd::End, 3), on("A", ConstrainedEnd::End, 1),
                      on("A", ConstrainedEnd::Start, 2), on("", ConstrainedEnd::Start, -1)};
    const std::vector<GanttTaskClause> clauses = gantt_task_clauses(t);
    EXPECT_EQ(keys_of(clauses), (std::vector<std::string>{"c:start:", "c:end:A#2", "c:start:A", "c:end:A", "requires"}));
    EXPECT_EQ(clauses[0].index, 3u);
    EXPECT_EQ(clauses[1].index, 1u);
    EXPECT_EQ(clauses[1].seq, 1);
    EXPECT_EQ(clauses[4].kind, GanttClauseKind::Requires);
}

TEST(GanttTaskClauses, RepeatsNumberedPerTaskAndKind) {
    GanttTask t;
    t.links = {{"T", 1}, {"T", 2}, {"T", 3}};
    t.pauses = {{"T", 4}};
    t.resources = {{"Alice", 50, 5}, {"Alice", 100, 6}};
    EXPECT_EQ(keys_of(gantt_task_clauses(t)),
              (std::vector<std::string>{"link:T", "link:T#2", "link:T#3", "pause:T", "on:Alice", "on:Alice#2"}));
    // A second task counts from one again, so no numbering carries over between calls.
    GanttTask other;
    other.links = {{"T", 0}};
    EXPECT_EQ(keys_of(gantt_task_clauses(other)), (std::vector<std::string>{"link:T"}));

    // The map is keyed by the key without its suffix and holds the uses so far. The caller owns
    // it, so numbering lasts as long as the map does.
    std::unordered_map<std::string, std::uint32_t> counter;
    EXPECT_EQ(diagram::text::unique_clause_key(counter, "c", "start:Design"), "c:start:Design");
    EXPECT_EQ(diagram::text::unique_clause_key(counter, "c", "start:Design"), "c:start:Design#2");
    EXPECT_EQ(counter.at("c:start:Design"), 2u);
}

TEST(GanttTaskClauses, WhenATaskHasEachFixedClause) {
    GanttTask constrained;  // a start date left over from an earlier statement
    constrained.start_text = "2020-07-01";
    constrained.start_kind = TaskStartKind::AfterTasks;
    constrained.dependencies = {on("A", ConstrainedEnd::Start, 1)};
    EXPECT_EQ(keys_of(gantt_task_clauses(constrained)), (std::vector<std::string>{"c:start:A"}));

    GanttTask end_only;  // the end clause depends on the text alone
    end_only.end_kind = TaskEndKind::Length;
    end_only.end_text = "2020-07-09";
    end_only.completion = -1;
    EXPECT_EQ(keys_of(gantt_task_clauses(end_only)), (std::vector<std::string>{"ends"}));

    // Date as the kind is not enough without a start text, just as the text without that kind gave
    // no clause above.
    GanttTask no_start;
    no_start.start_kind = TaskStartKind::Date;
    EXPECT_TRUE(gantt_task_clauses(no_start).empty());
}

}  // namespace
