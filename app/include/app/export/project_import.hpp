#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/project/project_file_store.hpp"
#include "app/project/project_manifest.hpp"

struct zip;

namespace app::export_utils {

inline constexpr std::size_t max_archive_entries = 10000;
inline constexpr std::uint64_t max_entry_bytes = 32ull << 20;
inline constexpr std::uint64_t max_archive_bytes = 256ull << 20;
inline constexpr std::string_view import_staging_suffix = ".zip_import_staging";

struct ProjectImportResult {
    bool ok = false;
    std::string message;  // empty when ok
};

struct ImportEntry {
    std::uint32_t index = 0;
    std::string target;  // path inside the staging folder
    std::string name;    // as stored in the archive
    std::uint64_t size = 0;  // declared uncompressed size
};

struct ImportEntriesResult {
    bool ok = false;
    std::string message;
    std::vector<ImportEntry> entries;
};

struct StagedProjectResult {
    bool ok = false;
    std::string message;
    project::ProjectManifest manifest;
};

// Files written beside the store; removed, last first, unless committed.
struct PlainFileWrites {
    std::vector<std::string> paths;
    bool committed = false;
    PlainFileWrites() = default;
    PlainFileWrites(const PlainFileWrites&) = delete;
    PlainFileWrites& operator=(const PlainFileWrites&) = delete;
    ~PlainFileWrites();
};

// A folder below root named for the archive; a name whose staging folder
// exists counts as taken too.
std::string choose_import_folder(const std::string& root, const std::string& archive_path,
                                 const std::function<bool(const std::string&)>& is_taken);
ProjectImportResult import_project_archive(const std::string& archive_path, const model::ProjectFileStore& target,
                                           const std::vector<std::string>& taken_ids);

std::string printable_entry_name(std::string_view name);
// "a//./b/../c" becomes "a/c"; lexical only.
std::string normalize_entry_name(std::string_view name);
ImportEntriesResult scan_archive_entries(zip* archive, std::uint64_t count, const std::string& staging);
ProjectImportResult resolve_entry_paths(ImportEntriesResult& scan, const std::string& staging);
bool is_local_state_entry(const std::string& staging, const ImportEntry& entry);

StagedProjectResult check_staged_project(const std::string& staging);
std::optional<std::string> find_non_utf8_file(const std::string& folder);
// Ids are compared case-folded.
ProjectImportResult reassign_project_id(const std::string& staging, const project::ProjectManifest& manifest,
                                        const std::vector<std::string>& taken_ids);
ProjectImportResult commit_staged_project(const std::string& staging, const model::ProjectFileStore& target);

}  // namespace app::export_utils
