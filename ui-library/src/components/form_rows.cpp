/*
 * Builds the rows of a form and the parts of a dialog as elements under a given parent, styled
 * from the theme that theme_for returns for that parent. The labelled rows share one path:
 * form_row_base makes the row and its label, a row id of 0 ends the build with empty ids, and the
 * field is then created as a child of the row. Callbacks are moved into the elements, so the
 * caller is left with the returned ids. Section headers and dialog footers also create the
 * container first and stop if that fails.
 */
#include "ui2/components/form_rows.hpp"

#include <utility>

#include "ui2/components/color_model.hpp"
#include "ui2/components/popup_actions.hpp"
#include "ui2/core/context.hpp"
#include "ui2/elements/themed_builders.hpp"
#include "ui2/elements/button_palette.hpp"
#include "ui2/elements/themed_button.hpp"
#include "ui2/popup/theme.hpp"

namespace ui2 {

namespace {

// Used by the overloads that take no label width, so rows built through them line up with one
// another.
constexpr float kShortLabelWidth = 84.0f;
constexpr float kSectionHeaderHeight = 22.0f;
constexpr float kAddButtonSize = 18.0f;
// Fixed here and not read from the theme, so placeholders look the same under every theme.
constexpr glm::vec4 kPlaceholderColor{0.5f, 0.5f, 0.5f, 0.5f};
constexpr glm::vec4 kSwatchBorder{0.5f, 0.5f, 0.5f, 0.6f};

Visual solid(glm::vec4 color) { return Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, color}; }

TextStyle ui_text(const UITheme& t, TextFace face, int32_t size, glm::vec4 color) {
    return TextStyle{style_family(t.ui_font), face, size, color};
}

// Zero or less means no size was given: 0 yields the theme's small size, 14 yields 14.
int32_t field_font_size(const UITheme& t, int32_t given) { return given > 0 ? given : t.font_size_small; }

}  // namespace

// ---------------------------------------------------------------- form rows

LabeledRowIds form_row_base(UIContext& ctx, ElementId parent, std::string_view label, float label_width) {
    const UITheme& t = theme_for(ctx, parent);
    // The row id in the result is what the callers test for 0 before they add a field.
    return labeled_row(ctx, parent, LabeledRowConfig{label, label_width, t.row_height, t.spacing_xs});
}

FormColorRowIds form_color_row(UIContext& ctx, ElementId parent, std::string_view label, float label_width,
                               const FormColorRowConfig& config, FormColorRowCallbacks callbacks) {
    const LabeledRowIds base = form_row_base(ctx, parent, label, label_width);
    // Without a row the swatch and hex field have no parent, so nothing more is created and the
    // callbacks are dropped uncalled.
    if (base.row == 0) return {};
    const UITheme& t = theme_for(ctx, parent);
    ElementBuilder swatch;
    swatch.width(Size::fixed(config.swatch_size))
        .height(Size::fixed(config.swatch_size))
        .panel(solid(config.color))
        .border(1.0f, kSwatchBorder)
        .corner_radius(t.corner_radius_sm)
        .interactable(true)
        .on_click(std::move(callbacks.on_swatch_click));
    const ElementId swatch_id = ctx.create(std::move(swatch), base.row);
    // With the hex field hidden its id is 0, and on_hex_submit is discarded along with the rest of
    // callbacks.
    if (!config.show_hex) return {base.row, base.label, swatch_id, 0};

    ElementBuilder hex;
    hex.width(Size::flex())
        .height(Size::fill())
        .text_input(t.ui_font.regular, t.font_size_small)
        .initial_text(format_hex_rgba(config.color))
        .on_submit([submit = std::move(callbacks.on_hex_submit)](const std::string& text) {
            // The submit callback is optional; without it the field still takes text but a submit
            // has no effect.
            if (!submit) return;
            // Text that accept_hex_text turns down ends here with no call. Accepted text is passed
            // on in the form accept_hex_text returned, which need not be what was typed.
            if (const std::optional<std::string> accepted = accept_hex_text(text)) submit(*accepted);
        });
    return {base.row, base.label, swatch_id, ctx.create(std::move(hex), base.row)};
}

FormColorRowIds form_color_row(UIContext& ctx, ElementId parent, std::string_view label,
                               const FormColorRowConfig& config, FormColorRowCallbacks callbacks) {
    return form_color_row(ctx, parent, label, kShortLabelWidth, config, std::move(callbacks));
}

