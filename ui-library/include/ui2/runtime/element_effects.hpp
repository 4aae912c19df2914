#pragma once

// Effects owned by elements: they live exactly as long as their element.

#include <functional>
#include <vector>

#include "ui2/core/element.hpp"

namespace ui2 {

class Effect;
class ReactiveContext;
class UIContext;

// The effects of one element, in the order they were added. Owns them:
// destroying or overwriting the set deletes every effect in it, in order.
class ElementEffectSet {
public:
    ElementEffectSet() = default;
    ~ElementEffectSet();
    ElementEffectSet(ElementEffectSet&& other) noexcept;
    ElementEffectSet& operator=(ElementEffectSet&& other) noexcept;
    ElementEffectSet(const ElementEffectSet&) = delete;
    ElementEffectSet& operator=(const ElementEffectSet&) = delete;

    // Takes ownership; on failure to append the effect is deleted and the
    // error rethrown.
    void add(Effect* effect);
    const std::vector<Effect*>& effects() const noexcept { return effects_; }
    size_t size() const noexcept { return effects_.size(); }

private:
    void release() noexcept;

    std::vector<Effect*> effects_;
};

// Creates an effect over body in rctx, runs it once (collecting its sources
// and writing the element's first state) and hands it to the element's set,
// which the element's destruction deletes. Returns false, keeping nothing,
// when id names no element or the element was destroyed by that first run.
// An exception from the first run propagates; the effect is not kept.
bool add_element_effect(UIContext& ctx, ElementId id, ReactiveContext& rctx,
                        std::function<void()> body);

// The element's set, or null when it has none.
const ElementEffectSet* find_element_effects(const UIContext& ctx, ElementId id) noexcept;

}  // namespace ui2
