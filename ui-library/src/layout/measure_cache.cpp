/*
 * Remembers a few measured sizes per element index, each paired with the available size it was
 * measured for. begin_pass moves to a new generation and grows the buffers, store stamps entries
 * with that generation, and find returns a result only if the stamp is current and the available
 * size is near. Entries of earlier passes so expire without being erased.
 */
#include "ui2/layout/measure_cache.hpp"

#include <algorithm>

#include "ui2/layout/sizing.hpp"

namespace ui2 {

void MeasureCache::begin_pass(size_t element_count) {
    if (++s_.count == 0) {
        // The generation wrapped: old entries could match again.
        clear();
        s_.count = 1;
    }
    if (s_.order.size() < element_count * kWordsPerElement) {
        s_.order.resize(element_count * kWordsPerElement, 0u);
    }
    if (s_.sizes.size() < element_count * kSizesPerElement) {
        s_.sizes.resize(element_count * kSizesPerElement, glm::vec2(0.0f));
    }
}

void MeasureCache::clear() noexcept { detail::reset_layout_scratch(s_); }

size_t MeasureCache::capacity() const noexcept {
    return std::min(s_.order.size() / kWordsPerElement, s_.sizes.size() / kSizesPerElement);
}

std::optional<glm::vec2> MeasureCache::find(size_t i, glm::vec2 available) const noexcept {
    if (i >= capacity() || s_.count == 0) return std::nullopt;
    const uint32_t* gens = s_.order.data() + i * kWordsPerElement;
    const glm::vec2* pairs = s_.sizes.data() + i * kSizesPerElement;
    for (size_t k = 0; k < kWays; ++k) {
        if (gens[k] == s_.count && near(pairs[2 * k], available)) return pairs[2 * k + 1];
    }
    return std::nullopt;
}

void MeasureCache::store(size_t i, glm::vec2 available, glm::vec2 result) noexcept {
    if (i >= capacity()) return;
    uint32_t* gens = s_.order.data() + i * kWordsPerElement;
    uint32_t& cursor = gens[kWays];
    size_t slot = kWays;
    // A slot with an old stamp is taken first. Once all are current, the cursor, kept in the word
    // after the stamps, replaces them in turn.
    for (size_t k = 0; k < kWays; ++k) {
        if (gens[k] != s_.count) {
            slot = k;
            break;
        }
    }
    if (slot == kWays) {
        slot = cursor % kWays;
        cursor = static_cast<uint32_t>((slot + 1) % kWays);
    }
    glm::vec2* pairs = s_.sizes.data() + i * kSizesPerElement;
    pairs[2 * slot] = available;
    pairs[2 * slot + 1] = result;
    gens[slot] = s_.count;
}

}  // namespace ui2
