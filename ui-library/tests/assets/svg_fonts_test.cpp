/*
 * Tests two steps of choosing fonts for SVG text: expanding font specs into a flat, ordered list
 * of faces, and turning a font-family value into a file path. The first test feeds made-up specs
 * to the collector and checks name order, style mapping and total. The second resolves real family
 * names and reads one shared log capture as it goes, so the order of its calls matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "ui2/assets/svg_raster.hpp"

namespace {

using namespace ui2::assets;
namespace text = ui2::text;
using ui2::text::FontSlant;
using ui2::text::FontWeight;

// Folds runs of neighbouring faces with the same family into one name. A family that comes back
// later is listed again, which is how "Fira Code" can appear twice below: once for the spec's
// name, once for its alias.
std::vector<std::string> names(const std::vector<SvgFontFace>& faces) {
    std::vector<std::string> out;
    for (const SvgFontFace& f : faces) {
        if (out.empty() || out.back() != f.family) out.push_back(f.family);
    }
    return out;
}

TEST(CollectSvgFontFaces, NamesAsWrittenThenLowerCasedThenTheDefault) {
    static constexpr std::string_view aliases[] = {"Fira Code", "FiraCode", "monospace"};
    static constexpr text::FontSpecFace mono_faces[] = {{FontWeight::Regular, FontSlant::Upright, "mono-r.ttf"},
                                                        {FontWeight::Bold, FontSlant::Upright, "mono-b.ttf"}};
    static constexpr text::FontSpecFace ui_faces[] = {{FontWeight::Regular, FontSlant::Upright, "ui-r.ttf"},
                                                      {FontWeight::Bold, FontSlant::Italic, "ui-bi.ttf"}};
    const text::FontSpec specs[] = {
        {text::FontRole::monospace, 0, 0, false, "Fira Code", aliases, {}, mono_faces},
        {text::FontRole::monospace, 1, 0, false, "Skipped", {}, {}, ui_faces},  // not to be loaded
        {text::FontRole::ui, 0, 0, true, "Coverage", {}, {}, ui_faces},
        {text::FontRole::ui, 0, 0, false, "UI", {}, {}, ui_faces},
    };
    const std::vector<SvgFontFace> faces = collect_svg_font_faces(specs);
    EXPECT_EQ(names(faces), (std::vector<std::string>{"Fira Code", "fira code", "Fira Code", "fira code", "FiraCode",
                                                      "firacode", "monospace", "Coverage", "coverage", "UI", "ui",
                                                      ""}));
    // Four styles, the italic ones on the upright files.
    ASSERT_GE(faces.size(), 4u);
    // Style is packed as bold * 2 + italic, so 0, 2, 1, 3 means regular, bold, italic, bold
    // italic.
    const std::vector<std::pair<std::string, int>> first = {
        {faces[0].file, faces[0].bold * 2 + faces[0].italic}, {faces[1].file, faces[1].bold * 2 + faces[1].italic},
        {faces[2].file, faces[2].bold * 2 + faces[2].italic}, {faces[3].file, faces[3].bold * 2 + faces[3].italic}};
    EXPECT_EQ(first, (std::vector<std::pair<std::string, int>>{
                         {"mono-r.ttf", 0}, {"mono-b.ttf", 2}, {"mono-r.ttf", 1}, {"mono-b.ttf", 3}}));
    // The default (first ui spec that is not coverage-only) comes last under "".
    const SvgFontFace& last = faces.back();
    EXPECT_EQ(last.family, "");
    EXPECT_EQ(last.file, "ui-bi.ttf");
    // Four styles per name: seven monospace names ("monospace" is already lower case, so it comes
    // once), two for Coverage, three for UI with the default, 48 in all.
    EXPECT_EQ(faces.size(), 7u * 4u + 2u * 4u + 3u * 4u);
}

TEST(ResolveSvgFontFile, FamilyListsAndTheFallback) {
    ui2_test::LogCapture log;
    EXPECT_EQ(resolve_svg_font_file("'Fira Code', monospace", true, false), "fonts/firacode/FiraCode-Bold.ttf");
    // No italic is expected here: an italic request for this family lands on the upright file.
    EXPECT_EQ(resolve_svg_font_file("monospace", false, true), "fonts/firacode/FiraCode-Regular.ttf");
    EXPECT_EQ(resolve_svg_font_file("Helvetica", true, true), "fonts/Inter/Inter_18pt-BoldItalic.ttf");
    // Known names must resolve silently, so this check has to precede the unknown family, which
    // logs one line.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(resolve_svg_font_file("Nowhere Sans", false, false), "fonts/Inter/Inter_18pt-Regular.ttf");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].second.find("svg: unrecognised font-family 'Nowhere Sans', falling back to the default UI face"),
              std::string::npos);
}

}  // namespace
