#pragma once

// Where a comment may stand on its line: a "'" comment only at the start of
// a line, a "/'" comment also after other text.

#include <string_view>

namespace diagram::parser::plantuml {

struct CommentPosition {
    bool text_before = false;  // something other than blanks stands before the column
    bool may_start = true;     // a comment can start at the column
};

// column is 1-based; a column below 1 counts as 1.
CommentPosition block_comment_at_column(std::string_view line, int column) noexcept;

}  // namespace diagram::parser::plantuml
