// The one statement that brings a task into the text: its bracketed name,
// alias, resources and one clause.

#include "diagram/gantt/gantt_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "gantt_writer_context.hpp"

#include <algorithm>
#include <charconv>
#include <string>

namespace diagram::plantuml {

namespace {

constexpr std::string_view kLateResourceMessage =
    "a resource put on after the task is introduced is written where it is introduced";

// Gives none when the task has no clauses other than resources or all of them are out; the task is
// then introduced by name alone.
std::optional<std::size_t> first_unwritten_clause(const GanttWriteContext& c, std::size_t task_index) {
    const std::vector<text::GanttTaskClause>& clauses = c.tasks[task_index].clauses;
    for (std::size_t k = 0; k < clauses.size(); ++k) {
        if (clauses[k].kind == text::GanttClauseKind::Resource) continue;
        if (c.written_clauses.count({task_index, k}) == 0) return k;
    }
    return std::nullopt;
}

void append_resources(std::string& line, const gantt::GanttTask& task) {
    if (task.resources.empty()) return;
    line += " on";
    for (const gantt::GanttResourceAssignment& use : task.resources) {
        line += " {";
        line += use.resource;
        // A full load is left unsaid: Ann at 100 and Bob at 50 give " on {Ann} {Bob:50%}".
        if (use.load_percent != 100) {
            char digits[16];
            const auto r = std::to_chars(digits, digits + sizeof digits, use.load_percent);
            line.push_back(':');
            line.append(digits, r.ptr);
            line.push_back('%');
        }
        line.push_back('}');
    }
}

}  // namespace

void GanttWriteContext::introduce_task(std::size_t task_index, std::optional<std::size_t> clause_index) {
    // The previous task's note has to go out before any heading or new task, as it belongs to the
    // task introduced last.
    if (has_current_task) write_pending_note(current_task);
    GanttTaskState& state = tasks[task_index];
    const gantt::GanttTask& task = *state.task;
    while (next_section <= state.section_index && next_section < model->sections.size()) write_next_section();

    if (!clause_index) clause_index = first_unwritten_clause(*this, task_index);
    // Marked as written so that write_clause_entry skips this clause when its own entry comes up.
    if (clause_index) written_clauses.insert({task_index, *clause_index});

    // Without a clause the position is 0, so any resource with a higher ordinal counts as late.
    const std::int32_t introduced_at = clause_index ? state.clauses[*clause_index].seq : 0;
    for (const gantt::GanttResourceAssignment& use : task.resources) {
        if (use.ordinal > introduced_at) {
            remarks->push_back({text::task_key(task.key), std::string(kLateResourceMessage),
                                text::WriteNoteCode::NotationLoss});
            // One note per task is enough, however many resources are late.
            break;
        }
    }

    std::string line = "[" + task.label + "]";
    // The alias is written only when it differs from the label; later statements refer to the task
    // by it.
    if (!task.id.empty() && task.id != task.label) line += " as [" + task.id + "]";
    append_resources(line, task);
    if (clause_index) {
        line.push_back(' ');
        line += clause_text(task_index, *clause_index);
    }
    body->push_back(gantt::task_statement(task, std::move(line)));

    state.introduced = true;
    current_task = task_index;
    has_current_task = true;
    // Everything below next_task has been introduced, and max keeps the mark from moving back.
    next_task = std::max(next_task, task_index + 1);
    // Only a note whose turn has already passed is written now. Any other waits for its own entry,
    // the next introduction or the end of the body.
    if (state.note_pending) write_pending_note(task_index);
}

}  // namespace diagram::plantuml
