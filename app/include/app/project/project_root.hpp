#pragma once

// A project's folder: its root path, and opening it as the workspace's project.

#include <optional>
#include <string>
#include <string_view>

#include "app/reading/include_reader.hpp"

namespace app {

struct AppState;

namespace project {

// Files by absolute path, inside one folder.
class FolderFileProvider final : public IFileProvider {
public:
    explicit FolderFileProvider(std::string root) : root_(std::move(root)) {}

    std::optional<FileRecord> read_file(const std::string& path) override;

private:
    std::string root_;
};

// Absolute, lexically normal, without trailing separators ("/" stays); none
// for an empty path or one whose absolute form cannot be made.
std::optional<std::string> normalize_root_path(std::string_view path);

}  // namespace project

// Opens the folder as the workspace's project when its manifest reads:
// empty then, else the reason it did not open.
std::string open_project_root(AppState& app, const std::string& root);

}  // namespace app
