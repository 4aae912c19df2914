/*
 * Builds and takes apart the qualified ids of mixed views: part id, separator, node id. A group
 * key has the same form with a fixed prefix as its part id, so one splitter serves both.
 */
#include "app/views/part_ids.hpp"

#include <algorithm>

namespace app {

std::string make_part_node_id(std::string_view part_id, std::string_view node_id) {
    std::string id;
    id.reserve(part_id.size() + 1 + node_id.size());
    id.append(part_id);
    id.push_back(kPartSeparator);
    id.append(node_id);
    return id;
}

// Cuts at the first separator, so a node id may contain more of them but a part id may not. An id
// with an empty half is rejected.
std::optional<PartNodeId> split_part_node_id(std::string_view id) noexcept {
    const std::size_t at = id.find(kPartSeparator);
    if (at == std::string_view::npos || at == 0 || at + 1 == id.size()) return std::nullopt;
    return PartNodeId{id.substr(0, at), id.substr(at + 1)};
}

// A successful split has a non-empty node id, so an empty result can just mean another part or an
// unqualified id.
std::string node_id_in_part(std::string_view id, std::string_view part_id) {
    const std::optional<PartNodeId> parts = split_part_node_id(id);
    if (!parts || parts->part_id != part_id) return {};
    return std::string(parts->node_id);
}

std::unordered_set<std::string> node_ids_in_part(const std::unordered_set<std::string>& ids,
                                                 std::string_view part_id) {
    std::unordered_set<std::string> out;
    out.reserve(ids.size());
    for (const std::string& id : ids) {
        const std::optional<PartNodeId> parts = split_part_node_id(id);
        if (parts && parts->part_id == part_id) out.emplace(parts->node_id);
    }
    return out;
}

std::string group_key(std::string_view group_id) { return make_part_node_id(kGroupKeyPart, group_id); }

// Empty unless the key is a group's, which callers use as their test for one.
std::string group_id_from_key(std::string_view key) { return node_id_in_part(key, kGroupKeyPart); }

MixedPart* find_mixed_part(MixedState& mixed, std::string_view part_id) noexcept {
    const auto it = std::find_if(mixed.parts.begin(), mixed.parts.end(),
                                 [part_id](const MixedPart& part) { return part.id == part_id; });
    return it == mixed.parts.end() ? nullptr : &*it;
}

const MixedPart* find_mixed_part(const MixedState& mixed, std::string_view part_id) noexcept {
    // The other overload does not write, and the pointer is returned as const again.
    return find_mixed_part(const_cast<MixedState&>(mixed), part_id);
}

}  // namespace app
