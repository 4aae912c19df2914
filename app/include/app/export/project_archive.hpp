#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/project/project_file_store.hpp"
#include "app/project/project_manifest.hpp"

namespace app::export_utils {

struct ArchiveEntry {
    std::string path;   // project-relative, "/" separators
    std::string bytes;
};

struct SelectedFile {
    std::string path;
    bool required = false;  // a failed read stops the export
};

struct ProjectFileSelection {
    std::vector<SelectedFile> files;
    std::vector<std::string> outside_links;    // selected paths resolving outside the project
    std::vector<std::string> directory_links;  // links to folders met while walking

    void add_file(const std::string& root, const std::string& path, bool required);
    void add_folder(const std::string& root, const std::string& folder);
};

struct ArchiveEntriesResult {
    bool ok = false;
    std::vector<ArchiveEntry> entries;
    std::string error;
};

struct ProjectArchiveResult {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

struct ArchiveWriteResult {
    bool ok = false;
    std::string error;
};

// Entry times of a project archive: 2000-01-01 00:00:00 UTC.
inline constexpr std::int64_t project_archive_entry_time = 946684800;

ProjectArchiveResult build_project_archive(const model::ProjectFileStore& store);
// Writes the archive through a temporary file renamed over the path.
ArchiveWriteResult write_project_archive_file(const model::ProjectFileStore& store, const std::string& path);
ArchiveEntriesResult collect_project_archive_entries(const model::ProjectFileStore& store);
ProjectFileSelection select_project_files(const model::ProjectFileStore& store,
                                          const project::ProjectManifest& manifest);
std::optional<std::string> read_archive_file(const model::ProjectFileStore& store, const SelectedFile& file);
bool reads_from_disk(std::string_view path, const model::DeclaredLayout& layout);
bool is_local_state_path(std::string_view path);
std::string default_project_archive_name(std::string_view root);

// Whole file, byte for byte; empty when it cannot be opened.
std::optional<std::string> read_file_bytes(const std::string& path);
std::string join_message(std::string_view message, std::string_view subject);
// At most three paths, then " (+N more)".
std::string summarize_paths(const std::vector<std::string>& paths);

// Deflated entries in list order, stamped with the given time; empty on failure.
std::vector<std::uint8_t> zip_entries(const std::vector<ArchiveEntry>& entries, std::int64_t entry_time);

}  // namespace app::export_utils
