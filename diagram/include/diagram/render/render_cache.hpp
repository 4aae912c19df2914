#pragma once

// What one canvas view keeps from frame to frame: laid-out rich labels,
// placed edge labels, and per view the node draw order, the edge bounds and an
// index of where the nodes and edges lie.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/activity_structure.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/render/edge_path.hpp"
#include "diagram/render/label_spreading.hpp"
#include "diagram/render/scene_index.hpp"
#include "diagram/style/rich_text_cache.hpp"
#include "ui2/text/rich_text.hpp"

namespace diagram::render {

// A route's bounding box with enough of the route to tell when it moved.
struct CachedEdgeBounds {
    geometry::Bounds box;
    std::size_t count = 0;
    glm::vec2 first{0.0f};
    glm::vec2 middle{0.0f};
    glm::vec2 last{0.0f};
};

using EdgeBoundsCache = std::unordered_map<std::uint32_t, CachedEdgeBounds>;

struct ViewRenderState {
    bool valid = true;
    std::vector<std::pair<std::int32_t, std::uint32_t>> order_scratch;
    std::vector<std::uint32_t> draw_order;
    EdgeBoundsCache edge_bounds;
    std::uint64_t order_signature = 0;  // of the order keys the draw order was sorted from
    std::vector<std::pair<std::uint32_t, CachedEdgeBounds>> edge_bounds_by_index;  // edge id and its bounds
    // Built by a culled draw from the draw order and routes above, and trusted
    // until they are dropped.
    SceneIndex scene_index;
};

struct RenderCache {
    RichTextCache labels;
    ViewRenderState view_state;
    std::vector<ui2::text::RichTextSpan> span_scratch;
    std::vector<std::string> line_scratch;  // lines of plain labels
    std::vector<EdgeLabelSlot> label_candidates;
    std::vector<std::uint32_t> labelled_edges;
    PlacedEdgeLabels placed_labels;
    bool repaint_wanted = false;  // a dash animation or an image on its way asks for another frame
    std::optional<std::uint64_t> generation;
    std::unordered_map<std::uint64_t, ViewRenderState> view_states;
    std::uint64_t placement_hash = 0;
    bool placement_valid = false;
    std::optional<ActivityStructure> activity;  // rebuilt by each flowchart render
    std::vector<std::int32_t> order_keys;       // scratch of the node draw order
    std::vector<const layout::NodeBox*> node_boxes;  // by node index, during one render
};

ViewRenderState& view_state_or_default(ViewRenderState* state, RenderCache* cache, ViewRenderState& fallback);
// Null without a generation; a new generation starts every view afresh.
ViewRenderState* edge_state_for(RenderCache& cache, std::uint64_t view_key, std::optional<std::uint64_t> generation);

// Runs the placer only when an input changed since the last run.
const PlacedEdgeLabels& cached_edge_label_positions(RenderCache& cache, const EdgeLabelSlot* candidates,
                                                    std::size_t count, const LabelObstacle* obstacles,
                                                    std::size_t obstacle_count,
                                                    const EdgeLabelPlacementOptions& options,
                                                    const std::uint32_t* edge_ids, std::size_t id_count);

// Before each frame.
void reset_label_cache(RenderCache& cache);
// When the document or the diagram changes.
void clear_render_cache(RenderCache& cache);
void clear_edge_states(std::unordered_map<std::uint64_t, ViewRenderState>& states);
// When routes or order values change within one generation (a drag, a
// settled drop): every view's draw order, edge bounds and scene index are
// dropped. A culled draw does not notice such a change by itself.
void forget_layout_geometry(RenderCache& cache);

// Node indices sorted by order key, ties by index. The stored order is kept
// while the state is valid and the keys are those it was sorted from.
const std::vector<std::uint32_t>& node_draw_order(ViewRenderState& state, std::span<const std::int32_t> order_keys);

}  // namespace diagram::render
