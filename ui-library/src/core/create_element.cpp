// Elements from built descriptions.

#include "ui2/core/context.hpp"
#include "ui2/core/input_scope.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {

// Creates the bare element first, because traits are stored by its slot index. Traits follow, then
// the creation hook, then the input gates, so the hook finds the traits in place. Returns 0 if no
// element was made.
ElementId UIContext::create_element(BuildResult&& result, ElementId parent) {
    const ElementId id = create(std::move(result.element), parent);
    if (id == 0) return 0;
    const size_t index = index_of(id);
    if (index == kNoIndex) return 0;
    result.for_each_trait([this, index](auto& slot) {
        if (!slot) return;
        using T = std::decay_t<decltype(*slot)>;
        storage<T>().insert(index, std::move(*slot));
        // The bit records that the storage holds this trait, so both must be written together.
        element_at_unchecked(index).trait_bits |= TraitBit<T>::mask;
    });
    if (result.on_created) result.on_created(*this, id);
    detail::apply_input_gates(*this, id);
    return id;
}

// Copies a chosen set of fields onto a live element. Name, size, position and layout settings stay
// as they are, and a trait that the result lacks is left on the target.
void UIContext::update_element(Element& target, BuildResult& result) {
    const ElementId id = target.id;
    const Element& from = result.element;
    target.corner_radius = from.corner_radius;
    target.interactable = from.interactable;
    target.opacity = from.opacity;
    target.padding = from.padding;
    // Without the Panel flag in the new description, the target keeps its present panel style
    // instead of losing it.
    if (from.trait_bits & ElementFlag::Panel) {
        target.trait_bits |= ElementFlag::Panel;
        target.fill_kind = from.fill_kind;
        target.fill_params = from.fill_params;
        target.fill_scale = from.fill_scale;
        target.panel_color = from.panel_color;
        target.fill_extra = from.fill_extra;
        target.fill_strength = from.fill_strength;
        target.fill_texture = from.fill_texture;
        target.border_width = from.border_width;
        target.border_color = from.border_color;
        target.border_sides = from.border_sides;
        target.shadow_offset = from.shadow_offset;
        target.shadow_blur = from.shadow_blur;
        target.shadow_spread = from.shadow_spread;
        target.shadow_color = from.shadow_color;
    }
    result.for_each_trait([this, id](auto& slot) {
        if (!slot) return;
        using T = std::decay_t<decltype(*slot)>;
        // The index is looked up from the id for each trait rather than kept across the calls; an
        // id that no longer resolves is an assertion failure.
        const size_t index = index_of(id);
        if (index == kNoIndex) log::assert_fail("Element not found");
        set_trait_at<T>(index, std::move(*slot));
    });
    if (result.on_created) result.on_created(*this, id);
}

ElementId UIContext::create(ElementBuilder&& builder, ElementId parent) {
    BuildResult result = builder.build();
    return create_element(std::move(result), parent);
}

}  // namespace ui2
