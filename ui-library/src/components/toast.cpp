/*
 * Builds toast notifications as ordinary element trees and tracks each one in a per-context
 * ToastManagerState entry that holds its ids, remaining time and callbacks. Showing a toast
 * creates the elements, adds the entry and then restacks; the per-frame update counts entries
 * down, and expiry or dismissal takes the entry out of the list before its callback runs and its
 * element is destroyed. Positions are not stored in the entries: layout_toasts recomputes them
 * from list order, so order of insertion decides order on screen. Click handlers and destroy
 * callbacks hold the toast id and look the entry up again when they run.
 */
#include "ui2/containers/toast.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

namespace {

// The pointer can be null, so callers that only read or remove entries treat null as "no toasts".
ToastManagerState* find_state(const UIContext& ctx) { return detail::find_context_object<ToastManagerState>(ctx); }
ToastManagerState& state_of(UIContext& ctx) { return detail::context_object<ToastManagerState>(ctx); }

const UITheme& theme_of(UIContext& ctx) {
    const UITheme* t = find_context_theme(ctx);
    return t ? *t : default_theme();
}

glm::vec4 accent_for(const UITheme& t, ToastKind kind) {
    switch (kind) {
        case ToastKind::Success: return t.color_accent_success;
        case ToastKind::Warning: return t.color_accent_warning;
        case ToastKind::Error: return t.color_accent_danger;
        default: return t.color_accent;
    }
}

Visual fill(glm::vec4 c) { return Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, c}; }

// Scales brightness and leaves alpha alone. Only the upper end is capped: 0.9 scaled by 1.2 gives
// 1.08 and is stored as 1.0.
glm::vec4 scaled(glm::vec4 c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

glm::vec4 faded(glm::vec4 c) { return {c.r, c.g, c.b, c.a * 0.5f}; }

TextStyle text_style(const UITheme& t, int32_t size, glm::vec4 colour) {
    return TextStyle{style_family(t.ui_font), TextFace::Regular, size, colour};
}

// Returns the id of the message label, not of the row around it, because update_toast_message
// later sets text on that id. The extra row exists only for closable toasts, where the label has
// to share its line with the close button.
ElementId build_message(UIContext& ctx, const UITheme& t, ElementId content, const ToastConfig& config,
                        ElementId toast) {
    ElementId parent = content;
    if (config.closable) {
        ElementBuilder row;
        row.name("toast_message_row")
            .width(Size::fill())
            .height(Size::fit())
            .layout(LayoutDirection::Horizontal, t.spacing_xs);
        parent = ctx.create(std::move(row), content);
    }
    ElementBuilder message;
    message.name("toast_message")
        .width(config.closable ? Size::flex() : Size::fill())
        .height(Size::fit())
        .text(config.message)
        .text_style(text_style(t, t.toast.font_size, t.color_text_primary));
    BuildResult m = message.build();
    if (m.label) m.label->line_spacing = 1.2f;
    const ElementId message_id = ctx.create_element(std::move(m), parent);
    if (config.closable) {
        ButtonTrait b;
        b.label = "\xC3\x97";
        b.label_style = text_style(t, t.toast.font_size, t.color_text_secondary);
        b.normal = fill(t.toast.bg_color);
        b.hovered = fill(t.color_button_bg);
        b.pressed = fill(scaled(t.toast.bg_color, 0.8f));
        b.disabled = fill(faded(t.toast.bg_color));
        // Captures the id by value and the context by reference, so the context must outlive the
        // button. A click for a toast whose entry is already gone does nothing.
        b.on_click = [&ctx, toast] { dismiss_toast_with_reason(ctx, toast, ToastDismissReason::Closed); };
        ElementBuilder close;
        close.name("toast_close")
            .width(Size::fixed(t.button_height))
            .height(Size::fixed(t.button_height))
            .button(std::move(b));
        ctx.create(std::move(close), parent);
    }
    return message_id;
}

}  // namespace

