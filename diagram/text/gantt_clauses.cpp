/*
 * Lists the clauses of one gantt task in the order of their ordinals, each with a kind, an index
 * and a key. Properties that occur once get a fixed key and index 0, while list entries get a key
 * built from their content and the index of their entry. The clauses are gathered kind by kind
 * first and sorted by ordinal at the end.
 */
#include "diagram/text/gantt_clauses.hpp"

#include <algorithm>
#include <charconv>

namespace diagram::text {
namespace {

GanttTaskClause clause(GanttClauseKind kind, std::uint64_t index, std::int32_t seq, std::string key) {
    return GanttTaskClause{kind, index, seq, std::move(key)};
}

}  // namespace

std::string unique_clause_key(std::unordered_map<std::string, std::uint32_t>& counter, std::string_view prefix,
                              std::string_view text) {
    std::string key;
    key.reserve(prefix.size() + 1 + text.size());
    key.append(prefix).append(":").append(text);
    // A key not met before is inserted with count zero. The map holds its own copy, so the suffix
    // added to `key` below does not affect later counting.
    std::uint32_t& seen = counter[key];
    const std::uint32_t before = seen;
    ++seen;
    if (before == 0) return key;
    char digits[16];
    // The first use has no suffix and the second gets 2: `c:start:A`, then `c:start:A#2`. Widening
    // to 64 bits keeps the addition from wrapping, and the result has at most ten digits, which
    // fit the buffer.
    const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(before) + 1);
    key.push_back('#');
    key.append(digits, r.ptr);
    return key;
}

std::vector<GanttTaskClause> gantt_task_clauses(const gantt::GanttTask& task) {
    std::vector<GanttTaskClause> out;
    // Lives for one call, so keys are unique within a task but may recur in another task.
    std::unordered_map<std::string, std::uint32_t> counter;
    if (!task.duration.empty()) out.push_back(clause(GanttClauseKind::Requires, 0, task.duration_ordinal, "requires"));
    if (task.start_kind == gantt::TaskStartKind::Date && !task.start_text.empty()) {
        out.push_back(clause(GanttClauseKind::Starts, 0, task.start_ordinal, "starts"));
    }
    if (!task.end_text.empty()) out.push_back(clause(GanttClauseKind::Ends, 0, task.end_ordinal, "ends"));
    for (std::size_t i = 0; i < task.dependencies.size(); ++i) {
        const gantt::GanttDependency& d = task.dependencies[i];
        // The constrained end is part of the key, so a start and an end constraint on the same
        // task do not count as repeats.
        std::string text = d.constrains == gantt::ConstrainedEnd::End ? "end:" : "start:";
        text += d.task;
        out.push_back(clause(GanttClauseKind::Constraint, i, d.ordinal, unique_clause_key(counter, "c", text)));
    }
    // The value -1 stands for no completion clause; a completion of 0 still gets one.
    if (task.completion != -1) {
        out.push_back(clause(GanttClauseKind::Completed, 0, task.completion_ordinal, "completed"));
    }
    if (!task.colour.empty()) out.push_back(clause(GanttClauseKind::Colour, 0, task.colour_ordinal, "colour"));
    if (task.deleted) out.push_back(clause(GanttClauseKind::Deleted, 0, task.deleted_ordinal, "deleted"));
    for (std::size_t i = 0; i < task.links.size(); ++i) {
        out.push_back(clause(GanttClauseKind::Link, i, task.links[i].ordinal,
                             unique_clause_key(counter, "link", task.links[i].url)));
    }
    for (std::size_t i = 0; i < task.pauses.size(); ++i) {
        out.push_back(clause(GanttClauseKind::Pause, i, task.pauses[i].ordinal,
                             unique_clause_key(counter, "pause", task.pauses[i].day)));
    }
    if (!task.same_row_as.empty()) out.push_back(clause(GanttClauseKind::Row, 0, task.same_row_ordinal, "row"));
    for (std::size_t i = 0; i < task.resources.size(); ++i) {
        out.push_back(clause(GanttClauseKind::Resource, i, task.resources[i].ordinal,
                             unique_clause_key(counter, "on", task.resources[i].resource)));
    }
    // Stability matters for equal ordinals, which keep the order in which the clauses were
    // gathered above.
    std::stable_sort(out.begin(), out.end(),
                     [](const GanttTaskClause& a, const GanttTaskClause& b) { return a.seq < b.seq; });
    return out;
}

}  // namespace diagram::text
