/*
 * Loads the interface and monospace font families and ties them to the application's
 * FontResources, the theme and the icons. apply_ui_font_sizes sets up the shared FontResources at
 * the start; reload_fonts_for_scale then answers a change of display scale by loading the families
 * again and refreshing what depends on them.
 */
#include "app/bootstrap/ui_fonts.hpp"

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/bootstrap/startup.hpp"
#include "app/bootstrap/theme_tokens.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

ui2::text::FontFamilies load_font_families(ui2::infra::sdl2_gles2::StandaloneApp& window, int base_px) {
    const auto load = [&](ui2::text::FontRole role, const char* name) {
        ui2::text::FontFamily family;
        const ui2::text::FontSpec* spec = ui2::text::find_spec_by_role(ui2::text::builtin_font_specs(), role);
        // A role without a spec loads nothing and yields a default family.
        if (spec == nullptr) return family;
        const ui2::text::FaceFiles files = ui2::text::face_files(*spec);
        ui2::infra::sdl2::FontFamilyAssets assets;
        assets.regular = files.regular;
        assets.bold = files.bold;
        assets.italic = files.italic;
        assets.bold_italic = files.bold_italic;
        assets.semibold = files.semibold;
        const ui2::infra::sdl2::FontFamilyHandles handles =
            window.core().load_font_family(window.ui_system(), name, assets, base_px);
        return ui2::text::FontFamily{handles.regular, handles.bold, handles.italic, handles.bold_italic,
                                     handles.semibold};
    };
    // run_window checks for these same two names with has_font, so rename them in both places.
    return {load(ui2::text::FontRole::ui, "inter"), load(ui2::text::FontRole::monospace, "firacode")};
}

}  // namespace app

namespace app::bootstrap {

void apply_ui_font_sizes(AppState& app, ui2::runtime::UISystem& ui, const ui2::text::FontFamilies& families,
                         float display_scale, float font_scale) {
    FontResources& fonts = app.font_resources;
    fonts.regular = families.ui;
    fonts.monospace = families.monospace;
    fonts.display_scale = display_scale;
    fonts.font_scale = font_scale;
    fonts.set_text_measurer(&ui.text_measure());
    // The UI system is given the address, so run_window clears the resolver before the AppState
    // goes.
    ui.set_font_resolver(&fonts);
}

void reload_fonts_for_scale(AppState& app, ui2::infra::sdl2_gles2::StandaloneApp& window,
                            ui2::runtime::UISystem& ui, float display_scale) {
    FontResources& fonts = app.font_resources;
    // Uses the font_scale stored by apply_ui_font_sizes, which must have run: 1.144 at scale 2
    // gives 36.608 and loads at 36.
    const ui2::text::FontFamilies families =
        load_font_families(window, font_load_px(fonts.font_scale, display_scale));
    fonts.regular = families.ui;
    fonts.monospace = families.monospace;
    fonts.display_scale = display_scale;
    copy_font_metrics(ui2::context_theme(ui.context()), fonts);
    // Icons are drawn again at the new scale; an unchanged scale keeps them.
    if (app.icon_registry != nullptr && app.icon_registry->scale() != display_scale) {
        // The scale comes first, so that warm_up works at the new one.
        app.icon_registry->set_scale(display_scale);
        app.icon_registry->warm_up();
        ++app.view.view_generation;
    }
}

}  // namespace app::bootstrap
