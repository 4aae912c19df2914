#pragma once

// Per-run memo of measure results: four entries per element index, replaced
// round-robin once all four are current. The entries live in a context's
// layout scratch area, so clearing the context clears the cache.

#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "ui2/core/context_services.hpp"

namespace ui2 {

class MeasureCache {
public:
    static constexpr size_t kWays = 4;

    explicit MeasureCache(LayoutScratch& storage) noexcept : s_(storage) {}

    // Starts a new generation; every earlier entry stops matching.
    void begin_pass(size_t element_count);
    void clear() noexcept;
    std::optional<glm::vec2> find(size_t element_index, glm::vec2 available) const noexcept;
    void store(size_t element_index, glm::vec2 available, glm::vec2 result) noexcept;

    uint32_t generation() const noexcept { return s_.count; }
    size_t capacity() const noexcept;  // element indices covered

private:
    // Per element: four generations and the cursor in `order`, four
    // (key, result) pairs in `sizes`.
    static constexpr size_t kWordsPerElement = kWays + 1;
    static constexpr size_t kSizesPerElement = kWays * 2;

    LayoutScratch& s_;
};

}  // namespace ui2
