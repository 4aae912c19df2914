/*
 * Reads the structure of a TrueType font held in memory and answers lookups on it: table by tag,
 * glyph by code point, outline bytes by glyph. Parsing checks the directory, the required tables
 * and their fixed fields, then picks one character map that all later lookups use. The parsed font
 * holds views into the caller's bytes, not copies, so those bytes must outlive it.
 */
#include "app/export/truetype_font.hpp"

namespace app::export_utils::ttf {

// Fonts store numbers big-endian. A read that does not fit gives 0, and callers rely on that
// instead of checking each offset. Subtracting from the size avoids the overflow that offset + 2
// could have.
std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t offset) noexcept {
    if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t offset) noexcept {
    if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
    return (std::uint32_t(bytes[offset]) << 24) | (std::uint32_t(bytes[offset + 1]) << 16) |
           (std::uint32_t(bytes[offset + 2]) << 8) | std::uint32_t(bytes[offset + 3]);
}

namespace {

// Format 12 ranks above format 4 because it holds 32-bit code points, while format 4 stops at
// 0xFFFF. Zero means the map is not usable here.
int cmap_score(std::uint16_t format, std::uint16_t platform, std::uint16_t encoding) {
    if (format == 12 && (platform == 0 || encoding == 10)) return 2;
    if (format == 4 && (platform == 0 || encoding == 1)) return 1;
    return 0;
}

// Four parallel arrays hold the segments' end codes, start codes, deltas and range offsets, with a
// spare 16-bit word after the end codes. That word is why the first array begins at 14 and the
// others count from 16.
std::uint16_t glyph_format4(std::span<const std::uint8_t> sub, std::uint32_t cp) {
    if (cp > 0xFFFF || sub.size() <= 7) return 0;
    const std::size_t seg_x2 = read_u16(sub, 6);
    if (seg_x2 == 0) return 0;
    const std::size_t segments = seg_x2 / 2;
    std::size_t i = 0;
    for (; i < segments; ++i) {
        // Segments are sorted by end code, so the first that ends at or after cp is the only
        // candidate.
        if (read_u16(sub, 14 + 2 * i) >= cp) break;
    }
    if (i == segments) return 0;
    const std::uint16_t start = read_u16(sub, 16 + seg_x2 + 2 * i);
    if (cp < start) return 0;
    const std::uint16_t delta = read_u16(sub, 16 + 2 * seg_x2 + 2 * i);
    const std::size_t range_at = 16 + 3 * seg_x2 + 2 * i;
    const std::uint16_t range = read_u16(sub, range_at);
    // The sum wraps at 16 bits: 0x41 with delta 0xFFC0 gives glyph 1.
    if (range == 0) return static_cast<std::uint16_t>(cp + delta);
    // The range offset counts from its own position in the table, not from the start of the
    // subtable.
    const std::size_t entry_at = range_at + range + 2 * (cp - start);
    if (entry_at > sub.size() || sub.size() - entry_at < 2) return 0;
    const std::uint16_t entry = read_u16(sub, entry_at);
    if (entry == 0) return 0;
    return static_cast<std::uint16_t>(entry + delta);
}

// Binary search over 12-byte groups, which must be sorted. With a group 0x1F600..0x1F64F starting
// at glyph 500, 0x1F603 gives 503.
std::uint16_t glyph_format12(std::span<const std::uint8_t> sub, std::uint32_t cp) {
    std::uint32_t lo = 0;
    std::uint32_t hi = read_u32(sub, 12);
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const std::size_t at = 16 + std::size_t(mid) * 12;
        const std::uint32_t first = read_u32(sub, at);
        const std::uint32_t last = read_u32(sub, at + 4);
        if (cp < first) {
            hi = mid;
        } else if (cp > last) {
            lo = mid + 1;
        } else {
            return static_cast<std::uint16_t>(cp - first + read_u32(sub, at + 8));
        }
    }
    return 0;
}

}  // namespace

// An absent table and one of zero length both come back empty.
std::span<const std::uint8_t> TrueTypeFont::table(std::uint32_t tag) const noexcept {
    for (const TableView& t : tables) {
        if (t.tag == tag) return {t.data, t.length};
    }
    return {};
}

