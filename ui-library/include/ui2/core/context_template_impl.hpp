/*
 * Reads and changes the trait records of elements, kept in a storage per trait type and keyed by
 * element index. Calls that take an id resolve it through index_of first, while the _at forms
 * start from the index. Writes also keep the type's bit in the element's trait_bits in step with
 * the storage and mark the element for repainting.
 */
#pragma once

// Trait access of UIContext (included by context.hpp).

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {

template <BuiltinTrait T>
T& UIContext::trait(ElementId id) {
    const size_t index = index_of(id);
    // assert_fail never returns, so kNoIndex cannot reach the storage lookup.
    if (index == kNoIndex) log::assert_fail("Element not found");
    T* record = storage<T>().find(index);
    if (!record) log::assert_fail("Trait not present on element");
    return *record;
}

template <BuiltinTrait T>
const T& UIContext::trait(ElementId id) const {
    // The cast only reuses the checks of the mutable overload, which itself writes nothing.
    return const_cast<UIContext*>(this)->trait<T>(id);
}

template <BuiltinTrait T>
T* UIContext::try_trait(ElementId id) noexcept {
    const size_t index = index_of(id);
    return index == kNoIndex ? nullptr : storage<T>().find(index);
}

template <BuiltinTrait T>
const T* UIContext::try_trait(ElementId id) const noexcept {
    const size_t index = index_of(id);
    return index == kNoIndex ? nullptr : storage<T>().find(index);
}

template <BuiltinTrait T>
bool UIContext::has_trait(ElementId id) const noexcept {
    return try_trait<T>(id) != nullptr;
}

template <BuiltinTrait T>
T* UIContext::try_trait_at(size_t index) noexcept {
    return storage<T>().find(index);
}

template <BuiltinTrait T>
const T* UIContext::try_trait_at(size_t index) const noexcept {
    return storage<T>().find(index);
}

template <BuiltinTrait T>
void UIContext::remove_trait(ElementId id) {
    const size_t index = index_of(id);
    // An unknown id is ignored here, whereas set_trait and add_trait abort on it.
    if (index != kNoIndex) remove_trait_at<T>(index);
}

template <BuiltinTrait T>
void UIContext::remove_trait_at(size_t index) {
    storage<T>().erase(index);
    if (Element* e = element_at(index)) {
        // trait_bits also holds the ElementFlag bits, so only this type's mask is cleared.
        e->trait_bits &= ~TraitBit<T>::mask;
        e->dirty |= Dirty::Paint;
    }
}

template <BuiltinTrait T>
T& UIContext::set_trait(ElementId id, T&& record) {
    const size_t index = index_of(id);
    if (index == kNoIndex) log::assert_fail("Element not found");
    return set_trait_at<T>(index, std::move(record));
}

template <BuiltinTrait T>
T& UIContext::set_trait_at(size_t index, T&& record) {
    // An existing record is assigned in place, so references to it stay valid and see the new
    // value.
    T* stored = storage<T>().find(index);
    if (stored) {
        *stored = std::move(record);
    } else {
        stored = &storage<T>().insert(index, std::move(record));
    }
    // Unchecked access: the caller must pass the index of an existing element.
    Element& e = element_at_unchecked(index);
    e.trait_bits |= TraitBit<T>::mask;
    e.dirty |= Dirty::Paint;
    return *stored;
}

template <BuiltinTrait T>
T& UIContext::add_trait(ElementId id, T&& record) {
    const size_t index = index_of(id);
    if (index == kNoIndex) log::assert_fail("Element not found");
    return add_trait_at<T>(index, std::move(record));
}

template <BuiltinTrait T>
T& UIContext::add_trait_at(size_t index, T&& record) {
    // Inserts without looking for an existing record, unlike set_trait_at.
    T& stored = storage<T>().insert(index, std::move(record));
    Element& e = element_at_unchecked(index);
    e.trait_bits |= TraitBit<T>::mask;
    e.dirty |= Dirty::Paint;
    return stored;
}

}  // namespace ui2
