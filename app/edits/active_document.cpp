/*
 * Answers questions about the active document from its path and the app state: whether it is YAML,
 * whether it may be edited and whether it lies in the project's lib folder. The read-only answer
 * joins a single file, a read-only root, the lib folder of an open project and a running history
 * preview. The lib test resolves paths on disk, so its verdict is cached in the app state and
 * worked out again when the path or project root changes.
 */
#include "app/edits/active_document.hpp"

#include <filesystem>
#include <system_error>

#include "app/printing/canonical_print.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

// The slash after the root is required, so "/a/lib2/x" is not under "/a/lib", and the root itself
// does not count. The root must therefore come without a trailing slash.
bool starts_with_folder(std::string_view path, std::string_view root) {
    return path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/';
}

bool in_project_session(const AppState& app) { return !app.project_root.empty(); }

// The lib rule for the active path, resolved once per path and root.
bool active_path_in_lib_folder(const AppState& app) {
    // The verdict is filled in through a const AppState, so even a plain query can write shared
    // state.
    LibFolderVerdict& verdict = app.lib_folder_verdict;
    if (!verdict.known || verdict.path != app.active_path || verdict.project_root != app.project_root) {
        verdict.path = app.active_path;
        verdict.project_root = app.project_root;
        verdict.inside = is_inside_project_lib_folder(app.active_path, app.project_root);
        verdict.known = true;
    }
    return verdict.inside;
}

}  // namespace

bool active_document_is_yaml(const AppState& app) { return is_yaml_path(app.active_path); }

bool active_document_is_editable_yaml(const AppState& app) {
    return active_document_is_yaml(app) && !active_document_in_read_only_area(app);
}

bool active_path_in_read_only_workspace(const AppState& app) {
    const std::string& root = app.read_only_area.root;
    return !root.empty() && !app.active_path.empty() && starts_with_folder(app.active_path, root);
}

bool active_document_in_read_only_area(const AppState& app) {
    const ReadOnlyArea& area = app.read_only_area;
    if (!area.file.empty() && app.active_path == area.file) return true;
    if (!area.root.empty()) {
        if (app.active_path.empty()) return false;
        if (starts_with_folder(app.active_path, area.root)) return true;
    }
    return in_project_session(app) && !app.active_path.empty() && active_path_in_lib_folder(app);
}

// A history preview makes an otherwise editable document read-only, but it does not make it
// locked.
bool is_active_document_read_only(const AppState& app) {
    return active_document_in_read_only_area(app) || app.previewing_local_history;
}

bool active_document_is_lib_source(const AppState& app) {
    return in_project_session(app) && !app.active_path.empty() && active_path_in_lib_folder(app) &&
           !app.active_path.ends_with(".yaml");
}

// A .puml file in the project's lib folder is read-only yet not locked; a .yaml file there is
// both.
bool active_document_is_locked(const AppState& app) {
    return active_document_in_read_only_area(app) && !active_document_is_lib_source(app);
}

// Symbolic links and ".." steps are resolved before the comparison, and weakly_canonical accepts
// paths whose last parts do not exist. An error on either path counts as outside.
bool is_inside_project_lib_folder(const std::string& path, const std::string& project_root) {
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(fs::path(project_root) / "lib", error);
    if (error) return false;
    const fs::path resolved = fs::weakly_canonical(fs::path(path), error);
    if (error) return false;
    const fs::path relative = resolved.lexically_relative(folder);
    if (relative.empty()) return false;
    // Seen from /p/lib, /p/lib/a/b.puml is "a/b.puml" and inside, while /p/src/x.puml is
    // "../src/x.puml" and outside. The folder itself gives "." and counts as inside.
    return *relative.begin() != "..";
}

bool is_activity_view(const model::View& view) {
    return model::find_property(view.properties, "puml_subtype") == "activity";
}

std::string_view view_type_family_label(model::ViewType type) noexcept {
    using model::ViewType;
    switch (type) {
        case ViewType::Generic: return "Flowchart";
        case ViewType::C4Context:
        case ViewType::C4Container:
        case ViewType::C4Component:
        case ViewType::C4Dynamic:
        case ViewType::C4Deployment: return "C4";
        case ViewType::ClassDiagram: return "Class";
        case ViewType::ERDiagram: return "ER";
        case ViewType::StateDiagram: return "State";
        default: return "?";
    }
}

}  // namespace app