std::uint16_t TrueTypeFont::glyph_for(std::uint32_t code_point) const noexcept {
    std::uint16_t glyph = 0;
    if (cmap_format == 4) glyph = glyph_format4(cmap_subtable, code_point);
    if (cmap_format == 12) glyph = glyph_format12(cmap_subtable, code_point);
    // Glyph 0 is the missing glyph; an id beyond the font's count is turned into it.
    return glyph < num_glyphs ? glyph : 0;
}

// A glyph's bytes run from its own loca entry to the next one. Glyphs without an outline have
// equal entries and yield an empty span, as do reversed or overlong ranges.
std::span<const std::uint8_t> TrueTypeFont::glyph_data(std::uint16_t glyph) const noexcept {
    const auto loca = table(kLoca);
    const auto glyf = table(kGlyf);
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    if (long_loca) {
        start = read_u32(loca, 4 * std::size_t(glyph));
        end = read_u32(loca, 4 * std::size_t(glyph) + 4);
    } else {
        // The short form stores halved offsets: entries 10 and 25 mean bytes 20 to 50.
        start = 2 * std::uint64_t(read_u16(loca, 2 * std::size_t(glyph)));
        end = 2 * std::uint64_t(read_u16(loca, 2 * std::size_t(glyph) + 2));
    }
    if (end > glyf.size() || start >= end) return {};
    return glyf.subspan(start, end - start);
}

std::optional<TrueTypeFont> parse_font(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return std::nullopt;
    const std::uint32_t signature = read_u32(bytes, 0);
    if (signature != 0x00010000u && signature != make_tag('t', 'r', 'u', 'e')) return std::nullopt;
    if (bytes.size() < 6) return std::nullopt;
    const std::size_t count = read_u16(bytes, 4);
    // The header takes 12 bytes and each directory entry 16, so three tables need at least 60.
    if (bytes.size() < 12 + 16 * count) return std::nullopt;

    TrueTypeFont font;
    font.tables.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + 16 * i;
        const std::uint32_t offset = read_u32(bytes, at + 8);
        const std::uint32_t length = read_u32(bytes, at + 12);
        if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
        font.tables.push_back({read_u32(bytes, at), bytes.data() + offset, length});
    }
    for (std::uint32_t tag : {kCmap, kGlyf, kHead, kHhea, kHmtx, kLoca, kMaxp}) {
        if (font.table(tag).empty()) return std::nullopt;
    }
    const auto head = font.table(kHead);
    const auto hhea = font.table(kHhea);
    const auto maxp = font.table(kMaxp);
    // These minimum sizes cover the fields read below and also the ones subset_font overwrites in
    // its copies without checking again.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6) return std::nullopt;
    font.num_glyphs = read_u16(maxp, 4);
    font.num_hmetrics = read_u16(hhea, 34);
    if (font.num_glyphs == 0 || font.num_hmetrics == 0) return std::nullopt;
    font.long_loca = read_u16(head, 50) != 0;

    const auto cmap = font.table(kCmap);
    if (cmap.size() <= 3) return std::nullopt;
    const std::size_t records = read_u16(cmap, 2);
    if (records == 0) return std::nullopt;
    int best = 0;
    for (std::size_t k = 0; k < records; ++k) {
        const std::size_t at = 4 + 8 * k;
        const std::uint16_t platform = read_u16(cmap, at);
        const std::uint16_t encoding = read_u16(cmap, at + 2);
        const std::uint32_t offset = read_u32(cmap, at + 4);
        if (offset >= cmap.size() || cmap.size() - offset < 2) continue;
        const std::uint16_t format = read_u16(cmap, offset);
        const int score = cmap_score(format, platform, encoding);
        // Only a strictly better score replaces the choice, so the first of equal maps wins.
        if (score > best) {
            best = score;
            font.cmap_format = format;
            // The view runs to the end of the cmap table, as the subtable's own length is not
            // read.
            font.cmap_subtable = cmap.subspan(offset);
        }
    }
    if (best == 0) return std::nullopt;
    return font;
}

}  // namespace app::export_utils::ttf
