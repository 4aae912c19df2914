/*
 * Draws one frame of a flowchart: groups first, then edges with their labels, activity
 * annotations, note connectors, nodes and finally the page decorations. render_flowchart prepares
 * what the passes share: an optional index of items near the visible area, the activity structure
 * that decides which edges and nodes are drawn, and a resolver that picks the render context for
 * an item. The passes read boxes and routes in diagram units from the layout and map them through
 * the viewport. The index has to be prepared before the passes, because draw_nodes relies on the
 * draw order that was checked with it.
 */
#include "diagram/render/flowchart_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "diagram/activity_structure.hpp"
#include "diagram/render/decorations.hpp"
#include "diagram/render/edge_label.hpp"
#include "diagram/render/flowchart_edges.hpp"
#include "diagram/render/flowchart_node.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/notes.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

// Scales first and then adds the offset, so the offset is in screen pixels. At zoom 2 and offset
// 5, a box at x 10 with width 40 lands at x 25 with width 80.
ui2::Rect to_screen(const layout::NodeBox& b, const RenderViewport& v) noexcept {
    const float s = v.zoom;
    return {b.x * s + v.offset.x, b.y * s + v.offset.y, b.width * s, b.height * s};
}

// The pointer refers to the entry inside the layout's map, so it must not outlive the layout. Null
// means the layout has no box for this id, and callers skip the item.
const layout::NodeBox* box_of(const layout::LayoutResult& layout, std::uint32_t id) {
    const auto it = layout.nodes.find(id);
    return it == layout.nodes.end() ? nullptr : &it->second;
}

// The activity structure's answers; a graph without activity nodes has no
// structure to ask, and every answer is the plain one.
struct ActivityView {
    const ActivityStructure* structure = nullptr;

    bool edge_is_drawn(const DiagramEdge& edge) const {
        return structure ? structure->edge_is_drawn(edge) : edge.is_visible();
    }
    bool edge_ends_with_arrow(const DiagramEdge& edge) const {
        return structure ? structure->edge_ends_with_arrow(edge) : true;
    }
    bool is_structural(const DiagramNode& node) const { return structure && structure->is_structural(node); }
};

// Each node's box and order value, by graph index, into the cache's scratch.
void collect_node_boxes(RenderCache& cache, const DiagramGraph& graph, const layout::LayoutResult& layout) {
    // Both vectors stay parallel to graph.nodes: a node without a box still pushes a zero key and
    // a null pointer. Skipping it instead would shift every later index. The pointers refer into
    // the layout and hold only as long as it does.
    cache.order_keys.clear();
    cache.order_keys.reserve(graph.nodes.size());
    cache.node_boxes.clear();
    cache.node_boxes.reserve(graph.nodes.size());
    for (const DiagramNode& node : graph.nodes) {
        const layout::NodeBox* box = box_of(layout, node.id);
        cache.order_keys.push_back(box ? box->z_order : 0);
        cache.node_boxes.push_back(box);
    }
}

bool has_activity_nodes(const DiagramGraph& graph) {
    return std::any_of(graph.nodes.begin(), graph.nodes.end(),
                       [](const DiagramNode& node) { return node.activity_info() != nullptr; });
}

// True when a subgraph has the same name as the node. draw_nodes then leaves the node out, since
// the group takes its place. An unnamed node never matches.
bool stands_for_group(const DiagramGraph& graph, const DiagramNode& node) {
    return !node.name.empty() && graph.has_subgraph_named(node.name);
}

