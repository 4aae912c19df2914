#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace ui2 {

// A coloured byte range [start, end) of a text; end <= start is empty.
struct ColoredSpan {
    int32_t start = 0;
    int32_t end = 0;
    glm::vec4 color{1.0f};
};

// Replaces out with the base spans cut around the overlays, plus the
// overlays, ordered by start. Both inputs are sorted by start and do not
// overlap within themselves. out's capacity is reused.
void overlay_colored_spans(const ColoredSpan* base, std::size_t base_count, const ColoredSpan* overlays,
                           std::size_t overlay_count, std::vector<ColoredSpan>& out);

}  // namespace ui2
