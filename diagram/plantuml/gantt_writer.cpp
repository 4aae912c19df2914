// The PlantUML gantt document: frame, title, settings, the body in reading
// order, decorations, and notes on what the text cannot hold.

#include "diagram/plantuml/gantt_writer.hpp"

#include "diagram/gantt/gantt_text.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "gantt_writer_context.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::plantuml {

namespace {

namespace kind = gantt::gantt_statement_kind;
using gantt::GanttDiagramModel;
using gantt::GanttTask;
using text::GanttClauseKind;

constexpr std::string_view kMarksMessage = "the done, active and crit marks of a task are not written";
constexpr std::string_view kVertMessage = "a vertical marker is written as an ordinary task";
constexpr std::string_view kClickMessage = "a click call is not written";
constexpr std::string_view kAfterPreviousMessage = "a start after the previous task is not written";
constexpr std::string_view kExcludesMessage = "excluded days are not written";
constexpr std::string_view kIncludesMessage = "included days are not written";
constexpr std::string_view kNoteLineMessage = "a note line that would end the note block is left out";

// Takes both strings by value and moves them into the list; every note made here has the code
// NotationLoss.
void add_note(std::vector<text::WriteNote>& notes, std::string subject, std::string message) {
    notes.push_back({std::move(subject), std::move(message), text::WriteNoteCode::NotationLoss});
}

// A line the reader would take for the end of the note block, or for the
// end of the diagram.
bool ends_note_block(std::string_view line) {
    // Trimmed first, so an indented end line counts as well.
    const std::string_view t = util::trim_ascii(line);
    if (t.starts_with("@start") || t.starts_with("@end")) return true;
    if (!t.starts_with("end")) return false;
    // Blanks between the two words are optional and the match is by prefix: "end note", "endnote"
    // and "end notes" match, while "ending" leaves "ing" and does not.
    return util::trim_ascii(t.substr(3)).starts_with("note");
}

// Facts of a Mermaid reading that PlantUML gantt text has no words for.
void note_mermaid_facts(const GanttDiagramModel& m, std::vector<text::WriteNote>& notes) {
    if (!m.excludes.empty()) add_note(notes, text::setting_key("excludes"), std::string(kExcludesMessage));
    if (!m.includes.empty()) add_note(notes, text::setting_key("includes"), std::string(kIncludesMessage));
    // The first task of the whole chart has no task before it, so its start after the previous one
    // loses nothing and gets no note. The flag is not reset between sections.
    bool first = true;
    for (const gantt::GanttSection& section : m.sections) {
        for (const GanttTask& task : section.tasks) {
            const std::string key = text::task_key(task.key);
            if (task.has_flag(gantt::kTaskDone | gantt::kTaskActive | gantt::kTaskCritical))
                add_note(notes, key, std::string(kMarksMessage));
            if (task.vert) add_note(notes, key, std::string(kVertMessage));
            if (task.start_kind == gantt::TaskStartKind::AfterPrevious && !first)
                add_note(notes, key, std::string(kAfterPreviousMessage));
            if (!task.click_callback.empty()) add_note(notes, text::click_key(task.key), std::string(kClickMessage));
            first = false;
        }
    }
}

// Flattens the sections into one list. A position in it is the task index used by the entries,
// written_clauses and next_task, so the list must not be reordered or grown later. Each state
// points into the model, which must outlive the context.
void collect_tasks(GanttWriteContext& c) {
    const GanttDiagramModel& m = *c.model;
    for (std::size_t s = 0; s < m.sections.size(); ++s) {
        for (const GanttTask& task : m.sections[s].tasks) {
            GanttTaskState state;
            state.task = &task;
            state.section_index = s;
            state.clauses = text::gantt_task_clauses(task);
            c.tasks.push_back(std::move(state));
        }
    }
}

void collect_entries(GanttWriteContext& c) {
    for (std::size_t j = 0; j < c.tasks.size(); ++j) {
        const GanttTaskState& state = c.tasks[j];
        for (std::size_t k = 0; k < state.clauses.size(); ++k) {
            // Resources have no turn of their own; introduce_task writes them all with the task's
            // name.
            if (state.clauses[k].kind == GanttClauseKind::Resource) continue;
            c.entries.push_back({state.clauses[k].seq, GanttBodyEntryKind::Clause, j, k, {}});
        }
        if (!state.task->note.empty()) {
            c.entries.push_back({state.task->note_ordinal, GanttBodyEntryKind::Note, j, 0, {}});
        }
    }
    for (GanttLine& line : gantt_line_statements(*c.model)) {
        c.entries.push_back({line.seq, GanttBodyEntryKind::Line, 0, 0, std::move(line.text)});
    }
    std::stable_sort(c.entries.begin(), c.entries.end(), [](const GanttBodyEntry& a, const GanttBodyEntry& b) {
        if (a.seq != b.seq) return a.seq < b.seq;
        return a.kind < b.kind;
    });
}

void write_clause_entry(GanttWriteContext& c, std::size_t j, std::size_t k) {
    // The clause may already have gone out with the task's introduction, ahead of its own turn.
    if (c.written_clauses.count({j, k}) != 0) return;
    GanttTaskState& state = c.tasks[j];
    // Tasks are introduced strictly in document order. If the first entry belongs to task 2, tasks
    // 0 and 1 are introduced first, each with its first unwritten clause, and then task 2 with
    // clause k. The entries of the clauses used up this way are skipped when they come round.
    if (!state.introduced) {
        while (c.next_task < j) c.introduce_task(c.next_task, std::nullopt);
        c.introduce_task(j, k);
        return;
    }
    // A later clause names the task again by its reference and does not change current_task.
    std::string line = "[" + gantt_task_reference(*state.task) + "] " + c.clause_text(j, k);
    c.body->emplace_back(kind::task, text::clause_key(state.task->key, state.clauses[k].key), std::move(line));
}

// Collects, then plays the entries in order. Whatever no entry has brought in, such as a task
// without clauses, is introduced after the loop.
void write_body(GanttWriteContext& c) {
    collect_tasks(c);
    collect_entries(c);
    for (const GanttBodyEntry& e : c.entries) {
        switch (e.kind) {
            case GanttBodyEntryKind::Line: c.body->push_back(gantt::setting_statement(e.text)); break;
            case GanttBodyEntryKind::Note:
                // The note statement does not name its task, so it may be written only while that
                // task is the last one introduced.
                if (c.tasks[e.task_index].introduced && c.has_current_task && c.current_task == e.task_index) {
                    c.write_pending_note(e.task_index);
                } else {
                    // For a task not yet introduced, the flag makes introduce_task write the note
                    // straight after the task. For one that is no longer current it changes
                    // nothing, since introducing the next task has already written the note.
                    c.tasks[e.task_index].note_pending = true;
                }
                break;
            case GanttBodyEntryKind::Clause: write_clause_entry(c, e.task_index, e.clause_index); break;
        }
    }
    while (c.next_task < c.tasks.size()) c.introduce_task(c.next_task, std::nullopt);
    // No further introduction follows to write the last task's note. It must come before the
    // headings of trailing sections without tasks.
    if (c.has_current_task) c.write_pending_note(c.current_task);
    while (c.next_section < c.model->sections.size()) c.write_next_section();
}

}  // namespace