// With an index, only the edges it found for the view are visited.
void draw_edges(ui2::IUIRenderContext& base, LayerResolver& resolver, const RenderArgs& args,
                const DiagramGraph& graph, const FlowchartRenderConfig& config, RenderCache& cache,
                const ActivityView& activity, const RenderCache* placed, const SceneIndex* index) {
    const int L = args.base_layer;
    const RenderViewport& viewport = args.viewport;
    const float s = viewport.zoom;
    // Bounds are kept by edge index: a slot holds the id it was built for.
    auto* bounds_cache = args.view_state ? &args.view_state->edge_bounds_by_index : nullptr;
    // Resizing keeps the slots that already exist, so bounds from earlier frames can be reused.
    // The id comparison in draw_one decides whether a kept slot still belongs to the edge now at
    // that index.
    if (bounds_cache) bounds_cache->resize(graph.edges.size());
    EdgePathScratch* path_scratch = config.scratch ? &config.scratch->edge_path : nullptr;
    // Used for the extra strokes when the config brings no scratch, because stroke_edge_path takes
    // a reference. draw_edge accepts the null pointer instead.
    EdgePathScratch local_scratch;
    // The bounds are in screen pixels, so the arrow length is scaled by the zoom before it serves
    // as their margin.
    const float margin = config.arrow_length * s;
    const auto draw_one = [&](std::size_t edge_index) {
        const DiagramEdge& edge = graph.edges[edge_index];
        // Culling comes before the activity queries: they cost more.
        const auto found = args.layout.edge_routes.find(edge.id);
        // An edge without a route, or with fewer than two points, has no segment to draw. It also
        // gets no label, as everything below needs the route.
        if (found == args.layout.edge_routes.end() || found->second.size() < 2) return;
        const glm::vec2* route = found->second.data();
        const std::size_t count = found->second.size();
        if (args.visible_area.set) {
            ui2::Rect bounds;
            if (bounds_cache) {
                auto& [id, slot] = (*bounds_cache)[edge_index];
                // After an edit another edge may sit at this index. Clearing the slot makes its
                // bounds be worked out again; without that, the edge would be culled by its
                // predecessor's bounds.
                if (id != edge.id) {
                    id = edge.id;
                    slot = {};
                }
                bounds = edge_screen_bounds(route, count, viewport, slot, margin);
            } else {
                bounds = edge_screen_bounds(route, count, viewport, nullptr, edge.id, margin);
            }
            if (!is_visible_in_viewport(bounds, args.visible_area)) return;
        }
        if (!activity.edge_is_drawn(edge)) return;
        // Reached only by edges that passed culling and are drawn, so a dashed animation outside
        // the visible area does not ask for more frames. The flag is only raised here, not
        // lowered.
        if (edge.animation > 0.0 && edge.dash_offset != 0.0 && edge.style.stroke_dasharray &&
            !edge.style.stroke_dasharray->empty()) {
            cache.repaint_wanted = true;
        }
        const bool target_arrow = activity.edge_ends_with_arrow(edge);
        // A back edge gets the loop-back style only if its route has at least three points and
        // actually bends. A straight one is styled like an ordinary edge.
        const bool loop_back = edge.branch() == EdgeBranch::BackEdge && count >= 3 && route_bends(route, count);
        ui2::IUIRenderContext& context = *layer_for_edge_ends(resolver, edge.from, edge.to);
        const EdgeDrawStyle style = flowchart_edge_style(edge, config, target_arrow, loop_back);

        // Parallel strokes replace both the main path and the extra strokes of the other branch.
        // The labels below are drawn in either case.
        if (config.parallel_strokes) {
            draw_parallel_edge_strokes(context, edge, route, count, style, config, viewport, L);
        } else {
            draw_edge(context, route, count, style, viewport, L, L + 4, path_scratch);
            const float width = edge_base_width(edge, config);
            int k = 0;
            for (const EdgeStroke& extra : edge.strokes()) {
                // Counted before the invisible strokes are skipped, so a hidden stroke still takes
                // up its place. With three strokes and the second invisible, the others are
                // shifted by 2 and 6 units, not 2 and 4.
                ++k;
                const model::LineStyle line = edge.stroke_line_style(extra);
                if (line == model::LineStyle::Invisible) continue;
                EdgeDrawStyle s2 = style;
                const glm::vec4 colour{extra.colour[0], extra.colour[1], extra.colour[2], extra.colour[3]};
                // Zero alpha stands for a stroke without a colour of its own. It falls back to the
                // configured edge colour, not to the main stroke's colour.
                s2.stroke_color = colour.a > 0.0f ? colour : config.edge_color;
                s2.line_width = width * (line == model::LineStyle::Thick ? config.thick_factor : 1.0f);
                s2.dashed = line == model::LineStyle::Dashed;
                s2.dotted = line == model::LineStyle::Dotted;
                // The style was copied from the main edge, whose line may be hidden. Each extra
                // stroke has its own line style, and the invisible ones have already been skipped.
                s2.hidden = false;
                RenderViewport shifted = viewport;
                // The viewport is moved instead of the route, so the points need no copy. The
                // shift applies to x and y alike and grows with the zoom: at zoom 1.5 the second
                // stroke lies 6 pixels right of and below the main path.
                shifted.offset += glm::vec2(2.0f * static_cast<float>(k) * s);
                stroke_edge_path(context, route, count, s2, shifted, L, path_scratch ? *path_scratch : local_scratch);
            }
        }

        if (const EdgeActivityInfo* info = edge.activity_info.get(); info && !info->repeat_is_label.empty()) {
            const TextCarrier carrier = make_text_carrier(base, config.label_settings());
            EdgeLabelRequest request;
            request.text = info->repeat_is_label;
            request.route = route;
            request.route_count = count;
            // Kept in diagram units like the route, hence no zoom factor. An end without a marker
            // needs no room set aside for an arrowhead.
            request.end_margin = marker_kind_of_arrow(edge.arrow_end) ? config.arrow_length : 0.0f;
            request.placement = AnchorPlacement::NearEnd;
            draw_edge_label(context, request, carrier, config.edge_label_style,
                            interaction_state_of(config.interaction, edge.id), nullptr, viewport, L + 5);
        }
        draw_flowchart_edge_label(context, edge, route, count, config, viewport, L, placed);
    };
    // The index only narrows the candidates. draw_one still makes the exact screen test for each,
    // so a slightly generous index changes the cost and not the picture.
    if (index) {
        for (const std::uint32_t edge_index : index->visible_edges) draw_one(edge_index);
    } else {
        for (std::size_t i = 0; i < graph.edges.size(); ++i) draw_one(i);
    }
}

