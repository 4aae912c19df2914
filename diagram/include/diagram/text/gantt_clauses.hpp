#pragma once
// The clauses of a gantt task (its duration, dates, constraints, attributes
// and resources), each under a key unique within the task, in reading order.

#include "diagram/gantt/gantt_model.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::text {

enum class GanttClauseKind : std::uint8_t {
    Requires = 0,
    Starts = 1,
    Ends = 2,
    Constraint = 3,
    Completed = 4,
    Colour = 5,
    Deleted = 6,
    Link = 7,
    Pause = 8,
    Row = 9,
    Resource = 10,
};

struct GanttTaskClause {
    GanttClauseKind kind = GanttClauseKind::Requires;
    // Position of the item in its list of the task (constraints, links,
    // pauses, resources); 0 for the other kinds.
    std::uint64_t index = 0;
    std::int32_t seq = 0;
    std::string key;
};

// Kinds in table order, list items in list order, then stable-sorted by seq.
std::vector<GanttTaskClause> gantt_task_clauses(const gantt::GanttTask& task);

// prefix + ":" + text, with "#2", "#3", ... for repeats counted in `counter`.
std::string unique_clause_key(std::unordered_map<std::string, std::uint32_t>& counter, std::string_view prefix,
                              std::string_view text);

}  // namespace diagram::text
