/*
 * Builds small layout blocks: a caption beside its content, a section with a clickable header, and
 * a column under a title. The functions that create elements take the theme from the parent,
 * create the outer element first and return empty ids if that fails, then hang the parts below it.
 * The overloads with a children callback call the plain builder and then run the callback with the
 * new element as default parent. No state is kept between calls: the caller passes in whether a
 * section is expanded, and on_toggle only reports the click.
 */
#include "ui2/components/sections.hpp"

#include <string>
#include <utility>

#include "ui2/core/context.hpp"
#include "ui2/elements/themed_builders.hpp"
#include "ui2/popup/theme.hpp"

namespace ui2 {

namespace {

constexpr float kShortLabelWidth = 84.0f;
constexpr float kHeaderHeight = 22.0f;
constexpr float kRemoveButtonSize = 20.0f;
// Left padding that keeps the header text off the edge of its background.
constexpr float kHeaderTextInset = 6.0f;
constexpr float kTitleHeight = 18.0f;

Visual solid(glm::vec4 color) { return Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, color}; }

TextStyle first_font(const UITheme& t, int32_t size, glm::vec4 color) {
    return TextStyle{style_family(t.ui_font), TextFace::Regular, size, color};
}

// Runs the children with `parent` as default parent, which is restored also
// when they throw.
void build_children(UIContext& ctx, ElementId parent, const std::function<void()>& children) {
    // An empty callback is allowed and adds nothing.
    if (!children) return;
    UIParentScope scope(ctx, parent);
    children();
}

}  // namespace

// ---------------------------------------------------------------- labelled row

LabeledRowIds labeled_row(UIContext& ctx, ElementId parent, const LabeledRowConfig& config) {
    const UITheme& t = theme_for(ctx, parent);
    ElementBuilder row;
    row.width(Size::fill()).height(Size::fixed(config.row_height)).layout(LayoutDirection::Horizontal, config.gap);
    const ElementId row_id = ctx.create(std::move(row), parent);
    // Without a row there is no parent for the caption; the overload with children tests ids.row
    // before it runs its callback.
    if (row_id == 0) return {};
    ElementBuilder caption;
    // The fixed width makes the content of rows with the same label_width start at the same x.
    caption.width(Size::fixed(config.label_width))
        .height(Size::fill())
        .text(std::string(config.label))
        .text_style(first_font(t, t.font_size_small, t.color_text_caption))
        .text_align(TextAlign::Start, TextAlign::Centre);
    return {row_id, ctx.create(std::move(caption), row_id)};
}

LabeledRowIds labeled_row(UIContext& ctx, ElementId parent, const LabeledRowConfig& config,
                          std::function<void()> children) {
    const LabeledRowIds ids = labeled_row(ctx, parent, config);
    if (ids.row != 0) build_children(ctx, ids.row, children);
    return ids;
}

// Short form: the label is 84 units wide, while row height and gap come from the parent's theme.
LabeledRowIds labeled_row(UIContext& ctx, ElementId parent, std::string_view label) {
    const UITheme& t = theme_for(ctx, parent);
    return labeled_row(ctx, parent, LabeledRowConfig{label, kShortLabelWidth, t.row_height, t.spacing_xs});
}

LabeledRowIds labeled_row(UIContext& ctx, ElementId parent, std::string_view label, std::function<void()> children) {
    const UITheme& t = theme_for(ctx, parent);
    return labeled_row(ctx, parent, LabeledRowConfig{label, kShortLabelWidth, t.row_height, t.spacing_xs},
                       std::move(children));
}

// ---------------------------------------------------------------- collapsible section

ElementBuilder detail::clear_button(const UITheme& theme, float size, std::function<void()> on_click) {
    ButtonTrait b;
    // Alpha 0 hides the background until the pointer is over the button; the disabled fill is the
    // same grey at half alpha.
    b.normal = solid({0.2f, 0.2f, 0.24f, 0.0f});
    b.hovered = solid(theme.color_accent_danger);
    b.pressed = solid(theme.color_danger_pressed);
    b.disabled = solid({0.2f, 0.2f, 0.24f, 0.5f});
    b.label = "x";
    b.label_style = first_font(theme, theme.font_size_small, {1.0f, 1.0f, 1.0f, 1.0f});
    b.on_click = std::move(on_click);
    ElementBuilder button;
    button.width(Size::fixed(size)).height(Size::fixed(size)).interactable(true).focusable(true).button(std::move(b));
    return button;
}

