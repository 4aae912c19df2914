/*
 * Checks that an element's chain of enclosing boundaries can be followed to the top. An index maps
 * ids and aliases to elements, and the check climbs from alias to alias until an element names no
 * parent. The result is an error text, empty when the placement is accepted. The index keeps
 * pointers, so the elements must outlive it and stay in place.
 */
#include "model/c4/c4_placement.hpp"

#include <unordered_set>

#include "model/fields/import_name.hpp"

namespace model {

C4AliasIndex::C4AliasIndex(const CanonicalDocument& document) {
    ids_.reserve(document.elements().size());
    aliases_.reserve(document.elements().size());
    for (const Element& element : document.elements()) add(element);
}

C4AliasIndex::C4AliasIndex(std::span<const Element* const> elements) {
    ids_.reserve(elements.size());
    aliases_.reserve(elements.size());
    for (const Element* element : elements) {
        if (element != nullptr) add(*element);
    }
}

void C4AliasIndex::add(const Element& element) {
    // A repeated id stays with its first element, as a document would keep it.
    if (!ids_.try_emplace(element.id, &element).second) return;
    auto [it, inserted] = aliases_.try_emplace(import_name_of(element), &element);
    // A null entry marks a shared alias. It stays in the map, so contains() is true while find()
    // gives null, and further duplicates leave it null.
    if (!inserted) it->second = nullptr;
}

const Element* C4AliasIndex::find_element(std::string_view id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

bool C4AliasIndex::contains(std::string_view alias) const { return aliases_.find(alias) != aliases_.end(); }

const Element* C4AliasIndex::find(std::string_view alias) const {
    auto it = aliases_.find(alias);
    return it == aliases_.end() ? nullptr : it->second;
}

std::string check_c4_placement(const CanonicalDocument& document, const std::string& element_id,
                               bool allow_unresolved) {
    return check_c4_placement(C4AliasIndex(document), element_id, allow_unresolved);
}

std::string check_c4_placement(const C4AliasIndex& index, const std::string& element_id, bool allow_unresolved) {
    const Element* current = index.find_element(element_id);
    // An unknown element id counts as accepted, not as an error.
    if (current == nullptr) return {};
    std::unordered_set<std::string_view> visited;
    while (true) {
        // Each id may be met once, which also ends the loop. If A lies in B and B names A as its
        // parent, the walk sees A, B and then A again, and reports the cycle.
        if (!visited.insert(current->id).second) {
            return "C4 boundary placement cannot contain cycles: " + element_id;
        }
        std::string_view key = current->kind == ElementKind::Boundary ? "parent_alias" : "boundary_alias";
        std::string_view alias = find_property(current->properties, key);
        if (alias.empty()) return {};
        // Only a missing alias can be tolerated. A shared alias, or one of an element that is not
        // a boundary, is refused below even with allow_unresolved.
        if (!index.contains(alias)) {
            if (allow_unresolved) return {};
            return "C4 parent boundary is unavailable: " + std::string(alias);
        }
        const Element* parent = index.find(alias);
        if (parent == nullptr || parent->kind != ElementKind::Boundary) {
            return "C4 placement requires an unambiguous boundary alias: " + std::string(alias);
        }
        current = parent;
    }
}

}  // namespace model
