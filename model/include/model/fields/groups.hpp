#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagram/string_hash.hpp"
#include "model/canonical_document.hpp"

namespace model {

// A group is an element flagged "is_group" = "true"; its members are the
// targets of Composition relationships from it. An "orthogonal-category"
// sub-graph never acts as a container.

bool clear_group_flag(Element& element);
bool is_orthogonal_category(const CanonicalDocument& document, std::string_view id);
// Generic and class diagram views hold groups.
bool view_supports_groups(const View* view);
// A group element without any "region_id" key.
bool is_regionless_group(const CanonicalDocument& document, std::string_view id);

// Targets of the view's Compositions from the group, flags unchecked.
std::vector<std::string> find_group_members(const CanonicalDocument& document, const View& view,
                                            std::string_view group_id);
// Targets of all the document's Compositions from the element.
std::vector<std::string> composition_children(const CanonicalDocument& document, std::string_view id);
// The first listed group holding the element; empty when none or when the
// view does not hold groups.
std::string find_containing_group(const CanonicalDocument& document, const std::string& view_id,
                                  std::string_view element_id);
std::optional<std::string> find_regionless_group_parent(const CanonicalDocument& document,
                                                        std::string_view element_id);

using GroupMembershipIndex =
    std::unordered_map<std::string, const Relationship*, diagram::StringHash, std::equal_to<>>;
using GroupMembers =
    std::unordered_map<std::string, std::vector<std::string>, diagram::StringHash, std::equal_to<>>;

// Member id -> the first listed Composition that puts it in a group.
GroupMembershipIndex group_membership_index(const CanonicalDocument& document, const View& view);
// Group id -> member ids in document order.
GroupMembers group_members_by_group(const CanonicalDocument& document);
// The group first, then its nested members breadth-first, each once.
std::vector<std::string> collect_group_subtree(const CanonicalDocument& document, const std::string& view_id,
                                               const std::string& group_id);

}  // namespace model
