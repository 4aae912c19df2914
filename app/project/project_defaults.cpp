/*
 * Ties notation numbers to extensions, names and starter texts, and holds the rules for where a
 * project begins and which of its paths are hidden. The notation functions share one numbering, 1
 * for Mermaid, 2 for PlantUML and anything else for YAML, and must be changed together. The
 * project searches walk up from a folder and test each level for a manifest file.
 */
#include "app/project/project_defaults.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include "model/canonical_yaml.hpp"
#include "model/id_allocator.hpp"

namespace app::project {

namespace fs = std::filesystem;

std::string_view extension_for_notation(int notation) noexcept {
    switch (notation) {
        case 1: return ".mmd";
        case 2: return ".puml";
        default: return ".yaml";
    }
}

std::string_view notation_name(int notation) noexcept {
    switch (notation) {
        case 1: return "mermaid";
        case 2: return "plantuml";
        default: return "yaml";
    }
}

// Matches exact lower-case spellings only: ".MMD" and ".plantuml" give 0, the same as ".yaml".
int notation_for_extension(std::string_view extension) noexcept {
    if (extension == ".mmd") return 1;
    if (extension == ".puml") return 2;
    return 0;
}

model::CanonicalDocument make_blank_canonical_document(model::ViewType type) {
    model::CanonicalDocument document;
    const auto new_id = model::make_id_generator(document, nullptr);
    const std::string name = model::view_type_name(type);
    document.id = new_id("document");
    model::View view;
    view.id = new_id("view");
    view.type = type;
    view.name = name;
    document.add_view(std::move(view));
    return document;
}

DefaultDocument default_document_for_notation(int notation) {
    DefaultDocument result;
    result.extension = std::string(extension_for_notation(notation));
    switch (notation) {
        case 1: result.text = "graph TD\n"; break;
        case 2: result.text = "@startuml\n@enduml\n"; break;
        // The YAML starter comes from the canonical writer, so it follows that format without a
        // second copy kept here.
        default: result.text = model::write_canonical_yaml(make_blank_canonical_document(model::ViewType::Generic)).text;
    }
    return result;
}

namespace {

bool holds_manifest(const fs::path& folder) {
    std::error_code ec;
    // With the error_code overload a failed lookup reads as false instead of throwing.
    return fs::is_regular_file(folder / ".korvane" / "project.yaml", ec);
}

// Compares whole path components: "model/a.yaml" is below "model", but "models/a.yaml" is not,
// because the character after the prefix must be '/'. An empty folder name contains nothing.
bool below(std::string_view path, std::string_view folder) noexcept {
    if (folder.empty()) return false;
    if (path == folder) return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

// Finds the nearest project, the folder itself included. The walk ends at the root, where the
// parent equals the path, at an empty path, or after 256 levels.
std::optional<std::string> find_project_root(std::string_view folder) {
    fs::path at(folder);
    for (int depth = 0; depth < 256 && !at.empty(); ++depth) {
        if (holds_manifest(at)) return at.string();
        fs::path parent = at.parent_path();
        if (parent == at) break;
        at = std::move(parent);
    }
    return std::nullopt;
}

// Looks for the outermost project, not the nearest, and returns the folder above it: if "/a" and
// "/a/b/c" both hold manifests, "/a/b/c" gives "/". Without a project the input comes back
// unchanged, even when it names a file.
std::string folder_outside_projects(std::string_view folder) {
    const fs::path start(folder);
    std::error_code ec;
    fs::path at = fs::is_directory(start, ec) ? start : start.parent_path();
    std::optional<fs::path> outermost;
    // parent_path reaches a fixed point at the root (or at an empty path).
    while (!at.empty()) {
        if (holds_manifest(at)) outermost = at;
        fs::path parent = at.parent_path();
        if (parent == at) break;
        at = std::move(parent);
    }
    if (!outermost) return std::string(folder);
    return outermost->parent_path().string();
}

// The documents folder is not hidden. The comparison is plain text, so the path must be relative
// to the root and use '/'.
bool is_hidden_project_path(std::string_view relative_path, const model::DeclaredLayout& layout) noexcept {
    return below(relative_path, ".korvane") || below(relative_path, layout.model) ||
           below(relative_path, layout.dependencies);
}

}  // namespace app::project
