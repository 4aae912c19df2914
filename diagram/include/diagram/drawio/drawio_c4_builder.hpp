#pragma once

// One draw.io page's cells as a C4 model: elements and boundaries with slug
// ids, boundary membership from parents and geometry, relationship
// directions from the drawing, and the page's C4 level.

#include <string>
#include <vector>

#include "diagram/c4/c4_macros.hpp"
#include "diagram/c4/c4_model.hpp"
#include "diagram/drawio/drawio_cells.hpp"

namespace diagram::drawio {

struct C4ImportResult {
    c4::C4DiagramModel model;
    c4::C4Level c4_kind = c4::C4Level::context;
    std::vector<std::string> warnings;
};

C4ImportResult build_c4_model(const std::vector<DrawioCell>& cells);

}  // namespace diagram::drawio
