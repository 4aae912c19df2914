/*
 * Answers what lies under a pointer: nodes, subgraphs, edges, labels, toggles and resize handles.
 * Functions that take a screen position first convert it with screen_to_canvas; those that take a
 * point compare it directly with layout coordinates. Overlapping candidates are settled by
 * HitRanking for subgraphs and titles, by stacking for nodes and by distance for edges and
 * handles. Cheap box tests come before ActivityStructure lookups, which ActivityRef may have to
 * build first.
 */
#include "diagram/interaction/hit_test.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/activity_structure.hpp"
#include "diagram/c4/c4_model.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/sequence_layout.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/edge_path.hpp"
#include "diagram/render/path_shape.hpp"
#include "diagram/style/edge_curves.hpp"

namespace diagram::interaction {

namespace {

// Below this zoom, dividing by it would blow up coordinates, so it is treated as no zoom at all.
constexpr float kTinyZoom = 1e-6f;

// Closed on all four sides, so a point on an edge shared by two boxes is in both; the callers have
// to break the tie.
bool contains(const glm::vec4& r, glm::vec2 p) noexcept {
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
}

bool contains(const ui2::Rect& r, glm::vec2 p) noexcept {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

glm::vec4 to_vec4(const ui2::Rect& r) noexcept { return {r.x, r.y, r.width, r.height}; }

// Where the renderer draws a collapsed node's toggle and a title band's toggle.
glm::vec4 node_toggle_square(const ui2::Rect& box, float size, float inset) noexcept {
    // The inset counts from the right and the top: a box 100 wide at the origin with size 12 and
    // inset 4 puts the square at (84,4).
    return {box.x + box.width - size - inset, box.y + inset, size, size};
}

glm::vec4 title_toggle_square(const ui2::Rect& box, float band, float size, float inset) noexcept {
    // The inset applies to the right side only; vertically the square is centred in the band, so a
    // band of 24 and a size of 12 leave 6 above it.
    return {box.x + box.width - size - inset, box.y + (band - size) / 2.0f, size, size};
}

bool has_node_toggle(const DiagramNode& node) noexcept { return !node.is_note() && node.count_badge > 0; }

bool has_title_toggle(const DiagramSubgraph& subgraph) noexcept {
    return subgraph.frame_kind() != SubgraphFrame::Swimlane;
}

bool is_lane(const DiagramSubgraph& subgraph) { return subgraph.is_concurrency_lane(); }

// The band is measured from the top edge and is not cut to the height of the box.
bool in_band(const glm::vec4& r, glm::vec2 p, float band) noexcept {
    return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + band;
}

float squared(glm::vec2 v) noexcept { return v.x * v.x + v.y * v.y; }

// Projects p on the line, clamps to the segment and measures from there. For a (0,0), b (10,0) and
// p (13,4), t is 1.3, clamped to 1, and the result is 9 + 16 = 25.
float squared_distance_to_segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) noexcept {
    const glm::vec2 ab = b - a;
    const float len = squared(ab);
    // len is the squared length; when both ends coincide it is zero, and t stays 0 to avoid
    // dividing by it.
    float t = len > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return squared(p - (a + ab * t));
}

bool point_in_polygon(glm::vec2 p, const ShapePolygon& polygon) noexcept {
    const std::size_t n = polygon.count;
    // Must come before the second loop, where n - 1 would wrap around for an empty polygon.
    if (n == 0) return false;
    for (std::size_t i = 0; i < n; ++i) {
        // Points within 0.01 of an edge count as inside (the squared limit is 0.0001), because the
        // crossing test below is not dependable right on an edge.
        if (squared_distance_to_segment(p, polygon.corners[i], polygon.corners[(i + 1) % n]) <= 1e-4f) return true;
    }
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2 a = polygon.corners[i];
        const glm::vec2 b = polygon.corners[j];
        // Even-odd rule: each edge crossed to the right of p flips the answer. Testing with > on
        // both ends counts a shared corner once and skips horizontal edges, so the divisor is
        // never zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// The caller's structure, or one built on first use: most pointer moves
// reject every candidate on geometry alone and never need it.
class ActivityRef {
public:
    ActivityRef(const DiagramGraph& graph, const ActivityStructure* given) : graph_(graph), ref_(given) {}
    const ActivityStructure* operator->() {
        // After this ref_ points into own_ of this very object, so a used ActivityRef must not be
        // copied. The graph is held by reference and has to outlive it.
        if (ref_ == nullptr) ref_ = &own_.emplace(graph_);
        return ref_;
    }

private:
    const DiagramGraph& graph_;
    std::optional<ActivityStructure> own_;
    const ActivityStructure* ref_ = nullptr;
};

// Shared by the lookups by id and by name: box_of supplies the box, or nothing for a subgraph
// without one. An empty accept function lets every named subgraph through.
template <typename BoxOf>
std::optional<std::uint32_t> ranked_subgraph(glm::vec2 point, const DiagramGraph& graph, const SubgraphFilter& accept,
                                             BoxOf&& box_of) {
    HitRanking ranking;
    std::uint32_t best = 0;
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        if (subgraph.name.empty() || (accept && !accept(subgraph))) continue;
        const std::optional<glm::vec4> box = box_of(subgraph);
        if (!box || !contains(*box, point)) continue;
        // offer returns true only when the candidate takes the lead, so best always belongs to the
        // ranking's current leader.
        if (ranking.offer(subgraph.nesting_depth(graph), subgraph.name, box->z * box->w)) best = subgraph.id;
    }
    if (!ranking.found) return std::nullopt;
    return best;
}

}  // namespace

// Undoes the offset and then the zoom: with offset (100,50) and zoom 2, screen (300,150) becomes
// canvas (100,50).
glm::vec2 screen_to_canvas(glm::vec2 screen, const render::RenderViewport& viewport) noexcept {
    const glm::vec2 shifted = screen - viewport.offset;
    if (std::abs(viewport.zoom) < kTinyZoom) return shifted;
    return shifted / viewport.zoom;
}

// Prefers the deeper candidate, then the smaller area, then the name that sorts first. At equal
// depth, an area of 50 beats 80; at depths 2 and 1 the deeper one wins whatever the areas. The
// name is kept as a view, so its text must outlive the ranking.
bool HitRanking::offer(std::int32_t depth_, std::string_view name_, float area_) noexcept {
    bool better = !found;
    if (!better) {
        if (depth_ != depth) {
            better = depth_ > depth;
        } else if (area_ < area || std::isnan(area_) || std::isnan(area)) {
            better = true;
        } else if (area_ == area) {
            better = name_ < name;
        }
    }
    if (!better) return false;
    name = name_;
    area = area_;
    depth = depth_;
    found = true;
    return true;
}

// Boxes are keyed by subgraph id here and by name in hit_subgraph_named; the ranking is the same.
std::optional<std::uint32_t> hit_subgraph(glm::vec2 point, const DiagramGraph& graph, const SubgraphBoxMap& boxes,
                                          const SubgraphFilter& accept) {
    return ranked_subgraph(point, graph, accept, [&boxes](const DiagramSubgraph& s) -> std::optional<glm::vec4> {
        const auto it = boxes.find(s.id);
        if (it == boxes.end()) return std::nullopt;
        return to_vec4(it->second);
    });
}

std::optional<std::uint32_t> hit_subgraph_named(glm::vec2 point, const DiagramGraph& graph, const RectMap& boxes,
                                                const SubgraphFilter& accept) {
    return ranked_subgraph(point, graph, accept, [&boxes](const DiagramSubgraph& s) -> std::optional<glm::vec4> {
        const auto it = boxes.find(s.name);
        if (it == boxes.end()) return std::nullopt;
        return it->second;
    });
}

// Concurrency lanes are passed over, so a point in a lane resolves to an enclosing container that
// has a box there.
std::optional<std::uint32_t> hit_container(glm::vec2 point, const DiagramGraph& graph, const SubgraphBoxMap& boxes) {
    return hit_subgraph(point, graph, boxes, [](const DiagramSubgraph& s) { return !is_lane(s); });
}

std::optional<std::uint32_t> hit_container_named(glm::vec2 point, const DiagramGraph& graph, const RectMap& boxes) {
    return hit_subgraph_named(point, graph, boxes, [](const DiagramSubgraph& s) { return !is_lane(s); });
}

std::optional<std::uint32_t> hit_subgraph_title(glm::vec2 screen, const DiagramGraph& graph,
                                                const layout::LayoutResult& layout,
                                                const render::RenderViewport& viewport,
                                                const std::optional<HitOptions>& options,
                                                float default_title_height) {
    const glm::vec2 p = screen_to_canvas(screen, viewport);
    HitRanking ranking;
    std::uint32_t best = 0;
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        const auto it = layout.subgraph_boxes.find(subgraph.id);
        if (it == layout.subgraph_boxes.end()) continue;
        const glm::vec4 box = to_vec4(it->second);
        // A subgraph's own label band can enlarge the default title height but not shrink it.
        if (!in_band(box, p, std::max(subgraph.label_band_height, default_title_height))) continue;
        // With options given, the toggle's square is cut out of the title, so that a press on it
        // is not taken as a press on the title. Another subgraph's title may still be hit at that
        // point. Without options the whole band counts.
        if (options && has_title_toggle(subgraph) &&
            contains(title_toggle_square(it->second, options->title_band_height, options->toggle_size,
                                         options->toggle_inset),
                     p)) {
            continue;
        }
        if (ranking.offer(subgraph.nesting_depth(graph), subgraph.name, box.z * box.w)) best = subgraph.id;
    }
    if (!ranking.found) return std::nullopt;
    return best;
}

