/*
 * Writes the section, task and click lines of a Mermaid gantt chart and notes what each task
 * loses. Names are settled first: plan_task_names walks the whole model and decides which ids can
 * be written and what name a reader will give each task, since a reference may point to a task
 * further down. write_gantt_sections then walks the tasks again in the same order, takes the plans
 * by a running index and builds each line with the helpers for start, end and length. Both walks
 * must visit the same tasks in the same order and carry the previous name along in the same way.
 */
#include "gantt_writer_tasks.hpp"

#include "diagram/classdiag/declaration_keywords.hpp"
#include "diagram/gantt/gantt_text.hpp"
#include "diagram/mermaid/gantt_writer.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace diagram::mermaid {

using gantt::ConstrainedEnd;
using gantt::GanttDependency;
using gantt::GanttDiagramModel;
using gantt::GanttDurationPart;
using gantt::GanttTask;
using text::Statement;

// A name is refused when the reader would take it apart or for something else: white space and
// commas separate words and items, "%%" opens a comment, and a bare tag such as "crit" would be
// read as a tag. "crit1" is accepted.
bool mermaid_writes_task_name(std::string_view name) noexcept {
    if (name.empty() || name.find_first_of(" \t\r\n,") != std::string_view::npos) return false;
    if (name.find("%%") != std::string_view::npos) return false;
    for (std::string_view tag : {"done", "active", "crit", "milestone", "vert"}) {
        if (name == tag) return false;
    }
    return true;
}

// Only two links can be stated: "after", from the other task's end to this one's start, and
// "until", from the other task's start to this one's end. Any offset in days or weeks, or counting
// in working days, makes a link unstatable.
bool mermaid_states_constraint(const GanttDependency& c) noexcept {
    if (c.task.empty() || c.days != 0 || c.weeks != 0 || c.working_days) return false;
    return c.constrains == ConstrainedEnd::Start ? c.at_end : !c.at_end;
}

// The keyword is written once and the names follow it: links to a and b give "after a b". Links
// for the other side, or that Mermaid cannot state, are skipped, and the result is empty when none
// is left; callers test for that. A null map writes the ids unchanged.
std::string gantt_constraint_list(std::string_view keyword, const GanttTask& task, ConstrainedEnd side,
                                  const std::unordered_map<std::string, std::string>* read_back_names) {
    std::string out;
    for (const GanttDependency& c : task.dependencies) {
        if (c.constrains != side || !mermaid_states_constraint(c)) continue;
        if (out.empty()) out = keyword;
        out.push_back(' ');
        const std::string* name = &c.task;
        if (read_back_names) {
            if (const auto it = read_back_names->find(c.task); it != read_back_names->end()) name = &it->second;
        }
        out += *name;
    }
    return out;
}

std::string gantt_date_text(const GanttDiagramModel& model, std::string_view date) {
    const std::optional<std::int64_t> moment = gantt::parse_iso_datetime(date);
    if (!moment) return std::string(date);
    std::string formatted = gantt::format_date(*moment, model.date_format);
    // The formatted date is used only if it parses back to the same moment. With a format that
    // holds only the day, 14:30 would come back as midnight, so the stored text is returned
    // instead. Text that is not an ISO date is passed through unchanged.
    if (gantt::parse_date(formatted, model.date_format) == moment) return formatted;
    return std::string(date);
}

namespace {

// A PlantUML task with no start of its own starts with the project.
bool starts_at_project_start(const GanttDiagramModel& model, const GanttTask& task) noexcept {
    return model.is_plantuml() && task.start_kind == gantt::TaskStartKind::Fresh;
}

}  // namespace

// A line has room for one start, so a date wins over the project start, and both win over an
// "after" list. An empty result means that the model states no start that can be written.
std::string gantt_stated_start(const GanttDiagramModel& model, const GanttTask& task,
                               const std::unordered_map<std::string, std::string>* read_back_names) {
    if (task.start_kind == gantt::TaskStartKind::Date) return gantt_date_text(model, task.start_text);
    if (starts_at_project_start(model, task) && !model.project_start.empty()) {
        return gantt_date_text(model, model.project_start);
    }
    return gantt_constraint_list("after", task, ConstrainedEnd::Start, read_back_names);
}

