/*
 * Paints a whole state diagram from a finished layout, in a fixed order: transitions, composite
 * boxes, region separators, plain states, note connectors, then notes. Before the transitions it
 * can store edge label positions in the cache that is then handed to them. Composite states are
 * split off by name, so the plain state pass skips what the composite pass handles. Scratch
 * buffers come from the configuration when it has them and otherwise live for one call.
 */
#include "diagram/render/state_render.hpp"

#include <algorithm>

#include "diagram/render/render_config.hpp"
#include "diagram/render/edge_label_candidates.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {
namespace {

ui2::Rect to_view(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

// Empty when the node has no layout box; callers then skip the drawing that needs it.
std::optional<ui2::Rect> node_rect(const layout::LayoutResult& layout, std::uint32_t id) {
    const auto it = layout.nodes.find(id);
    if (it == layout.nodes.end()) return std::nullopt;
    return ui2::Rect{it->second.x, it->second.y, it->second.width, it->second.height};
}

// The fallback name for index 2 is "__state_note_2". It has to match the name under which the note
// is entered in node_by_name, or its connector is not drawn.
std::string note_node_name(const StateSceneView& view, std::size_t i) {
    if (i < view.note_node_names.size()) return view.note_node_names[i];
    return "__state_note_" + std::to_string(i);
}

// Draws in an order derived from the layout's z_order, and gives each position in that order its
// own range of layers.
void draw_states(const RenderArgs& args, const DiagramGraph& graph, const StateSceneView& view,
                 const StateRenderConfig& config, RenderCache* cache) {
    const auto& states = view.model.states;
    RenderScratch local;
    RenderScratch& scratch = config.scratch ? *config.scratch : local;
    std::vector<std::int32_t>& keys = scratch.order_keys;
    keys.clear();
    for (const statediag::StateInfo& state : states) {
        // A state missing from the layout still gets a key, 0. Keys and states must stay parallel,
        // because the order built from the keys is used to index states.
        std::int32_t key = 0;
        if (const auto id = view.node_by_name.find(state.id); id != view.node_by_name.end()) {
            const auto box = args.layout.nodes.find(id->second);
            if (box != args.layout.nodes.end()) key = box->second.z_order;
        }
        keys.push_back(key);
    }
    // Declared at function level because slot is a reference that may be bound to it and is used
    // after this call.
    ViewRenderState fallback;
    ViewRenderState& slot = view_state_or_default(args.view_state, cache, fallback);
    const std::vector<std::uint32_t>& order = node_draw_order(slot, keys);
    const auto composites = statediag::collect_composite_names(view.model);
    const HighlightRing highlight{config.second_highlight.color, config.second_highlight.width};
    const RenderViewport& t = args.viewport;
    for (std::size_t n = 0; n < order.size(); ++n) {
        // Guards the lookup when the order holds an index past the current states.
        if (order[n] >= states.size()) continue;
        const statediag::StateInfo& state = states[order[n]];
        if (composites.contains(state.id)) continue;
        const auto id = view.node_by_name.find(state.id);
        if (id == view.node_by_name.end() || !graph.find_node(id->second)) continue;
        const std::optional<ui2::Rect> rect = node_rect(args.layout, id->second);
        if (!rect || !is_visible_in_viewport(to_view(*rect, t), args.visible_area)) continue;
        // n counts skipped states as well, so a state's layer doesn't change when others scroll
        // out of view. The third position starts at base + 64, and the offsets passed below reach
        // 15, which leaves neighbours apart.
        const int z = args.base_layer + 32 * static_cast<int>(n);
        draw_state(args.context, state, *rect, view.model, config, t, z);
        NodeShapeGeometry shape = state_shape_for_kind(state.kind, *rect, config.corner_radius);
        // draw_state gives pins the full rectangle in place of the circle of their kind, and the
        // rings have to follow the same outline.
        if (statediag::pin_kind_of(state) != statediag::PinKind::None) {
            shape.outline = ShapeOutline::Rectangle;
            shape.box = {rect->x, rect->y, rect->width, rect->height};
        }
        draw_node_rings(args.context, state.id, shape_to_view(shape, t), highlight, config.interaction,
                        config.search_highlight, {z + 4, z + 6, z + 6, z + 15}, t);
    }
}

// Builds pairs of attached node and opposite end from the edges marked as attachments, then looks
// up each note's node among the first values. An edge from 7 to 3 attached at 7 gives the pair 7,
// 3.
void draw_note_connectors(const RenderArgs& args, const DiagramGraph& graph, const StateSceneView& view,
                          const StateRenderConfig& config) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.attachment == 0) continue;
        const std::uint32_t anchored = edge.attached_node;
        pairs.emplace_back(anchored, anchored == edge.from ? edge.to : edge.from);
    }
    // The sort must be stable: it keeps edge order among pairs with the same first node, and the
    // search from the back then picks the last such edge. With 4, 1 followed by 4, 9 the connector
    // of note 4 goes to node 9.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < view.note_boxes.size(); ++i) {
        const auto note = view.node_by_name.find(note_node_name(view, i));
        if (note == view.node_by_name.end()) continue;
        const auto last = std::find_if(pairs.rbegin(), pairs.rend(), [&](const auto& p) { return p.first == note->second; });
        if (last == pairs.rend()) continue;
        const std::optional<ui2::Rect> target = node_rect(args.layout, last->second);
        if (!target) continue;
        draw_note_connector(args.context, view.note_boxes[i], *target, config.note_paint.border_color, false,
                            args.viewport, config.note_paint.border_width, config.connector_dash,
                            args.base_layer + 4);
    }
}