// Returns the id of the root element, which is also the handle for dismissing or updating the
// toast, or 0 if the root could not be created. In that case no entry is stored and neither
// callback will run.
uint32_t show_toast(UIContext& ctx, const ToastConfig& config, ToastCallbacks callbacks) {
    const UITheme& t = theme_of(ctx);
    // Zero or a negative duration means the theme's default, not "stay forever"; that is what the
    // persistent flag is for.
    const float duration = config.duration_ms > 0.0f ? config.duration_ms : t.toast.duration_ms;

    ElementBuilder root;
    root.name("toast")
        .width(Size::fixed(t.toast.width))
        .height(Size::fit())
        .corner_radius(t.toast.corner_radius)
        .clip_children(true)
        .z_order(kToastZ)
        .panel_color(accent_for(t, config.kind))
        .border(t.toast.border_width, t.toast.border_color)
        .layout(LayoutDirection::Vertical, 0.0f)
        .padding(glm::vec4{t.toast.accent_width, 0.0f, 0.0f, 0.0f});
    const ElementId toast = ctx.create(std::move(root), ctx.default_parent());
    if (toast == 0) return 0;

    ElementBuilder content;
    content.name("toast_content")
        .width(Size::fill())
        .height(Size::fit())
        .min_height(t.toast.height)
        .panel_color(t.toast.bg_color)
        .corner_radii({0.0f, t.toast.corner_radius, t.toast.corner_radius, 0.0f})
        .layout(LayoutDirection::Vertical, 0.0f)
        .padding(t.spacing_md);
    const ElementId content_id = ctx.create(std::move(content), toast);

    const ElementId message_id = build_message(ctx, t, content_id, config, toast);

    if (!config.action_label.empty()) {
        ElementBuilder row;
        row.name("toast_action_row")
            .width(Size::fill())
            .height(Size::fit())
            .layout(LayoutDirection::Horizontal, 0.0f)
            .padding(glm::vec4{0.0f, t.spacing_sm, 0.0f, 0.0f});
        const ElementId row_id = ctx.create(std::move(row), content_id);
        // The flexible spacer takes the row's free width and pushes the action button to the far
        // end.
        ElementBuilder spacer;
        spacer.name("toast_action_spacer").width(Size::flex()).height(Size::fixed(0.0f));
        ctx.create(std::move(spacer), row_id);
        ButtonTrait b;
        b.label = config.action_label;
        b.label_style = text_style(t, t.toast.font_size, t.color_button_text);
        b.normal = fill(t.color_button_bg);
        b.hovered = fill(scaled(t.color_button_bg, 1.2f));
        b.pressed = fill(scaled(t.color_button_bg, 0.8f));
        b.disabled = fill(faded(t.color_button_bg));
        b.on_click = [&ctx, toast] {
            ToastManagerState* s = find_state(ctx);
            if (!s) return;
            for (const ToastEntry& e : s->entries) {
                if (e.toast_id == toast) {
                    // Copied before the call because the action may dismiss this toast, which
                    // erases the entry and would destroy the function while it runs. The return
                    // straight after keeps the loop from touching a list the action may have
                    // changed. Running the action does not itself dismiss the toast.
                    const auto action = e.on_action;
                    if (action) action();
                    return;
                }
            }
        };
        ElementBuilder action;
        action.name("toast_action")
            .width(Size::fit())
            .min_width(72.0f)
            .height(Size::fixed(t.button_height))
            .button(std::move(b));
        ctx.create(std::move(action), row_id);
    }

    ToastEntry entry;
    entry.toast_id = toast;
    entry.message_id = message_id;
    entry.remaining_ms = duration;
    entry.position = config.position;
    entry.persistent = config.persistent;
    entry.on_dismiss = std::move(callbacks.on_dismiss);
    entry.on_action = std::move(callbacks.on_action);
    state_of(ctx).entries.push_back(std::move(entry));

    if (Element* e = ctx.find_element(toast)) {
        // Keeps the list in step when the element is destroyed by something other than the dismiss
        // and expiry paths. Those paths remove the entry first, so the search then finds nothing.
        // on_dismiss is not called from here.
        e->destroy_callbacks.push_back([&ctx, toast] {
            ToastManagerState* s = find_state(ctx);
            if (!s) return;
            const auto it = std::find_if(s->entries.begin(), s->entries.end(),
                                         [toast](const ToastEntry& x) { return x.toast_id == toast; });
            if (it != s->entries.end()) s->entries.erase(it);
        });
    }
    layout_toasts(ctx);
    return toast;
}

