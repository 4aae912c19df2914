#pragma once

#include <cstdint>
#include <unordered_map>

#include "diagram/layout/route_geometry.hpp"
#include "model/drawing_names.hpp"

namespace diagram::layout {

using NodeShapeMap = std::unordered_map<std::uint32_t, model::NodeShape>;

// Fits each route's ends onto its boxes' borders: end runs that slide along
// a side are trimmed, a perpendicular stub is added at the source (7.5, or
// 0.4 of a short first segment) and at an oblique target entry (20, 26 for
// slanted outlines), and the faces used go into ends. Without ends the
// nearest box centres stand for the end nodes. Self-loops, edges in skip and
// ends without a box or a shape stay as they are.
void attach_route_ends_to_outlines(LayoutResult& layout, const NodeBoxMap& boxes, const EdgeIdSet& skip,
                                   EdgeEndMap* ends, const NodeShapeMap& shapes);

}  // namespace diagram::layout
