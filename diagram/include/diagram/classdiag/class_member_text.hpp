#pragma once

// A member line's leading visibility mark and final classifier mark, taken
// off and put back so that the joined line splits into the same parts.

#include "diagram/classdiag/class_member.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace diagram::classdiag {

struct MemberMarks {
    bool has_visibility = false;
    std::string_view visibility_mark;
    std::string_view body;
    bool has_classifier = false;
    std::string_view classifier_mark;
};

// Backslashes are not considered.
MemberMarks split_member_marks(std::string_view line) noexcept;
// The marks around the body; a final "$" or "*" of the body is escaped
// where it would read as a classifier.
std::string join_member_marks(const MemberMarks& marks, std::string body);

// The member as a Mermaid member line; empty for a divider.
std::string mermaid_member_text(const structure::ClassMember& member);
void append_structured_member(std::string& out, const structure::ClassMemberStructured& member);

// A class id as Mermaid text: an identifier (letters, "_", bytes from 128,
// then also digits and single dots) as it is, anything else in backticks
// without its line breaks and backticks, which no backticked name can hold.
std::string mermaid_class_name(std::string_view id);
// Whether mermaid_class_name has to leave something of the id out.
bool class_name_loses_text(std::string_view id) noexcept;

// The character at the position is ":" or ";".
bool is_colon_or_semicolon_at(std::string_view text, std::size_t pos) noexcept;

}  // namespace diagram::classdiag
