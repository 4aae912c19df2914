#pragma once

// The frames a mixed view draws around the members of its free groups
// (groups without a "region_id"), across parts, and the collapsed groups
// that stand in for their members.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/mixed_state.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/groups.hpp"
#include "ui2/rect.hpp"

namespace app::detail {

// Room a frame leaves around its members: the sides and bottom, and the
// title band at the top.
inline constexpr float kGroupFrameMargin = 24.0f;
inline constexpr float kGroupFrameTitle = 50.0f;
// A collapsed group's box at its stored position.
inline constexpr float kCollapsedGroupWidth = 200.0f;
inline constexpr float kCollapsedGroupHeight = 64.0f;

// The collapsed-group keys of a view ("group", 0x1F, group id); null when
// nothing is collapsed.
using CollapsedGroupKeys = std::unordered_set<std::string>;
// The frames of one build by group id: a rectangle, or none to draw.
using GroupBoundsMemo = std::unordered_map<std::string, std::optional<ui2::Rect>, diagram::StringHash, std::equal_to<>>;
// An element hidden in a collapsed group to that group's frame; points into
// the frame list it was made from.
using CollapsedGroupMap = std::unordered_map<std::string, const MixedGroup*, diagram::StringHash, std::equal_to<>>;

// The group's direct members; an empty list when it has none.
const std::vector<std::string>& group_members_of(const model::GroupMembers& members, std::string_view group_id);

// Adds every member of the group to out, through the free groups among
// them. visiting holds the chain of groups being walked; a group already on
// it ends that branch.
void collect_group_members(const model::CanonicalDocument& document, const model::GroupMembers& members,
                           std::string_view group_id, std::unordered_set<std::string>& out,
                           std::unordered_set<std::string>& visiting);

// Every element inside a collapsed free group.
std::unordered_set<std::string> hidden_group_members(const model::CanonicalDocument& document,
                                                     const model::GroupMembers& members,
                                                     const CollapsedGroupKeys* collapsed);

// The group's frame: a collapsed group's 200 by 64 box at its stored
// position; else the members' boxes (a nested free group's frame) in the
// first part that draws each, with the margins. Nothing when no member is
// drawn, or a collapsed group has no stored position.
std::optional<ui2::Rect> compute_group_bounds(const model::View& view, const model::CanonicalDocument& document,
                                              const model::GroupMembers& members, const MixedState& mixed,
                                              const std::vector<ElementNodeMap>& maps, std::string_view group_id,
                                              const CollapsedGroupKeys* collapsed, GroupBoundsMemo& memo,
                                              std::unordered_set<std::string>& visiting);

// A frame for each free group of the view's element list, in that order,
// that is not hidden and has a rectangle.
std::vector<MixedGroup> build_mixed_group_boxes(const model::View& view, const model::CanonicalDocument& document,
                                                const model::GroupMembers& members, const MixedState& mixed,
                                                const std::vector<ElementNodeMap>& maps,
                                                const std::unordered_set<std::string>& hidden,
                                                const CollapsedGroupKeys* collapsed);

// Every member of a collapsed frame to that frame; of two collapsed frames
// holding one element the later wins.
CollapsedGroupMap collapsed_group_of_members(const std::vector<MixedGroup>& frames,
                                             const model::CanonicalDocument& document,
                                             const model::GroupMembers& members);

}  // namespace app::detail
