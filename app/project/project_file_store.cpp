/*
 * Gives file access by project-relative path: the path is checked, joined with the root and handed
 * to a function held by the store. Whoever sets up the store thus decides how bytes are read,
 * written and removed. A refused path or an unset function ends in nullopt or false, not in an
 * exception.
 */
#include "app/project/project_file_store.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace model {

// Works on the text alone and does not look at the disk. Because the path is normalised first,
// "a/../b" passes as "b", while "a/../../b" becomes "../b" and is refused.
bool is_safe_relative_path(std::string_view path) {
    if (path.empty()) return false;
    const fs::path p(path);
    if (p.has_root_directory() || p.has_root_name()) return false;
    const fs::path normal = p.lexically_normal();
    return std::none_of(normal.begin(), normal.end(), [](const fs::path& part) { return part == ".."; });
}

std::string elements_registry_path(std::string_view folder) { return std::string(folder) + "/elements.yaml"; }

std::string relationships_registry_path(std::string_view folder) {
    return std::string(folder) + "/relationships.yaml";
}

// Joins without any check; read, write_file and remove_file test the path before they call it.
std::string ProjectFileStore::resolve(std::string_view relative_path) const {
    return (fs::path(root) / fs::path(relative_path)).string();
}

std::optional<std::string> ProjectFileStore::read(std::string_view relative_path) const {
    if (!is_safe_relative_path(relative_path) || !read_function) return std::nullopt;
    return read_function(resolve(relative_path));
}

bool ProjectFileStore::write_file(std::string_view relative_path, std::string_view bytes) const {
    if (!is_safe_relative_path(relative_path) || !write_function) return false;
    const std::string full = resolve(relative_path);
    std::error_code ec;
    // The error is not looked at here; the write function alone decides the result.
    fs::create_directories(fs::path(full).parent_path(), ec);
    // Told before the write, while the old file is still in place, so it also hears of writes that
    // then fail.
    if (write_observer) write_observer(std::string(relative_path));
    return write_function(full, bytes);
}

bool ProjectFileStore::remove_file(std::string_view relative_path) const {
    if (!is_safe_relative_path(relative_path) || !remove_function) return false;
    return remove_function(resolve(relative_path));
}

// Returns a changed copy with the same root and functions; this store stays as it is.
ProjectFileStore ProjectFileStore::with_layout(DeclaredLayout declared) const {
    ProjectFileStore copy = *this;
    copy.layout = std::move(declared);
    return copy;
}

ProjectFileStore ProjectFileStore::with_write_observer(WriteObserver observer) const {
    ProjectFileStore copy = *this;
    copy.write_observer = std::move(observer);
    return copy;
}

}  // namespace model
