/*
 * Answers which group holds which element. Membership is stored as Composition relationships
 * running from the group to the member, and is_container_link narrows these to groups that are not
 * orthogonal categories. Some lookups walk only the relationships listed by a view, in the view's
 * order, while others scan the whole document. The two orders can differ, so a view lookup and a
 * document lookup may name different parents for an element with several.
 */
#include "model/fields/groups.hpp"

#include <unordered_set>

namespace model {
namespace {

constexpr std::string_view kOrthogonalCategory = "orthogonal-category";

bool is_composition(const Relationship& relationship) {
    return relationship.kind == RelationshipKind::Composition;
}

// A Composition from a group that is not an orthogonal category.
bool is_container_link(const CanonicalDocument& document, const Relationship& relationship) {
    if (!is_composition(relationship)) return false;
    // A source id that finds no element gives false, so a dangling Composition never counts as
    // containment.
    const Element* source = document.find_element(relationship.source);
    return source != nullptr && is_group_element(*source) &&
           find_property(source->properties, "subgraph_kind") != kOrthogonalCategory;
}

// Calls visit for each listed relationship until it returns false. Ids that find no relationship
// are skipped, so a stale entry in the view does not stop the walk.
template <class Visit>
void for_each_view_relationship(const CanonicalDocument& document, const View& view, Visit&& visit) {
    for (const std::string& id : view.relationship_ids) {
        if (const Relationship* relationship = document.find_relationship(id)) {
            if (!visit(*relationship)) return;
        }
    }
}

}  // namespace

bool CanonicalDocument::is_group(std::string_view id) const {
    const Element* element = find_element(id);
    return element != nullptr && is_group_element(*element);
}

bool clear_group_flag(Element& element) { return erase_property(element.properties, "is_group"); }

// Looks only at "subgraph_kind" and does not ask whether the element is a group, unlike
// is_container_link.
bool is_orthogonal_category(const CanonicalDocument& document, std::string_view id) {
    const Element* element = document.find_element(id);
    return element != nullptr && find_property(element->properties, "subgraph_kind") == kOrthogonalCategory;
}

// Accepts null, so the result of find_view can be passed in without a separate check.
bool view_supports_groups(const View* view) {
    return view != nullptr && (view->type == ViewType::Generic || view->type == ViewType::ClassDiagram);
}

bool is_regionless_group(const CanonicalDocument& document, std::string_view id) {
    const Element* element = document.find_element(id);
    return element != nullptr && is_group_element(*element) && !has_property(element->properties, "region_id");
}

// Takes any Composition from group_id, including one from an orthogonal category, which
// is_container_link would leave out. A target reached by two listed relationships appears twice.
std::vector<std::string> find_group_members(const CanonicalDocument& document, const View& view,
                                            std::string_view group_id) {
    std::vector<std::string> members;
    for_each_view_relationship(document, view, [&](const Relationship& relationship) {
        if (is_composition(relationship) && relationship.source == group_id) members.push_back(relationship.target);
        return true;
    });
    return members;
}

// The document-wide counterpart of find_group_members: it ignores views and accepts an id that is
// not a group.
std::vector<std::string> composition_children(const CanonicalDocument& document, std::string_view id) {
    std::vector<std::string> children;
    for (const Relationship& relationship : document.relationships()) {
        if (is_composition(relationship) && relationship.source == id) children.push_back(relationship.target);
    }
    return children;
}

std::string find_containing_group(const CanonicalDocument& document, const std::string& view_id,
                                  std::string_view element_id) {
    const View* view = document.find_view(view_id);
    // Empty text is returned for an unknown view, for a view type without groups and for an
    // element with no container.
    if (!view_supports_groups(view)) return {};
    std::string group;
    for_each_view_relationship(document, *view, [&](const Relationship& relationship) {
        if (relationship.target != element_id || !is_container_link(document, relationship)) return true;
        group = relationship.source;
        // Stopping here makes the first container in the view's order win.
        return false;
    });
    return group;
}

// Returns the first match in document order. Orthogonal categories are not excluded here, so one
// without a "region_id" can be the parent.
std::optional<std::string> find_regionless_group_parent(const CanonicalDocument& document,
                                                        std::string_view element_id) {
    for (const Relationship& relationship : document.relationships()) {
        if (is_composition(relationship) && relationship.target == element_id &&
            is_regionless_group(document, relationship.source)) {
            return relationship.source;
        }
    }
    return std::nullopt;
}

GroupMembershipIndex group_membership_index(const CanonicalDocument& document, const View& view) {
    GroupMembershipIndex index;
    for_each_view_relationship(document, view, [&](const Relationship& relationship) {
        // try_emplace keeps the first entry for a target, the same choice find_containing_group
        // makes. The index is given the relationship's address, so it must not outlive the
        // document's relationships.
        if (is_container_link(document, relationship)) index.try_emplace(relationship.target, &relationship);
        return true;
    });
    return index;
}

// Covers the whole document, so an element held by two groups is listed under both.
GroupMembers group_members_by_group(const CanonicalDocument& document) {
    GroupMembers members;
    for (const Relationship& relationship : document.relationships()) {
        if (is_container_link(document, relationship)) members[relationship.source].push_back(relationship.target);
    }
    return members;
}

// Returns the group followed by its nested members, level by level. An unknown view, an
// unsupported view type or an id that is not a group yields just group_id.
std::vector<std::string> collect_group_subtree(const CanonicalDocument& document, const std::string& view_id,
                                               const std::string& group_id) {
    std::vector<std::string> result{group_id};
    const View* view = document.find_view(view_id);
    if (!view_supports_groups(view) || !document.is_group(group_id)) return result;
    GroupMembers members;
    for_each_view_relationship(document, *view, [&](const Relationship& relationship) {
        if (is_container_link(document, relationship)) members[relationship.source].push_back(relationship.target);
        return true;
    });
    // Seeding the set with the start ends cycles: if A holds B and B holds A, the result is A, B.
    std::unordered_set<std::string> visited{group_id};
    // The body appends to result, which may reallocate, so the loop uses an index and rereads
    // size(). With A holding B and B holding C, the list grows from A to A, B and then A, B, C.
    for (std::size_t i = 0; i < result.size(); ++i) {
        const auto it = members.find(result[i]);
        if (it == members.end()) continue;
        for (const std::string& member : it->second) {
            if (visited.insert(member).second) result.push_back(member);
        }
    }
    return result;
}

}  // namespace model
