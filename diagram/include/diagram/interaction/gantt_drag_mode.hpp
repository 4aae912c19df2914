#pragma once

#include <cstdint>

namespace diagram::interaction {

// What a gantt bar drag does; stored numbers are kept.
enum class GanttDragMode : std::uint8_t { none = 0, move = 1, resize_end = 2, move_milestone = 3, reorder = 4 };

}  // namespace diagram::interaction
