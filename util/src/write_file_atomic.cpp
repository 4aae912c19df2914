/*
 * Puts a complete file in place by staging it in the target's folder, so that a reader sees either
 * the old state or the full new content. write_file_atomic renames the staged file over the
 * target, while create_file_exclusive links it and fails if the name exists. Both follow one
 * order: stage, set the mode, write, sync, close, record the status, ask commit_check, check the
 * staged file again, publish, sync the folder. The TempFile guard cleans up on every early return.
 * Success also yields a version token describing the file now in place.
 */
#include "util/write_file_atomic.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace util {
namespace {

// Inode numbers repeat across file systems, so the device must match too.
bool same_identity(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// Joins the fields that same_file_state compares, as device:inode:size:mtime:ctime with each time
// as seconds:nanoseconds, for example "5:12:40:100:0:100:0". The separators keep neighbouring
// numbers from running together.
std::string file_state_token(const struct stat& st) {
    std::string out;
    out += std::to_string(static_cast<unsigned long long>(st.st_dev));
    out += ':' + std::to_string(static_cast<unsigned long long>(st.st_ino));
    out += ':' + std::to_string(static_cast<long long>(st.st_size));
    out += ':' + std::to_string(static_cast<long long>(st.st_mtim.tv_sec));
    out += ':' + std::to_string(static_cast<long long>(st.st_mtim.tv_nsec));
    out += ':' + std::to_string(static_cast<long long>(st.st_ctim.tv_sec));
    out += ':' + std::to_string(static_cast<long long>(st.st_ctim.tv_nsec));
    return out;
}

// The status-change time also reveals changes that leave size and modification time alike, such as
// a chmod or a reset timestamp.
bool same_file_state(const struct stat& a, const struct stat& b) {
    return same_identity(a, b) && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

namespace {

// Owns one temporary file; removes it unless it took the target's name.
struct TempFile {
    std::string path;
    // Set only when a private folder was made for the file; empty otherwise.
    std::string directory;
    int fd = -1;
    // True while path names a file this guard must unlink; cleared once a rename has taken that
    // name away.
    bool created = false;
    // Identity of the file as created. still_ours dereferences it, so it must be set before that
    // call.
    std::optional<struct stat> created_status;
    // Once set, remove() unlinks only if the file is also unchanged since writing.
    std::optional<struct stat> written_status;

    ~TempFile() { remove(); }

    // Closes what is open, unlinks the file while it is still the one written
    // and removes the private folder; afterwards the guard holds nothing.
    void remove() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (created && created_status) {
            struct stat now {};
            if (::lstat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
                same_identity(now, *created_status) &&
                (!written_status || same_file_state(now, *written_status))) {
                ::unlink(path.c_str());
            }
        }
        // rmdir removes only an empty folder, so a file that was not unlinked stays where it is.
        if (!directory.empty()) ::rmdir(directory.c_str());
        created = false;
        directory.clear();
    }

    // lstat does not follow links, so a symbolic link put at path is not mistaken for the staged
    // file.
    bool still_ours(struct stat& out) const {
        return ::lstat(path.c_str(), &out) == 0 && S_ISREG(out.st_mode) &&
               same_identity(out, *created_status);
    }
};

// Resolves the folder but not the last name, because a rename replaces a symbolic link of that
// name, not the file it points to. In /work, "out.txt" gives "/work/out.txt". Returns an empty
// string if the folder cannot be resolved.
std::string resolve_target(const std::filesystem::path& target) {
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    char* real = ::realpath(dir.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string out = (std::filesystem::path(real) / target.filename()).string();
    ::free(real);
    return out;
}

// Returns the token of the file now at the target if it is still the one that was staged, else an
// empty string. The status-change time is left out of the comparison because renaming or linking
// can alter it; the token itself carries the new one.
std::string confirmed_version(const std::string& resolved, const std::optional<struct stat>& expected) {
    if (!expected || resolved.empty()) return {};
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return {};
    if (!same_identity(st, *expected) || st.st_size != expected->st_size ||
        st.st_mtim.tv_sec != expected->st_mtim.tv_sec ||
        st.st_mtim.tv_nsec != expected->st_mtim.tv_nsec) {
        return {};
    }
    return resolved + ":" + file_state_token(st);
}

// Makes a rename or link in the folder durable.
void sync_directory(const std::filesystem::path& dir) {
    // Best effort: by now the file is in place, so a failure here is not reported.
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
}

}  // namespace

ssize_t FileSystemCalls::write(int fd, const void* data, std::size_t size) const { return ::write(fd, data, size); }
int FileSystemCalls::sync(int fd) const { return ::fsync(fd); }
int FileSystemCalls::close(int fd) const { return ::close(fd); }
int FileSystemCalls::rename(const char* from, const char* to) const { return ::rename(from, to); }

FileWriteOutcome FileWriteOutcome::failure(std::string_view text, const std::string& path,
                                           int error_number) {
    FileWriteOutcome out;
    out.error = std::string(text);
    // A call can fail without setting errno, as when write returns 0; EIO keeps the message from
    // reporting success.
    if (error_number == 0) error_number = EIO;
    out.error += ": " + path + ": " + std::strerror(error_number);
    return out;
}

FileWriteOutcome write_file_atomic(const std::string& path, std::string_view content, FileModePolicy policy) {
    return write_file_atomic(path, content, policy, {});
}

FileWriteOutcome write_file_atomic(const std::string& path, std::string_view content, FileModePolicy policy,
                                   const std::function<bool()>& commit_check) {
    return write_file_atomic(path, content, policy, commit_check, FileSystemCalls());
}

// The shorter overloads end here with an empty commit_check and the default FileSystemCalls.
// Errors before the rename leave the target untouched.
FileWriteOutcome write_file_atomic(const std::string& path, std::string_view content, FileModePolicy policy,
                                   const std::function<bool()>& commit_check, const FileSystemCalls& calls) {
    auto fixed = [](const char* text) {
        FileWriteOutcome out;
        out.error = text;
        return out;
    };
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    // A path ending in a slash has an empty filename, so it is refused like "." and "..".
    if (path.empty() || path.find('\0') != std::string::npos || name.empty() || name == "." ||
        name == "..") {
        return fixed("Invalid target file path");
    }

    struct stat target_status {};
    bool target_regular = false;
    std::optional<mode_t> mode;
    // lstat looks at the name itself: a symbolic link is not regular, so its mode is not taken
    // over and the rename replaces the link.
    if (::lstat(path.c_str(), &target_status) == 0) {
        target_regular = S_ISREG(target_status.st_mode);
        // The mask keeps the permission bits and drops set-user-ID, set-group-ID and sticky.
        if (policy != FileModePolicy::owner_only && target_regular) mode = target_status.st_mode & 0777;
    } else if (errno != ENOENT) {
        return FileWriteOutcome::failure("Cannot inspect target file", path, errno);
    }
    if (policy == FileModePolicy::owner_only) mode = 0600;

    // Staging beside the target keeps both on one file system, which rename requires.
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";

    TempFile temp;
    // A file with no mode to keep should get 0666 reduced by the umask. open applies the umask,
    // but mkostemp creates files with 0600, so this case uses open inside a fresh folder that only
    // the owner can enter.
    const bool private_dir = policy == FileModePolicy::keep_or_umask && !mode;
    std::string templ = (dir / ".korvane-save-XXXXXX").string();
    if (private_dir) {
        if (::mkdtemp(templ.data()) == nullptr) {
            return FileWriteOutcome::failure("Cannot create temporary file for", path, errno);
        }
        temp.directory = templ;
        temp.path = templ + "/output";
        temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } else {
        temp.fd = ::mkostemp(templ.data(), O_CLOEXEC);
        // mkostemp writes the chosen name into templ, so the path is copied after the call.
        temp.path = templ;
    }
    if (temp.fd < 0) return FileWriteOutcome::failure("Cannot create temporary file for", path, errno);
    temp.created = true;
    struct stat st {};
    if (::fstat(temp.fd, &st) != 0) {
        return FileWriteOutcome::failure("Cannot create temporary file for", path, errno);
    }
    // Until this is set the guard does not unlink, since it could not tell its own file from
    // another.
    temp.created_status = st;
    // fchmod is not reduced by the umask, so the mode is set exactly.
    if (mode && ::fchmod(temp.fd, *mode) != 0) {
        return FileWriteOutcome::failure("Cannot create temporary file for", path, errno);
    }

    std::size_t written = 0;
    while (written < content.size()) {
        // Cleared so that a return of 0 does not report an error left by an earlier call.
        errno = 0;
        const ssize_t n = calls.write(temp.fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FileWriteOutcome::failure("Cannot write temporary file for", path, errno);
        // A short write continues where it stopped: after 4 of 10 bytes, the next call offers 6
        // from offset 4.
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete content.
    if (calls.sync(temp.fd) != 0) {
        return FileWriteOutcome::failure("Cannot write temporary file for", path, errno);
    }
    const int fd = temp.fd;
    // The guard gives up the descriptor before the close, even one that fails, because a second
    // close could hit a number already reused elsewhere.
    temp.fd = -1;
    if (calls.close(fd) != 0) return FileWriteOutcome::failure("Cannot close temporary file for", path, errno);

    struct stat written_status {};
    // Taken after the last write and the close, this status is the baseline for the later checks.
    if (!temp.still_ours(written_status)) {
        return FileWriteOutcome::failure("Cannot close temporary file for", path, ESTALE);
    }
    temp.written_status = written_status;
    std::optional<struct stat> before_replace;
    struct stat again {};
    if (temp.still_ours(again)) before_replace = again;

    const std::string resolved = resolve_target(target);
    FileWriteOutcome out;
    // Describes the target as it was at the start of the call, and only if it was a regular file.
    if (target_regular && !resolved.empty()) out.previous_version = resolved + ":" + file_state_token(target_status);

    if (commit_check && !commit_check()) {
        return fixed("The file changed before replacement or the operation was cancelled");
    }
    struct stat last {};
    // commit_check may take time or touch files, so the staged file is compared with its baseline
    // once more just before the rename.
    if (!temp.still_ours(last) || !same_file_state(last, written_status)) {
        return FileWriteOutcome::failure("Cannot replace target file", path, ESTALE);
    }
    if (calls.rename(temp.path.c_str(), path.c_str()) != 0) {
        return FileWriteOutcome::failure("Cannot replace target file", path, errno);
    }
    // The staged name is gone, so nothing is left to unlink. temp.directory stays set, and the
    // destructor removes the emptied private folder.
    temp.created = false;
    sync_directory(dir);
    out.ok = true;
    // An empty version means the result could not be confirmed; ok stays true because the rename
    // succeeded.
    out.version = confirmed_version(resolved, before_replace);
    return out;
}

FileWriteOutcome create_file_exclusive(const std::string& path, std::string_view content,
                                       const std::function<bool()>& commit_check, unsigned permissions) {
    return create_file_exclusive(path, content, commit_check, permissions, FileSystemCalls());
}

FileWriteOutcome create_file_exclusive(const std::string& path, std::string_view content,
                                       const std::function<bool()>& commit_check, unsigned permissions,
                                       const FileSystemCalls& calls) {
    auto fixed = [](const char* text) {
        FileWriteOutcome out;
        out.error = text;
        return out;
    };
    // Special mode bits such as set-user-ID lie above 0777 and are refused.
    if (permissions > 0777) return fixed("Invalid new file permissions");
    const std::filesystem::path target(path);
    if (path.empty() || path.find('\0') != std::string::npos || target.filename().empty()) {
        return fixed("Invalid create path");
    }
    const std::string resolved = resolve_target(target);
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";

    TempFile temp;
    std::string templ = (dir / ".korvane-save-XXXXXX").string();
    temp.fd = ::mkostemp(templ.data(), O_CLOEXEC);
    temp.path = templ;
    if (temp.fd < 0) return FileWriteOutcome::failure("Cannot stage new file", path, errno);
    temp.created = true;
    struct stat st {};
    if (::fstat(temp.fd, &st) != 0) return FileWriteOutcome::failure("Cannot stage new file", path, errno);
    temp.created_status = st;
    // Sets exactly the requested permissions, whatever the umask.
    if (::fchmod(temp.fd, static_cast<mode_t>(permissions)) != 0) {
        return FileWriteOutcome::failure("Cannot stage new file", path, errno);
    }

    std::size_t written = 0;
    while (written < content.size()) {
        errno = 0;
        const ssize_t n = calls.write(temp.fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FileWriteOutcome::failure("Cannot write new file", path, errno);
        written += static_cast<std::size_t>(n);
    }
    if (calls.sync(temp.fd) != 0) return FileWriteOutcome::failure("Cannot write new file", path, errno);
    const int fd = temp.fd;
    temp.fd = -1;
    if (calls.close(fd) != 0) return FileWriteOutcome::failure("Cannot write new file", path, errno);

    struct stat written_status {};
    if (!temp.still_ours(written_status)) return FileWriteOutcome::failure("Cannot write new file", path, ESTALE);
    temp.written_status = written_status;
    std::optional<struct stat> before_link;
    struct stat again {};
    if (temp.still_ours(again)) before_link = again;

    if (commit_check && !commit_check()) return fixed("Creation cancelled or its dependencies changed");
    struct stat last {};
    if (!temp.still_ours(last) || !same_file_state(last, written_status)) {
        return FileWriteOutcome::failure("Cannot exclusively create file", path, ESTALE);
    }
    // link fails with EEXIST if anything has the name, even a dangling symbolic link, where rename
    // would replace it. On success the file has two names until the staged one is removed.
    if (::link(temp.path.c_str(), path.c_str()) != 0) {
        return FileWriteOutcome::failure("Cannot exclusively create file", path, errno);
    }
    // The link changed the status-change time; a file still otherwise as
    // written is ours to unlink under its temporary name.
    struct stat linked {};
    if (temp.still_ours(linked) && linked.st_size == written_status.st_size &&
        linked.st_mtim.tv_sec == written_status.st_mtim.tv_sec &&
        linked.st_mtim.tv_nsec == written_status.st_mtim.tv_nsec) {
        // Without the refreshed status, remove() would see a changed file and leave the temporary
        // name behind.
        temp.written_status = linked;
    }
    // Must come before confirmed_version, which demands a link count of 1, and before the folder
    // sync, which then covers both the new name and the removal.
    temp.remove();
    sync_directory(dir);
    FileWriteOutcome out;
    out.ok = true;
    out.version = confirmed_version(resolved, before_link);
    return out;
}

}  // namespace util
