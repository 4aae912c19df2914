/*
 * Packs a project into a zip archive in memory and can write it to a file. The manifest is read
 * and parsed first, then the files to carry are selected, sorted by path and read, and the entries
 * are compressed with one shared time stamp. Paths that leave the project and links to folders
 * stop the build, as does a required file that cannot be read; a missing optional file is left
 * out. Error text from an inner stage is passed up unchanged, and entries or bytes count only when
 * ok is true.
 */
#include "app/export/project_archive.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <zip.h>

#include "app/reading/include_reader.hpp"
#include "util/read_whole_file.hpp"
#include "util/write_file_atomic.hpp"

namespace fs = std::filesystem;

namespace app::export_utils {

namespace {

constexpr std::string_view manifest_path = ".korvane/project.yaml";
// The closing slash keeps a name such as ".korvane/local.yaml" from matching.
constexpr std::string_view local_state_prefix = ".korvane/local/";

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::string joined(const std::string& root, std::string_view relative) {
    // An absolute second path replaces the root, so "/p" and "/x/a" give "/x/a"; add_file tests
    // the result against the root.
    return (fs::path(root) / fs::path(relative)).string();
}

// Reads a whole libzip source into bytes; empty on failure.
std::vector<std::uint8_t> source_bytes(zip_source_t* source) {
    std::vector<std::uint8_t> bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is meaningful only when its valid bit is set.
    if (zip_source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return bytes;
    if (zip_source_open(source) != 0) return bytes;
    bytes.resize(static_cast<std::size_t>(stat.size));
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    // A short read would leave zeros at the end of the buffer, so it counts as a failure.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) bytes.clear();
    return bytes;
}

}  // namespace

// Returns no bytes both for an empty list and for a failure. The archive is written into a libzip
// memory buffer and copied out after closing.
std::vector<std::uint8_t> zip_entries(const std::vector<ArchiveEntry>& entries, std::int64_t entry_time) {
    if (entries.empty()) return {};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (buffer == nullptr) return {};
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(buffer);
        return {};
    }
    // zip_close and zip_discard drop the archive's reference to the buffer. This extra one keeps
    // it alive for source_bytes and is released at the end.
    zip_source_keep(buffer);
    bool added = true;
    for (const ArchiveEntry& entry : entries) {
        // The last argument 0 means libzip does not own the bytes. It reads them in zip_close, so
        // entries must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            data == nullptr ? -1 : zip_file_add(archive, entry.path.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes ownership only when it succeeds.
            if (data != nullptr) zip_source_free(data);
            added = false;
            break;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 6) != 0 ||
            zip_file_set_mtime(archive, at, static_cast<time_t>(entry_time), 0) != 0) {
            added = false;
            break;
        }
    }
    std::vector<std::uint8_t> bytes;
    if (!added) {
        zip_discard(archive);
    } else if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
    } else {
        bytes = source_bytes(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

std::optional<std::string> read_file_bytes(const std::string& path) {
    util::FileReadResult file = util::read_whole_file(path);
    if (!file.ok()) return std::nullopt;
    return std::move(file.bytes);
}

std::string join_message(std::string_view message, std::string_view subject) {
    std::string text;
    text.reserve(message.size() + subject.size());
    text.append(message);
    text.append(subject);
    return text;
}

std::string summarize_paths(const std::vector<std::string>& paths) {
    std::string text;
    // Five paths a to e give "a, b, c (+2 more)".
    const std::size_t shown = std::min<std::size_t>(paths.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += ", ";
        text += paths[i];
    }
    if (paths.size() > shown) text += " (+" + std::to_string(paths.size() - shown) + " more)";
    return text;
}

bool is_local_state_path(std::string_view path) { return starts_with(path, local_state_prefix); }

// Picks out the files that read_archive_file takes from the disk instead of through store.read.
bool reads_from_disk(std::string_view path, const model::DeclaredLayout& layout) {
    if (path == ".korvane/lock.yaml") return true;
    const std::string_view folder = layout.dependencies;
    // With the folder "deps", "deps/a.yaml" matches and "deps-old/a.yaml" does not. The length
    // test keeps the index in range.
    return path.size() > folder.size() && starts_with(path, folder) && path[folder.size()] == '/';
}

void ProjectFileSelection::add_file(const std::string& root, const std::string& path, bool required) {
    // Paths under the local state prefix are dropped silently, even when the manifest lists them
    // as documents.
    if (path.empty() || is_local_state_path(path)) return;
    if (path_is_within(joined(root, path), root))
        files.push_back({path, required});
    else
        outside_links.push_back(path);
}

void ProjectFileSelection::add_folder(const std::string& root, const std::string& folder) {
    const fs::path base = fs::path(root) / fs::path(folder);
    if (!path_is_within(base.string(), root)) {
        outside_links.push_back(folder);
        return;
    }
    std::error_code ec;
    // A folder that does not exist sets ec, so the loop is skipped and nothing is added.
    fs::recursive_directory_iterator it(base, fs::directory_options::none, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Names are relative to the root with forward slashes: a/b.yaml below the folder "model"
        // becomes "model/a/b.yaml".
        const std::string name = folder + "/" + it->path().lexically_relative(base).generic_string();
        std::error_code type_ec;
        // own describes the entry itself and target what it leads to. The iterator does not
        // descend into linked folders, so these are recorded for the caller to refuse. A linked
        // file goes through add_file and its test against the root.
        const fs::file_status own = it->symlink_status(type_ec);
        if (type_ec) continue;
        const fs::file_status target = it->status(type_ec);
        if (fs::is_symlink(own)) {
            if (!type_ec && fs::is_directory(target)) directory_links.push_back(name);
            else if (!type_ec && fs::is_regular_file(target)) add_file(root, name, true);
            continue;
        }
        if (fs::is_regular_file(own)) add_file(root, name, true);
    }
}

ProjectFileSelection select_project_files(const model::ProjectFileStore& store,
                                          const project::ProjectManifest& manifest) {
    const std::string& root = store.root;
    const model::DeclaredLayout& layout = store.layout;
    ProjectFileSelection selection;
    selection.files.reserve(manifest.documents.size() + 8);
    for (const std::string& document : manifest.documents) selection.add_file(root, document, true);
    selection.add_file(root, model::elements_registry_path(layout.model), false);
    selection.add_file(root, model::relationships_registry_path(layout.model), false);
    selection.add_file(root, ".korvane/share.yaml", false);
    selection.add_file(root, ".korvane/lock.yaml", false);
    selection.add_folder(root, layout.model);
    selection.add_folder(root, ".korvane/layout");
    selection.add_folder(root, layout.dependencies);
    for (const std::string& document : project::find_unlisted_documents(manifest.documents, root, layout).unlisted)
        selection.add_file(root, document, true);

    auto& files = selection.files;
    // For equal paths the required entry sorts first, and unique keeps the first. "m/x" added once
    // as optional and once as required therefore leaves one required entry, so an optional
    // registry that the folder walk also finds becomes required.
    std::sort(files.begin(), files.end(), [](const SelectedFile& a, const SelectedFile& b) {
        if (a.path != b.path) return a.path < b.path;
        return a.required && !b.required;
    });
    files.erase(std::unique(files.begin(), files.end(),
                            [](const SelectedFile& a, const SelectedFile& b) { return a.path == b.path; }),
                files.end());
    return selection;
}

std::optional<std::string> read_archive_file(const model::ProjectFileStore& store, const SelectedFile& file) {
    if (reads_from_disk(file.path, store.layout)) {
        // This branch goes straight to the disk, so the path is checked before it is resolved.
        if (!model::is_safe_relative_path(file.path)) return std::nullopt;
        return read_file_bytes(store.resolve(file.path));
    }
    return store.read(file.path);
}

ArchiveEntriesResult collect_project_archive_entries(const model::ProjectFileStore& store) {
    ArchiveEntriesResult result;
    const auto manifest_text = store.read(manifest_path);
    if (!manifest_text) {
        result.error = join_message("not an Korvane project (cannot read ", std::string(manifest_path) + ")");
        return result;
    }
    const auto manifest = project::try_parse_manifest(*manifest_text);
    if (!manifest) {
        result.error = "the project manifest is not valid YAML";
        return result;
    }
    // Must precede the selection, which walks the folders this layout names.
    if (const std::string layout_error = project::layout_error(store.layout); !layout_error.empty()) {
        result.error = join_message("the project's declared layout is invalid: ", layout_error);
        return result;
    }
    const ProjectFileSelection selection = select_project_files(store, *manifest);
    if (!selection.outside_links.empty()) {
        result.error = join_message("the project links to files outside it, which the archive must not carry: ",
                                    summarize_paths(selection.outside_links));
        return result;
    }
    if (!selection.directory_links.empty()) {
        result.error = join_message("the project contains directory links the archive cannot carry: ",
                                    summarize_paths(selection.directory_links));
        return result;
    }
    result.entries.reserve(selection.files.size() + 1);
    result.entries.push_back({std::string(manifest_path), *manifest_text});
    std::vector<std::string> unavailable;
    for (const SelectedFile& file : selection.files) {
        // The manifest is already the first entry, with the text that was parsed; a selected copy
        // would put it in the archive twice.
        if (file.path == manifest_path) continue;
        if (auto bytes = read_archive_file(store, file))
            result.entries.push_back({file.path, std::move(*bytes)});
        else if (file.required)
            unavailable.push_back(file.path);
    }
    if (!unavailable.empty()) {
        result.entries.clear();
        result.error = join_message("the project is not fully available on this device: ", summarize_paths(unavailable));
        return result;
    }
    result.ok = true;
    return result;
}

ProjectArchiveResult build_project_archive(const model::ProjectFileStore& store) {
    ProjectArchiveResult result;
    ArchiveEntriesResult entries = collect_project_archive_entries(store);
    if (!entries.ok) {
        result.error = std::move(entries.error);
        return result;
    }
    result.bytes = zip_entries(entries.entries, project_archive_entry_time);
    // The entry list holds at least the manifest, so no bytes can only mean that zipping failed.
    if (result.bytes.empty()) {
        result.error = "cannot build archive";
        return result;
    }
    result.ok = true;
    return result;
}

ArchiveWriteResult write_project_archive_file(const model::ProjectFileStore& store, const std::string& path) {
    ArchiveWriteResult result;
    ProjectArchiveResult archive = build_project_archive(store);
    if (!archive.ok) {
        result.error = std::move(archive.error);
        return result;
    }
    // The archive is complete in memory before the destination is touched, so a failed build
    // leaves an existing file as it was. The view borrows from archive.bytes.
    const std::string_view bytes(reinterpret_cast<const char*>(archive.bytes.data()), archive.bytes.size());
    if (!util::write_file_atomic(path, bytes, util::FileModePolicy::keep_or_umask).ok) {
        result.error = join_message("cannot write ", path);
        return result;
    }
    result.ok = true;
    return result;
}

std::string default_project_archive_name(std::string_view root) {
    fs::path path(root);
    // A trailing slash leaves no file name: "/home/demo/" becomes "/home/demo" and gives
    // "demo.zip". The roots "/" and "." and an empty one end up as "project.zip".
    if (path.has_filename() == false && path.has_parent_path()) path = path.parent_path();
    std::string name = path.filename().string();
    if (name.empty() || name == "/" || name == "." || name == "..") return "project.zip";
    return name + ".zip";
}

}  // namespace app::export_utils
