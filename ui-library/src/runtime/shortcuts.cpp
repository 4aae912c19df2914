#include "ui2/runtime/shortcuts.hpp"

#include <algorithm>
#include <vector>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {

ShortcutRegistry* find_shortcut_registry(const UIContext& ctx) noexcept {
    return detail::find_context_object<ShortcutRegistry>(ctx);
}

void register_shortcut(UIContext& ctx, uint8_t modifiers, uint16_t key,
                       std::function<void()> callback) {
    ShortcutRegistry* registry = &detail::context_object<ShortcutRegistry>(ctx);
    // Swap first, so the replaced callback is destroyed after the entry holds
    // the new one.
    std::function<void()> replaced = std::move(callback);
    registry->entries()[ShortcutKey{key, modifiers}].swap(replaced);
}

void register_shortcut(UIContext& ctx, uint16_t key, std::function<void()> callback) {
    register_shortcut(ctx, 0, key, std::move(callback));
}

void unregister_shortcut(UIContext& ctx, uint8_t modifiers, uint16_t key) {
    ShortcutRegistry* registry = find_shortcut_registry(ctx);
    if (registry == nullptr) return;
    auto it = registry->entries().find(ShortcutKey{key, modifiers});
    if (it == registry->entries().end()) return;
    // The callback may be the one running now: destroy it off the map.
    std::function<void()> removed = std::move(it->second);
    registry->entries().erase(it);
}

void unregister_shortcut(UIContext& ctx, uint16_t key) { unregister_shortcut(ctx, 0, key); }

namespace detail {

void dispatch_shortcuts(UIContext& ctx, const ShortcutKeyQuery& keys, ElementId focused,
                        std::span<const uint16_t> consumed_keys) {
    const ShortcutRegistry* registry = find_shortcut_registry(ctx);
    if (registry == nullptr || registry->entries().empty()) return;
    if (focused != 0 && ctx.has_trait<TextInputTrait>(focused)) return;

    std::vector<ShortcutKey> firing;
    for (const auto& [chord, callback] : registry->entries()) {
        if (std::find(consumed_keys.begin(), consumed_keys.end(), chord.key) != consumed_keys.end())
            continue;
        if (keys.modifiers(chord.key) == chord.modifiers && keys.pressed(chord.key))
            firing.push_back(chord);
    }

    for (const ShortcutKey& chord : firing) {
        // Looked up again each time: an earlier callback may have changed the
        // table, or released the context's storages altogether.
        ShortcutRegistry* current = find_shortcut_registry(ctx);
        if (current == nullptr) return;
        auto it = current->entries().find(chord);
        if (it == current->entries().end()) continue;
        std::function<void()> callback = it->second;
        callback();
    }
}

}  // namespace detail
}  // namespace ui2
