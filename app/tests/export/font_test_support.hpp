/*
 * Builds tiny TrueType fonts in memory from big-endian pieces, so that tests control what each
 * table says. The glyph and cmap helpers return blocks of bytes, a MiniFont holds them, tables()
 * derives the remaining tables from them, and bytes() hands the result to assemble_font. A test
 * can change the fields after abc_font and before bytes, including sizes and counts that
 * contradict the glyphs. shipped_font reads a real asset instead.
 */
#pragma once

// Small synthetic TrueType fonts for the reader and subset tests.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/export/truetype_font.hpp"
#include "app/export/truetype_subset.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/text/font_file.hpp"

namespace export_test {

using Bytes = std::vector<std::uint8_t>;
using app::export_utils::ttf::make_tag;

// Overwrites two bytes in place, high byte first, so 0x1234 is stored as 12 34. The vector must
// already reach past at + 1, since nothing is grown or checked.
inline void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, static_cast<std::uint16_t>(v >> 16));
    put16(b, at + 2, static_cast<std::uint16_t>(v));
}

inline void push16(Bytes& b, std::uint16_t v) { app::export_utils::ttf::push_u16(b, v); }
inline void push32(Bytes& b, std::uint32_t v) {
    push16(b, static_cast<std::uint16_t>(v >> 16));
    push16(b, static_cast<std::uint16_t>(v));
}

// A simple glyph: one contour of one point, with an x offset that tells
// glyphs apart.
inline Bytes simple_glyph(std::int16_t x) {
    // The pieces add up to 20 bytes: 10 of header, 4 for the end point and instruction length, 1
    // flag, 4 of coordinates and 1 of padding.
    Bytes g;
    push16(g, 1);                              // numberOfContours
    for (int i = 0; i < 4; ++i) push16(g, 0);  // bbox
    push16(g, 0);                              // endPts[0]
    push16(g, 0);                              // instructionLength
    g.push_back(0x01);                         // on curve, 16-bit x and y
    // The cast keeps the two's complement bits, so negative offsets are stored as the format
    // expects.
    push16(g, static_cast<std::uint16_t>(x));
    push16(g, 0);
    g.push_back(0);  // padding to a multiple of 4
    return g;
}

// A composite glyph made of the given components, each with 16-bit offsets.
inline Bytes composite_glyph(const std::vector<std::uint16_t>& components) {
    Bytes g;
    // Read as a signed contour count this is -1, which marks a composite glyph.
    push16(g, 0xFFFF);
    for (int i = 0; i < 4; ++i) push16(g, 0);
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool more = i + 1 < components.size();
        // Bit 0x0020 says that another component follows, so the last one must lack it. Components
        // {1, 2} get the flags 0x0021 and 0x0001.
        push16(g, static_cast<std::uint16_t>(0x0001 | (more ? 0x0020 : 0)));  // ARG_1_AND_2_ARE_WORDS
        push16(g, components[i]);
        push16(g, 0);
        push16(g, 0);
    }
    return g;
}

// A format 4 cmap subtable with one segment per (first, last, first glyph).
struct Segment {
    std::uint16_t first, last, glyph;
};
inline Bytes format4(const std::vector<Segment>& segments) {
    std::vector<Segment> all = segments;
    // The format requires a last segment that ends at 0xFFFF, so callers leave it out. They must
    // pass their segments in ascending order, as nothing here sorts them.
    all.push_back({0xFFFF, 0xFFFF, 0});
    const auto n = static_cast<std::uint16_t>(all.size());
    Bytes s;
    push16(s, 4);
    // The fixed fields take 16 bytes, counting the padding word between the end and start arrays,
    // and each segment adds 2 bytes to four arrays. Two segments and the closing one give 16 + 24
    // = 40.
    push16(s, static_cast<std::uint16_t>(16 + 8 * n));
    push16(s, 0);
    push16(s, static_cast<std::uint16_t>(2 * n));
    // The three binary search hints stay zero, so this subtable suits readers that do not rely on
    // them.
    push16(s, 0);
    push16(s, 0);
    push16(s, 0);
    for (const Segment& g : all) push16(s, g.last);
    push16(s, 0);
    for (const Segment& g : all) push16(s, g.first);
    // The delta is added to the character modulo 65536. For first 0x41 and glyph 1 it is 0xFFC0,
    // and 0x41 + 0xFFC0 wraps to 1. The closing segment uses 1 so that 0xFFFF lands on glyph 0.
    for (const Segment& g : all) push16(s, g.first == 0xFFFF ? 1 : static_cast<std::uint16_t>(g.glyph - g.first));
    // A zero range offset means the delta alone picks the glyph, so no glyph array has to follow.
    for (std::size_t i = 0; i < all.size(); ++i) push16(s, 0);
    return s;
}

// A group holds the first character, the last character and the glyph of the first. Its 32-bit
// fields can map characters above 0xFFFF, which format 4 cannot.
inline Bytes format12(const std::vector<std::array<std::uint32_t, 3>>& groups) {
    Bytes s;
    push16(s, 12);
    push16(s, 0);
    push32(s, static_cast<std::uint32_t>(16 + 12 * groups.size()));
    push32(s, 0);
    push32(s, static_cast<std::uint32_t>(groups.size()));
    for (const auto& g : groups) {
        push32(s, g[0]);
        push32(s, g[1]);
        push32(s, g[2]);
    }
    return s;
}

