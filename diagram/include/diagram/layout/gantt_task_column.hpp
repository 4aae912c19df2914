#pragma once
// The columns of the PlantUML gantt task table.

#include <cstdint>

namespace diagram::layout::gantt::puml {

enum class TaskColumn : std::uint8_t { Task = 0, Start = 1, End = 2, Duration = 3 };

}  // namespace diagram::layout::gantt::puml
