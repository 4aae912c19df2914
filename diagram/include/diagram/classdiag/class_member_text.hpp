#pragma once

// A member line's leading visibility mark and final classifier mark, taken
// off and put back so that the joined line splits into the same parts.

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

}  // namespace diagram::classdiag
