/*
 * Stores items in one contiguous run, either in the object itself or in an owned heap block, and a
 * null heap pointer is what marks the inline state. Element access goes through data(), which
 * picks the buffer on each call, so no pointer into the object's own storage is kept that a move
 * could leave dangling. Copies and growth use memcpy and removal runs no destructors, which is why
 * the item type must be trivially copyable. Pointers and references to items end when the buffer
 * changes.
 */
#pragma once

// A vector of trivially copyable items that keeps up to N of them inline and
// moves to a heap buffer (twice the size, doubling when full) beyond that.
// Capacity never shrinks; the heap buffer is freed with the vector.

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace ui2 {

template <class T, size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T>, "SmallVector holds trivially copyable items");
    static_assert(std::is_default_constructible_v<T>, "SmallVector items are default-constructed in place");
    static_assert(N > 0, "SmallVector needs inline room");

public:
    SmallVector() noexcept = default;
    ~SmallVector() { release(); }

    SmallVector(const SmallVector& other) { assign_from(other); }
    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) {
            size_ = 0;
            assign_from(other);
        }
        return *this;
    }
    SmallVector(SmallVector&& other) noexcept { take(other); }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }

    size_t size() const noexcept { return size_; }
    size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    bool is_inline() const noexcept { return heap_ == nullptr; }

    T* data() noexcept { return heap_ ? heap_ : inline_; }
    const T* data() const noexcept { return heap_ ? heap_ : inline_; }
    T* begin() noexcept { return data(); }
    T* end() noexcept { return data() + size_; }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + size_; }
    T& operator[](size_t i) noexcept { return data()[i]; }
    const T& operator[](size_t i) const noexcept { return data()[i]; }
    // Needs a non-empty vector: at size 0 the index wraps round to the largest size_t.
    T& back() noexcept { return data()[size_ - 1]; }

    T& push_back(const T& value) {
        const T copy = value;  // value may be an item of this vector
        // Growing frees the old heap buffer, so a reference into it would dangle here without the
        // copy above.
        if (size_ == capacity_) grow(capacity_ * 2);
        T* slot = data() + size_;
        *slot = copy;
        ++size_;
        return *slot;
    }

    // Moves the last item into position i and drops the last place; order is
    // not kept.
    void swap_remove(size_t i) noexcept {
        // A loop that removes while walking forward must look at i again, since it now holds the
        // former last item. Removing the same i from two parallel vectors keeps their pairs
        // aligned.
        if (i >= size_) return;
        T* items = data();
        if (i != size_ - 1) items[i] = items[size_ - 1];
        --size_;
    }

    void clear() noexcept { size_ = 0; }

private:
    void grow(size_t new_capacity) {
        T* fresh = static_cast<T*>(::operator new(new_capacity * sizeof(T), std::align_val_t{alignof(T)}));
        std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data()), size_ * sizeof(T));
        // Must follow the memcpy, as it frees the source; it also resets the capacity, so both
        // fields are set afterwards.
        release();
        heap_ = fresh;
        capacity_ = new_capacity;
    }

    // Leaves size_ alone: grow relies on that, while other callers that keep using the vector must
    // set it.
    void release() noexcept {
        if (heap_) ::operator delete(heap_, std::align_val_t{alignof(T)});
        heap_ = nullptr;
        capacity_ = N;
    }

    void assign_from(const SmallVector& other) {
        if (other.size_ > capacity_) {
            // Doubles until the items fit: with N = 4 and 9 items, 4 becomes 8, then 16.
            size_t cap = capacity_;
            while (cap < other.size_) cap *= 2;
            grow(cap);
        }
        std::memcpy(static_cast<void*>(data()), static_cast<const void*>(other.data()), other.size_ * sizeof(T));
        size_ = other.size_;
    }

    // Expects this vector to hold no heap buffer, since heap_ is overwritten without being freed.
    // The source ends empty, inline and reusable.
    void take(SmallVector& other) noexcept {
        if (other.heap_) {
            heap_ = other.heap_;
            capacity_ = other.capacity_;
            other.heap_ = nullptr;
            other.capacity_ = N;
        } else {
            std::memcpy(static_cast<void*>(inline_), static_cast<const void*>(other.inline_), other.size_ * sizeof(T));
            capacity_ = N;
        }
        size_ = other.size_;
        other.size_ = 0;
    }

    T* heap_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = N;
    T inline_[N]{};
};

}  // namespace ui2
