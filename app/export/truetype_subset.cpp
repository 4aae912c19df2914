/*
 * Builds a smaller TrueType font that holds just the glyphs needed for given code points. The
 * wanted glyphs are extended by the parts that composite glyphs refer to, then numbered anew by
 * their position in the sorted list. Outlines, metrics and the character map are rewritten with
 * those new ids, a few other tables are copied or patched, and the result is assembled with fresh
 * checksums. That sorted list is the one link between old and new ids, so every table must be
 * built from the same one.
 */
#include "app/export/truetype_subset.hpp"

#include <algorithm>
#include <bit>

namespace app::export_utils::ttf {

void push_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void push_zero_u16(std::vector<std::uint8_t>& out) { push_u16(out, 0); }

namespace {

void push_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    push_u16(out, static_cast<std::uint16_t>(value >> 16));
    push_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Overwrites in place without a range check, so both bytes must already exist.
void put_u16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value >> 8);
    out[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

void put_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    put_u16(out, at, static_cast<std::uint16_t>(value >> 16));
    put_u16(out, at + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

void pad4(std::vector<std::uint8_t>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

// Adds big-endian 32-bit words modulo 2^32, with a short last word filled up by zeros: 01 02 03 04
// 05 gives 0x01020304 + 0x05000000 = 0x06020304.
std::uint32_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < bytes.size() ? bytes[i + k] : 0);
        }
        sum += word;
    }
    return sum;
}

// The largest power of two not above n, as an exponent: 5 gives 2. Zero is mapped to 0 because
// bit_width would lead to -1.
unsigned floor_log2(std::size_t n) { return n == 0 ? 0 : static_cast<unsigned>(std::bit_width(n) - 1); }

// The list must be sorted and contain old_id; in {0, 5, 9} the old id 9 becomes 2. For an id not
// in the list the result is merely the place where it would be inserted.
std::uint16_t new_id(const std::vector<std::uint16_t>& glyphs, std::uint16_t old_id) {
    return static_cast<std::uint16_t>(std::lower_bound(glyphs.begin(), glyphs.end(), old_id) - glyphs.begin());
}

// Keeps the name records of platform 3 with ids up to 255 and packs their strings anew. If the
// table is too short or nothing qualifies, it is returned as it was.
std::vector<std::uint8_t> filter_name_table(std::span<const std::uint8_t> src) {
    const std::vector<std::uint8_t> unchanged(src.begin(), src.end());
    if (src.size() <= 3) return unchanged;
    const std::size_t count = read_u16(src, 2);
    const std::size_t strings = read_u16(src, 4);
    if (count == 0) return unchanged;
    std::vector<std::size_t> kept;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t at = 6 + 12 * k;
        if (at + 2 > src.size()) break;
        if (read_u16(src, at) == 3 && read_u16(src, at + 6) <= 255) kept.push_back(at);
    }
    if (kept.empty()) return unchanged;
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> storage;
    push_zero_u16(out);
    push_u16(out, static_cast<std::uint16_t>(kept.size()));
    // The strings start behind the 6-byte header and 12 bytes per record, at 30 for two records.
    push_u16(out, static_cast<std::uint16_t>(6 + 12 * kept.size()));
    for (std::size_t at : kept) {
        // Platform, encoding, language and name id are copied; length and offset are worked out
        // again.
        for (std::size_t f = 0; f < 8; f += 2) push_u16(out, read_u16(src, at + f));
        const std::size_t length = read_u16(src, at + 8);
        const std::size_t from = strings + read_u16(src, at + 10);
        // A record whose string lies outside the table stays with length 0, because the record
        // count has already been written.
        const bool fits = from <= src.size() && length <= src.size() - from;
        push_u16(out, static_cast<std::uint16_t>(fits ? length : 0));
        push_u16(out, static_cast<std::uint16_t>(storage.size()));
        if (fits) storage.insert(storage.end(), src.begin() + from, src.begin() + from + length);
    }
    out.insert(out.end(), storage.begin(), storage.end());
    return out;
}

std::vector<std::uint8_t> patched(std::span<const std::uint8_t> src, std::size_t at, std::uint16_t value) {
    std::vector<std::uint8_t> out(src.begin(), src.end());
    put_u16(out, at, value);
    return out;
}

}  // namespace

