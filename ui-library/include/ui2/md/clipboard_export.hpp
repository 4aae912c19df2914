#pragma once

// A selected part of one block written back as Markdown, for the clipboard.
// Offsets are bytes of the block's plain text (block_plain_text). The block
// keeps its structure where it is selected: heading level, a tilde fence
// with the info string, quote prefixes, list markers with the items' own
// numbers and task boxes, a rectangular table over the selected columns,
// the details wrapper. No line end is added at the end.

#include <string>

#include "ui2/md/document.hpp"

namespace ui2::md {

// A negative start counts as 0; end at or below start gives "".
std::string export_block_markdown(const Block& block, int start, int end);

}  // namespace ui2::md
