#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui2/assets/image_data.hpp"
#include "ui2/assets/texture_factory.hpp"
#include "ui2/render_context/icon_provider.hpp"

namespace app::icons {

// The smallest of 12, 16, 20, 24, 32, 40, 48, 64 and 96 not below px; 96
// above that; 0 (no image) for px of 0 or less.
int snap_icon_size(int px);

// An icon's SVG text at px pixels for its width, drawn white so that it can
// be tinted when drawn. Strokes are snapped to whole pixels; a drawing that
// touches its border is shrunk inside a margin of 1, then 2 pixels.
ui2::assets::DecodeResult rasterize_icon_svg(const char* svg, std::size_t size, int px);

struct PreparedSvg {
    bool rewritten = false;
    std::vector<char> text;  // only when rewritten
};

// The text with every stroke width covering a whole number of pixels (at
// least 2) at px pixels, odd widths moved onto pixel centres, and inset
// pixels of margin; not rewritten unless the view box is square and some
// stroke width can be read.
PreparedSvg prepare_icon_svg(const char* svg, std::size_t size, int px, int inset);

// The value span, quotes excluded, of the attribute whose name of name_len
// bytes starts at name_pos.
std::optional<std::pair<std::size_t, std::size_t>> find_svg_attribute_value(const char* text, std::size_t size,
                                                                            std::size_t name_pos, std::size_t name_len);
// Nine significant digits, shortest of fixed and scientific as "%.9g" in the
// "C" locale gives them, whatever locale the process runs in.
std::string format_svg_number(double value);
// scale x width rounded half away from zero, at least 2.
float icon_stroke_pixels(float scale, float width);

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
