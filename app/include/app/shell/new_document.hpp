#pragma once

// What happens after an entry of a New menu is chosen: the new document's
// content is prepared, a name is suggested and a creation request is queued
// for the filename dialogs. Nothing is written here.

#include <optional>
#include <string>
#include <string_view>

#include "app/project/project_file_store.hpp"
#include "app/shell/new_file_templates.hpp"

namespace app {

struct AppState;

enum class NewDocumentAnchor : std::int32_t {
    BesideFile = 0,  // the file's folder
    InFolder = 1,    // the folder itself
    Default = 2,     // the project's documents folder, else the workspace folder
};

struct NewFileRequest {
    std::string_view extension;  // static template text
    std::string content;
    std::string folder;
    std::string suggested_name;
    std::string_view source;  // "menu_bar", "navigator"
    bool activity = false;    // the content is the starter activity document
};

struct NewProjectRequest {
    ProjectTemplate project_template;
    std::string parent_folder;
    int notation = 0;  // 0 canonical, 1 Mermaid, 2 PlantUML
    std::string project_name;
};

// A project made around one new diagram, when no project is open.
struct NewSingleDiagramProjectRequest {
    std::string project_name;
    std::string extension;
    std::string content;
    int notation = 0;
    std::string parent_folder;
    std::string source;
};

// One slot per kind; a second request of a kind replaces the first until a
// dialog takes it.
struct NewDocumentRequests {
    std::optional<NewFileRequest> file;
    std::optional<NewProjectRequest> project;
    std::optional<NewSingleDiagramProjectRequest> single_diagram_project;
};

// Queues the request of the choice; an empty choice does nothing. Raises
// std::runtime_error when the starter activity document cannot be built.
void request_new_document(AppState& app, const NewFileChoice& choice, std::string_view folder,
                          std::string_view source, bool no_project);
void request_default_diagram_file(AppState& app, std::string_view folder, std::string_view source);

// Lower-case letters and digits, one "-" for each run of spaces, "-" and
// "_", then the extension; "diagram" when nothing is left.
std::string suggested_file_name(std::string_view name, std::string_view extension);

// The folder for a new document. Raises std::runtime_error when the open
// project's declared layout is invalid.
std::string resolve_new_document_path(AppState& app, NewDocumentAnchor anchor, std::string_view path);
std::string compute_new_document_folder(NewDocumentAnchor anchor, std::string_view path,
                                        std::string_view workspace_folder, const std::optional<std::string>& root,
                                        const model::DeclaredLayout& layout);
std::string documents_folder_of_root(std::string_view root, const model::DeclaredLayout& layout);

}  // namespace app
