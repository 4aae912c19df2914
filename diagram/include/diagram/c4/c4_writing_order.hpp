#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "diagram/c4/c4_model.hpp"

namespace diagram::c4 {

enum class C4WritingItemKind : std::uint8_t { Element = 0, Boundary = 1 };

struct C4WritingItem {
    C4WritingItemKind kind = C4WritingItemKind::Element;
    std::size_t index = 0;

    bool operator==(const C4WritingItem&) const = default;
};

// Every element and boundary once: each element right after the boundaries
// it opens, boundaries without elements before the next group or at the end.
std::vector<C4WritingItem> c4_items_in_writing_order(const C4DiagramModel& model);

}  // namespace diagram::c4
