#pragma once

#include <cstdint>

#include "ui2/rect.hpp"

namespace diagram::layout {

// A laid-out node: its rectangle and its draw order among the nodes (larger
// draws on top; 0 when not set).
struct NodeBox : ui2::Rect {
    std::int32_t z_order = 0;

    bool operator==(const NodeBox&) const = default;
};

}  // namespace diagram::layout
