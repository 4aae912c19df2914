/*
 * Wraps a unique_ptr so that copying allocates a new T, while moving hands over the pointer and
 * leaves the source empty.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace diagram {

// Owning pointer whose copies duplicate the pointee, so that records holding
// one keep plain value semantics.
template <typename T>
class DeepPtr {
public:
    DeepPtr() noexcept = default;
    DeepPtr(std::nullptr_t) noexcept {}
    explicit DeepPtr(std::unique_ptr<T> owned) noexcept : ptr_(std::move(owned)) {}

    // Copies as T itself, so an object of a derived type would be sliced; empty stays empty.
    DeepPtr(const DeepPtr& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
    DeepPtr(DeepPtr&& other) noexcept = default;

    DeepPtr& operator=(const DeepPtr& other) {
        if (this != &other) {
            // The clone is built before the old pointee is released, so a throwing copy leaves
            // this pointer unchanged.
            ptr_ = other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr;
        }
        return *this;
    }
    DeepPtr& operator=(DeepPtr&& other) noexcept = default;
    DeepPtr& operator=(std::unique_ptr<T> owned) noexcept {
        ptr_ = std::move(owned);
        return *this;
    }
    DeepPtr& operator=(std::nullptr_t) noexcept {
        ptr_.reset();
        return *this;
    }

    T* get() const noexcept { return ptr_.get(); }
    // Must not be empty here; a const DeepPtr still gives a mutable T.
    T& operator*() const noexcept { return *ptr_; }
    T* operator->() const noexcept { return ptr_.get(); }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    void reset() noexcept { ptr_.reset(); }

private:
    std::unique_ptr<T> ptr_;
};

}  // namespace diagram
