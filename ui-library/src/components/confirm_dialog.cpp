/*
 * Opens a modal dialog with an optional title, an optional message and a row holding a confirm and
 * a cancel button. Both buttons end by closing the modal, and the modal's close callback is where
 * a cancel is reported. A shared flag links the two paths: confirming sets it before closing, so
 * the close that follows is not reported as a cancel as well.
 */
#include "ui2/components/confirm_dialog.hpp"

#include <memory>
#include <utility>

#include "ui2/containers/modal.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"

namespace ui2 {

namespace {

struct ButtonColors {
    glm::vec4 normal, hovered, pressed, text;
};

Visual solid(glm::vec4 color) { return Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, color}; }

TextStyle text_style(FontHandle font, int32_t size, glm::vec4 color) {
    return TextStyle{FontFamilyHandles{font}, TextFace::Regular, size, color};
}

// Only the frame is described here: the width is fixed by the caller, and the height grows with
// whatever title, message and buttons are added later.
ElementBuilder dialog_panel(const UITheme& t, float width) {
    const UITheme::ConfirmDialog& d = t.confirm_dialog;
    ElementBuilder panel;
    panel.name("dialog_content")
        .width(Size::fixed(width))
        .height(Size::fit())
        .layout(LayoutDirection::Vertical, t.spacing_lg)
        .padding(t.spacing_xxl)
        .panel_color(d.bg)
        .border(d.border_width, d.border_color)
        .corner_radius(d.corner_radius)
        .shadow(d.shadow.offset, d.shadow.blur, d.shadow.spread, d.shadow.color);
    return panel;
}

ElementId create_text(UIContext& ctx, ElementId parent, const char* name, const std::string& text, TextStyle style) {
    ElementBuilder label;
    label.name(name).width(Size::fill()).height(Size::fit()).text(text).text_style(style);
    return ctx.create(std::move(label), parent);
}

ElementId create_button(UIContext& ctx, ElementId row, const char* name, const std::string& label, FontHandle font,
                        int32_t size, float corner_radius, const ButtonColors& colors, std::function<void()> action) {
    ButtonTrait b;
    b.normal = solid(colors.normal);
    b.hovered = solid(colors.hovered);
    b.pressed = solid(colors.pressed);
    // The disabled look is the normal colour at half its opacity, so a background alpha of 0.8
    // becomes 0.4.
    b.disabled = solid({colors.normal.r, colors.normal.g, colors.normal.b, colors.normal.a * 0.5f});
    b.label = label;
    b.label_style = text_style(font, size, colors.text);
    b.on_click = std::move(action);
    ElementBuilder button;
    button.name(name)
        .width(Size::flex())
        .height(Size::fill())
        .interactable(true)
        .corner_radius(corner_radius)
        .button(std::move(b));
    return ctx.create(std::move(button), row);
}

}  // namespace

ConfirmDialogResult open_confirm_dialog(UIContext& ctx, const ConfirmDialogConfig& config,
                                        const ConfirmDialogCallbacks& callbacks) {
    const UITheme* own = find_context_theme(ctx);
    const UITheme& t = own ? *own : default_theme();
    const UITheme::ConfirmDialog& d = t.confirm_dialog;
    // A size of zero or below selects the theme's size. The title is drawn two units larger, so 14
    // gives a title of 16 and a message of 14.
    const int32_t f = config.font_size > 0 ? config.font_size : t.font_size_normal;
    // An empty handle stands for the theme's font, which measuring needs.
    const FontHandle font = config.font.valid() ? config.font : t.ui_font.regular;

    // Set once an outcome has been reported; shared by the close and confirm actions.
    auto reported = std::make_shared<bool>(false);
    ModalCallbacks modal_callbacks;
    // Any close that arrives before an outcome was reported counts as a cancel. The flag is set
    // before the callback runs, so a handler that closes the dialog again does not get a second
    // report.
    modal_callbacks.on_close = [reported, on_cancel = callbacks.on_cancel] {
        if (*reported) return;
        *reported = true;
        // A local copy keeps the function alive should the handler cause this closure to be
        // destroyed.
        const std::function<void()> cancel = on_cancel;
        if (cancel) cancel();
    };
    const ModalIds modal = open_modal(ctx, dialog_panel(t, config.width).build(), ModalConfig{}, modal_callbacks);
    // Without a usable modal the result holds only zero ids, and no buttons are built.
    if (modal.overlay == 0 || modal.content == 0) return {};

    UIContext* context = &ctx;
    const uint32_t overlay = modal.overlay;
    // Reports first and closes afterwards, so on_confirm runs while the dialog is still up. A
    // second activation finds the flag set and returns.
    auto confirm = [context, overlay, reported, on_confirm = callbacks.on_confirm] {
        if (*reported) return;
        *reported = true;
        // on_confirm may close the dialog, which destroys this closure.
        UIContext& c = *context;
        const uint32_t id = overlay;
        const std::function<void()> action = on_confirm;
        if (action) action();
        close_modal(c, id);
    };
    // Leaves the flag alone on purpose of order: the close callback must still find it unset in
    // order to report the cancel.
    auto cancel = [context, overlay] {
        UIContext& c = *context;
        const uint32_t id = overlay;
        close_modal(c, id);
    };

    // Button ids start at 0 and are filled in as the buttons are created, so a row that could not
    // be created leaves them at 0 in the returned result.
    ConfirmDialogResult result{overlay, modal.content, 0, 0};
    UIParentScope scope(ctx, modal.content);
    // An empty title or message creates no element at all, so it takes up no spacing in the
    // vertical layout.
    if (!config.title.empty()) {
        create_text(ctx, modal.content, "dialog_title", config.title, text_style(font, f + 2, d.title_text));
    }
    if (!config.message.empty()) {
        create_text(ctx, modal.content, "dialog_message", config.message, text_style(font, f, d.message_text));
    }
    ElementBuilder buttons;
    buttons.name("dialog_buttons")
        .width(Size::fill())
        .height(Size::fixed(t.button_height))
        .layout(LayoutDirection::Horizontal, t.spacing_md);
    const ElementId row = ctx.create(std::move(buttons), modal.content);
    if (row == 0) return result;
    // `destructive` changes only the confirm button's background colours; its text colour and
    // behaviour stay the same.
    const ButtonColors confirm_colors =
        config.destructive ? ButtonColors{d.destructive_bg, d.destructive_bg_hover, d.destructive_bg_pressed,
                                          d.action_text}
                           : ButtonColors{d.confirm_bg, d.confirm_bg_hover, d.confirm_bg_pressed, d.action_text};
    const ButtonColors cancel_colors{d.cancel_bg, d.cancel_bg_hover, d.cancel_bg_pressed, d.cancel_text};
    result.confirm_button = create_button(ctx, row, "dialog_confirm", config.confirm_label, font, f,
                                          d.button_corner_radius, confirm_colors, std::move(confirm));
    result.cancel_button = create_button(ctx, row, "dialog_cancel", config.cancel_label, font, f,
                                         d.button_corner_radius, cancel_colors, std::move(cancel));
    return result;
}

// Closing from code takes the same route as the cancel button, so on_cancel runs if no outcome has
// been reported yet.
void close_confirm_dialog(UIContext& ctx, uint32_t modal) { close_modal(ctx, modal); }

}  // namespace ui2
