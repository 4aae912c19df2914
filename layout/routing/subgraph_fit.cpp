/*
 * Computes subgraph frames from the boxes of members and child subgraphs and writes them into the
 * layout result. A full pass fits frames from the deepest level outwards, because a parent reads
 * its children's frames. It then gives childless, memberless framed subgraphs a box of their own
 * and, if any was written, fits again so that parents enclose them. Border ports are placed last,
 * on the finished frames. Stored geometry can enlarge a fitted frame but cannot shrink it below
 * its content.
 */
#include "layout/routing/subgraph_fit.hpp"

#include <algorithm>

#include "diagram/geometry/bounds.hpp"
#include "layout/routing/subgraph_membership.hpp"

namespace diagram::layout {

// Position and size are taken independently, so an override with one of them leaves the other, and
// its flag, as it was.
void take_group_override(StoredSubgraphBox& box, const GroupOverride& group) noexcept {
    if (group.has_position) {
        box.x = group.position.x;
        box.y = group.position.y;
        box.has_position = true;
    }
    if (group.has_size) {
        box.width = group.size.x;
        box.height = group.size.y;
        box.has_size = true;
    }
}

namespace {

constexpr float kSlotWidth = 160.0f;
constexpr float kSlotBaseHeight = 80.0f;
// One slot width plus a gap of 24, so default-width slots in a row start at 0, 184 and 368 without
// touching.
constexpr float kSlotPitch = 184.0f;
constexpr float kRowGap = 24.0f;
constexpr float kPlaceholderWidth = 120.0f;

bool is_port(const DiagramNode& node) noexcept { return node.box_role != 0; }

// A subgraph's own direction takes precedence over the graph's.
Direction flow_direction(const DiagramGraph& graph, const DiagramSubgraph& sub) noexcept {
    return sub.direction.value_or(graph.direction);
}

// The subgraph is `ancestor` or lies inside it.
bool within(const DiagramSubgraph& sub, std::uint32_t ancestor, const DiagramGraph& graph) {
    std::uint32_t id = sub.id;
    // An id of 0 ends the chain of parents, and the step limit ends the walk if the parent links
    // form a cycle.
    for (int step = 0; id != 0 && step <= kMaxSubgraphDepth; ++step) {
        if (id == ancestor) return true;
        const DiagramSubgraph* s = graph.find_subgraph(id);
        if (s == nullptr) return false;
        id = s->parent_id;
    }
    return false;
}

bool lists(const DiagramSubgraph& sub, std::uint32_t node_id) {
    return std::find(sub.members.begin(), sub.members.end(), node_id) != sub.members.end();
}

// A missing name set excludes nothing, even while the exclusion is in force.
bool excluded(const SubgraphExclusion& exclusion, bool in_force, const std::string& name) {
    return in_force && exclusion.excluded_node_names != nullptr && exclusion.excluded_node_names->count(name) != 0;
}

// Extends the bounds along the flow axis so that a port has room outside the
// members it connects to.
void reserve_port_room(const DiagramGraph& graph, const DiagramSubgraph& sub, const LayoutResult& result,
                       const std::vector<const DiagramNode*>& ports, diagram::geometry::Bounds& bounds) {
    const Direction direction = flow_direction(graph, sub);
    const bool across = is_horizontal(direction);
    const bool reversed = is_reversed(direction);
    float& axis_min = across ? bounds.min_x : bounds.min_y;
    float& axis_max = across ? bounds.max_x : bounds.max_y;
    // The original limits are kept because the loop widens the bounds. A port with no connected
    // member measures from these, so several such ports do not push the frame out one after
    // another.
    const float lo = axis_min;
    const float hi = axis_max;
    for (const DiagramNode* port : ports) {
        bool have_span = false;
        float span_lo = 0.0f, span_hi = 0.0f;
        for (const DiagramEdge& edge : graph.edges) {
            if (edge.from != port->id && edge.to != port->id) continue;
            // Takes the other end of the edge. Other ports are skipped, and so is the port itself
            // on a self-edge.
            const std::uint32_t other_id = edge.from == port->id ? edge.to : edge.from;
            const DiagramNode* other = graph.find_node(other_id);
            if (other == nullptr || is_port(*other)) continue;
            // A neighbour counts if this subgraph or one nested in it lists it, so links leading
            // outside do not affect the room.
            auto holder = std::find_if(graph.subgraphs.begin(), graph.subgraphs.end(), [&](const DiagramSubgraph& s) {
                return within(s, sub.id, graph) && lists(s, other_id);
            });
            if (holder == graph.subgraphs.end()) continue;
            auto box = result.nodes.find(other_id);
            if (box == result.nodes.end()) continue;
            const float start = across ? box->second.x : box->second.y;
            const float end = start + (across ? box->second.width : box->second.height);
            span_lo = have_span ? std::min(span_lo, start) : start;
            span_hi = have_span ? std::max(span_hi, end) : end;
            have_span = true;
        }
        // Role 1 belongs at the low end of the axis and the other port roles at the high end; a
        // reversed direction swaps them.
        const bool far = (port->box_role == 1) == reversed;
        if (far) {
            // Room is measured from the connected members. A port whose members end at 200 adds
            // nothing if the bounds already reach 200 plus kBorderPortRoom.
            axis_max = std::max(axis_max, (have_span ? span_hi : hi) + kBorderPortRoom);
        } else {
            axis_min = std::min(axis_min, (have_span ? span_lo : lo) - kBorderPortRoom);
        }
    }
}

struct SlotCursor {
    glm::vec2 origin{0.0f};
    int slots = 0;
};

// Finds where a row of empty child frames starts inside the parent: below the lowest member or
// child frame, or at the inner top left corner if there is none. Bottoms at 120 and 150 give a row
// at y = 174.
SlotCursor first_slot_in(const DiagramGraph& graph, const DiagramSubgraph& parent, const ui2::Rect& box,
                         const LayoutResult& result, const SubgraphInsets& insets) {
    SlotCursor cursor{{box.x + insets.pad, box.y + insets.top}, 0};
    bool any = false;
    float lowest = 0.0f;
    auto take = [&](float bottom) {
        lowest = any ? std::max(lowest, bottom) : bottom;
        any = true;
    };
    for (std::uint32_t member : parent.members) {
        if (auto it = result.nodes.find(member); it != result.nodes.end()) take(it->second.y + it->second.height);
    }
    for (const DiagramSubgraph& child : graph.subgraphs) {
        if (child.parent_id != parent.id) continue;
        if (auto it = result.subgraph_boxes.find(child.id); it != result.subgraph_boxes.end()) {
            take(it->second.y + it->second.height);
        }
    }
    if (any) cursor.origin.y = lowest + kRowGap;
    return cursor;
}

}  // namespace

// The chosen padding is also the fallback for the top, so a padding override can reach the top
// inset as well. The label band is added at the top alone.
SubgraphInsets subgraph_insets(const LayoutConfig& config, float label_band) {
    const float pad = diagram::geometry::positive_or(config.subgraph_padding_override, config.subgraph_padding);
    return {diagram::geometry::positive_or(config.subgraph_top_padding, pad) + label_band, pad};
}

// The subgraph's own band height is considered before the configured one, so frames in the same
// graph can have different top insets.
ui2::Rect padded_group_box(const diagram::geometry::Bounds& content, const LayoutConfig& config,
                           const DiagramSubgraph& subgraph) {
    const SubgraphInsets insets =
        subgraph_insets(config, diagram::geometry::positive_or(subgraph.label_band_height, config.subgraph_label_band));
    return diagram::geometry::padded_box_min_width({content.min_x, content.min_y}, {content.max_x, content.max_y},
                                                   {insets.top, insets.pad}, subgraph.min_width);
}

// Depth is the number of parents that can be found: a root has 0, its child 1, a grandchild 2. A
// missing parent ends the count, and the cap keeps cyclic links from looping forever.
SubgraphDepths subgraph_depths(std::span<const DiagramSubgraph> subgraphs) {
    SubgraphDepths depths;
    depths.reserve(subgraphs.size());
    auto find = [&](std::uint32_t id) -> const DiagramSubgraph* {
        for (const DiagramSubgraph& s : subgraphs) {
            if (s.id == id) return &s;
        }
        return nullptr;
    };
    for (const DiagramSubgraph& sub : subgraphs) {
        std::int32_t depth = 0;
        std::uint32_t id = sub.parent_id;
        while (id != 0 && depth < kMaxSubgraphDepth) {
            const DiagramSubgraph* parent = find(id);
            if (parent == nullptr) break;
            ++depth;
            id = parent->parent_id;
        }
        depths[sub.id] = depth;
    }
    return depths;
}

// Returns indices into the span, leaving the subgraphs where they are. Depths 0, 2, 1 give the
// order 1, 2, 0, and equal depths keep graph order.
std::vector<std::size_t> subgraphs_deepest_first(std::span<const DiagramSubgraph> subgraphs,
                                                 const SubgraphDepths& depths) {
    std::vector<std::size_t> order(subgraphs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto depth_of = [&](std::size_t i) {
        auto it = depths.find(subgraphs[i].id);
        return it != depths.end() ? it->second : 0;
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth_of(a) > depth_of(b); });
    return order;
}

// Returns null both when there is no store and when it has no entry, so callers need a single
// check.
const StoredSubgraphBox* find_stored_box(const StoredSubgraphBoxes* stored, std::uint32_t id) {
    if (stored == nullptr) return nullptr;
    auto it = stored->find(id);
    return it != stored->end() ? &it->second : nullptr;
}

SubgraphBounds subgraph_member_bounds(const DiagramGraph& graph, const DiagramSubgraph& sub,
                                      const LayoutResult& result, const SubgraphExclusion& exclusion) {
    // The exempt subgraph is measured with its excluded members and children included.
    const bool in_force = exclusion.exempt_subgraph != sub.id;
    SubgraphBounds out;
    diagram::geometry::Bounds bounds;
    std::vector<const DiagramNode*> ports;
    for (std::uint32_t member : sub.members) {
        const DiagramNode* node = graph.find_node(member);
        // Ports are set aside because place_border_ports later centres them on the frame's edge;
        // counting them would make the frame grow from its own border.
        if (node != nullptr && is_port(*node)) {
            ports.push_back(node);
            continue;
        }
        if (node != nullptr && excluded(exclusion, in_force, node->name)) {
            out.has_excluded = true;
            continue;
        }
        // A member id with no graph node still counts if the result holds a box for it.
        if (auto it = result.nodes.find(member); it != result.nodes.end()) {
            bounds.include_rect({it->second.x, it->second.y}, {it->second.width, it->second.height});
        }
    }
    for (const DiagramSubgraph& child : graph.subgraphs) {
        if (child.parent_id != sub.id) continue;
        if (excluded(exclusion, in_force, child.name)) {
            out.has_excluded = true;
            continue;
        }
        // Reads the child's frame as it stands now, which is why children must be fitted before
        // their parents.
        if (auto it = result.subgraph_boxes.find(child.id); it != result.subgraph_boxes.end()) {
            bounds.include_rect({it->second.x, it->second.y}, {it->second.width, it->second.height});
        }
    }
    // Ports alone do not make content. has_excluded still reaches the caller, which uses it to
    // choose between a frozen box and a placeholder.
    if (bounds.is_empty()) return out;
    if (!ports.empty()) reserve_port_room(graph, sub, result, ports, bounds);
    out.content = bounds;
    out.found = true;
    return out;
}

// Returns the union of the computed box and the stored one, with missing stored parts taken from
// the computed box. Computed (10,10) sized 100 by 50 with a stored position (0,20) gives (0,10)
// sized 110 by 60.
ui2::Rect merge_stored_box(const ui2::Rect& computed, const StoredSubgraphBox& stored, glm::vec2 minimum) {
    const glm::vec2 position = stored.has_position ? glm::vec2(stored.x, stored.y) : glm::vec2(computed.x, computed.y);
    const glm::vec2 size =
        stored.has_size ? glm::vec2(stored.width, stored.height) : glm::vec2(computed.width, computed.height);
    ui2::Rect out;
    out.x = std::min(computed.x, position.x);
    out.y = std::min(computed.y, position.y);
    out.width = std::max(computed.x + computed.width, position.x + size.x) - out.x;
    out.height = std::max(computed.y + computed.height, position.y + size.y) - out.y;
    // The minimum extends the box to the right and downwards; its top left corner stays put.
    out.width = std::max(out.width, minimum.x);
    out.height = std::max(out.height, minimum.y);
    return out;
}

void fit_subgraph_box(const DiagramGraph& graph, const DiagramSubgraph& sub, const LayoutConfig& config,
                      LayoutResult& result, const SubgraphExclusion& exclusion, const StoredSubgraphBox* stored) {
    // Subgraphs of this category keep whatever box the result already has.
    if (sub.is_orthogonal_category()) return;
    const SubgraphBounds bounds = subgraph_member_bounds(graph, sub, result, exclusion);
    if (!bounds.found) {
        place_empty_subgraph_box(sub, config, result, bounds, exclusion);
        return;
    }
    const ui2::Rect box = padded_group_box(bounds.content, config, sub);
    const StoredSubgraphBox none;
    // Stored geometry is used for framed subgraphs; others are merged with a default
    // StoredSubgraphBox.
    const StoredSubgraphBox& use = stored != nullptr && sub.is_framed() ? *stored : none;
    result.subgraph_boxes[sub.id] = merge_stored_box(box, use, glm::vec2(0.0f));
}

void place_empty_subgraph_box(const DiagramSubgraph& sub, const LayoutConfig& config, LayoutResult& result,
                              const SubgraphBounds& bounds, const SubgraphExclusion& exclusion) {
    // The content is missing because it was excluded, so the frozen box for this name is restored.
    // If there is none, the present box stays and no placeholder is made.
    if (bounds.has_excluded && exclusion.frozen_boxes != nullptr) {
        if (auto it = exclusion.frozen_boxes->find(sub.name); it != exclusion.frozen_boxes->end()) {
            result.subgraph_boxes[sub.id] = it->second;
        }
        return;
    }
    // Framed subgraphs are left to place_empty_framed_subgraphs, which can find them a free slot.
    if (sub.framed != 0) return;
    // An existing box is kept, so a repeated fit does not send it back to the placeholder at the
    // origin.
    if (result.subgraph_boxes.count(sub.id) != 0) return;
    const SubgraphInsets insets = subgraph_insets(config, config.subgraph_label_band);
    result.subgraph_boxes[sub.id] = {0.0f, 0.0f, kPlaceholderWidth, insets.top + insets.pad};
}

void fit_member_boxes(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                      const SubgraphFitOptions& options) {
    const SubgraphDepths depths = subgraph_depths(graph.subgraphs);
    const SubgraphExclusion exclusion{options.excluded_node_names, options.frozen_boxes, options.exempt_subgraph};
    for (std::size_t index : subgraphs_deepest_first(graph.subgraphs, depths)) {
        const DiagramSubgraph& sub = graph.subgraphs[index];
        // A pinned frame is not recomputed, yet its parent still encloses it as it stands.
        if (options.pinned_subgraphs != nullptr && options.pinned_subgraphs->count(sub.id) != 0) continue;
        fit_subgraph_box(graph, sub, config, result, exclusion, find_stored_box(options.stored_boxes, sub.id));
    }
}

// Gives a box to each unpinned framed subgraph with neither members nor children that lacks one,
// and reapplies stored geometry to those that have one. The return value tells the caller whether
// parents need another fit.
bool place_empty_framed_subgraphs(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                                  const StoredSubgraphBoxes* stored_boxes, const SubgraphIdSet* pinned) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < graph.subgraphs.size(); ++i) {
        const DiagramSubgraph& sub = graph.subgraphs[i];
        if (sub.framed == 0 || !sub.members.empty()) continue;
        if (pinned != nullptr && pinned->count(sub.id) != 0) continue;
        const bool has_child = std::any_of(graph.subgraphs.begin(), graph.subgraphs.end(),
                                           [&](const DiagramSubgraph& s) { return s.parent_id == sub.id; });
        if (!has_child) candidates.push_back(i);
    }
    if (candidates.empty()) return false;

    // Measured before anything is placed, so the row for subgraphs without a parent box stays on
    // one line below the existing content.
    const diagram::geometry::Bounds content = result.box_bounds();
    const glm::vec2 origin = content.is_empty() ? glm::vec2(0.0f) : glm::vec2(content.min_x, content.max_y);
    const SubgraphDepths depths = subgraph_depths(graph.subgraphs);
    // The order decides who gets which slot: shallower subgraphs first, and graph order within a
    // depth.
    std::stable_sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
        return depths.at(graph.subgraphs[a].id) < depths.at(graph.subgraphs[b].id);
    });
    const SubgraphInsets insets = subgraph_insets(config, config.subgraph_label_band);
    const float min_height = kSlotBaseHeight + config.subgraph_label_band;

    // One cursor per parent, so empty siblings line up in a row instead of landing on the same
    // spot.
    std::unordered_map<std::uint32_t, SlotCursor> cursors;
    int row_slots = 0;
    bool wrote = false;
    for (std::size_t index : candidates) {
        const DiagramSubgraph& sub = graph.subgraphs[index];
        const StoredSubgraphBox* stored = find_stored_box(stored_boxes, sub.id);
        const bool stored_data = stored != nullptr && (stored->has_position || stored->has_size);
        ui2::Rect box;
        const DiagramNode* proxy = nullptr;
        for (const DiagramNode& node : graph.nodes) {
            if (node.hidden != 0 && node.name == sub.name) {
                proxy = &node;
                break;
            }
        }
        // The end iterator stands for absent, whether the proxy itself or its box is missing, so
        // one comparison below covers both cases.
        const auto proxy_box = proxy != nullptr ? result.nodes.find(proxy->id) : result.nodes.end();
        const DiagramSubgraph* parent = sub.parent_id != 0 ? graph.find_subgraph(sub.parent_id) : nullptr;
        const auto parent_box = parent != nullptr ? result.subgraph_boxes.find(parent->id) : result.subgraph_boxes.end();
        if (auto it = result.subgraph_boxes.find(sub.id); it != result.subgraph_boxes.end()) {
            // Without stored data an existing box is final. Skipping it also keeps it from
            // counting as written and causing another fit.
            if (!stored_data) continue;
            box = it->second;
        } else if (proxy_box != result.nodes.end()) {
            // The box of the hidden node with the same name sets the place, but its size is raised
            // to at least one slot.
            const NodeBox& b = proxy_box->second;
            box = {b.x, b.y, std::max(b.width, kSlotWidth), std::max(b.height, min_height)};
        } else if (stored != nullptr && stored->has_position) {
            box = {stored->x, stored->y, kSlotWidth, min_height};
        } else if (parent_box != result.subgraph_boxes.end()) {
            auto [it, fresh] = cursors.try_emplace(parent->id);
            // Computed once, before the first child's box is written; otherwise that new box would
            // count as content and push the row further down.
            if (fresh) it->second = first_slot_in(graph, *parent, parent_box->second, result, insets);
            // The third child placed here gets k = 2 and starts 368 to the right of the first.
            const int k = it->second.slots++;
            box = {it->second.origin.x + static_cast<float>(k) * kSlotPitch, it->second.origin.y, kSlotWidth,
                   min_height};
        } else {
            // Without a parent box to sit in, the subgraph joins a shared row just below all
            // existing content.
            const int k = row_slots++;
            box = {origin.x + static_cast<float>(k) * kSlotPitch, origin.y + kRowGap, kSlotWidth, min_height};
        }
        // Stored values override whichever starting box was chosen above, position and size
        // separately.
        if (stored != nullptr && stored->has_position) {
            box.x = stored->x;
            box.y = stored->y;
        }
        if (stored != nullptr && stored->has_size) {
            box.width = stored->width;
            box.height = stored->height;
        }
        // Applied after the stored size, so a stored width of 100 still gives a box 160 wide.
        box.width = std::max(kSlotWidth, box.width);
        box.height = std::max(min_height, box.height);
        result.subgraph_boxes[sub.id] = box;
        wrote = true;
    }
    return wrote;
}

