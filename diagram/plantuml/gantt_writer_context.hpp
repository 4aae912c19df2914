#pragma once

// The working state of one PlantUML gantt write: the tasks in document
// order, the body entries in reading order, and what has been written.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/text/gantt_clauses.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/write_result.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace diagram::plantuml {

struct GanttTaskState {
    const gantt::GanttTask* task = nullptr;
    std::size_t section_index = 0;
    std::vector<text::GanttTaskClause> clauses;
    bool introduced = false;
    bool note_pending = false;
    bool note_written = false;
};

enum class GanttBodyEntryKind : std::uint8_t { Clause = 0, Note = 1, Line = 2 };

struct GanttBodyEntry {
    std::int32_t seq = 0;
    GanttBodyEntryKind kind = GanttBodyEntryKind::Clause;
    std::size_t task_index = 0;
    std::size_t clause_index = 0;
    std::string text;
};

struct GanttWriteContext {
    const gantt::GanttDiagramModel* model = nullptr;
    std::vector<text::Statement>* body = nullptr;
    std::vector<text::WriteNote>* remarks = nullptr;
    std::vector<GanttTaskState> tasks;
    std::vector<GanttBodyEntry> entries;
    std::set<std::pair<std::size_t, std::size_t>> written_clauses;
    std::size_t next_task = 0;
    std::size_t next_section = 0;
    std::size_t current_task = 0;
    bool has_current_task = false;

    // The task's note, once, when it has one.
    void write_pending_note(std::size_t task_index);
    // Section headings that came due, the task statement with its alias,
    // resources and one clause (the given one, else the first unwritten
    // one), and the notes whose turn has come.
    void introduce_task(std::size_t task_index, std::optional<std::size_t> clause_index);
    // Heading of section next_section; advances it.
    void write_next_section();
    // The clause's text; a length the reader cannot take back is noted.
    std::string clause_text(std::size_t task_index, std::size_t clause_index);
};

// The clause's wording without the task reference; empty for resources.
std::string gantt_clause_text(const gantt::GanttTask& task, const text::GanttTaskClause& clause);

// A length as the reader takes it back: each part in a whole number of a
// unit it reads, converted exactly where the amount is not one ("1.5 days"
// becomes "36 hours", "2 years" "730 days"). `readable` is false when some
// part has no such form; that part is then written as it stands.
std::string gantt_duration_text(const std::vector<gantt::GanttDurationPart>& parts, bool& readable);

// The name statements use for the task: its name, else its bracketed text.
const std::string& gantt_task_reference(const gantt::GanttTask& task) noexcept;

}  // namespace diagram::plantuml
