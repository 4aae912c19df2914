#pragma once

// Class members ("members") and ER attributes ("attributes") of an element
// read again from text: each fresh member that continues an existing one
// takes its id, the others get new ids that no id of either list has.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/canonical_document.hpp"
#include "util/json.hpp"

namespace app {

// Fresh member id (after parsing) -> the id it ends with.
using MemberIdMap = std::unordered_map<std::string, std::string>;

// The members with every id filled in (empty and repeated ids replaced under
// the prefix); none when the text is not one array of objects with text ids.
// The empty text is an empty list.
std::optional<nlohmann::json> parse_member_list(std::string_view text, std::string_view prefix);

// Compact JSON of the member without its id, and without a "key_spelling"
// that is empty or equal to "keys".
std::string member_content_key(const nlohmann::json& member);
// Compact JSON of [kind, name, is_method] (and params); empty without a name.
std::string member_signature(const nlohmann::json& member, bool with_parameters);

// Reconciles the list under key of fresh against existing, rewriting fresh's
// property as compact JSON and adding each fresh member's ids to map. A list
// that does not read on either side, an empty fresh list, and a list whose
// text equals the existing one are left alone (adding nothing to map).
void reconcile_member_list(const model::Element& existing, model::Element& fresh, std::string_view key,
                           std::string_view prefix, std::uint64_t time_ms, std::mt19937& random,
                           MemberIdMap& map);

// Both lists: "members" under "m", then "attributes" under "a".
MemberIdMap reconcile_member_ids(const model::Element& existing, model::Element& fresh, std::uint64_t time_ms,
                                 std::mt19937& random);

}  // namespace app