void fit_subgraph_boxes(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                        const SubgraphFitOptions& options) {
    if (graph.subgraphs.empty()) return;
    fit_member_boxes(graph, config, result, options);
    // The first fit ran before these boxes existed, so their parents have to be fitted again to
    // enclose them.
    if (place_empty_framed_subgraphs(graph, config, result, options.stored_boxes, options.pinned_subgraphs)) {
        fit_member_boxes(graph, config, result, options);
    }
    // Ports sit on the frame edges, so they wait until no later step in this pass moves a frame.
    place_border_ports(graph, result);
}

void place_border_ports(const DiagramGraph& graph, LayoutResult& result) {
    for (const DiagramNode& node : graph.nodes) {
        if (!is_port(node)) continue;
        auto holder = std::find_if(graph.subgraphs.begin(), graph.subgraphs.end(),
                                   [&](const DiagramSubgraph& s) { return lists(s, node.id); });
        if (holder == graph.subgraphs.end()) continue;
        const DiagramSubgraph* sub = &*holder;
        // A port listed by a lane sits on the border of the lane's parent, whose flow direction
        // then applies as well.
        if (sub->kind == SubgraphKind::ConcurrencyLane) {
            sub = graph.find_subgraph(sub->parent_id);
            if (sub == nullptr) continue;
        }
        auto sbox = result.subgraph_boxes.find(sub->id);
        auto nbox = result.nodes.find(node.id);
        if (sbox == result.subgraph_boxes.end() || nbox == result.nodes.end()) continue;
        const ui2::Rect& s = sbox->second;
        NodeBox& n = nbox->second;
        const float hw = n.width * 0.5f;
        const float hh = n.height * 0.5f;
        const Direction direction = flow_direction(graph, *sub);
        // Uses the same rule as reserve_port_room, so a port lands on the side where room was
        // reserved for it.
        const bool far = (node.box_role == 1) == is_reversed(direction);
        if (!is_horizontal(direction)) {
            // Keeps the port's centre far enough from the corners, or in the middle if the frame
            // is narrower than the port. In a frame from x = 0 to 200, a port 20 wide at x = 195
            // has its centre moved from 205 to 190, so it starts at 180.
            const float centre =
                s.x + s.width - hw >= s.x + hw ? std::min(s.x + s.width - hw, std::max(s.x + hw, n.x + hw))
                                               : s.x + s.width * 0.5f;
            n.x = centre - hw;
            // Half the port lies on each side of the border, since its centre is placed on the
            // frame's edge.
            n.y = far ? s.y + s.height - hh : s.y - hh;
        } else {
            const float centre =
                s.y + s.height - hh >= s.y + hh ? std::min(s.y + s.height - hh, std::max(s.y + hh, n.y + hh))
                                                : s.y + s.height * 0.5f;
            n.y = centre - hh;
            n.x = far ? s.x + s.width - hw : s.x - hw;
        }
    }
}

// Runs the full fit with stored boxes alone, with nothing pinned or excluded through the options,
// then copies each frame to the node of the same name so that the two agree.
void refit_subgraph_frames(const DiagramGraph& graph, LayoutResult& result, const LayoutConfig& config,
                           const StoredSubgraphBoxes& stored) {
    if (graph.subgraphs.empty()) return;
    SubgraphFitOptions options;
    options.stored_boxes = &stored;
    fit_subgraph_boxes(graph, config, result, options);
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        const auto box = result.subgraph_boxes.find(subgraph.id);
        const DiagramNode* proxy = graph.find_node_by_name(subgraph.name);
        if (box == result.subgraph_boxes.end() || proxy == nullptr) continue;
        const auto node = result.nodes.find(proxy->id);
        if (node == result.nodes.end()) continue;
        // Assigns just the rectangle part of the NodeBox, so its other fields keep their values.
        static_cast<ui2::Rect&>(node->second) = box->second;
    }
}

}  // namespace diagram::layout
