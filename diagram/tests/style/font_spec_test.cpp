#include "diagram/style/font_spec.hpp"

#include <gtest/gtest.h>

namespace diagram {
namespace {

using ui2::text::FaceStyle;

TEST(TextFace, MapsBothWays) {
    const std::pair<FaceStyle, TextFace> to_face[] = {
        {{0, 0}, TextFace::Regular}, {{1, 0}, TextFace::SemiBold}, {{2, 0}, TextFace::Bold},
        {{0, 1}, TextFace::Italic},  {{1, 1}, TextFace::BoldItalic}, {{2, 1}, TextFace::BoldItalic},
        {{7, 0}, TextFace::Regular},
    };
    for (const auto& [style, face] : to_face) {
        EXPECT_EQ(text_face_of(style), face) << int(style.weight) << "/" << int(style.italic);
    }
    EXPECT_EQ(face_style_of(TextFace::BoldItalic), (FaceStyle{2, 1}));
    EXPECT_EQ(face_style_of(static_cast<TextFace>(9)), (FaceStyle{0, 0}));
    EXPECT_EQ(normalized_face_style({1, 1}), (FaceStyle{2, 1}));
}

TEST(FontSpec, OverlayAndResolve) {
    FontSpec base;
    EXPECT_FALSE(base.is_set());
    EXPECT_EQ(base.resolved_font(14), (ResolvedFont{14, ui2::text::FontRole::ui, {0, 0}}));

    base.size = 12;
    base.weight = 2;
    FontSpec other;
    other.family = ui2::text::FontRole::monospace;
    base.overlay(other);
    EXPECT_EQ(base.size, 12);
    EXPECT_EQ(base.weight, 2);
    EXPECT_EQ(base.family, ui2::text::FontRole::monospace);

    base.weight = 1;
    base.style = 1;
    EXPECT_EQ(base.resolved_font(14), (ResolvedFont{12, ui2::text::FontRole::monospace, {2, 1}}));
}

}  // namespace
}  // namespace diagram
