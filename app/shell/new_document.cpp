/*
 * Turns a picked template into a request for a new document or project, and works out the folder
 * it should go in. No files are written here: the result is left in one of the three slots of
 * app.new_document_requests, for a project, a file or a single-diagram project, and a newer
 * request replaces an older one in the same slot. For the folder, resolve_new_document_path reads
 * the project state from app and compute_new_document_folder decides from its arguments.
 */
#include "app/shell/new_document.hpp"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "app/app_state.hpp"
#include "app/convert/format_conversion.hpp"
#include "app/printing/canonical_print.hpp"
#include "app/project/project_defaults.hpp"
#include "app/project/project_manifest.hpp"
#include "app/rebuild/new_document.hpp"
#include "model/canonical_yaml.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

std::string canonical_text(const model::CanonicalDocument& document) {
    return model::write_canonical_yaml(document).text;
}

// Diagram text goes in as written; a canonical document is built from the
// template's Mermaid text, falling back to a blank one.
std::string initial_content(AppState& app, const FileTemplate& file) {
    // Only YAML extensions go further, so the activity and mixed flags have no effect on the
    // content of other files.
    if (!is_yaml_path(file.extension)) return std::string(file.text);
    if (file.activity) return starter_activity_document_yaml();
    if (file.mixed) return canonical_text(project::make_blank_canonical_document(model::ViewType::Mixed));
    if (!file.text.empty()) {
        FormatConversion converted = convert_text_to_canonical("diagram.mmd", std::string(file.text), app.rng);
        // A failed conversion is not reported; it falls through to the default document below.
        if (converted.ok) return std::move(converted.text);
    }
    return project::default_document_for_notation(0).text;
}

// An empty project_root means that no project is open, which callers see as nullopt.
std::optional<std::string> active_project_root(const AppState& app) {
    if (app.project_root.empty()) return std::nullopt;
    return app.project_root;
}

}  // namespace

// Makes a lower-case file name from a display name: "Class Diagram (v2)" with ".mmd" becomes
// "class-diagram-v2.mmd". Spaces, hyphens and underscores turn into single hyphens, and other
// characters that are not ASCII letters or digits are dropped.
std::string suggested_file_name(std::string_view name, std::string_view extension) {
    std::string result;
    for (const char byte : name) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes above 127 have where char is signed.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
            result += lower;
        } else if (lower == ' ' || lower == '-' || lower == '_') {
            // Adding a hyphen only after another kind of character prevents leading and doubled
            // ones; a trailing one is removed after the loop.
            if (!result.empty() && result.back() != '-') result += '-';
        }
    }
    while (!result.empty() && result.back() == '-') result.pop_back();
    // A name such as "***" leaves nothing over, and the extension alone would make a poor file
    // name.
    if (result.empty()) result = "diagram";
    result += extension;
    return result;
}

// An empty choice is ignored. A project template fills the project slot whatever no_project says;
// a file template fills the file slot, or the single-diagram project slot when no_project is set.
void request_new_document(AppState& app, const NewFileChoice& choice, std::string_view folder,
                          std::string_view source, bool no_project) {
    if (!choice) return;
    if (const auto* project_choice = std::get_if<ProjectTemplateChoice>(&*choice)) {
        NewProjectRequest request;
        request.project_template = project_choice->project_template;
        request.parent_folder = project::folder_outside_projects(folder);
        request.notation = project_choice->notation;
        request.project_name = project_choice->project_template.name == "Blank"
                                   ? std::string("Untitled Project")
                                   : std::string(project_choice->project_template.name);
        app.new_document_requests.project = std::move(request);
        return;
    }
    const FileTemplate& file = std::get<FileTemplate>(*choice);
    // Built before the branch because both kinds of file request carry it; it is moved into
    // whichever one is made.
    std::string content = initial_content(app, file);
    if (!no_project) {
        NewFileRequest request;
        request.extension = file.extension;
        request.content = std::move(content);
        request.folder = std::string(folder);
        request.suggested_name = suggested_file_name(file.name, file.extension);
        request.source = source;
        request.activity = file.activity;
        app.new_document_requests.file = std::move(request);
        return;
    }
    NewSingleDiagramProjectRequest request;
    request.project_name = file.blank ? std::string("Untitled") : std::string(file.name);
    request.extension = std::string(file.extension);
    request.content = std::move(content);
    request.notation = project::notation_for_extension(file.extension);
    request.parent_folder = project::folder_outside_projects(folder);
    request.source = std::string(source);
    app.new_document_requests.single_diagram_project = std::move(request);
}

// Skips the templates and uses the project's default notation. Extension and content both come
// from that one value, so they match.
void request_default_diagram_file(AppState& app, std::string_view folder, std::string_view source) {
    const int notation = app.project_default_notation;
    project::DefaultDocument document = project::default_document_for_notation(notation);
    NewFileRequest request;
    request.extension = project::extension_for_notation(notation);
    request.content = std::move(document.text);
    request.folder = std::string(folder);
    request.suggested_name = "diagram" + std::string(request.extension);
    request.source = source;
    app.new_document_requests.file = std::move(request);
}

std::string documents_folder_of_root(std::string_view root, const model::DeclaredLayout& layout) {
    return (fs::path(root) / layout.documents).string();
}

// Default ignores path and gives the project's documents folder, or the workspace folder without a
// project. BesideFile uses the file's parent and InFolder the path itself. Inside a project, a
// folder that counts as hidden is replaced by the documents folder.
std::string compute_new_document_folder(NewDocumentAnchor anchor, std::string_view path,
                                        std::string_view workspace_folder, const std::optional<std::string>& root,
                                        const model::DeclaredLayout& layout) {
    if (anchor == NewDocumentAnchor::Default) {
        return root ? documents_folder_of_root(*root, layout) : std::string(workspace_folder);
    }
    std::string candidate;
    if (anchor == NewDocumentAnchor::BesideFile) {
        candidate = fs::path(path).parent_path().string();
    } else if (anchor == NewDocumentAnchor::InFolder) {
        candidate = std::string(path);
    } else if (!root) {
        // The remaining anchors have no folder of their own, so without a project the result is
        // empty.
        return {};
    }
    if (!root) return candidate;
    // Compares the path text without touching the disk, so symbolic links are not followed. With
    // root /work/p, the folder /work/p/docs gives "docs" and /work/q gives "../q".
    const fs::path relative = fs::path(candidate).lexically_relative(*root);
    // An empty result means the paths cannot be related, and a leading ".." means the folder lies
    // outside the project; both are returned as they are. The empty test must come first, since
    // begin is dereferenced after it.
    if (relative.empty() || *relative.begin() == "..") return candidate;
    if (project::is_hidden_project_path(relative.generic_string(), layout)) return documents_folder_of_root(*root, layout);
    return candidate;
}

std::string resolve_new_document_path(AppState& app, NewDocumentAnchor anchor, std::string_view path) {
    const std::optional<std::string> root = active_project_root(app);
    // The stored layout is checked only when a project is open; otherwise the default one is
    // passed and goes unused, because there is no root.
    const model::DeclaredLayout layout =
        app.project_root.empty() ? model::DeclaredLayout{} : project::require_valid_layout(app.project_layout);
    return compute_new_document_folder(anchor, path, app.workspace_root, root, layout);
}

}  // namespace app
