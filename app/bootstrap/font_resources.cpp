#include "app/bootstrap/font_resources.hpp"

#include <cmath>

namespace app {

int FontResources::scaled_px(int px) const noexcept {
    const float scaled = std::trunc(static_cast<float>(px) * font_scale);
    if (!(scaled >= 1.0f)) return 1;  // NaN too
    if (scaled > 10000.0f) return 10000;
    return static_cast<int>(scaled);
}

const ui2::text::FontFamily& FontResources::resolve(ui2::text::FontRole role) {
    return role == ui2::text::FontRole::monospace ? monospace : regular;
}

}  // namespace app