// Positions, within a composite glyph's bytes, of the ids of its component glyphs. A negative
// contour count, seen in the top bit of the first byte, marks a composite; simple or very short
// glyphs give an empty list.
std::vector<std::size_t> component_glyph_offsets(std::span<const std::uint8_t> glyph) {
    std::vector<std::size_t> offsets;
    if (glyph.size() <= 13 || (glyph[0] & 0x80) == 0) return offsets;
    std::size_t offset = 10;
    while (true) {
        offsets.push_back(offset + 2);
        const std::uint8_t flags = offset + 2 <= glyph.size() ? glyph[offset + 1] : 0;
        // A record has flags, an id and two one-byte arguments, 6 bytes in all. A single scale
        // adds 2, separate x and y scales add 4, and a full matrix adds 8.
        std::size_t step = 6;
        if (flags & 0x08) {
            step = 8;
        } else if (flags & 0x40) {
            step = 10;
        } else if (flags & 0x80) {
            step = 14;
        }
        // Bit 0x01 means two-byte arguments, which add 2 more. Low flags 0x21 in the first record
        // give a step of 8, so the next begins at 18 and its id at 20.
        offset += 2 * (flags & 0x01) + step;
        // Bit 0x20 announces another record, which is followed only if its flags and id still fit.
        if ((flags & 0x20) == 0 || offset > glyph.size() || glyph.size() - offset < 4) break;
    }
    return offsets;
}

// Follows component references from the seeds with an explicit stack. The result is in ascending
// order without duplicates, as new_id requires.
std::vector<std::uint16_t> glyph_closure(const TrueTypeFont& font, const std::vector<std::uint16_t>& seeds) {
    std::vector<bool> marked(font.glyph_count(), false);
    std::vector<std::uint16_t> stack(seeds);
    while (!stack.empty()) {
        const std::uint16_t g = stack.back();
        stack.pop_back();
        // Skipping marked glyphs handles shared parts and also ends the walk if glyphs refer to
        // each other in a circle.
        if (g >= font.glyph_count() || marked[g]) continue;
        marked[g] = true;
        const auto data = font.glyph_data(g);
        for (std::size_t at : component_glyph_offsets(data)) stack.push_back(read_u16(data, at));
    }
    std::vector<std::uint16_t> out;
    for (std::size_t g = 0; g < marked.size(); ++g) {
        if (marked[g]) out.push_back(static_cast<std::uint16_t>(g));
    }
    return out;
}

