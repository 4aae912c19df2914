#pragma once

// The application's UI theme: three tables of named tokens (colours,
// metrics, font sizes), each binding one field of the UI library's theme to
// the application's default for it. Only font sizes follow the UI scale.

#include <cstdint>
#include <span>
#include <string_view>

#include <glm/vec4.hpp>

#include "ui2/popup/theme.hpp"

namespace app {

struct FontResources;

struct ThemeColorToken {
    std::string_view name;  // the field's name; dotted for a nested record
    glm::vec4& (*field)(ui2::UITheme&);
    glm::vec4 default_value;
};

// A length in UI pixels at scale 1, or a duration in milliseconds; never
// scaled.
struct ThemeMetricToken {
    std::string_view name;
    float& (*field)(ui2::UITheme&);
    float default_value;
};

// A pixel size at UI scale 1.
struct ThemeFontToken {
    std::string_view name;
    std::int32_t& (*field)(ui2::UITheme&);
    std::int32_t default_value;
};

std::span<const ThemeColorToken> theme_color_tokens();
std::span<const ThemeMetricToken> theme_metric_tokens();
std::span<const ThemeFontToken> theme_font_tokens();

// The UI library's default theme with every token's default, font sizes
// scaled by fonts.scaled_px, and the faces of fonts.
ui2::UITheme build_ui_theme(const FontResources& fonts);

// Puts the two face sets of fonts into the theme and changes nothing else.
void copy_font_metrics(ui2::UITheme& theme, const FontResources& fonts);

}  // namespace app
