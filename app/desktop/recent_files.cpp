/*
 * Keeps a bounded list of recent file paths, newest first, and stores it as text with one path per
 * line. RecentFilesList changes its entries only in memory: nothing reaches the storage until save
 * is called, and reload replaces the entries with what the storage returns. FileRecentStorage does
 * the disk part and treats an unreadable file as an empty list.
 */
#include "app/desktop/recent_files.hpp"

#include "util/write_file_atomic.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app::project {

namespace {

// The whole file, or nothing when it is not a readable regular file. The
// open does not block, so a FIFO in its place cannot hang the caller.
std::string read_regular_file(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return text;
    struct stat st {};
    // The type is checked on the open descriptor, not on the path, so the file that was checked is
    // the one that is read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the read before data arrived, so it is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // A failure midway drops what was already read; a partial list would otherwise
                // pass for the whole one.
                text.clear();
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return text;
}

}  // namespace

FileRecentStorage::FileRecentStorage(std::string path) : path_(std::move(path)) {}

FileRecentStorage::FileRecentStorage(std::string path, const util::FileSystemCalls& calls)
    : path_(std::move(path)), calls_(&calls) {}

// Blank lines are skipped and the last line needs no newline: "a\n\nb" gives a and b.
std::vector<std::string> recent_files_from_text(std::string_view text) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) paths.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

std::string recent_files_to_text(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        text += path;
        text += '\n';
    }
    return text;
}

std::vector<std::string> FileRecentStorage::load() const { return recent_files_from_text(read_regular_file(path_)); }

void FileRecentStorage::save(const std::vector<std::string>& paths) {
    const std::string text = recent_files_to_text(paths);
    const std::filesystem::path target(path_);
    std::error_code ignored;
    // The error code overload keeps a failed create from throwing; the write is tried either way.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
    // A failed save leaves the earlier file whole; the list keeps its state.
    if (calls_)
        util::write_file_atomic(path_, text, util::FileModePolicy::keep, {}, *calls_);
    else
        util::write_file_atomic(path_, text, util::FileModePolicy::keep);
}

// A negative capacity becomes 0, since the cast to size_t in add would turn it into a huge limit.
// With 0 the list is empty after each add.
RecentFilesList::RecentFilesList(std::int32_t capacity, std::unique_ptr<IRecentStorage> storage)
    : capacity_(std::max<std::int32_t>(capacity, 0)), storage_(std::move(storage)) {}

void RecentFilesList::add(const std::string& path) {
    // A copy first: the path may be one of the entries.
    std::string added = path;
    // A known path moves to the front instead of appearing twice. With capacity 3, adding c to [a,
    // b, c] gives [c, a, b], and adding d then gives [d, c, a].
    if (auto it = std::find(entries_.begin(), entries_.end(), added); it != entries_.end()) entries_.erase(it);
    entries_.insert(entries_.begin(), std::move(added));
    if (entries_.size() > static_cast<std::size_t>(capacity_)) entries_.resize(static_cast<std::size_t>(capacity_));
}

void RecentFilesList::reload() {
    // The capacity is not applied here; a longer stored list is cut at the next add.
    entries_ = storage_ ? storage_->load() : std::vector<std::string>{};
}

void RecentFilesList::save() {
    if (storage_) storage_->save(entries_);
}

}  // namespace app::project