std::string gantt_task_start(const GanttDiagramModel& model, const GanttTask& task, std::string_view previous_name,
                             const std::unordered_map<std::string, std::string>* read_back_names) {
    std::string start = gantt_stated_start(model, task, read_back_names);
    // A name can be written only next to a start, so a task that merely follows the previous one
    // gets that said outright. If the previous task has no name to refer to, the result stays
    // empty and plan_task_names drops this task's name.
    if (start.empty() && !previous_name.empty()) return "after " + std::string(previous_name);
    return start;
}

// Several parts are added up in the smallest of their units, because a task line takes a single
// length: 1 day and 12 hours are 129,600,000 ms, divided by 3,600,000 ms that is "36h". A unit
// without a fixed length in milliseconds cannot be added, so then only the first part is written,
// and mixes_calendar_lengths finds the same case for the note.
std::string gantt_duration_text(const std::vector<GanttDurationPart>& parts) {
    if (parts.empty()) return {};
    auto part_text = [](const GanttDurationPart& p) {
        return gantt::format_number(p.amount) + std::string(gantt::time_unit_letter(p.unit));
    };
    if (parts.size() == 1) return part_text(parts[0]);
    double total = 0;
    const GanttDurationPart* smallest = nullptr;
    double smallest_ms = 0;
    for (const GanttDurationPart& p : parts) {
        const std::optional<double> ms = gantt::time_unit_milliseconds(p.unit);
        if (!ms) return part_text(parts[0]);
        total += p.amount * *ms;
        if (!smallest || *ms < smallest_ms) {
            smallest = &p;
            smallest_ms = *ms;
        }
    }
    return gantt::format_number(total / smallest_ms) + std::string(gantt::time_unit_letter(smallest->unit));
}

namespace {

// Only Written puts the id in the line. Default is an id equal to the name the reader would
// generate anyway, Empty is a task without an id, Dropped is an id that has no start to stand
// beside, and Unwritable is one that mermaid_writes_task_name refuses.
enum class NameUse : std::uint8_t { Written, Default, Empty, Dropped, Unwritable };

// How one task's name goes into the text, and the name a reader of the text
// gives the task.
struct NamePlan {
    NameUse use = NameUse::Written;
    std::string read_back;
};

// The name decisions of all tasks in document order. A dropped name reads
// back as a generated one: references to it are written with that name.
struct TaskNames {
    // One plan per task, in the order of the sections and their tasks; the index is the only link
    // between a plan and its task.
    std::vector<NamePlan> plans;
    // From a task's own id to the name it reads back as, for dropped and unwritable ids only.
    std::unordered_map<std::string, std::string> renamed;
};

bool mixes_calendar_lengths(const std::vector<GanttDurationPart>& parts) {
    return parts.size() > 1 && std::any_of(parts.begin(), parts.end(), [](const GanttDurationPart& p) {
               return !gantt::time_unit_milliseconds(p.unit).has_value();
           });
}

bool is_keyword(std::string_view name) {
    const auto words = gantt_keywords();
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return parser::iequals_ascii(name, w); });
}

// The name by which the next task can refer to this one with "after": none
// when the task has no name of its own.
std::string_view previous_name_of(const GanttTask& task, const NamePlan& plan) {
    return task.id.empty() ? std::string_view() : std::string_view(plan.read_back);
}

