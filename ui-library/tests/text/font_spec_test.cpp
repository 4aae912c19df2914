/*
 * Checks how font specs are found, how a requested style becomes a font file, and how specs become
 * loaded handles. The lookup tests are pure table work and compare addresses or file names. The
 * loading tests go further: a resolver turns each face's relative name into a path, FontManager
 * opens it, and the resulting handles are compared. Coverage specs take their own route into the
 * chain of a TextLayoutEngine, where success and failure are observed through the chain and the
 * captured log.
 */
#include "ui2/text/font_spec.hpp"

#include <array>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_measure.hpp"

using ui2::text::FontSlant;
using ui2::text::FontWeight;

namespace {

using ui2::FontHandle;
using ui2::text::builtin_font_specs;
using ui2::text::FaceStyle;
using ui2::text::FontManager;
using ui2::text::FontRole;
using ui2::text::FontSpec;
using ui2::text::FontSpecFace;

// Returns an address inside the built-in table, so the lookups below are checked for identity and
// not for equal contents. This needs builtin_font_specs() to view the same storage on each call.
// The index is not checked; valid values are 0 to 2.
const FontSpec* spec(std::size_t i) { return &builtin_font_specs()[i]; }

TEST(FontSpecs, BuiltinTable) {
    const auto specs = builtin_font_specs();
    ASSERT_EQ(specs.size(), 3u);
    EXPECT_EQ(specs[0].family, "Inter");
    EXPECT_EQ(specs[1].family, "Fira Code");
    EXPECT_TRUE(specs[2].coverage_only);
    ASSERT_EQ(ui2::text::coverage_font_specs().size(), 1u);
    // Same address as the third built-in entry: the coverage list is a view into the table, not a
    // copy of it.
    EXPECT_EQ(&ui2::text::coverage_font_specs()[0], spec(2));
    EXPECT_EQ(ui2::text::find_spec_by_role(specs, FontRole::ui), spec(0));
    EXPECT_EQ(ui2::text::find_spec_by_role(specs, FontRole::monospace), spec(1));
}

TEST(FontSpecs, FindByFamily) {
    // The list is tried from left to right: in "Unknown, Arial" the first name matches nothing and
    // the second leads to the Inter spec. Empty items are skipped, case and quotes are ignored,
    // and "Inte" fails because a prefix is not a match. The coverage-only family yields null even
    // when asked for by its exact name.
    const struct {
        const char* families;
        const FontSpec* expected;
    } cases[] = {
        {"'Fira Code', monospace", spec(1)},
        {"hElVeTiCa", spec(0)},
        {"  \"Inter\"  ", spec(0)},
        {",, monospace", spec(1)},
        {"DejaVu Sans Mono", nullptr},
        {"Unknown, Arial", spec(0)},
        {"", nullptr},
        {"Inte", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui2::text::find_spec_by_family(builtin_font_specs(), c.families), c.expected) << c.families;
    }
}

TEST(FontSpecs, FaceForStyle) {
    // A missing style falls back to another face of the same spec and sets substituted. Fira Code
    // has no italics, so Bold Italic keeps the weight and drops the slant, while SemiBold moves to
    // Bold. The weight 7 matches no named style and still resolves to a file.
    const struct {
        const FontSpec* spec;
        FaceStyle style;
        std::string_view file;
        bool substituted;
    } cases[] = {
        {spec(1), {FontWeight::Bold, FontSlant::Italic}, "fonts/firacode/FiraCode-Bold.ttf", true},
        {spec(1), {FontWeight::SemiBold, FontSlant::Upright}, "fonts/firacode/FiraCode-Bold.ttf", true},
        {spec(1), {FontWeight::Regular, FontSlant::Italic}, "fonts/firacode/FiraCode-Regular.ttf", true},
        {spec(0), {FontWeight::SemiBold, FontSlant::Upright}, "fonts/Inter/Inter_18pt-SemiBold.ttf", false},
        {spec(0), {FontWeight::Bold, FontSlant::Italic}, "fonts/Inter/Inter_18pt-BoldItalic.ttf", false},
        {spec(2), {static_cast<FontWeight>(7), FontSlant::Upright}, "fonts/dejavu/DejaVuSansMono.ttf", true},
    };
    for (const auto& c : cases) {
        const auto choice = ui2::text::find_face_file(*c.spec, c.style);
        EXPECT_EQ(choice.file, c.file);
        EXPECT_EQ(choice.substituted, c.substituted);
    }
    // An italic face does not stand in for an upright request, so the file name comes back empty.
    const FontSpecFace italic_only[] = {{FontWeight::Regular, FontSlant::Italic, "i.ttf"}};
    FontSpec odd;
    odd.faces = italic_only;
    EXPECT_EQ(ui2::text::find_face_file(odd, {FontWeight::Regular, FontSlant::Upright}).file, "");
    // face_files applies the same substitutions for a whole family, so two styles may name one
    // file.
    const auto fira = ui2::text::face_files(*spec(1));
    EXPECT_EQ(fira.italic, "fonts/firacode/FiraCode-Regular.ttf");
    EXPECT_EQ(fira.semibold, "fonts/firacode/FiraCode-Bold.ttf");
}

TEST(FontSpecs, CssFamilyAndNormalisedNames) {
    // Names containing spaces are quoted and single words are not. The coverage spec lists only
    // its own name, with no generic family after it.
    EXPECT_EQ(ui2::text::css_family_list(*spec(0)),
              "Inter, 'DejaVu Sans Mono', 'Noto Sans CJK SC', 'PingFang SC', 'Microsoft YaHei', 'Apple Color "
              "Emoji', 'Segoe UI Emoji', 'Noto Color Emoji', sans-serif");
    EXPECT_EQ(ui2::text::css_family_list(*spec(2)), "'DejaVu Sans Mono'");
    EXPECT_EQ(ui2::text::normalized_family_name(" 'Fira Code'\t"), "fira code");
}

TEST(LoadFontFamilies, RulesOverSpans) {
    // The specs share a face whose file exists, so an empty family below comes from the selection
    // rules and not from a failed load.
    const FontSpecFace faces[] = {{FontWeight::Regular, FontSlant::Upright, "fonts/Inter/Inter_18pt-Regular.ttf"}};
    const FontSpec coverage_only{FontRole::ui, 0, 0, true, "C", {}, {}, faces};
    const FontSpec no_load{FontRole::ui, 1, 0, false, "N", {}, {}, faces};
    const FontSpec loadable{FontRole::ui, 0, 0, false, "L", {}, {}, faces};
    const auto resolver = [](std::string_view f) { return ui2::assets::asset_path(f); };
    {
        FontManager fonts;
        const std::array<FontSpec, 1> only{coverage_only};
        const auto f = ui2::text::load_font_families(fonts, only, resolver);
        EXPECT_EQ(f.ui, ui2::text::FontFamily{});
        EXPECT_EQ(f.monospace, ui2::text::FontFamily{});
    }
    {
        FontManager fonts;
        // The first spec for a role decides. no_load comes first and blocks the ui role, although
        // loadable behind it could have filled it.
        const std::array<FontSpec, 2> blocked{no_load, loadable};
        EXPECT_EQ(ui2::text::load_font_families(fonts, blocked, resolver).ui, ui2::text::FontFamily{});
    }
    {
        FontManager fonts;
        const auto f = ui2::text::load_font_families(fonts, builtin_font_specs(), resolver);
        EXPECT_TRUE(fonts.is_valid(f.ui.semibold));
        EXPECT_NE(f.ui.regular, f.ui.bold);
        // Styles that resolve to one file share one handle, which is why the substituted Fira Code
        // styles add nothing to the font count below.
        EXPECT_EQ(f.monospace.italic, f.monospace.regular);
        EXPECT_EQ(f.monospace.semibold, f.monospace.bold);
        EXPECT_EQ(fonts.font_count(), 7u);  // five Inter faces, two Fira Code faces
        EXPECT_EQ(ui2::text::find_spec_by_font(builtin_font_specs(), fonts, f.monospace.bold), spec(1));
        EXPECT_EQ(ui2::text::find_spec_by_font(builtin_font_specs(), fonts, FontHandle{}), nullptr);
    }
}

TEST(LoadFontFamilies, BundledFontsAndCoverageFallback) {
    FontManager fonts;
    ui2::text::TextLayoutEngine engine(fonts);
    const auto f = ui2::text::load_bundled_fonts(fonts);
    EXPECT_TRUE(fonts.is_valid(f.ui.regular));
    EXPECT_TRUE(fonts.is_valid(f.monospace.regular));
    // Capture begins after the bundled fonts are loaded. That load must come first: its seven
    // faces take ids 0 to 6, which gives the coverage face the id 7 expected in the message.
    ui2_test::LogCapture log;
    ui2::text::load_coverage_fallback(fonts, engine);
    ASSERT_EQ(engine.coverage_chain().size(), 1u);
    EXPECT_EQ(fonts.display_name(engine.coverage_chain()[0]), "DejaVu Sans Mono Book");
    EXPECT_EQ(log.count_containing("TextLayoutEngine: coverage fallback #0 = font id 7 (DejaVu Sans Mono Book)"), 1u);
}

TEST(LoadFontFamilies, MissingCoverageFileLeavesAnEmptyChain) {
    FontManager fonts;
    ui2::text::TextLayoutEngine engine(fonts);
    ui2_test::LogCapture log;
    // The resolver points at a directory that does not exist, so opening fails. Two messages are
    // expected, one from the manager with the full path and one about the chain as a whole.
    ui2::text::load_coverage_fonts(fonts, engine, builtin_font_specs(),
                                   [](std::string_view f) { return "/nonexistent/" + std::string(f); });
    EXPECT_TRUE(engine.coverage_chain().empty());
    EXPECT_EQ(log.count_containing("FontManager: failed to open '/nonexistent/fonts/dejavu/DejaVuSansMono.ttf'"), 1u);
    EXPECT_EQ(log.count_containing("coverage chain registered with no LOADED face"), 1u);
}

}  // namespace
