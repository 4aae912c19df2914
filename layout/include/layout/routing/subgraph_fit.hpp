#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/geometry/bounds.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"

// Subgraph boxes around their laid-out members, deepest first, and the entry
// and exit ports of subgraphs moved onto the borders of those boxes.
namespace diagram::layout {

// The user's stored geometry of one subgraph.
struct StoredSubgraphBox {
    float x = 0.0f;
    float y = 0.0f;
    bool has_position = false;
    float width = 0.0f;
    float height = 0.0f;
    bool has_size = false;
};

// Takes over what a group's override stores: its position, its size, or both.
void take_group_override(StoredSubgraphBox& box, const GroupOverride& group) noexcept;

using StoredSubgraphBoxes = std::unordered_map<std::uint32_t, StoredSubgraphBox>;
using SubgraphIdSet = std::unordered_set<std::uint32_t>;

// What a caller of the fit passes; a null pointer means not given.
struct SubgraphFitOptions {
    const SubgraphIdSet* pinned_subgraphs = nullptr;  // set by the caller: neither refitted nor placed
    const StoredSubgraphBoxes* stored_boxes = nullptr;
    const std::unordered_set<std::string>* excluded_node_names = nullptr;  // left out of every box (a drag)
    const std::unordered_map<std::string, ui2::Rect>* frozen_boxes = nullptr;  // kept when all members are left out
    std::uint32_t exempt_subgraph = 0;  // the exclusion does not apply to it; 0 none
};

// The part of the options that leaves members out of a subgraph's bounds.
struct SubgraphExclusion {
    const std::unordered_set<std::string>* excluded_node_names = nullptr;
    const std::unordered_map<std::string, ui2::Rect>* frozen_boxes = nullptr;
    std::uint32_t exempt_subgraph = 0;
};

struct SubgraphBounds {
    diagram::geometry::Bounds content{0.0f, 0.0f, 0.0f, 0.0f};  // around the member boxes taken
    bool found = false;                                         // at least one member box was taken
    bool has_excluded = false;                                  // a member or child was left out by the exclusion
};

using SubgraphDepths = std::unordered_map<std::uint32_t, std::int32_t>;

// Room kept beyond the connected members on an entry or exit port's side.
inline constexpr float kBorderPortRoom = 42.0f;

// Insets of a frame: above the content (label band included) and on the other sides.
struct SubgraphInsets {
    float top = 0.0f;
    float pad = 0.0f;
};
SubgraphInsets subgraph_insets(const LayoutConfig& config, float label_band);
// The subgraph's frame around the content: its insets (its own measured label
// band, else the configuration's) and at least its minimum width, widened
// evenly on both sides.
ui2::Rect padded_group_box(const diagram::geometry::Bounds& content, const LayoutConfig& config,
                           const DiagramSubgraph& subgraph);

// Ancestors of every subgraph, at most 32, so a cycle of parents ends there.
SubgraphDepths subgraph_depths(std::span<const DiagramSubgraph> subgraphs);
// Indexes into the list, deepest first; equal depths keep the list order.
std::vector<std::size_t> subgraphs_deepest_first(std::span<const DiagramSubgraph> subgraphs,
                                                 const SubgraphDepths& depths);
const StoredSubgraphBox* find_stored_box(const StoredSubgraphBoxes* stored, std::uint32_t id);
SubgraphBounds subgraph_member_bounds(const DiagramGraph& graph, const DiagramSubgraph& subgraph,
                                      const LayoutResult& result, const SubgraphExclusion& exclusion);
// The smallest box holding the computed box and the stored one, at least the minimum size.
ui2::Rect merge_stored_box(const ui2::Rect& computed, const StoredSubgraphBox& stored, glm::vec2 minimum);
void fit_subgraph_box(const DiagramGraph& graph, const DiagramSubgraph& subgraph, const LayoutConfig& config,
                      LayoutResult& result, const SubgraphExclusion& exclusion, const StoredSubgraphBox* stored);
void place_empty_subgraph_box(const DiagramSubgraph& subgraph, const LayoutConfig& config, LayoutResult& result,
                              const SubgraphBounds& bounds, const SubgraphExclusion& exclusion);
void fit_member_boxes(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                      const SubgraphFitOptions& options);

// Places framed subgraphs without members or children in rows of slots,
// inside their parent's box or below the content; true when a box was written.
bool place_empty_framed_subgraphs(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                                  const StoredSubgraphBoxes* stored, const SubgraphIdSet* pinned);

// Every subgraph's box, then the border ports; what the layouts call after
// their engine placed the nodes.
void fit_subgraph_boxes(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                        const SubgraphFitOptions& options);
// Fits the frames around their members' current boxes again, the stored
// boxes kept; a node that stands for a subgraph takes its new box.
void refit_subgraph_frames(const DiagramGraph& graph, LayoutResult& result, const LayoutConfig& config,
                           const StoredSubgraphBoxes& stored);
// Centres every entry and exit port node on its subgraph's border.
void place_border_ports(const DiagramGraph& graph, LayoutResult& result);

}  // namespace diagram::layout