// auto_count follows the reader's numbering: each task whose line has no name uses up the next
// generated name. Take a task without an id, then a and b, none with a start of its own. The first
// uses up name 1 and leaves no previous name, so a is dropped and reads back as name 2; b can then
// be written, with "after" and name 2.
TaskNames plan_task_names(const GanttDiagramModel& model) {
    TaskNames names;
    std::uint64_t auto_count = 0;
    std::string previous;
    for (const gantt::GanttSection& section : model.sections) {
        for (const GanttTask& task : section.tasks) {
            NamePlan plan;
            const std::string fallback = gantt::mermaid_default_task_name(auto_count + 1);
            // The id matches only when it is exactly the next generated name. The same kind of
            // name at another position goes through the checks below like any other id.
            if (task.id == fallback) {
                plan.use = NameUse::Default;
                ++auto_count;
                plan.read_back = task.id;
            } else if (task.id.empty()) {
                plan.use = NameUse::Empty;
                ++auto_count;
                plan.read_back = fallback;
            } else if (!mermaid_writes_task_name(task.id)) {
                plan.use = NameUse::Unwritable;
                ++auto_count;
                plan.read_back = fallback;
                names.renamed.emplace(task.id, fallback);
            } else if (!gantt_task_start(model, task, previous).empty()) {
                // The test above only asks whether there is a start at all, so it can use the ids
                // as they are while the renaming map is still incomplete.
                plan.read_back = task.id;
            } else {
                plan.use = NameUse::Dropped;
                ++auto_count;
                plan.read_back = fallback;
                // With duplicate ids emplace keeps the first entry, so references go to the first
                // task that lost the name.
                names.renamed.emplace(task.id, fallback);
            }
            // Copied before the plan is moved away, since previous_name_of returns a view into it.
            previous = std::string(previous_name_of(task, plan));
            names.plans.push_back(std::move(plan));
        }
    }
    // A name that another task still writes keeps referring to that task.
    std::size_t n = 0;
    // This needs a pass of its own because the task that keeps the name may come after the one
    // that lost it. If the first of two tasks called a is dropped and the second is written, the
    // entry for a is removed and references stay "a".
    for (const gantt::GanttSection& section : model.sections) {
        for (const GanttTask& task : section.tasks) {
            const NameUse use = names.plans[n++].use;
            if (use == NameUse::Written || use == NameUse::Default) names.renamed.erase(task.id);
        }
    }
    return names;
}

void note(text::TextDocument& document, const GanttTask& task, std::string_view message) {
    text::WriteNote n;
    n.subject = text::task_key(task.key);
    n.message = std::string(message);
    document.notes.push_back(std::move(n));
}

// What a task holds that only PlantUML gantt text states.
void note_task_losses(text::TextDocument& document, const GanttDiagramModel& model, const GanttTask& task) {
    const bool lost_constraint = std::any_of(task.dependencies.begin(), task.dependencies.end(),
                                             [](const GanttDependency& c) { return !mermaid_states_constraint(c); });
    // Only links that are written at all count here, so a link already lost does not also get a
    // note about its style.
    const bool lost_style = std::any_of(task.dependencies.begin(), task.dependencies.end(), [](const GanttDependency& c) {
        return mermaid_states_constraint(c) && !c.link_style.empty();
    });
    // Completion is -1 when none is set, so 0 percent still counts as a loss. The first row is for
    // a task that would start with the project in a chart whose project start is empty.
    const std::pair<bool, std::string_view> losses[] = {
        {starts_at_project_start(model, task) && model.project_start.empty(), kGanttNoStartMessage},
        {lost_constraint, kGanttConstraintMessage},
        {lost_style, kGanttLinkStyleMessage},
        {!task.resources.empty(), kGanttResourcesMessage},
        {task.completion != -1, kGanttCompletionMessage},
        {!task.colour.empty(), kGanttColourMessage},
        {!task.pauses.empty(), kGanttPausesMessage},
        {!task.note.empty(), kGanttNoteMessage},
        {task.deleted, kGanttDeletedMessage},
        {!task.same_row_as.empty(), kGanttSameRowMessage},
    };
    for (const auto& [lost, message] : losses) {
        if (lost) note(document, task, message);
    }
}

