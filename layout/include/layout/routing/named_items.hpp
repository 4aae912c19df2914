#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "diagram/layout/layout_result.hpp"

namespace diagram::classdiag {
struct ClassNote;
}

// Boxes of items that live beside the laid-out nodes (notes and the like),
// placed by name when the engine laid them out and measured when it did not.
namespace diagram::layout {

inline constexpr glm::vec2 kUnplacedItemPosition{40.0f, 40.0f};

// The node box of the item's name, else a box at (40, 40) the size of its
// text as a label box measures it (plain text, default label metrics).
ui2::Rect named_item_box(const LayoutResult& result, const std::unordered_map<std::string, std::uint32_t>& ids,
                         std::string_view text, std::string_view name);

// (x, y, width, height) over the result's content and the boxes of the
// notes, paired with their names by position; all zero when the content has
// no area.
ui2::Rect extent_with_items(const LayoutResult& result, const std::unordered_map<std::string, std::uint32_t>& ids,
                            std::span<const diagram::classdiag::ClassNote> notes,
                            std::span<const std::string> names);

}  // namespace diagram::layout
