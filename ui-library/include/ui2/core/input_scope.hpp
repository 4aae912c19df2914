#pragma once

// Input scopes: the action callbacks of a subtree run only while the scope's
// predicate (and that of every enclosing scope) allows.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "ui2/core/context.hpp"

namespace ui2 {

// Attaches a scope to a root element, or replaces the predicate of its scope.
void set_input_scope(UIContext& ctx, ElementId root, std::function<bool(unsigned)> allow);

namespace detail {

// The gate of an element: empty when no scope encloses it.
std::function<bool()> input_allowed(UIContext& ctx, ElementId id);

// The callback, asking the gate first each time it is called.
template <class R, class... Args>
std::function<R(Args...)> guarded_input(const std::function<bool()>& gate, std::function<R(Args...)> fn) {
    if (!fn) return {};
    if (!gate) return fn;
    auto inner = std::make_shared<std::function<R(Args...)>>(std::move(fn));
    return [gate, inner](Args... args) -> R {
        if (!gate()) {
            if constexpr (std::is_same_v<R, bool>) {
                return false;
            } else {
                return R();
            }
        }
        auto keep = inner;  // survives the callback destroying its holder
        return (*keep)(std::forward<Args>(args)...);
    };
}

// The callback behind the element's gate; unwrapped when no scope encloses it.
std::function<void()> guard_element_callback(UIContext& ctx, ElementId id, std::function<void()> callback);

// Wraps the input callbacks of a new element in the gates of its scopes.
void apply_input_gates(UIContext& ctx, ElementId id);

}  // namespace detail
}  // namespace ui2
