#pragma once

// What an application's drawing hook inside a text input receives.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "ui2/render_context/types.hpp"

namespace ui2 {

class IUIRenderContext;

struct ContentRenderContext {
    IUIRenderContext& render;
    Rect content;        // the input's text area
    glm::vec2 scroll{0.0f};
    int z = 0;
    int32_t caret_line = 0;  // 0 when the input is not focused
    float line_height = 1.0f;
    std::optional<FontHandle> font;
    int font_size = 16;
    const std::string* text = nullptr;  // null for an empty input
    int32_t first_visible_line = 0;
    int32_t last_visible_line = 0;
    int32_t line_count = 0;  // 0 for a single-line input
};

}  // namespace ui2
