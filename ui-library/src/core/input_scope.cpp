#include "ui2/core/input_scope.hpp"

#include "ui2/core/component_registry.hpp"

namespace ui2 {

namespace {

struct Scope {
    UIContext* context = nullptr;
    uint32_t root = 0;
    std::function<bool(unsigned)> allow;
};

using ScopePtr = std::shared_ptr<Scope>;

bool scope_allows(const std::weak_ptr<Scope>& weak, ElementId id) {
    const ScopePtr scope = weak.lock();
    if (!scope) return false;
    UIContext& ctx = *scope->context;
    if (!ctx.contains(id)) return false;
    if (id != scope->root && !ctx.is_ancestor(scope->root, id)) return false;
    return !scope->allow || scope->allow(id);
}

std::function<bool()> gate(const ScopePtr& scope, ElementId id) {
    std::weak_ptr<Scope> weak = scope;
    return [weak, id] { return scope_allows(weak, id); };
}

template <class F>
void guard(const std::function<bool()>& g, F& callback) {
    callback = detail::guarded_input(g, std::move(callback));
}

void wrap_input_callbacks(UIContext& ctx, ElementId id, const std::function<bool()>& g) {
    if (auto* t = ctx.try_trait<ButtonTrait>(id)) {
        guard(g, t->on_click);
        guard(g, t->on_double_click);
    }
    if (auto* t = ctx.try_trait<PointerTrait>(id)) {
        guard(g, t->on_click);
        guard(g, t->on_press);
    }
    if (auto* t = ctx.try_trait<KeyHandlerTrait>(id)) guard(g, t->on_key);
    if (auto* t = ctx.try_trait<TextInputTrait>(id)) {
        guard(g, t->on_change);
        guard(g, t->on_submit);
        guard(g, t->key_filter);
    }
    if (auto* t = ctx.try_trait<DropdownTrait>(id)) guard(g, t->on_select);
    if (auto* t = ctx.try_trait<ToggleTrait>(id)) guard(g, t->on_change);
    if (auto* t = ctx.try_trait<LabelTrait>(id)) guard(g, t->on_click);
    if (auto* t = ctx.try_trait<ResizableTrait>(id)) guard(g, t->on_resize);
    if (auto* t = ctx.try_trait<MoveHandleTrait>(id)) guard(g, t->on_move);
}

void gate_subtree(UIContext& ctx, ElementId id, const ScopePtr& scope) {
    // Explicit stack in pre-order; children in child order.
    std::vector<ElementId> stack{id};
    while (!stack.empty()) {
        const ElementId cur = stack.back();
        stack.pop_back();
        if (!ctx.contains(cur)) continue;
        wrap_input_callbacks(ctx, cur, gate(scope, cur));
        const auto& kids = ctx.children_of(cur);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(ctx.element_at_unchecked(*it).id);
    }
}

}  // namespace

void set_input_scope(UIContext& ctx, ElementId root, std::function<bool(unsigned)> allow) {
    if (!ctx.contains(root)) return;
    if (ScopePtr* existing = find_component<ScopePtr>(ctx, root)) {
        (*existing)->allow = std::move(allow);
        return;
    }
    auto scope = std::make_shared<Scope>(Scope{&ctx, root, std::move(allow)});
    register_component<ScopePtr>(ctx, root, scope);
    gate_subtree(ctx, root, scope);
}

std::function<bool()> detail::input_allowed(UIContext& ctx, ElementId id) {
    const auto* registry = detail::find_context_object<ComponentRegistry<ScopePtr>>(ctx);
    if (!registry || registry->size() == 0) return {};
    std::function<bool()> result;
    const Element* e = ctx.find_element(id);
    for (size_t steps = 0; e && steps <= ctx.slot_count(); ++steps) {
        if (const ScopePtr* scope = find_component<ScopePtr>(ctx, e->id)) {
            std::weak_ptr<Scope> weak = *scope;
            if (!result) {
                result = [weak, id] { return scope_allows(weak, id); };
            } else {
                result = [inner = std::move(result), weak, id] { return scope_allows(weak, id) && inner(); };
            }
        }
        e = ctx.parent_of(*e);
    }
    return result;
}

std::function<void()> detail::guard_element_callback(UIContext& ctx, ElementId id, std::function<void()> callback) {
    return guarded_input(input_allowed(ctx, id), std::move(callback));
}

void detail::apply_input_gates(UIContext& ctx, ElementId id) {
    const std::function<bool()> g = input_allowed(ctx, id);
    if (g) wrap_input_callbacks(ctx, id, g);
}

}  // namespace ui2