// Places toasts in list order, with a separate running offset for each position. It needs two
// layout passes: the first yields the sizes that stacking depends on, the second applies the
// positions written here.
void layout_toasts(UIContext& ctx) {
    ToastManagerState& s = state_of(ctx);
    ctx.update_layout();
    const glm::vec2 view = ctx.viewport_size();
    s.last_viewport = view;
    const UITheme& t = theme_of(ctx);
    const float margin = t.toast.margin;
    const float w = t.toast.width;
    std::array<float, 6> cursor;
    // Each offset starts at the margin and grows by height plus gap. With margin 16, gap 8 and
    // toasts 50 high, the first sits at 16 and the second at 74.
    cursor.fill(margin);
    for (ToastEntry& entry : s.entries) {
        Element* e = ctx.find_element(entry.toast_id);
        // An entry without an element is skipped and takes up no room in its stack.
        if (!e) continue;
        // Remembered so that update_toasts can notice a later change of size and restack.
        entry.measured_size = e->computed_size;
        const float h = e->computed_size.y;
        const size_t slot = static_cast<size_t>(std::clamp(static_cast<int32_t>(entry.position), 0, 5));
        const float c = cursor[slot];
        float x = margin;
        if (entry.position == ToastPosition::TopCenter || entry.position == ToastPosition::Center) {
            x = (view.x - w) * 0.5f;
        } else if (entry.position == ToastPosition::TopRight || entry.position == ToastPosition::BottomRight) {
            x = view.x - margin - w;
        }
        float y = c;
        if (entry.position == ToastPosition::BottomLeft || entry.position == ToastPosition::BottomRight) {
            // Bottom stacks grow upwards. In a view 600 high with the numbers above, the first
            // toast gets y = 600 - 16 - 50 = 534 and the second 600 - 74 - 50 = 476.
            y = view.y - c - h;
        } else if (entry.position == ToastPosition::Center) {
            // Subtracting the margin makes the first offset zero, so the first toast is exactly
            // centred and later ones follow below it.
            y = (view.y - h) * 0.5f + (c - margin);
        }
        e->position = {x, y};
        ctx.mark_dirty(entry.toast_id, Dirty::Layout);
        cursor[slot] = c + h + t.toast.gap;
    }
    ctx.update_layout();
}

// Unknown ids and 0 are ignored, so dismissing the same toast twice is harmless.
void dismiss_toast_with_reason(UIContext& ctx, uint32_t toast_id, ToastDismissReason reason) {
    if (toast_id == 0) return;
    ToastManagerState* s = find_state(ctx);
    if (!s) return;
    const auto it = std::find_if(s->entries.begin(), s->entries.end(),
                                 [toast_id](const ToastEntry& e) { return e.toast_id == toast_id; });
    if (it == s->entries.end()) return;
    // The entry leaves the list before on_dismiss runs, so a callback that dismisses the same id
    // again finds nothing and cannot recurse.
    ToastEntry entry = std::move(*it);
    s->entries.erase(it);
    if (entry.on_dismiss) entry.on_dismiss(reason);
    // The callback may already have destroyed the element, hence the check.
    if (ctx.contains(toast_id)) ctx.destroy(toast_id);
    layout_toasts(ctx);
}

