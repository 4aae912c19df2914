#pragma once

// What each file tab shows: a short label that tells open documents apart,
// a badge with the document's type, and a tooltip with its place in the
// project.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/containers/tab_bar.hpp"

namespace ui2 {
class UIContext;
class IIconProvider;
}  // namespace ui2

namespace app {

struct AppState;

// Shared documents open under this folder; the rest is their path inside the
// shared model.
inline constexpr std::string_view kSharedDocumentPrefix = "/__shared__/";

// The part after the shared prefix; none for other paths and for the bare prefix.
std::optional<std::string_view> shared_path_remainder(std::string_view path);
// The path's components in generic form, without empty ones and without the
// root "/"; "." and ".." stay.
std::vector<std::string> split_path_components(std::string_view path);

// One label per path, in order: the file name, with as many parent folders
// as it takes to tell it from the other tabs; shared documents end in
// " · shared".
std::vector<std::string> file_tab_labels(const std::vector<std::string>& paths);
// "Shared · " and the shared path; inside the root the path relative to it,
// after the project name and " · " when there is one; else the path itself.
std::string file_tab_tooltip(const std::string& path, const std::string& root, const std::string& project_name);
// The type badge, by the path's extension.
ui2::TabBadge file_tab_badge(const std::string& path, ui2::IIconProvider* icons);
// A closable tab labelled with the file name, keyed by the full path.
ui2::TabConfig make_file_tab_config(const std::string& path, ui2::IIconProvider* icons);

// Rewrites the labels, badges and tooltips of the file tab bar from the open
// paths; nothing without a tab bar. Only the tabs the bar already has are
// touched.
void refresh_file_tab_labels(ui2::UIContext& ui, AppState& app);

}  // namespace app
