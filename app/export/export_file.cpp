/*
 * Writes exported bytes to a path and refuses destinations that would overwrite the source or
 * clash with each other. A path is first resolved into a ResolvedExportPath, whose status and path
 * are then used to compare it with the source and to choose how to write. Regular and new files go
 * through an atomic write that is given a last check of the destination, while pipes and character
 * devices are written in place. check_export_destinations applies the same resolution to a whole
 * list without writing. Where a function returns error text, an empty string means success.
 */
#include "app/export/export_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/write_file_atomic.hpp"

namespace app::export_utils {

namespace {

namespace fs = std::filesystem;

struct ResolvedExportPath {
    fs::path path;
    // Empty when nothing exists at the path; write_export_file then creates a new file.
    std::optional<struct stat> status;
};

std::string resolution_failure(const std::string& path, int error_number) {
    return "Cannot resolve export path " + path + ": " + std::strerror(error_number);
}

std::string resolve_export_path(const std::string& path, ResolvedExportPath& out) {
    if (path.empty()) return resolution_failure(path, EINVAL);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        out.status = st;
        if (!S_ISREG(st.st_mode)) {
            // Pipes, devices and folders keep the path as given. Resolving can fail for them: on
            // Linux, /dev/stdout joined to a pipe leads to a link text that names no real path.
            out.path = path;
            return {};
        }
        std::error_code ec;
        out.path = fs::canonical(path, ec);
        if (ec) return resolution_failure(path, ec.value());
        return {};
    }
    const int error_number = errno;
    if (error_number != ENOENT) return resolution_failure(path, error_number);
    struct stat link {};
    // stat reports ENOENT both for a missing file and for a link whose target is missing; lstat
    // tells them apart.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        return "Export path is a dangling symbolic link: " + path;
    }
    std::error_code ec;
    // Made absolute first because weakly_canonical can leave a relative path relative. The result
    // is also normalized, so with nothing on disk "x/../a.svg" and "a.svg" give same_file the same
    // path.
    const fs::path absolute = fs::absolute(path, ec);
    if (!ec) out.path = fs::weakly_canonical(absolute, ec);
    if (ec) return resolution_failure(path, ec.value());
    return {};
}

bool same_file(const ResolvedExportPath& a, const ResolvedExportPath& b) {
    // Device and inode also match two hard links to one file, which their paths would not show. A
    // file that does not exist yet has only its path.
    if (a.status && b.status) return a.status->st_dev == b.status->st_dev && a.status->st_ino == b.status->st_ino;
    return a.path == b.path;
}

std::string check_export_source(const std::string& source, const ResolvedExportPath& target) {
    if (source.empty()) return {};
    ResolvedExportPath resolved;
    if (std::string error = resolve_export_path(source, resolved); !error.empty()) return error;
    if (same_file(resolved, target)) return "Export would overwrite the source: " + source;
    return {};
}

// True while the destination is as it was when it was tested.
bool destination_unchanged(const ResolvedExportPath& target) {
    // lstat does not follow links, so a link placed at the resolved path since the test is
    // examined itself and not its target.
    struct stat now {};
    if (::lstat(target.path.c_str(), &now) != 0) return !target.status && errno == ENOENT;
    return target.status && util::same_file_state(now, *target.status);
}

std::string write_in_place(const ResolvedExportPath& target, std::string_view bytes, PipeReader pipe_reader) {
    const std::string failure = "Cannot write export: " + target.path.string();
    const bool pipe = S_ISFIFO(target.status->st_mode);
    // Without a reader a non-blocking open of a pipe fails at once (ENXIO).
    const int flags = O_WRONLY | O_CLOEXEC | (pipe && pipe_reader == PipeReader::refuse_if_absent ? O_NONBLOCK : 0);
    const int fd = ::open(target.path.c_str(), flags);
    if (fd < 0) return failure;
    struct stat st {};
    // The name may lead elsewhere by now, so the open descriptor must be the tested file.
    // O_NONBLOCK was needed only for the open; it is cleared so that writes wait on a full pipe
    // instead of failing.
    if (::fstat(fd, &st) != 0 || st.st_dev != target.status->st_dev || st.st_ino != target.status->st_ino ||
        ((flags & O_NONBLOCK) != 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        ::close(fd);
        return failure;
    }
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        ::close(fd);
        return failure;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    // Closing flushes buffered bytes, so a write error may show only here. It runs even after a
    // failed fwrite, since the stream owns fd.
    const bool closed = std::fclose(stream) == 0;
    return written && closed ? std::string() : failure;
}

}  // namespace

std::string write_export_file(const std::string& path, std::string_view bytes, const std::string& source,
                              PipeReader pipe_reader) {
    ResolvedExportPath target;
    if (std::string error = resolve_export_path(path, target); !error.empty()) return error;
    if (std::string error = check_export_source(source, target); !error.empty()) return error;
    if (target.status) {
        const mode_t mode = target.status->st_mode;
        if (S_ISFIFO(mode) || S_ISCHR(mode)) return write_in_place(target, bytes, pipe_reader);
        if (!S_ISREG(mode)) return "Unsupported export destination: " + path;
        if (::access(target.path.c_str(), W_OK) != 0) return "Cannot write export: " + path;
    }
    const util::FileWriteOutcome out = util::write_file_atomic(
        target.path.string(), bytes, util::FileModePolicy::keep_or_umask, [&target] { return destination_unchanged(target); });
    return out.ok ? std::string() : out.error;
}

std::string check_export_destinations(const std::string& source, std::span<const std::string_view> destinations) {
    std::vector<ResolvedExportPath> accepted;
    for (std::string_view entry : destinations) {
        if (entry.empty()) continue;
        const std::string path(entry);
        ResolvedExportPath resolved;
        if (std::string error = resolve_export_path(path, resolved); !error.empty()) return error;
        if (std::string error = check_export_source(source, resolved); !error.empty()) return error;
        if (resolved.status && S_ISDIR(resolved.status->st_mode)) return "Export destination is a directory: " + path;
        for (const ResolvedExportPath& earlier : accepted) {
            if (same_file(earlier, resolved)) return "Export destinations name the same file: " + path;
        }
        accepted.push_back(std::move(resolved));
    }
    return {};
}

}  // namespace app::export_utils