FormRowIds form_text_row(UIContext& ctx, ElementId parent, std::string_view label, float label_width,
                         const FormTextFieldConfig& config, FormTextFieldCallbacks callbacks) {
    const LabeledRowIds base = form_row_base(ctx, parent, label, label_width);
    if (base.row == 0) return {};
    const UITheme& t = theme_for(ctx, parent);
    ElementBuilder field;
    field.name(config.name)
        .width(Size::flex())
        .height(Size::fill())
        .text_input(t.ui_font.regular, field_font_size(t, config.font_size))
        .initial_text(config.value)
        .on_change(std::move(callbacks.on_change))
        .on_submit(std::move(callbacks.on_submit));
    // Writes straight into the trait that text_input() set up above, so that call has to come
    // first. An empty placeholder leaves the trait's own text and colour as they were.
    if (!config.placeholder.empty()) {
        field.text_input_->placeholder = config.placeholder;
        field.text_input_->placeholder_color = kPlaceholderColor;
    }
    return {base.row, base.label, ctx.create(std::move(field), base.row)};
}

FormRowIds form_text_row(UIContext& ctx, ElementId parent, std::string_view label, const FormTextFieldConfig& config,
                         FormTextFieldCallbacks callbacks) {
    return form_text_row(ctx, parent, label, kShortLabelWidth, config, std::move(callbacks));
}

// The config is taken by value so that its name, options and placeholder can be moved into the
// element and not copied.
FormRowIds form_dropdown_row(UIContext& ctx, ElementId parent, std::string_view label, float label_width,
                             FormDropdownRowConfig config, FormDropdownRowCallbacks callbacks) {
    const LabeledRowIds base = form_row_base(ctx, parent, label, label_width);
    if (base.row == 0) return {};
    const UITheme& t = theme_for(ctx, parent);
    ElementBuilder field;
    field.name(std::move(config.name))
        .width(Size::flex())
        .height(Size::fill())
        .dropdown(std::move(config.options), config.selected, std::move(callbacks.on_select));
    // dropdown_ is filled by the dropdown() call just above. The reference points into the
    // builder, so it must not be used once field is moved into create.
    DropdownTrait& dropdown = *field.dropdown_;
    // Family, face and size are set for the popup's text; the other members of the popup style
    // keep what dropdown() gave them.
    dropdown.popup_style.text_style.family = style_family(t.ui_font);
    dropdown.popup_style.text_style.face = TextFace::Regular;
    dropdown.popup_style.text_style.size = field_font_size(t, config.font_size);
    if (!config.placeholder.empty()) dropdown.placeholder = std::move(config.placeholder);
    return {base.row, base.label, ctx.create(std::move(field), base.row)};
}

FormRowIds form_dropdown_row(UIContext& ctx, ElementId parent, std::string_view label, FormDropdownRowConfig config,
                             FormDropdownRowCallbacks callbacks) {
    return form_dropdown_row(ctx, parent, label, kShortLabelWidth, std::move(config), std::move(callbacks));
}

// Recolours the swatch in place, so its id and click handler stay valid. An id with no element is
// ignored, and a hex field in the same row keeps its text: the caller has to update that.
void set_swatch_color(UIContext& ctx, ElementId swatch, const glm::vec4& color) {
    Element* e = ctx.find_element(swatch);
    if (!e) return;
    // A fresh fill and shadow as a new swatch has; the border stays.
    set_panel_fill(*e, solid(color));
    // A default-made Element supplies the shadow values, so they follow Element's own defaults and
    // need no second copy here.
    const Element fresh;
    e->shadow_offset = fresh.shadow_offset;
    e->shadow_blur = fresh.shadow_blur;
    e->shadow_spread = fresh.shadow_spread;
    e->shadow_color = fresh.shadow_color;
    // Paint alone is enough, since neither the fill nor the shadow reset changes the swatch's
    // size.
    ctx.mark_dirty(swatch, Dirty::Paint);
}

// ---------------------------------------------------------------- section header, clear button

FormSectionHeaderIds form_section_header(UIContext& ctx, ElementId parent, std::string_view title,
                                         std::function<void()> on_add) {
    const UITheme& t = theme_for(ctx, parent);
    ElementBuilder header;
    header.width(Size::fill()).height(Size::fixed(kSectionHeaderHeight)).layout(LayoutDirection::Horizontal, 0.0f);
    const ElementId header_id = ctx.create(std::move(header), parent);
    if (header_id == 0) return {};
    ElementBuilder caption;
    // The caption takes the flexible width, which leaves the add button its fixed square at the
    // end of the header.
    caption.width(Size::flex())
        .height(Size::fill())
        .text(std::string(title))
        .text_style(ui_text(t, TextFace::Bold, t.font_size_small, t.color_text_caption));
    ctx.create(std::move(caption), header_id);
    // A header without an on_add callback is only a caption, and the button id is then 0.
    if (!on_add) return {header_id, 0};

    ButtonTrait add;
    add.label = "+";
    add.label_style = ui_text(t, TextFace::Bold, t.font_size_small, t.color_text_primary);
    add.on_click = std::move(on_add);
    set_button_palette(add, t.color_button_bg);
    ElementBuilder button;
    button.width(Size::fixed(kAddButtonSize))
        .height(Size::fixed(kAddButtonSize))
        .interactable(true)
        .focusable(true)
        .button(std::move(add));
    return {header_id, ctx.create(std::move(button), header_id)};
}

