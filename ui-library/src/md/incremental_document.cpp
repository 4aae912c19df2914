#include "ui2/md/incremental_document.hpp"

#include <algorithm>

namespace ui2::md {

int32_t IncrementalDocument::block_of_line(int32_t line) const noexcept {
    if (blocks.empty()) return -1;
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), line,
                                        [](int32_t l, const BlockEntry& b) { return l < b.first_line; });
    const auto index = static_cast<int32_t>(after - blocks.begin()) - 1;
    return std::clamp(index, 0, static_cast<int32_t>(blocks.size()) - 1);
}

}  // namespace ui2::md