// Writes a format 4 map, plus a format 12 map if a code point exceeds 0xFFFE. The pairs must be
// sorted by code point and free of duplicates, since runs are found by comparing neighbours.
std::vector<std::uint8_t> build_cmap_table(const std::vector<CodePointGlyph>& pairs) {
    struct Run {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::uint16_t glyph = 0;
    };
    auto runs_of = [&](bool bmp_only) {
        std::vector<Run> runs;
        for (const CodePointGlyph& p : pairs) {
            if (bmp_only && p.code_point > 0xFFFE) continue;
            // A run grows only while code point and glyph both rise by one: 0x41, 0x42 and 0x43
            // with glyphs 1, 2 and 5 give two runs.
            if (!runs.empty() && p.code_point == runs.back().last + 1 &&
                p.glyph == static_cast<std::uint16_t>(runs.back().glyph + (runs.back().last - runs.back().first) + 1)) {
                runs.back().last = p.code_point;
            } else {
                runs.push_back({p.code_point, p.code_point, p.glyph});
            }
        }
        return runs;
    };

    std::vector<Run> segments = runs_of(true);
    // The format requires a last segment ending at 0xFFFF; its delta of 1 wraps that code to glyph
    // 0.
    segments.push_back({0xFFFF, 0xFFFF, 0});
    const std::size_t seg_count = segments.size();
    std::vector<std::uint8_t> f4;
    push_u16(f4, 4);
    // 16 fixed bytes and four 16-bit values per segment: three segments take 40.
    push_u16(f4, static_cast<std::uint16_t>(16 + 8 * seg_count));
    push_zero_u16(f4);
    push_u16(f4, static_cast<std::uint16_t>(2 * seg_count));
    // Search hints for binary searching readers. Three segments give 4, an exponent of 1 and a
    // remainder of 2.
    const std::uint16_t search = static_cast<std::uint16_t>(2u << floor_log2(seg_count));
    push_u16(f4, search);
    push_u16(f4, static_cast<std::uint16_t>(floor_log2(seg_count)));
    push_u16(f4, static_cast<std::uint16_t>(2 * seg_count - search));
    for (const Run& s : segments) push_u16(f4, static_cast<std::uint16_t>(s.last));
    push_zero_u16(f4);
    for (const Run& s : segments) push_u16(f4, static_cast<std::uint16_t>(s.first));
    for (std::size_t i = 0; i < seg_count; ++i) {
        const bool final_segment = i + 1 == seg_count;
        // The delta wraps at 16 bits: a run from 0x41 to glyph 1 stores 0xFFC0, and adding the
        // code point brings back 1.
        push_u16(f4, final_segment ? 1 : static_cast<std::uint16_t>(segments[i].glyph - segments[i].first));
    }
    // Zero range offsets tell readers to use the delta alone, so no glyph array follows.
    for (std::size_t i = 0; i < seg_count; ++i) push_zero_u16(f4);

    // Format 4 keeps U+FFFF for its closing segment, so a mapped U+FFFF needs format 12 too.
    const bool wide =
        std::any_of(pairs.begin(), pairs.end(), [](const CodePointGlyph& p) { return p.code_point > 0xFFFE; });
    std::vector<std::uint8_t> f12;
    if (wide) {
        // All pairs are repeated here, low ones included, because a reader that prefers format 12,
        // as parse_font does, consults no other map.
        const std::vector<Run> groups = runs_of(false);
        push_u16(f12, 12);
        push_zero_u16(f12);
        push_u32(f12, static_cast<std::uint32_t>(16 + 12 * groups.size()));
        push_u32(f12, 0);
        push_u32(f12, static_cast<std::uint32_t>(groups.size()));
        for (const Run& g : groups) {
            push_u32(f12, g.first);
            push_u32(f12, g.last);
            push_u32(f12, g.glyph);
        }
    }

    std::vector<std::uint8_t> out;
    push_zero_u16(out);
    push_u16(out, wide ? 2 : 1);
    push_u16(out, 3);
    push_u16(out, 1);
    // The first map follows the 4-byte header and one or two 8-byte records, hence 12 or 20.
    push_u32(out, wide ? 20 : 12);
    if (wide) {
        push_u16(out, 3);
        push_u16(out, 10);
        push_u32(out, static_cast<std::uint32_t>(20 + f4.size()));
    }
    out.insert(out.end(), f4.begin(), f4.end());
    out.insert(out.end(), f12.begin(), f12.end());
    return out;
}

