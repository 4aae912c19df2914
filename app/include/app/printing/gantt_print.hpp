#pragma once

// Printing a gantt chart as text in a dialect, checked by reading the
// printed text back.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/write_result.hpp"

namespace app {

inline constexpr std::string_view kGanttNotWrittenMessage =
    "gantt charts are not written as text in this dialect yet; the text is left as it is";
inline constexpr std::string_view kGanttDoesNotReadBackMessage = "the written text does not read back";
inline constexpr std::string_view kGanttWritesDifferentlyMessage = "the written text writes itself differently";

// Prints a chart in a dialect; an empty text where nothing was written.
using GanttTextPrinter =
    std::function<diagram::text::TextWriteResult(const diagram::gantt::GanttDiagramModel&, diagram::text::Dialect)>;

// The gantt writers of both dialects, the chart's kept lines in place.
GanttTextPrinter gantt_text_printer();

// The printed text with its notes. A text that is not there, or that does
// not read back, comes with a WriteRefused note and must not replace the
// text the chart was read from; one that reads back but prints differently
// gets a notation note.
diagram::text::TextWriteResult print_gantt_model(const diagram::gantt::GanttDiagramModel& model,
                                                 diagram::text::Dialect dialect,
                                                 const GanttTextPrinter& printer = gantt_text_printer());

// Whether a note of the result refuses the write.
bool gantt_write_refused(const diagram::text::TextWriteResult& written) noexcept;

// A chart written back as text in a dialect, its kept lines in place; the
// name goes onto "@startgantt" in PlantUML and is a note in Mermaid.
diagram::text::TextWriteResult rewrite_reading(const diagram::gantt::GanttDiagramModel& reading,
                                               diagram::text::Dialect dialect);

// Whether a written text reads back without error, to the same chart when
// written in the chart's own dialect, and writes itself again unchanged.
// Nothing when it does; else one "not reproducible: " note.
std::optional<diagram::text::WriteNote> check_gantt_round_trip(const diagram::gantt::GanttDiagramModel& reading,
                                                               const std::string& text,
                                                               diagram::text::Dialect dialect);

// rewrite_reading with the round-trip check's note after the writer's; the
// text is returned in every case.
diagram::text::TextWriteResult rewrite_reading_checked(const diagram::gantt::GanttDiagramModel& reading,
                                                       diagram::text::Dialect dialect);

}  // namespace app
