#pragma once

// Paths of the fonts the tests load.

#include <string>

#include "ui2/assets/asset_path.hpp"

namespace ui2_test {

inline std::string inter_regular() { return ui2::assets::asset_path("fonts/Inter/Inter_18pt-Regular.ttf"); }
inline std::string inter_bold() { return ui2::assets::asset_path("fonts/Inter/Inter_18pt-Bold.ttf"); }
inline std::string inter_italic() { return ui2::assets::asset_path("fonts/Inter/Inter_18pt-Italic.ttf"); }
inline std::string fira_regular() { return ui2::assets::asset_path("fonts/firacode/FiraCode-Regular.ttf"); }
inline std::string dejavu_mono() { return ui2::assets::asset_path("fonts/dejavu/DejaVuSansMono.ttf"); }
// A system font with a legacy 'kern' table (the bundled fonts have none).
inline std::string kerning_font() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

}  // namespace ui2_test
