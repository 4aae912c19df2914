/*
 * Keeps totals of awake elements up to date as wake bits are set and cleared. An element is awake
 * while it has any bit; its parent counts it in awake_children and carries ChildAwake while that
 * count is above zero. Both functions climb the parents and stop at the first one whose own awake
 * state does not change.
 */
#include "ui2/core/context_services.hpp"

namespace ui2::detail {

void wake_counts_add(WakeCounts& counts, size_t index, uint8_t bits, std::vector<Element>& elements) {
    Element& e = elements[index];
    // Bits already set are masked out, so adding the same bit twice counts once.
    const uint8_t added = static_cast<uint8_t>(bits & ~e.wake_bits);
    if (added == 0) return;
    const bool was_awake = e.wake_bits != 0;
    e.wake_bits |= added;
    if (added & Wake::InputMotion) ++counts.input_awake;
    if (added & Wake::Animation) ++counts.animation_awake;
    if (was_awake) return;
    ++counts.awake;
    int64_t p = e.parent;
    for (size_t steps = 0; p >= 0 && static_cast<size_t>(p) < elements.size() && steps <= elements.size();
         ++steps) {
        Element& a = elements[static_cast<size_t>(p)];
        ++a.awake_children;
        if (a.wake_bits & Wake::ChildAwake) return;
        const bool had_other = a.wake_bits != 0;
        a.wake_bits |= Wake::ChildAwake;
        // An ancestor with other bits was awake and already counted by its own parent, so the walk
        // ends here.
        if (had_other) return;
        ++counts.awake;
        p = a.parent;
    }
}

void wake_counts_remove(WakeCounts& counts, size_t index, uint8_t bits, std::vector<Element>& elements) {
    Element& e = elements[index];
    const uint8_t removed = static_cast<uint8_t>(bits & e.wake_bits);
    if (removed == 0) return;
    e.wake_bits = static_cast<uint8_t>(e.wake_bits & ~removed);
    if (removed & Wake::InputMotion) --counts.input_awake;
    if (removed & Wake::Animation) --counts.animation_awake;
    if (e.wake_bits != 0) return;
    --counts.awake;
    int64_t p = e.parent;
    for (size_t steps = 0; p >= 0 && static_cast<size_t>(p) < elements.size() && steps <= elements.size();
         ++steps) {
        Element& a = elements[static_cast<size_t>(p)];
        const uint16_t before = a.awake_children;
        if (a.awake_children > 0) --a.awake_children;
        // With siblings still awake, for example 2 going to 1, the parent stays awake and nothing
        // above it changes.
        if (before != 1) return;
        a.wake_bits = static_cast<uint8_t>(a.wake_bits & ~Wake::ChildAwake);
        if (a.wake_bits != 0) return;
        --counts.awake;
        p = a.parent;
    }
}

}  // namespace ui2::detail
