#pragma once

// Ready-made builders for common pieces of UI. The themed ones take fonts,
// colours and metrics from the context's theme, else the default theme; the
// caller adds further settings and builds the element.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "ui2/core/element_builder.hpp"
#include "ui2/render_context/icon_provider.hpp"

namespace ui2 {

class UIContext;

// Kinds of choice control, as the toggle trait keeps them.
// Small muted text.
ElementBuilder themed_caption(UIContext& ctx, std::string_view text);

// A labelled choice control of full width and the theme's row height; the
// check colour is the accent unless one is given.
ElementBuilder themed_choice(UIContext& ctx, ChoiceKind kind, std::string group, std::string_view label,
                             std::function<void(bool)> on_change, std::optional<glm::vec4> accent = std::nullopt);
ElementBuilder themed_checkbox(UIContext& ctx, std::string_view label, std::function<void(bool)> on_change,
                               std::optional<glm::vec4> accent = std::nullopt);
ElementBuilder themed_choice_in_group(UIContext& ctx, std::string group, std::string_view label,
                                      std::function<void(bool)> on_change,
                                      std::optional<glm::vec4> accent = std::nullopt);
ElementBuilder themed_choice_kind2(UIContext& ctx, std::string_view label, std::function<void(bool)> on_change,
                             std::optional<glm::vec4> accent = std::nullopt);
ElementBuilder themed_choice_of_kind(UIContext& ctx, ChoiceKind kind, std::string_view label,
                                     std::function<void(bool)> on_change,
                                     std::optional<glm::vec4> accent = std::nullopt);

// A square icon button with light hover and press overlays.
ElementBuilder themed_icon_button(UIContext& ctx, const IconImage& icon, std::function<void()> on_click);

// A vertical stack on the theme's panel background; a negative padding or
// corner radius takes the theme's.
ElementBuilder themed_panel(UIContext& ctx, bool clip_children, float padding = -1.0f, float corner_radius = -1.0f);

// Full width, fixed height, filled with the colour.
ElementBuilder color_bar(glm::vec4 color, float height);
// Fill wide, fit tall stacks.
ElementBuilder row_stack(float gap);
ElementBuilder column_stack(float gap);
// The same with the context theme's spacing_sm for a negative or NaN gap.
ElementBuilder row_container(UIContext& ctx, float gap);
ElementBuilder column_container(UIContext& ctx, float gap);

// Fill wide, fit tall secondary text: the UI font's italic face at the small size.
ElementBuilder themed_label(UIContext& ctx, std::string_view text);

}  // namespace ui2