// Tests against the outline, not just the box. Rounded rectangles, stadiums and cylinders are
// approximated by their box, so their corners count as inside.
bool point_in_shape(glm::vec2 point, const NodeShapeGeometry& shape) {
    const ui2::Rect& b = shape.box;
    const float hw = b.width / 2.0f;
    const float hh = b.height / 2.0f;
    // Rejects flat and NaN boxes before the ellipse case divides by the half sizes.
    if (!(hw >= 1e-6f) || !(hh >= 1e-6f)) return false;
    const glm::vec2 centre{b.x + hw, b.y + hh};
    if (is_polygon_outline(shape.outline)) return point_in_polygon(point, node_shape_polygon(shape));
    switch (shape.outline) {
        case ShapeOutline::None:
        case ShapeOutline::Rectangle:
        case ShapeOutline::RoundedRectangle:
        case ShapeOutline::Stadium:
        case ShapeOutline::Cylinder:
        case ShapeOutline::HorizontalCylinder:
        case ShapeOutline::Subroutine: return contains(b, point);
        case ShapeOutline::Circle:
        case ShapeOutline::DoubleCircle: {
            // The circle fits the shorter side: a box of 40 by 20 has radius 10, centred.
            const float r = std::min(hw, hh);
            return squared(point - centre) <= r * r;
        }
        case ShapeOutline::Ellipse: {
            const float dx = (point.x - centre.x) / hw;
            const float dy = (point.y - centre.y) / hh;
            return dx * dx + dy * dy <= 1.0f;
        }
        case ShapeOutline::Path: {
            // Flattening a path costs far more than a box test, so points outside the box are
            // turned away first.
            if (!contains(b, point)) return false;
            const ui2::VectorPath outline = render::flatten_path_shape_outline(shape);
            return outline.contains(point);
        }
        default: return false;
    }
}

