/*
 * Classifies paths by their extension alone, without opening the files, and picks the name to show
 * for the open project.
 */
#include "app/project/document_paths.hpp"

#include <array>
#include <filesystem>

#include "app/app_state.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "diagram/plantuml/diagram_type.hpp"

namespace app {

// A dot before the last separator belongs to a folder, so "a.b/readme" has no extension, while
// "a/B.PNG" gives ".png". Only ASCII letters are folded, independent of the locale.
std::string lowercase_extension(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string extension(path.substr(dot));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

bool is_image_path(std::string_view path) {
    static constexpr std::array<std::string_view, 6> kImages{".png", ".jpg", ".bmp", ".gif", ".svg", ".jpeg"};
    const std::string extension = lowercase_extension(path);
    for (std::string_view image : kImages) {
        if (extension == image) return true;
    }
    return false;
}

bool is_yaml_or_plantuml_path(std::string_view path) {
    const std::string extension = lowercase_extension(path);
    return extension == ".yaml" || extension == ".yml" || extension == ".mmd" || diagram::parser::plantuml::has_plantuml_extension(path);
}

std::string project_display_name(const AppState& app) {
    if (app.project_root.empty()) return {};
    if (!app.project_name.empty()) return app.project_name;
    std::filesystem::path root(app.project_root);
    // A root with a trailing separator has an empty file name: "/work/demo/" first becomes
    // "/work/demo", which then gives "demo".
    if (!root.has_filename()) root = root.parent_path();
    return root.filename().string();
}

}  // namespace app
