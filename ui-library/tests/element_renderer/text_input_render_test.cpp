/*
 * Renders text fields through a recording backend and checks the calls that come out: masked text,
 * clipping, borders, caret, selection, placeholder, scrolling and replay. The tests create an
 * element with input(), adjust its trait in place, call frame() and then filter the recorded calls
 * by operation with all(). Parts of a field are told apart by their z offset from the element, and
 * replay shows as draw_quads in place of draw_textured_quad. Wrapped toggle labels, label
 * highlights and the pure functions that map stored byte offsets to masked ones are covered here
 * as well.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../element_renderer/draw_test_support.hpp"
#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/input/masked_text.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/render_context/content_render_context.hpp"
#include "ui2/render_context/render_context.hpp"
#include "ui2/element_renderer/label_layout_cache.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/text/text_measure.hpp"

namespace {

using draw_test::DrawBackend;
using draw_test::TextStack;
using ui2::ElementId;
using ui2_test::LogCapture;

class TextInputRenderTest : public ::testing::Test {
protected:
    TextInputRenderTest() : measure(text.fonts, text.engine), renderer(backend, &measure, text.services()) {
        ui2::install_render_command_collection(ctx);
        // One atlas page per glyph id, so the textures drawn name the glyphs drawn.
        text.glyphs.pages_in_use = 100000;
        // As long as the page count above, so that each of those pages has a generation entry.
        text.glyphs.page_generations.assign(100000, 1);
    }
    void SetUp() override { ASSERT_TRUE(text.font.valid()); }

    // Creates a field at (10, 20), 30 pixels high, with 4 pixels of padding on each side, so its
    // text area starts at x = 14 and is width - 8 wide. The label trait supplies font, size and
    // decoration; the text to draw comes from the input's buffer.
    ElementId input(const std::string& stored, const std::string& mask = "", float width = 200.0f,
                    uint8_t decoration = 0) {
        ui2::Element e;
        e.name = "field";
        e.computed_position = {10, 20};
        e.computed_size = {width, 30};
        const ElementId id = ctx.create(std::move(e), 0);
        ui2::TextInputTrait in;
        in.buffer.replace_all(stored);
        in.mask = mask;
        in.padding = 4.0f;
        ctx.set_trait<ui2::TextInputTrait>(id, std::move(in));
        ui2::LabelTrait label;
        label.style.family.regular = text.font;
        label.style.size = 14;
        label.decoration = decoration;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(label));
        return id;
    }
    ui2::TextInputTrait& in(ElementId id) { return ctx.trait<ui2::TextInputTrait>(id); }
    // Drops the calls of the previous frame first, so the assertions that follow see a single
    // frame. text.glyphs.sizes is not cleared, so a test that reads it has to do that itself.
    void frame(const ui2::TextSelectionView* view = nullptr) {
        backend.calls.clear();
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, view);
    }
    std::vector<draw_test::Call> all(const std::string& op) const {
        std::vector<draw_test::Call> out;
        for (const auto& c : backend.calls) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }
    // args[0] identifies the texture. With one atlas page per glyph, the size of the set is the
    // number of different glyphs drawn, however often each one repeats.
    std::set<float> glyph_textures() const {
        std::set<float> out;
        for (const auto& c : all("draw_textured_quad")) out.insert(c.args[0]);
        return out;
    }
    // Uses the font and the size of 14 that input() gives its fields, so the result can be
    // compared with what a field draws.
    float shaped_width(const std::string& s) {
        return measure.measure(ui2::text::make_sized_font(text.font, 14, 1.2f), s, {}).first;
    }

    // The constructor builds measure from text, and renderer from backend, measure and text, so
    // these members must keep this order.
    TextStack text;
    ui2::text::EngineTextMeasure measure;
    DrawBackend backend;
    ui2::UIContext ctx;
    ui2::UIRenderer renderer;
};

TEST_F(TextInputRenderTest, MaskedInputDrawsOnlyMaskGlyphsAndCachesOnlyTheMaskedText) {
    LogCapture log;
    const ElementId id = input("hunter2", "*");
    frame();
    EXPECT_EQ(glyph_textures().size(), 1u);  // seven asterisks, one glyph
    EXPECT_EQ(all("draw_textured_quad").size(), 7u);
    // Measuring for the clip shapes the same masked text: one layout, replayed next frame.
    in(id).scroll_offset.x = 0.0f;
    frame();
    // One rebuild covers both frames. The count would be higher if measuring and drawing used
    // different texts or if the second frame did not find the cached layout.
    EXPECT_EQ(renderer.label_layout_rebuild_count(), 1u);
    EXPECT_EQ(all("draw_quads").size(), 1u);
    // Log lines are searched too, since a diagnostic that quotes the buffer would reveal the
    // stored text.
    for (const auto& line : log.lines()) EXPECT_EQ(line.second.find("hunter2"), std::string::npos) << line.second;

    // The same field unmasked draws several different glyphs.
    in(id).mask.clear();
    frame();
    EXPECT_GT(glyph_textures().size(), 3u);
}

TEST_F(TextInputRenderTest, ClippingFollowsTheMaskCharactersNotTheStoredText) {
    struct Case {
        const char* name;
        std::string stored;
        std::string mask;
        bool clips;
    };
    // In the first two rows the stored text and the mask call for opposite answers, so measuring
    // the stored text would fail both. The third row shows that the same wide text does clip once
    // there is no mask.
    const Case cases[] = {
        {"narrow secret, wide mask", "iiiiiiii", "W", true},
        {"wide secret, narrow mask", "WWWWWWWW", ".", false},
        {"unmasked wide text", "WWWWWWWW", "", true},
    };
    for (const Case& c : cases) {
        ctx.clear();
        // Room for eight dots or eight i's, not for eight W's.
        const float width = std::max(shaped_width("iiiiiiii"), shaped_width("........")) + 10.0f;
        // The 8 is the padding of both sides, so the dots are compared with the text area. The W's
        // have to exceed even the full width, which leaves no doubt that they overflow.
        ASSERT_LT(shaped_width("........"), width - 8.0f);
        ASSERT_GT(shaped_width("WWWWWWWW"), width);
        input(c.stored, c.mask, width);
        frame();
        EXPECT_EQ(all("set_clip").size() > 0, c.clips) << c.name;
    }
}

TEST_F(TextInputRenderTest, UnderlineOfAMaskedInputHasTheWidthOfTheMaskCharacters) {
    const ElementId masked = input("iiii", "W", 200.0f, 1);
    frame();
    // Finds the underline by its layer, five above the element, and returns the quad's width from
    // args[2]. If there is none, the -1 fails both checks below.
    const auto underline = [&] {
        for (const auto& c : all("fill_quad")) {
            if (c.z == ctx.find_element(masked)->computed_z + 5) return c.args[2];
        }
        return -1.0f;
    };
    const float masked_width = underline();
    EXPECT_NEAR(masked_width, shaped_width("WWWW"), 0.5f);
    // Rules out a width taken from the stored text, which the tolerance above could hide if the
    // two widths were close.
    EXPECT_GT(masked_width, shaped_width("iiii") + 1.0f);
}

TEST_F(TextInputRenderTest, BorderComesFromTheThemeAndShowsFocus) {
    const ElementId id = input("x");
    frame();
    EXPECT_TRUE(all("stroke_rounded_rect").empty());  // no theme: width 0

    ui2::UITheme theme;
    theme.text_input.border_width = 2.0f;
    theme.text_input.corner_radius = 5.0f;
    ui2::set_context_theme(ctx, theme);
    frame();
    auto borders = all("stroke_rounded_rect");
    ASSERT_EQ(borders.size(), 1u);
    // The arguments are x, y, width and height, then the four corner radii, and the stroke width
    // last.
    EXPECT_EQ(borders[0].args, (std::vector<float>{10, 20, 200, 30, 5, 5, 5, 5, 2}));
    EXPECT_EQ(borders[0].z, ctx.find_element(id)->computed_z + 3);

    // The recorded stroke was compared by geometry and layer, so the colours are checked on the
    // resolving function itself, once for each focus state.
    const ui2::TextInputBorder unfocused = ui2::resolve_text_input_border(in(id), &theme, false);
    const ui2::TextInputBorder focused = ui2::resolve_text_input_border(in(id), &theme, true);
    EXPECT_EQ(unfocused.color, theme.text_input.border_unfocused);
    EXPECT_EQ(focused.color, theme.text_input.border_focused);
    // Focus alone does not create a border: with no theme and no width on the trait, the width
    // stays 0.
    EXPECT_EQ(ui2::resolve_text_input_border(in(id), nullptr, true).width, 0.0f);
}

TEST_F(TextInputRenderTest, TooNarrowInputDrawsOnlyItsBorder) {
    // The default theme already has a border width above zero, which is why a stroke is expected
    // without setting one.
    ui2::UITheme theme;
    ui2::set_context_theme(ctx, theme);
    input("text", "", 8.0f);  // width == 2 x padding
    frame();
    EXPECT_EQ(all("stroke_rounded_rect").size(), 1u);
    EXPECT_TRUE(all("draw_textured_quad").empty());
}

TEST_F(TextInputRenderTest, PlaceholderIgnoresTheHorizontalScroll) {
    const ElementId id = input("");
    in(id).placeholder = "Search";
    in(id).scroll_offset.x = 30.0f;
    frame();
    const auto quads = all("draw_textured_quad");
    ASSERT_FALSE(quads.empty());
    // args[1] is the centre of the quad and args[3] its width, so this is the left edge of the
    // first glyph. Had the scroll of 30 been applied, the edge would be near 14 - 30 = -16.
    const float left = quads[0].args[1] - quads[0].args[3] * 0.5f;
    EXPECT_GE(left, 14.0f - 0.01f);  // x + padding, not shifted left by the scroll
    EXPECT_LT(left, 20.0f);
}

TEST_F(TextInputRenderTest, CaretAndSelectionFollowTheView) {
    const ElementId id = input("hello");
    const int z = ctx.find_element(id)->computed_z;
    ui2::TextSelectionView view;
    view.focused_element = id;
    view.caret_present = true;
    view.caret_x = 40;
    view.caret_y = 27;
    view.caret_height = 16;
    // The field covers y from 20 to 50. The first rectangle covers 27 to 43 and is visible, the
    // second covers -40 to -24 and misses the field.
    view.input_selection_rects = {{20, 27, 10, 16}, {20, -40, 10, 16}};
    // This points into the vector above, so the vector must not be resized or reassigned while the
    // view is in use.
    view.selection_rects = view.input_selection_rects.data();
    view.selection_rect_count = 2;

    struct Case {
        const char* name;
        bool caret_on;
        float caret_y;
        std::size_t carets;
    };
    // The blink state and the position each suppress the caret on their own, while the visible
    // selection rectangle is drawn in all three rows.
    const Case cases[] = {
        {"on", true, 27, 1},
        {"blinked off", false, 27, 0},
        {"above the box", true, -40, 0},
    };
    for (const Case& c : cases) {
        view.caret_on = c.caret_on;
        view.caret_y = c.caret_y;
        frame(&view);
        std::size_t carets = 0, selections = 0;
        for (const auto& q : all("fill_quad")) {
            // Caret and selection are both plain filled quads and differ by layer: the caret is at
            // z + 5, the selection at z + 3.
            carets += q.z == z + 5 ? 1 : 0;
            selections += q.z == z + 3 ? 1 : 0;
        }
        EXPECT_EQ(carets, c.carets) << c.name;
        EXPECT_EQ(selections, 1u) << c.name;  // the rect far above the box is skipped
    }

    // Another element's view draws nothing here.
    view.focused_element = id + 100;
    frame(&view);
    EXPECT_TRUE(all("fill_quad").empty());
}

TEST_F(TextInputRenderTest, LabelTextOnAnInputWarnsOnceAndIsNotDrawn) {
    LogCapture log;
    const ElementId id = input("abc");
    ctx.trait<ui2::LabelTrait>(id).text = "stray";
    frame();
    frame();
    EXPECT_EQ(log.count(2, "render_text_input: element 'field' (id=" + std::to_string(id) +
                               ") has non-empty label.content.text='stray'"),
              1u);
    // The recorded calls are those of the second frame, where the buffer's text is a single batch.
    // Drawing the stray label text as well would raise the sum.
    EXPECT_EQ(all("draw_quads").size() + all("draw_textured_quad").size(), 1u);  // "abc", replayed
}

TEST_F(TextInputRenderTest, TraitOverridesBorderBoxCaretAndPlaceholder) {
    const ElementId id = input("hi");
    const int z = ctx.find_element(id)->computed_z;
    ui2::TextInputTrait& field = in(id);
    field.border_width = 3.0f;
    field.border_color_unfocused = glm::vec4(1, 0, 0, 1);
    field.border_color_focused = glm::vec4(0, 1, 0, 1);
    field.normal_visual = ui2::Visual{ui2::VisualKind::Fill, {}, {1, 1}, {0.2f, 0.2f, 0.2f, 1.0f}, {}, 1.0f};
    frame();
    auto borders = all("stroke_rounded_rect");
    ASSERT_EQ(borders.size(), 1u);  // no theme, but the trait's own width
    // The stroke width is the last argument, so this reads the trait's 3 without repeating the
    // geometry.
    EXPECT_EQ(borders[0].args.back(), 3.0f);
    EXPECT_EQ(ui2::resolve_text_input_border(field, nullptr, true).color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(ui2::resolve_text_input_border(field, nullptr, false).color, glm::vec4(1, 0, 0, 1));
    bool box = false;
    // Any call on this layer counts as the box, whatever its operation, so the check does not
    // depend on how a visual is drawn.
    for (const auto& c : backend.calls) box |= c.z == z + 2;
    EXPECT_TRUE(box);

    // The focused box is kind 0: nothing at z + 2.
    field.focused = true;
    // No view is passed here, so it is the trait's own flag that switches from the normal to the
    // focused visual.
    frame();
    box = false;
    for (const auto& c : backend.calls) box |= c.z == z + 2;
    EXPECT_FALSE(box);

    field.caret_width = 3.0f;
    field.caret_color = glm::vec4(0, 0, 1, 1);
    ui2::TextSelectionView view;
    view.focused_element = id;
    view.caret_present = true;
    view.caret_on = true;
    view.caret_x = 30;
    view.caret_y = 27;
    view.caret_height = 16;
    // The view gives the caret's position and height, while its width is taken from the trait.
    frame(&view);
    std::size_t carets = 0;
    for (const auto& q : all("fill_quad"))
        if (q.z == z + 5) {
            ++carets;
            EXPECT_EQ(q.args[2], 3.0f);
        }
    EXPECT_EQ(carets, 1u);
}

TEST_F(TextInputRenderTest, ContentHookSeesTheTextArea) {
    const ElementId id = input("hello");
    int calls = 0;
    ui2::Rect area;
    int hook_z = 0;
    const std::string* seen = nullptr;
    // The hook captures locals by reference and stays on the field, so frames may be rendered only
    // while these variables are alive.
    in(id).content_hook = [&](const ui2::ContentRenderContext& c) {
        ++calls;
        area = c.content;
        hook_z = c.z;
        seen = c.text;
        c.render.fill_rect(c.content, glm::vec4(1), c.z);
    };
    frame();
    EXPECT_EQ(calls, 1);
    // The padding narrows the area horizontally: x is 10 + 4 = 14 and the width 200 - 2 x 4 = 192.
    // The y position and height remain those of the element.
    EXPECT_EQ(area, (ui2::Rect{14, 20, 192, 30}));
    EXPECT_EQ(hook_z, ctx.find_element(id)->computed_z + 4);
    ASSERT_NE(seen, nullptr);
    // The pointer is read after the frame has ended, so the text passed to the hook has to live
    // longer than the hook call.
    EXPECT_EQ(*seen, "hello");
}

TEST_F(TextInputRenderTest, ForegroundSpansOfAMaskedInputMoveToTheMaskGlyphs) {
    // The stored text is three characters in 1 + 1 + 3 = 5 bytes. With a two-byte mask for each
    // character, the displayed text has 6 bytes.
    const ElementId id = input("ab\xE2\x82\xAC", "**");
    in(id).foreground_spans = {{2, 5, glm::vec4(1, 0, 0, 1)}};
    in(id).background_spans = {{0, 1, glm::vec4(0, 1, 0, 1)}};
    frame();
    // Background spans are never drawn for a masked input.
    for (const auto& q : all("fill_quad")) EXPECT_NE(q.z, ctx.find_element(id)->computed_z + 3);
    const auto spans = ui2::convert_spans_for_mask(in(id).foreground_spans, in(id).buffer.text(), 2);
    ASSERT_EQ(spans.size(), 1u);
    // Two characters come before byte 2, so the span starts at 2 x 2 = 4. Three come before byte
    // 5, so it ends at 3 x 2 = 6.
    EXPECT_EQ(spans[0].start, 4);
    EXPECT_EQ(spans[0].end, 6);
}

TEST_F(TextInputRenderTest, ToggleLabelWrapsOnlyWhenAsked) {
    // The box of 16 and the gap of 6 leave 90 - 16 - 6 = 68 pixels for the label. None keeps it on
    // one row even so, and Ellipsis breaks it into several.
    for (const ui2::TextOverflow wrap : {ui2::TextOverflow::None, ui2::TextOverflow::Ellipsis}) {
        ctx.clear();
        ui2::Element e;
        e.computed_position = {0, 0};
        e.computed_size = {90, 60};
        const ElementId id = ctx.create(std::move(e), 0);
        ui2::ToggleTrait t;
        t.box_size = 16;
        t.label_gap = 6;
        t.label = "one two three four five";
        t.label_style.family.regular = text.font;
        t.label_style.size = 14;
        t.label_wrap = wrap;
        ctx.set_trait<ui2::ToggleTrait>(id, std::move(t));
        frame();
        // Glyphs are grouped by the rounded vertical centre of their quads, so the number of
        // distinct values is the number of text rows.
        std::set<float> rows;
        for (const auto& q : all("draw_textured_quad")) rows.insert(std::round(q.args[2]));
        if (wrap == ui2::TextOverflow::None)
            EXPECT_EQ(rows.size(), 1u);
        else
            EXPECT_GE(rows.size(), 2u);
    }
}

TEST(MaskedText, DisplayTextOffsetsAndSpans) {
    ui2::TextInputTrait input;
    input.buffer.replace_all("ab\xE2\x82\xAC");  // a, b and a three-byte character
    std::string scratch;
    EXPECT_EQ(ui2::display_text(input, scratch), "ab\xE2\x82\xAC");
    EXPECT_EQ(ui2::display_offset(input, 5), 5);

    input.mask = "*";
    EXPECT_EQ(ui2::display_text(input, scratch), "***");
    struct Case {
        int32_t stored;
        int32_t shown;
    };
    // Offsets are bytes, and with a one-byte mask the result is a character count. Offset 3 falls
    // inside the three-byte character and moves to its end, the same place as offset 5. Values
    // outside the text are clamped, -2 to 0 and 99 to 3.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{5, 3}, Case{-2, 0}, Case{99, 3}}) {
        EXPECT_EQ(ui2::display_offset(input, c.stored), c.shown) << c.stored;
    }
    input.mask = "\xE2\x80\xA2";  // a three-byte bullet
    // Three characters times three mask bytes give 9 bytes, so the end offset 5 maps to 9 as well.
    EXPECT_EQ(ui2::display_text(input, scratch).size(), 9u);
    EXPECT_EQ(ui2::display_offset(input, 5), 9);

    input.buffer.replace_all("");
    EXPECT_EQ(ui2::display_text(input, scratch), "");

    // The spans are not sorted by start. The result keeps their order and drops the empty one, so
    // the third span becomes the second entry, with [2, 5) turned into [2, 3).
    const std::vector<ui2::ColoredSpan> spans{{0, 1, {1, 0, 0, 1}}, {3, 4, {0, 1, 0, 1}}, {2, 5, {0, 0, 1, 1}}};
    const std::vector<ui2::ColoredSpan> moved = ui2::convert_spans_for_mask(spans, "ab\xE2\x82\xAC", 1);
    // [3, 4) lies inside the three-byte character and becomes empty.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].start, 0);
    EXPECT_EQ(moved[0].end, 1);
    EXPECT_EQ(moved[1].start, 2);
    EXPECT_EQ(moved[1].end, 3);
}

}  // namespace

namespace {

TEST_F(TextInputRenderTest, MultilineInputDrawsOnlyVisibleLinesAndReplaysThem) {
    text.glyphs.pages_in_use = 1;  // replay needs the quads on at most eight pages
    // From here on this string hides the fixture's member of the same name, so the atlas has to be
    // set up before it.
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
    const ElementId id = input(text);
    in(id).multiline = true;
    in(id).wrap = false;
    ctx.find_element(id)->computed_size = {200, 100};
    frame();
    const auto quads = all("draw_textured_quad");
    ASSERT_FALSE(quads.empty());
    float lowest = 0.0f;
    for (const auto& q : quads) lowest = std::max(lowest, q.args[2]);
    // One spare line below the view at most, nowhere near line 39.
    EXPECT_LT(lowest, 20.0f + 100.0f + 3 * 20.0f);
    EXPECT_TRUE(all("set_clip").size() > 0);  // 40 lines overflow the box

    frame();
    EXPECT_TRUE(all("draw_textured_quad").empty());
    EXPECT_EQ(all("draw_quads").size(), 1u);

    in(id).scroll_offset.y = 200.0f;
    frame();
    float highest = 1e9f;
    for (const auto& q : all("draw_textured_quad")) highest = std::min(highest, q.args[2]);
    // Lines scrolled out at the top are skipped too. Without that, the first line would sit near
    // 20 - 200 = -180, far above the limit of -20.
    EXPECT_GT(highest, 20.0f - 2 * 20.0f);
}

}  // namespace

namespace {

TEST_F(TextInputRenderTest, InputWithoutLabelUsesTheThemeFontAtSixteenPixels) {
    // Built by hand because input() would attach a label that already has a font.
    ui2::Element e;
    e.name = "bare";
    e.computed_position = {0, 0};
    e.computed_size = {200, 30};
    const ElementId id = ctx.create(std::move(e), 0);
    ui2::TextInputTrait in;
    in.buffer.replace_all("x");
    ctx.set_trait<ui2::TextInputTrait>(id, std::move(in));
    frame();
    EXPECT_TRUE(all("draw_textured_quad").empty());  // no label font and no theme

    ui2::UITheme theme;
    theme.ui_font.regular = text.font;
    ui2::set_context_theme(ctx, theme);
    // frame() leaves these look-ups in place, so they are dropped here to make the last size
    // belong to the next frame.
    text.glyphs.sizes.clear();
    frame();
    ASSERT_EQ(all("draw_textured_quad").size(), 1u);
    ASSERT_FALSE(text.glyphs.sizes.empty());
    EXPECT_EQ(text.glyphs.sizes.back(), 16);
}

}  // namespace

namespace {

TEST_F(TextInputRenderTest, LabelHighlightsAreFilledBehindTheirOwnLabelOnly) {
    const auto make_label = [&](ui2::TextOverflow overflow) {
        ui2::Element e;
        e.name = "label";
        e.computed_size = {100, 20};
        const ElementId id = ctx.create(std::move(e), 0);
        ui2::LabelTrait l;
        l.text = "text";
        l.style.family.regular = text.font;
        l.overflow = overflow;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
        return id;
    };
    const ElementId plain = make_label(ui2::TextOverflow::None);
    const ElementId wrapped = make_label(ui2::TextOverflow::Ellipsis);
    ui2::TextSelectionView view;
    // The second entry belongs to a label with an overflow mode and the third to an id that no
    // element has. Neither may produce a fill.
    view.label_highlights = {{plain, 1, 2, 30, 16, {0, 0, 1, 0.5f}},
                             {wrapped, 1, 2, 30, 16, {0, 0, 1, 0.5f}},
                             {9999, 1, 2, 30, 16, {0, 0, 1, 0.5f}}};
    frame(&view);
    const auto fills = all("fill_quad");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].z, ctx.find_element(plain)->computed_z + 2);
    // A quad is given by its centre, so x = 1 + 30 / 2 = 16 and y = 2 + 16 / 2 = 10. The arguments
    // after these four are the colour and are not compared.
    EXPECT_EQ((std::vector<float>(fills[0].args.begin(), fills[0].args.begin() + 4)),
              (std::vector<float>{16, 10, 30, 16}));
}

}  // namespace