const DiagramNode* hit_node_shape(glm::vec2 screen, const DiagramGraph& graph, const layout::LayoutResult& layout,
                                  const render::RenderViewport& viewport, const ActivityStructure* activity) {
    const glm::vec2 p = screen_to_canvas(screen, viewport);
    ActivityRef structure(graph, activity);
    const DiagramNode* best = nullptr;
    std::int32_t best_stacking = 0;
    for (const DiagramNode& node : graph.nodes) {
        // Nodes with an expanded group are not hit as nodes.
        if (node.expanded_group != 0) continue;
        const auto it = layout.nodes.find(node.id);
        if (it == layout.nodes.end()) continue;
        const layout::NodeBox& box = it->second;
        // Every outline lies in its box; the margin keeps the polygons' edge band.
        if (!contains(ui2::Rect{box.x - 0.01f, box.y - 0.01f, box.width + 0.02f, box.height + 0.02f}, p)) continue;
        // Asked only after the box test, since this call may build the activity structure.
        if (structure->is_structural(node)) continue;
        if (!point_in_shape(p, node_shape_geometry(node, box, node.corner_radius))) continue;
        // With >= a later node wins over an earlier one of equal z_order. The null test lets the
        // first hit in even when its z_order is negative.
        if (best == nullptr || box.z_order >= best_stacking) {
            best = &node;
            best_stacking = box.z_order;
        }
    }
    return best;
}

