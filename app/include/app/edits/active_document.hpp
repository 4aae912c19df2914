#pragma once

// Questions every edit path asks about the active document before it offers
// or performs an edit. None of them fails.

#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "model/canonical_document.hpp"

namespace app {

bool active_document_is_yaml(const AppState& app);
// A YAML document outside the read-only area.
bool active_document_is_editable_yaml(const AppState& app);
// Strictly under the read-only workspace root: the root itself is not.
bool active_path_in_read_only_workspace(const AppState& app);
// The read-only file, a path under the read-only workspace root, or a path
// inside the open project's "lib" folder. The lib answer is kept for the
// last active path and project root, so calling it every frame stays cheap.
bool active_document_in_read_only_area(const AppState& app);
// The read-only area, or a past version on show.
bool is_active_document_read_only(const AppState& app);
// A document of the project's "lib" folder other than a ".yaml" file.
bool active_document_is_lib_source(const AppState& app);
// Read-only and no lib source: only the preview is offered, never the source.
bool active_document_is_locked(const AppState& app);

// Whether the path lies inside the folder "lib" directly under the project
// root (the folder itself included), both resolved on disk with symbolic
// links followed and dot segments removed. False when either cannot be
// resolved.
bool is_inside_project_lib_folder(const std::string& path, const std::string& project_root);

// A PlantUML activity view ("puml_subtype" "activity").
bool is_activity_view(const model::View& view);

// "Flowchart", "C4", "Class", "ER", "State", or "?" for the other types.
std::string_view view_type_family_label(model::ViewType type) noexcept;

}  // namespace app
