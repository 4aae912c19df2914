/*
 * Makes a view composed of several parts act as one. Outside a part its nodes go by qualified ids,
 * which join the part id and the inner node id. A call splits the id, builds the part's behaviour
 * for the length of the call and delegates with the inner id; ids that come back are qualified
 * again. Position changes are followed by a refresh of the mixed regions. Group frames have keys
 * of the same form but belong to no part, so they are handled apart.
 */
#include "app/views/mixed_behavior.hpp"

#include <map>
#include <variant>

#include "app/app_state.hpp"
#include "app/canvas/canvas_commands.hpp"
#include "app/rebuild/mixed_refresh.hpp"
#include "app/views/part_ids.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/interaction/alignment_lines.hpp"
#include "model/fields/groups.hpp"

namespace app {

namespace {

// Depth of the strip at the top of a group frame that takes hits; also the height of the title's
// edit box.
constexpr float kGroupTitleBand = 26.0f;
// Depth of the hit strips along the left, right and bottom edges of a group frame.
constexpr float kGroupBorder = 10.0f;

// The part named by a qualified id and the id inside it.
struct PartTarget {
    // Borrowed from the parts of the MixedState, so a target is for use within one call and must
    // not outlive a change to that list.
    MixedPart* part = nullptr;
    std::string inner;
};

// Empty for a null state, an id without a part prefix or an unknown part. A group key splits like
// a node id but finds no target unless a part bears the group prefix as its id.
std::optional<PartTarget> find_target(MixedState* mixed, std::string_view id) {
    if (mixed == nullptr) return std::nullopt;
    const std::optional<PartNodeId> split = split_part_node_id(id);
    if (!split) return std::nullopt;
    MixedPart* part = find_mixed_part(*mixed, split->part_id);
    if (part == nullptr) return std::nullopt;
    return PartTarget{part, std::string(split->node_id)};
}

// Ids of one part, by the part's id, with their inner ids; unqualified ids are dropped.
template <class Value>
std::map<std::string, std::map<std::string, Value>> group_by_part(const std::unordered_map<std::string, Value>& ids) {
    // Ordered maps give parts and inner ids in name order whatever the hash order of the input,
    // and move_nodes_snapped takes its fallback anchor from that order. Nodes c and a of part p1
    // with b of p2 become p1 with a, c and then p2 with b.
    std::map<std::string, std::map<std::string, Value>> groups;
    for (const auto& [id, value] : ids) {
        const std::optional<PartNodeId> split = split_part_node_id(id);
        if (split) groups[std::string(split->part_id)].emplace(split->node_id, value);
    }
    return groups;
}

// Calls visit(part, behaviour) for each part that has a behaviour, in part
// order, until it answers true.
template <class Visit>
void for_each_part(AppState& app, MixedState& mixed, Visit&& visit) {
    for (MixedPart& part : mixed.parts) {
        // The behaviour is destroyed at the end of the round, so visit must copy out whatever it
        // wants to keep.
        AnyViewBehavior behavior = make_mixed_part_behavior(app, part);
        IDiagramViewBehavior* held = behavior.get();
        if (held != nullptr && visit(part, *held)) return;
    }
}

}  // namespace

// Goes from an element to the node that draws it. The element's region_id names the part, and the
// part's node_elements map is then searched by value. A gap anywhere in that chain, or a part
// whose state has no graph, gives an empty string.
std::string mixed_node_id_for_element(const MixedState& mixed, const model::CanonicalDocument& document,
                                      std::string_view element_id) {
    const model::Element* element = document.find_element(element_id);
    if (element == nullptr) return {};
    const std::string* region = model::find_property_value(element->properties, "region_id");
    if (region == nullptr) return {};
    const MixedPart* part = find_mixed_part(mixed, *region);
    if (part == nullptr) return {};
    const FlowchartState* state = graph_state_part(part->state);
    if (state == nullptr) return {};
    const std::string* best = nullptr;
    for (const auto& [node, element_of_node] : state->node_elements) {
        // Several nodes can map to the same element. The smallest name wins, so the result does
        // not depend on the map's iteration order: with nodes b and a for one element, a is
        // chosen.
        if (element_of_node == element_id && (best == nullptr || node < *best)) best = &node;
    }
    return best == nullptr ? std::string() : make_part_node_id(*region, *best);
}

std::string active_mixed_node_id_for_element(AppState& app, std::string_view element_id) {
    const auto* mixed = std::get_if<MixedState>(&app.diagram_state);
    if (mixed == nullptr || !app.canonical.document) return {};
    return mixed_node_id_for_element(*mixed, *app.canonical.document, element_id);
}

// True means that both ends exist, both have a region_id and the two differ. An end that is
// missing or has no region gives false, so false does not prove that the ends share a part.
bool relationship_crosses_parts(AppState& app, std::string_view relationship_id) {
    if (!std::holds_alternative<MixedState>(app.diagram_state) || !app.canonical.document) return false;
    const model::CanonicalDocument& document = *app.canonical.document;
    const model::Relationship* relationship = document.find_relationship(relationship_id);
    if (relationship == nullptr) return false;
    const model::Element* source = document.find_element(relationship->source);
    const model::Element* target = document.find_element(relationship->target);
    if (source == nullptr || target == nullptr) return false;
    const std::string* from = model::find_property_value(source->properties, "region_id");
    const std::string* to = model::find_property_value(target->properties, "region_id");
    return from != nullptr && to != nullptr && *from != *to;
}

// The first group in list order that is hit wins where frames overlap. For a frame at 0,0 of 200
// by 100, the point 100,20 hits the title band and 195,60 the right border, since 195 is at least
// 190. The point 100,60 hits nothing unless the group takes hits over its whole area, and the
// search then goes on to later groups.
std::optional<std::string> mixed_group_frame_hit(const MixedState& mixed, glm::vec2 point) {
    for (const MixedGroup& group : mixed.groups) {
        const ui2::Rect& f = group.frame;
        const float right = f.x + f.width;
        const float bottom = f.y + f.height;
        if (point.x < f.x || point.x > right || point.y < f.y || point.y > bottom) continue;
        const bool on_frame = group.whole_area_hit() || point.y <= f.y + kGroupTitleBand ||
                              point.x <= f.x + kGroupBorder || point.x >= right - kGroupBorder ||
                              point.y >= bottom - kGroupBorder;
        if (on_frame) return group_key(group.element_id);
    }
    return std::nullopt;
}

// MixedViewBehavior

MixedState* MixedViewBehavior::mixed() const { return std::get_if<MixedState>(&app_->diagram_state); }

// Ids that lead to no part, and parts without a behaviour, get the base class hint.
NodeSizeHint MixedViewBehavior::node_size_hint(AppState& app, const std::string& id) const {
    if (const std::optional<PartTarget> target = find_target(mixed(), id)) {
        AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *target->part);
        if (const IDiagramViewBehavior* part = behavior.get_const()) return part->node_size_hint(app, target->inner);
    }
    return IDiagramViewBehavior::node_size_hint(app, id);
}

