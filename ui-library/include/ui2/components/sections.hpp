#pragma once

// Rows and columns that put content under a caption or title: the labelled
// row of property forms, the collapsible section with its header button, and
// the titled column. Themes come from the nearest provider above the parent,
// else the context, else the defaults. Under a parent that is gone nothing is
// built and every id is 0.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;
struct UITheme;

// ---------------------------------------------------------------- labelled row

struct LabeledRowConfig {
    std::string_view label;
    float label_width = 84.0f;
    float row_height = 26.0f;
    float gap = 4.0f;  // between the row's children
};

struct LabeledRowIds {
    uint32_t row = 0;
    uint32_t label = 0;  // the caption, always the row's first child
};

// A fixed-height row whose first child is a fixed-width caption; the field
// goes after it, added under the row or from `children`, which runs with the
// row as default parent.
LabeledRowIds labeled_row(UIContext& ctx, ElementId parent, const LabeledRowConfig& config);
LabeledRowIds labeled_row(UIContext& ctx, ElementId parent, const LabeledRowConfig& config,
                          std::function<void()> children);
// Caption 84 wide; the theme's row height and spacing_xs gap.
LabeledRowIds labeled_row(UIContext& ctx, ElementId parent, std::string_view label);
LabeledRowIds labeled_row(UIContext& ctx, ElementId parent, std::string_view label, std::function<void()> children);

// ---------------------------------------------------------------- collapsible section

struct CollapsibleSectionConfig {
    std::string title;
    bool show_remove_button = false;
    float gap = 0.0f;  // between the section's children
    std::string_view expanded_glyph;   // put before the title, e.g. "▼ "
    std::string_view collapsed_glyph;  // e.g. "▶ "
};

struct CollapsibleSectionCallbacks {
    std::function<void()> on_toggle;  // the header was clicked
    std::function<void()> on_remove;
};

struct CollapsibleSectionIds {
    uint32_t section = 0;
    uint32_t header = 0;  // the header bar with a remove button, else the header button
    bool expanded = false;
};

// A column whose first child is the header; the caller keeps the expanded
// state and builds again after on_toggle.
CollapsibleSectionIds collapsible_section(UIContext& ctx, ElementId parent, const CollapsibleSectionConfig& config,
                                          bool expanded, CollapsibleSectionCallbacks callbacks);
// `children` runs with the section as default parent, only when expanded.
CollapsibleSectionIds collapsible_section(UIContext& ctx, ElementId parent, const CollapsibleSectionConfig& config,
                                          bool expanded, std::function<void()> children,
                                          CollapsibleSectionCallbacks callbacks);

// A header button: text left with 6 px in front, the background while
// normal, pressed or disabled and the hover background under the pointer.
ElementBuilder section_header_button(const glm::vec4& background, const glm::vec4& hover_background,
                                     std::string_view text, FontHandle font, const glm::vec4& text_color,
                                     int32_t font_size, Size width, Size height, std::function<void()> on_click);

namespace detail {
// The square "x" of section headers and form rows: white text, clear until
// hovered, the danger colours while hovered and pressed.
ElementBuilder clear_button(const UITheme& theme, float size, std::function<void()> on_click);
}  // namespace detail

// ---------------------------------------------------------------- titled column

struct TitledColumnIds {
    uint32_t column = 0;
    uint32_t title = 0;
};

// A column taking a flex share of its parent, headed by a themed label.
TitledColumnIds titled_column(UIContext& ctx, ElementId parent, std::string_view title, float weight);
// `children` runs with the column as default parent.
TitledColumnIds titled_column(UIContext& ctx, ElementId parent, std::string_view title,
                              std::function<void()> children, float weight);
TitledColumnIds titled_column(UIContext& ctx, ElementId parent, std::string_view title,
                              std::function<void()> children);

}  // namespace ui2
