#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace diagram::render {

// Paint of a sticky note or a label box.
struct NotePaint {
    glm::vec4 fill{1.0f};
    glm::vec4 border_color{0.0f, 0.0f, 0.0f, 1.0f};  // also the folded corner
    float border_width = 1.0f;
    float fold = 0.0f;  // leg of the folded-corner triangle
    glm::vec4 text_color{0.0f, 0.0f, 0.0f, 1.0f};
    std::int32_t font_size = 12;
};

}  // namespace diagram::render
