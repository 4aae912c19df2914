// Every bundled font must load, carry TrueType glyf outlines (the SVG font
// subset writer reads only those) and cover Latin text.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The fonts sit in assets/ next to the executable.
std::string asset_dir() {
    // The link leads to the running binary, so the result does not depend on the working
    // directory. This overload throws if the link cannot be read.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "assets").string();
}

// The parameter is a font path relative to the asset folder. Each test opens and closes its own
// FreeType library.
class FontFile : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&lib_), 0); }
    void TearDown() override { FT_Done_FreeType(lib_); }
    FT_Library lib_ = nullptr;
};

TEST_P(FontFile, HasGlyfOutlinesAndCoversLatin) {
    const std::string path = asset_dir() + "/" + GetParam();
    FT_Face face = nullptr;
    // Fatal, because every check below needs a loaded face.
    ASSERT_EQ(FT_New_Face(lib_, path.c_str(), 0, &face), 0) << path;

    FT_ULong length = 0;
    // With a null buffer and a length of 0, FreeType copies nothing and stores the table's size in
    // length.
    EXPECT_EQ(FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &length), 0) << "no glyf table";
    EXPECT_GT(length, 0u);
    // The error is the wanted result here: a font with a CFF table would return 0.
    EXPECT_EQ(FT_Load_Sfnt_Table(face, TTAG_CFF, 0, nullptr, &length), FT_Err_Table_Missing)
        << "CFF outlines";

    // The pangram has every lowercase letter, but T is its only capital.
    const std::u32string latin = U"The quick brown fox jumps over the lazy dog 0123456789 .,;:!?()";
    for (char32_t c : latin) {
        // FreeType returns glyph index 0 for a character that the font does not map.
        EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << "missing U+" << std::hex << unsigned(c);
    }
    // Latin-1 letters too.
    for (char32_t c : std::u32string(U"\u00e9\u00fc\u00f1\u00df\u00c5")) {
        EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << "missing U+" << std::hex << unsigned(c);
    }
    // A width of 0 means the same as the height, so this asks for 16 by 16 pixels. A scalable
    // glyph needs a size before it can be loaded.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 16), 0);
    ASSERT_EQ(FT_Load_Char(face, U'A', FT_LOAD_NO_BITMAP), 0);
    EXPECT_EQ(face->glyph->format, FT_GLYPH_FORMAT_OUTLINE);
    EXPECT_GT(face->glyph->outline.n_points, 0);
    // A fatal assertion above returns before this line; FT_Done_FreeType in TearDown then releases
    // the face along with the library.
    FT_Done_Face(face);
}

INSTANTIATE_TEST_SUITE_P(Bundled, FontFile,
                         ::testing::Values("fonts/Inter/Inter_18pt-Regular.ttf",
                                           "fonts/Inter/Inter_18pt-Bold.ttf",
                                           "fonts/Inter/Inter_18pt-Italic.ttf",
                                           "fonts/Inter/Inter_18pt-BoldItalic.ttf",
                                           "fonts/Inter/Inter_18pt-SemiBold.ttf",
                                           "fonts/firacode/FiraCode-Regular.ttf",
                                           "fonts/firacode/FiraCode-Bold.ttf",
                                           "fonts/dejavu/DejaVuSansMono.ttf"));

}  // namespace
