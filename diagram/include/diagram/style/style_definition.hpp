#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diagram {

// (CSS property name, value) pairs in application order.
using StyleDeclarations = std::vector<std::pair<std::string, std::string>>;

// One set of CSS-like declarations kept as text. Empty means not declared.
// The five named properties match by exact bytes; every other property sits in
// `extra`, sorted by name in byte order with each name once.
struct StyleDefinition {
    std::string fill;
    std::string stroke;
    std::string stroke_width;
    std::string color;
    std::string font_size;
    std::vector<std::pair<std::string, std::string>> extra;

    std::string_view get_property(std::string_view name) const noexcept;
    void remove_property(std::string_view name);
    // Stores the value as given.
    void set_extra_property(std::string_view name, std::string_view value);
    // Normalises the value; an empty name or value changes nothing.
    void set_property(std::string_view name, std::string_view value);
    // Non-empty fields and every extra pair of the other win.
    void overlay(const StyleDefinition& other);
    bool empty() const noexcept {
        return fill.empty() && stroke.empty() && stroke_width.empty() && color.empty() &&
               font_size.empty() && extra.empty();
    }

    friend bool operator==(const StyleDefinition&, const StyleDefinition&) = default;
};

// Reads "name:value,name:value"; a "," inside parentheses or after a backslash
// does not end an item. Unusable items are dropped.
StyleDefinition parse_style_declarations(std::string_view text);
// The first item that parse_style_declarations drops for want of a name
// before ':'; empty when there is none.
std::string_view first_unnamed_style_item(std::string_view text);
// Canonical text of a value for the property (colours, dash lists).
std::string normalize_style_value(std::string_view name, std::string_view value);

// Writes the record as a declaration list in a fixed order, without blanks.
std::string format_style_declarations(const StyleDefinition& style);
// Appends ",name:value" (no "," on an empty text); an empty value appends nothing.
void append_style_declaration(std::string& text, std::string_view name, std::string_view value);

}  // namespace diagram
