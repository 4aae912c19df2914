/*
 * Keeps diagrams as plain files. Reads and writes go through the util file helpers, while moves
 * and removals go through two functions in namespace app that first look at what is on disk and
 * refuse when that cannot be told. A successful write that yields a version is queued as a record
 * until the caller takes the queue. Failures come back as false, nullopt or a shorter list, so
 * callers get no reason with them.
 */
#include "app/storage/file_storage_backend.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <utility>

#include "util/read_whole_file.hpp"
#include "util/write_file_atomic.hpp"

namespace app::storage {

namespace fs = std::filesystem;

namespace {

// New documents are readable by everyone and writable by their owner.
constexpr unsigned kNewDocumentPermissions = 0644;

// A variable set to an empty value counts as unset, so an empty CHAT_HISTORY_DIR falls through to
// HOME.
const char* non_empty_env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

FileStorageBackend::FileStorageBackend(std::string root) : root_(std::move(root)) {}

// Only the address of calls is kept, so that object must outlive the backend.
FileStorageBackend::FileStorageBackend(std::string root, const util::FileSystemCalls& calls)
    : root_(std::move(root)), calls_(&calls) {}

bool FileStorageBackend::create_file(std::string_view path, std::string_view content) {
    const std::string target(path);
    const util::FileWriteOutcome outcome =
        calls_ ? util::create_file_exclusive(target, content, {}, kNewDocumentPermissions, *calls_)
               : util::create_file_exclusive(target, content, {}, kNewDocumentPermissions);
    return outcome.ok;
}

bool FileStorageBackend::write_file(std::string_view path, std::string_view content) {
    const std::string target(path);
    const util::FileWriteOutcome outcome =
        calls_ ? util::write_file_atomic(target, content, util::FileModePolicy::keep, {}, *calls_)
               : util::write_file_atomic(target, content, util::FileModePolicy::keep);
    // A write that succeeds without a version still returns true but leaves no record.
    if (outcome.ok && !outcome.version.empty()) {
        write_records_.push_back({target, std::string(content), outcome.previous_version, outcome.version});
    }
    return outcome.ok;
}

// The exchange leaves an empty queue behind, so a record is handed out once.
std::vector<StorageWriteRecord> FileStorageBackend::take_write_records() { return std::exchange(write_records_, {}); }

std::optional<std::string> FileStorageBackend::read_file(std::string_view path) const {
    util::FileReadResult read = util::read_whole_file(std::string(path));
    if (!read.ok()) return std::nullopt;
    // The bytes are a member of a local, which a plain return would copy; the move avoids that for
    // large files.
    return std::move(read.bytes);
}

std::vector<std::string> FileStorageBackend::list_diagram_files(const std::string& folder) const {
    std::vector<std::string> files;
    if (folder.empty()) return files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error midway ends the loop with
    // the names found so far.
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec) || it->path().extension() != ".mmd") continue;
        files.push_back(it->path().string());
    }
    return files;
}

bool FileStorageBackend::rename_diagram(std::string_view from, std::string_view to) {
    return move_path_if_free(std::string(from), std::string(to));
}

bool FileStorageBackend::remove_file(std::string_view path) { return remove_existing_path(std::string(path)); }

bool FileStorageBackend::is_path_free(std::string_view path) const {
    std::error_code ec;
    // The link itself is examined, so a dangling link occupies its path. A path that cannot be
    // examined has another type than not_found and counts as taken.
    return fs::symlink_status(fs::path(path), ec).type() == fs::file_type::not_found;
}

std::string storage_root_directory() {
    if (const char* root = non_empty_env("CHAT_HISTORY_DIR")) return root;
    const char* home = non_empty_env("HOME");
    if (home == nullptr) return {};
    const fs::path root = fs::path(home) / ".korvane-ide" / "diagrams";
    // Failure to create the folder is ignored here: the path is returned anyway, and later file
    // operations report the failure.
    std::error_code ignored;
    fs::create_directories(root, ignored);
    return root.string();
}

std::unique_ptr<IStorageBackend> make_storage_backend() {
    return std::make_unique<FileStorageBackend>(storage_root_directory());
}

}  // namespace app::storage

namespace app {

namespace fs = std::filesystem;

namespace {

// Whether anything, a dangling link included, is at the path; nothing when
// that cannot be told.
std::optional<bool> something_at(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // Tested before ec, because a missing path may set the error code as well and would then look
    // like an unknown state.
    if (status.type() == fs::file_type::not_found) return false;
    if (ec) return std::nullopt;
    return true;
}

}  // namespace

bool move_path_if_free(const std::string& from, const std::string& to) {
    // An unknown answer equals neither true nor false, so it refuses the move on both sides.
    if (something_at(from) != true || something_at(to) != false) return false;
    const fs::path target(to);
    std::error_code ec;
    // A rename does not create folders, so the target's parent must exist first. Success is read
    // from ec, since create_directories also returns false for a folder that was already there.
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return false;
    }
    // The kernel refuses to replace what appeared at the target since the check.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes mean the no-replace flag or the call is unsupported. Others, such as EEXIST
    // for a target that is taken, end the move here.
    if (errno != EINVAL && errno != ENOSYS) return false;
    fs::rename(from, to, ec);  // a file system without the no-replace move
    return !ec;
}

bool remove_existing_path(const std::string& path) {
    if (something_at(path) != true) return false;
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

}  // namespace app
