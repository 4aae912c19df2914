#pragma once

#include <cstdint>

// How a C4 relationship is drawn: the macro's variant and the layout
// direction of a directional macro (Rel_D, Rel_Up, ...).
namespace structure {

enum class C4RelationDirection : std::uint8_t { Forward, Back, Neighbor, BackNeighbor };

enum class C4LayoutDirection : std::uint8_t { None, Down, Up, Left, Right };

}  // namespace structure
