/*
 * Checks how a font is cut down to the glyphs of chosen code points, both as a whole and in its
 * steps: collecting component glyphs, finding their references and building the character map.
 * Finished subsets are judged in up to three ways. expect_well_formed recomputes layout and
 * checksums, parse_font reads the tables back, and FreeType acts as an independent reader that
 * compares outlines with the full face. Hand-built MiniFonts have known ids and metrics, which
 * makes the renumbering checkable number by number.
 */
#include "app/export/truetype_subset.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include "font_test_support.hpp"

namespace {

using namespace export_test;
namespace ttf = app::export_utils::ttf;

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) { return ttf::read_u32(b, at); }

// Every structural promise of the file: sorted aligned directory, table
// checksums and the whole-file sum.
void expect_well_formed(const Bytes& file) {
    const std::size_t n = ttf::read_u16(file, 4);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_GE(file.size(), 12 + 16 * n);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = 12 + 16 * i;
        const std::uint32_t tag = be32(file, at);
        // Tags are compared as big-endian numbers, which is their byte order. The strict
        // comparison also rejects a tag that occurs twice.
        EXPECT_TRUE(i == 0 || tag > previous) << "directory order at " << i;
        previous = tag;
        const std::uint32_t offset = be32(file, at + 8);
        const std::uint32_t length = be32(file, at + 12);
        EXPECT_EQ(offset % 4, 0u);
        ASSERT_LE(std::size_t(offset) + length, file.size());
        // "head" holds the whole-file adjustment, which is filled in after the table checksums are
        // taken, so its stored bytes no longer add up to its directory entry.
        if (tag != make_tag('h', 'e', 'a', 'd')) {
            std::uint32_t sum = 0;
            for (std::size_t k = 0; k < length; k += 4) {
                std::uint32_t w = 0;
                // A last partial word is filled with zeros: for a table of 6 bytes the second word
                // is bytes 4 and 5 followed by two zeros.
                for (std::size_t j = 0; j < 4; ++j) w = (w << 8) | (k + j < length ? file[offset + k + j] : 0);
                sum += w;
            }
            EXPECT_EQ(sum, be32(file, at + 4)) << "checksum of table " << i;
        }
    }
    std::uint32_t total = 0;
    for (std::size_t k = 0; k < file.size(); k += 4) total += be32(file, k);
    // The adjustment in "head" is chosen so that all words of the file add up to this constant,
    // modulo 2^32.
    EXPECT_EQ(total, 0xB1B0AFBAu);
}

