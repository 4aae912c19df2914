#include "ui2/text/font_file.hpp"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "text_log.hpp"

namespace ui2::text {

std::span<const std::uint8_t> read_font_file(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<const std::vector<std::uint8_t>>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    if (it == cache.end()) {
        auto bytes = std::make_unique<std::vector<std::uint8_t>>();
        std::ifstream in(path, std::ios::binary);
        if (in) {
            // One read of the whole file: fonts are a few hundred kilobytes each.
            in.seekg(0, std::ios::end);
            const std::streamoff size = in.tellg();
            in.seekg(0, std::ios::beg);
            if (size > 0) {
                bytes->resize(static_cast<std::size_t>(size));
                if (!in.read(reinterpret_cast<char*>(bytes->data()), size)) bytes->clear();
            } else {
                // No size known (a pipe): read to the end.
                in.clear();
                bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        // Said once: a missing file stays missing for the process.
        if (bytes->empty()) detail::log(app::kLogWarn, "HeadlessTextStack: cannot read font file '{}'", path);
        it = cache.emplace(path, std::move(bytes)).first;
    }
    return *it->second;
}

}  // namespace ui2::text
