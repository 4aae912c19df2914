// Elements from built descriptions.

#include "ui2/core/context.hpp"
#include "ui2/core/input_scope.hpp"

namespace ui2 {

ElementId UIContext::create_element(BuildResult&& result, ElementId parent) {
    const ElementId id = create(std::move(result.element), parent);
    if (id == 0) return 0;
    const size_t index = index_of(id);
    if (index == kNoIndex) return 0;
    result.for_each_trait([this, index](auto& slot) {
        if (!slot) return;
        using T = std::decay_t<decltype(*slot)>;
        storage<T>().insert(index, std::move(*slot));
        element_at_unchecked(index).trait_bits |= TraitBit<T>::mask;
    });
    if (result.on_created) result.on_created(*this, id);
    detail::apply_input_gates(*this, id);
    return id;
}

ElementId UIContext::create(ElementBuilder&& builder, ElementId parent) {
    BuildResult result = builder.build();
    return create_element(std::move(result), parent);
}

}  // namespace ui2