struct CmapRecord {
    std::uint16_t platform, encoding;
    Bytes subtable;
};
inline Bytes cmap_of(const std::vector<CmapRecord>& records) {
    Bytes t;
    push16(t, 0);
    push16(t, static_cast<std::uint16_t>(records.size()));
    // Subtables follow the 4-byte header and the 8-byte records, so a single record points to
    // offset 12. The second loop must append them in record order or the offsets would be wrong.
    std::uint32_t offset = static_cast<std::uint32_t>(4 + 8 * records.size());
    for (const CmapRecord& r : records) {
        push16(t, r.platform);
        push16(t, r.encoding);
        push32(t, offset);
        offset += static_cast<std::uint32_t>(r.subtable.size());
    }
    for (const CmapRecord& r : records) t.insert(t.end(), r.subtable.begin(), r.subtable.end());
    return t;
}

// The tables of a small font; tests change them before building the file.
struct MiniFont {
    std::vector<Bytes> glyphs;
    std::vector<std::array<std::uint16_t, 2>> metrics;  // advance, lsb
    std::vector<std::int16_t> trailing_lsb;             // for glyphs past the long metrics
    Bytes cmap;
    Bytes post;
    Bytes name;
    bool long_loca = true;
    // Smaller sizes give truncated tables; tables() then leaves out the fields that would not fit.
    std::size_t head_size = 54, hhea_size = 36, maxp_size = 6;
    // 0xFFFF means that the count is taken from the vectors. Another value is written as it
    // stands, even if it disagrees with them.
    std::uint16_t num_glyphs_override = 0xFFFF;
    std::uint16_t num_hmetrics_override = 0xFFFF;

    std::vector<app::export_utils::ttf::OutputTable> tables() const {
        Bytes glyf, loca;
        for (const Bytes& g : glyphs) {
            // The offset is taken before the glyph is appended, and one more after the loop marks
            // the end. An empty glyph therefore has two equal offsets, meaning no outline. Short
            // entries store half the offset, which is exact because glyphs are padded to 4 bytes.
            if (long_loca) push32(loca, static_cast<std::uint32_t>(glyf.size()));
            else push16(loca, static_cast<std::uint16_t>(glyf.size() / 2));
            glyf.insert(glyf.end(), g.begin(), g.end());
            while (glyf.size() % 4) glyf.push_back(0);
        }
        if (long_loca) push32(loca, static_cast<std::uint32_t>(glyf.size()));
        else push16(loca, static_cast<std::uint16_t>(glyf.size() / 2));
        Bytes head(head_size, 0), hhea(hhea_size, 0), maxp(maxp_size, 0), hmtx;
        // This field tells readers which form of loca to expect, so it has to follow long_loca.
        if (head.size() >= 52) put16(head, 50, long_loca ? 1 : 0);
        const auto n = static_cast<std::uint16_t>(glyphs.size());
        if (hhea.size() >= 36)
            put16(hhea, 34, num_hmetrics_override != 0xFFFF ? num_hmetrics_override
                                                            : static_cast<std::uint16_t>(metrics.size()));
        if (maxp.size() >= 6) put16(maxp, 4, num_glyphs_override != 0xFFFF ? num_glyphs_override : n);
        for (const auto& m : metrics) {
            push16(hmtx, m[0]);
            push16(hmtx, m[1]);
        }
        // These glyphs have no advance of their own and share that of the last full record.
        for (std::int16_t l : trailing_lsb) push16(hmtx, static_cast<std::uint16_t>(l));
        std::vector<app::export_utils::ttf::OutputTable> out{
            {make_tag('c', 'm', 'a', 'p'), cmap}, {make_tag('g', 'l', 'y', 'f'), glyf},
            {make_tag('h', 'e', 'a', 'd'), head}, {make_tag('h', 'h', 'e', 'a'), hhea},
            {make_tag('h', 'm', 't', 'x'), hmtx}, {make_tag('l', 'o', 'c', 'a'), loca},
            {make_tag('m', 'a', 'x', 'p'), maxp}};
        if (!post.empty()) out.push_back({make_tag('p', 'o', 's', 't'), post});
        if (!name.empty()) out.push_back({make_tag('n', 'a', 'm', 'e'), name});
        return out;
    }

    Bytes bytes() const { return app::export_utils::ttf::assemble_font(tables()); }
};

// Glyphs: 0 notdef, 1..3 for A..C, 4 a space without outline.
inline MiniFont abc_font() {
    MiniFont f;
    f.glyphs = {simple_glyph(0), simple_glyph(1), simple_glyph(2), simple_glyph(3), {}};
    f.metrics = {{500, 10}, {600, 11}, {610, 12}, {620, 13}, {250, 0}};
    // Space maps to glyph 4 and A to C map to glyphs 1 to 3, with the lower character first as
    // format4 needs. Platform 3 with encoding 1 is the Windows Unicode record.
    f.cmap = cmap_of({{3, 1, format4({{' ', ' ', 4}, {'A', 'C', 1}})}});
    return f;
}

inline std::span<const std::uint8_t> shipped_font(std::string_view asset) {
    return ui2::text::read_font_file(ui2::assets::asset_path(asset));
}

}  // namespace export_test
