/*
 * Finds the theme that applies to an element and manages the ones it can come from. theme_for
 * looks for a provider on the element and its ancestors, then for the theme stored on the context,
 * and ends at a built-in default, so it has a result for any element. The setters write the
 * context theme, while provide_theme attaches a theme pointer to one element.
 */
#include "ui2/popup/theme.hpp"

#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {

namespace {
constexpr int kMaxTreeWalkDepth = 64;
}

FontFamilyHandles style_family(const text::FontFamily& faces) noexcept {
    FontFamilyHandles family;
    family.regular = faces.regular;
    family.bold = faces.bold;
    family.italic = faces.italic;
    family.bold_italic = faces.bold_italic;
    family.semibold = faces.semibold;
    return family;
}

const UITheme& default_theme() noexcept {
    static const UITheme theme{};
    return theme;
}

UITheme* find_context_theme(const UIContext& ctx) noexcept { return detail::find_context_object<UITheme>(ctx); }

UITheme& context_theme(UIContext& ctx) { return detail::context_object<UITheme>(ctx); }

void set_context_theme(UIContext& ctx, UITheme theme) { context_theme(ctx) = std::move(theme); }

void UIContext::set_theme(const UITheme& theme) { context_theme(*this) = theme; }

// Only the pointer goes into the slot, so the theme must outlive its use by lookups.
void provide_theme(UIContext& ctx, ElementId id, const UITheme* theme) {
    register_component<ProviderSlot<UITheme>>(ctx, id, ProviderSlot<UITheme>{theme});
}

// Walks from the element towards the root and returns the nearest non-null theme. A slot holding
// null does not end the search, so ancestors still count.
template <>
const UITheme* find_provider_up<UITheme>(UIContext& ctx, ElementId id) {
    const auto* registry = detail::find_context_object<ComponentRegistry<ProviderSlot<UITheme>>>(ctx);
    if (!registry) return nullptr;
    const Element* e = ctx.find_element(id);
    for (int checked = 1; e != nullptr; ++checked) {
        if (const ProviderSlot<UITheme>* slot = find_component<ProviderSlot<UITheme>>(ctx, e->id)) {
            if (slot->value) return slot->value;
        }
        // Tested after the slot lookup, so the 64th element is still examined before the walk
        // stops.
        if (checked == kMaxTreeWalkDepth) {
            log::write_line(log::Level::Warn, "consume<T>: kMaxTreeWalkDepth reached without finding provider");
            return nullptr;
        }
        e = ctx.parent_of(*e);
    }
    return nullptr;
}

const UITheme& theme_for(UIContext& ctx, ElementId id) {
    if (const UITheme* provided = find_provider_up<UITheme>(ctx, id)) return *provided;
    if (const UITheme* own = find_context_theme(ctx)) return *own;
    return default_theme();
}

}  // namespace ui2
