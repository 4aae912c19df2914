#pragma once

// Node ids of a mixed view's parts and the keys of its group frames: a part
// id (or "group"), the unit separator 0x1F, then the node or group id.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "app/edits/diagram_state.hpp"

namespace app {

inline constexpr char kPartSeparator = '\x1F';
inline constexpr std::string_view kGroupKeyPart = "group";

struct PartNodeId {
    std::string_view part_id;
    std::string_view node_id;

    bool operator==(const PartNodeId&) const = default;
};

std::string make_part_node_id(std::string_view part_id, std::string_view node_id);
// At the first separator, when both halves hold something; views into the id.
std::optional<PartNodeId> split_part_node_id(std::string_view id) noexcept;
// The node id when the id belongs to that part; empty otherwise.
std::string node_id_in_part(std::string_view id, std::string_view part_id);
// The node ids of the members that belong to the part; others are dropped.
std::unordered_set<std::string> node_ids_in_part(const std::unordered_set<std::string>& ids,
                                                 std::string_view part_id);
std::string group_key(std::string_view group_id);
// The group id of a group key; empty for any other id.
std::string group_id_from_key(std::string_view key);

// The first part with exactly that id, or null.
MixedPart* find_mixed_part(MixedState& mixed, std::string_view part_id) noexcept;
const MixedPart* find_mixed_part(const MixedState& mixed, std::string_view part_id) noexcept;

}  // namespace app