std::optional<NodeBox> MixedViewBehavior::node_bounds(const std::string& id) const {
    const std::optional<PartTarget> target = find_target(mixed(), id);
    if (!target) return std::nullopt;
    AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *target->part);
    const IDiagramViewBehavior* part = behavior.get_const();
    return part == nullptr ? std::nullopt : part->node_bounds(target->inner);
}

std::optional<InlineEditTarget> MixedViewBehavior::node_text_edit_target(const std::string& node_key, bool has_point,
                                                                         glm::vec2 point) const {
    MixedState* view = mixed();
    if (view == nullptr) return std::nullopt;
    // Group keys are dealt with before part ids, because a group has no part behaviour to ask.
    if (const std::string group_id = group_id_from_key(node_key); !group_id.empty()) {
        for (const MixedGroup& group : view->groups) {
            if (group.element_id != group_id) continue;
            // The edit box spans the full frame width but just the title band in height, so it
            // lies over the title and not over the group's contents.
            return InlineEditTarget{node_key, group.label, {group.frame.x, group.frame.y, group.frame.width, kGroupTitleBand},
                                    0, InlineEditMode::flowchart_node};
        }
        return std::nullopt;
    }
    const std::optional<PartTarget> target = find_target(view, node_key);
    if (!target) return std::nullopt;
    AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *target->part);
    const IDiagramViewBehavior* part = behavior.get_const();
    if (part == nullptr) return std::nullopt;
    std::optional<InlineEditTarget> answer = part->node_text_edit_target(target->inner, has_point, point);
    // The part was asked by inner id, so the key is set back to the qualified one by which the
    // caller knows the node.
    if (answer) answer->node_key = node_key;
    return answer;
}

