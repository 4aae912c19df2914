#pragma once

// What a document's path says about its type.

#include <string>
#include <string_view>

namespace app {

struct AppState;

// The lower-cased text from the last "." after the last "/" or "\", the dot
// included; empty when there is none.
std::string lowercase_extension(std::string_view path);
// ".png", ".jpg", ".bmp", ".gif", ".svg" or ".jpeg", in any case.
bool is_image_path(std::string_view path);
// ".yaml", ".yml", ".mmd" or a PlantUML extension, in any case.
bool is_yaml_or_plantuml_path(std::string_view path);

// The open project's name, or its folder's name when the name is empty;
// empty without a project.
std::string project_display_name(const AppState& app);

}  // namespace app
