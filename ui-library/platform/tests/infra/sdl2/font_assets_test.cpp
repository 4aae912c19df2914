/*
 * Checks how StandaloneAppCore turns asset ids into font faces, registered names and the UI's
 * default font. The fixture puts a map-backed provider into the core, so an id resolves to a real
 * font file, to a file that holds no font, or to nothing. A test calls one of the load functions
 * and then compares the returned handles with the font manager's names, the ids the provider was
 * asked for and the text on stderr or in the log. The provider keeps its list of ids across calls,
 * so a test that loads twice clears it in between.
 */
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render_context/recording_backend.hpp"
#include "support/log_capture.hpp"
#include "support/test_fonts.hpp"
#include "ui2/core/log.hpp"
#include "ui2/infra/sdl2/app_core.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace {

using namespace ui2::infra::sdl2;
using ui2::FontHandle;

// Hands out texture handles without making a texture. Indices count up from 1 with generation 1,
// so has_texture can answer from the counter alone; a destroyed handle still counts as present.
class IdAtlasBackend : public ui2::text::IGlyphAtlasBackend {
public:
    ui2::TextureHandle create_page_texture(int, int) override { return ui2::TextureHandle{next_++, 1}; }
    void destroy_texture(ui2::TextureHandle) override {}
    bool has_texture(ui2::TextureHandle t) const override { return t.generation == 1 && t.index < next_; }
    bool upload_region(ui2::TextureHandle, int, int, int, int, const void*) override { return true; }

private:
    uint32_t next_ = 1;
};

// Resolves the ids it knows to files and records every id asked for.
class PathProvider : public ui2::assets::IAssetProvider {
public:
    // The transparent comparator lets a string_view be looked up without building a string first.
    std::map<std::string, std::string, std::less<>> paths;
    // Ids in call order, duplicates kept. It is mutable because local_path is const.
    mutable std::vector<std::string> asked;

    bool exists(std::string_view id) const override { return paths.count(id) != 0; }
    ui2::assets::ReadResult read_binary(std::string_view) const override { return {}; }
    ui2::assets::TextReadResult read_text(std::string_view) const override { return {}; }
    std::string local_path(std::string_view id, std::string* error) const override {
        // Recorded before the look-up, so an id that resolves to nothing shows up in the list too.
        asked.emplace_back(id);
        const auto it = paths.find(id);
        if (it != paths.end()) return it->second;
        // This text ends up inside the message that the first test compares as a whole, so
        // changing the wording breaks that test.
        if (error) *error = "Asset not found: " + std::string(id);
        return {};
    }
};

// A file that resolves but holds no font.
std::string broken_font() {
    const std::string path = testing::TempDir() + "font_assets_broken.ttf";
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // its path is returned.
    std::ofstream(path) << "not a font";
    return path;
}

class FontAssets : public ::testing::Test {
protected:
    FontAssets() {
        provider.paths["fonts/Inter-Regular.ttf"] = ui2_test::inter_regular();
        provider.paths["fonts/Inter-Bold.ttf"] = ui2_test::inter_bold();
        provider.paths["fonts/Inter-Italic.ttf"] = ui2_test::inter_italic();
        // Bold italic shares the bold file; the tests tell faces apart by handle and id, not by
        // their glyphs.
        provider.paths["fonts/Inter-BoldItalic.ttf"] = ui2_test::inter_bold();
        provider.paths["fonts/Fira-Regular.ttf"] = ui2_test::fira_regular();
        provider.paths["fonts/broken.ttf"] = broken_font();
        core.asset_provider = &provider;
    }
    FontHandle named(const std::string& name) { return ui.font_manager().font_by_name(name); }

    ui2::render_testing::MinimalBackend backend;
    IdAtlasBackend atlas;
    // Holds references to the two backends, so it is declared after them and destroyed before
    // them. The core likewise comes after the provider whose address it keeps.
    ui2::runtime::UISystem ui{backend, atlas, nullptr};
    PathProvider provider;
    StandaloneAppCore core{PacingConfig{}};
};

TEST_F(FontAssets, StyledFacesRegisterUnderTheFamilyNames) {
    // The places are regular, bold, italic, bold italic and semibold. Bold is the one id here that
    // the provider does not know.
    const FontFamilyAssets faces{"fonts/Inter-Regular.ttf", "fonts/missing-Bold.ttf", "fonts/Inter-Italic.ttf",
                                 "fonts/Inter-BoldItalic.ttf", "fonts/Fira-Regular.ttf"};
    testing::internal::CaptureStderr();
    const FontFamilyHandles h = core.load_font_family(ui, "inter", faces, 14);
    const std::string err = testing::internal::GetCapturedStderr();
    // The whole of stderr is compared: one line for the missing face and nothing for the faces
    // that loaded.
    EXPECT_EQ(err, "Failed to resolve asset 'fonts/missing-Bold.ttf': Asset not found: fonts/missing-Bold.ttf\n");
    EXPECT_TRUE(h.regular.valid());
    EXPECT_FALSE(h.bold.valid());
    EXPECT_TRUE(h.italic.valid());
    EXPECT_TRUE(h.bold_italic.valid());
    EXPECT_FALSE(h.semibold.valid()) << "semibold is loaded only by path";
    EXPECT_EQ(named("inter"), h.regular);
    EXPECT_EQ(named("inter.italic"), h.italic);
    EXPECT_EQ(named("inter.bold_italic"), h.bold_italic);
    EXPECT_FALSE(named("inter.bold").valid());
    // Pins the order of the requests as well. A missing bold does not stop the two faces after it,
    // and the semibold id is not asked for when the family has a name.
    EXPECT_EQ(provider.asked, (std::vector<std::string>{"fonts/Inter-Regular.ttf", "fonts/missing-Bold.ttf",
                                                        "fonts/Inter-Italic.ttf", "fonts/Inter-BoldItalic.ttf"}));
}

