#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/c4/c4_patch_types.hpp"
#include "model/canonical_document.hpp"

namespace model {

// #RGB, #RRGGBB or #RRGGBBAA.
bool is_c4_color(std::string_view text) noexcept;

// Absent: nothing; empty: erase the key; else store a valid colour unchanged.
void apply_c4_color_override(PropertyMap& properties, std::string_view key,
                             const std::optional<std::string>& color);

void apply_c4_relationship_style_patch(PropertyMap& properties, const C4RelationshipStylePatch& patch);

// Fields are written one after another: a later failure keeps the earlier ones.
void apply_c4_element_style_patch(PropertyMap& properties, const C4ElementStylePatch& patch);

// The patch that turns before into after; nothing when no style key differs.
std::optional<C4ElementStylePatch> capture_c4_element_style_patch(const PropertyMap& before,
                                                                  const PropertyMap& after);

// The after text when it differs from the before text (absent reads as empty).
std::optional<std::string> property_change(const PropertyMap& before, const PropertyMap& after,
                                           std::string_view key);

// Shortest text that reads back as the same number; nothing when it cannot.
std::optional<std::string> format_c4_border_width(double width);
// A whole-text decimal number, plain or with an exponent; no sign "+", no
// blanks, no infinities or NaNs.
std::optional<double> parse_c4_border_width(std::string_view text) noexcept;

}  // namespace model
