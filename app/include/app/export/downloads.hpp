#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/export/project_archive.hpp"
#include "app/reading/include_reader.hpp"

namespace app::export_utils {

struct DownloadPayload {
    std::vector<std::uint8_t> bytes;
    std::string suggested_name;
    std::string mime_type;
};

// Exact, case-sensitive match of an extension with its dot; never empty.
std::string_view mime_type_for_extension(std::string_view extension);

std::optional<DownloadPayload> make_file_download(IFileProvider& provider, const std::string& path);
std::optional<DownloadPayload> make_folder_download(IFileProvider& provider, const std::string& folder);
// The files below folder, named relative to it, in scan order.
std::vector<ArchiveEntry> collect_folder_files(IFileProvider& provider, const std::string& folder);
// Entries stamped with the current time; empty on failure.
std::vector<std::uint8_t> zip_files_in_memory(const std::vector<ArchiveEntry>& entries);

}  // namespace app::export_utils
