#pragma once

// The window's two font families, loaded at the base size of the display
// scale, and their reload when the display scale changes.

#include "ui2/text/font_spec.hpp"

namespace ui2::infra::sdl2_gles2 {
class StandaloneApp;
}
namespace ui2::runtime {
class UISystem;
}

namespace app {

struct AppState;

// "inter" for the interface and "firacode" for the editor, from the
// built-in font specifications, each at base_px; a family that does not load
// has null handles.
ui2::text::FontFamilies load_font_families(ui2::infra::sdl2_gles2::StandaloneApp& window, int base_px);

}  // namespace app

namespace app::bootstrap {

// Start-up: the state's fonts take the two families and both scales, hand
// the UI system's text measurer on and become its font resolver.
void apply_ui_font_sizes(AppState& app, ui2::runtime::UISystem& ui, const ui2::text::FontFamilies& families,
                         float display_scale, float font_scale);

// A new display scale: both families load again at the base size of the
// state's font scale and that display scale, the state's fonts take them
// (a family that fails stays null) and the UI context's theme takes the new
// faces; its sizes, colours and metrics stay.
void reload_fonts_for_scale(AppState& app, ui2::infra::sdl2_gles2::StandaloneApp& window,
                            ui2::runtime::UISystem& ui, float display_scale);

}  // namespace app::bootstrap
