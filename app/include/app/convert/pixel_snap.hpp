#pragma once

#include "ui2/render_context/types.hpp"

namespace app {

// The rectangle with its edges on the pixel grid of the scale; unchanged for
// a scale that is not positive.
ui2::Rect snap_rect_to_pixels(const ui2::Rect& rect, float scale) noexcept;

}  // namespace app
