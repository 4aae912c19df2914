#pragma once

// Reading and writing a stored member ("members") or attribute ("attributes")
// list so that an edit changes only what it touched: keys the program does
// not model and spellings it would write differently survive.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "diagram/classdiag/class_member.hpp"
#include "diagram/mermaid/er_reader.hpp"

namespace model {

// 0 class members, 1 ER attributes; other values are unsupported.
using StoredCollectionKind = std::uint32_t;
inline constexpr StoredCollectionKind kStoredMembers = 0;
inline constexpr StoredCollectionKind kStoredAttributes = 1;

struct StoredCollection {
    std::variant<std::vector<structure::ClassMember>, std::vector<diagram::erdiag::ErAttribute>> entries;
    nlohmann::json stored;     // the list as read, ids repaired
    nlohmann::json canonical;  // the entries as the entry writer writes them
    std::string error;         // empty on success; then no other field is meaningful
    bool ids_changed = false;
};

// Never throws for bad input; the first failure is reported in `error`.
StoredCollection read_stored_collection(StoredCollectionKind kind, std::string_view text);

// The new stored text of `collection`'s (edited) entries: keys an entry's edit
// did not change keep their stored value; the forced keys of the entry with
// id `edited_id` take the edited value (or go) even when unchanged. An empty
// list is the empty text. Expects a successful read.
std::string write_stored_collection(const StoredCollection& collection, std::string_view edited_id,
                                    const std::vector<std::string_view>& forced_keys);

}  // namespace model