void draw_notes(const RenderArgs& args, const StateSceneView& view, const StateRenderConfig& config) {
    const HighlightRing highlight{config.second_highlight.color, config.second_highlight.width};
    const RenderViewport& t = args.viewport;
    const int base = args.base_layer;
    // Boxes and notes are matched by index, so extra entries on either side are ignored.
    const std::size_t n = std::min(view.note_boxes.size(), view.model.notes.size());
    for (std::size_t i = 0; i < n; ++i) {
        const ui2::Rect& box = view.note_boxes[i];
        if (!is_visible_in_viewport(to_view(box, t), args.visible_area)) continue;
        draw_state_note(args.context, view.model.notes[i], box, config, t, base);
        NodeShapeGeometry shape;
        shape.outline = ShapeOutline::Rectangle;
        shape.box = box;
        draw_node_rings(args.context, note_node_name(view, i), shape_to_view(shape, t), highlight, config.interaction,
                        config.search_highlight, {base + 4, base + 6, base + 6, base + 15}, t);
    }
}

}  // namespace

EdgeLabelStyle default_state_edge_label_style() noexcept { return default_edge_label_style(); }

// The output vectors are cleared first, so their storage can be reused between calls. A candidate
// and its edge id are added together, after the route check, which keeps the two vectors parallel
// for the placement call.
void collect_label_geometry(const layout::LayoutResult& layout, std::span<const StateLabelSize> label_sizes,
                            std::span<const LinkNoteBox> link_note_boxes, std::vector<EdgeLabelSlot>& candidates,
                            std::vector<std::uint32_t>& edge_ids, std::vector<LabelObstacle>& obstacles,
                            float margin) {
    candidates.clear();
    edge_ids.clear();
    obstacles.clear();
    for (const StateLabelSize& size : label_sizes) {
        const auto route = layout.edge_routes.find(size.edge_id);
        // A path needs two points to have a middle and a direction.
        if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
        const std::vector<glm::vec2>& points = route->second;
        const PathAnchor anchor = path_anchor(points.data(), points.size(), AnchorPlacement::Middle, 0.0f, margin);
        const glm::vec2 half{size.half_width, size.half_height};
        const glm::vec2 room = slide_room(anchor, half);
        EdgeLabelSlot slot;
        slot.edge_id = size.edge_id;
        slot.anchor = anchor.point;
        slot.size = half;
        slot.direction = anchor.direction;
        slot.group = size.extra;
        slot.room_before = room.x;
        slot.room_after = room.y;
        candidates.push_back(slot);
        edge_ids.push_back(size.edge_id);
    }
    for (const LinkNoteBox& box : link_note_boxes) {
        // Obstacles are stored as centre and half size: a box at x 10 with width 40 becomes centre
        // 30, half 20.
        const glm::vec2 half{box.box.width * 0.5f, box.box.height * 0.5f};
        obstacles.push_back({{box.box.x + half.x, box.box.y + half.y}, half});
    }
}

// A model without states draws nothing, even if it has notes.
void render_state_diagram(const RenderArgs& args, const DiagramGraph& graph, const StateSceneView& view,
                          const StateRenderConfig& config, RenderCache* cache) {
    if (view.model.states.empty()) return;
    // The label geometry and positions are kept in the cache, so this step is left out when there
    // is none.
    if (config.label_placement.enabled == 1 && cache) {
        RenderScratch local;
        RenderScratch& scratch = config.scratch ? *config.scratch : local;
        collect_label_geometry(args.layout, view.label_sizes, view.link_note_boxes, cache->label_candidates,
                               cache->labelled_edges, scratch.label_obstacles, config.arrow_size);
        cached_edge_label_positions(*cache, cache->label_candidates.data(), cache->label_candidates.size(),
                                    scratch.label_obstacles.data(), scratch.label_obstacles.size(),
                                    config.label_placement, cache->labelled_edges.data(), cache->labelled_edges.size());
    }
    draw_transitions(args, graph, view, config, cache);

    std::unordered_map<std::string_view, const statediag::StateInfo*> by_name;
    // Keys and pointers refer into the model's states, which must not change while the map is in
    // use. For a repeated id the first state wins.
    for (const statediag::StateInfo& state : view.model.states) by_name.try_emplace(state.id, &state);
    draw_composite_states(args, graph, config, by_name);
    const std::vector<SeparatorSegment> separators =
        collect_region_separators(view.model, args.layout, graph, config.composite.title_band);
    // One layer above the composite boxes, whose fill would otherwise compete with the separators.
    draw_region_separators(args.context, separators, config, args.viewport, args.base_layer + 1);

    draw_states(args, graph, view, config, cache);
    draw_note_connectors(args, graph, view, config);
    draw_notes(args, view, config);
}

}  // namespace diagram::render
