#pragma once

#include <string>

namespace app {

// The zoom as the toolbar shows it: "125%".
std::string format_zoom_percent(float zoom);

}  // namespace app
