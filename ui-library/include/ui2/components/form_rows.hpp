#pragma once

// Building blocks of property forms and editor dialogs: labelled text and
// dropdown rows, colour swatches, section headers, clear buttons, and the
// scrolling body, footer row and footer buttons of dialogs. Rows keep no
// state: later edits and choices reach the caller through its callbacks, and
// the caller updates the row through the returned ids. Themes come from the
// nearest provider above the parent, else the context, else the defaults.
// Under a parent that is gone nothing is built and every id is 0.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/components/sections.hpp"
#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// ---------------------------------------------------------------- form rows

struct FormColorRowConfig {
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};  // of the swatch and the hex field
    float swatch_size = 18.0f;
    bool show_hex = true;  // a "#RRGGBBAA" field after the swatch
};

struct FormColorRowCallbacks {
    std::function<void()> on_swatch_click;
    // Return in the hex field with text that reads as hex colour: the text
    // with "#" in front, letters as typed.
    std::function<void(const std::string&)> on_hex_submit;
};

struct FormColorRowIds {
    uint32_t row = 0;
    uint32_t label = 0;
    uint32_t swatch = 0;
    uint32_t hex = 0;  // 0 without show_hex
};

struct FormTextFieldConfig {
    std::string value;        // shown at first; reported by no callback
    std::string placeholder;  // empty: none
    int32_t font_size = 0;    // 0 or less: the theme's font_size_small
    std::string name;         // of the text field
};

struct FormTextFieldCallbacks {
    std::function<void(const std::string&)> on_change;  // after every edit, with the whole text
    std::function<void(const std::string&)> on_submit;  // Return or keypad Enter
};

struct FormDropdownRowConfig {
    std::vector<std::string> options;
    int32_t selected = -1;    // outside the options: nothing chosen
    std::string placeholder;  // empty: the dropdown's own "Select..."
    int32_t font_size = 0;    // 0 or less: the theme's font_size_small
    std::string name;         // of the dropdown
};

struct FormDropdownRowCallbacks {
    std::function<void(int, const std::string&)> on_select;
};

struct FormRowIds {
    uint32_t row = 0;
    uint32_t label = 0;
    uint32_t field = 0;  // the text field or the dropdown
};

// The labelled row the form rows start from: the theme's row height and
// spacing_xs gap, the caption label_width wide.
LabeledRowIds form_row_base(UIContext& ctx, ElementId parent, std::string_view label, float label_width);

FormColorRowIds form_color_row(UIContext& ctx, ElementId parent, std::string_view label, float label_width,
                               const FormColorRowConfig& config, FormColorRowCallbacks callbacks);
FormColorRowIds form_color_row(UIContext& ctx, ElementId parent, std::string_view label,
                               const FormColorRowConfig& config, FormColorRowCallbacks callbacks);
FormRowIds form_text_row(UIContext& ctx, ElementId parent, std::string_view label, float label_width,
                         const FormTextFieldConfig& config, FormTextFieldCallbacks callbacks);
FormRowIds form_text_row(UIContext& ctx, ElementId parent, std::string_view label, const FormTextFieldConfig& config,
                         FormTextFieldCallbacks callbacks);
FormRowIds form_dropdown_row(UIContext& ctx, ElementId parent, std::string_view label, float label_width,
                             FormDropdownRowConfig config, FormDropdownRowCallbacks callbacks);
FormRowIds form_dropdown_row(UIContext& ctx, ElementId parent, std::string_view label, FormDropdownRowConfig config,
                             FormDropdownRowCallbacks callbacks);

// Repaints a swatch with a new fill, keeping its border and corners; nothing
// for an id that names no element.
void set_swatch_color(UIContext& ctx, ElementId swatch, const glm::vec4& color);

// ---------------------------------------------------------------- section header, clear button

struct FormSectionHeaderIds {
    uint32_t header = 0;
    uint32_t add_button = 0;  // the "+" button, 0 without on_add
};

// A 22 px caption line in the bold face, with a "+" button at its end when
// on_add is given.
FormSectionHeaderIds form_section_header(UIContext& ctx, ElementId parent, std::string_view title,
                                         std::function<void()> on_add);
// A square "x" button, invisible until hovered.
uint32_t form_clear_button(UIContext& ctx, ElementId parent, std::function<void()> on_click, float size);

// ---------------------------------------------------------------- dialog body and footer

struct DialogFooterConfig {
    std::string row_name;
    std::string status_name;
    std::string status_text;
    bool framed = false;   // a rule along the top edge and spacing_sm above the content
    float height = 0.0f;   // 0 or less: the theme's button_height
};

struct DialogFooterIds {
    uint32_t row = 0;
    uint32_t status = 0;
};

enum class DialogButtonVariant : int32_t { Neutral = 0, Confirm = 1, Destructive = 2 };

struct DialogButtonConfig {
    std::string label;
    std::string name;
    // Any other value keeps the themed button's fills and corners.
    DialogButtonVariant variant = DialogButtonVariant::Neutral;
    float width = 0.0f;  // above 0: a flex share of this weight, at most this wide; else fit
    bool enabled = true;
    std::string tooltip;  // empty: none
};

// A vertical, clipped, vertically scrolling stack taking the rest of the height.
uint32_t dialog_scroll_body(UIContext& ctx, ElementId parent);
// A footer line with a status caption; buttons go after it under `row`.
DialogFooterIds dialog_footer_row(UIContext& ctx, ElementId parent, const DialogFooterConfig& config);
// A dialog button in the colours of its variant.
uint32_t dialog_footer_button(UIContext& ctx, ElementId parent, const DialogButtonConfig& config,
                              std::function<void()> on_click);

}  // namespace ui2
