/*
 * Holds one contiguous run of values in either a fixed array or a std::vector, never split across
 * both. An empty heap_ means the array is live; data() tests this on each call, and indexing and
 * iteration go through it, so pointers taken before a spill go stale.
 */
#pragma once

// A vector that keeps its first N entries inside the object and moves to the
// heap beyond that. Only for trivially copyable element types.

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace ui2::layout_detail {

template <class T, size_t N>
class SmallVec {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    SmallVec() = default;
    explicit SmallVec(size_t n, const T& value = T{}) { assign(n, value); }

    void assign(size_t n, const T& value) {
        clear();
        if (n > N) {
            heap_.assign(n, value);
        } else {
            std::fill_n(inline_.begin(), n, value);
        }
        size_ = n;
    }

    void push_back(const T& value) {
        if (heap_.empty() && size_ < N) {
            inline_[size_++] = value;
            return;
        }
        // The push that finds the array full moves everything: with N = 8, the ninth copies eight
        // entries into a block reserved for 16, then appends.
        if (heap_.empty()) {
            heap_.reserve(N * 2);
            heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
        }
        heap_.push_back(value);
        ++size_;
    }

    // Emptying heap_ also makes the array live again, so later pushes refill it first.
    void clear() noexcept {
        heap_.clear();
        size_ = 0;
    }

    T* data() noexcept { return heap_.empty() ? inline_.data() : heap_.data(); }
    const T* data() const noexcept { return heap_.empty() ? inline_.data() : heap_.data(); }
    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    bool on_heap() const noexcept { return !heap_.empty(); }
    T& operator[](size_t i) noexcept { return data()[i]; }
    const T& operator[](size_t i) const noexcept { return data()[i]; }
    T* begin() noexcept { return data(); }
    T* end() noexcept { return data() + size_; }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + size_; }

private:
    std::array<T, N> inline_{};
    std::vector<T> heap_;
    // Counts entries in whichever buffer is live; equals heap_.size() once spilled.
    size_t size_ = 0;
};

}  // namespace ui2::layout_detail
