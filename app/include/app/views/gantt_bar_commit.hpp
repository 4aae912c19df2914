#pragma once

// The end of a gantt bar drag: a new start date, a new duration or a new
// place in the task list, made on a copy of the chart's model and written
// back as the document's text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "app/printing/gantt_print.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

inline constexpr char kGanttDatesUnreadable[] =
    "The bar was not moved: this chart's dates cannot be read as calendar dates";

// The start text moved by whole days; none when it does not read as a date.
std::optional<std::string> shifted_start_date(std::string_view start, std::int32_t days);
// The duration a bar dragged at its end gets, never below one day.
std::int32_t resized_duration_days(float start_day, float end_day, std::int32_t end_delta);

// Always ends the gantt gesture. A drag that never started is a click at
// its press; a move whose chart has no readable dates is refused with a
// status text.
void commit_gantt_bar_drag(AppState& app, ui2::UIContext& ui, const GanttTextPrinter& printer = gantt_text_printer());

}  // namespace app
