/*
 * Shows an element's tooltip as a popup and keeps track of which anchor owns which popup. Opening
 * reads the anchor's TooltipTrait, fills gaps from the theme, opens a popup, measures it with a
 * layout pass and then moves it to where it fits. The shared state is a registry in the context,
 * keyed by anchor id: opening writes it last, and closing, lookup and counting read it. Opening
 * closes the tooltips already registered first. The hooks at the end hand these functions to the
 * runtime.
 */
#include "ui2/containers/tooltip.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/log.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"

namespace ui2 {

namespace {

// First valid face of the chain that a face style selects.
FontHandle pick_face(const FontFamilyHandles& f, TextFace face) {
    std::vector<FontHandle> chain;
    switch (face) {
        case TextFace::SemiBold: chain = {f.semibold, f.bold, f.regular}; break;
        case TextFace::Bold: chain = {f.bold, f.regular}; break;
        case TextFace::Italic: chain = {f.italic, f.regular}; break;
        case TextFace::BoldItalic: chain = {f.bold_italic, f.bold, f.italic, f.regular}; break;
        default: chain = {f.regular}; break;
    }
    for (FontHandle h : chain) {
        if (h.valid()) return h;
    }
    // With no valid face the default handle goes back, so callers test valid() before relying on
    // the result.
    return {};
}

}  // namespace

// The anchor is x, y, width, height; p is the popup size and v the viewport. The asked side is
// kept if it fits, else the opposite side is taken untested. With anchor {10, 90, 40, 20}, popup
// 60x30 and viewport 200x120, below would end at 140, so the popup goes above, at {10, 60}.
glm::vec2 place_tooltip(glm::vec4 a, glm::vec2 p, glm::vec2 v, PopupPlacement placement) {
    const glm::vec2 below{a.x, a.y + a.w};
    const glm::vec2 above{a.x, a.y - p.y};
    const glm::vec2 right{a.x + a.z, a.y};
    const glm::vec2 left{a.x - p.x, a.y};
    const auto fits_y = [&](glm::vec2 q) { return q.y >= 0.0f && q.y + p.y <= v.y; };
    const auto fits_x = [&](glm::vec2 q) { return q.x >= 0.0f && q.x + p.x <= v.x; };
    glm::vec2 at;
    switch (placement) {
        case PopupPlacement::Top: at = fits_y(above) ? above : below; break;
        case PopupPlacement::Left: at = fits_x(left) ? left : right; break;
        case PopupPlacement::Right: at = fits_x(right) ? right : left; break;
        default: at = fits_y(below) ? below : above; break;
    }
    // A popup larger than the viewport would make the upper bound negative, and std::clamp is
    // undefined when the upper bound is under the lower. The max pins such a popup to 0.
    at.x = std::clamp(at.x, 0.0f, std::max(v.x - p.x, 0.0f));
    at.y = std::clamp(at.y, 0.0f, std::max(v.y - p.y, 0.0f));
    return at;
}

uint32_t open_tooltip(UIContext& ctx, uint32_t anchor_id) {
    {
        // Tested before the others are closed, so a request that cannot succeed here leaves the
        // present tooltip open. The pointer stays in this block because the lookups are repeated
        // after closing.
        const TooltipTrait* t = ctx.try_trait<TooltipTrait>(anchor_id);
        if (!ctx.find_element(anchor_id) || !t || (t->text.empty() && !t->content)) return 0;
    }
    close_all_tooltips(ctx);
    const Element* anchor = ctx.find_element(anchor_id);
    const TooltipTrait* config = ctx.try_trait<TooltipTrait>(anchor_id);
    if (!anchor || !config) return 0;
    const UITheme& theme = theme_for(ctx, anchor_id);

    // What is needed later is copied out here, so nothing after open_popup_at reads the anchor or
    // its trait, whose storage may move as elements are added. The content is copied, not moved,
    // so the trait can open again.
    const std::string name = anchor->name;
    const std::string text = config->text;
    std::unique_ptr<BuildResult> content = config->content ? std::make_unique<BuildResult>(*config->content) : nullptr;
    FontHandle font = pick_face(config->style.family, config->style.face);
    if (!font.valid() && theme.ui_font.regular.valid()) font = pick_face(style_family(theme.ui_font), config->style.face);
    const int32_t size = config->style.size >= 1 ? config->style.size : theme.tooltip.font_size;
    const glm::vec4 colour = config->style.color.value_or(theme.tooltip.text_color);
    const Visual panel = config->background.kind != VisualKind::None ? config->background
                                                      : Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, theme.tooltip.bg_color};
    const float padding = theme.tooltip.padding;
    const float max_width = config->max_width > 0.0f ? config->max_width : theme.tooltip.max_width;
    const PopupPlacement placement = config->placement;
    const glm::vec4 rect{anchor->computed_position, anchor->computed_size};

    if (!content && !font.valid() && log::enabled(log::Level::Warn)) {
        log::write_line(log::Level::Warn,
                        "Tooltip on '{}': no font available (set .tooltip_font() or register UITheme with fonts). "
                        "Tooltip may render empty.",
                        name);
    }

