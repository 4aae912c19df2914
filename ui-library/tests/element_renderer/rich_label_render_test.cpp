/*
 * Renders a label with coloured spans and checks its colours and when its recorded quads are
 * replayed. The fixture creates one label of ten characters whose first three are red. frame()
 * draws it and returns the number of glyph look-ups, where zero means a replay. The tests change a
 * property of the label or element between frames and read from that number whether the label was
 * rebuilt.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../element_renderer/draw_test_support.hpp"
#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"

namespace {

using draw_test::DrawBackend;
using draw_test::TextStack;
using ui2::ElementId;

class RichLabelTest : public ::testing::Test {
protected:
    RichLabelTest() : renderer(backend, nullptr, text.services()) { ui2::install_render_command_collection(ctx); }
    void SetUp() override {
        ASSERT_TRUE(text.font.valid());
        ui2::Element e;
        e.name = "rich";
        e.computed_position = {10, 10};
        e.computed_size = {300, 40};
        id = ctx.create(std::move(e), 0);
        ui2::LabelTrait l;
        l.text = "abcdefghij";
        l.style.family.regular = text.font;
        l.style.size = 14;
        ui2::text::RichTextSpan red;
        red.start = 0;
        red.end = 3;
        red.color = glm::vec4(1, 0, 0, 1);
        l.rich_spans = {red};
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
    }
    ui2::LabelTrait& label() { return ctx.trait<ui2::LabelTrait>(id); }
    // Glyph look-ups of one frame: none when the recorded quads were replayed.
    std::size_t frame() {
        backend.calls.clear();
        text.glyphs.sizes.clear();
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, nullptr);
        return text.glyphs.sizes.size();
    }

    // Members are built in declaration order, and the constructor passes text and backend to
    // renderer, so both have to stay above it.
    TextStack text;
    DrawBackend backend;
    ui2::UIContext ctx;
    ui2::UIRenderer renderer;
    ElementId id = 0;
};

TEST_F(RichLabelTest, SpanColoursReachTheGlyphsAndUnchangedLabelsReplay) {
    EXPECT_GT(frame(), 0u);
    ASSERT_EQ(backend.count("draw_quads"), 1u);
    ASSERT_GE(backend.last_batch.size(), 4u);
    EXPECT_EQ(backend.last_batch[0].color, glm::vec4(1, 0, 0, 1));
    // Index 3 is 'd', the first glyph past the span's exclusive end, so it keeps the label's own
    // colour.
    EXPECT_EQ(backend.last_batch[3].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(backend.count("draw_quads"), 1u);

    label().rich_spans[0].color = glm::vec4(0, 0, 1, 1);
    EXPECT_GT(frame(), 0u);
    EXPECT_EQ(backend.last_batch[0].color, glm::vec4(0, 0, 1, 1));
}

TEST_F(RichLabelTest, MovesBelowASixteenthOfAPixelReplay) {
    struct Step {
        float x;
        bool rebuilds;
    };
    frame();
    // The steps build on each other. From the recorded x = 10, a move to 10.05 is less than 1/16 =
    // 0.0625 and replays, while 10.0625 reaches it and rebuilds. 10.07 is then just 0.0075 past
    // the rebuilt position.
    for (const Step& s : {Step{10.05f, false}, Step{10.0625f, true}, Step{10.07f, false}}) {
        ctx.find_element(id)->computed_position.x = s.x;
        EXPECT_EQ(frame() > 0, s.rebuilds) << s.x;
    }
}

TEST_F(RichLabelTest, LabelDecorationIsIgnoredWithOneWarning) {
    ui2_test::LogCapture log;
    label().decoration = 1;
    // A second frame follows so that a warning repeated per frame would be counted twice.
    frame();
    frame();
    EXPECT_EQ(log.count_containing("LabelTrait::decoration is ignored when rich_spans is set"), 1u);
    EXPECT_EQ(backend.count("fill_quad"), 0u);  // no label-level underline
}

}  // namespace
