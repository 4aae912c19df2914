#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace util {

struct FileWriteOutcome {
    bool ok = false;
    std::string error;             // empty on success
    std::string previous_version;  // version of the file replaced, if any
    std::string version;           // version of the file now at the target

    static FileWriteOutcome failure(std::string_view text, const std::string& path, int error_number);
};

// Permission bits of the file that replaces the target.
enum FileModePolicy : int {
    keep = 0,           // the old file's bits, 0600 for a new file
    owner_only = 1,     // always 0600
    keep_or_umask = 2,  // the old file's bits, 0666 less the umask for a new one
};

// Writes content to a temporary file in the target's folder, flushes and
// syncs it, then renames it over the target. Never throws; the target is
// untouched on failure and the temporary file removed.
FileWriteOutcome write_file_atomic(const std::string& path, std::string_view content, int policy);
FileWriteOutcome write_file_atomic(const std::string& path, std::string_view content, int policy,
                                   const std::function<bool()>& commit_check);

}  // namespace util
