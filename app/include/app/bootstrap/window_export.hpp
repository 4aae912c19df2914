#pragma once

// The window's PNG and SVG exports of the active diagram: the file made in
// memory and handed to the save picker.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
struct TextServices;
}  // namespace ui2
namespace ui2::runtime {
class UISystem;
}
namespace ui2::infra::sdl2_gles2 {
class StandaloneApp;
}

namespace app {

// The document's folder when its path has one, else the workspace root.
std::string export_start_folder(const AppState& app);

// Empty bytes: "Nothing to export" and no dialog. Otherwise a save of the
// bytes, named after the active document with the extension, is queued.
ExportHookResult hand_export_to_save(AppState& app, ui2::UIContext& ui, std::vector<std::uint8_t> bytes,
                                     std::string_view extension);

}  // namespace app

namespace app::bootstrap {

// Draws with the window's GL context; the text services are those the
// diagram is drawn with on the canvas.
ExportHookResult export_png_hook(AppState& app, ui2::infra::sdl2_gles2::StandaloneApp& window,
                                 ui2::runtime::UISystem& ui, const ui2::TextServices& diagram_text);
ExportHookResult export_svg_hook(AppState& app, ui2::runtime::UISystem& ui);
ExportHookResult export_svg_hook(AppState& app, ui2::UIContext& ui);

}  // namespace app::bootstrap
