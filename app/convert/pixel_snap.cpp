/*
 * Aligns a rectangle's edges to whole device pixels at a given display scale.
 */
#include "app/convert/pixel_snap.hpp"

#include <cmath>

namespace app {

ui2::Rect snap_rect_to_pixels(const ui2::Rect& rect, float scale) noexcept {
    // Written as a negation so that NaN is caught along with zero and negative scales.
    if (!(scale > 0.0f)) return rect;
    const float x = std::round(rect.x * scale) / scale;
    const float y = std::round(rect.y * scale) / scale;
    // Rounds the far edge, not the width: at scale 1, x 0.4 and width 1.2 give edges 0 and 2,
    // hence width 2.
    return {x, y, std::round((rect.x + rect.width) * scale) / scale - x,
            std::round((rect.y + rect.height) * scale) / scale - y};
}

}  // namespace app
