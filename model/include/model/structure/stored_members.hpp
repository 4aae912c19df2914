#pragma once

// The stored JSON form of class members ("members" on a class element) and
// the visibility words shared by members and class declarations.

#include <cstddef>
#include <exception>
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
// The members read before the first unreadable element; never throws. What
// is not read is reported in `notes` when given.
std::vector<structure::ClassMember> parse_stored_members(std::string_view text,
                                                         std::vector<std::string>* notes = nullptr);
// The same over a parsed value, and the written list before it is dumped.
std::vector<structure::ClassMember> stored_members_from_json(const nlohmann::json& value,
                                                             std::vector<std::string>* notes = nullptr);
nlohmann::json stored_members_json(const std::vector<structure::ClassMember>& members);
// One entry of that list, under the given id.
nlohmann::json stored_member_json(const structure::ClassMember& member, const std::string& id);

// Notes of a stored JSON list read in part: `what` names the list; `index`
// (from 0) is the entry reading stopped at, of `total`.
std::string stored_list_unread_note(std::string_view what);
std::string stored_list_cut_note(std::string_view what, std::size_t index, std::size_t total,
                                 std::string_view reason);
// Moves each note of `found` to `notes` as "<subject>: <note>".
void append_subject_notes(std::vector<std::string>& notes, std::string_view subject, std::vector<std::string>& found);
// An exception's text without the JSON library's "[json.exception...] " tag.
std::string_view json_error_reason(const std::exception& error) noexcept;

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
