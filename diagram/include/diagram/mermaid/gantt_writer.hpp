#pragma once
// Writes a gantt chart as Mermaid gantt statements: the header, title and
// settings, the calendar lines, the sections with their task lines, and the
// click lines. What Mermaid text cannot state is left out and noted.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/writer_core.hpp"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::mermaid {

inline constexpr std::string_view kGanttMixedLengthMessage =
    "a length of months or years beside another term keeps its first term";
inline constexpr std::string_view kGanttDroppedNameMessage = "the id of a task no task with an id precedes is dropped";
inline constexpr std::string_view kGanttUnwritableNameMessage =
    "a task id with a blank, a comma or \"%%\", or that is a tag word, is replaced by a generated one";
inline constexpr std::string_view kGanttColonInNameMessage =
    "a colon cannot stand in a task's name: it is left out";
inline constexpr std::string_view kGanttNamelessTaskMessage = "a task without a name is written under its id";
inline constexpr std::string_view kGanttNoStartMessage =
    "a task that starts with the project, which has no start date, is written to start after the task before it";
inline constexpr std::string_view kGanttUnnamedSectionMessage =
    "a section without a name joins the section before it";
inline constexpr std::string_view kGanttConstraintMessage =
    "a constraint other than after a task's end or until a task's start is dropped";
inline constexpr std::string_view kGanttLinkStyleMessage = "the link style of a constraint is dropped";
inline constexpr std::string_view kGanttResourcesMessage = "the resources of a task are dropped";
inline constexpr std::string_view kGanttCompletionMessage = "the completion of a task is dropped";
inline constexpr std::string_view kGanttColourMessage = "the colour of a task is dropped";
inline constexpr std::string_view kGanttPausesMessage = "the pause days of a task are dropped";
inline constexpr std::string_view kGanttNoteMessage = "the note of a task is dropped";
inline constexpr std::string_view kGanttDeletedMessage = "a deleted task is written as an ordinary task";
inline constexpr std::string_view kGanttSameRowMessage = "a task's shared row is dropped";

// The document of statements; the caller renders it with the trivia.
text::TextDocument write_gantt_text(const gantt::GanttDiagramModel& model);

// The "excludes", "includes", "weekday", "weekend", "inclusiveEndDates" and
// "todayMarker" lines, in that order, each only when it says something.
void write_gantt_calendar_settings(std::vector<text::Statement>& out, const gantt::GanttDiagramModel& model);

// Whether the name can stand as a task id in a Mermaid task line and in
// "after"/"until" lists: not empty, no blank, line break, comma or "%%", and
// not a tag word.
bool mermaid_writes_task_name(std::string_view name) noexcept;

// Whether Mermaid can state the constraint: "after" a named task's end for a
// start, "until" a named task's start for an end, with no offset.
bool mermaid_states_constraint(const gantt::GanttDependency& constraint) noexcept;

// The keyword and the names of the task's constraints on that side which
// Mermaid can state, blank-separated; empty when there are none. A name found
// in `read_back_names` is written as the name the text gives that task.
std::string gantt_constraint_list(std::string_view keyword, const gantt::GanttTask& task, gantt::ConstrainedEnd side,
                                  const std::unordered_map<std::string, std::string>* read_back_names = nullptr);

// The start the task states itself: its start date, its "after" list, or,
// for a task of a PlantUML chart that gives none, the project's start date.
std::string gantt_stated_start(const gantt::GanttDiagramModel& model, const gantt::GanttTask& task,
                               const std::unordered_map<std::string, std::string>* read_back_names = nullptr);

// The start item of a line that names its task: the "after" list, or the
// start date, or "after" the previous task (by `previous_name`, the name the
// text gives it; empty when there is no previous task or it has no name).
std::string gantt_task_start(const gantt::GanttDiagramModel& model, const gantt::GanttTask& task,
                             std::string_view previous_name,
                             const std::unordered_map<std::string, std::string>* read_back_names = nullptr);

// An ISO date written by the model's dateFormat when that reads back to the
// same moment; any other text as it stands.
std::string gantt_date_text(const gantt::GanttDiagramModel& model, std::string_view date);

// "3d"; several parts as one total in the smallest unit ("36h"); with a
// month or year part among several, the first part alone.
std::string gantt_duration_text(const std::vector<gantt::GanttDurationPart>& parts);

}  // namespace diagram::mermaid
