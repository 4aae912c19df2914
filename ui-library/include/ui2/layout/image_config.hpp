#pragma once

// The part of an image element's record that sizing reads: the natural pixel
// size once decoded and how the image sizes itself. Kept per element id in
// the context's component registry.

#include <cstdint>

namespace ui2 {

struct ImageConfig {
    enum SizingMode : uint8_t { FitBounds = 1, Cover = 2, Natural = 3, FillWidth = 4, FillHeight = 5 };

    int32_t natural_width = 0;   // 0 until decoded
    int32_t natural_height = 0;
    uint8_t sizing_mode = Natural;
};

}  // namespace ui2
