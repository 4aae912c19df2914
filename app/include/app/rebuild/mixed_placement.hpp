#pragma once

// Where the parts of a mixed view go on the one canvas: a composite graph
// in which a part is one opaque box (a part with frames or nodes of its
// own) or its loose element nodes, laid out with the view's engine or kept
// at the stored positions, then written back into every part.

#include <vector>

#include <glm/vec2.hpp>

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/mixed_edges.hpp"
#include "app/rebuild/mixed_state.hpp"
#include "app/rebuild/view_rebuild.hpp"

namespace app::detail {

// Composite node names.
inline constexpr std::string_view kContainerNodePrefix = "region:";
inline constexpr std::string_view kElementNodePrefix = "element:";

// A part that has frames, or nodes that draw no element of it, or elements
// without a box, is placed whole; any other part by its element nodes.
bool is_container_part(const MixedPart& part, const ElementNodeMap& elements);

// Moves the part's drawn layout, its stored positions and its optional
// layered record by the offset; the base layout becomes a copy of the drawn
// one, without the routes of edges marked for routing again.
void translate_region_state(FlowchartState& state, glm::vec2 offset);

// Places the parts (their bounds set around their layouts). With relayout
// the composite is laid out by the view's engine, the stored positions
// passed on as fixed positions; without, the parts stay where they are and
// only the composite's edges are routed. The routes of relationships
// between element nodes go into restored, a stored route winning. False
// when the layout failed (kept in the build's slot) or its answer is still
// pending: no part is changed then. A part without a diagram throws
// std::logic_error; an engine that leaves a node unplaced std::runtime_error.
bool place_mixed_regions(std::vector<MixedPart>& parts, const std::vector<ElementNodeMap>& maps,
                         const ElementPartIndex& part_of_element, const ViewRebuild& rebuild, bool relayout,
                         StoredLinkRoutes& restored);

}  // namespace app::detail
