#pragma once

#include <cstdint>
#include <string>

namespace util {

// The largest file read whole: the size of the largest file a project
// archive unpacks.
inline constexpr std::uint64_t kMaxReadFileBytes = std::uint64_t{32} << 20;

enum class FileReadError : std::uint8_t {
    none = 0,
    not_found = 1,     // nothing at the path
    is_directory = 2,  // the path names a folder
    unreadable = 3,    // opening or reading failed
    too_large = 4,     // more bytes than the limit
};

struct FileReadResult {
    std::string bytes;  // the whole file; empty unless read
    FileReadError error = FileReadError::none;
    // "is a directory", "cannot be read: <reason>" or "is larger than N MB";
    // empty when read.
    std::string message;

    bool ok() const noexcept { return error == FileReadError::none; }
};

// The file's bytes as they are, through links; pipes and other streams are
// read to their end. Never throws.
FileReadResult read_whole_file(const std::string& path, std::uint64_t max_bytes = kMaxReadFileBytes);

// The same from a descriptor that is open already (standard input), from
// where it stands; the descriptor stays open.
FileReadResult read_open_file(int fd, std::uint64_t max_bytes = kMaxReadFileBytes);

}  // namespace util
