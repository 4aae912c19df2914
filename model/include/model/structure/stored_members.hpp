#pragma once

// The stored JSON form of class members ("members" on a class element) and
// the visibility words shared by members and class declarations.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "diagram/classdiag/class_member.hpp"

namespace model {

// Replaces empty and repeated ids by prefix + (largest prefix-number + 1).
void uniquify_member_ids(std::vector<std::string>& ids, std::string_view prefix);

// Compact JSON array, sorted keys, ids made unique under "m". Invalid UTF-8
// is written as U+FFFD.
std::string write_stored_members(const std::vector<structure::ClassMember>& members);
inline std::string format_stored_members(const std::vector<structure::ClassMember>& members) {
    return write_stored_members(members);
}
// The members read before the first unreadable element; never throws.
std::vector<structure::ClassMember> parse_stored_members(std::string_view text);

void write_ie_annotation(nlohmann::json& object, const structure::IeAnnotation& annotation);
// Throws the JSON library's type errors for a non-object or a mistyped key.
structure::IeAnnotation read_ie_annotation(const nlohmann::json& value);

// "Public", "Private", "Protected", "Package", "None"; empty outside 0..4.
std::string member_visibility_name(structure::MemberVisibility visibility);
// Exact words; anything else None.
structure::MemberVisibility parse_member_visibility(std::string_view text) noexcept;

}  // namespace model

namespace diagram::classdiag {

inline std::string visibility_name(structure::MemberVisibility visibility) {
    return model::member_visibility_name(visibility);
}
inline structure::MemberVisibility parse_visibility(std::string_view text) noexcept {
    return model::parse_member_visibility(text);
}

}  // namespace diagram::classdiag