// The name ends at the first colon where the text is read, and a line break
// would end the line: both are left out. A task left without a name, which
// the reader refuses, is written under its id, or else its key.
std::string readable_name(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (const char c : text) {
        // "Phase 1: a" becomes "Phase 1 a": the colon goes without a space in its place, while a
        // line break turns into one.
        if (c == ':') continue;
        name += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return std::string(util::trim_ascii(name));
}

std::string written_task_label(const GanttTask& task) {
    // Each candidate is judged after cleaning, so a label of just ":" counts as empty and the id
    // is tried next.
    for (const std::string* text : {&task.label, &task.id, &task.key}) {
        std::string name = readable_name(*text);
        if (!name.empty()) return name;
    }
    return "task";
}

// The order of items is the one read_task_data expects: tags, then id, start and end. The reader
// tells the last three apart only by their number, so each branch must keep that number right.
std::string task_line(const GanttDiagramModel& model, const GanttTask& task, const NamePlan& plan,
                      std::string_view previous, const TaskNames& names) {
    std::vector<std::string> items;
    if (task.has_flag(gantt::kTaskActive)) items.emplace_back("active");
    if (task.has_flag(gantt::kTaskDone)) items.emplace_back("done");
    if (task.has_flag(gantt::kTaskCritical)) items.emplace_back("crit");
    if (task.has_flag(gantt::kTaskMilestone)) items.emplace_back("milestone");
    if (task.vert) items.emplace_back("vert");
    if (plan.use == NameUse::Written) {
        // Id and start always go in together. The start is not empty here, because the plan chose
        // Written after the same call with the same previous name, and renaming changes the names
        // in a list but not whether there is one.
        items.push_back(task.id);
        items.push_back(gantt_task_start(model, task, previous, &names.renamed));
    } else {
        // Without an id no "after" for the previous task is added, as following it is what the
        // reader assumes when no start is given.
        std::string start = gantt_stated_start(model, task, &names.renamed);
        if (!start.empty()) items.push_back(std::move(start));
    }
    // An "until" list takes the place of an end date or length, as there is one item for the end.
    std::string end = gantt_constraint_list("until", task, ConstrainedEnd::End, &names.renamed);
    if (end.empty()) {
        end = task.end_kind == gantt::TaskEndKind::Date ? gantt_date_text(model, task.end_text)
                                                        : gantt_duration_text(task.duration);
    }
    // Pushed even when empty: without it a lone start would be the last item and be read as the
    // end.
    items.push_back(std::move(end));

    std::string line = written_task_label(task);
    // A label that is nothing but a keyword, in any case, gets its colon right after it, so
    // "title" is written "title:" and not with the space that follows the keyword in a title
    // statement. Other labels get " :".
    line += is_keyword(line) ? ":" : " :";
    line += gantt::join_texts(items, ", ");
    return line;
}

// Under the name the text gives the task, also where its own name is left
// out: the reader names it so.
void append_click_lines(std::vector<Statement>& out, const GanttTask& task, const std::string& name) {
    for (const gantt::GanttTaskLink& link : task.links) {
        std::string line = "click " + name;
        text::append_click_href(line, link.url, {}, {});
        out.emplace_back(gantt::gantt_statement_kind::click, text::click_key(task.key), std::move(line));
    }
    if (!task.click_callback.empty()) {
        // The callback has its line breaks stripped, because the statement has to stay on one
        // line.
        out.emplace_back(gantt::gantt_statement_kind::click, text::click_key(task.key),
                         "click " + name + " call " + strip_line_breaks(task.click_callback));
    }
}

}  // namespace

void write_gantt_sections(text::TextDocument& document, const GanttDiagramModel& model) {
    std::vector<Statement>& body = text::statements_of_part(document.parts, text::document_part::body);
    std::vector<Statement>& clicks = text::statements_of_part(document.parts, text::document_part::interactions);
    // All names are planned before the first line is written, so that an "after" or "until" can
    // use the read-back name of a later task.
    const TaskNames names = plan_task_names(model);
    std::size_t n = 0;
    std::string previous;
    for (const gantt::GanttSection& section : model.sections) {
        if (!section.name.empty()) {
            body.push_back(gantt::section_statement(section, "section " + section.name));
        } else if (&section != &model.sections.front()) {
            // No heading is written for an unnamed section, so its tasks fall under the one
            // before; the note says so. The first section needs neither. This n hides the task
            // index inside the block and leaves it unchanged.
            text::WriteNote n;
            n.subject = text::section_key(section.key);
            n.message = std::string(kGanttUnnamedSectionMessage);
            document.notes.push_back(std::move(n));
        }
        for (const GanttTask& task : section.tasks) {
            // Advances once per task, across section borders, just as the plans were added.
            const NamePlan& plan = names.plans[n++];
            body.push_back(gantt::task_statement(task, task_line(model, task, plan, previous, names)));
            if (mixes_calendar_lengths(task.duration)) note(document, task, kGanttMixedLengthMessage);
            if (plan.use == NameUse::Dropped) note(document, task, kGanttDroppedNameMessage);
            if (plan.use == NameUse::Unwritable) note(document, task, kGanttUnwritableNameMessage);
            if (task.label.find(':') != std::string::npos) note(document, task, kGanttColonInNameMessage);
            if (util::trim_ascii(task.label).empty()) note(document, task, kGanttNamelessTaskMessage);
            note_task_losses(document, model, task);
            append_click_lines(clicks, task, plan.read_back);
            // Updated only after the line is built, since task_line needs the name of the task
            // before. It is not reset at a new section, which matches plan_task_names.
            previous = std::string(previous_name_of(task, plan));
        }
    }
}

}  // namespace diagram::mermaid