// Every node, or with an index only the notes and annotated nodes it lists.
template <class Visit>
void visit_notes_and_annotated(const DiagramGraph& graph, const SceneIndex* index, Visit&& visit) {
    if (!index) {
        for (const DiagramNode& node : graph.nodes) visit(node);
        return;
    }
    // The listed values are positions in graph.nodes, so the index has to match this graph.
    // culling_index checks that before handing one out.
    for (const std::uint32_t i : index->notes_and_annotated) visit(graph.nodes[i]);
}

void draw_activity_annotations(LayerResolver& resolver, const RenderArgs& args, const DiagramGraph& graph,
                               const FlowchartRenderConfig& config, const SceneIndex* index) {
    const int L = args.base_layer;
    // Declared outside the lambda so its storage is reused from node to node and the text outlives
    // the label call that reads it.
    std::string braces;
    visit_notes_and_annotated(graph, index, [&](const DiagramNode& node) {
        const ActivityNodeInfo* info = node.activity_info();
        if (!info || (info->join_spec.empty() && info->loop_exit_label.empty())) return;
        const layout::NodeBox* box = box_of(args.layout, node.id);
        if (!box) return;
        ui2::IUIRenderContext& context = *layer_for_node(resolver, node.id);
        EdgeLabelRequest request;
        request.has_fixed_point = true;
        // A join spec wins when both texts are set. For a box at (100, 50) sized 80 by 40, a while
        // condition's exit label goes to (84, 70), left of the box; another exit label goes to
        // (140, 106), below its centre; a join spec goes to (160, 106), below and right of the
        // centre.
        if (info->join_spec.empty()) {
            request.text = info->loop_exit_label;
            request.fixed_point = info->role == ActivityRole::WhileCond
                                      ? glm::vec2(box->x - 16.0f, box->y + box->height / 2.0f)
                                      : glm::vec2(box->x + box->width / 2.0f, box->y + box->height + 16.0f);
        } else {
            braces.clear();
            braces += '{';
            braces += info->join_spec;
            braces += '}';
            request.text = braces;
            request.fixed_point = {box->x + box->width / 2.0f + box->width / 4.0f, box->y + box->height + 16.0f};
        }
        const TextCarrier carrier = make_text_carrier(context, config.label_settings());
        // The label belongs to a node and not to an edge, so it is drawn with the default
        // interaction state.
        draw_edge_label(context, request, carrier, config.edge_label_style, EdgeInteraction{}, nullptr,
                        args.viewport, L + 5);
    });
}

