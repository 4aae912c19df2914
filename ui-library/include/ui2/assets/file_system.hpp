#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui2::fs {

enum class FsStatus : int32_t { Ok = 0, NotFound = 1, IoError = 2, OtherError = 3 };

struct ReadFileResult {
    FsStatus status = FsStatus::Ok;
    std::vector<uint8_t> bytes;
    std::string message;
};

struct DirectoryEntry {
    std::string name;
    bool is_directory = false;
    uint64_t size = 0;
    int64_t modified = 0;  // seconds since the epoch, 0 when unknown
};

struct ListDirectoryResult {
    FsStatus status = FsStatus::Ok;
    std::vector<DirectoryEntry> entries;  // directories first, each group in byte order
    std::string message;
};

// Files and well-known folders. Operations with an `error` out-parameter
// (which may be null) write it only on failure.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual bool file_exists(std::string_view path) const = 0;
    virtual ReadFileResult read_file(std::string_view path) const = 0;
    virtual std::string base_path(std::string* error) const = 0;
    virtual std::string pref_path(std::string_view org, std::string_view app, std::string* error) const = 0;
    virtual bool create_directories(std::string_view path, std::string* error) const = 0;
    virtual bool write_file(std::string_view path, const std::vector<uint8_t>& data, std::string* error) const = 0;
    virtual ListDirectoryResult list_directory(std::string_view path) const = 0;
    virtual bool is_directory(std::string_view path) const = 0;
    virtual std::string home_directory() const = 0;
    virtual std::string current_directory() const = 0;
};

}  // namespace ui2::fs
