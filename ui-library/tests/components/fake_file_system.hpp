/*
 * Answers file system queries from a map of listings and a set of file paths, so dialog code can
 * run without touching the disk. Tests fill both through add_dir() and fail_dir(); lookups use the
 * exact path text, and the calls that read, write or create return fixed results.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/assets/file_system.hpp"

namespace ui2_test {

// Directories and files held in memory; listings come back as stored.
class FakeFileSystem final : public ui2::fs::IFileSystem {
public:
    // Keys are not normalised: "/d" and "/d/" are different directories.
    std::map<std::string, ui2::fs::ListDirectoryResult> dirs;
    std::set<std::string> files;  // full paths that exist
    std::string home;
    std::string cwd;
    // Counts list_directory() calls, failed ones included; mutable because that method is const.
    mutable int listings = 0;

    // Subdirectory entries do not become keys of `dirs`, so each needs its own add_dir(). The root
    // is handled apart to give "/x" and not "//x".
    void add_dir(const std::string& path, std::vector<ui2::fs::DirectoryEntry> entries) {
        dirs[path].entries = std::move(entries);
        for (const auto& e : dirs[path].entries) {
            if (!e.is_directory) files.insert(path == "/" ? "/" + e.name : path + "/" + e.name);
        }
    }
    // Replaces any earlier listing. The path still counts as a directory, since is_directory()
    // only looks for the key.
    void fail_dir(const std::string& path, ui2::fs::FsStatus status, std::string message = {}) {
        dirs[path] = {status, {}, std::move(message)};
    }

    bool file_exists(std::string_view path) const override { return files.count(std::string(path)) != 0; }
    ui2::fs::ReadFileResult read_file(std::string_view) const override { return {}; }
    std::string base_path(std::string*) const override { return {}; }
    std::string pref_path(std::string_view, std::string_view, std::string*) const override { return {}; }
    bool create_directories(std::string_view, std::string*) const override { return true; }
    bool write_file(std::string_view, const std::vector<uint8_t>&, std::string*) const override { return true; }
    ui2::fs::ListDirectoryResult list_directory(std::string_view path) const override {
        ++listings;
        const auto it = dirs.find(std::string(path));
        if (it == dirs.end()) return {ui2::fs::FsStatus::NotFound, {}, {}};
        return it->second;
    }
    bool is_directory(std::string_view path) const override { return dirs.count(std::string(path)) != 0; }
    std::string home_directory() const override { return home; }
    std::string current_directory() const override { return cwd; }
};

inline ui2::fs::DirectoryEntry dir_entry(std::string name, int64_t modified = 0) {
    return {std::move(name), true, 0, modified};
}
inline ui2::fs::DirectoryEntry file_entry(std::string name, uint64_t size = 1, int64_t modified = 0) {
    return {std::move(name), false, size, modified};
}

}  // namespace ui2_test
