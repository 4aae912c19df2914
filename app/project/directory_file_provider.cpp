#include "app/project/directory_file_provider.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/project/project_file_store.hpp"

namespace fs = std::filesystem;

namespace app::project {

std::optional<FileRecord> DirectoryFileProvider::read_file(const std::string& path) {
    if (!model::is_safe_relative_path(path)) return std::nullopt;
    const fs::path full = fs::path(root_) / path;
    if (!path_is_within(full.string(), root_)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return FileRecord{path, full.filename().string(), std::move(bytes)};
}

std::vector<FileRecord> DirectoryFileProvider::scan() {
    std::vector<FileRecord> records;
    const fs::path base(root_);
    std::error_code ec;
    fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code type_ec;
        FileRecord record;
        record.path = it->path().lexically_relative(base).generic_string();
        record.name = it->path().filename().string();
        record.is_directory = it->is_directory(type_ec);
        if (!record.is_directory && !it->is_regular_file(type_ec)) continue;
        records.push_back(std::move(record));
    }
    std::sort(records.begin(), records.end(), [](const FileRecord& a, const FileRecord& b) { return a.path < b.path; });
    return records;
}

}  // namespace app::project
