/*
 * Reads a file's bytes into memory up to a byte limit and reports failures as an error kind with a
 * message. read_whole_file opens the path and owns the descriptor, then hands it to
 * read_open_file, which checks the file type and reads to the end. read_open_file does not close
 * the descriptor, so a direct caller keeps ownership.
 */
#include "util/read_whole_file.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace util {

namespace {

// Closes the descriptor when the read ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

FileReadResult failed(FileReadError error, std::string message) {
    FileReadResult result;
    result.error = error;
    result.message = std::move(message);
    return result;
}

FileReadResult failed_with_errno(int error_number) {
    // ENOTDIR means a parent in the path is not a folder, so the file cannot exist there either.
    if (error_number == ENOENT || error_number == ENOTDIR) {
        return failed(FileReadError::not_found, std::string("cannot be read: ") + std::strerror(error_number));
    }
    if (error_number == EISDIR) return failed(FileReadError::is_directory, "is a directory");
    return failed(FileReadError::unreadable, std::string("cannot be read: ") + std::strerror(error_number));
}

std::string size_text(std::uint64_t bytes) {
    constexpr std::uint64_t mb = std::uint64_t{1} << 20;
    // Only exact multiples are shortened: 2097152 gives "2 MB", 1500000 gives "1500000 bytes".
    if (bytes >= mb && bytes % mb == 0) return std::to_string(bytes / mb) + " MB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

FileReadResult read_whole_file(const std::string& path, std::uint64_t max_bytes) {
    // c_str() would end at an embedded NUL and open a different, shorter path.
    if (path.empty() || path.find('\0') != std::string::npos) return failed_with_errno(ENOENT);
    Descriptor file;
    do {
        file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0) return failed_with_errno(errno);
    return read_open_file(file.fd, max_bytes);
}

FileReadResult read_open_file(int fd, std::uint64_t max_bytes) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return failed_with_errno(errno);
    if (S_ISDIR(status.st_mode)) return failed_with_errno(EISDIR);
    const std::string too_large = "is larger than " + size_text(max_bytes);
    const bool regular = S_ISREG(status.st_mode);
    // Only a regular file has a size that can be refused before reading.
    if (regular && static_cast<std::uint64_t>(status.st_size) > max_bytes) {
        return failed(FileReadError::too_large, too_large);
    }

    FileReadResult result;
    // The size is just a reservation; the loop reads until read() returns 0.
    if (regular) result.bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[65536];
    while (true) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed_with_errno(errno);
        if (got == 0) break;
        // A stream, or a file that grows while it is read, is held to the
        // limit by the bytes it gives.
        if (result.bytes.size() + static_cast<std::uint64_t>(got) > max_bytes) {
            return failed(FileReadError::too_large, too_large);
        }
        result.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return result;
}

}  // namespace util