void dismiss_toast(UIContext& ctx, uint32_t toast_id) {
    dismiss_toast_with_reason(ctx, toast_id, ToastDismissReason::Dismissed);
}

void update_toast_message(UIContext& ctx, uint32_t toast_id, std::string_view text) {
    ToastManagerState* s = find_state(ctx);
    if (!s || toast_id == 0) return;
    for (const ToastEntry& e : s->entries) {
        if (e.toast_id != toast_id) continue;
        ctx.set_label_text(e.message_id, std::string(text));
        // New text can change the toast's height, which moves the others in its stack.
        layout_toasts(ctx);
        return;
    }
}

void dismiss_all_toasts(UIContext& ctx) {
    // Taking the whole list first lets callbacks show new toasts without disturbing this loop;
    // those go into the emptied list and survive the call.
    std::vector<ToastEntry> all = std::move(state_of(ctx).entries);
    state_of(ctx).entries.clear();
    for (ToastEntry& e : all) {
        if (e.on_dismiss) e.on_dismiss(ToastDismissReason::Dismissed);
        if (ctx.contains(e.toast_id)) ctx.destroy(e.toast_id);
    }
}

int toast_count(UIContext& ctx) {
    const ToastManagerState* s = find_state(ctx);
    return s ? static_cast<int>(s->entries.size()) : 0;
}

// Persistent toasts do not count, since they have no countdown to advance.
bool has_running_toasts(const UIContext& ctx) {
    const ToastManagerState* s = find_state(ctx);
    if (!s) return false;
    return std::any_of(s->entries.begin(), s->entries.end(), [](const ToastEntry& e) { return !e.persistent; });
}

void update_toasts(UIContext& ctx, const InputState& frame) {
    ToastManagerState* s = find_state(ctx);
    if (!s || s->entries.empty()) return;
    // Restacks only when the viewport or some toast's size differs from what the last layout
    // recorded.
    bool relayout = ctx.viewport_size() != s->last_viewport;
    for (const ToastEntry& e : s->entries) {
        const Element* el = ctx.find_element(e.toast_id);
        if (el && el->computed_size != e.measured_size) relayout = true;
    }
    if (relayout) layout_toasts(ctx);
    s = find_state(ctx);
    for (ToastEntry& e : s->entries) {
        // frame_time is in seconds and remaining_ms in milliseconds: a frame of 0.016 takes off
        // 16.
        if (!e.persistent) e.remaining_ms -= 1000.0f * frame.frame_time;
    }
    // Survivors keep their order, so the stack does not jump.
    const auto split = std::stable_partition(s->entries.begin(), s->entries.end(), [](const ToastEntry& e) {
        return e.persistent || e.remaining_ms > 0.0f;
    });
    if (split == s->entries.end()) return;
    // Expired entries are moved out before any callback runs, because on_dismiss may show or
    // dismiss toasts and so change the list.
    std::vector<ToastEntry> expired(std::make_move_iterator(split), std::make_move_iterator(s->entries.end()));
    s->entries.erase(split, s->entries.end());
    for (ToastEntry& e : expired) {
        if (e.on_dismiss) e.on_dismiss(ToastDismissReason::Expired);
        if (ctx.contains(e.toast_id)) ctx.destroy(e.toast_id);
    }
    // One layout after the loop closes all the gaps together.
    layout_toasts(ctx);
}

// Connects toasts to the runtime through its hook table. The lambdas capture nothing and receive
// the context as an argument, so one installation serves every context, and calling this again
// just sets the same two hooks.
void install_toast_hooks() {
    runtime::WidgetHooks& hooks = runtime::widget_hooks();
    hooks.toasts = [](UIContext& ctx, const InputState& state) { update_toasts(ctx, state); };
    hooks.any_toast_running = [](const UIContext& ctx) { return has_running_toasts(ctx); };
}

}  // namespace ui2
