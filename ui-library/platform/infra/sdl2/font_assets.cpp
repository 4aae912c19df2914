/*
 * Turns font asset ids into font handles: the asset provider resolves an id to a local path, and
 * the UI system loads that path. Families are loaded face by face, either unnamed or under names
 * derived from the family name. A face without an id or path gets a default handle while the
 * others still load, and a valid regular face may become the devtools font.
 */
#include <cstdio>
#include <string>

#include "ui2/core/log.hpp"
#include "ui2/infra/sdl2/app_core.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace ui2::infra::sdl2 {

// Joins the three parts without adding a separator, so base_path must end in its own: "fonts/",
// "Sans" and ".ttf" give "fonts/Sans.ttf". The fifth field stays empty.
FontFamilyAssets font_family_paths(std::string_view base_path, std::string_view regular, std::string_view bold,
                                   std::string_view italic, std::string_view bold_italic,
                                   std::string_view extension) {
    if (base_path.empty()) {
        log::write_line(log::Level::Warn, "font_family_paths: empty base_path -- generated paths will not resolve");
    }
    auto id = [&](std::string_view stem) {
        std::string out(base_path);
        out.append(stem).append(extension);
        return out;
    };
    return {id(regular), id(bold), id(italic), id(bold_italic), {}};
}

namespace {

// The first family loaded gives the window its default font.
void make_default_unless_set(runtime::UISystem& ui, FontHandle regular) {
    if (regular.valid() && !ui.devtools_font().valid()) ui.set_devtools_font(regular);
}

}  // namespace

// An empty result means either no provider or a failed lookup; only the failed lookup is printed.
std::string StandaloneAppCore::resolve_asset(std::string_view id) const {
    if (asset_provider == nullptr) return {};
    std::string error;
    std::string path = asset_provider->local_path(id, &error);
    if (path.empty()) {
        // A string_view need not end in a zero byte, which %s relies on, so the id is copied
        // first.
        const std::string name(id);
        std::fprintf(stderr, "Failed to resolve asset '%s': %s\n", name.c_str(), error.c_str());
    }
    return path;
}

FontHandle StandaloneAppCore::load_font_asset(runtime::UISystem& ui, std::string_view id) const {
    const std::string path = resolve_asset(id);
    return path.empty() ? FontHandle{} : ui.load_font(path);
}

FontHandle StandaloneAppCore::load_named_font_asset(runtime::UISystem& ui, const std::string& name,
                                                    std::string_view id, int32_t size) const {
    const std::string path = resolve_asset(id);
    return path.empty() ? FontHandle{} : ui.load_named_font(name, path, size);
}

FontFamilyHandles StandaloneAppCore::load_font_faces(runtime::UISystem& ui, const FontFamilyAssets& faces) const {
    FontFamilyHandles handles;
    // Without a provider nothing can resolve, so default handles go back and the devtools font is
    // left alone.
    if (asset_provider == nullptr) return handles;
    auto load = [&](const std::string& id) { return id.empty() ? FontHandle{} : load_font_asset(ui, id); };
    handles.regular = load(faces.regular);
    handles.bold = load(faces.bold);
    handles.italic = load(faces.italic);
    handles.bold_italic = load(faces.bold_italic);
    handles.semibold = load(faces.semibold);
    // An invalid regular face leaves the devtools font unset, so a family loaded later can still
    // supply it.
    make_default_unless_set(ui, handles.regular);
    return handles;
}

FontFamilyHandles StandaloneAppCore::load_font_family(runtime::UISystem& ui, const std::string& family,
                                                      const FontFamilyAssets& faces, int32_t size) const {
    // An empty family name falls back to unnamed loading, where size has no effect.
    if (family.empty()) return load_font_faces(ui, faces);
    FontFamilyHandles handles;
    if (asset_provider == nullptr) return handles;
    auto load = [&](const std::string& name, const std::string& id) {
        return id.empty() ? FontHandle{} : load_named_font_asset(ui, name, id, size);
    };
    // The regular face takes the bare family name and the others add a suffix: "Sans" gives
    // "Sans", "Sans.bold" and so on.
    handles.regular = load(family, faces.regular);
    handles.bold = load(family + ".bold", faces.bold);
    handles.italic = load(family + ".italic", faces.italic);
    handles.bold_italic = load(family + ".bold_italic", faces.bold_italic);
    make_default_unless_set(ui, handles.regular);
    return handles;
}

// The joined paths are passed on as asset ids, so the provider has to be able to resolve them.
FontFamilyHandles StandaloneAppCore::load_font_family(runtime::UISystem& ui, const std::string& family,
                                                      int32_t size, std::string_view base_path,
                                                      std::string_view regular, std::string_view bold,
                                                      std::string_view italic, std::string_view bold_italic,
                                                      std::string_view extension) const {
    return load_font_family(ui, family, font_family_paths(base_path, regular, bold, italic, bold_italic, extension),
                            size);
}

}  // namespace ui2::infra::sdl2
