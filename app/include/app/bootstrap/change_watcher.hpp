#pragma once

// Notices when another program changes the open document's file: at a fixed
// interval the file's write time is compared with the one seen before, and
// only when it moved is the file read and its hash compared with that of the
// text the application last loaded or wrote.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "util/read_whole_file.hpp"

namespace app {

// FNV-1a over the bytes (offset basis 2166136261, prime 16777619).
std::uint32_t fnv1a32(std::string_view bytes) noexcept;

class ExternalChangeWatcher {
public:
    // Reads the file as util::read_whole_file does; tests hand in their own.
    explicit ExternalChangeWatcher(float poll_interval,
                                   decltype(&util::read_whole_file) read_file = &util::read_whole_file);

    // Watches path, whose content is text now; the countdown goes on.
    void watch(std::string path, std::string_view text);
    // The application wrote text to the watched file.
    void note_own_write(std::string_view text);

    // Whether the file's content differs from the last one known, read only
    // when its write time moved. A missing file is no change; one whose time
    // moved but that cannot be read is. A change becomes the new baseline.
    bool poll();
    // Counts dt off the countdown and polls when it runs out; nothing while
    // no path is watched.
    bool tick(float dt);

    const std::string& path() const noexcept { return path_; }
    std::uint32_t content_hash() const noexcept { return content_hash_; }
    float poll_interval() const noexcept { return poll_interval_; }
    float countdown() const noexcept { return countdown_; }

private:
    std::string path_;
    std::uint32_t content_hash_ = 0;
    std::filesystem::file_time_type write_time_{};
    float poll_interval_ = 0.0f;
    float countdown_ = 0.0f;
    decltype(&util::read_whole_file) read_file_;
};

}  // namespace app
