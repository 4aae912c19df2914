#pragma once

#include <cstdint>
#include <vector>

namespace ui2::text {

struct TextLayout;

struct CaretStop {
    int32_t offset = 0;  // byte offset in the whole text
    float x = 0.0f;      // from the line's left edge
    int32_t line = 0;

    friend bool operator==(const CaretStop&, const CaretStop&) = default;
};

// Places a caret can stand: each line's start, every cluster start, each line's end.
struct CaretStops {
    std::vector<CaretStop> stops;
    std::vector<int32_t> line_first_stop;
    uint32_t text_length = 0;
};

CaretStops build_caret_stops(const TextLayout& layout);

}  // namespace ui2::text
