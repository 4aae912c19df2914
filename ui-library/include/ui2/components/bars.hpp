#pragma once

// One-line bars across their parent: the status bar with left, centre and
// right text cells, and the progress bar whose fill and rest share the track
// by weight. Builders only; a new value means building the bar again. Under a
// parent that is gone nothing is built and every id is 0.

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// ---------------------------------------------------------------- status bar

struct StatusBarConfig {
    std::string left_text;
    std::string center_text;
    std::string right_text;
    float height = 0.0f;        // 0 or less: the theme's statusbar_height
    float right_width = 0.0f;   // 0 or less: 140 with a right text, else no right cell
    float center_width = 0.0f;  // 0 or less: 80 with a centre text, else no centre cell
    glm::vec4 background{0.0f};
    bool has_background = false;  // else the theme's color_bg_statusbar
    glm::vec4 text_color{0.0f};
    bool has_text_color = false;  // else the theme's color_text_dim
    float padding = 8.0f;         // before the left text and after the right text
    int32_t font_size = 0;        // below 1: the theme's font_size_small
};

struct StatusBarIds {
    uint32_t bar = 0;
    uint32_t left = 0;
    uint32_t center = 0;  // 0 without a centre cell
    uint32_t right = 0;   // 0 without a right cell
};

// "status_bar" with "status_bar_left" and, when asked for, "status_bar_center"
// and "status_bar_right".
StatusBarIds status_bar(UIContext& ctx, ElementId parent, const StatusBarConfig& config);
StatusBarIds status_bar(UIContext& ctx, ElementId parent);
StatusBarIds status_bar(UIContext& ctx, ElementId parent, std::string_view left_text);

// ---------------------------------------------------------------- progress bar

struct ProgressBarConfig {
    float value = 0.0f;  // the fraction shown, clamped to 0..1
    glm::vec4 fill_color{1.0f};
    float height = 6.0f;
    float corner_radius = -1.0f;  // below 0: the theme's corner_radius_sm
    glm::vec4 track_color{1.0f, 1.0f, 1.0f, 0.08f};
};

// The track's id.
uint32_t progress_bar(UIContext& ctx, ElementId parent, const ProgressBarConfig& config);
uint32_t progress_bar(UIContext& ctx, ElementId parent, float fraction, const glm::vec4& fill_color);

}  // namespace ui2
