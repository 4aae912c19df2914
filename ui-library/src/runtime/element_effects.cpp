/*
 * Ties the lifetime of reactive effects to an element by storing them in a component on it.
 * add_element_effect() makes sure the component exists, runs the new effect once and then hands it
 * to the set, which deletes its effects when it is destroyed, assigned over or released.
 */
#include "ui2/runtime/element_effects.hpp"

#include <memory>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/runtime/reactive.hpp"

namespace ui2 {

// ---- ElementEffectSet

ElementEffectSet::~ElementEffectSet() { release(); }

ElementEffectSet::ElementEffectSet(ElementEffectSet&& other) noexcept
    : effects_(std::move(other.effects_)) {
    other.effects_.clear();
}

ElementEffectSet& ElementEffectSet::operator=(ElementEffectSet&& other) noexcept {
    if (this == &other) return *this;
    release();
    effects_ = std::move(other.effects_);
    other.effects_.clear();
    return *this;
}

// Takes ownership at once: if push_back throws, the local owner deletes the effect instead of
// leaking it.
void ElementEffectSet::add(Effect* effect) {
    std::unique_ptr<Effect> owned(effect);
    effects_.push_back(effect);
    owned.release();
}

void ElementEffectSet::release() noexcept {
    std::vector<Effect*> doomed;
    // The list is emptied before anything is deleted, so code reached from an effect's destructor
    // finds no half-deleted entries in this set.
    doomed.swap(effects_);
    for (Effect* effect : doomed) delete effect;
}

// ---- attaching effects to elements

bool add_element_effect(UIContext& ctx, ElementId id, ReactiveContext& rctx,
                        std::function<void()> body) {
    if (ctx.find_element(id) == nullptr) return false;
    if (find_component<ElementEffectSet>(ctx, id) == nullptr) {
        register_component<ElementEffectSet>(ctx, id, ElementEffectSet{});
    }

    auto effect = std::make_unique<Effect>(rctx, std::move(body));
    effect->run();  // a throw deletes the effect on the way out

    // The first run may have destroyed the element and with it its set.
    if (ctx.find_element(id) == nullptr) return false;
    // Looked up again after the run because the body is free to change components, which could
    // leave an earlier pointer dangling.
    ElementEffectSet* set = find_component<ElementEffectSet>(ctx, id);
    if (set == nullptr) return false;
    set->add(effect.release());
    return true;
}

const ElementEffectSet* find_element_effects(const UIContext& ctx, ElementId id) noexcept {
    return find_component<ElementEffectSet>(ctx, id);
}

}  // namespace ui2
