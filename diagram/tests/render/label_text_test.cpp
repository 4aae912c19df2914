/*
 * Checks how a text carrier gets its fonts and how label text becomes draw commands. The carrier
 * tests use a context with a hand-made font family, so the handle that comes out shows which face
 * was picked. The drawing tests pass a carrier, a placement and a viewport to the draw functions,
 * then inspect the text blocks left in a recorder. Where a result depends on text width, the
 * expected value is measured with the shared metrics instead of being written as a number.
 */
#include "diagram/render/label_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../support/recorded_drawing.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/render_cache.hpp"

using namespace diagram::render;
using diagram::TextFace;
using ui2::text::FontSlant;
using ui2::text::FontWeight;

namespace {

// The number identifies the face in the checks below, while a default-made handle stands for a
// face the family lacks.
ui2::FontHandle face(std::uint32_t n) { return ui2::FontHandle{n, 1}; }

// A context whose font families hold only the faces a case gives them.
class FamilyContext : public diagram_test::NullContext {
public:
    ui2::text::FontFamily family;
    // The role is ignored, so the ui and monospace roles resolve to the same family. The reference
    // points into this object, and a test can change the family between two calls.
    const ui2::text::FontFamily& resolve_font_role(uint8_t) override { return family; }
};

// The carrier has two results that can differ: the font handle, which falls back to a face the
// family has, and the face code, which keeps the style that was asked for. With neither semibold
// nor bold present, the handle is face(1) but the code is still SemiBold.
TEST(ApplyFontOverride, FallsBackThroughTheFacesTheFamilyHas) {
    const ui2::FontHandle none{};
    struct Case {
        const char* what;
        ui2::text::FontFamily family;  // regular, bold, italic, bold italic, semibold
        // Each value is followed by a flag that says whether it is set. An unset value must not
        // affect the result, which is why the weight-only rows carry a slant with the flag off.
        FontOverride font;
        TextFace code;
        ui2::FontHandle expected;
    };
    // The rows walk the fallback order: semibold tries bold and then regular, bold italic tries
    // bold before italic, and italic goes to regular. An empty override ends at the regular face.
    const Case cases[] = {
        {"medium present", {face(1), face(2), face(3), face(4), face(5)},
         {{}, false, FontWeight::SemiBold, true, FontSlant::Upright, false}, TextFace::SemiBold, face(5)},
        {"medium falls back to bold", {face(1), face(2), face(3), face(4), none},
         {{}, false, FontWeight::SemiBold, true, FontSlant::Upright, false}, TextFace::SemiBold, face(2)},
        {"medium without bold is regular", {face(1), none, face(3), face(4), none},
         {{}, false, FontWeight::SemiBold, true, FontSlant::Upright, false}, TextFace::SemiBold, face(1)},
        {"bold italic falls back to bold", {face(1), face(2), face(3), none, none},
         {{}, false, FontWeight::Bold, true, FontSlant::Italic, true}, TextFace::BoldItalic, face(2)},
        {"bold italic falls back to italic", {face(1), none, face(3), none, none},
         {{}, false, FontWeight::Bold, true, FontSlant::Italic, true}, TextFace::BoldItalic, face(3)},
        {"italic missing", {face(1), face(2), none, none, none},
         {{}, false, FontWeight::Regular, false, FontSlant::Italic, true}, TextFace::Italic, face(1)},
        {"no override", {face(1), face(2), face(3), face(4), face(5)}, {}, TextFace::Regular, face(1)},
    };
    for (const Case& c : cases) {
        FamilyContext context;
        context.family = c.family;
        const TextCarrier out = apply_font_override(context, c.font, TextCarrier{});
        EXPECT_EQ(out.face, c.code) << c.what;
        EXPECT_EQ(out.regular_font, c.expected) << c.what;
    }
}

// An override replaces only what it sets. The weight is not set here, so the carrier's Bold joins
// the new italic as BoldItalic, while the format, monospace font and cache pass through unchanged.
TEST(ApplyFontOverride, KeepsTheRestOfTheCarrier) {
    FamilyContext context;
    context.family = {face(1), face(2), face(3), face(4), face(5)};
    RenderCache cache;
    TextCarrier carrier;
    carrier.format = diagram::LabelTextFormat::MermaidClass;
    carrier.monospace_font = face(9);
    carrier.cache = &cache;
    carrier.face = TextFace::Bold;
    FontOverride font;
    font.role = ui2::text::FontRole::monospace;
    font.has_role = true;
    font.italic = ui2::text::FontSlant::Italic;
    font.has_italic = true;
    const TextCarrier out = apply_font_override(context, font, carrier);
    EXPECT_EQ(out.font_role, ui2::text::FontRole::monospace);
    EXPECT_EQ(out.face, TextFace::BoldItalic);
    EXPECT_EQ(out.format, diagram::LabelTextFormat::MermaidClass);
    EXPECT_EQ(out.monospace_font, face(9));
    EXPECT_EQ(out.cache, &cache);
}

// Making a carrier bold adds to its face code instead of replacing it, so Italic becomes
// BoldItalic. The family has no bold italic face, so the handle is the bold one, face(2).
TEST(MakeBoldTextCarrier, ItalicStaysItalicInCode) {
    FamilyContext context;
    context.family = {face(1), face(2), face(3), ui2::FontHandle{}, face(5)};
    TextCarrier italic;
    italic.face = TextFace::Italic;
    const TextCarrier bold_italic = make_bold_text_carrier(context, italic);
    EXPECT_EQ(bold_italic.regular_font, face(2));
    EXPECT_EQ(bold_italic.face, TextFace::BoldItalic);

    // Without a bold face the handle drops to regular, but the code still says Bold.
    context.family.bold = {};
    const TextCarrier plain = make_bold_text_carrier(context, TextCarrier{});
    EXPECT_EQ(plain.regular_font, face(1));
    EXPECT_EQ(plain.face, TextFace::Bold);
}

TEST(MakeTextCarrier, FacesFromTheContextAndSettingsFromTheConfiguration) {
    FamilyContext context;
    context.family = {face(7), face(2), face(3), face(4), face(5)};
    RenderCache cache;
    // The settings hold pointers to the renderer and the cache, so both locals must outlive the
    // carrier. The checks compare addresses to show that the same objects are passed on.
    const LabelImageRenderer images;
    const LabelSettings settings{&images, diagram::LabelTextFormat::Markdown, &cache};
    const TextCarrier c = make_text_carrier(context, settings);
    EXPECT_EQ(c.regular_font, face(7));
    // This equals the regular font only because the test context returns one family for both
    // roles.
    EXPECT_EQ(c.monospace_font, face(7));
    EXPECT_EQ(c.format, diagram::LabelTextFormat::Markdown);
    EXPECT_EQ(c.cache, &cache);
    EXPECT_EQ(c.image_renderer, &images);
    // The explicit format wins over the Markdown format held in the settings.
    EXPECT_EQ(make_text_carrier_with_format(context, settings, diagram::LabelTextFormat::Plain).format,
              diagram::LabelTextFormat::Plain);
    EXPECT_EQ(carrier_layout_cache(c), config_layout_cache(settings));
}

// On the canvas, text that comes out at 4 pixels is skipped, while export mode draws it at the
// same zoom. Empty text draws nothing even in export.
TEST(DrawLabelText, TinyTextIsDrawnOnlyInExport) {
    TextPlacement placement;
    placement.rect = {0, 0, 100, 20};
    RenderViewport canvas;
    canvas.zoom = 0.3f;  // 12 x 0.3 rounds to 4 pixels
    RenderViewport exported = canvas;
    exported.export_mode = true;

    diagram_test::Recording rec;
    draw_label_text(rec.context, TextCarrier{}, 12, "label", placement, glm::vec4(1), 3, canvas);
    EXPECT_EQ(rec.size(), 0u);
    draw_label_text(rec.context, TextCarrier{}, 12, "label", placement, glm::vec4(1), 3, exported);
    ASSERT_EQ(rec.all<ui2::TextBlockCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::TextBlockCmd>()[0]->z, 3);

    // The recorder keeps commands from earlier calls, so it has to be cleared before the next
    // check can expect a size of 0.
    rec.clear();
    draw_label_text(rec.context, TextCarrier{}, 12, "", placement, glm::vec4(1), 3, exported);
    EXPECT_EQ(rec.size(), 0u);
}

// A placement is normally in diagram units and is mapped by zoom and offset: x is 5 * 2 + 10 = 20,
// y is 5 * 2 + 20 = 30, and 40 by 30 becomes 80 by 60.
TEST(DrawLabelText, DiagramRectangleIsMappedAndScreenSpaceWrapsInUnits) {
    const std::string text = "one two three four five six seven eight nine ten";
    RenderViewport view;
    view.zoom = 2;
    view.offset = {10, 20};

    diagram_test::Recording rec;
    TextPlacement units;
    units.rect = {5, 5, 40, 30};
    draw_label_text(rec.context, TextCarrier{}, 12, text, units, glm::vec4(1), 0, view);
    ASSERT_EQ(rec.all<ui2::TextBlockCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::TextBlockCmd>()[0]->rect, (ui2::Rect{20, 30, 80, 60}));

    rec.clear();
    TextPlacement screen;
    screen.rect = {0, 0, 200, 100};
    // A screen-space rectangle is used as it is, with no zoom or offset. Wrapping still happens in
    // diagram units, so 200 pixels at zoom 2 give a wrap width of 100.
    screen.screen_space = true;
    draw_label_text(rec.context, TextCarrier{}, 12, text, screen, glm::vec4(1), 0, view);
    ASSERT_EQ(rec.all<ui2::TextBlockCmd>().size(), 1u);
    const ui2::TextBlockCmd* block = rec.all<ui2::TextBlockCmd>()[0];
    EXPECT_EQ(block->rect, screen.rect);
    const auto& metrics = diagram::layout::cached_thread_metrics(ui2::text::FontRole::ui, {}, 12);
    EXPECT_EQ(block->lines.size(), metrics.measure(text, 0, 100.0f).lines.size());
    // Guards the comparison above: if the text fitted on one line, a wrong wrap width could go
    // unnoticed.
    EXPECT_GT(block->lines.size(), 1u);
}

// The block is centred as a whole while its lines start at the left. The rectangle's left edge
// moves in by half the free width and its right edge stays at 200 pixels, so a text 30 units wide
// would give x = 70 and width = 130.
TEST(DrawLabelText, CentredBlockWithLeftLinesMovesTheRectangle) {
    const std::string text = "short";
    const auto& metrics = diagram::layout::cached_thread_metrics(ui2::text::FontRole::ui, {}, 12);
    const float width = metrics.measure(text, 0, 100.0f).width;
    // At a width of 0 or 100 the test would no longer show a block that has text and also free
    // space to move in.
    ASSERT_GT(width, 0.0f);
    ASSERT_LT(width, 100.0f);

    RenderViewport view;
    view.zoom = 2;
    TextPlacement placement;
    placement.rect = {0, 0, 100, 20};
    placement.block_align = ui2::TextAlign::Centre;
    placement.line_align = ui2::TextAlign::Start;
    placement.has_line_align = true;
    diagram_test::Recording rec;
    draw_label_text(rec.context, TextCarrier{}, 12, text, placement, glm::vec4(1), 0, view);
    ASSERT_EQ(rec.all<ui2::TextBlockCmd>().size(), 1u);
    const ui2::TextBlockCmd* block = rec.all<ui2::TextBlockCmd>()[0];
    // Half the free width in diagram units, then times the zoom of 2 to get pixels.
    const float dx = (100.0f - width) / 2.0f * 2.0f;
    EXPECT_NEAR(block->rect.x, dx, 0.01f);
    EXPECT_NEAR(block->rect.width, 200.0f - dx, 0.01f);
    EXPECT_EQ(block->h_align, ui2::TextAlign::Start);
}

// A row of height 0 is dropped before anything is drawn. Otherwise the horizontal alignment comes
// from the caller, while the vertical one is fixed to the centre.
TEST(DrawTextRow, EmptyRowDrawsNothingAndRowsAreCentredVertically) {
    diagram_test::Recording rec;
    draw_text_row(rec.context, "row", {0, 0, 100, 0}, TextCarrier{}, 12, ui2::TextAlign::Start, glm::vec4(1),
                  RenderViewport{}, 0);
    EXPECT_EQ(rec.size(), 0u);
    draw_text_row(rec.context, "row", {0, 0, 100, 20}, TextCarrier{}, 12, ui2::TextAlign::End, glm::vec4(1),
                  RenderViewport{}, 0);
    ASSERT_EQ(rec.all<ui2::TextBlockCmd>().size(), 1u);
    EXPECT_EQ(rec.all<ui2::TextBlockCmd>()[0]->v_align, ui2::TextAlign::Centre);
    EXPECT_EQ(rec.all<ui2::TextBlockCmd>()[0]->h_align, ui2::TextAlign::End);
}

// The font size and the line box must scale together, or the lines would be spaced for another
// size. At zoom 2, size 12 becomes 24 and the line box {14, 16, 11, 8} becomes {28, 32, 22, 16}.
TEST(DrawTextLines, MetricsFollowThePixelSize) {
    const std::string lines[] = {"a", "b"};
    MeasuredLines measured{lines, 12, {14, 16, 11, 8}};
    RenderViewport view;
    view.zoom = 2;
    diagram_test::Recording rec;
    draw_text_lines(rec.context, face(1), measured, 12, {0, 0, 50, 50}, ui2::TextAlign::Centre, ui2::TextAlign::Centre,
                    glm::vec4(1), 4, view);
    ASSERT_EQ(rec.all<ui2::TextBlockCmd>().size(), 1u);
    const ui2::TextBlockCmd* block = rec.all<ui2::TextBlockCmd>()[0];
    EXPECT_EQ(block->font_size, 24);
    EXPECT_EQ(block->line_box, (ui2::TextLineBox{28, 32, 22, 16}));
    rec.clear();
    // Measured lines with no content give no command, not an empty text block.
    draw_text_lines(rec.context, face(1), MeasuredLines{}, 12, {0, 0, 50, 50}, ui2::TextAlign::Centre,
                    ui2::TextAlign::Centre, glm::vec4(1), 4, view);
    EXPECT_EQ(rec.size(), 0u);
}

}  // namespace