// Nodes take precedence over group frames: a frame is tested after no part has claimed the point.
// Among overlapping parts the earlier one wins.
std::optional<std::string> MixedViewBehavior::hit_test(glm::vec2 point) const {
    MixedState* view = mixed();
    if (view == nullptr) return std::nullopt;
    std::optional<std::string> hit;
    for_each_part(*app_, *view, [&](const MixedPart& part, const IDiagramViewBehavior& held) {
        if (const std::optional<std::string> own = held.hit_test(point)) hit = make_part_node_id(part.id, *own);
        // True ends the walk at the first part that reports a hit.
        return hit.has_value();
    });
    return hit ? hit : mixed_group_frame_hit(*view, point);
}

bool MixedViewBehavior::is_container_node(const std::string& id) const {
    const std::optional<PartTarget> target = find_target(mixed(), id);
    if (!target) return false;
    AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *target->part);
    const IDiagramViewBehavior* part = behavior.get_const();
    return part != nullptr && part->is_container_node(target->inner);
}

// The position is handed on unconverted. Parts and the mixed view share one coordinate space,
// which hit_test and node_bounds rely on too.
void MixedViewBehavior::set_node_position(const std::string& id, glm::vec2 position, bool make_room) {
    const std::optional<PartTarget> target = find_target(mixed(), id);
    if (!target) return;
    AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *target->part);
    IDiagramViewBehavior* part = behavior.get();
    if (part == nullptr) return;
    part->set_node_position(target->inner, position, make_room);
    // find_target gives no target for a null state, so the mixed state can be dereferenced here.
    // The refresh comes after the move so that it works on the new position.
    detail::refresh_mixed_regions(*app_, *mixed());
}

void MixedViewBehavior::snap_node_to_grid(const std::string& id, bool make_room, float cell) {
    const std::optional<PartTarget> target = find_target(mixed(), id);
    if (!target) return;
    AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *target->part);
    IDiagramViewBehavior* part = behavior.get();
    if (part == nullptr) return;
    part->snap_node_to_grid(target->inner, make_room, cell);
    detail::refresh_mixed_regions(*app_, *mixed());
}

// Same route as snap_node_to_grid, but the part decides what a drop means. A part behaviour that
// keeps the base version does nothing here, and the regions are refreshed all the same.
void MixedViewBehavior::snap_dropped_node(const std::string& id, bool make_room, float cell) {
    const std::optional<PartTarget> target = find_target(mixed(), id);
    if (!target) return;
    AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *target->part);
    IDiagramViewBehavior* part = behavior.get();
    if (part == nullptr) return;
    part->snap_dropped_node(target->inner, make_room, cell);
    detail::refresh_mixed_regions(*app_, *mixed());
}

// Measured from the whole diagram state and the view title, not merged from the bounds of the
// parts.
std::optional<ContentBounds> MixedViewBehavior::content_bounds() const {
    return content_bounds_of(app_->diagram_state, app_->active_view_title);
}

std::unordered_map<std::string, NodeBox> MixedViewBehavior::all_node_bounds() const {
    std::unordered_map<std::string, NodeBox> bounds;
    MixedState* view = mixed();
    if (view == nullptr) return bounds;
    for_each_part(*app_, *view, [&bounds](const MixedPart& part, const IDiagramViewBehavior& held) {
        // Qualified keys keep nodes with the same inner name in different parts from overwriting
        // one another.
        for (auto& [key, box] : held.all_node_bounds()) bounds[make_part_node_id(part.id, key)] = box;
        // False keeps the walk going, since the result needs the boxes of all parts.
        return false;
    });
    return bounds;
}

diagram::interaction::AlignmentLines MixedViewBehavior::guide_lines(const std::unordered_set<std::string>& skip) const {
    diagram::interaction::AlignmentLines lines;
    MixedState* view = mixed();
    if (view == nullptr) return lines;
    for_each_part(*app_, *view, [&](const MixedPart& part, const IDiagramViewBehavior& held) {
        // A part knows its nodes by inner id, so the skip set is cut down to this part. If a in p1
        // and b in p2 are to be skipped, p1 is told a and p2 is told b.
        const diagram::interaction::AlignmentLines own = held.guide_lines(node_ids_in_part(skip, part.id));
        lines.vertical.insert(lines.vertical.end(), own.vertical.begin(), own.vertical.end());
        lines.horizontal.insert(lines.horizontal.end(), own.horizontal.begin(), own.horizontal.end());
        return false;
    });
    return lines;
}

