#pragma once

// Rectangle geometry between a hit test and a model command: what a marquee
// selects, snapping, the lines alignment guides come from and the rectangle
// a resize corner drags out.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/interaction/alignment_lines.hpp"
#include "diagram/interaction/hit_test.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/input/cursor_kind.hpp"

namespace diagram::interaction {

using NameSet = std::unordered_set<std::string>;

// With a degenerate marquee nothing. Names the predicate holds for must lie
// inside the marquee; the others only touch it. Edges count.
NameSet collect_marquee_nodes(const RectMap& rects, glm::vec2 min, glm::vec2 max,
                              const std::function<bool(std::string_view)>& must_contain);

// Named subgraphs other than concurrency lanes that have a box; the first of
// a repeated name keeps its entry.
RectMap subgraph_bounds_by_name(const DiagramGraph& graph, const SubgraphBoxMap& boxes);

// Each coordinate to the nearest multiple of the cell, halves away from
// zero; a cell of 0 or less leaves the point as it is.
glm::vec2 snap_to_grid(glm::vec2 point, float cell) noexcept;

// Left, right and centre lines of every rectangle not skipped, and top,
// bottom and middle lines.
AlignmentLines alignment_lines(const RectMap& rects, const NameSet& skip);

std::vector<GuideLine> guides_to_screen(const std::vector<GuideLine>& guides, const render::RenderViewport& viewport);

// The origin a corner drag moves to by the pointer delta.
glm::vec2 resize_origin(Corner corner, glm::vec2 origin, glm::vec2 delta) noexcept;
// The opposite corner stays; the pointer becomes the dragged corner. Below
// the minimum the size is the minimum, still held at the opposite corner.
std::pair<glm::vec2, glm::vec2> resize_rect(Corner corner, glm::vec2 origin, glm::vec2 size, glm::vec2 pointer,
                                            glm::vec2 minimum) noexcept;
ui2::input::CursorKind resize_cursor(Corner corner) noexcept;

}  // namespace diagram::interaction
