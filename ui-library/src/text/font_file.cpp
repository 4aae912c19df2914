#include "ui2/text/font_file.hpp"

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui2/core/log.hpp"

namespace ui2::text {

namespace {

// The bytes of one font file: a regular file is mapped, so that only the
// pages a face reads are loaded; anything else (a pipe) is read to its end.
// A mapping is never released: a face destroyed at exit after the cache may
// still read its bytes.
class FontBytes {
public:
    explicit FontBytes(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            const auto size = static_cast<std::size_t>(status.st_size);
            void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                mapped_ = true;
                bytes_ = {static_cast<const std::uint8_t*>(mapped), size};
            }
        }
        if (!mapped_) read_to_end(fd);
        ::close(fd);
    }
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;

    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    void read_to_end(int fd) {
        std::uint8_t buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                owned_.insert(owned_.end(), buffer, buffer + got);
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                owned_.clear();
                break;
            }
        }
        bytes_ = owned_;
    }

    bool mapped_ = false;
    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

std::span<const std::uint8_t> read_font_file(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, FontBytes> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    if (it == cache.end()) {
        it = cache.try_emplace(path, path).first;
        // Said once: a missing file stays missing for the process.
        if (it->second.bytes().empty()) log::write_line(log::Level::Warn, "HeadlessTextStack: cannot read font file '{}'", path);
    }
    return it->second.bytes();
}

}  // namespace ui2::text
