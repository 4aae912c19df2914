#include "app/bootstrap/change_watcher.hpp"

#include <system_error>
#include <utility>

namespace app {

namespace {

// The file's write time, or the minimum time when it cannot be had.
std::filesystem::file_time_type write_time_of(const std::string& path, std::error_code& ec) {
    return std::filesystem::last_write_time(path, ec);
}

}  // namespace

std::uint32_t fnv1a32(std::string_view bytes) noexcept {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

ExternalChangeWatcher::ExternalChangeWatcher(float poll_interval, decltype(&util::read_whole_file) read_file)
    : poll_interval_(poll_interval), countdown_(poll_interval), read_file_(read_file) {}

void ExternalChangeWatcher::watch(std::string path, std::string_view text) {
    path_ = std::move(path);
    content_hash_ = fnv1a32(text);
    std::error_code ec;
    write_time_ = write_time_of(path_, ec);
}

void ExternalChangeWatcher::note_own_write(std::string_view text) { content_hash_ = fnv1a32(text); }

bool ExternalChangeWatcher::poll() {
    std::error_code ec;
    const std::filesystem::file_time_type now = write_time_of(path_, ec);
    if (ec || now == write_time_) return false;
    // Taken before the read: a file that does not read now is tried again
    // only once its time moves again.
    write_time_ = now;
    const util::FileReadResult read = read_file_(path_, util::kMaxReadFileBytes);
    if (!read.ok()) return true;
    const std::uint32_t hash = fnv1a32(read.bytes);
    if (hash == content_hash_) return false;
    content_hash_ = hash;
    return true;
}

bool ExternalChangeWatcher::tick(float dt) {
    if (path_.empty()) return false;
    countdown_ -= dt;
    if (countdown_ > 0.0f) return false;
    countdown_ = poll_interval_;
    return poll();
}

}  // namespace app
