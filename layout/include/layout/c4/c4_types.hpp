#pragma once

// The placement tables of one C4 layout run, keyed by alias.
// Stand-in until the measuring records land; replaced by their header.

#include <string>
#include <unordered_map>

#include "diagram/c4/c4_drawing.hpp"
#include "ui2/rect.hpp"

namespace diagram::layout::c4 {

struct C4ElementPlacement {
    ui2::Rect box;
    diagram::c4::C4TextBlock header;
    diagram::c4::C4TextBlock label;
    diagram::c4::C4TextBlock body;
};

struct C4BoundaryHeader {
    diagram::c4::C4TextBlock text;
    float header_height = 0.0f;
    float label_width = 0.0f;
    float min_width = 0.0f;
};

struct C4BoundaryPlacement {
    ui2::Rect box;
    C4BoundaryHeader header;
};

struct C4PlacementTables {
    std::unordered_map<std::string, C4ElementPlacement> elements;
    std::unordered_map<std::string, C4BoundaryPlacement> boundaries;
    std::unordered_map<std::string, ui2::Rect> boxes;
};

}  // namespace diagram::layout::c4