// Owns a FreeType library and one face opened from memory. FreeType does not copy the buffer, so
// the bytes must outlive this object; the test below declares its buffers before the faces, and
// they are destroyed after them.
class FreeTypeFace {
public:
    explicit FreeTypeFace(std::span<const std::uint8_t> bytes) {
        FT_Init_FreeType(&library_);
        error_ = FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face_);
    }
    ~FreeTypeFace() {
        // face_ stays null when opening failed. The face has to go before the library, because
        // closing the library destroys the faces it still holds.
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    bool ok() const { return error_ == 0; }
    FT_Face get() const { return face_; }

    // The -1 defaults mark a missing or unloadable glyph and keep it apart from an empty one, such
    // as a space with 0 points.
    struct Outline {
        int points = -1;
        int contours = -1;
        long advance = -1;
    };
    Outline outline(std::uint32_t code_point) const {
        const FT_UInt g = FT_Get_Char_Index(face_, code_point);
        // Unscaled loading reports font units, so no pixel size has to be set and the numbers
        // compare exactly.
        if (g == 0 || FT_Load_Glyph(face_, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return {};
        return {face_->glyph->outline.n_points, face_->glyph->outline.n_contours, face_->glyph->advance.x};
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    FT_Error error_ = 1;
};

// The subset of each shipped face, read back by FreeType, draws the same
// outlines with the same advances as the full face.
TEST(SubsetFont, ShippedFacesKeepTheirGlyphs) {
    const std::u32string text = U"Az 09 é Åß→€ﬁ";
    for (const char* asset : {"fonts/Inter/Inter_18pt-Regular.ttf", "fonts/Inter/Inter_18pt-SemiBold.ttf",
                              "fonts/firacode/FiraCode-Regular.ttf", "fonts/dejavu/DejaVuSansMono.ttf"}) {
        const auto source = shipped_font(asset);
        const auto font = ttf::parse_font(source);
        ASSERT_TRUE(font) << asset;
        std::vector<std::uint32_t> cps(text.begin(), text.end());
        // std::unique removes only neighbours, so sorting must come first to bring the repeated
        // spaces together.
        std::sort(cps.begin(), cps.end());
        cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
        const Bytes subset = ttf::subset_font(*font, cps);
        SCOPED_TRACE(asset);
        expect_well_formed(subset);
        EXPECT_LT(subset.size(), source.size() / 4);

        const FreeTypeFace full(source);
        const FreeTypeFace small(subset);
        ASSERT_TRUE(full.ok() && small.ok());
        const auto kept = ttf::parse_font(subset);
        ASSERT_TRUE(kept);
        EXPECT_EQ(small.get()->num_glyphs, kept->glyph_count());
        for (std::uint32_t cp : cps) {
            // A face may lack one of the characters. There is no outline to compare then, and the
            // subset must leave it unmapped too.
            if (font->glyph_for(cp) == 0) {
                EXPECT_EQ(FT_Get_Char_Index(small.get(), cp), 0u) << cp;
                continue;
            }
            const auto a = full.outline(cp);
            const auto b = small.outline(cp);
            EXPECT_EQ(a.points, b.points) << cp;
            EXPECT_EQ(a.contours, b.contours) << cp;
            EXPECT_EQ(a.advance, b.advance) << cp;
            // The equalities above would also hold if both faces failed with -1; this bound rules
            // that out, even for the space.
            EXPECT_GE(b.points, cp == ' ' ? 0 : 1) << cp;
        }
        EXPECT_EQ(FT_Get_Char_Index(small.get(), 'B'), 0u);
    }
}

TEST(SubsetFont, NothingMappedKeepsGlyphZero) {
    const Bytes source = abc_font().bytes();
    const auto font = ttf::parse_font(source);
    ASSERT_TRUE(font);
    const std::uint32_t cps[] = {'x', 0x1F600};
    const Bytes subset = ttf::subset_font(*font, cps);
    expect_well_formed(subset);
    const auto out = ttf::parse_font(subset);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->glyph_count(), 1);
    // One glyph needs two locations, its start and its end, at 4 bytes each in the long form.
    EXPECT_EQ(out->table(make_tag('l', 'o', 'c', 'a')).size(), 8u);
    // 0x1F600 was asked for but has no glyph, so it does not bring in a format 12 subtable.
    EXPECT_EQ(out->cmap_format, 4);
    EXPECT_EQ(ttf::read_u16(out->cmap_subtable, 6), 2);  // only the final segment
    EXPECT_EQ(ttf::read_u16(out->table(make_tag('h', 'e', 'a', 'd')), 50), 1);
}

TEST(SubsetFont, RenumbersGlyphsAndRebuildsTheTables) {
    MiniFont mini = abc_font();
    // Glyph 5 is composed of 2 and 6, 6 of 3: asking for 'D' pulls in 2, 3, 6.
    mini.glyphs.push_back(composite_glyph({2, 6}));
    mini.glyphs.push_back(composite_glyph({3}));
    mini.metrics.resize(4);            // glyphs 4.. take the last advance
    mini.trailing_lsb = {40, 50, 60};  // side bearings of glyphs 4, 5, 6
    mini.cmap = cmap_of({{3, 1, format4({{'A', 'A', 1}, {'D', 'D', 5}})}});
    const Bytes source2 = mini.bytes();
    const auto font2 = ttf::parse_font(source2);
    ASSERT_TRUE(font2);

    const std::uint32_t cps[] = {'A', 'D'};
    // Glyph 4 is not reachable and drops out. New ids are positions in this sorted list, so old 5
    // becomes 4 and old 6 becomes 5.
    EXPECT_EQ(ttf::glyph_closure(*font2, {0, font2->glyph_for('A'), font2->glyph_for('D')}),
              (std::vector<std::uint16_t>{0, 1, 2, 3, 5, 6}));
    const Bytes subset = ttf::subset_font(*font2, cps);
    expect_well_formed(subset);
    const auto out = ttf::parse_font(subset);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->glyph_count(), 6);
    // Offset 34 holds the number of long metrics, which must match the rebuilt "hmtx".
    EXPECT_EQ(ttf::read_u16(out->table(make_tag('h', 'h', 'e', 'a')), 34), 6);
    EXPECT_EQ(out->glyph_for('A'), 1);
    EXPECT_EQ(out->glyph_for('D'), 4);  // old 5
    // Component references carry the new ids: old 5 = (2, 6) -> (2, 5); old 6 = (3) -> (3).
    const auto composite = out->glyph_data(4);
    const auto refs = ttf::component_glyph_offsets(composite);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(ttf::read_u16(composite, refs[0]), 2);
    EXPECT_EQ(ttf::read_u16(composite, refs[1]), 5);
    // A component's glyph id follows the 10-byte glyph header and 2 bytes of flags, hence offset
    // 12.
    EXPECT_EQ(ttf::read_u16(out->glyph_data(5), 12), 3);
    // Metrics: every glyph a long metric; old 5 and 6 take the last advance
    // (620) and their own side bearings.
    const auto hmtx = out->table(make_tag('h', 'm', 't', 'x'));
    ASSERT_EQ(hmtx.size(), 24u);
    // Rows are advance and side bearing by new id. The bearing 40 of old glyph 4 is gone, so old 5
    // and 6 bring 50 and 60.
    const std::uint16_t expected[][2] = {{500, 10}, {600, 11}, {610, 12}, {620, 13}, {620, 50}, {620, 60}};
    for (std::size_t g = 0; g < 6; ++g) {
        EXPECT_EQ(ttf::read_u16(hmtx, 4 * g), expected[g][0]) << g;
        EXPECT_EQ(ttf::read_u16(hmtx, 4 * g + 2), expected[g][1]) << g;
    }
}

TEST(ComponentGlyphOffsets, StepsOverEachArgumentForm) {
    // flags: words+scale (8+2), xy scale (10), 2x2 (14), plain bytes (6).
    Bytes g(10, 0);
    // The top bit makes the contour count negative, which marks a composite glyph.
    g[0] = 0xFF;
    // extra counts the bytes after the glyph id: the two arguments plus any scale values.
    auto add = [&](std::uint16_t flags, std::size_t extra) {
        push16(g, flags);
        push16(g, 7);
        g.insert(g.end(), extra, 0);
    };
    add(0x0001 | 0x0008 | 0x0020, 6);
    add(0x0040 | 0x0020, 6);
    add(0x0080 | 0x0020, 10);
    add(0x0000, 2);
    // The first component starts at 10 with its id at 12. It takes 4 + 6 = 10 bytes, so the next
    // ids are at 22 and 32; the third takes 14 bytes, which puts the last at 46.
    EXPECT_EQ(ttf::component_glyph_offsets(g), (std::vector<std::size_t>{12, 22, 32, 46}));
    g[0] = 0x00;
    EXPECT_TRUE(ttf::component_glyph_offsets(g).empty());
    // Three bytes after the header cannot hold flags and a glyph id, so nothing is reported.
    EXPECT_TRUE(ttf::component_glyph_offsets(Bytes(13, 0xFF)).empty());
}

TEST(GlyphClosure, EndsOnCyclesAndIgnoresIdsOutsideTheFont) {
    MiniFont mini = abc_font();
    mini.glyphs[1] = composite_glyph({2, 900});
    mini.glyphs[2] = composite_glyph({1});
    const Bytes source = mini.bytes();
    const auto font = ttf::parse_font(source);
    ASSERT_TRUE(font);
    // Glyphs 1 and 2 refer to each other and are still listed once. Glyph 0 is not added here; a
    // caller that needs it has to pass it in.
    EXPECT_EQ(ttf::glyph_closure(*font, {1, 1, 4000}), (std::vector<std::uint16_t>{1, 2}));
}

TEST(BuildCmapTable, SegmentsFollowTheNewIds) {
    struct Case {
        std::vector<ttf::CodePointGlyph> pairs;
        std::uint16_t seg_count;
        bool wide;
    };
    // Pairs share a segment only while both code points and glyph ids rise by one, and the closing
    // 0xFFFF segment is counted as well. 'A'..'C' with ids 1, 3, 4 gives {A}, {B, C} and the
    // closing one: 3. In the last row 0xFFFF is left to format 12.
    const Case cases[] = {
        {{{'A', 1}, {'B', 2}, {'C', 3}}, 2, false},
        {{{'A', 1}, {'B', 3}, {'C', 4}}, 3, false},
        {{{'A', 1}, {'C', 2}}, 3, false},
        {{{'A', 1}, {0xFFFF, 2}, {0x1F600, 3}}, 2, true},
    };
    for (const Case& c : cases) {
        MiniFont mini = abc_font();
        // glyph_for gives 0 for ids past the glyph count, so the font needs enough glyphs for the
        // ids in the cases.
        mini.glyphs.resize(6, simple_glyph(9));
        mini.metrics.resize(6, {100, 0});
        mini.cmap = ttf::build_cmap_table(c.pairs);
        const Bytes source = mini.bytes();
        const auto font = ttf::parse_font(source);
        ASSERT_TRUE(font);
        const auto cmap = font->table(make_tag('c', 'm', 'a', 'p'));
        EXPECT_EQ(ttf::read_u16(cmap, 2), c.wide ? 2 : 1);
        // Offset 8 is the subtable offset in the first record, so format 4 must come first even
        // when format 12 is present.
        const auto f4 = cmap.subspan(ttf::read_u32(cmap, 8));
        EXPECT_EQ(ttf::read_u16(f4, 0), 4);
        EXPECT_EQ(ttf::read_u16(f4, 6), 2 * c.seg_count);
        EXPECT_EQ(ttf::read_u16(f4, 14 + 2 * (c.seg_count - 1)), 0xFFFF);
        EXPECT_EQ(font->cmap_format, c.wide ? 12 : 4);
        for (const auto& p : c.pairs) EXPECT_EQ(font->glyph_for(p.code_point), p.glyph) << p.code_point;
    }
}

TEST(SubsetFont, PostAndNameTables) {
    // Builds a "name" table in which each record owns a one-character string, 'a' for record 0,
    // 'b' for record 1 and so on. A string found in the output thus tells which record it came
    // from.
    auto name_table = [](const std::vector<std::array<std::uint16_t, 2>>& records) {  // platform, nameID
        Bytes t;
        push16(t, 0);
        push16(t, static_cast<std::uint16_t>(records.size()));
        push16(t, static_cast<std::uint16_t>(6 + 12 * records.size()));
        for (std::size_t i = 0; i < records.size(); ++i) {
            for (std::uint16_t v : {records[i][0], std::uint16_t(1), std::uint16_t(0x409), records[i][1],
                                    std::uint16_t(2), static_cast<std::uint16_t>(2 * i)})
                push16(t, v);
        }
        for (std::size_t i = 0; i < records.size(); ++i) push16(t, static_cast<std::uint16_t>('a' + i));
        return t;
    };
    struct Case {
        std::size_t post_size;
        Bytes name;
        std::size_t post_out;
        std::uint16_t name_count;
        bool filtered;
    };
    const Bytes mac_only = name_table({{1, 1}, {1, 4}});
    const Bytes high_ids = name_table({{3, 256}, {3, 300}});
    const Bytes mixed = name_table({{1, 1}, {3, 1}, {3, 256}, {3, 4}});
    // A "post" below 32 bytes is dropped, a longer one is cut to 32. "name" is filtered only if a
    // record would remain: mac_only and high_ids have none to keep and come through unchanged.
    const Case cases[] = {
        {31, mac_only, 0, 2, false},
        {32, high_ids, 32, 2, false},
        {40, mixed, 32, 2, true},
    };
    for (const Case& c : cases) {
        MiniFont mini = abc_font();
        mini.post.assign(c.post_size, 0x11);
        mini.name = c.name;
        const Bytes source = mini.bytes();
        const auto font = ttf::parse_font(source);
        ASSERT_TRUE(font);
        const std::uint32_t cps[] = {'A'};
        const Bytes subset = ttf::subset_font(*font, cps);
        const auto out = ttf::parse_font(subset);
        ASSERT_TRUE(out);
        const auto post = out->table(make_tag('p', 'o', 's', 't'));
        EXPECT_EQ(post.size(), c.post_out);
        if (!post.empty()) {
            // The source is filled with 0x11, so this version must have been written by the
            // subsetter. Version 3 stores no glyph names, which would no longer match the new ids.
            EXPECT_EQ(ttf::read_u32(post, 0), 0x00030000u);
        }
        const auto name = out->table(make_tag('n', 'a', 'm', 'e'));
        EXPECT_EQ(ttf::read_u16(name, 2), c.name_count);
        if (c.filtered) {
            // Windows records 1 and 4 remain, each with its own string.
            EXPECT_EQ(ttf::read_u16(name, 6 + 6), 1);
            EXPECT_EQ(ttf::read_u16(name, 18 + 6), 4);
            // Two records of 12 bytes after the 6-byte header put the strings at 30. 'b' and 'd'
            // belong to records 1 and 3 of the mixed table.
            EXPECT_EQ(ttf::read_u16(name, 30), 'b');
            EXPECT_EQ(ttf::read_u16(name, 32), 'd');
        } else {
            EXPECT_EQ(Bytes(name.begin(), name.end()), c.name);
        }
    }
}

}  // namespace
