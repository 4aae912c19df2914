/*
 * Turns the diagram into PNG or SVG bytes and passes them to the save flow. Both hooks end in
 * hand_export_to_save, which builds an ExportSaveRequest with a suggested name, a MIME type and a
 * start folder. An export with nothing in it comes back as a message in ExportHookResult.
 */
#include "app/bootstrap/window_export.hpp"

#include <SDL.h>

#include <filesystem>

#include "app/export/downloads.hpp"
#include "app/export/export_save.hpp"
#include "app/export/raster_export.hpp"
#include "app/export/svg_export.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"

namespace app {

namespace {

constexpr std::string_view kNothingToExport = "Nothing to export";

}  // namespace

std::string export_start_folder(const AppState& app) {
    if (!app.active_path.empty()) {
        // A bare file name has no parent, so it falls through to the workspace root.
        std::string parent = std::filesystem::path(app.active_path).parent_path().string();
        if (!parent.empty()) return parent;
    }
    return app.workspace_root;
}

ExportHookResult hand_export_to_save(AppState& app, ui2::UIContext& ui, std::vector<std::uint8_t> bytes,
                                     std::string_view extension) {
    // The PNG hook has no check of its own and relies on this one for an empty render.
    if (bytes.empty()) return {false, std::string(kNothingToExport)};
    ExportSaveRequest request;
    request.bytes = std::move(bytes);
    // Only the last component of this path is used; the folder is chosen by export_start_folder.
    const std::string path = export_utils::default_export_path(app.active_path, std::string(extension));
    request.suggested_name = std::filesystem::path(path).filename().string();
    request.mime_type = std::string(export_utils::mime_type_for_extension(extension));
    request.start_folder = export_start_folder(app);
    request_export_save(app, ui, std::move(request));
    // True means the request was handed over, not that a file was written.
    return {true, {}};
}

}  // namespace app

namespace app::bootstrap {

ExportHookResult export_png_hook(AppState& app, ui2::infra::sdl2_gles2::StandaloneApp& window,
                                 ui2::runtime::UISystem& ui, const ui2::TextServices& diagram_text) {
    int width = 0, height = 0;
    // Asks for the size in pixels, which on a high-density display can be larger than the window's
    // size in screen units.
    SDL_GL_GetDrawableSize(window.window(), &width, &height);
    ui2::infra::sdl2_gles2::WindowStack& stack = *window.window_stack();
    std::vector<std::uint8_t> png =
        export_utils::render_diagram_png(app, stack.render_backend(), stack.texture_registry(), diagram_text,
                                         {width, height});
    return hand_export_to_save(app, ui.context(), std::move(png), ".png");
}

ExportHookResult export_svg_hook(AppState& app, ui2::runtime::UISystem& ui) {
    return export_svg_hook(app, ui.context());
}

ExportHookResult export_svg_hook(AppState& app, ui2::UIContext& ui) {
    const export_utils::SvgExportResult svg = export_utils::export_diagram_to_svg_string(app, false);
    if (!svg.ok()) return {false, std::string(kNothingToExport)};
    std::vector<std::uint8_t> bytes(svg.svg.begin(), svg.svg.end());
    return hand_export_to_save(app, ui, std::move(bytes), ".svg");
}

}  // namespace app::bootstrap