void draw_note_connectors(LayerResolver& resolver, const RenderArgs& args, const DiagramGraph& graph,
                          const FlowchartRenderConfig& config, const SceneIndex* index) {
    const int L = args.base_layer;
    visit_notes_and_annotated(graph, index, [&](const DiagramNode& note) {
        if (!note.is_note()) return;
        const layout::NodeBox* note_box = box_of(args.layout, note.id);
        if (!note_box) return;
        // Each anchor is handled on its own: a name that matches no node, or a node without a box,
        // drops that connector and leaves the note's others in place.
        for (const std::string& anchor_name : note.note_anchors()) {
            const DiagramNode* anchor = graph.find_node_by_name(anchor_name);
            if (!anchor) continue;
            const layout::NodeBox* anchor_box = box_of(args.layout, anchor->id);
            if (!anchor_box) continue;
            ui2::IUIRenderContext& context = *layer_for_edge_ends(resolver, note.id, anchor->id);
            draw_note_connector(context, *note_box, *anchor_box, config.note_paint.border_color,
                                true, args.viewport, config.note_paint.border_width, config.dash_length, L + 3);
        }
    });
}

void draw_nodes(ui2::IUIRenderContext& base, LayerResolver& resolver, const RenderArgs& args,
                const DiagramGraph& graph, const FlowchartRenderConfig& config, RenderCache& cache,
                const ActivityView& activity, const layout::LayoutOverrides* overrides, const SceneIndex* index) {
    const int L = args.base_layer;
    // The slot holds the draw order. Without a view state the cache's own slot is used;
    // culling_index returns null in that case, so the indexed path below always reads the caller's
    // slot.
    ViewRenderState& slot = args.view_state ? *args.view_state : cache.view_state;
    const bool layered = layers_active(resolver);
    const auto& opacities = graph.opacity_by_name;
    // The node at position k of the draw order.
    const auto draw_at = [&](std::size_t k, std::uint32_t node_index, const layout::NodeBox* box) {
        if (node_index >= graph.nodes.size()) return;
        const DiagramNode& node = graph.nodes[node_index];
        // Each place in the draw order owns 32 layers, so with base layer 0 the node at place 3
        // starts at 96 and its opacity layer is 103. Since k is the place in the full order and
        // not a count of drawn nodes, culling a node does not move the others to different layers.
        const int layer = L + 32 * static_cast<int>(k);
        if (!box || !is_visible_in_viewport(to_screen(*box, args.viewport), args.visible_area)) return;
        if (stands_for_group(graph, node) || activity.is_structural(node)) return;
        // Only media nodes with a size override are marked as fixed in size. For other nodes an
        // override does not set this flag.
        const bool size_fixed = node.media && overrides && overrides->has_size(node.id);
        // The canvas's prepared lines first, else the lines the layout measured.
        const layout::LabelLines* lines = nullptr;
        if (args.node_label_lines) {
            const auto it = args.node_label_lines->find(node.id);
            if (it != args.node_label_lines->end()) lines = &it->second.measured;
        }
        // Reached when the canvas has no lines for this node or passed no table. If the layout has
        // none either, the pointer stays null and is handed on that way.
        if (lines == nullptr) {
            const auto it = args.layout.node_labels.find(node.id);
            if (it != args.layout.node_labels.end()) lines = &it->second;
        }
        ui2::IUIRenderContext* context = &base;
        if (layered) {
            context = layer_for_node(resolver, node.id);
            if (const auto o = opacities.find(node.name); o != opacities.end()) {
                const float node_opacity = layer_opacity(o->second);
                // If no opacity layer can be opened, the node is still drawn, in the context the
                // resolver chose, without its opacity.
                if (ui2::IUIRenderContext* opened = resolver.target->open_layer(context, layer + 7, node_opacity)) {
                    context = opened;
                }
            }
        }
        draw_flowchart_node(context, node, *box, config, args.viewport, layer, lines, graph.sprites.data(),
                            graph.sprites.size(), size_fixed, &base, resolver.target);
    };
    if (index) {
        // The order the index was built from.
        for (const std::uint32_t k : index->visible_nodes) {
            // Reads the stored order without computing it again; culling_index has checked that
            // its size matches the graph. The box is looked up in the layout because
            // cache.node_boxes is not refilled on this path and may date from an earlier draw.
            const std::uint32_t node_index = slot.draw_order[k];
            draw_at(k, node_index, box_of(args.layout, graph.nodes[node_index].id));
        }
        return;
    }
    // Has to come before node_draw_order, which reads the keys gathered here, and before the loop,
    // which reads the boxes.
    collect_node_boxes(cache, graph, args.layout);
    const std::vector<std::uint32_t>& order = node_draw_order(slot, cache.order_keys);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::uint32_t node_index = order[k];
        draw_at(k, node_index, node_index < cache.node_boxes.size() ? cache.node_boxes[node_index] : nullptr);
    }
}

