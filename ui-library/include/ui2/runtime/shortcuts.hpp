#pragma once

// Context-wide keyboard shortcuts and the keyboard focus record.

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <span>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// Modifier bits of a chord: either the left or the right key.
namespace KeyMod {
inline constexpr uint8_t Control = 1;
inline constexpr uint8_t Shift = 2;
inline constexpr uint8_t Alt = 4;
}  // namespace KeyMod

struct ShortcutKey {
    uint16_t key = 0;  // scancode below 512
    uint8_t modifiers = 0;

    friend constexpr auto operator<=>(const ShortcutKey&, const ShortcutKey&) = default;
};

// One callback per chord; the last registration of a chord wins.
class ShortcutRegistry {
public:
    std::map<ShortcutKey, std::function<void()>>& entries() noexcept { return entries_; }
    const std::map<ShortcutKey, std::function<void()>>& entries() const noexcept {
        return entries_;
    }

private:
    std::map<ShortcutKey, std::function<void()>> entries_;
};

// The context's registry, or null before the first registration.
ShortcutRegistry* find_shortcut_registry(const UIContext& ctx) noexcept;

void register_shortcut(UIContext& ctx, uint8_t modifiers, uint16_t key,
                       std::function<void()> callback);
void register_shortcut(UIContext& ctx, uint16_t key, std::function<void()> callback);
void unregister_shortcut(UIContext& ctx, uint8_t modifiers, uint16_t key);
void unregister_shortcut(UIContext& ctx, uint16_t key);

// What dispatch asks of the frame's raw input.
struct ShortcutKeyQuery {
    // The key went down this frame and was not consumed.
    std::function<bool(uint16_t key)> pressed;
    // The modifier mask recorded with the key this frame (down or repeat), or 0.
    std::function<uint8_t(uint16_t key)> modifiers;
};

namespace detail {
void dispatch_shortcuts(UIContext& ctx, const ShortcutKeyQuery& keys, ElementId focused,
                        std::span<const uint16_t> consumed_keys);
}

// Fires, in chord order, every chord whose key went down this frame with
// exactly its modifiers held, unless a text input is focused or the key was
// consumed. Callbacks may register and unregister chords: the chords to fire
// are chosen before the first callback runs, and one removed meanwhile is
// skipped.
template <class InputT>
void dispatch_shortcuts(UIContext& ctx, const InputT& input, ElementId focused,
                        std::span<const uint16_t> consumed_keys) {
    ShortcutKeyQuery keys;
    keys.pressed = [&input](uint16_t key) { return static_cast<bool>(input.key_pressed(key)); };
    keys.modifiers = [&input](uint16_t key) {
        return static_cast<uint8_t>(input.key_pressed_or_repeated(key));
    };
    detail::dispatch_shortcuts(ctx, keys, focused, consumed_keys);
}

// The keyboard focus of the input layer.
struct FocusState {
    ElementId focused = 0;
    ElementId previous = 0;
    uint32_t hint = 0;

    void set(ElementId id) noexcept { set(id, 0); }
    void set(ElementId id, uint32_t new_hint) noexcept {
        previous = focused;
        focused = id;
        hint = new_hint;
    }
    void clear() noexcept {
        previous = focused;
        focused = 0;
    }
    bool has_focus() const noexcept { return focused != 0; }
    bool changed() const noexcept { return focused != previous; }
};

}  // namespace ui2