// Returns the edge whose drawn path is nearest to the pointer, within a tolerance that narrows
// with each hit.
std::optional<std::uint32_t> hit_edge(glm::vec2 screen, const DiagramGraph& graph,
                                      const layout::LayoutResult& layout, const render::RenderViewport& viewport,
                                      const HitOptions& options, const ActivityStructure* activity) {
    const glm::vec2 p = screen_to_canvas(screen, viewport);
    const float zoom = std::abs(viewport.zoom);
    // The second part stays 4 screen pixels at every zoom: an edge width of 2 at zoom 0.5 gives 6
    // + 8 = 14 canvas units. The constant equals 4 / kTinyZoom, so the tolerance does not jump at
    // the limit.
    float tolerance = 3.0f * options.edge_width + (zoom < kTinyZoom ? 4000000.0f : 4.0f / zoom);
    ActivityRef structure(graph, activity);
    render::EdgePathScratch scratch;
    std::optional<std::uint32_t> best;
    for (const DiagramEdge& edge : graph.edges) {
        const auto it = layout.edge_routes.find(edge.id);
        if (it == layout.edge_routes.end() || it->second.size() < 2) continue;
        const std::vector<glm::vec2>& route = it->second;
        const render::PathStyle style{edge.interpolate, 5.0f, 0.0f, 0.0f};
        // Straight segments cannot leave the box around their points, so it is a valid early
        // reject; other curves may bulge out of it and are measured in full.
        if (is_linear_curve(edge.interpolate) &&
            render::distance_to_points_box(p, route.data(), route.size(), style) > tolerance) {
            continue;
        }
        if (!structure->edge_is_drawn(edge)) continue;
        const float d = render::distance_to_edge_path(p, route.data(), route.size(), style, scratch);
        // The negated form also drops a NaN distance.
        if (!(d <= tolerance)) continue;
        // From here on a candidate must be at least as near as this one; at equal distance the
        // later edge wins.
        tolerance = d;
        best = edge.id;
    }
    return best;
}

