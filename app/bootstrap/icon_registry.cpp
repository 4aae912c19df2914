#include "app/bootstrap/icon_registry.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui2/assets/svg_raster.hpp"
#include "ui2/core/log.hpp"

namespace app::icons {

namespace {

constexpr std::array<int, 9> kIconSizes{12, 16, 20, 24, 32, 40, 48, 64, 96};

bool is_plain_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

int snap_icon_size(int px) {
    if (px <= 0) return 0;
    const auto* at = std::lower_bound(kIconSizes.begin(), kIconSizes.end(), px);
    return at == kIconSizes.end() ? kIconSizes.back() : *at;
}

ui2::assets::DecodeResult rasterize_icon_svg(const char* svg, std::size_t size, int px) {
    ui2::assets::DecodeResult result;
    if (px <= 0) {
        result.error = "non-positive icon size";
        return result;
    }
    // Icons stroke and fill with the current colour, which is black unless
    // given: white pixels take the tint unchanged.
    std::string text(svg, size);
    static constexpr std::string_view kCurrent = "currentColor";
    static constexpr std::string_view kWhite = "#ffffff";
    for (std::size_t at = text.find(kCurrent); at != std::string::npos; at = text.find(kCurrent, at + kWhite.size())) {
        text.replace(at, kCurrent.size(), kWhite);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const ui2::assets::ImageInfo intrinsic = ui2::assets::svg_intrinsic_size(bytes, text.size());
    const float scale = intrinsic.ok && intrinsic.width > 0 ? static_cast<float>(px) / static_cast<float>(intrinsic.width)
                                                            : 1.0f;
    return ui2::assets::rasterize_svg(bytes, text.size(), 0, scale);
}

IconRegistry::IconRegistry(ui2::ITextureFactory& factory, std::string asset_root, int base_page_size)
    : factory_(factory), asset_root_(std::move(asset_root)), base_page_size_(base_page_size) {
    while (asset_root_.size() > 1 && asset_root_.back() == '/') asset_root_.pop_back();
}

std::uint32_t IconRegistry::find_icon(std::string_view name) {
    if (name.empty()) return 0;
    if (const auto found = ids_by_name_.find(std::string(name)); found != ids_by_name_.end()) return found->second;
    const std::string key(name);
    if (!is_plain_name(name)) {
        ui2::log::write_line(ui2::log::kWarn, "IconRegistry: unknown icon id '{}' (not a plain icon name)", key);
        ids_by_name_.emplace(key, 0);
        return 0;
    }
    const std::string path = asset_root_ + "/" + key + ".svg";
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        ui2::log::write_line(ui2::log::kWarn, "IconRegistry: unknown icon id '{}' (no {})", key, path);
        ids_by_name_.emplace(key, 0);
        return 0;
    }
    names_.push_back(key);
    const auto id = static_cast<std::uint32_t>(names_.size());
    ids_by_name_.emplace(key, id);
    return id;
}

ui2::IconImage IconRegistry::icon_image(std::uint32_t, int) { return {}; }

const std::vector<char>* IconRegistry::svg_source(std::uint32_t id) {
    if (const auto found = sources_.find(id); found != sources_.end()) {
        return found->second.empty() ? nullptr : &found->second;
    }
    std::vector<char> bytes;
    const std::string path = id == 0 || id > names_.size() ? std::string() : asset_root_ + "/" + names_[id - 1] + ".svg";
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
        try {
            std::ifstream in(path, std::ios::binary);
            if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) bytes.clear();
        } catch (const std::ios_base::failure&) {
            bytes.clear();
        }
    }
    if (bytes.empty()) ui2::log::write_line(ui2::log::kWarn, "IconRegistry: cannot read '{}'", path);
    const auto& stored = sources_.emplace(id, std::move(bytes)).first->second;
    return stored.empty() ? nullptr : &stored;
}

ui2::assets::DecodeResult IconRegistry::rasterize_icon(std::uint32_t id, int px) {
    const std::vector<char>* source = svg_source(id);
    if (source == nullptr) return {};
    return rasterize_icon_svg(source->data(), source->size(), px);
}

}  // namespace app::icons