    const UITheme::Shadow& sh = theme.tooltip.shadow;
    ElementBuilder popup;
    popup.name(name + "_tooltip")
        .width(Size::fit())
        .height(Size::fit())
        .z_order(kTooltipZ)
        .corner_radius(theme.tooltip.corner_radius)
        .panel(panel)
        .shadow(sh.offset, sh.blur, sh.spread, sh.color)
        .layout(LayoutDirection::Vertical, 0.0f)
        .padding(padding)
        .max_width(max_width);
    // The position under the anchor is provisional, since the popup has no size yet. The callback
    // drops the registry entry when the popup closes by a route other than close_tooltip.
    const uint32_t popup_id = open_popup_at(
        ctx, anchor_id, {rect.x, rect.y + rect.w}, popup.build(), false, true,
        [&ctx, anchor_id] {
            if (auto* r = detail::find_context_object<ComponentRegistry<TooltipPopupInfo>>(ctx)) r->erase(anchor_id);
        },
        kTooltipZ);
    if (popup_id == 0) return 0;

    if (content) {
        ctx.create_element(std::move(*content), popup_id);
    } else {
        ElementBuilder label;
        // pick_face has already resolved the style, so the chosen font goes in the regular slot
        // and the label asks for Regular.
        FontFamilyHandles family{};
        family.regular = font;
        label.name(name + "_tooltip_label")
            .width(Size::fit())
            .height(Size::fit())
            .text(text)
            .text_style(TextStyle{family, TextFace::Regular, size, colour});
        // Padding applies on both sides: a limit of 200 with padding 8 leaves 184 for the text.
        if (max_width > 0.0f) label.label_max_width(max_width - 2.0f * padding);
        BuildResult built = label.build();
        if (built.label) built.label->line_spacing = 1.2f;
        ctx.create_element(std::move(built), popup_id);
    }
    // The first pass yields computed_size, which place_tooltip needs; the second applies the
    // position derived from it.
    ctx.update_layout();
    if (Element* p = ctx.find_element(popup_id)) {
        p->position = place_tooltip(rect, p->computed_size, ctx.viewport_size(), placement);
        ctx.mark_dirty(popup_id, Dirty::Layout);
        ctx.update_layout();
    }
    register_component<TooltipPopupInfo>(ctx, anchor_id, TooltipPopupInfo{popup_id, anchor_id});
    return popup_id;
}

void close_tooltip(UIContext& ctx, uint32_t anchor_id) {
    const TooltipPopupInfo* info = find_component<TooltipPopupInfo>(ctx, anchor_id);
    if (!info) return;
    // The id is copied first because closing can erase the entry that info points to.
    const uint32_t popup = info->popup_id;
    close_popup(ctx, popup);
    // A popup the manager no longer knew leaves no entry behind.
    if (auto* r = detail::find_context_object<ComponentRegistry<TooltipPopupInfo>>(ctx)) r->erase(anchor_id);
}

void close_all_tooltips(UIContext& ctx) {
    auto* registry = detail::find_context_object<ComponentRegistry<TooltipPopupInfo>>(ctx);
    if (!registry) return;
    // Keys are gathered first, as close_tooltip erases from the registry and would disturb a loop
    // over it.
    std::vector<uint32_t> anchors;
    for (const auto& entry : registry->entries()) anchors.push_back(entry.first);
    for (uint32_t a : anchors) close_tooltip(ctx, a);
}

uint32_t tooltip_popup_of(UIContext& ctx, uint32_t anchor_id) {
    const TooltipPopupInfo* info = find_component<TooltipPopupInfo>(ctx, anchor_id);
    return info ? info->popup_id : 0;
}

int open_tooltip_count(UIContext& ctx) {
    const auto* registry = detail::find_context_object<ComponentRegistry<TooltipPopupInfo>>(ctx);
    return registry ? static_cast<int>(registry->size()) : 0;
}

void install_tooltip_hooks() {
    runtime::WidgetHooks& hooks = runtime::widget_hooks();
    hooks.open_tooltip = [](UIContext& ctx, ElementId anchor) { return open_tooltip(ctx, anchor); };
    hooks.close_tooltip = [](UIContext& ctx, ElementId anchor) { close_tooltip(ctx, anchor); };
    hooks.find_open_tooltip = [](UIContext& ctx, ElementId target) {
        // The target's own tooltip wins; otherwise the first registered one is reported, or a
        // default OpenTooltip if there is none.
        if (const uint32_t popup = tooltip_popup_of(ctx, target)) return OpenTooltip{target, popup};
        OpenTooltip any;
        if (auto* r = detail::find_context_object<ComponentRegistry<TooltipPopupInfo>>(ctx)) {
            for (const auto& entry : r->entries()) {
                any = {entry.second.anchor_id, entry.second.popup_id};
                break;
            }
        }
        return any;
    };
    hooks.tooltip_delay_ms = [](UIContext& ctx) {
        const UITheme* t = find_context_theme(ctx);
        return t ? t->tooltip.delay_ms : runtime::kDefaultTooltipDelayMs;
    };
}

}  // namespace ui2
