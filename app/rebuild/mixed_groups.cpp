/*
 * Works out the frames of groups without a region from the boxes of their members, and finds which
 * elements a collapsed group hides or stands for. Nested groups are followed by recursion, with a
 * visiting set that stops cycles and overlong chains. Frames are computed through a memo that
 * lasts for one build, so a group inside another need not be measured twice. The final map points
 * into the vector of frames, so that vector must outlive the map and must not be changed while the
 * map is in use.
 */
#include "app/rebuild/mixed_groups.hpp"

#include "app/views/part_ids.hpp"
#include "diagram/geometry/bounds.hpp"

namespace app::detail {

namespace {

// Groups nested deeper than this end their branch as a cycle does, so that a
// long chain read from a file cannot exhaust the stack.
constexpr std::size_t kGroupChainLimit = 256;

// A null set means that nothing is collapsed. The set holds keys made by group_key, so a bare id
// must be converted before the lookup.
bool is_collapsed(const CollapsedGroupKeys* collapsed, std::string_view group_id) {
    return collapsed != nullptr && collapsed->contains(group_key(group_id));
}

// Only the position comes from the view; the size is fixed, whatever size is stored. Without a
// stored position a collapsed group has no box and so gets no frame.
std::optional<ui2::Rect> collapsed_box(const model::View& view, std::string_view group_id) {
    const auto stored = view.layout.nodes.find(std::string(group_id));
    if (stored == view.layout.nodes.end() || !stored->second.has_position) return std::nullopt;
    return ui2::Rect{stored->second.x, stored->second.y, kCollapsedGroupWidth, kCollapsedGroupHeight};
}

// The member's box in the first part that draws it.
std::optional<ui2::Rect> drawn_box(const MixedState& mixed, const std::vector<ElementNodeMap>& maps,
                                   std::string_view element_id) {
    for (std::size_t part = 0; part < maps.size(); ++part) {
        if (std::optional<ui2::Rect> box = find_element_box(mixed, maps, part, element_id)) return box;
    }
    return std::nullopt;
}

}  // namespace

// The shared empty vector lets an unknown group return a reference too. A reference to a found
// list is valid only while the members map keeps that entry.
const std::vector<std::string>& group_members_of(const model::GroupMembers& members, std::string_view group_id) {
    static const std::vector<std::string> none;
    const auto found = members.find(group_id);
    return found == members.end() ? none : found->second;
}

// Adds direct and nested members to out, nested groups included. If a holds b and b holds a,
// starting at a inserts b, then a, and stops when a turns up in visiting again; within a cycle the
// starting group is therefore among its own members.
void collect_group_members(const model::CanonicalDocument& document, const model::GroupMembers& members,
                           std::string_view group_id, std::unordered_set<std::string>& out,
                           std::unordered_set<std::string>& visiting) {
    if (visiting.size() >= kGroupChainLimit) return;
    const auto [chain, fresh] = visiting.emplace(group_id);
    if (!fresh) return;
    for (const std::string& member : group_members_of(members, group_id)) {
        out.insert(member);
        if (model::is_regionless_group(document, member)) collect_group_members(document, members, member, out, visiting);
    }
    visiting.erase(chain);
}

// A collapsed group is not hidden by its own key, only as a member of a collapsed group. Keys that
// do not name a group without a region are passed over.
std::unordered_set<std::string> hidden_group_members(const model::CanonicalDocument& document,
                                                     const model::GroupMembers& members,
                                                     const CollapsedGroupKeys* collapsed) {
    std::unordered_set<std::string> hidden;
    if (collapsed == nullptr) return hidden;
    for (const std::string& key : *collapsed) {
        const std::string group_id = group_id_from_key(key);
        if (group_id.empty() || !model::is_regionless_group(document, group_id)) continue;
        std::unordered_set<std::string> visiting;
        collect_group_members(document, members, group_id, hidden, visiting);
    }
    return hidden;
}

std::optional<ui2::Rect> compute_group_bounds(const model::View& view, const model::CanonicalDocument& document,
                                              const model::GroupMembers& members, const MixedState& mixed,
                                              const std::vector<ElementNodeMap>& maps, std::string_view group_id,
                                              const CollapsedGroupKeys* collapsed, GroupBoundsMemo& memo,
                                              std::unordered_set<std::string>& visiting) {
    // The memo also holds groups found to have no frame, so an empty optional here is a finished
    // answer and not a gap to compute again.
    if (const auto known = memo.find(group_id); known != memo.end()) return known->second;
    if (visiting.size() >= kGroupChainLimit) return std::nullopt;
    const auto [chain, fresh] = visiting.emplace(group_id);
    if (!fresh) return std::nullopt;  // a cycle: not memoised, the outer call decides

    std::optional<ui2::Rect> frame;
    // A collapsed group does not look at its members at all, so moving one of them does not move
    // the small box.
    if (is_collapsed(collapsed, group_id)) {
        frame = collapsed_box(view, group_id);
    } else {
        diagram::geometry::Bounds content;
        for (const std::string& member : group_members_of(members, group_id)) {
            const std::optional<ui2::Rect> box =
                model::is_regionless_group(document, member)
                    ? compute_group_bounds(view, document, members, mixed, maps, member, collapsed, memo, visiting)
                    : drawn_box(mixed, maps, member);
            // Members without a box are ignored, so a group is framed around whichever of its
            // members are drawn.
            if (box) content.include_rect({box->x, box->y}, {box->width, box->height});
        }
        // With no drawn member there is nothing to enclose, and the group stays without a frame.
        if (!content.is_empty()) {
            // Members at 100, 100 sized 50 by 20 and at 200, 150 sized 50 by 30 span 150 by 80.
            // The frame then starts one margin left of 100 and one title height above 100, is 150
            // plus two margins wide, and is 80 plus the title and one margin high.
            frame = ui2::Rect{content.min_x - kGroupFrameMargin, content.min_y - kGroupFrameTitle,
                              content.max_x - content.min_x + 2.0f * kGroupFrameMargin,
                              content.max_y - content.min_y + kGroupFrameTitle + kGroupFrameMargin};
        }
    }
    visiting.erase(chain);
    memo.insert_or_assign(std::string(group_id), frame);
    return frame;
}

// Frames follow the order of the view's element ids. Groups hidden inside a collapsed one get no
// frame, and neither do groups for which no box could be found.
std::vector<MixedGroup> build_mixed_group_boxes(const model::View& view, const model::CanonicalDocument& document,
                                                const model::GroupMembers& members, const MixedState& mixed,
                                                const std::vector<ElementNodeMap>& maps,
                                                const std::unordered_set<std::string>& hidden,
                                                const CollapsedGroupKeys* collapsed) {
    std::vector<MixedGroup> frames;
    GroupBoundsMemo memo;
    for (const std::string& id : view.element_ids) {
        if (!model::is_regionless_group(document, id) || hidden.contains(id)) continue;
        std::unordered_set<std::string> visiting;
        const std::optional<ui2::Rect> rect =
            compute_group_bounds(view, document, members, mixed, maps, id, collapsed, memo, visiting);
        if (!rect) continue;
        const model::Element* element = document.find_element(id);
        // The count covers direct members only: a group holding two elements and a group of five
        // counts three.
        frames.push_back({id, element->name, *rect, is_collapsed(collapsed, id) ? kCollapsedGroupLayer : std::uint8_t{0},
                          static_cast<std::int32_t>(group_members_of(members, id).size())});
    }
    return frames;
}

// Nested groups are mapped along with plain elements, so a link to either ends at the collapsed
// frame. A member held by several such frames goes to the last of them, since later frames
// overwrite earlier entries.
CollapsedGroupMap collapsed_group_of_members(const std::vector<MixedGroup>& frames,
                                             const model::CanonicalDocument& document,
                                             const model::GroupMembers& members) {
    CollapsedGroupMap map;
    for (const MixedGroup& frame : frames) {
        if (!frame.whole_area_hit()) continue;
        std::unordered_set<std::string> held;
        std::unordered_set<std::string> visiting;
        collect_group_members(document, members, frame.element_id, held, visiting);
        for (const std::string& member : held) map.insert_or_assign(member, &frame);
    }
    return map;
}

}  // namespace app::detail
