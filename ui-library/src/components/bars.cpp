/*
 * Builds two horizontal bars out of plain elements in the UI tree. status_bar creates a row and
 * fills it with up to three text cells; progress_bar creates a track and divides it between a
 * filled part and an empty one. Both take unset values from the theme found for the parent, create
 * the container first because its id becomes the children's parent, and stop if that id is 0. The
 * shorter overloads fill in a config and forward to the full versions.
 */
#include "ui2/components/bars.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"

namespace ui2 {

namespace {

constexpr float kDefaultCenterWidth = 80.0f;
constexpr float kDefaultRightWidth = 140.0f;

// What the cells of one status bar share: their text style and the element they are created under.
struct CellStyle {
    TextStyle text;
    ElementId bar = 0;
};

// The cell fills the bar's height and centres its text vertically, so callers choose just the
// width, the horizontal alignment and the padding.
ElementId create_cell(UIContext& ctx, const CellStyle& style, const char* name, Size width, const std::string& text,
                      TextAlign align, glm::vec4 padding) {
    ElementBuilder cell;
    cell.name(name)
        .width(width)
        .height(Size::fill())
        .padding(padding)
        .text(text)
        .text_style(style.text)
        .text_align(align, TextAlign::Centre);
    return ctx.create(std::move(cell), style.bar);
}

}  // namespace

// ---------------------------------------------------------------- status bar

StatusBarIds status_bar(UIContext& ctx, ElementId parent, const StatusBarConfig& config) {
    const UITheme& t = theme_for(ctx, parent);
    const float height = config.height > 0.0f ? config.height : t.statusbar_height;
    // Colours need a separate flag because no colour value can stand for unset, whereas height and
    // font size treat values that are not positive as unset.
    const glm::vec4 background = config.has_background ? config.background : t.color_bg_statusbar;
    const glm::vec4 color = config.has_text_color ? config.text_color : t.color_text_dim;
    const int32_t size = config.font_size >= 1 ? config.font_size : t.font_size_small;

    ElementBuilder bar;
    bar.name("status_bar")
        .width(Size::fill())
        .height(Size::fixed(height))
        .panel_color(background)
        .layout(LayoutDirection::Horizontal, 0.0f);
    StatusBarIds ids;
    ids.bar = ctx.create(std::move(bar), parent);
    if (ids.bar == 0) return {};

    const CellStyle style{TextStyle{style_family(t.ui_font), TextFace::Regular, size, color}, ids.bar};
    // The left cell is flexible and takes what the fixed cells leave. In a bar 1000 wide with both
    // default widths that is 1000 - 80 - 140 = 780, so the centre cell sits beside the right one,
    // not in the middle of the bar.
    ids.left = create_cell(ctx, style, "status_bar_left", Size::flex(), config.left_text, TextAlign::Start,
                           {config.padding, 0.0f, 0.0f, 0.0f});
    // A positive width alone is enough to create the cell, which reserves its space even without
    // text. With neither text nor width, ids.center keeps its default; the right cell follows the
    // same rule.
    if (!config.center_text.empty() || config.center_width > 0.0f) {
        const float w = config.center_width > 0.0f ? config.center_width : kDefaultCenterWidth;
        ids.center = create_cell(ctx, style, "status_bar_center", Size::fixed(w), config.center_text, TextAlign::Centre,
                                  glm::vec4{0.0f});
    }
    if (!config.right_text.empty() || config.right_width > 0.0f) {
        const float w = config.right_width > 0.0f ? config.right_width : kDefaultRightWidth;
        ids.right = create_cell(ctx, style, "status_bar_right", Size::fixed(w), config.right_text, TextAlign::End,
                                {0.0f, 0.0f, config.padding, 0.0f});
    }
    return ids;
}

StatusBarIds status_bar(UIContext& ctx, ElementId parent) { return status_bar(ctx, parent, StatusBarConfig{}); }

StatusBarIds status_bar(UIContext& ctx, ElementId parent, std::string_view left_text) {
    StatusBarConfig config;
    config.left_text = std::string(left_text);
    return status_bar(ctx, parent, config);
}

// ---------------------------------------------------------------- progress bar

uint32_t progress_bar(UIContext& ctx, ElementId parent, const ProgressBarConfig& config) {
    const UITheme& t = theme_for(ctx, parent);
    // Below 0, and not a number, shows nothing filled.
    const float f = config.value > 0.0f ? std::min(config.value, 1.0f) : 0.0f;
    // Zero is a valid radius and gives square corners, so a negative value is what selects the
    // theme's radius.
    const float r = config.corner_radius >= 0.0f ? config.corner_radius : t.corner_radius_sm;

    ElementBuilder track;
    track.width(Size::fill())
        .height(Size::fixed(config.height))
        .corner_radius(r)
        .panel_color(config.track_color)
        .layout(LayoutDirection::Horizontal, 0.0f);
    const ElementId track_id = ctx.create(std::move(track), parent);
    if (track_id == 0) return 0;
    // The fill and the rest are flex shares that add up to 1: a value of 0.25 gives weights 0.25
    // and 0.75. At 0 there is no fill element, and at 1 no rest.
    if (f > 0.0f) {
        // A partial fill has a square right end.
        const float right = f == 1.0f ? r : 0.0f;
        ElementBuilder fill;
        // The first and last radii are the left corners, which follow the track's rounding. The
        // exact comparison with 1 above works because std::min yields precisely 1.0f for larger
        // values.
        fill.width(Size::flex(f))
            .height(Size::fill())
            .panel_color(config.fill_color)
            .corner_radii({r, right, right, r});
        ctx.create(std::move(fill), track_id);
    }
    // An invisible element that holds the unfilled share, so the fill is sized against it instead
    // of being the sole flexible child.
    if (1.0f - f > 0.0f) {
        ElementBuilder rest;
        rest.width(Size::flex(1.0f - f)).height(Size::fill());
        ctx.create(std::move(rest), track_id);
    }
    // The caller gets the track's id alone; the ids of the fill and the rest are not returned.
    return track_id;
}

uint32_t progress_bar(UIContext& ctx, ElementId parent, float fraction, const glm::vec4& fill_color) {
    ProgressBarConfig config;
    config.value = fraction;
    config.fill_color = fill_color;
    return progress_bar(ctx, parent, config);
}

}  // namespace ui2
