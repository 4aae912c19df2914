/*
 * Puts a window with a title bar and a close button on top of open_modal, and keeps it inside the
 * viewport afterwards. WindowBounds::fit turns the wanted size and limits into a size that fits.
 * Each window has a WindowPlacement record with what was last applied, and refit_windows compares
 * the element with it to tell a change by the user from its own. Opening a window installs
 * refit_windows as the context's refit service if that slot is still empty.
 */
#include "ui2/containers/modal_window.hpp"

#include <algorithm>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/elements/themed_button.hpp"
#include "ui2/popup/theme.hpp"

namespace ui2 {

namespace detail {

// Works per axis and keeps lower limit <= upper limit <= room, so the result fits the viewport
// even if the limits ask for more.
glm::vec2 WindowBounds::fit(glm::vec2 viewport) const {
    const float w = std::max(1.0f, viewport.x);
    const float h = std::max(1.0f, viewport.y);
    const auto axis = [](float room, float lo_in, float hi_in, float wanted) {
        // With room 800, limits 200 to 600 and 720 wanted, the result is 600. With room 150 both
        // limits drop to 150, and so does the size.
        const float lo = lo_in < 1.0f ? 1.0f : std::min(room, lo_in);
        // A maximum of 0 or less means no limit but the room; one below the minimum is raised to
        // it.
        const float hi = hi_in > 0.0f ? std::min(room, std::max(lo, hi_in)) : room;
        return std::min(hi, std::max(lo, wanted));
    };
    const glm::vec2 wanted = relative ? glm::vec2{w * width_fraction, h * height_fraction} : glm::vec2{width, height};
    return {axis(w, min_width, max_width, wanted.x), axis(h, min_height, max_height, wanted.y)};
}

void refit_windows(UIContext& ctx) {
    auto* registry = find_context_object<ComponentRegistry<WindowPlacement>>(ctx);
    const glm::vec2 view = ctx.viewport_size();
    // An empty viewport is skipped, or the windows would be squeezed to one pixel.
    if (!registry || view.x <= 0.0f || view.y <= 0.0f) return;
    for (auto& [id, p] : registry->entries()) {
        Element* e = ctx.find_element(id);
        if (!e) continue;
        // A size other than the one last applied was set from outside, such as by resizing. It
        // becomes the new wish in pixels, and the fraction of the viewport no longer counts.
        if (e->width.value != p.applied_size.x || e->height.value != p.applied_size.y) {
            p.bounds.width = e->width.value;
            p.bounds.height = e->height.value;
            p.bounds.relative = false;
        }
        // The wish stays in bounds unclamped: a 600 wide window shrinks to 400 in a viewport of
        // that width and returns to 600 when there is room again.
        const glm::vec2 size = p.bounds.fit(view);
        e->width = Size::fixed(size.x);
        e->height = Size::fixed(size.y);
        // Windows with another anchor are positioned by it, so only their size is managed here.
        if (e->anchor != Anchor::TopLeft) {
            p.applied_size = size;
            p.applied_position = e->position;
        } else {
            // Exact comparison works because the applied position was stored unchanged. A
            // difference means the window was moved, and from then on it is no longer centred.
            if (e->position != p.applied_position) {
                p.user_position = e->position;
                p.moved = true;
            }
            const glm::vec2 free = view - size;
            float x = p.moved ? p.user_position.x : free.x * 0.5f;
            float y = p.moved ? p.user_position.y : p.has_top ? p.top : free.y * 0.5f;
            // Keeps the whole window visible: with viewport width 1000 and window width 400, an x
            // of 700 becomes 600. The user's own position is kept for a larger viewport.
            x = std::min(free.x, std::max(0.0f, x));
            y = std::min(free.y, std::max(0.0f, y));
            e->position = {x, y};
            p.applied_size = size;
            p.applied_position = {x, y};
        }
        if (ResizableTrait* r = ctx.try_trait<ResizableTrait>(id)) {
            // The resize minimum must not exceed the viewport, or a drag could not go down to the
            // fitted size.
            r->min_size = {std::min(view.x, p.bounds.min_width), std::min(view.y, p.bounds.min_height)};
        }
        ctx.mark_dirty(id, Dirty::Layout);
    }
}

}  // namespace detail

// Leaves 12 above the font size but is at least 30: font size 14 gives 30, font size 20 gives 32.
float title_bar_height(const UITheme& theme) {
    return std::max(static_cast<float>(theme.font_size_normal) + 12.0f, 30.0f);
}

ModalWindowIds open_modal_window(UIContext& ctx, const ModalWindowConfig& config, const ModalCallbacks& callbacks) {
    const UITheme* own = find_context_theme(ctx);
    // The config's theme comes first, then the one on the context, then the default. The reference
    // is used throughout, so the chosen theme must live through this call.
    const UITheme& t = config.theme ? *config.theme : own ? *own : default_theme();

    detail::WindowBounds bounds;
    bounds.width = config.size.x;
    bounds.height = config.size.y;
    bounds.width_fraction = config.size_fraction.x;
    bounds.height_fraction = config.size_fraction.y;
    bounds.relative = config.size_is_fraction;
    // A window that cannot be resized ignores the configured minimum; the maximum applies either
    // way.
    const glm::vec2 min = config.modal.resizable ? config.modal.min_size : glm::vec2{1.0f, 1.0f};
    bounds.min_width = min.x;
    bounds.min_height = min.y;
    bounds.max_width = config.modal.max_size.x;
    bounds.max_height = config.modal.max_size.y;
    const glm::vec2 size = bounds.fit(ctx.viewport_size());

    ModalConfig modal = config.modal;
    // On a small viewport the fitted size can be below the configured minimum, so the minimum
    // handed to the resize trait is lowered to match.
    modal.min_size = {std::min(size.x, min.x), std::min(size.y, min.y)};

    const UITheme::Shadow& sh = t.confirm_dialog.shadow;
    ElementBuilder window;
    window.name(config.window_name.empty() ? config.id : config.window_name)
        .width(Size::fixed(size.x))
        .height(Size::fixed(size.y))
        .layout(LayoutDirection::Vertical, 0.0f)
        .padding(1.0f)
        .panel_color(t.confirm_dialog.bg)
        .border(t.confirm_dialog.border_width, t.confirm_dialog.border_color)
        .corner_radius(t.confirm_dialog.corner_radius)
        .shadow(sh.offset, sh.blur, sh.spread, sh.color)
        .interactable(true);
    // The size is fixed on both axes, which open_modal needs to centre resizable content
    // correctly.
    const ModalIds ids = open_modal(ctx, window.build(), modal, callbacks);
    if (ids.content == 0) return {};
    const uint32_t win = ids.content;

    detail::WindowPlacement placement;
    placement.element = win;
    placement.bounds = bounds;
    placement.has_top = config.modal.top_offset.has_value();
    placement.top = config.modal.top_offset.value_or(0.0f);
    // Records where open_modal put the window; without this the first refit would take that
    // position for a move by the user.
    placement.applied_position = ctx.find_element(win)->position;
    placement.applied_size = size;
    register_component<detail::WindowPlacement>(ctx, win, placement);
    if (!ctx.services().refit_window_bounds) ctx.services().refit_window_bounds = detail::refit_windows;
    if (config.theme) provide_theme(ctx, win, config.theme);

    // Has to be popped on both ways out below.
    ctx.push_default_parent(win);
    const float bar_h = title_bar_height(t);
    // The window's padding of 1 sets the bar inside the border, so its corners are rounded by 1
    // less: radius 8 becomes 7.
    const float top_radius = std::max(t.confirm_dialog.corner_radius - 1.0f, 0.0f);
    ElementBuilder bar;
    bar.name(config.id + "_title_bar")
        .width(Size::fill(1.0f))
        .height(Size::fixed(bar_h))
        .layout(LayoutDirection::Horizontal, 0.0f)
        .panel_color(t.color_bg_raised)
        .corner_radii({top_radius, top_radius, 0.0f, 0.0f})
        .interactable(true)
        .move_handle(win);
    const uint32_t title_bar = ctx.create(std::move(bar), win);
    const TextStyle style{style_family(t.ui_font), TextFace::Regular, t.font_size_normal, t.confirm_dialog.title_text};
    // The flexible width takes the free space in the bar, which pushes whatever is added later to
    // the far end.
    ElementBuilder title;
    title.name(config.id + "_title")
        .width(Size::flex(1.0f))
        .height(Size::fill(1.0f))
        .padding(glm::vec4{10.0f, 0.0f, 0.0f, 0.0f})
        .text(config.title)
        .text_style(style);
    const uint32_t title_id = ctx.create(std::move(title), title_bar);

    // Runs before the close button is created, so that button comes after any children the
    // callback appends.
    if (config.build_title_bar) {
        ctx.push_default_parent(title_bar);
        config.build_title_bar(ctx, title_bar);
        ctx.pop_default_parent();
        // The callback may have closed the window. close_modal then finds no record and does
        // nothing, or else cleans up the rest, and the caller gets empty ids.
        if (!ctx.contains(title_bar)) {
            close_modal(ctx, ids.overlay);
            ctx.pop_default_parent();
            return {};
        }
    }

    const uint32_t overlay = ids.overlay;
    // Asks instead of closing outright, so on_close_requested can keep the window open.
    ElementBuilder close = themed_button(ctx, "\xC3\x97", [&ctx, overlay] { request_close_modal(ctx, overlay); });
    // As wide as the bar is high, which makes the button square.
    BuildResult close_built = close.name(config.id + "_close")
                                  .width(Size::fixed(bar_h))
                                  .height(Size::fill(1.0f))
                                  .tooltip("Close")
                                  .build();
    // Replaces the themed look: the label matches the title, and the background is transparent
    // until the button is hovered or pressed.
    if (close_built.button) {
        ButtonTrait& b = *close_built.button;
        b.label_style = style;
        b.normal = Visual{VisualKind::None, {}, {1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
        b.disabled = b.normal;
        b.hovered = Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, t.color_popup_item_hover};
        b.pressed = Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, t.color_danger_pressed};
    }
    const uint32_t close_id = ctx.create_element(std::move(close_built), title_bar);
    ctx.pop_default_parent();
    ctx.update_layout();
    return {overlay, win, title_bar, title_id, close_id};
}

}  // namespace ui2