// Nodes by their position in the draw order and edges by index, in diagram
// units, that may meet the visible area; null when the draw is not culled or
// has no view state to keep an index in, and every item is then visited.
// The index is built by the second draw after the view state's draw order and
// edge bounds were dropped, and kept until they are dropped again: a drag
// drops them every frame, and its frames walk every item as they would
// without an index rather than build one each time.
SceneIndex* culling_index(const RenderArgs& args, const DiagramGraph& graph, const FlowchartRenderConfig& config,
                          RenderCache& cache) {
    ViewRenderState* state = args.view_state;
    const VisibleArea& area = args.visible_area;
    // The sizes are tested as not greater than zero, so NaN is turned away along with zero and
    // negative values. The zoom test below works the same way, and the division by it relies on
    // that.
    if (!state || !state->valid || !area.set || !(area.width > 0.0f) || !(area.height > 0.0f)) return nullptr;
    const RenderViewport& v = args.viewport;
    const double s = v.zoom;
    if (!(s > 0.0) || !std::isfinite(s)) return nullptr;
    // The area in diagram units, grown by a little more than the rounding of
    // the screen-space test, and for edges by their end margin.
    const double x0 = (static_cast<double>(area.x) - v.offset.x) / s;
    // Undoes the mapping of to_screen. An area 800 wide at x 200, with offset 100 and zoom 2,
    // covers 50 to 450 in diagram units.
    const double y0 = (static_cast<double>(area.y) - v.offset.y) / s;
    const double x1 = x0 + area.width / s;
    const double y1 = y0 + area.height / s;
    const double edge_margin = std::max(0.0, static_cast<double>(config.arrow_length));
    // Grows with the size of the coordinates, because float rounding does too, and never falls
    // below 0.001. An 800 by 600 area at the origin with zoom 1, no offset and arrow length 8
    // gives 0.0001 * 1408 + 0.001, about 0.142.
    const double slack = 1e-4 * (std::abs(x0) + std::abs(y0) + std::abs(x1) + std::abs(y1) +
                                 (std::abs(v.offset.x) + std::abs(v.offset.y)) / s + edge_margin) +
                         1e-3;
    // One test covers all the values, since an infinity or NaN in any term makes the sum
    // non-finite. Falling back to no index costs time but loses no items.
    if (!std::isfinite(x0 + y0 + x1 + y1 + slack + edge_margin)) return nullptr;

    SceneIndex& index = state->scene_index;
    if (!scene_index_fits(index, graph, args.layout) || state->draw_order.size() != graph.nodes.size()) {
        if (!index.wanted) {
            // The flag is set after the clearing so that it survives until the next draw, which
            // then builds the index.
            clear_scene_index(index);
            index.wanted = true;
            return nullptr;
        }
        // The order keys must be fresh before node_draw_order runs in the next line, and the same
        // boxes are passed to the build.
        collect_node_boxes(cache, graph, args.layout);
        build_scene_index(index, graph, args.layout, node_draw_order(*state, cache.order_keys), cache.node_boxes);
    }
    const auto grown = [&](double by) {
        return geometry::Bounds{static_cast<float>(x0 - by), static_cast<float>(y0 - by), static_cast<float>(x1 + by),
                                static_cast<float>(y1 + by)};
    };
    // Both queries share the marks as working space, so they run one after the other. The visible
    // lists live in the view state and are overwritten by the next call.
    index.nodes.query(grown(slack), index.visible_nodes, index.marks);
    index.edges.query(grown(slack + edge_margin), index.visible_edges, index.marks);
    return &index;
}

