/*
 * Tells whether anything but blanks stands before a 1-based column of a line; a comment placed
 * after such text may start there only if it opens with "/'".
 */
#include "diagram/plantuml/comment_position.hpp"

#include <algorithm>
#include <cstddef>

namespace diagram::parser::plantuml {

CommentPosition block_comment_at_column(std::string_view line, int column) noexcept {
    const std::size_t prefix = std::min(line.size(), static_cast<std::size_t>(std::max(column - 1, 0)));
    const bool text_before =
        std::any_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(prefix), [](char c) { return c != ' ' && c != '\t'; });
    if (!text_before) return {false, true};
    return {true, line.substr(prefix).starts_with("/'")};
}

}  // namespace diagram::parser::plantuml
