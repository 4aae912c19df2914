#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "diagram/string_hash.hpp"
#include "model/canonical_document.hpp"

namespace model {

// The elements that boundary placement resolves among, by id (the first
// element of an id) and by alias (null marks an alias that two or more of
// them share). Points into the elements, which must outlive the index.
class C4AliasIndex {
public:
    explicit C4AliasIndex(const CanonicalDocument& document);
    explicit C4AliasIndex(std::span<const Element* const> elements);

    const Element* find_element(std::string_view id) const;
    bool contains(std::string_view alias) const;
    // Null when the alias is ambiguous or unknown.
    const Element* find(std::string_view alias) const;

private:
    void add(const Element& element);

    using Map = std::unordered_map<std::string, const Element*, diagram::StringHash, std::equal_to<>>;
    Map ids_;
    Map aliases_;
};

// Follows the boundary chain of one element and returns the first problem,
// or the empty text. With allow_unresolved an alias that names no element is
// accepted (the boundary may live in another document).
std::string check_c4_placement(const CanonicalDocument& document, const std::string& element_id,
                               bool allow_unresolved);
// The same against an index built beforehand, for checking many elements.
std::string check_c4_placement(const C4AliasIndex& index, const std::string& element_id, bool allow_unresolved);

}  // namespace model