// Pressed and disabled reuse the normal background, so hovering is the one state that changes the
// fill. The text is copied into the trait, so the caller's view has to live only for this call.
ElementBuilder section_header_button(const glm::vec4& background, const glm::vec4& hover_background,
                                     std::string_view text, FontHandle font, const glm::vec4& text_color,
                                     int32_t font_size, Size width, Size height, std::function<void()> on_click) {
    ButtonTrait b;
    b.normal = solid(background);
    b.hovered = solid(hover_background);
    b.pressed = solid(background);
    b.disabled = solid(background);
    b.label = std::string(text);
    b.label_style.family.regular = font;
    b.label_style.size = font_size;
    b.label_style.color = text_color;
    b.h_align = TextAlign::Start;
    b.v_align = TextAlign::Centre;
    b.on_click = std::move(on_click);
    ElementBuilder builder;
    builder.width(width)
        .height(height)
        .padding(glm::vec4{kHeaderTextInset, 0.0f, 0.0f, 0.0f})
        .interactable(true)
        .focusable(true)
        .button(std::move(b));
    return builder;
}

CollapsibleSectionIds collapsible_section(UIContext& ctx, ElementId parent, const CollapsibleSectionConfig& config,
                                          bool expanded, CollapsibleSectionCallbacks callbacks) {
    const UITheme& t = theme_for(ctx, parent);
    // Bold is taken only if the family has both a valid regular and a valid bold face; otherwise
    // the regular handle is used, valid or not.
    const FontHandle header_font =
        t.ui_font.regular.valid() && t.ui_font.bold.valid() ? t.ui_font.bold : t.ui_font.regular;

    ElementBuilder section;
    // The height fits the content, so a section without children shrinks to its header.
    section.width(Size::fill()).height(Size::fit()).layout(LayoutDirection::Vertical, config.gap);
    const ElementId section_id = ctx.create(std::move(section), parent);
    if (section_id == 0) return {};

    // Glyph and title are joined without a space, so a gap has to be part of the glyph: "v " and
    // "Lights" give "v Lights".
    std::string text(expanded ? config.expanded_glyph : config.collapsed_glyph);
    text += config.title;
    // Moves on_toggle out of callbacks, so it may run only once per call. The two uses below lie
    // on separate paths, which keeps that rule.
    const auto header_button = [&](Size width, Size height) {
        return section_header_button(t.color_bg_base, t.color_bg_surface, text, header_font, t.color_text_caption,
                                     t.font_size_small, width, height, std::move(callbacks.on_toggle));
    };
    if (!config.show_remove_button) {
        // Here the returned header id is the button itself; with a remove button it is the bar
        // that holds both buttons.
        const ElementId header = ctx.create(header_button(Size::fill(), Size::fixed(kHeaderHeight)), section_id);
        return {section_id, header, expanded};
    }

    ElementBuilder bar;
    bar.width(Size::fill())
        .height(Size::fixed(kHeaderHeight))
        .panel_color(t.color_bg_base)
        .layout(LayoutDirection::Horizontal, 0.0f);
    const ElementId bar_id = ctx.create(std::move(bar), section_id);
    // The section already exists, so its id is still returned, with 0 for the header.
    if (bar_id == 0) return {section_id, 0, expanded};
    // The flexible width lets the title button take what the fixed 20-unit remove button leaves of
    // the bar.
    ctx.create(header_button(Size::flex(), Size::fill()), bar_id);

    // Created second, so the horizontal bar places it after the title button.
    ctx.create(detail::clear_button(t, kRemoveButtonSize, std::move(callbacks.on_remove)), bar_id);
    return {section_id, bar_id, expanded};
}

CollapsibleSectionIds collapsible_section(UIContext& ctx, ElementId parent, const CollapsibleSectionConfig& config,
                                          bool expanded, std::function<void()> children,
                                          CollapsibleSectionCallbacks callbacks) {
    const CollapsibleSectionIds ids = collapsible_section(ctx, parent, config, expanded, std::move(callbacks));
    // A collapsed section does not run the children callback, so its content elements do not exist
    // until it is built expanded.
    if (expanded && ids.section != 0) build_children(ctx, ids.section, children);
    return ids;
}

// ---------------------------------------------------------------- titled column

TitledColumnIds titled_column(UIContext& ctx, ElementId parent, std::string_view title, float weight) {
    const UITheme& t = theme_for(ctx, parent);
    ElementBuilder column;
    column.width(Size::flex(weight)).height(Size::fit()).layout(LayoutDirection::Vertical, t.spacing_sm);
    const ElementId column_id = ctx.create(std::move(column), parent);
    if (column_id == 0) return {};
    ElementBuilder label = themed_label(ctx, title);
    // Set after themed_label returns, so it replaces any height chosen there.
    label.height(Size::fixed(kTitleHeight));
    return {column_id, ctx.create(std::move(label), column_id)};
}

TitledColumnIds titled_column(UIContext& ctx, ElementId parent, std::string_view title,
                              std::function<void()> children, float weight) {
    const TitledColumnIds ids = titled_column(ctx, parent, title, weight);
    if (ids.column != 0) build_children(ctx, ids.column, children);
    return ids;
}

// Gives the column weight 1, the same share as other columns built through this overload.
TitledColumnIds titled_column(UIContext& ctx, ElementId parent, std::string_view title,
                              std::function<void()> children) {
    return titled_column(ctx, parent, title, std::move(children), 1.0f);
}

}  // namespace ui2