// Returns the first edge in graph order whose label box holds the point. A recorded box is used as
// it is; for an edge without one, the label's place and size are computed from the route.
std::optional<std::uint32_t> hit_edge_label(glm::vec2 point, const DiagramGraph& graph,
                                            const layout::LayoutResult& layout, const LabelBoxMap* recorded,
                                            float font_size, float padding, const ActivityStructure* activity) {
    ActivityRef structure(graph, activity);
    std::vector<glm::vec2> sampled;
    // These boxes hold the centre in x and y and half the width and height in z and w, unlike the
    // corner and size rectangles elsewhere.
    const auto in_box = [point](const glm::vec4& box) {
        return std::abs(point.x - box.x) <= box.z && std::abs(point.y - box.y) <= box.w;
    };
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.label.empty()) continue;
        const auto it = layout.edge_routes.find(edge.id);
        if (it == layout.edge_routes.end() || it->second.size() < 2) continue;
        const auto kept = recorded != nullptr ? recorded->find(edge.id) : LabelBoxMap::const_iterator{};
        if (recorded != nullptr && kept != recorded->end()) {
            // The cheap box test first: the drawn test looks nodes up.
            if (in_box(kept->second) && structure->edge_is_drawn(edge)) return edge.id;
            // A recorded box settles the matter for this edge: on a miss the label is not measured
            // again.
            continue;
        }
        if (!structure->edge_is_drawn(edge)) continue;
        // The anchor is taken along the sampled curve rather than the raw route points, which a
        // smooth curve need not pass through.
        sample_curve(it->second.data(), it->second.size(), edge.interpolate, 8, sampled);
        const render::AnchorPlacement placement =
            edge.has_branch() ? render::AnchorPlacement::NearStart : render::AnchorPlacement::Middle;
        const glm::vec2 anchor =
            render::path_label_point(sampled.data(), sampled.size(), edge.from == edge.to, placement, 0.0f, 0.0f);
        // Rounded to whole pixels and never below 1, as the metrics are requested by integer size.
        const auto size_px = static_cast<int>(std::lround(std::max(font_size, 1.0f)));
        const layout::ITextMetrics& metrics = layout::thread_metrics(ui2::text::FontRole::ui, size_px);
        const auto [w, h] =
            layout::measure_markup_text(metrics, edge.effective_text_format(graph.label_format), edge.label);
        // Half the measured size gives the half extents that in_box expects; padding widens the
        // measured box on every side. A text 40 wide with padding 2 reaches 22 to either side of
        // the anchor.
        if (in_box({anchor.x, anchor.y, w / 2.0f + padding, h / 2.0f + padding})) return edge.id;
    }
    return std::nullopt;
}

// Only nodes that are not notes and have a positive count badge carry a toggle; the first match in
// graph order wins.
std::optional<std::string> hit_node_toggle(glm::vec2 screen, const DiagramGraph& graph,
                                           const layout::LayoutResult& layout,
                                           const render::RenderViewport& viewport, const HitOptions& options) {
    const glm::vec2 p = screen_to_canvas(screen, viewport);
    for (const DiagramNode& node : graph.nodes) {
        if (!has_node_toggle(node)) continue;
        const auto it = layout.nodes.find(node.id);
        if (it == layout.nodes.end()) continue;
        if (contains(node_toggle_square(it->second, options.toggle_size, options.toggle_inset), p)) return node.name;
    }
    return std::nullopt;
}

// Uses the same square that hit_subgraph_title leaves out when given the same options, so the two
// have to be changed together.
std::optional<std::string> hit_subgraph_toggle(glm::vec2 screen, const DiagramGraph& graph,
                                               const layout::LayoutResult& layout,
                                               const render::RenderViewport& viewport, const HitOptions& options) {
    const glm::vec2 p = screen_to_canvas(screen, viewport);
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        if (!has_title_toggle(subgraph)) continue;
        const auto it = layout.subgraph_boxes.find(subgraph.id);
        if (it == layout.subgraph_boxes.end()) continue;
        const glm::vec4 square =
            title_toggle_square(it->second, options.title_band_height, options.toggle_size, options.toggle_inset);
        if (contains(square, p)) return subgraph.name;
    }
    return std::nullopt;
}

