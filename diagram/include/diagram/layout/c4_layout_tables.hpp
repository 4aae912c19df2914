#pragma once

// The alias-keyed tables one C4 layout fills while it measures and places:
// element boxes with their texts, boundary boxes with their headers, note
// boxes.

#include <string>
#include <unordered_map>

#include "diagram/c4/c4_drawing.hpp"
#include "ui2/rect.hpp"

namespace diagram::layout::c4 {

// x and y are 0 after measuring; placement moves the box.
struct C4ElementPlacement {
    ui2::Rect box;
    diagram::c4::C4TextBlock header;  // stereotypes and type line, size 12
    diagram::c4::C4TextBlock label;   // size 16
    diagram::c4::C4TextBlock body;    // description and properties; the label of a plain PlantUML element
};

struct C4BoundaryHeader {
    diagram::c4::C4TextBlock text;  // its height is the text height
    float header_height = 0.0f;     // the configured header height plus the text height
    float label_width = 0.0f;       // 0 without text
    float min_width = 0.0f;         // label_width and the header padding on both sides; 0 without text
};

struct C4BoundaryPlacement {
    ui2::Rect box;
    C4BoundaryHeader header;
};

struct C4PlacementTables {
    std::unordered_map<std::string, C4ElementPlacement> elements;
    std::unordered_map<std::string, C4BoundaryPlacement> boundaries;
    std::unordered_map<std::string, ui2::Rect> boxes;  // notes, by note key
};

using C4ElementLayoutTable = std::unordered_map<std::string, diagram::c4::C4ElementTextLayout>;
using C4BoundaryLayoutTable = std::unordered_map<std::string, C4BoundaryHeader>;

}  // namespace diagram::layout::c4