text::Statement gantt_note_statement(const GanttTask& task) {
    text::Statement s(kind::note, text::note_key(task.key), "note bottom");
    s.inner_lines = block_lines(task.note);
    // Lines that would close the block early are dropped; write_pending_note reports the loss.
    std::erase_if(s.inner_lines, [](const std::string& line) { return ends_note_block(line); });
    s.closing = "end note";
    s.opens_block = true;
    return s;
}

void GanttWriteContext::write_pending_note(std::size_t task_index) {
    GanttTaskState& state = tasks[task_index];
    // Safe to call repeatedly: introduce_task, the note entry and the end of the body may each ask
    // for the same note, and note_written lets it out once.
    if (state.task->note.empty() || state.note_written) return;
    text::Statement s = gantt_note_statement(*state.task);
    // Erasing is the only thing that changes the number of lines, so a differing count means some
    // were left out. The block is written even if none remain.
    if (s.inner_lines.size() != block_lines(state.task->note).size()) {
        add_note(*remarks, s.key, std::string(kNoteLineMessage));
    }
    body->push_back(std::move(s));
    state.note_written = true;
}

void GanttWriteContext::write_next_section() {
    const gantt::GanttSection& section = model->sections[next_section];
    // An unnamed first section gets no heading. A later unnamed one still needs "--" to part it
    // from the section before; a section named Design gives "-- Design --".
    if (next_section != 0 || !section.name.empty()) {
        body->push_back(gantt::section_statement(section, section.name.empty() ? "--" : "-- " + section.name + " --"));
    }
    // Advances even when no heading was written, otherwise the loops that call this would never
    // end.
    ++next_section;
}

std::string GanttWriteContext::clause_text(std::size_t task_index, std::size_t clause_index) {
    const GanttTaskState& state = tasks[task_index];
    const text::GanttTaskClause& clause = state.clauses[clause_index];
    // Lengths are worded here rather than in gantt_clause_text, because that function discards the
    // readable flag needed for the note.
    if (clause.kind != GanttClauseKind::Requires) return gantt_clause_text(*state.task, clause);
    bool readable = true;
    std::string out = "requires " + gantt_duration_text(state.task->duration, readable);
    if (!readable) {
        add_note(*remarks, text::clause_key(state.task->key, clause.key),
                 "the length of [" + gantt_task_reference(*state.task) +
                     "] has no whole number of units the reader takes; it is written as it stands");
    }
    return out;
}

text::TextDocument write_gantt_text(const GanttDiagramModel& m) {
    text::TextDocument plan;
    // Fetches the statement list of one part of the plan, so that each step below fills its part
    // in place.
    auto part = [&plan](text::DocumentPart p) -> std::vector<text::Statement>& {
        return text::statements_of_part(plan.parts, p);
    };
    part(text::document_part::header).emplace_back(kind::frame, "@prologue", "@startgantt");
    apply_diagram_name(plan.parts, m.diagram_name);
    if (!m.title.empty()) part(text::document_part::title).push_back(title_statement(m.title, &plan.notes));
    write_gantt_settings(part(text::document_part::settings), m);
    note_mermaid_facts(m, plan.notes);
    {
        // The context only borrows the model, the body list and the notes, and is gone before the
        // remaining parts are filled.
        GanttWriteContext context;
        context.model = &m;
        context.body = &part(text::document_part::body);
        context.remarks = &plan.notes;
        write_body(context);
    }
    part(text::document_part::decorations) = decoration_statements(m.decorations, &plan.notes);
    part(text::document_part::closing).emplace_back(kind::frame, "@epilogue", "@endgantt");
    // Comes after every part has been filled, so no statement is added once the places are
    // restored.
    text::restore_statement_places(plan, m.statement_places.data(), m.statement_places.size());
    return plan;
}

}  // namespace diagram::plantuml
