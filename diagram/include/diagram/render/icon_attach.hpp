#pragma once

// Route ends at nodes drawn as an icon: an icon fills only part of its box,
// so edges are moved onto its frame or its label, keeping routes orthogonal
// with small jogs.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/node_shape.hpp"

namespace diagram {
class DiagramGraph;
namespace layout {
class ITextMetrics;
class LayoutOverrides;
struct LayoutResult;
}  // namespace layout
}  // namespace diagram

namespace diagram::render {

struct IconNodeAnchor {
    std::uint32_t node_id = 0;
    ui2::Rect media;
    ui2::Rect label;
    bool circle = false;
};

// Where an end at `end`, left towards `neighbour`, meets the icon or its
// label; the end itself when neither has an area.
glm::vec2 icon_attach_point(const IconNodeAnchor& anchor, glm::vec2 end, glm::vec2 neighbour) noexcept;

// Moves the first or last point onto the anchor; an end pushed off its
// segment's line gets a jog a third along the segment.
void attach_route_end(std::vector<glm::vec2>& route, const IconNodeAnchor& anchor, bool at_start);

// Every route touching a framed icon node, after layout. overrides may be null.
void attach_edges_to_icons(const DiagramGraph& graph, layout::LayoutResult& layout,
                           const layout::ITextMetrics& base_font, const layout::LayoutOverrides* overrides);

}  // namespace diagram::render
