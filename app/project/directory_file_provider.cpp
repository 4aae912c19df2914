/*
 * Reads single files and lists the tree below a root directory, turning both into FileRecord
 * values. A single read must pass two path checks before the disk is touched; the scan fills in
 * names and kinds but loads no bytes.
 */
#include "app/project/directory_file_provider.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/project/project_file_store.hpp"
#include "util/read_whole_file.hpp"

namespace fs = std::filesystem;

namespace app::project {

// Only a missing file gives nullopt. A directory or a failed read still gives a record, whose flag
// or message tells the caller what happened.
std::optional<FileRecord> read_file_record(const std::string& path, const std::string& file_system_path) {
    util::FileReadResult read = util::read_whole_file(file_system_path);
    if (read.error == util::FileReadError::not_found) return std::nullopt;
    FileRecord record{path, fs::path(file_system_path).filename().string(), std::move(read.bytes)};
    record.is_directory = read.error == util::FileReadError::is_directory;
    record.read_error = std::move(read.message);
    return record;
}

std::optional<FileRecord> DirectoryFileProvider::read_file(const std::string& path) {
    if (!model::is_safe_relative_path(path)) return std::nullopt;
    const fs::path full = fs::path(root_) / path;
    // Tests the joined path against the root as well, since the check above sees only the relative
    // path.
    if (!path_is_within(full.string(), root_)) return std::nullopt;
    return read_file_record(path, full.string());
}

std::vector<FileRecord> DirectoryFileProvider::scan() {
    std::vector<FileRecord> records;
    const fs::path base(root_);
    std::error_code ec;
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    // An error while stepping ends the walk, and the records gathered so far are still returned.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code type_ec;
        FileRecord record;
        record.path = it->path().lexically_relative(base).generic_string();
        record.name = it->path().filename().string();
        record.is_directory = it->is_directory(type_ec);
        if (!record.is_directory && !it->is_regular_file(type_ec)) continue;
        records.push_back(std::move(record));
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(records.begin(), records.end(), [](const FileRecord& a, const FileRecord& b) { return a.path < b.path; });
    return records;
}

}  // namespace app::project
