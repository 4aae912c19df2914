#pragma once
// Fonts, sizes, icons and colours of rendered Markdown.

#include <array>
#include <cstdint>

#include <glm/vec4.hpp>

#include "ui2/core/traits.hpp"
#include "ui2/render_context/icon_provider.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2::md {

struct PreviewTheme {
    FontFamilyHandles body_family{};  // regular, bold, italic, bold italic, fifth face
    FontHandle code_font{};
    int32_t base_px = 14;
    IIconProvider* icons = nullptr;
    uint32_t bullet_icon = 0;
    uint32_t task_checked_icon = 0;
    uint32_t task_unchecked_icon = 0;
    uint32_t image_icon = 0;
    float bullet_scale = 0.0f;
    bool use_icons = false;
    std::array<float, 6> heading_scale{1.9f, 1.55f, 1.35f, 1.2f, 1.1f, 1.0f};
    float line_height = 1.2f;
    glm::vec4 text_color{0.86f, 0.87f, 0.91f, 1.0f};
    glm::vec4 heading_color{0.96f, 0.96f, 0.99f, 1.0f};
    glm::vec4 code_text_color{0.62f, 0.9f, 0.62f, 1.0f};
    glm::vec4 code_background{0.07f, 0.07f, 0.09f, 1.0f};
    glm::vec4 inline_code_background{1.0f, 1.0f, 1.0f, 0.07f};
    glm::vec4 link_color{0.42f, 0.66f, 0.97f, 1.0f};
    glm::vec4 marker_color{0.8f, 0.58f, 0.4f, 1.0f};
    glm::vec4 mark_background{0.98f, 0.85f, 0.25f, 0.35f};
    glm::vec4 scrollbar_track_color{1.0f, 1.0f, 1.0f, 0.15f};
    glm::vec4 scrollbar_thumb_color{1.0f, 1.0f, 1.0f, 0.4f};
    glm::vec4 quote_bar_color{0.36f, 0.62f, 0.94f, 1.0f};
    glm::vec4 muted_text_color{0.7f, 0.72f, 0.78f, 1.0f};
    glm::vec4 image_alt_color{0.6f, 0.62f, 0.7f, 1.0f};
    glm::vec4 rule_color{1.0f, 1.0f, 1.0f, 0.12f};
    glm::vec4 table_header_background{0.14f, 0.14f, 0.18f, 1.0f};
    glm::vec4 table_row_background{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 table_row_alt_background{1.0f, 1.0f, 1.0f, 0.03f};
    glm::vec4 border_color{1.0f, 1.0f, 1.0f, 0.09f};
    FontHandle code_bold_font{};  // unset: bold code uses code_font

    // Text size of a heading; levels outside 1..6 take the nearest factor.
    int heading_px(int level) const noexcept;

    static PreviewTheme light() noexcept;
};

}  // namespace ui2::md
