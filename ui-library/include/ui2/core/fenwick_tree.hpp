#pragma once

// Prefix sums over a vector of floats with O(log n) update, prefix and search.

#include <cstdint>
#include <vector>

#include "ui2/core/log.hpp"

namespace ui2 {

class FenwickTree {
public:
    // Keeps the first min(n, size) values; new ones are fill.
    void resize(int32_t n, float fill) {
        if (n < 0) log::assert_fail("FenwickTree size must be non-negative");
        values_.resize(static_cast<size_t>(n), fill);
        size_ = n;
        tree_.assign(static_cast<size_t>(n) + 1, 0.0f);
        total_ = 0.0f;
        for (int32_t i = 0; i < n; ++i) {
            const float v = values_[static_cast<size_t>(i)];
            for (int32_t j = i + 1; j <= n; j += j & -j) tree_[static_cast<size_t>(j)] += v;
            total_ += v;
        }
    }

    void update(int32_t i, float v) {
        if (i < 0 || i >= size_) log::assert_fail("FenwickTree::update index out of bounds");
        const float d = v - values_[static_cast<size_t>(i)];
        values_[static_cast<size_t>(i)] = v;
        for (int32_t j = i + 1; j <= size_; j += j & -j) tree_[static_cast<size_t>(j)] += d;
        total_ += d;
    }

    float get(int32_t i) const {
        if (i < 0 || i >= size_) log::assert_fail("FenwickTree::get index out of bounds");
        return values_[static_cast<size_t>(i)];
    }

    // Sum of the first k values.
    float prefix(int32_t k) const {
        if (k > size_) log::assert_fail("FenwickTree::prefix index out of bounds");
        float s = 0.0f;
        for (; k > 0; k &= k - 1) s += tree_[static_cast<size_t>(k)];
        return s;
    }

    // Number of values whose running sum ends strictly below y: the index of
    // the value containing y, where a value ending exactly at y contains it.
    int32_t search(float y) const {
        int32_t p = 0;
        float s = 0.0f;
        int32_t mask = 1;
        while (mask * 2 <= size_) mask *= 2;
        for (; size_ > 0 && mask > 0; mask >>= 1) {
            const int32_t next = p + mask;
            if (next <= size_ && s + tree_[static_cast<size_t>(next)] < y) {
                p = next;
                s += tree_[static_cast<size_t>(p)];
            }
        }
        return p;
    }

    float total() const noexcept { return total_; }
    int32_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

private:
    std::vector<float> values_;
    std::vector<float> tree_{0.0f};
    float total_ = 0.0f;
    int32_t size_ = 0;
};

}  // namespace ui2
