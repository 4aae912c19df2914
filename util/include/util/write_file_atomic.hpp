#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

namespace util {

struct FileWriteOutcome {
    bool ok = false;
    std::string error;             // empty on success
    std::string previous_version;  // version of the file replaced, if any
    std::string version;           // version of the file now at the target

    static FileWriteOutcome failure(std::string_view text, const std::string& path, int error_number);
};

// Permission bits of the file that replaces the target; any other value
// behaves as keep.
enum class FileModePolicy : int {
    keep = 0,           // the old file's bits, 0600 for a new file
    owner_only = 1,     // always 0600
    keep_or_umask = 2,  // the old file's bits, 0666 less the umask for a new one
};

// The calls that write, sync, close and rename the temporary file. The
// defaults are the system's; a test overrides one to make it fail.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;
    virtual ssize_t write(int fd, const void* data, std::size_t size) const;
    virtual int sync(int fd) const;
    virtual int close(int fd) const;
    virtual int rename(const char* from, const char* to) const;
};

// Writes content to a temporary file in the target's folder, flushes and
// syncs it, then renames it over the target. Never throws; the target is
// untouched on failure and the temporary file removed.
FileWriteOutcome write_file_atomic(const std::string& path, std::string_view content, FileModePolicy policy);
FileWriteOutcome write_file_atomic(const std::string& path, std::string_view content, FileModePolicy policy,
                                   const std::function<bool()>& commit_check);
FileWriteOutcome write_file_atomic(const std::string& path, std::string_view content, FileModePolicy policy,
                                   const std::function<bool()>& commit_check, const FileSystemCalls& calls);

// Creates a file that must not exist yet: the content is staged in a
// temporary file with the given permission bits (at most 0777), which then
// takes the target name by a hard link. A taken name fails with EEXIST.
FileWriteOutcome create_file_exclusive(const std::string& path, std::string_view content,
                                       const std::function<bool()>& commit_check, unsigned permissions);
FileWriteOutcome create_file_exclusive(const std::string& path, std::string_view content,
                                       const std::function<bool()>& commit_check, unsigned permissions,
                                       const FileSystemCalls& calls);

// "dev:ino:size:mtime_s:mtime_ns:ctime_s:ctime_ns", the last part of a version.
std::string file_state_token(const struct stat& status);

// Same device, inode, size, modification and status-change times.
bool same_file_state(const struct stat& a, const struct stat& b);

}  // namespace util
