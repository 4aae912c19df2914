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
        if (in) bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        it = cache.emplace(path, std::move(bytes)).first;
    }
    if (it->second->empty()) {
        detail::log(app::kLogWarn, "HeadlessTextStack: cannot read font file '{}'", path);
        return {};
    }
    return *it->second;
}

}  // namespace ui2::text