// Finds the box around all nodes, subgraphs and route points, in diagram units. A node at (10, 10)
// sized 40 by 20 and a route point at (80, 5) give origin (10, 5) and size 70 by 25.
ui2::Rect decoration_content(const layout::LayoutResult& layout) {
    const float inf = std::numeric_limits<float>::infinity();
    glm::vec2 lo{inf, inf};
    glm::vec2 hi{-inf, -inf};
    const auto add = [&](float x0, float y0, float x1, float y1) {
        lo = {std::min(lo.x, x0), std::min(lo.y, y0)};
        hi = {std::max(hi.x, x1), std::max(hi.y, y1)};
    };
    for (const auto& [id, b] : layout.nodes) add(b.x, b.y, b.x + b.width, b.y + b.height);
    for (const auto& [id, b] : layout.subgraph_boxes) add(b.x, b.y, b.x + b.width, b.y + b.height);
    for (const auto& [id, route] : layout.edge_routes) {
        for (const glm::vec2 p : route) add(p.x, p.y, p.x, p.y);
    }
    // With nothing laid out, lo is still at plus infinity and hi at minus infinity. Returning an
    // empty box keeps infinite sizes out of the decoration layout.
    if (lo.x > hi.x || lo.y > hi.y) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void render_flowchart(const RenderArgs& args, const DiagramGraph& graph, const FlowchartRenderConfig& config,
                      RenderCache& cache, const layout::LayoutOverrides* overrides, OpacityLayerTarget* opacity) {
    ui2::IUIRenderContext& base = args.context;
    const int L = args.base_layer;
    const bool placing = config.label_placement.enabled != 0;
    SceneIndex* index = culling_index(args, graph, config, cache);
    ActivityView activity;
    // With label placement on, the structure is left to resolve_edge_label_positions below, which
    // saves building it twice. An index already knows whether there are activity nodes, so the
    // scan over the graph is needed only without one.
    if (!placing && (index ? index->activity_nodes : has_activity_nodes(graph))) {
        rebuild_activity_structure(cache, graph);
        activity.structure = &*cache.activity;
    }

    LayerResolver resolver;
    init_layer_resolver(resolver, base, graph, L + 1, opacity);

    draw_flowchart_groups(resolver, base, graph, args.layout, config, args.viewport, L, args.visible_area);

    const RenderCache* placed = nullptr;
    if (placing) {
        // Must finish before draw_edges, which reads the label positions through placed and asks
        // the activity structure set on the next line.
        resolve_edge_label_positions(base, graph, args.layout, config, cache);  // rebuilds the structure
        activity.structure = &*cache.activity;
        placed = &cache;
    }
    draw_edges(base, resolver, args, graph, config, cache, activity, placed, index);
    draw_activity_annotations(resolver, args, graph, config, index);
    draw_note_connectors(resolver, args, graph, config, index);
    draw_nodes(base, resolver, args, graph, config, cache, activity, overrides, index);

    Decorations decorations;
    decorations.header = graph.header;
    decorations.footer = graph.footer;
    decorations.caption = graph.caption;
    decorations.legend = graph.legend;
    decorations.legend_placement = graph.legend_placement;
    if (has_decorations(decorations, {})) {
        const DecorationStyle style;
        // Uses the extent of the whole layout, not of the visible area, so header, footer, caption
        // and legend keep their place in the diagram while the view pans.
        const DecorationLayout placed_decorations =
            layout_decorations(decorations, {}, decoration_content(args.layout), style);
        const TextCarrier carrier = make_text_carrier(base, config.label_settings());
        draw_decorations(base, decorations, {}, placed_decorations, style, carrier, args.viewport, L + 14, L);
    }
}

}  // namespace diagram::render