TEST_F(FontAssets, WithoutAFamilyNameEveryFaceLoadsByPath) {
    // Bold is left empty, and the bold italic id resolves to a file that cannot be parsed, so the
    // two ways of getting no face are seen side by side.
    const FontFamilyAssets faces{"fonts/Inter-Regular.ttf", "", "fonts/Inter-Italic.ttf", "fonts/broken.ttf",
                                 "fonts/Fira-Regular.ttf"};
    ui2_test::LogCapture log;
    testing::internal::CaptureStderr();
    const FontFamilyHandles h = core.load_font_family(ui, "", faces, 14);
    // Each id that was asked for did resolve, so the resolver prints nothing; the unreadable file
    // is reported through the log instead.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(log.count_containing("FontManager"), 1u) << "the font manager reports the file it could not load";
    EXPECT_TRUE(h.regular.valid());
    EXPECT_FALSE(h.bold.valid());
    EXPECT_TRUE(h.italic.valid());
    EXPECT_FALSE(h.bold_italic.valid()) << "a file that is no font loads nothing";
    EXPECT_TRUE(h.semibold.valid());
    // Five places less the empty one make four requests, semibold among them this time.
    EXPECT_EQ(provider.asked.size(), 4u) << "an empty id is not resolved";
    // An empty family name must not leave faces registered under a bare suffix or under the empty
    // name.
    EXPECT_FALSE(named(".bold_italic").valid());
    EXPECT_FALSE(named("").valid());
}

TEST_F(FontAssets, IdsFromABasePathAndStems) {
    ui2_test::LogCapture log;
    // An id is base path, stem and extension joined: "fonts/Inter-" + "Bold" + ".ttf" gives
    // "fonts/Inter-Bold.ttf", which the provider knows.
    const FontFamilyHandles h =
        core.load_font_family(ui, "inter", 16, "fonts/Inter-", "Regular", "Bold", "Italic", "BoldItalic", ".ttf");
    EXPECT_TRUE(h.regular.valid());
    EXPECT_TRUE(h.bold.valid());
    EXPECT_EQ(named("inter.bold"), h.bold);
    EXPECT_EQ(log.count_containing("font_family_paths"), 0u);

    provider.asked.clear();
    testing::internal::CaptureStderr();
    // With an empty base the ids are still built and asked for, as in "R.otf", but the provider
    // knows none of them. The capture keeps the expected failure messages out of the test output.
    const FontFamilyHandles none = core.load_font_family(ui, "x", 16, "", "R", "B", "I", "BI", ".otf");
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(none.regular.valid());
    EXPECT_EQ(provider.asked, (std::vector<std::string>{"R.otf", "B.otf", "I.otf", "BI.otf"}));
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "font_family_paths: empty base_path -- generated paths will not resolve"),
              1u);
}

// The first family whose regular face loads becomes the default font; a
// later family, or one without a regular face, leaves it alone.
TEST_F(FontAssets, TheFirstRegularFaceBecomesTheDefaultFont) {
    // Stays open over the three loads, because the first one prints a resolve failure.
    testing::internal::CaptureStderr();
    const FontFamilyHandles none = core.load_font_faces(ui, {"fonts/missing.ttf", "fonts/Inter-Bold.ttf", "", "", ""});
    EXPECT_TRUE(none.bold.valid());
    EXPECT_FALSE(ui.devtools_font().valid()) << "a family without its regular face sets no default";

    const FontFamilyHandles fira = core.load_font_faces(ui, {"fonts/Fira-Regular.ttf", "", "", "", ""});
    EXPECT_EQ(ui.devtools_font(), fira.regular);
    EXPECT_NE(ui.debug_overlay(), nullptr) << "the default font brings the statistics overlay up";

    const FontFamilyHandles inter = core.load_font_family(ui, "inter", {"fonts/Inter-Regular.ttf", "", "", "", ""}, 14);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(inter.regular.valid());
    EXPECT_EQ(ui.devtools_font(), fira.regular) << "a default font that is set stays";
}

TEST_F(FontAssets, ANamedFamilySetsTheDefaultFontToo) {
    const FontFamilyHandles inter = core.load_font_family(ui, "inter", {"fonts/Inter-Regular.ttf", "", "", "", ""}, 14);
    EXPECT_EQ(ui.devtools_font(), inter.regular);
}

TEST_F(FontAssets, WithoutAProviderNothingResolves) {
    // With no provider the load functions fail quietly: invalid handles, an empty path and no text
    // on stderr.
    core.asset_provider = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(core.resolve_asset("fonts/Inter-Regular.ttf"), "");
    EXPECT_FALSE(core.load_font_asset(ui, "fonts/Inter-Regular.ttf").valid());
    EXPECT_FALSE(core.load_named_font_asset(ui, "a", "fonts/Inter-Regular.ttf", 12).valid());
    const FontFamilyHandles h = core.load_font_faces(ui, {"fonts/Inter-Regular.ttf", "", "", "", ""});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(h.regular.valid());
    EXPECT_TRUE(provider.asked.empty());
    EXPECT_FALSE(ui.devtools_font().valid());
}

}  // namespace
