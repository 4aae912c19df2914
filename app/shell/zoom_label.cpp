/*
 * Rounds a zoom factor to whole percent: 0.125 gives "13%".
 */
#include "app/shell/zoom_label.hpp"

#include <cmath>

namespace app {

std::string format_zoom_percent(float zoom) {
    return std::to_string(static_cast<long>(std::lround(zoom * 100.0f))) + "%";
}

}  // namespace app
