/*
 * Packs a single file or a whole folder into a download payload with bytes, a suggested name and a
 * MIME type. Files are read through the provider; a folder is collected into entries with relative
 * paths and then zipped in memory. Failure is reported as an empty optional.
 */
#include "app/export/downloads.hpp"

#include <ctime>
#include <utility>

namespace app::export_utils {

namespace {

std::string_view last_component(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// From the last dot on; none for a name without one or a hidden file.
std::string_view extension_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot);
}

}  // namespace

// Matches exactly, with the dot and in lower case, so ".PNG" or an empty extension gets the
// generic binary type.
std::string_view mime_type_for_extension(std::string_view extension) {
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {".md", "text/markdown"},       {".mmd", "text/plain"},        {".puml", "text/plain"},
        {".yaml", "text/yaml"},         {".json", "application/json"}, {".drawio", "application/xml"},
        {".zip", "application/zip"},    {".png", "image/png"},         {".svg", "image/svg+xml"},
    };
    for (const auto& [known, type] : table)
        if (known == extension) return type;
    return "application/octet-stream";
}

std::optional<DownloadPayload> make_file_download(IFileProvider& provider, const std::string& path) {
    auto file = provider.read_file(path);
    // A missing file and a read error both give no download, but an empty file gives a payload
    // without bytes.
    if (!file || !file->read_error.empty()) return std::nullopt;
    DownloadPayload payload;
    payload.bytes.assign(file->content.begin(), file->content.end());
    const std::string_view name = last_component(path);
    payload.suggested_name = std::string(name);
    payload.mime_type = std::string(mime_type_for_extension(extension_of(name)));
    return payload;
}

std::vector<ArchiveEntry> collect_folder_files(IFileProvider& provider, const std::string& folder) {
    std::vector<ArchiveEntry> entries;
    if (folder.empty()) return entries;
    // The closing slash keeps siblings out: for "docs", the prefix "docs/" does not match
    // "docs2/a.md".
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    for (const FileRecord& record : provider.scan()) {
        if (record.is_directory || record.path.compare(0, prefix.size(), prefix) != 0) continue;
        // Files that cannot be read are left out, and the rest are still collected. Paths lose the
        // prefix, so "docs/img/a.png" is stored as "img/a.png".
        if (auto file = provider.read_file(record.path); file && file->read_error.empty())
            entries.push_back({record.path.substr(prefix.size()), std::move(file->content)});
    }
    return entries;
}

std::vector<std::uint8_t> zip_files_in_memory(const std::vector<ArchiveEntry>& entries) {
    return zip_entries(entries, static_cast<std::int64_t>(std::time(nullptr)));
}

std::optional<DownloadPayload> make_folder_download(IFileProvider& provider, const std::string& folder) {
    const std::vector<ArchiveEntry> entries = collect_folder_files(provider, folder);
    // No readable files means no download, not an empty archive.
    if (entries.empty()) return std::nullopt;
    DownloadPayload payload;
    payload.bytes = zip_files_in_memory(entries);
    if (payload.bytes.empty()) return std::nullopt;
    payload.suggested_name = std::string(last_component(folder)) + ".zip";
    payload.mime_type = "application/zip";
    return payload;
}

}  // namespace app::export_utils