uint32_t form_clear_button(UIContext& ctx, ElementId parent, std::function<void()> on_click, float size) {
    return ctx.create(detail::clear_button(theme_for(ctx, parent), size, std::move(on_click)), parent);
}

// ---------------------------------------------------------------- dialog body and footer

uint32_t dialog_scroll_body(UIContext& ctx, ElementId parent) {
    // Tested before the theme lookup and the parent scope, since both work on the parent.
    if (!ctx.contains(parent)) return 0;
    const UITheme& t = theme_for(ctx, parent);
    UIParentScope scope(ctx, parent);
    ElementBuilder body;
    // The flexible height takes what fixed siblings such as the footer row leave over; content
    // taller than that is clipped and reached by scrolling.
    body.width(Size::fill())
        .height(Size::flex())
        .layout(LayoutDirection::Vertical, t.spacing_sm)
        .clip_children(true)
        .scroll(1);
    return ctx.create(std::move(body), parent);
}

DialogFooterIds dialog_footer_row(UIContext& ctx, ElementId parent, const DialogFooterConfig& config) {
    if (!ctx.contains(parent)) return {};
    const UITheme& t = theme_for(ctx, parent);
    UIParentScope scope(ctx, parent);
    // A height of zero or less falls back to the theme's button height.
    float height = config.height > 0.0f ? config.height : t.button_height;
    ElementBuilder row;
    row.name(config.row_name).width(Size::fill()).layout(LayoutDirection::Horizontal, t.spacing_sm);
    if (config.framed) {
        // The row grows by the same amount as the padding below takes, so the buttons keep their
        // height: 30 with a spacing of 8 gives a row of 38.
        height += t.spacing_sm;
        row.padding(glm::vec4{0.0f, t.spacing_sm, 0.0f, 0.0f})
            .panel(Visual{VisualKind::None})
            .border(t.confirm_dialog.border_width, t.confirm_dialog.border_color, 1);
    }
    // Set only now because the framed case may have raised the height.
    row.height(Size::fixed(height));
    const ElementId row_id = ctx.create(std::move(row), parent);
    if (row_id == 0) return {};
    // Created even when the status text is empty, so the caller gets an id to fill in later. Its
    // flexible width also keeps buttons added to the row after it at the far end.
    ElementBuilder status = themed_label(ctx, config.status_text);
    status.name(config.status_name).width(Size::flex()).height(Size::fill());
    return {row_id, ctx.create(std::move(status), row_id)};
}

uint32_t dialog_footer_button(UIContext& ctx, ElementId parent, const DialogButtonConfig& config,
                              std::function<void()> on_click) {
    if (!ctx.contains(parent)) return 0;
    const UITheme& t = theme_for(ctx, parent);
    const UITheme::ConfirmDialog& d = t.confirm_dialog;
    UIParentScope scope(ctx, parent);
    ElementBuilder button = themed_button(ctx, config.label, std::move(on_click));
    // Points into the builder, so every change through it has to come before button is moved into
    // create.
    ButtonTrait& b = *button.button_;
    b.label_style.family = style_family(t.ui_font);
    // Holds for the Confirm and Destructive variants; Neutral replaces it below.
    b.label_style.color = d.action_text;
    const auto variant = [&](glm::vec4 normal, glm::vec4 hovered, glm::vec4 pressed) {
        b.normal = solid(normal);
        b.hovered = solid(hovered);
        b.pressed = solid(pressed);
        // The disabled fill is the normal one at half its alpha, so 0.8 becomes 0.4 with the same
        // colour.
        b.disabled = solid({normal.r, normal.g, normal.b, normal.a * 0.5f});
        button.corner_radius(d.button_corner_radius);
    };
    switch (config.variant) {
        case DialogButtonVariant::Neutral:
            variant(d.cancel_bg, d.cancel_bg_hover, d.cancel_bg_pressed);
            b.label_style.color = d.cancel_text;
            break;
        case DialogButtonVariant::Confirm: variant(d.confirm_bg, d.confirm_bg_hover, d.confirm_bg_pressed); break;
        case DialogButtonVariant::Destructive:
            variant(d.destructive_bg, d.destructive_bg_hover, d.destructive_bg_pressed);
            break;
    }
    if (config.width > 0.0f) {
        // The width is both the flex factor and the upper limit: buttons of 120 and 80 share a
        // tight row 3 to 2, and neither grows past its own width.
        button.width(Size::flex(config.width)).max_width(config.width);
    } else {
        button.width(Size::fit());
    }
    button.height(Size::fill()).name(config.name);
    if (!config.tooltip.empty()) button.tooltip(config.tooltip);
    const ElementId id = ctx.create(std::move(button), parent);
    // Disabling works on an existing element, so it follows create and is skipped when no element
    // was made.
    if (id != 0 && !config.enabled) set_interactable(ctx, id, false);
    return id;
}

}  // namespace ui2
