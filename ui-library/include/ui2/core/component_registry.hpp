#pragma once

// Per-context side tables of per-element state, emptied by destroy hooks.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {

template <class T>
class ComponentRegistry {
public:
    using Map = std::unordered_map<uint32_t, T>;

    T* find(uint32_t id) noexcept {
        auto it = entries_.find(id);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool contains(uint32_t id) const noexcept { return entries_.count(id) != 0; }
    size_t size() const noexcept { return entries_.size(); }
    void clear() { entries_.clear(); }
    void erase(uint32_t id) { entries_.erase(id); }
    T& assign(uint32_t id, T value) { return entries_.insert_or_assign(id, std::move(value)).first->second; }
    Map& entries() noexcept { return entries_; }
    const Map& entries() const noexcept { return entries_; }

    // Holds a value whose registration was refused; replaced by the next one.
    T& refused(T value) {
        refused_ = std::make_unique<T>(std::move(value));
        return *refused_;
    }

private:
    Map entries_;
    std::unique_ptr<T> refused_;
};

// Ids whose element already carries the destroy hook of T's registry.
template <class T>
struct ComponentHookInstalled {
    std::unordered_set<uint32_t> ids;
};

// A reusable vector per context, distinct per Tag.
template <class Tag, class V>
struct ScratchSlot {
    std::vector<V> items;
};

namespace detail {

// Get-or-create of a per-type object in the context's storage table.
template <class X>
X& context_object(UIContext& ctx) {
    const uint32_t id = type_id<X>();
    if (void* found = ctx.trait_storage(id)) return *static_cast<X*>(found);
    std::shared_ptr<void> fresh = std::make_shared<X>();
    return *static_cast<X*>(ctx.install_trait_storage(id, std::move(fresh)));
}

template <class X>
X* find_context_object(const UIContext& ctx) noexcept {
    return static_cast<X*>(ctx.trait_storage(type_id<X>()));
}

}  // namespace detail

template <class T>
ComponentRegistry<T>& component_registry(UIContext& ctx) {
    return detail::context_object<ComponentRegistry<T>>(ctx);
}

template <class T>
T* find_component(const UIContext& ctx, ElementId id) noexcept {
    auto* registry = detail::find_context_object<ComponentRegistry<T>>(ctx);
    return registry ? registry->find(id) : nullptr;
}

template <class T>
size_t component_count(const UIContext& ctx) noexcept {
    auto* registry = detail::find_context_object<ComponentRegistry<T>>(ctx);
    return registry ? registry->size() : 0;
}

template <class T>
bool has_component(const UIContext& ctx, ElementId id) noexcept {
    return find_component<T>(ctx, id) != nullptr;
}

// Stores the value under the element's id and installs the destroy hook once
// per element. An id that names no element is refused with a warning: nothing
// would ever erase its entry.
template <class T>
T& register_component(UIContext& ctx, ElementId id, T value) {
    ComponentRegistry<T>& registry = component_registry<T>(ctx);
    Element* element = ctx.find_element(id);
    if (!element) {
        log::write_line(log::Level::Warn, "register_component: element {} does not exist -- component not registered",
                        id);
        return registry.refused(std::move(value));
    }
    T& stored = registry.assign(id, std::move(value));
    auto& installed = detail::context_object<ComponentHookInstalled<T>>(ctx).ids;
    if (!installed.insert(id).second) return stored;
    UIContext* context = &ctx;
    element->destroy_callbacks.push_back([context, id] {
        if (auto* r = detail::find_context_object<ComponentRegistry<T>>(*context)) r->erase(id);
        if (auto* h = detail::find_context_object<ComponentHookInstalled<T>>(*context)) h->ids.erase(id);
    });
    return stored;
}

// Destroys the element of every entry, lowest id first (each destroy hook
// erases its own entry), then empties the registry.
template <class T>
void destroy_all_components(UIContext& ctx) {
    auto* registry = detail::find_context_object<ComponentRegistry<T>>(ctx);
    if (!registry) return;
    std::vector<uint32_t> ids;
    ids.reserve(registry->size());
    for (const auto& entry : registry->entries()) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    for (uint32_t id : ids) {
        if (ctx.contains(id)) ctx.destroy(id);
    }
    component_registry<T>(ctx).clear();
}

// Calls f(id, value) for a snapshot of the registry's keys in ascending order;
// each id is looked up again, so entries erased during the walk are skipped.
template <class T, class F>
void for_each_component(UIContext& ctx, F&& f) {
    auto* registry = detail::find_context_object<ComponentRegistry<T>>(ctx);
    if (!registry) return;
    auto& slot = detail::context_object<ScratchSlot<ComponentRegistry<T>, uint32_t>>(ctx);
    std::vector<uint32_t> keys = std::move(slot.items);
    slot.items.clear();
    keys.clear();
    keys.reserve(registry->size());
    for (const auto& entry : registry->entries()) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());  // a fixed order, whatever the hashing
    for (uint32_t id : keys) {
        auto* current = detail::find_context_object<ComponentRegistry<T>>(ctx);
        if (!current) break;
        if (T* value = current->find(id)) f(id, *value);
    }
    detail::context_object<ScratchSlot<ComponentRegistry<T>, uint32_t>>(ctx).items = std::move(keys);
}

}  // namespace ui2