// Replaces the base loop, which would go through set_node_position and refresh the mixed regions
// once per node. Here a part gets its nodes in one call and a single refresh follows. Ids without
// a known part are passed over.
void MixedViewBehavior::set_node_positions(const std::unordered_map<std::string, glm::vec2>& positions) {
    MixedState* view = mixed();
    if (view == nullptr) return;
    for (const auto& [part_id, inner] : group_by_part(positions)) {
        MixedPart* part = find_mixed_part(*view, part_id);
        if (part == nullptr) continue;
        AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *part);
        if (IDiagramViewBehavior* held = behavior.get()) held->set_node_positions({inner.begin(), inner.end()});
    }
    detail::refresh_mixed_regions(*app_, *view);
}

void MixedViewBehavior::move_nodes_snapped(const std::unordered_map<std::string, glm::vec2>& dragged, bool make_room,
                                           const std::string& anchor, float cell) {
    MixedState* view = mixed();
    if (view == nullptr) return;
    const std::optional<PartNodeId> anchor_split = split_part_node_id(anchor);
    for (const auto& [part_id, inner] : group_by_part(dragged)) {
        MixedPart* part = find_mixed_part(*view, part_id);
        if (part == nullptr) continue;
        AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *part);
        IDiagramViewBehavior* held = behavior.get();
        if (held == nullptr) continue;
        // A part can be anchored just on a node of its own. The part that holds the dragged anchor
        // uses it, and another part uses its smallest inner id, which exists because group_by_part
        // creates no empty group. With anchor b in p1 and nodes d and c dragged in p2, p1 gets b
        // and p2 gets c.
        const std::string own_anchor = anchor_split && anchor_split->part_id == part_id
                                           ? std::string(anchor_split->node_id)
                                           : inner.begin()->first;
        held->move_nodes_snapped({inner.begin(), inner.end()}, make_room, own_anchor, cell);
    }
    // One refresh after the last part has moved, so that it sees the final positions of them all.
    detail::refresh_mixed_regions(*app_, *view);
}

// A group is dragged through its member nodes, and a node takes along whatever its own part's
// behaviour names. Where nothing can be resolved the id comes back alone.
std::unordered_set<std::string> MixedViewBehavior::drag_set_for(const std::string& id) const {
    MixedState* view = mixed();
    if (view == nullptr) return {id};
    if (const std::string group_id = group_id_from_key(id); !group_id.empty()) {
        std::unordered_set<std::string> members;
        if (app_->canonical.document) {
            for (const std::string& member : model::composition_children(*app_->canonical.document, group_id)) {
                std::string node = mixed_node_id_for_element(*view, *app_->canonical.document, member);
                // A child element that is not drawn as a node in a part has an empty id and is
                // left out.
                if (!node.empty()) members.insert(std::move(node));
            }
        }
        // A group with no drawn members answers with its own key, so that the set is not empty.
        if (members.empty()) return {id};
        // The group's own key is not among the members, so begin_node_drag finds no origin for it
        // and picks a member as anchor.
        return members;
    }
    const std::optional<PartTarget> target = find_target(view, id);
    if (!target) return {id};
    AnyViewBehavior behavior = make_mixed_part_behavior(*app_, *target->part);
    const IDiagramViewBehavior* part = behavior.get_const();
    if (part == nullptr) return {id};
    std::unordered_set<std::string> qualified;
    for (const std::string& inner : part->drag_set_for(target->inner))
        qualified.insert(make_part_node_id(target->part->id, inner));
    return qualified;
}

// Goes to the canvas command and not to a part, because the selection can span several parts.
void MixedViewBehavior::delete_selection(AppState& app, ui2::UIContext& ui) { delete_canvas_selection(app, &ui); }

// Both ids stay qualified, because the two ends may lie in different parts.
void MixedViewBehavior::connect_nodes(AppState& app, ui2::UIContext& ui, const std::string& from,
                                      const std::string& to) {
    connect_canvas_nodes(app, &ui, from, to);
}

}  // namespace app
