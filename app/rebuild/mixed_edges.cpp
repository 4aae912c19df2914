/*
 * Builds the links of a mixed diagram that no single part can draw: those between two parts and
 * those that end at a collapsed group's frame. Both ends of a relationship are resolved to boxes,
 * and a relationship with an end that is not drawn is dropped. The link then takes its stored
 * route, or a new one led around the other boxes. Node boxes and part bounds are collected once,
 * ahead of the loop, and are indexed by part number throughout.
 */
#include "app/rebuild/mixed_edges.hpp"

#include <algorithm>
#include <set>
#include <tuple>

#include "diagram/graph.hpp"
#include "layout/routing/route_between_boxes.hpp"
#include "model/bridge/flow_style.hpp"

namespace app::detail {

namespace {

using diagram::geometry::Bounds;

// Keeps joined keys distinct: without a separator, "ab" with "c" and "a" with "bc" would give the
// same text.
constexpr char kPairSeparator = '\x1F';

// A box at 10, 20 that is 100 wide and 40 high gives half sizes 50 and 20 and the centre 60, 40.
// The key, part and node are left for the caller to fill in.
EdgeEndpoint endpoint_of(const ui2::Rect& box) {
    EdgeEndpoint end;
    end.half_size = {box.width / 2.0f, box.height / 2.0f};
    end.centre = {box.x + end.half_size.x, box.y + end.half_size.y};
    return end;
}

// Part and node must both match. An end without a part, as at a collapsed group, compares unequal
// to every number and so excludes nothing.
bool is_excluded(std::size_t part, std::uint32_t node, const std::optional<std::size_t>& end_part,
                 const std::optional<std::uint32_t>& end_node) {
    return end_part == part && end_node == node;
}

// Dashed and dotted share one style here, so the difference between them does not reach the link.
MixedLinkStyle link_style_of(model::LineStyle line) noexcept {
    switch (line) {
        case model::LineStyle::Dashed:
        case model::LineStyle::Dotted: return MixedLinkStyle::broken;
        case model::LineStyle::Thick: return MixedLinkStyle::thick;
        case model::LineStyle::Invisible: return MixedLinkStyle::hidden;
        case model::LineStyle::Solid: break;
    }
    return MixedLinkStyle::solid;
}

// The relationship's kind defaults, then its own edge properties.
MixedLink styled_link(const model::Relationship& relationship, std::vector<glm::vec2> route) {
    // A scratch edge: the bridge's style functions work on diagram edges, so they run on this one
    // and the results are copied into the link.
    diagram::DiagramEdge edge;
    model_bridge::apply_default_edge_style(edge, relationship.kind);
    edge.label = relationship.label;
    model_bridge::apply_relationship_style_to_edge(edge, relationship);
    MixedLink link;
    link.id = relationship.id;
    link.points = std::move(route);
    link.label = std::move(edge.label);
    link.start_arrow = edge.arrow_start;
    link.end_arrow = edge.arrow_end;
    link.style = link_style_of(edge.line_style);
    link.color = edge.color;
    link.width = edge.width;
    return link;
}

}  // namespace

// The negated comparisons also skip a box whose width or height is NaN, which a plain test for
// zero or less would let through.
void collect_node_boxes(std::vector<PartNodeBox>& boxes, const FlowchartState& state) {
    for (const auto& [node, box] : state.layout.nodes) {
        if (!(box.width > 0.0f) || !(box.height > 0.0f)) continue;
        boxes.push_back({node, Bounds{box.x, box.y, box.x + box.width, box.y + box.height}});
    }
}

std::optional<EdgeEndpoint> resolve_cross_edge_endpoint(std::string_view element_id, const MixedState& mixed,
                                                        const std::vector<ElementNodeMap>& maps,
                                                        const ElementPartIndex& parts,
                                                        const CollapsedGroupMap& collapsed) {
    // The collapsed group is tried first, so a member of one ends at the group's frame even if a
    // part could supply a box for it. Such an end has no part and no node.
    if (const auto frame = collapsed.find(element_id); frame != collapsed.end() && frame->second != nullptr) {
        EdgeEndpoint end = endpoint_of(frame->second->frame);
        // The prefixes keep a group and an element with equal ids from passing for the same end.
        end.key = "group:" + frame->second->element_id;
        return end;
    }
    const auto part = parts.find(element_id);
    if (part == parts.end()) return std::nullopt;
    const std::optional<ui2::Rect> box = find_element_box(mixed, maps, part->second, element_id);
    if (!box) return std::nullopt;
    EdgeEndpoint end = endpoint_of(*box);
    end.part = part->second;
    // The entry is read without a test, relying on find_element_box to give a box only for an
    // element this part's map holds.
    end.node = maps[part->second].find(element_id)->second;
    end.key = "elem:" + std::string(element_id);
    return end;
}

// A part with node boxes adds each of them except the two ends. A part without any adds its whole
// bounds instead.
std::vector<Bounds> collect_route_obstacles(const std::vector<std::vector<PartNodeBox>>& boxes_by_part,
                                            const std::vector<Bounds>& part_bounds,
                                            const RouteExclusion& exclusion) {
    std::vector<Bounds> obstacles;
    for (std::size_t part = 0; part < boxes_by_part.size(); ++part) {
        const std::vector<PartNodeBox>& boxes = boxes_by_part[part];
        if (boxes.empty()) {
            // The bounds of a part that holds an end would enclose that end and block its own
            // link, so they are left out.
            const bool end_part = exclusion.source_part == part || exclusion.target_part == part;
            if (!end_part && part < part_bounds.size()) obstacles.push_back(part_bounds[part]);
            continue;
        }
        for (const PartNodeBox& box : boxes) {
            if (is_excluded(part, box.node, exclusion.source_part, exclusion.source_node) ||
                is_excluded(part, box.node, exclusion.target_part, exclusion.target_node)) {
                continue;
            }
            obstacles.push_back(box.box);
        }
    }
    // Sorting by coordinates gives the router the same sequence for the same boxes, whatever order
    // they were collected in.
    std::sort(obstacles.begin(), obstacles.end(), [](const Bounds& a, const Bounds& b) {
        return std::tie(a.min_x, a.min_y, a.max_x, a.max_y) < std::tie(b.min_x, b.min_y, b.max_x, b.max_y);
    });
    return obstacles;
}

std::vector<MixedLink> compose_cross_region_edges(const MixedState& mixed, const std::vector<ElementNodeMap>& maps,
                                                  const ElementPartIndex& parts,
                                                  std::span<const model::Relationship* const> relationships,
                                                  const CollapsedGroupMap& collapsed, StoredLinkRoutes& stored) {
    std::vector<std::vector<PartNodeBox>> boxes_by_part(mixed.parts.size());
    std::vector<Bounds> part_bounds;
    part_bounds.reserve(mixed.parts.size());
    for (std::size_t part = 0; part < mixed.parts.size(); ++part) {
        // A part that is not a graph leaves its box list empty, which collect_route_obstacles
        // takes as the sign to use the part's bounds. Bounds are pushed for every part, so that
        // the indexes stay in step.
        if (const FlowchartState* state = graph_state_part(mixed.parts[part].state)) {
            collect_node_boxes(boxes_by_part[part], *state);
            std::sort(boxes_by_part[part].begin(), boxes_by_part[part].end(),
                      [](const PartNodeBox& a, const PartNodeBox& b) { return a.node < b.node; });
        }
        part_bounds.push_back(diagram::geometry::bounds_of(mixed.parts[part].bounds));
    }

    std::set<std::string, std::less<>> pairs;
    std::vector<MixedLink> links;
    for (const model::Relationship* relationship : relationships) {
        if (relationship == nullptr) continue;
        const std::optional<EdgeEndpoint> source =
            resolve_cross_edge_endpoint(relationship->source, mixed, maps, parts, collapsed);
        const std::optional<EdgeEndpoint> target =
            resolve_cross_edge_endpoint(relationship->target, mixed, maps, parts, collapsed);
        if (!source || !target) continue;
        // Two ends in different parts get one link per relationship. Once a collapsed group is
        // involved, many relationships can fall on the same two ends, so only the first of each
        // pair is drawn.
        if (source->part && target->part) {
            if (*source->part == *target->part) continue;  // the part draws it
        } else {
            // Equal keys mean that both ends lie in the same collapsed group, which would make a
            // link from the frame to itself.
            if (source->key == target->key) continue;
            // Ordering the two keys makes the pair ignore direction: A to B and B to A join to the
            // same text, and the second one is refused by the set.
            const auto [low, high] = std::minmax(source->key, target->key);
            if (!pairs.insert(low + kPairSeparator + high).second) continue;
        }
        std::vector<glm::vec2> route;
        // A stored route is moved out and its entry erased, so the caller finds in the map only
        // the routes that no link took.
        if (const auto kept = stored.find(relationship->id); kept != stored.end()) {
            route = std::move(kept->second);
            stored.erase(kept);
        } else {
            const std::vector<Bounds> obstacles = collect_route_obstacles(
                boxes_by_part, part_bounds, {source->part, source->node, target->part, target->node});
            route = diagram::layout::route_between_boxes(source->centre, source->half_size, target->centre,
                                                         target->half_size, obstacles);
        }
        links.push_back(styled_link(*relationship, std::move(route)));
    }
    return links;
}

}  // namespace app::detail
