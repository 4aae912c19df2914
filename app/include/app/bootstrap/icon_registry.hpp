#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui2/assets/image_data.hpp"
#include "ui2/assets/texture_factory.hpp"
#include "ui2/render_context/icon_provider.hpp"

namespace app::icons {

// The smallest of 12, 16, 20, 24, 32, 40, 48, 64 and 96 not below px; 96
// above that; 0 (no image) for px of 0 or less.
int snap_icon_size(int px);

// An icon's SVG text at px pixels for its width, drawn white so that it can
// be tinted when drawn.
ui2::assets::DecodeResult rasterize_icon_svg(const char* svg, std::size_t size, int px);

// The application's named icons: one SVG file per name in the icon folder.
// Names are ids in the order first asked for; only plain names (letters,
// digits, "-" and "_") are looked up, so a name from a document reaches no
// other file.
class IconRegistry final : public ui2::IIconProvider {
public:
    // The factory is kept for the window's icon page and must outlive the
    // registry.
    IconRegistry(ui2::ITextureFactory& factory, std::string asset_root, int base_page_size);

    // 0 for an empty, unsafe or unknown name (reported once).
    std::uint32_t find_icon(std::string_view name) override;
    // The window's packed icon page is not built yet: no image.
    ui2::IconImage icon_image(std::uint32_t icon_id, int pixel_size) override;

    // One raster of the icon at px pixels, uncached; failed for an unknown
    // id or unreadable text.
    ui2::assets::DecodeResult rasterize_icon(std::uint32_t id, int px);

    const std::string& asset_root() const { return asset_root_; }

private:
    const std::vector<char>* svg_source(std::uint32_t id);

    ui2::ITextureFactory& factory_;
    std::string asset_root_;
    int base_page_size_ = 0;
    std::vector<std::string> names_;  // id - 1 to name
    std::unordered_map<std::string, std::uint32_t> ids_by_name_;  // 0: unknown
    std::unordered_map<std::uint32_t, std::vector<char>> sources_;  // empty: unreadable
};

}  // namespace app::icons
