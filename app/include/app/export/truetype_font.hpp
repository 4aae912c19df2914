#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace app::export_utils::ttf {

// A tag as the big-endian number of its four characters.
constexpr std::uint32_t make_tag(char a, char b, char c, char d) noexcept {
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

// The tables the reader and the subset writer handle.
inline constexpr std::uint32_t kCmap = make_tag('c', 'm', 'a', 'p');
inline constexpr std::uint32_t kGlyf = make_tag('g', 'l', 'y', 'f');
inline constexpr std::uint32_t kHead = make_tag('h', 'e', 'a', 'd');
inline constexpr std::uint32_t kHhea = make_tag('h', 'h', 'e', 'a');
inline constexpr std::uint32_t kHmtx = make_tag('h', 'm', 't', 'x');
inline constexpr std::uint32_t kLoca = make_tag('l', 'o', 'c', 'a');
inline constexpr std::uint32_t kMaxp = make_tag('m', 'a', 'x', 'p');
inline constexpr std::uint32_t kPost = make_tag('p', 'o', 's', 't');
inline constexpr std::uint32_t kName = make_tag('n', 'a', 'm', 'e');

struct TableView {
    std::uint32_t tag = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
};

// A read-only view of a font with glyf outlines and a Unicode cmap of format
// 4 or 12. It borrows the font bytes; every read is bounds-checked and reads
// 0 outside the table it belongs to.
class TrueTypeFont {
public:
    std::vector<TableView> tables;
    std::span<const std::uint8_t> cmap_subtable;  // to the end of "cmap"
    std::uint16_t cmap_format = 0;
    std::uint16_t num_glyphs = 0;
    std::uint16_t num_hmetrics = 0;
    bool long_loca = false;

    // 0 when the code point is not mapped.
    std::uint16_t glyph_for(std::uint32_t code_point) const noexcept;
    // Empty for a glyph without outline or out of range.
    std::span<const std::uint8_t> glyph_data(std::uint16_t glyph) const noexcept;
    // The first table with the tag; empty when there is none.
    std::span<const std::uint8_t> table(std::uint32_t tag) const noexcept;
    std::uint16_t glyph_count() const noexcept { return num_glyphs; }
};

// No value when the bytes are not a font this reader accepts.
std::optional<TrueTypeFont> parse_font(std::span<const std::uint8_t> bytes);

// Big-endian reads that give 0 when the value does not fit inside the span.
std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t offset) noexcept;
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t offset) noexcept;

}  // namespace app::export_utils::ttf