// Writes header, directory and padded tables. The head table must arrive with its adjustment field
// at zero, as both checksums count it that way.
std::vector<std::uint8_t> assemble_font(std::vector<OutputTable> tables) {
    // The format wants the directory in tag order so that readers can search it.
    std::sort(tables.begin(), tables.end(), [](const OutputTable& a, const OutputTable& b) { return a.tag < b.tag; });
    const std::size_t n = tables.size();
    std::vector<std::uint8_t> out;
    push_u32(out, 0x00010000u);
    push_u16(out, static_cast<std::uint16_t>(n));
    // Ten tables give 128, an exponent of 3 and a remainder of 32.
    const std::uint16_t search = static_cast<std::uint16_t>(n == 0 ? 0 : 16u << floor_log2(n));
    push_u16(out, search);
    push_u16(out, static_cast<std::uint16_t>(floor_log2(n)));
    push_u16(out, static_cast<std::uint16_t>(16 * n - search));
    std::size_t offset = 12 + 16 * n;
    std::size_t head_at = 0;
    bool has_head = false;
    for (const OutputTable& t : tables) {
        push_u32(out, t.tag);
        push_u32(out, checksum(t.bytes));
        push_u32(out, static_cast<std::uint32_t>(offset));
        push_u32(out, static_cast<std::uint32_t>(t.bytes.size()));
        if (t.tag == kHead && !has_head) {
            head_at = offset;
            has_head = true;
        }
        // Rounds up to four bytes, 10 to 12, and must match the padding written below or the
        // directory offsets would be off.
        offset += (t.bytes.size() + 3) / 4 * 4;
    }
    for (const OutputTable& t : tables) {
        out.insert(out.end(), t.bytes.begin(), t.bytes.end());
        pad4(out);
    }
    // With this value in the zeroed field, the words of the whole file add up to 0xB1B0AFBA, as
    // the format demands. It has to be the last write.
    if (has_head && head_at + 12 <= out.size()) put_u32(out, head_at + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

std::vector<std::uint8_t> subset_font(const TrueTypeFont& font, std::span<const std::uint32_t> code_points) {
    // Glyph 0 is always kept; being the lowest id, it remains 0 and still serves as the missing
    // glyph.
    std::vector<std::uint16_t> seeds{0};
    for (std::uint32_t cp : code_points) seeds.push_back(font.glyph_for(cp));
    const std::vector<std::uint16_t> glyphs = glyph_closure(font, seeds);

    const auto hmtx = font.table(kHmtx);
    const std::size_t h = font.num_hmetrics;
    std::vector<std::uint8_t> glyf;
    std::vector<std::uint8_t> loca;
    std::vector<std::uint8_t> metrics;
    for (std::uint16_t g : glyphs) {
        // Each loca entry is taken before its outline is added, and the one after the loop closes
        // the last glyph's range.
        push_u32(loca, static_cast<std::uint32_t>(glyf.size()));
        const auto data = font.glyph_data(g);
        const std::size_t base = glyf.size();
        glyf.insert(glyf.end(), data.begin(), data.end());
        for (std::size_t at : component_glyph_offsets(data)) {
            if (at + 2 > data.size()) continue;
            // The old id is read from the source bytes and the new one is written to the copy.
            put_u16(glyf, base + at, new_id(glyphs, read_u16(data, at)));
        }
        pad4(glyf);
        if (g < h) {
            push_u16(metrics, read_u16(hmtx, 4 * std::size_t(g)));
            push_u16(metrics, read_u16(hmtx, 4 * std::size_t(g) + 2));
        } else {
            // Glyphs from h on share the last advance width and store only a side bearing, at 4h +
            // 2(g - h). With h = 10 and g = 12 the advance is at 36 and the bearing at 44.
            push_u16(metrics, read_u16(hmtx, 4 * (h - 1)));
            push_u16(metrics, read_u16(hmtx, 2 * (std::size_t(g) + h)));
        }
    }
    push_u32(loca, static_cast<std::uint32_t>(glyf.size()));

    std::vector<CodePointGlyph> pairs;
    for (std::uint32_t cp : code_points) {
        const std::uint16_t g = font.glyph_for(cp);
        // Code points without a glyph are left out of the map, which readers take as the missing
        // glyph anyway.
        if (g != 0) pairs.push_back({cp, new_id(glyphs, g)});
    }
    // Sorting and removing repeats sets up the order build_cmap_table depends on.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const CodePointGlyph& a, const CodePointGlyph& b) { return a.code_point < b.code_point; });
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const CodePointGlyph& a, const CodePointGlyph& b) { return a.code_point == b.code_point; }),
                pairs.end());

    const auto n = static_cast<std::uint16_t>(glyphs.size());
    std::vector<std::uint8_t> head(font.table(kHead).begin(), font.table(kHead).end());
    // The adjustment field must be zero before assemble_font computes its checksums.
    put_u32(head, 8, 0);
    // Marks loca as long, matching the 32-bit offsets written above.
    put_u16(head, 50, 1);

    std::vector<OutputTable> tables;
    tables.push_back({kCmap, build_cmap_table(pairs)});
    tables.push_back({kGlyf, std::move(glyf)});
    tables.push_back({kHead, std::move(head)});
    // Every kept glyph has a full metrics pair now, so the metric count equals the glyph count.
    tables.push_back({kHhea, patched(font.table(kHhea), 34, n)});
    tables.push_back({kHmtx, std::move(metrics)});
    tables.push_back({kLoca, std::move(loca)});
    tables.push_back({kMaxp, patched(font.table(kMaxp), 4, n)});
    if (const auto post = font.table(kPost); post.size() >= 32) {
        // Version 3.0 declares that no glyph names follow, so the 32 header bytes suffice and no
        // names remain tied to old ids.
        std::vector<std::uint8_t> bytes{0x00, 0x03, 0x00, 0x00};
        bytes.insert(bytes.end(), post.begin() + 4, post.begin() + 32);
        tables.push_back({kPost, std::move(bytes)});
    }
    if (const auto name = font.table(kName); !name.empty()) tables.push_back({kName, filter_name_table(name)});
    // These are copied byte for byte if present; source tables not handled here or above are left
    // out.
    for (std::uint32_t tag : {make_tag('O', 'S', '/', '2'), make_tag('c', 'v', 't', ' '), make_tag('f', 'p', 'g', 'm'),
                              make_tag('g', 'a', 's', 'p'), make_tag('p', 'r', 'e', 'p')}) {
        const auto bytes = font.table(tag);
        if (!bytes.empty()) tables.push_back({tag, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }
    return assemble_font(std::move(tables));
}

}  // namespace app::export_utils::ttf