std::optional<std::string> hit_c4_toggle(glm::vec2 point, const layout::LayoutResult& layout,
                                         const std::unordered_map<std::string, std::uint32_t>& subgraph_ids,
                                         const c4::C4DiagramModel& model) {
    const std::string* best = nullptr;
    for (const auto& [name, id] : subgraph_ids) {
        // An unordered map has no fixed order, so the smallest name is chosen to make the answer
        // repeatable. Names that cannot win are skipped before any lookup.
        if (best != nullptr && !(name < *best)) continue;
        const auto box = layout.subgraph_boxes.find(id);
        if (box == layout.subgraph_boxes.end()) continue;
        // The id map may hold names that are neither an element nor a boundary of the model; those
        // have no toggle.
        if (model.find_element(name) == nullptr && model.find_boundary(name) == nullptr) continue;
        const ui2::Rect& r = box->second;
        // A 16 by 16 square, 4 units in from the top and right edges: for a box 100 wide at the
        // origin it covers x 80 to 96 and y 4 to 20.
        if (contains(glm::vec4{r.x + r.width - 20.0f, r.y + 4.0f, 16.0f, 16.0f}, point)) best = &name;
    }
    if (best == nullptr) return std::nullopt;
    return *best;
}

// The middle of one side, pushed outwards by d; a negative d would move it into the rectangle.
glm::vec2 side_anchor(const glm::vec4& r, Side side, float d) noexcept {
    switch (side) {
        case Side::top: return {r.x + r.z / 2.0f, r.y - d};
        case Side::right: return {r.x + r.z + d, r.y + r.w / 2.0f};
        case Side::bottom: return {r.x + r.z / 2.0f, r.y + r.w + d};
        case Side::left: return {r.x - d, r.y + r.w / 2.0f};
    }
    return {0.0f, 0.0f};
}

std::optional<SideHandleHit> hit_side_handle(glm::vec2 point, const glm::vec4& rect, float distance) noexcept {
    constexpr std::array<Side, 4> kSides{Side::top, Side::right, Side::bottom, Side::left};
    std::optional<SideHandleHit> best;
    // Squared, so the reach is 10 units. The limit shrinks to the best distance so far, and <=
    // lets the later side in the list win a tie.
    float best_distance = 100.0f;
    for (const Side side : kSides) {
        const glm::vec2 anchor = side_anchor(rect, side, distance);
        const float d = squared(point - anchor);
        if (d <= best_distance) {
            best_distance = d;
            best = SideHandleHit{side, anchor};
        }
    }
    return best;
}

std::optional<Corner> hit_corner_handle(glm::vec2 point, const glm::vec4& rect, float margin) noexcept {
    const std::array<glm::vec2, 8> points = handle_points(rect, margin);
    std::optional<Corner> best;
    float best_distance = 100.0f;
    // Only the first four handle points are corners, in the order top left, top right, bottom
    // right, bottom left. The values of Corner have to follow that order for the cast to hold.
    for (std::uint8_t i = 0; i < 4; ++i) {
        const float d = squared(point - points[i]);
        // Strictly less: a point exactly 10 units away misses, and on a tie the earlier corner
        // stays.
        if (d < best_distance) {
            best_distance = d;
            best = static_cast<Corner>(i);
        }
    }
    return best;
}

std::array<glm::vec2, 8> handle_points(const glm::vec4& r, float m) noexcept {
    const float left = r.x - m;
    const float top = r.y - m;
    const float right = r.x + r.z + m;
    const float bottom = r.y + r.w + m;
    const float mid_x = (left + right) / 2.0f;
    const float mid_y = (top + bottom) / 2.0f;
    return {glm::vec2{left, top},     glm::vec2{right, top},    glm::vec2{right, bottom}, glm::vec2{left, bottom},
            glm::vec2{mid_x, top},    glm::vec2{right, mid_y},  glm::vec2{mid_x, bottom}, glm::vec2{left, mid_y}};
}

// An unknown name gets the default stacking; a known one without a node box keeps its id with
// stacking 0.
NodeStacking node_stacking(const layout::LayoutResult& layout, const NameIndex& ids, std::string_view name) {
    const auto id = ids.find(name);
    if (id == ids.end()) return {};
    const auto box = layout.nodes.find(id->second);
    return {id->second, box == layout.nodes.end() ? 0 : box->second.z_order};
}

