#pragma once

// One sparse set of records per trait type, addressed by element index, and the
// process-wide type ids that index a context's table of per-type objects.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui2/core/log.hpp"

namespace ui2 {

namespace detail {

std::atomic<uint32_t>& type_id_counter() noexcept;

// Dense id of T, drawn on first use from one process-wide counter.
template <class T>
uint32_t type_id() noexcept {
    static const uint32_t id = type_id_counter().fetch_add(1, std::memory_order_relaxed);
    return id;
}

}  // namespace detail

template <class T>
class SparseTraitStorage {
public:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    T& insert(size_t index, T record) {
        if (index >= sparse_.size()) sparse_.resize(index + 1, kEmpty);
        if (sparse_[index] != kEmpty) {
            log::assert_fail("slot already occupied");
        }
        const auto k = static_cast<uint32_t>(dense_.size());
        dense_.push_back(std::move(record));
        owners_.push_back(static_cast<uint32_t>(index));
        sparse_[index] = k;
        return dense_.back();
    }

    T* find(size_t index) noexcept {
        if (index >= sparse_.size() || sparse_[index] == kEmpty) return nullptr;
        return &dense_[sparse_[index]];
    }
    const T* find(size_t index) const noexcept {
        if (index >= sparse_.size() || sparse_[index] == kEmpty) return nullptr;
        return &dense_[sparse_[index]];
    }

    bool contains(size_t index) const noexcept {
        return index < sparse_.size() && sparse_[index] != kEmpty;
    }

    // Swap-removal: the last record takes the freed position.
    void erase(size_t index) {
        if (index >= sparse_.size() || sparse_[index] == kEmpty) return;
        const uint32_t k = sparse_[index];
        const size_t last = dense_.size() - 1;
        if (k != last) {
            dense_[k] = std::move(dense_[last]);
            owners_[k] = owners_[last];
            sparse_[owners_[k]] = k;
        }
        dense_.pop_back();
        owners_.pop_back();
        sparse_[index] = kEmpty;
    }

    // Drops every record and every cell.
    void clear() noexcept {
        dense_.clear();
        owners_.clear();
        sparse_.clear();
    }

    std::vector<T>& dense() noexcept { return dense_; }
    const std::vector<T>& dense() const noexcept { return dense_; }
    const std::vector<uint32_t>& owners() const noexcept { return owners_; }
    const std::vector<uint32_t>& sparse() const noexcept { return sparse_; }
    size_t size() const noexcept { return dense_.size(); }
    bool empty() const noexcept { return dense_.empty(); }

private:
    std::vector<T> dense_;
    std::vector<uint32_t> owners_;
    std::vector<uint32_t> sparse_;
};

}  // namespace ui2
