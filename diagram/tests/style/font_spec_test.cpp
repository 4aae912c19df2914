/*
 * Checks the conversion between weight and slant pairs and the smaller set of text faces, then how
 * font settings are layered and resolved to a complete font. Both parts share one rule: semi-bold
 * italic has no face of its own and becomes bold italic.
 */
#include "diagram/style/font_spec.hpp"

#include <gtest/gtest.h>

namespace diagram {
namespace {

using ui2::text::FaceStyle;
using ui2::text::FontSlant;
using ui2::text::FontWeight;

TEST(TextFace, MapsBothWays) {
    const std::pair<FaceStyle, TextFace> to_face[] = {
        {{FontWeight::Regular, FontSlant::Upright}, TextFace::Regular},
        {{FontWeight::SemiBold, FontSlant::Upright}, TextFace::SemiBold},
        {{FontWeight::Bold, FontSlant::Upright}, TextFace::Bold},
        {{FontWeight::Regular, FontSlant::Italic}, TextFace::Italic},
        {{FontWeight::SemiBold, FontSlant::Italic}, TextFace::BoldItalic},
        {{FontWeight::Bold, FontSlant::Italic}, TextFace::BoldItalic},
        {{static_cast<FontWeight>(7), FontSlant::Upright}, TextFace::Regular},
    };
    for (const auto& [style, face] : to_face) {
        EXPECT_EQ(text_face_of(style), face) << int(style.weight) << "/" << int(style.italic);
    }
    // Going to a face and back can therefore change the weight: semi-bold italic returns as bold
    // italic.
    EXPECT_EQ(face_style_of(TextFace::BoldItalic), (FaceStyle{FontWeight::Bold, FontSlant::Italic}));
    EXPECT_EQ(face_style_of(static_cast<TextFace>(9)), (FaceStyle{FontWeight::Regular, FontSlant::Upright}));
    EXPECT_EQ(normalized_face_style({FontWeight::SemiBold, FontSlant::Italic}),
              (FaceStyle{FontWeight::Bold, FontSlant::Italic}));
}

TEST(FontSpec, OverlayAndResolve) {
    FontSpec base;
    EXPECT_FALSE(base.is_set());
    // With nothing set, the size comes from the argument and the rest from defaults.
    EXPECT_EQ(base.resolved_font(14),
              (ResolvedFont{14, ui2::text::FontRole::ui, {FontWeight::Regular, FontSlant::Upright}}));

    base.size = 12;
    base.weight = FontWeight::Bold;
    FontSpec other;
    other.family = ui2::text::FontRole::monospace;
    // Only fields set in the other spec are copied, so size and weight survive.
    base.overlay(other);
    EXPECT_EQ(base.size, 12);
    EXPECT_EQ(base.weight, FontWeight::Bold);
    EXPECT_EQ(base.family, ui2::text::FontRole::monospace);

    base.weight = FontWeight::SemiBold;
    base.style = FontSlant::Italic;
    // The spec's own size of 12 wins over the fallback of 14.
    EXPECT_EQ(base.resolved_font(14),
              (ResolvedFont{12, ui2::text::FontRole::monospace, {FontWeight::Bold, FontSlant::Italic}}));
}

}  // namespace
}  // namespace diagram
