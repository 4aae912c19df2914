/*
 * Opens a project folder by checking its manifest and then pointing the application state at it.
 * The root given to open_project_root also goes to a new file provider, which refuses reads
 * outside it. Failure is reported as a message, success as an empty string.
 */
#include "app/project/project_root.hpp"

#include <filesystem>
#include <system_error>

#include "app/app_state.hpp"
#include "app/project/directory_file_provider.hpp"
#include "app/project/project_manifest.hpp"
#include "util/read_whole_file.hpp"

namespace app {

namespace fs = std::filesystem;

namespace project {

std::optional<FileRecord> FolderFileProvider::read_file(const std::string& path) {
    if (!path_is_within(path, root_)) return std::nullopt;
    return read_file_record(path, path);
}

std::optional<std::string> normalize_root_path(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) return std::nullopt;
    // "/a/b/../c/" normalises to "/a/c/", then the loop trims it to "/a/c". The size test keeps a
    // bare "/" intact.
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace project

std::string open_project_root(AppState& app, const std::string& root) {
    const fs::path manifest_path = fs::path(root) / ".korvane" / "project.yaml";
    const util::FileReadResult manifest = util::read_whole_file(manifest_path.string());
    if (!manifest.ok()) return manifest_path.string() + " " + manifest.message;
    const std::optional<project::ProjectManifest> parsed = project::try_parse_manifest(manifest.bytes);
    if (!parsed) return "the project manifest cannot be read";
    // Assignments start after the manifest has parsed, so a failed open leaves the state as it
    // was.
    app.project_root = root;
    app.project_name = parsed->name;
    app.project_layout = parsed->layout;
    app.reading_host.project_root = root;
    app.reading_host.file_provider = std::make_unique<project::FolderFileProvider>(root);
    return {};
}

}  // namespace app
