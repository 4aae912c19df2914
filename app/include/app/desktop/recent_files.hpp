#pragma once

// The recently opened files, most recent first, kept across runs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace util {
class FileSystemCalls;
}

namespace app::project {

// The file's name in the user settings folder.
inline constexpr std::string_view kRecentFilesFileName = "recent.txt";

// One path per line ending in a line feed; empty lines are skipped.
std::vector<std::string> recent_files_from_text(std::string_view text);
std::string recent_files_to_text(const std::vector<std::string>& paths);

class IRecentStorage {
public:
    virtual ~IRecentStorage() = default;
    // The stored paths, in stored order.
    virtual std::vector<std::string> load() const = 0;
    virtual void save(const std::vector<std::string>& paths) = 0;
};

// One path per line, each ended by a line feed. Loading skips empty lines
// and keeps everything else byte for byte; a file that is missing, not a
// regular file or unreadable loads as an empty list. Saving creates the
// folder and replaces the file whole (a failed save leaves the old one).
class FileRecentStorage final : public IRecentStorage {
public:
    explicit FileRecentStorage(std::string path);
    // The calls that write and replace the file; kept by reference.
    FileRecentStorage(std::string path, const util::FileSystemCalls& calls);

    std::vector<std::string> load() const override;
    void save(const std::vector<std::string>& paths) override;
    const std::string& path() const noexcept { return path_; }

private:
    std::string path_;
    const util::FileSystemCalls* calls_ = nullptr;
};

class RecentFilesList {
public:
    static constexpr std::int32_t kDefaultCapacity = 10;

    RecentFilesList(std::int32_t capacity, std::unique_ptr<IRecentStorage> storage);
    RecentFilesList(const RecentFilesList&) = delete;
    RecentFilesList& operator=(const RecentFilesList&) = delete;

    const std::vector<std::string>& entries() const noexcept { return entries_; }
    // Moves the path (compared byte for byte) or puts it at the front, then
    // cuts the list to its capacity. Does not save.
    void add(const std::string& path);
    // Takes the stored list as it is: order kept, nothing cut.
    void reload();
    void save();

private:
    std::int32_t capacity_;
    std::unique_ptr<IRecentStorage> storage_;
    std::vector<std::string> entries_;
};

}  // namespace app::project