NodeHitAccumulator::NodeHitAccumulator(glm::vec2 point, float default_title_height) noexcept
    : point_(point), default_title_height_(default_title_height) {}

// Keeps the highest stacking, then the highest id, so the order of the calls does not matter as
// long as ids differ.
void NodeHitAccumulator::offer_node(std::string_view name, const glm::vec4& rect, std::int32_t stacking,
                                    std::uint32_t id) {
    if (!contains(rect, point_)) return;
    if (node_found_ && !(stacking > best_stacking_ || (stacking == best_stacking_ && id > best_id_))) return;
    best_node_.assign(name);
    node_found_ = true;
    best_stacking_ = stacking;
    best_id_ = id;
}

// A title height of zero or less falls back to the default given at construction. Depth is passed
// as 0 for all titles, so the smaller rectangle wins and then the name.
void NodeHitAccumulator::offer_title(std::string_view name, const glm::vec4& rect, float title_height) {
    const float band = title_height > 0.0f ? title_height : default_title_height_;
    if (!in_band(rect, point_, band)) return;
    // The comparison has to be finished on a copy before best_title_ is overwritten, because the
    // held name is a view of that string.
    HitRanking trial = title_ranking_;
    if (!trial.offer(0, name, rect.z * rect.w)) return;
    // The ranking keeps a view of the name: point it at the accumulator's own copy.
    best_title_.assign(name);
    title_ranking_ = trial;
    title_ranking_.name = best_title_;
    title_found_ = true;
}

// A node under the point wins over any title, whichever was offered first.
std::optional<std::string> NodeHitAccumulator::result() const {
    if (node_found_) return best_node_;
    if (title_found_) return best_title_;
    return std::nullopt;
}

// The accumulator is offered titles only, so the result is the best title or nothing.
std::optional<std::string> hit_title_in_bounds(glm::vec2 point, const RectMap& bounds, float band_height) {
    NodeHitAccumulator accumulator(point, band_height);
    for (const auto& [name, rect] : bounds) accumulator.offer_title(name, rect, band_height);
    return accumulator.result();
}

// Ranks by layout stacking, while the rectangles tested come from bounds and may differ from the
// layout's own boxes.
std::optional<std::string> hit_topmost_in_bounds(glm::vec2 point, const layout::LayoutResult& layout,
                                                 const NameIndex& ids, const RectMap& bounds) {
    NodeHitAccumulator accumulator(point, 0.0f);
    for (const auto& [name, rect] : bounds) {
        const NodeStacking s = node_stacking(layout, ids, name);
        accumulator.offer_node(name, rect, s.stacking, s.id);
    }
    return accumulator.result();
}

std::optional<std::string> hit_first_in_bounds(glm::vec2 point, const RectMap& bounds) {
    const std::string* best = nullptr;
    for (const auto& [name, rect] : bounds) {
        // Choosing the smallest name keeps the answer independent of the map's order.
        if (contains(rect, point) && (best == nullptr || name < *best)) best = &name;
    }
    if (best == nullptr) return std::nullopt;
    return *best;
}

std::optional<std::string> hit_participant(
    glm::vec2 point, std::span<const std::string> order,
    const std::unordered_map<std::string, layout::seqdiag::ParticipantBox, StringHash, std::equal_to<>>&
        participants) {
    // Follows the given order, so where boxes overlap the earlier participant wins. Names without
    // a box are skipped, and the foot box, if present, counts as the same participant.
    for (const std::string& name : order) {
        const auto it = participants.find(name);
        if (it == participants.end()) continue;
        const layout::seqdiag::ParticipantBox& p = it->second;
        if (contains(ui2::Rect{p.x, p.y, p.width, p.height}, point)) return name;
        const layout::seqdiag::FootBox& f = p.foot_box;
        if (f.present && contains(ui2::Rect{f.x, f.y, f.width, f.height}, point)) return name;
    }
    return std::nullopt;
}

}  // namespace diagram::interaction
