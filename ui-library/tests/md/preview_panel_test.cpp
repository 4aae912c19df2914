// The Markdown preview: its rows built from a live document and rebuilt
// only where an edit changed them, heading anchors, row heights and images,
// the state it keeps by block key for the builder, and its scroll sync with
// the source editor. All on the headless text stack, driven frame by frame
// the way the application's preview drives it.

#include "ui2/md/preview_panel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/fake_image_loader.hpp"
#include "../support/log_capture.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/headless_text_stack.hpp"
#include "ui2/text/multiline_model_store.hpp"
#include "ui2/md/block_estimate.hpp"
#include "ui2/md/block_segments.hpp"

namespace {

using ui2::ElementId;
using ui2::md::ScrollMapSnapshot;

std::string numbered_lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "\nline " : "line ") + std::to_string(i);
    return text;
}

// Layout and text measurement from the stack on a 1000 x 800 viewport, and
// a host of the given size at the root.
ElementId headless_host(ui2::UIContext& ctx, ui2::text::HeadlessTextStack& stack, glm::vec2 size) {
    // The measure function is handed the stack's text measure and a pointer to its layout engine,
    // so the stack has to outlive the layouts run on ctx.
    ui2::install_layout_pass(ctx);
    ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
    ctx.set_viewport_size({1000.0f, 800.0f});
    ui2::Element host;
    host.name = "host";
    host.width = ui2::Size::fixed(size.x);
    host.height = ui2::Size::fixed(size.y);
    return ctx.create(std::move(host), 0);
}

// Ten blocks of six lines each, 100 px tall, in a 400 x 300 preview; an
// editor 300 x 200 (padding 4) holding the sixty source lines.
class ScrollSync : public ::testing::Test {
protected:
    // Puts an editor beside the host and fills the document with hand-made blocks. No panel exists
    // yet, so a test can still change blocks, heights or editor text before make_panel().
    ScrollSync() : stack(ui2::text::builtin_font_specs(), nullptr) {
        host_id = headless_host(ctx, stack, {400.0f, 300.0f});
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ctx, theme);

        ui2::ElementBuilder b;
        b.name("editor").size(ui2::Size::fixed(300.0f), ui2::Size::fixed(200.0f)).position({500.0f, 0.0f});
        b.text_input(stack.face_for(ui2::text::FontRole::ui, {}), 16).multiline().initial_text(numbered_lines(60));
        editor = ctx.create(std::move(b), 0);
        // Without wrapping one source line is one row, so block i starts at row 6 * i and the
        // expected positions can be worked out by hand.
        input().wrap = false;

        set_blocks(10, 6);
        heights.assign(10, 100.0f);
    }

    void set_blocks(int count, int lines_each) {
        doc.blocks.clear();
        for (int i = 0; i < count; ++i) {
            ui2::md::BlockEntry& b = doc.blocks.emplace_back();
            b.first_line = i * lines_each;
            b.line_count = lines_each;
            b.key = static_cast<uint64_t>(i + 1);
        }
    }

    // With no spacing and no padding, a block's offset is the plain sum of the heights before it:
    // block 3 starts at 300. The list gets its heights from the heights vector instead of from
    // built rows.
    ui2::md::PreviewPanel& make_panel() {
        ui2::md::PreviewPanelConfig config;
        config.block_spacing = 0.0f;
        config.list_padding = 0.0f;
        config.overscan = 1;
        config.estimated_block_height = 100.0f;
        panel = std::make_unique<ui2::md::PreviewPanel>(ctx, host_id, doc, config);
        // The callbacks read heights when they are called, so a later change shows once the list
        // asks again. An index past the vector throws, so heights has to be at least as long as
        // the list.
        panel->list->set_initial_heights([this](int i) { return heights.at(static_cast<size_t>(i)); });
        // Rows stay empty, since their heights come from the measure function below.
        panel->list->set_bind_func([](int, ui2::Element&) {});
        panel->list->set_measure_func([this](int i, ui2::Element&, float) {
            return ui2::MeasureResult{ui2::MeasureStatus::Ready, heights.at(static_cast<size_t>(i))};
        });
        // Lets layout, visible items and scroll ranges come to rest. These are refreshes, not
        // frames: the sync has not run yet, so a test's first frame() is the one that records the
        // starting positions.
        for (int i = 0; i < 3; ++i) refresh();
        return *panel;
    }

    // What a frame does before the sync: layout, the list, and the editor's
    // model with its scroll range, as the editor's renderer keeps them.
    void refresh() {
        ctx.update_layout();
        panel->list->update(1.0f / 60.0f);
        ui2::text::MultilineTextModel& m = model();
        const ui2::Element& e = *ctx.find_element(editor);
        const float pad = input().padding;
        // No renderer runs here, so the scroll range is worked out by hand from the text area,
        // which is the element less its padding on both sides: 200 - 2 * 4 = 192 px high.
        input().max_scroll =
            m.content_overflow(input().wrap, e.computed_size.x - 2 * pad, e.computed_size.y - 2 * pad, 0.0f);
    }
    // The sync comes last because it reads the item offsets and the scroll range that refresh()
    // has just brought up to date.
    void frame() {
        refresh();
        panel->sync_scroll_with_editor(editor);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    ui2::text::MultilineTextModel& model() {
        return ui2::text::multiline_model_for(ctx, *ctx.find_element(editor), stack.layout_engine());
    }
    ui2::TextInputTrait& input() { return ctx.trait<ui2::TextInputTrait>(editor); }
    // Height of one visual row. Expected editor positions are written as multiples of it, so they
    // do not depend on the font's real size.
    float row() { return model().visual_line_height; }
    float editor_y() { return input().scroll_offset.y; }
    float editor_max() { return input().max_scroll.y; }
    void scroll_editor(float y) { input().scroll_offset.y = y; }
    ui2::ScrollTrait& preview() { return ctx.trait<ui2::ScrollTrait>(panel->container); }
    float preview_y() { return preview().offset.y; }
    void scroll_preview(float y) { ui2::set_scroll_offset(ctx, panel->container, {0.0f, y}); }

    // Declared before ctx so that it is destroyed after it, as ctx measures text through it.
    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    ElementId host_id = 0;
    ElementId editor = 0;
    ui2::md::IncrementalDocument doc;
    std::vector<float> heights;
    // Declared last so that it goes first: its destruction takes the list off the container, which
    // needs ctx alive, and it works on doc.
    std::unique_ptr<ui2::md::PreviewPanel> panel;
};

// Guards the numbers the other tests build on: 1000 px of blocks in a 300 px view leave 700 to
// scroll, and sixty rows in 192 px leave the rest of the editor's text.
TEST_F(ScrollSync, TheFixtureHasBothViewsScrollable) {
    make_panel();
    ASSERT_GT(row(), 10.0f);
    EXPECT_FLOAT_EQ(panel->list->content_height(), 1000.0f);
    EXPECT_FLOAT_EQ(preview().max_offset.y, 700.0f);
    EXPECT_NEAR(editor_max(), 60 * row() - 192.0f, 0.01f);
}

TEST_F(ScrollSync, ThePanelBuildsItsScrollContainerAndRegistersTheList) {
    ui2::md::PreviewPanelConfig config;
    config.theme.scrollbar_thumb_color = {0.1f, 0.2f, 0.3f, 0.4f};
    auto p = std::make_unique<ui2::md::PreviewPanel>(ctx, host_id, doc, config);
    const ui2::Element& c = *ctx.find_element(p->container);
    EXPECT_EQ(c.name, "md_preview");
    // The parent field holds an index, not an id, so the host's id is converted first.
    EXPECT_EQ(c.parent, static_cast<int32_t>(ctx.index_of(host_id)));
    EXPECT_EQ(c.width, ui2::Size::fill(1.0f));
    // The test runs no layout itself, so the container must already have its size when the
    // constructor returns.
    EXPECT_EQ(c.computed_size, glm::vec2(400.0f, 300.0f));
    const ui2::ScrollTrait& s = ctx.trait<ui2::ScrollTrait>(p->container);
    EXPECT_EQ(s.flags, 3);
    EXPECT_EQ(s.thumb_color, config.theme.scrollbar_thumb_color);
    EXPECT_EQ(p->list->item_count(), 10);
    EXPECT_EQ(p->list->config().padding_top, 32.0f);
    EXPECT_EQ(ctx.trait<ui2::VirtualListTrait>(p->container).list, p->list.get());
    // -1 stands for "nothing recorded yet"; other tests use it to tell whether a sync took place
    // at all.
    EXPECT_EQ(p->last_preview_scroll, -1.0f);
    EXPECT_EQ(p->last_editor_scroll, 0.0f);
    EXPECT_EQ(p->sync_settle_frames, 0);

    // The container stays; it no longer points at the destroyed list.
    const ElementId id = p->container;
    p.reset();
    ASSERT_TRUE(ctx.contains(id));
    EXPECT_FALSE(ctx.has_trait<ui2::VirtualListTrait>(id));
}

TEST_F(ScrollSync, TheLineModelCountsWrappedRows) {
    // The sync needs rows, not bytes: first_visual_line and
    // line_at_visual_line; line_start and line_at_offset are byte offsets.
    input().wrap = true;
    // Set directly on the element, because a layout would put the fixed width of 300 back. At 60
    // px the middle line has to wrap.
    ctx.find_element(editor)->computed_size = {60.0f, 200.0f};
    input().buffer.replace_all("short\na longer line that wraps\nend");
    ui2::text::MultilineTextModel& m = model();
    ASSERT_EQ(m.line_count(), 3);
    const int wrapped = m.first_visual_line(2) - m.first_visual_line(1);
    ASSERT_GT(wrapped, 1);
    EXPECT_EQ(m.first_visual_line(1), 1);
    // The line count itself is a valid argument and gives the total number of rows, so a block
    // that ends with the last line has an end row too.
    EXPECT_EQ(m.first_visual_line(3), m.visual_line_count());
    EXPECT_EQ(m.line_start(1), 6);  // bytes
    EXPECT_EQ(m.line_at_visual_line(1 + wrapped - 1), 1);
    EXPECT_EQ(m.line_at_visual_line(1 + wrapped), 2);
    EXPECT_EQ(m.line_at_offset(6), 1);  // bytes again
}

TEST_F(ScrollSync, TheFirstSyncOnlyRecords) {
    make_panel();
    scroll_preview(250.0f);
    scroll_editor(3 * row());
    frame();
    EXPECT_FLOAT_EQ(preview_y(), 250.0f);
    EXPECT_FLOAT_EQ(editor_y(), 3 * row());
    EXPECT_FLOAT_EQ(panel->last_editor_scroll, 3 * row());
    // The preview's position is recorded in editor pixels, not its own: 250 px of preview are
    // remembered as row 15 times the row height. This is what lets a later sync tell a real move
    // of the preview from a standstill.
    EXPECT_NEAR(panel->last_preview_scroll, 15 * row(), 0.01f);  // block 2 and a half: row 12 + 3
    EXPECT_EQ(panel->sync_settle_frames, 0);
}

TEST_F(ScrollSync, ThePreviewFollowsTheEditor) {
    make_panel();
    frame();
    // Pairs a row at the top of the editor with the preview offset expected for it. Row 21 is 3 of
    // 6 rows into block 3, which gives 300 + 50 = 350.
    struct Case {
        float editor_row;
        float preview;
    };
    const Case cases[] = {
        {18.0f, 300.0f},  // first row of block 3
        {21.0f, 350.0f},  // half way through block 3
        {6.0f, 100.0f},   // back up to block 1
        {0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        scroll_editor(c.editor_row * row() + 0.01f);  // inside the row whatever the rounding
        frame();
        // A move of the editor opens a phase of ten frames in which the editor leads; this frame
        // has used one of them.
        EXPECT_EQ(panel->sync_settle_frames, 9) << c.editor_row;
        EXPECT_NEAR(preview_y(), c.preview, 0.5f) << c.editor_row;
        frame();  // the preview is there: the editor-led phase ends
        EXPECT_EQ(panel->sync_settle_frames, 0) << c.editor_row;
        EXPECT_NEAR(editor_y(), c.editor_row * row(), 0.5f) << "the editor stays " << c.editor_row;
    }
}

TEST_F(ScrollSync, TheEditorFollowsThePreview) {
    make_panel();
    frame();
    // The third pair tests a fraction near a block's end: 598 is 98 px into the 100 px of block 5,
    // so 0.98 * 6 = 5.88 rows past row 30.
    const std::pair<float, float> cases[] = {
        {300.0f, 18.0f},  // block 3
        {350.0f, 21.0f},  // half of it
        {598.0f, 35.88f},  // block 5 (rows 30..35)
        {0.0f, 0.0f},
    };
    for (const auto& [preview, editor_row] : cases) {
        scroll_preview(preview);
        frame();
        EXPECT_NEAR(editor_y(), editor_row * row(), 0.1f) << preview;
        EXPECT_FLOAT_EQ(preview_y(), preview) << "the preview stays " << preview;
        // Following the preview opens no such phase, so the counter stays at zero.
        EXPECT_EQ(panel->sync_settle_frames, 0);
    }
}

TEST_F(ScrollSync, BothViewsReachTheirEndsTogether) {
    // The total height becomes 1050, and 1050 - 300 leaves 750 to scroll. The end then falls in
    // the middle of a block, where going block by block alone would put the editor at row 45
    // instead of at its end.
    heights[9] = 150.0f;  // the preview ends at 750, inside block 7 (700..800)
    make_panel();
    frame();
    ASSERT_FLOAT_EQ(preview().max_offset.y, 750.0f);
    // The editor's last stretch, from block 7's first row (42) to its end,
    // maps linearly onto [700, 750].
    const float s0 = 42 * row();
    // The middle pair checks that the stretch is linear: half way between row 42 and the editor's
    // end gives half way between 700 and 750.
    const std::pair<float, float> cases[] = {
        {editor_max(), 750.0f},
        {(s0 + editor_max()) / 2, 725.0f},
        {s0, 700.0f},
    };
    for (const auto& [editor, preview] : cases) {
        scroll_editor(editor);
        // The first frame moves the preview; the second finds it in place and ends the editor-led
        // phase, so the next case starts afresh.
        frames(2);
        EXPECT_NEAR(preview_y(), preview, 0.01f) << editor;
    }

    // The way back starts from the top, so the jump to 750 counts as a move of the preview.
    scroll_preview(0.0f);
    frame();
    scroll_preview(750.0f);
    frame();
    EXPECT_FLOAT_EQ(editor_y(), editor_max());
    scroll_preview(725.0f);
    frame();
    EXPECT_NEAR(editor_y(), (s0 + editor_max()) / 2, 0.01f);
}

TEST_F(ScrollSync, ReMeasuredBlocksMoveTheEditorOnceAndThenRest) {
    make_panel();
    frame();
    scroll_preview(450.0f);  // block 4 and a half: row 27
    frame();
    ASSERT_NEAR(editor_y(), 27 * row(), 0.1f);

    // Block 4 grows while the list keeps block 4 at the top.
    heights[4] = 300.0f;
    // Changing the vector alone does nothing for a measured row; the list has to be told to
    // measure it again.
    panel->list->invalidate_item(4);
    frames(3);
    const float moved_to = editor_y();
    const float preview_at = preview_y();
    // How far the preview's top is into block 4, which now runs from 400 to 700. The actual offset
    // is used, because the list may shift it while it measures the block again.
    const float f = (preview_at - 400.0f) / 300.0f;
    EXPECT_NEAR(moved_to, (24 + 6 * f) * row(), 0.1f);
    // The two views follow each other, so a small mismatch in the mapping would feed back and show
    // as drift over these frames.
    for (int i = 0; i < 30; ++i) {
        frame();
        ASSERT_FLOAT_EQ(editor_y(), moved_to) << "frame " << i;
        ASSERT_FLOAT_EQ(preview_y(), preview_at) << "frame " << i;
    }
}

TEST_F(ScrollSync, APreviewThatCannotReachTheEditorLetsItStay) {
    // Editor rows far past the last block: the preview stops at its end and
    // the editor keeps the place the user gave it.
    input().buffer.replace_all(numbered_lines(120));
    make_panel();
    frame();
    // Five rows short of the end, so the position is neither the editor's limit nor one the
    // preview could lead it to: the blocks end at row 60 of 120.
    const float wanted = editor_max() - 5 * row();
    scroll_editor(wanted);
    // Twice the length of the editor-led phase, so the frames in which the preview leads again are
    // covered as well. They must not pull the editor back.
    frames(20);
    EXPECT_FLOAT_EQ(preview_y(), 700.0f);
    EXPECT_FLOAT_EQ(editor_y(), wanted);
    EXPECT_EQ(panel->sync_settle_frames, 0);
}

TEST_F(ScrollSync, TheEditorLedPhaseEndsAfterTenFramesAtMost) {
    make_panel();
    frame();
    // Something else keeps pulling the preview back to the top: the editor
    // leads for ten frames, then the preview leads again.
    scroll_editor(18 * row() + 0.01f);
    // Counts the frames that leave the editor-led phase open. The counter is read after the sync,
    // so ten frames show 9 down to 0 and nine of them count.
    int led = 0;
    for (int i = 0; i < 15; ++i) {
        frame();
        if (panel->sync_settle_frames > 0) ++led;
        // Undoes the sync's move after every frame, so the phase cannot end by the preview
        // arriving and has to run out.
        scroll_preview(0.0f);
    }
    EXPECT_EQ(led, 9);
    EXPECT_EQ(panel->sync_settle_frames, 0);
}

TEST_F(ScrollSync, WrappedEditorRowsCountPerBlock) {
    // Every line of block 1 wraps: its rows are visual rows.
    std::string text;
    for (int i = 0; i < 60; ++i) {
        text += i >= 6 && i < 12 ? "a line of block one that is long enough to wrap in the editor" : "x";
        if (i < 59) text += '\n';
    }
    input().buffer.replace_all(text);
    input().wrap = true;
    make_panel();
    frame();
    ui2::text::MultilineTextModel& m = model();
    const int block1 = m.first_visual_line(6);
    const int block2 = m.first_visual_line(12);
    ASSERT_EQ(block1, 6);
    // Without real wrapping, rows and source lines would agree and the checks below would say
    // nothing about visual rows.
    ASSERT_GT(block2 - block1, 6);

    scroll_editor(static_cast<float>(block2) * row() + 0.01f);
    frames(2);
    EXPECT_NEAR(preview_y(), 200.0f, 0.5f);

    // Half of block 1's 100 px has to give half of its visual rows, however many the font makes of
    // it.
    scroll_preview(150.0f);  // half of block 1
    frame();
    EXPECT_NEAR(editor_y(), (block1 + (block2 - block1) / 2.0f) * row(), 0.1f);
}

TEST_F(ScrollSync, ADocumentEditedBetweenFrames) {
    make_panel();
    frame();
    scroll_preview(300.0f);
    frame();
    ASSERT_NEAR(editor_y(), 18 * row(), 0.1f);

    // Six lines inserted at the top: a new first block, the others six lines
    // further down. Neither view moved, and both now show the new block 3.
    input().buffer.insert(0, "new\nnew\nnew\nnew\nnew\nnew\n");
    set_blocks(11, 6);
    heights.assign(11, 100.0f);
    frame();  // the list still holds ten items
    panel->list->set_item_count(11);
    frames(3);
    EXPECT_FLOAT_EQ(preview_y(), 300.0f);
    // Row 18 is again the first row of block 3, as the inserted block also has six lines, so there
    // is nothing to move.
    EXPECT_NEAR(editor_y(), 18 * row(), 0.1f);

    // A long paste at the end, the editor jumping to it before the list
    // hears of the new blocks: the preview goes as far as it can, and on to
    // the new end once the list holds them.
    input().buffer.replace_all(numbered_lines(96));
    set_blocks(16, 6);
    heights.assign(16, 100.0f);
    // The editor's scroll range is renewed in refresh() alone, so without this call editor_max()
    // would still give the end of the shorter text.
    refresh();
    scroll_editor(editor_max());
    frame();
    // Eleven blocks of 100 px in a 300 px view end at 800; sixteen end at 1300.
    EXPECT_FLOAT_EQ(preview_y(), 800.0f);  // the end of eleven blocks
    panel->list->set_item_count(16);
    frames(3);
    EXPECT_FLOAT_EQ(preview_y(), 1300.0f);
    EXPECT_FLOAT_EQ(editor_y(), editor_max());

    // Nearly everything removed while the list still holds sixteen.
    input().buffer.replace_all(numbered_lines(12));
    set_blocks(2, 6);
    frames(3);
    EXPECT_LE(editor_y(), editor_max());
    panel->list->set_item_count(2);
    frames(3);
    EXPECT_EQ(panel->build_scroll_map_snapshot(editor).block_count, 2);
    EXPECT_FLOAT_EQ(preview_y(), 0.0f);  // 200 px of blocks in a 300 px view
}

TEST_F(ScrollSync, BlocksBeyondTheEditorsLinesAreClamped) {
    // The document has more lines than the editor (its text lags behind).
    input().buffer.replace_all(numbered_lines(20));
    make_panel();
    frame();
    // One pixel short of the end, because 700 is where block 7 begins and block 6 would no longer
    // be at the top.
    scroll_preview(699.0f);
    const ScrollMapSnapshot s = panel->build_scroll_map_snapshot(editor);
    EXPECT_EQ(s.top_block, 6);
    EXPECT_EQ(s.top_block_row, 20);
    EXPECT_EQ(s.top_block_rows, 0);
    EXPECT_EQ(s.end_block_row, 20);
    frame();
    EXPECT_FLOAT_EQ(editor_y(), editor_max()) << "the preview's blocks 6 on map to the editor's end";
    scroll_editor(0.0f);
    frames(2);
    EXPECT_FLOAT_EQ(preview_y(), 0.0f);
    scroll_editor(editor_max());
    frames(2);
    EXPECT_FLOAT_EQ(preview_y(), 700.0f);
}

TEST_F(ScrollSync, NothingMovesWithoutBlocksOrRowHeight) {
    doc.blocks.clear();
    make_panel();
    scroll_editor(5 * row());
    frames(3);
    // A sync without blocks records nothing, so the first one after blocks appear is again a
    // recording one.
    EXPECT_EQ(panel->last_preview_scroll, -1.0f);
    EXPECT_EQ(panel->build_scroll_map_snapshot(editor).top_block, -1);
    EXPECT_FLOAT_EQ(editor_y(), 5 * row());

    // No such element, or an element that is no text input.
    set_blocks(10, 6);
    panel->list->set_item_count(10);
    refresh();
    // The first id names no element and the second an element without a text input. Both have to
    // be turned away before anything is recorded.
    panel->sync_scroll_with_editor(9999);
    panel->sync_scroll_with_editor(host_id);
    EXPECT_EQ(panel->last_preview_scroll, -1.0f);
}

TEST_F(ScrollSync, AMultilineEditorWithoutALineModelIsLeftAlone) {
    // No model store (nothing drew or edited the editor yet).
    ui2::UIContext fresh;
    ui2::install_layout_pass(fresh);
    fresh.set_viewport_size({800.0f, 600.0f});
    ui2::Element host;
    host.width = ui2::Size::fixed(400.0f);
    host.height = ui2::Size::fixed(300.0f);
    const ElementId h = fresh.create(std::move(host), 0);
    ui2::ElementBuilder b;
    b.text_input(stack.face_for(ui2::text::FontRole::ui, {}), 16).multiline().initial_text("a\nb");
    const ElementId e = fresh.create(std::move(b), 0);
    ui2::md::PreviewPanel p(fresh, h, doc, {});
    // A line height is given, yet a multiline editor does not fall back on it: its rows may wrap,
    // and without the model their number is unknown.
    p.editor_line_height = 20.0f;
    p.sync_scroll_with_editor(e);
    // Called twice, because a first sync would just record and a second one could move something.
    p.sync_scroll_with_editor(e);
    EXPECT_EQ(p.last_preview_scroll, -1.0f);
    EXPECT_EQ(p.build_scroll_map_snapshot(e).block_count, 0);
}

TEST_F(ScrollSync, ASingleLineEditorUsesTheGivenLineHeight) {
    ui2::ElementBuilder b;
    b.text_input(stack.face_for(ui2::text::FontRole::ui, {}), 16);
    const ElementId single = ctx.create(std::move(b), 0);
    make_panel();
    auto& in = ctx.trait<ui2::TextInputTrait>(single);
    // Set by hand, as refresh() renews the range of the fixture's own editor and not of this one.
    in.max_scroll.y = 1000.0f;

    // With a line height of 0 an offset cannot be turned into a row, so the sync does nothing, not
    // even record.
    panel->sync_scroll_with_editor(single);
    EXPECT_EQ(panel->last_preview_scroll, -1.0f) << "no line height yet";

    ui2::text::FontMetrics metrics;
    panel->set_editor_line_height(metrics);
    EXPECT_EQ(panel->editor_line_height, 0.0f);
    metrics.line_height = 10.0f;
    panel->set_editor_line_height(metrics);
    EXPECT_EQ(panel->editor_line_height, 10.0f);

    panel->sync_scroll_with_editor(single);  // records
    in.scroll_offset.y = 300.0f;             // row 30: line 30, block 5
    panel->sync_scroll_with_editor(single);
    EXPECT_NEAR(preview_y(), 500.0f, 0.5f);
}

// ---- the mapping on hand-made snapshots

ScrollMapSnapshot snapshot() {
    // Block 1 covers 100 to 200 in both views: ten rows of 10 px against 100 px of preview.
    // Offsets inside it therefore map to themselves and are easy to check by eye. The end stretch
    // starts at block 3 and runs from 300 to 500 in the editor against 250 to 300 in the preview.
    ScrollMapSnapshot s;
    s.row_height = 10.0f;
    s.block_count = 4;
    s.preview_max = 300.0f;
    s.editor_max = 500.0f;
    // The top_block fields describe the block at the preview's top and serve the way to the
    // editor; the editor_block fields describe the one at the editor's top and serve the way back.
    s.top_block = 1;
    s.top_block_y = 100.0f;
    s.top_block_row = 10;
    s.top_block_height = 100.0f;
    s.top_block_rows = 10;
    s.editor_block = 1;
    s.editor_block_y = 100.0f;
    s.editor_block_row = 10;
    s.editor_block_height = 100.0f;
    s.editor_block_rows = 10;
    s.end_block = 3;
    s.end_block_y = 250.0f;
    s.end_block_row = 30;
    return s;
}

// Maps x from x0..x1 onto y0..y1 and holds it inside: 5 in 0..10 gives 150 in 100..200, -3 gives
// 100 and 30 gives 200.
TEST(ScrollMap, RemapClamped) {
    struct Case {
        float x, x0, x1, y0, y1, want;
    };
    const Case cases[] = {
        {5, 0, 10, 100, 200, 150},     {-3, 0, 10, 100, 200, 100}, {30, 0, 10, 100, 200, 200},
        {0, 0, 10, 0.1f, 0.7f, 0.1f},  // exactly y0
        {10, 0, 10, 0.1f, 0.7f, 0.7f},  // exactly y1
        {0, 5, 6, 100, 200, 200},       // a range of 1 or less gives y1
        {0, 5, 4, 100, 200, 200},
    };
    for (const Case& c : cases) {
        // Compared exactly on purpose: at the ends of the range the result has to be y0 or y1
        // itself, without the rounding that y0 + (y1 - y0) can bring.
        EXPECT_EQ(ui2::md::remap_clamped(c.x, c.x0, c.x1, c.y0, c.y1), c.want) << c.x << " in " << c.x0 << ".." << c.x1;
    }
}

TEST(ScrollMap, EditorToPreview) {
    struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers.
        void (*change)(ScrollMapSnapshot&);
        float want;
    };
    // In the end stretch 400 is half way from 300 to 500 and gives half way from 250 to 300, that
    // is 275. An offset of 299.6 already counts as the start of the stretch, which absorbs
    // rounding in row times height. Past the block's own rows the answer stays at the block's
    // bottom, 200.
    const Case cases[] = {
        {"start of the block", [](ScrollMapSnapshot& s) { s.editor_scroll = 100; }, 100},
        {"inside the block", [](ScrollMapSnapshot& s) { s.editor_scroll = 130; }, 130},
        {"past the block's rows", [](ScrollMapSnapshot& s) { s.editor_scroll = 250; }, 200},
        {"end stretch", [](ScrollMapSnapshot& s) { s.editor_scroll = 400; }, 275},
        {"end stretch at its start, within half a pixel",
         [](ScrollMapSnapshot& s) { s.editor_scroll = 299.6f; }, 250},
        {"editor end", [](ScrollMapSnapshot& s) { s.editor_scroll = 500; }, 300},
        {"a preview that cannot scroll has no end stretch",
         [](ScrollMapSnapshot& s) {
             // At 400 the end stretch would normally apply. With at most one pixel to scroll it is
             // left out and the block answers: 400 is past its rows, so the result is its bottom,
             // 0 + 0.5.
             s.preview_max = 1;
             s.editor_scroll = 400;
             s.editor_block_y = 0;
             s.editor_block_height = 0.5f;
         },
         0.5f},
        {"no rows in the block", [](ScrollMapSnapshot& s) { s.editor_block_rows = 0; }, 100},
        {"no row height", [](ScrollMapSnapshot& s) { s.row_height = 0; }, 100},
        {"never past the preview's end",
         [](ScrollMapSnapshot& s) {
             // An end block of -1 turns the stretch off. The block then spans 290 to 390, its
             // middle is 340, and the result is cut to the preview's end at 300.
             s.end_block = -1;
             s.editor_block_y = 290;
             s.editor_scroll = 150;
         },
         300},
    };
    for (const Case& c : cases) {
        // A fresh snapshot for each case, so one change cannot leak into the next.
        ScrollMapSnapshot s = snapshot();
        c.change(s);
        EXPECT_FLOAT_EQ(ui2::md::preview_offset_for_editor(s), c.want) << c.what;
    }
}

TEST(ScrollMap, PreviewToEditor) {
    struct Case {
        const char* what;
        void (*change)(ScrollMapSnapshot&);
        float want;
    };
    // The same numbers as the other way round: 275 is half way through the preview's end stretch
    // and gives 400 in the editor.
    const Case cases[] = {
        {"start of the block", [](ScrollMapSnapshot& s) { s.preview_scroll = 100; }, 100},
        {"inside the block", [](ScrollMapSnapshot& s) { s.preview_scroll = 175; }, 175},
        {"end stretch", [](ScrollMapSnapshot& s) { s.preview_scroll = 275; }, 400},
        {"preview end", [](ScrollMapSnapshot& s) { s.preview_scroll = 300; }, 500},
        {"a preview that cannot scroll has no end stretch",
         [](ScrollMapSnapshot& s) {
             // The offset lies past the end block's start at 0, but a preview that cannot scroll
             // has no stretch, so block 1 maps 150 to 150.
             s.preview_max = 0.5f;
             s.end_block_y = 0;
             s.preview_scroll = 150;
         },
         150},
        {"a flat block maps to its first row",
         [](ScrollMapSnapshot& s) {
             s.preview_scroll = 150;
             // A height of 1 leaves no room for a proportion. remap_clamped alone would answer
             // with the far end, 200, so this case needs its own rule to give the first row, 100.
             s.top_block_height = 1;
         },
         100},
        {"never past the editor's end",
         [](ScrollMapSnapshot& s) {
             s.preview_scroll = 150;
             // Block 1 would give 150, past the editor's end, so the result is cut to 120.
             s.editor_max = 120;
         },
         120},
    };
    for (const Case& c : cases) {
        ScrollMapSnapshot s = snapshot();
        c.change(s);
        EXPECT_FLOAT_EQ(ui2::md::editor_offset_for_preview(s), c.want) << c.what;
    }
}


// ---------------------------------------------------------------- the panel over a live document

// A 600 x 400 host on the headless text stack; the panel's rows are built
// with the stack's fonts, and every build of a top-level block is recorded.
class PreviewRows : public ::testing::Test {
protected:
    // Prepares the host and the panel's config but builds no panel, so a test can still change
    // config before it calls make().
    PreviewRows() : stack(ui2::text::builtin_font_specs(), nullptr) {
        host_id = headless_host(ctx, stack, {600.0f, 400.0f});

        const ui2::text::FontFamily& ui = stack.resolve(ui2::text::FontRole::ui);
        config.theme.body_family = {ui.regular, ui.bold, ui.italic, ui.bold_italic, ui.semibold};
        config.theme.code_font = stack.face_for(ui2::text::FontRole::monospace, {});
        config.estimated_block_height = 40.0f;
        config.block_spacing = 4.0f;
        config.overscan = 1;
        config.list_padding = 8.0f;
        config.hooks.text_measure = &stack.text_measure();
        // Serves as a probe, not as a custom renderer: it notes the row and returns an empty
        // optional, so the normal build of the block goes on.
        config.hooks.custom_block = [this](ui2::UIContext&, uint32_t, const ui2::md::Block&, int row) {
            built.push_back(row);
            return std::optional<uint32_t>{};
        };
    }

    // The text is set first, because the constructor takes its item count from the document. Three
    // frames give the rows time to be built and measured, and the fake images time to load.
    ui2::md::PreviewPanel& make(const std::string& text) {
        doc.set_text(text);
        panel = std::make_unique<ui2::md::PreviewPanel>(ctx, host_id, doc, config);
        frames(3);
        return *panel;
    }
    void frame() {
        ctx.update_layout();
        // Runs after layout and before the panel's update, so a load that ends in this frame is
        // seen by the panel in the same frame.
        if (images) images->frames(ctx);
        panel->update(1.0f / 60.0f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The edit the application makes: the old and new text's common prefix
    // and suffix stay, the bytes between are replaced.
    ui2::md::BlockChange edit(const std::string& next) {
        // A reference to the document's own text, which apply_edit replaces. The offsets are
        // worked out before the call, and old must not be read after it.
        const std::string& old = doc.text;
        size_t prefix = 0;
        while (prefix < old.size() && prefix < next.size() && old[prefix] == next[prefix]) ++prefix;
        size_t suffix = 0;
        // The limits keep the suffix out of the prefix. Going from "aa" to "aaa" the prefix is 2,
        // so no suffix is left and the edit is the insertion of one byte at 2.
        while (suffix < old.size() - prefix && suffix < next.size() - prefix &&
               old[old.size() - 1 - suffix] == next[next.size() - 1 - suffix]) {
            ++suffix;
        }
        // The three offsets are the start of the change, its end in the old text and its end in
        // the new text, all in bytes.
        const ui2::md::BlockChange change =
            doc.apply_edit(next, static_cast<int32_t>(prefix), static_cast<int32_t>(old.size() - suffix),
                           static_cast<int32_t>(next.size() - suffix));
        // The panel hears of the change after the document has applied it, since by then the
        // change refers to blocks that exist.
        panel->apply_block_change(change);
        return change;
    }
    std::vector<uint64_t> keys() const {
        std::vector<uint64_t> out;
        for (const ui2::md::BlockEntry& b : doc.blocks) out.push_back(b.key);
        return out;
    }

    ElementId row(int i) { return panel->list->element_for_index(i); }
    // Elements at and below id, depth first.
    std::vector<ElementId> subtree(ElementId id) {
        std::vector<ElementId> out{id};
        const ui2::Element* e = ctx.find_element(id);
        if (!e) return out;
        // Children are stored as indices, so each is turned into an id through element_at before
        // going deeper.
        const std::vector<uint32_t> children = e->children;
        for (uint32_t c : children) {
            const std::vector<ElementId> below = subtree(ctx.element_at(c)->id);
            out.insert(out.end(), below.begin(), below.end());
        }
        return out;
    }
    // Selectable, shown label texts below id: what selecting the row copies.
    std::string shown_text(ElementId id) {
        std::string out;
        for (ElementId e : subtree(id)) {
            const ui2::LabelTrait* l = ctx.try_trait<ui2::LabelTrait>(e);
            // Skips labels that exist but are hidden, such as the contents of closed details, so
            // the result can be compared with the block's plain text.
            if (l && l->selectable && ctx.is_effectively_active(e)) out += l->text;
        }
        return out;
    }
    ElementId label_with(ElementId id, const std::string& text) {
        for (ElementId e : subtree(id)) {
            const ui2::LabelTrait* l = ctx.try_trait<ui2::LabelTrait>(e);
            if (l && l->text == text) return e;
        }
        return 0;
    }
    // The first element below id that takes a click, 0 when none does.
    ElementId clickable(ElementId id) {
        for (ElementId e : subtree(id)) {
            const ui2::PointerTrait* p = ctx.try_trait<ui2::PointerTrait>(e);
            // The row element itself is left out, so a handler on the whole row does not hide the
            // one inside it.
            if (e != id && p && p->on_click) return e;
        }
        return 0;
    }
    void click(ElementId id) {
        ASSERT_NE(id, 0u);
        // A copy is called, because the handler may rebuild the row and destroy the trait that
        // holds it while it runs.
        const std::function<void()> copy = ctx.trait<ui2::PointerTrait>(id).on_click;
        copy();
    }
    bool offers_reload(ElementId id) {
        for (ElementId e : subtree(id)) {
            const ui2::ContextMenuTrait* m = ctx.try_trait<ui2::ContextMenuTrait>(e);
            // Looks at the first menu entry alone, which is where the reload has to be.
            if (m && !m->items.empty() && m->items.front().label == "Reload image") return true;
        }
        return false;
    }
    // Has to be called before the panel is made, as it changes config. There is one readable file,
    // a 2 x 1 picture under pics/. "nowhere.png" does not resolve at all, while a name such as
    // "missing.png" resolves to a path without a file and fails in loading.
    void with_images() {
        images = std::make_unique<ui2_test::LoaderFixture>();
        images->files["pics/a.png"] = {ui2::assets::ReadStatus::read, ui2_test::test_image("grey_2x1.png"), ""};
        config.image_loader = images->loader.get();
        config.resolve_image = [](const std::string& source) -> std::optional<std::string> {
            if (source == "nowhere.png") return std::nullopt;
            return "pics/" + source;
        };
    }
    ui2::ImageLoadStatus image_status(ElementId image) {
        return ui2::find_component<ui2::ImageConfig>(ctx, image)->status;
    }

    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    ElementId host_id = 0;
    ui2::md::PreviewPanelConfig config;
    // Null until with_images() is called. Declared before the panel, which holds a plain pointer
    // to the loader, so that it is destroyed after it.
    std::unique_ptr<ui2_test::LoaderFixture> images;
    ui2::md::IncrementalDocument doc;
    std::vector<int> built;
    std::unique_ptr<ui2::md::PreviewPanel> panel;
};

constexpr const char* kFourBlocks = "# Title\n\nFirst paragraph.\n\nSecond paragraph.\n\n- one\n- two\n";

TEST_F(PreviewRows, EveryVisibleRowShowsItsBlockAtItsMeasuredHeight) {
    make(kFourBlocks);
    ASSERT_EQ(panel->list->item_count(), 4);
    // One entry per row: three frames bind and measure the rows without building one a second
    // time.
    EXPECT_EQ(built, (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(row(i), 0u) << i;
        EXPECT_EQ(shown_text(row(i)), ui2::md::block_plain_text(doc.blocks[static_cast<size_t>(i)].block)) << i;
        EXPECT_TRUE(panel->list->is_item_measured(i)) << i;
        EXPECT_NEAR(panel->list->item_height(i), ctx.find_element(row(i))->computed_size.y, 0.5f) << i;
        EXPECT_GT(panel->list->item_height(i), 10.0f) << i;
    }
    EXPECT_GT(panel->list->item_height(0), panel->list->item_height(1)) << "the heading's text is larger";
    EXPECT_EQ(panel->list->item_text(3), doc.block_plain_text(3));
    EXPECT_EQ(panel->list->item_text_range(2, 0, 6), "Second");
    // The offsets count the shown text, in which "Title" has five characters. Asked for as a
    // whole, the heading comes back with its # marker.
    EXPECT_EQ(panel->list->item_text_range(0, 0, 5), "# Title");
    EXPECT_EQ(log.count(2, ""), 0u) << (log.lines().empty() ? "" : log.lines().front().second);
}

TEST_F(PreviewRows, AnEditRebuildsOnlyTheRowsItReplaced) {
    struct Case {
        const char* what;
        std::string after;
        std::vector<int> rebuilt;
        int count;
        // Compared at the same index before and after the edit, so rows that moved cannot be
        // listed: in the last case the second paragraph and the list go from 2 and 3 to 3 and 4,
        // and only row 0 remains.
        std::vector<int> kept;  // rows that keep the key they had
    };
    const std::string before = kFourBlocks;
    const Case cases[] = {
        {"a letter typed into a middle paragraph", "# Title\n\nFirst paragraphs.\n\nSecond paragraph.\n\n- one\n- two\n",
         {1}, 4, {0, 2, 3}},
        {"the heading changed", "# Titles\n\nFirst paragraph.\n\nSecond paragraph.\n\n- one\n- two\n", {0}, 4, {1, 2, 3}},
        {"a list item added", "# Title\n\nFirst paragraph.\n\nSecond paragraph.\n\n- one\n- two\n- three\n", {3}, 4,
         {0, 1, 2}},
        // A new block count binds every row again; the blocks keep their keys.
        {"a paragraph split in two", "# Title\n\nFirst\n\nparagraph.\n\nSecond paragraph.\n\n- one\n- two\n",
         {0, 1, 2, 3, 4}, 5, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dropped first, because make() gives the document a new text before it replaces the
        // panel.
        panel.reset();
        built.clear();
        make(before);
        const std::vector<uint64_t> old = keys();
        // Cleared again after make(), so that just the builds caused by the edit are counted.
        built.clear();
        edit(c.after);
        frames(2);
        // The order of the builds does not matter here, but their number does: a row built twice
        // would appear twice.
        std::sort(built.begin(), built.end());
        EXPECT_EQ(built, c.rebuilt);
        EXPECT_EQ(panel->list->item_count(), c.count);
        for (int k : c.kept) EXPECT_EQ(doc.blocks[static_cast<size_t>(k)].key, old[static_cast<size_t>(k)]) << k;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(shown_text(row(i)), ui2::md::block_plain_text(doc.blocks[static_cast<size_t>(i)].block)) << i;
        }
    }
    EXPECT_EQ(doc.blocks.back().key, keys().back());
}

TEST_F(PreviewRows, ResetShowsTheNewTextFromTheTop) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "Paragraph " + std::to_string(i) + ".\n\n";
    make(text);
    ui2::set_scroll_offset(ctx, panel->container, {0.0f, 600.0f});
    frames(2);
    ASSERT_GT(panel->list->first_visible(), 5);
    // Plants a value in each piece of state that reset() has to clear; the row state goes under a
    // key that no block of the new text has.
    panel->sync_settle_frames = 4;
    panel->last_preview_scroll = 30.0f;
    panel->last_editor_scroll = 12.0f;
    panel->pending_image_reloads.push_back("x.png");
    panel->row_state[12345].details_open[0] = true;

    doc.set_text("# New\n\nText.\n");
    panel->reset();
    frames(2);
    EXPECT_EQ(panel->list->item_count(), 2);
    EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(panel->container).offset.y, 0.0f);
    EXPECT_EQ(panel->sync_settle_frames, 0);
    EXPECT_EQ(panel->last_preview_scroll, -1.0f);
    EXPECT_EQ(panel->last_editor_scroll, 0.0f);
    EXPECT_TRUE(panel->pending_image_reloads.empty());
    EXPECT_TRUE(panel->row_state.empty()) << "no block has the key";
    EXPECT_EQ(shown_text(row(0)), "New");
    EXPECT_EQ(shown_text(row(1)), "Text.");

    // An empty document has nothing to scroll to.
    doc.set_text("");
    panel->reset();
    frames(1);
    EXPECT_EQ(panel->list->item_count(), 0);
    // reset() asks for item 0 even when there is none. The list refuses and logs it, and this one
    // line is expected.
    EXPECT_EQ(log.count_containing("VirtualList::scroll_to_index: index 0 out of range [0, 0)"), 1u);
}

TEST_F(PreviewRows, AnAnchorScrollsItsHeadingToTheTop) {
    // Headings "Intro-1", "Intro", "Intro" and two that slugify to nothing:
    // intro-1, intro, intro-2, "" and "-1".
    std::string text;
    const char* headings[] = {"Intro-1", "Intro", "Intro", "!!", "??"};
    std::vector<int> rows;
    for (const char* h : headings) {
        // A heading and its ten fillers make 11 blocks, so the headings sit at rows 0, 11, 22, 33
        // and 44.
        rows.push_back(static_cast<int>(rows.size()) * 11);
        text += std::string("# ") + h + "\n\n";
        for (int i = 0; i < 10; ++i) text += "Filler " + std::to_string(i) + ".\n\n";
    }
    for (int i = 0; i < 30; ++i) text += "Tail " + std::to_string(i) + ".\n\n";  // room below the last
    make(text);
    // Every row measured once, so that offsets no longer move.
    for (float y = 0.0f; y < panel->list->content_height(); y += 200.0f) {
        ui2::set_scroll_offset(ctx, panel->container, {0.0f, y});
        frames(2);
    }
    struct Case {
        const char* anchor;
        int row;  // -1: stays where it is
    };
    // The third heading would be "intro-1", but the first has that name already, so it becomes
    // "intro-2". "Intro" finds nothing because anchors are compared with their case.
    const Case cases[] = {{"intro-2", rows[2]}, {"intro", rows[1]}, {"intro-1", rows[0]}, {"-1", rows[4]},
                          {"", rows[3]},        {"intro-3", -1},     {"Intro", -1}};
    for (const Case& c : cases) {
        ui2::set_scroll_offset(ctx, panel->container, {0.0f, 100.0f});
        frames(2);
        // The frames of this fixture run no sync, so the value stays until something resets it: a
        // jump that finds its heading ends the editor-led phase, one that fails leaves it alone.
        panel->sync_settle_frames = 3;
        panel->scroll_to_anchor(c.anchor);
        frames(2);
        const float y = ctx.trait<ui2::ScrollTrait>(panel->container).offset.y;
        if (c.row < 0) {
            EXPECT_EQ(y, 100.0f) << c.anchor;
            EXPECT_EQ(panel->sync_settle_frames, 3) << c.anchor;
        } else {
            EXPECT_NEAR(y, panel->list->item_offset(c.row), 0.5f) << c.anchor;
            EXPECT_EQ(panel->sync_settle_frames, 0) << c.anchor;
        }
        // A request for an unknown anchor is dropped too, not kept for later frames.
        EXPECT_FALSE(panel->pending_anchor);
    }

    // Two requests before a frame: only the second is followed.
    panel->scroll_to_anchor("intro-2");
    panel->scroll_to_anchor("intro");
    frames(2);
    EXPECT_NEAR(ctx.trait<ui2::ScrollTrait>(panel->container).offset.y, panel->list->item_offset(rows[1]), 0.5f);
    EXPECT_EQ(log.count(2, ""), 0u);
}

TEST_F(PreviewRows, RowHeightsBeforeAndAfterMeasuring) {
    // Without seeding every row starts at the list's estimate.
    doc.set_text(kFourBlocks);
    panel = std::make_unique<ui2::md::PreviewPanel>(ctx, host_id, doc, config);
    // Read before a frame has run, so these are the heights the list starts from and not measured
    // ones.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(panel->list->item_height(i), 40.0f) << i;

    config.text_metrics = {20.0f, 7.0f};
    config.seed_estimates = true;
    config.content_width = 350.0f;
    panel.reset();
    doc.set_text(std::string(100, 'a') + "\n\n```\na\nb\n```\n");
    panel = std::make_unique<ui2::md::PreviewPanel>(ctx, host_id, doc, config);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(panel->list->item_height(i),
                        ui2::md::estimate_block_height(doc.blocks[static_cast<size_t>(i)].block, config.theme,
                                                       config.text_metrics, 350.0f))
            << i;
    }
    EXPECT_FLOAT_EQ(panel->list->item_height(0), 40.0f) << "100 characters, 7 wide, in 350: two lines of 20";

    // A paragraph without runs whose row has no height measures 1 pixel.
    ui2::Element empty;
    ui2::md::BlockEntry blank;
    blank.block = ui2::md::ParagraphBlock{};
    // Added behind the panel's back: the list still has two items, but measure_row looks the block
    // up in the document by its index, so it can be asked about row 2.
    doc.blocks.push_back(blank);
    EXPECT_EQ(panel->measure_row(2, empty, 300.0f).status, ui2::MeasureStatus::Ready);
    EXPECT_EQ(panel->measure_row(2, empty, 300.0f).height, 1.0f);
    empty.computed_size.y = 12.0f;
    EXPECT_EQ(panel->measure_row(2, empty, 300.0f).height, 12.0f);
}

TEST_F(PreviewRows, ContentWidthFollowsTheContainerUnlessFixed) {
    make(kFourBlocks);
    // The container's 600 px less the list padding of 8 px on both sides.
    EXPECT_FLOAT_EQ(panel->content_width(), 600.0f - 16.0f);
    panel->set_content_width(300.0f);
    EXPECT_FLOAT_EQ(panel->content_width(), 300.0f);
    EXPECT_FLOAT_EQ(panel->list->config().item_width, 300.0f);
    frames(2);
    EXPECT_FLOAT_EQ(ctx.find_element(row(1))->computed_size.x, 300.0f);
    // Zero takes the fixed width away, and the container's width counts again.
    panel->set_content_width(0.0f);
    // Twice 400 px of padding is more than the 600 px there are; the result is held at 1 and does
    // not go below zero.
    panel->list_padding = 400.0f;
    EXPECT_FLOAT_EQ(panel->content_width(), 1.0f) << "a container narrower than its padding";
}

// ---- the seams

// Which of the effective hooks are the caller's: each set slot wins by
// itself, the details pair goes in only as a pair, and reloads are only
// taken with a loader and a resolver.
TEST_F(PreviewRows, EveryHookSlotTheCallerSetsStaysTheCallers) {
    struct Case {
        const char* what;
        std::function<void(ui2::md::BlockBuildHooks&)> set;
        bool loader;
        // what the effective hooks hold: 'u' the caller's, 'p' the panel's, '-' nothing
        const char* query;
        const char* toggle;
        const char* reload;
        const char* size;
        const char* tables;  // register, cached, store
    };
    std::string calls;
    // Returns a setter that fills the one slot named by its letter and leaves the others empty;
    // '-' fills none. Each of these hooks adds its own letter to calls, which is how the caller's
    // are recognised below.
    const auto hook_sets = [&calls](char which) {
        return [&calls, which](ui2::md::BlockBuildHooks& h) {
            if (which == 'q') h.is_details_open = [&calls](int, int, bool) { calls += 'q'; return false; };
            if (which == 't') h.on_details_toggled = [&calls](int, int, bool) { calls += 't'; };
            if (which == 'r') h.on_image_reload = [&calls](const std::string&) { calls += 'r'; };
            if (which == 's') {
                h.image_size = [&calls](const std::string&) {
                    calls += 's';
                    return std::pair<float, float>{1.0f, 1.0f};
                };
            }
            if (which == 'g') h.register_table_widths = [&calls](int, ui2::md::TableLayout) { calls += 'g'; };
        };
    };
    const Case cases[] = {
        {"nothing set, with a loader", hook_sets('-'), true, "p", "p", "p", "p", "ppp"},
        {"nothing set, no loader", hook_sets('-'), false, "p", "p", "-", "p", "ppp"},
        {"the reload alone", hook_sets('r'), true, "p", "p", "u", "p", "ppp"},
        {"the reload alone, no loader", hook_sets('r'), false, "p", "p", "u", "p", "ppp"},
        {"the size alone", hook_sets('s'), true, "p", "p", "p", "u", "ppp"},
        {"the details query alone", hook_sets('q'), true, "u", "-", "p", "p", "ppp"},
        {"the details toggle alone", hook_sets('t'), true, "-", "u", "p", "p", "ppp"},
        {"the widths registration alone", hook_sets('g'), true, "p", "p", "p", "p", "upp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel.reset();
        // After the panel, which points at the loader inside images.
        images.reset();
        config = ui2::md::PreviewPanelConfig{};
        // Comes after config is reset, because with_images() writes the loader and the resolver
        // into it.
        if (c.loader) with_images();
        c.set(config.hooks);
        doc.set_text("x\n");
        panel = std::make_unique<ui2::md::PreviewPanel>(ctx, host_id, doc, config);
        // Each is asked the same way in turn: the caller's marks `calls`.
        for (int round = 0; round < 2; ++round) {
            const ui2::md::BlockBuildHooks& h = panel->hooks;
            // Tells the owner by effect: clears calls, calls the slot and looks for exactly the
            // caller's letter. Any other outcome means the panel's own hook ran; an empty slot is
            // not called and gives '-'.
            const auto owner = [&](bool set, char mark, const std::function<void()>& call) {
                if (!set) return '-';
                calls.clear();
                call();
                return calls == std::string(1, mark) ? 'u' : 'p';
            };
            // The two metrics slots are checked for presence alone, as the table above never sets
            // them for the caller.
            const std::string got = {
                owner(bool(h.is_details_open), 'q', [&] { h.is_details_open(0, 0, false); }),
                owner(bool(h.on_details_toggled), 't', [&] { h.on_details_toggled(0, 0, true); }),
                owner(bool(h.on_image_reload), 'r', [&] { h.on_image_reload("a.png"); }),
                owner(bool(h.image_size), 's', [&] { h.image_size("a.png"); }),
                owner(bool(h.register_table_widths), 'g', [&] { h.register_table_widths(0, {}); }),
                bool(h.cached_table_metrics) ? 'p' : '-',
                bool(h.store_table_metrics) ? 'p' : '-',
            };
            EXPECT_EQ(got, std::string(c.query) + c.toggle + c.reload + c.size + c.tables) << "round " << round;
            // set_hooks installs the same way.
            ui2::md::BlockBuildHooks again;
            c.set(again);
            panel->set_hooks(std::move(again));
        }
    }
}

TEST_F(PreviewRows, DetailsStateIsKeptByBlockUntilTheBlockChanges) {
    const std::string text = "Top.\n\n<details>\n<summary>More</summary>\n\nInside.\n\n</details>\n\nEnd.\n";
    make(text);
    ASSERT_EQ(doc.blocks.size(), 3u);
    ASSERT_NE(label_with(row(1), "Inside."), 0u);
    // The contents of closed details are built but inactive, so opening them needs no new row.
    EXPECT_FALSE(ctx.is_effectively_active(label_with(row(1), "Inside.")));

    click(clickable(row(1)));  // opens
    frames(2);
    EXPECT_TRUE(ctx.is_effectively_active(label_with(row(1), "Inside.")));
    // Kept under the block's key, not its row, so it survives edits that move the row. The 0 is
    // the number of the details element within its block.
    EXPECT_EQ(panel->row_state.at(doc.blocks[1].key).details_open.at(0), true);

    // Bound again (as when scrolled away and back): still open.
    panel->list->rebind(1);
    frames(2);
    EXPECT_TRUE(ctx.is_effectively_active(label_with(row(1), "Inside.")));

    // An edit elsewhere keeps it; an edit of the block forgets it.
    edit("Top!\n\n<details>\n<summary>More</summary>\n\nInside.\n\n</details>\n\nEnd.\n");
    frames(2);
    EXPECT_TRUE(ctx.is_effectively_active(label_with(row(1), "Inside.")));
    // One letter in the summary gives the block a new key; the old state is dropped and the
    // details start closed again.
    edit("Top!\n\n<details>\n<summary>Most</summary>\n\nInside.\n\n</details>\n\nEnd.\n");
    frames(2);
    EXPECT_TRUE(panel->row_state.empty());
    EXPECT_FALSE(ctx.is_effectively_active(label_with(row(1), "Inside.")));
}

TEST_F(PreviewRows, TheDetailsToggleIgnoresRowsPastTheDocument) {
    make(kFourBlocks);
    // The document has rows 0 to 3, so these lie just before, just after and far beyond it. None
    // has a block key to store a state under.
    for (int row_index : {-1, 4, 1000}) panel->hooks.on_details_toggled(row_index, 0, true);
    EXPECT_TRUE(panel->row_state.empty());
    // For a row without a block the third argument comes back as the answer, so asking with true
    // has to give true.
    EXPECT_FALSE(panel->hooks.is_details_open(7, 0, true) == false);
}

TEST_F(PreviewRows, ACallersDetailsQueryAloneStillTogglesWhatItShows) {
    // With the query alone set, the panel installs no toggle of its own, because that toggle would
    // change a state this query does not read.
    config.hooks.is_details_open = [](int, int, bool) { return true; };
    make("<details>\n<summary>More</summary>\n\nInside.\n\n</details>\n");
    const ElementId inside = label_with(row(0), "Inside.");
    ASSERT_TRUE(ctx.is_effectively_active(inside)) << "the query's answer";
    click(clickable(row(0)));
    frames(2);
    // The click changes the built elements directly. The row is not built again here, so the
    // query, which would answer "open", is not asked anew.
    EXPECT_FALSE(ctx.is_effectively_active(label_with(row(0), "Inside."))) << "the click closes it";
    EXPECT_TRUE(panel->row_state.empty());
}

TEST_F(PreviewRows, TableMetricsAreKeptByBlockAndTableOrdinal) {
    make(kFourBlocks);
    const ui2::md::BlockBuildHooks& h = panel->hooks;
    // Storing under ordinal 3 stretches the block's list to four entries. The empty ones at 0 to 2
    // have to read as "not measured", not as tables of no columns.
    h.store_table_metrics(1, 3, {{10.0f, 20.0f}, {5.0f, 5.0f}});
    const std::vector<ui2::md::TableColumnMetrics>& stored = panel->table_metrics.at(doc.blocks[1].key);
    ASSERT_EQ(stored.size(), 4u);
    for (int ordinal : {0, 1, 2, -1, 4}) EXPECT_EQ(h.cached_table_metrics(1, ordinal), nullptr) << ordinal;
    ASSERT_NE(h.cached_table_metrics(1, 3), nullptr);
    EXPECT_EQ(h.cached_table_metrics(1, 3)->preferred, (std::vector<float>{10.0f, 20.0f}));
    EXPECT_EQ(h.cached_table_metrics(2, 3), nullptr) << "another block";
    EXPECT_EQ(h.cached_table_metrics(9, 0), nullptr) << "past the document";
    // The document has four blocks, so there is no key for row 9 and the call stores nothing.
    h.store_table_metrics(9, 0, {{1.0f}, {}});
    EXPECT_EQ(panel->table_metrics.size(), 1u);
}

TEST_F(PreviewRows, TablesAreMeasuredOnceAndFittedToTheirRow) {
    config.content_width = 300.0f;
    const std::string table =
        "| Name | Description |\n|---|---|\n| a | a rather long description that wraps in a narrow row |\n";
    make("Intro.\n\n" + table + "\n" + table);
    ASSERT_EQ(doc.blocks.size(), 3u);
    const uint64_t key = doc.blocks[1].key;
    ASSERT_EQ(panel->table_metrics.count(key), 1u);
    ASSERT_EQ(panel->row_tables.at(1).size(), 1u);
    const ui2::md::TableLayout& fitted = panel->row_tables.at(1).front();
    EXPECT_TRUE(fitted.fitted);
    float sum = 0.0f;
    // Adds up the header cells, as the first row is enough to tell the column widths.
    for (ElementId cell : fitted.header_cells) sum += ctx.find_element(cell)->width.value;
    EXPECT_NEAR(sum, ctx.find_element(fitted.table)->computed_size.x, 1.0f) << "the columns fill the table";

    // Built again, the row takes the measurements it has.
    const std::vector<ui2::md::TableColumnMetrics> metrics = panel->table_metrics.at(key);
    // Plants 100 px for both columns, which the cell texts would not give. If the rebuilt row
    // shows these widths, it took the stored metrics and did not measure again.
    panel->table_metrics.at(key).front().preferred.assign(2, 100.0f);
    panel->list->rebind(1);
    frames(2);
    EXPECT_EQ(panel->row_tables.at(1).front().natural_widths, (std::vector<float>{100.0f, 100.0f}));
}

TEST_F(PreviewRows, DraggedColumnProportionsStayWithTheirTable) {
    // Two tables in one row keep their widths apart.
    const std::string text = "> | A | B |\n> |---|---|\n> | 1 | 2 |\n>\n> | C | D |\n> |---|---|\n> | 3 | 4 |\n";
    make(text);
    ASSERT_EQ(doc.blocks.size(), 1u);
    ASSERT_EQ(panel->row_tables.at(0).size(), 2u);
    const uint64_t key = doc.blocks[0].key;
    // Sets the proportions a drag would leave behind for the second table.
    panel->row_state[key].table_widths[1] = {0.25f, 0.75f};
    // With its last width forgotten, a table no longer counts as fitted to this row, so the next
    // frame fits both again and reads the new proportions.
    for (ui2::md::TableLayout& t : panel->row_tables.at(0)) t.last_width = 0.0f;
    frames(1);
    const ui2::md::TableLayout& first = panel->row_tables.at(0)[0];
    const ui2::md::TableLayout& second = panel->row_tables.at(0)[1];
    const float w1 = ctx.find_element(second.header_cells[0])->width.value;
    const float w2 = ctx.find_element(second.header_cells[1])->width.value;
    EXPECT_NEAR(w2 / (w1 + w2), 0.75f, 0.01f) << "the second table's proportions";
    EXPECT_NE(ctx.find_element(first.header_cells[0])->width.value, w1) << "the first table's own widths";
    // Fitting the first table with its own widths must not create an entry for it.
    EXPECT_EQ(panel->row_state.at(key).table_widths.count(0), 0u);
}

// ---- images

TEST_F(PreviewRows, ARowWithALoadingImageWaitsThenIsBuiltOnceWithItsSize) {
    with_images();
    make("Text.\n\n![alt](a.png)\n\nMore.\n");
    ASSERT_EQ(panel->row_images.at(1).size(), 1u);
    const ElementId image = panel->row_images.at(1).front();
    EXPECT_EQ(ctx.find_element(image)->max_height, -1.0f) << "no maximum height set";
    // A few frames of this fixture complete the load: the row was rebuilt
    // once with the image in the loader.
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, (std::vector<int>{0, 1, 1, 2}));
    // Rows whose image has arrived wait in this list for an update to build them again, and that
    // has happened by now.
    EXPECT_TRUE(panel->loaded_image_rows.empty());
    const ElementId now = panel->row_images.at(1).front();
    EXPECT_EQ(image_status(now), ui2::ImageLoadStatus::Ready);
    EXPECT_EQ(panel->hooks.image_size("a.png"), (std::pair<float, float>{2.0f, 1.0f}));
    // Both an image that was not loaded and one that does not resolve give a size of zero.
    EXPECT_EQ(panel->hooks.image_size("b.png"), (std::pair<float, float>{0.0f, 0.0f}));
    EXPECT_EQ(panel->hooks.image_size("nowhere.png"), (std::pair<float, float>{0.0f, 0.0f}));
    EXPECT_EQ(panel->measure_row(1, *ctx.find_element(row(1)), 300.0f).status, ui2::MeasureStatus::Ready);

    // Cached now: another row with it is ready at once and not rebuilt.
    built.clear();
    // The new paragraph uses the same file. Had its image been loading, row 2 would have been
    // built twice, as row 1 was above.
    edit("Text.\n\n![alt](a.png)\n\nMore ![b](a.png)\n");
    frames(3);
    EXPECT_EQ(built, (std::vector<int>{2}));
}

TEST_F(PreviewRows, TheMeasureOfAnImageRowWaitsOnlyWhileItLoads) {
    with_images();
    config.image_max_height = 50.0f;
    doc.set_text("![alt](a.png)\n\n![gone](missing.png)\n");
    panel = std::make_unique<ui2::md::PreviewPanel>(ctx, host_id, doc, config);
    // One frame by hand, without letting the fake loader work, so both images are still loading.
    ctx.update_layout();
    panel->update(0.0f);
    ASSERT_EQ(panel->row_images.count(0), 1u);
    const ElementId image = panel->row_images.at(0).front();
    EXPECT_EQ(ctx.find_element(image)->max_height, 50.0f);
    EXPECT_EQ(image_status(image), ui2::ImageLoadStatus::Loading);
    // While the image loads, the measure reports NotReady, so a height without the picture is not
    // taken as final.
    EXPECT_EQ(panel->measure_row(0, *ctx.find_element(row(0)), 300.0f).status, ui2::MeasureStatus::NotReady);
    EXPECT_EQ(panel->measure_row(1, *ctx.find_element(row(1)), 300.0f).status, ui2::MeasureStatus::NotReady);
    frames(3);
    EXPECT_EQ(image_status(panel->row_images.at(1).front()), ui2::ImageLoadStatus::Failed);
    EXPECT_EQ(panel->measure_row(1, *ctx.find_element(row(1)), 300.0f).status, ui2::MeasureStatus::Ready) << "failed is not loading";
    EXPECT_EQ(panel->measure_row(0, *ctx.find_element(row(0)), 300.0f).status, ui2::MeasureStatus::Ready);
}

TEST_F(PreviewRows, ALoadThatEndsAfterItsRowChangedRecordsNothing) {
    with_images();
    doc.set_text("![alt](a.png)\n\nEnd.\n");
    panel = std::make_unique<ui2::md::PreviewPanel>(ctx, host_id, doc, config);
    ctx.update_layout();
    panel->update(0.0f);
    ASSERT_EQ(image_status(panel->row_images.at(0).front()), ui2::ImageLoadStatus::Loading);
    // The edit falls between the request and its end, and the finished load refers to a block that
    // is gone.
    edit("![alt](a.png) and text\n\nEnd.\n");  // the row's block has another key
    // Lets the loader finish without a panel update, so an entry made by mistake would still be in
    // the list and not already worked off.
    images->frames(ctx);
    EXPECT_TRUE(panel->loaded_image_rows.empty());
}

TEST_F(PreviewRows, ReloadIsOfferedAndCarriedOutOnlyWithALoaderAndAResolver) {
    // No loader: no menu, no Retry, nothing queued.
    make("![gone](missing.png)\n");
    EXPECT_FALSE(panel->hooks.on_image_reload);
    EXPECT_FALSE(offers_reload(row(0)));
    EXPECT_EQ(label_with(row(0), "Retry"), 0u);
    EXPECT_TRUE(panel->pending_image_reloads.empty());

    panel.reset();
    with_images();
    make("![gone](missing.png)\n\n![alt](a.png)\n\n![x](nowhere.png)\n");
    EXPECT_TRUE(offers_reload(row(0)));
    EXPECT_EQ(image_status(panel->row_images.at(0).front()), ui2::ImageLoadStatus::Failed);
    EXPECT_EQ(panel->row_images.count(2), 0u) << "an unresolvable source makes no image";

    // Requests collect during the frame and are flushed by the next update,
    // which binds the visible rows again.
    images->files["pics/missing.png"] = {ui2::assets::ReadStatus::read, ui2_test::test_image("grey_2x1.png"), ""};
    built.clear();
    panel->hooks.on_image_reload("missing.png");
    panel->hooks.on_image_reload("nowhere.png");
    // Both requests are queued, even the one that does not resolve; sources are turned into paths
    // when the queue is flushed.
    EXPECT_EQ(panel->pending_image_reloads.size(), 2u);
    // Again a frame without the loader's part, so the load just started can be seen as pending.
    ctx.update_layout();
    panel->update(0.0f);
    EXPECT_TRUE(panel->pending_image_reloads.empty());
    EXPECT_TRUE(images->loader->is_pending("pics/missing.png"));
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, (std::vector<int>{0, 1, 2}));
    frames(3);
    EXPECT_EQ(image_status(panel->row_images.at(0).front()), ui2::ImageLoadStatus::Ready);

    // A reload of a path in flight starts no second load.
    images->loader->invalidate("pics/a.png");
    images->loader->request_texture("pics/a.png");
    const int decoded = images->factory.calls;
    panel->hooks.on_image_reload("a.png");
    panel->hooks.on_image_reload("a.png");
    built.clear();
    ctx.update_layout();
    panel->update(0.0f);
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, (std::vector<int>{0, 1, 2})) << "the visible rows are still bound again";
    frames(4);
    // One more picture made in all: the load already under way serves both reload requests.
    EXPECT_EQ(images->factory.calls, decoded + 1);
}

TEST_F(PreviewRows, ATaskToggleReachesTheCallerOnlyWhileItsRowShowsItsBlock) {
    std::vector<std::string> toggles;
    config.hooks.on_task_toggle = [&toggles](int block, int ordinal, bool checked) {
        toggles.push_back(std::to_string(block) + ":" + std::to_string(ordinal) + (checked ? " x" : " _"));
    };
    make("Intro.\n\n- [ ] a\n- [x] b\n");
    // Copies of the click handlers, to be called after the row, and later the whole panel, has
    // gone.
    std::vector<std::function<void()>> boxes;
    for (ElementId e : subtree(row(1))) {
        const ui2::PointerTrait* p = ctx.try_trait<ui2::PointerTrait>(e);
        if (p && p->on_click) boxes.push_back(p->on_click);
    }
    ASSERT_EQ(boxes.size(), 2u);
    boxes[1]();
    // Block 1, second box. The flag is true although the box already reads [x], so it carries the
    // state shown at the click and not the one wished for.
    EXPECT_EQ(toggles, (std::vector<std::string>{"1:1 x"}));

    // The edit touches the second item, but the key belongs to the whole list, so the old handler
    // of the first box is out of date as well.
    edit("Intro.\n\n- [ ] a\n- [x] bb\n");  // the block has a new key
    boxes[0]();
    EXPECT_EQ(toggles.size(), 1u);
    panel.reset();
    // The copied handler outlives the panel, so it has to notice by itself that the list is gone
    // and not reach into it.
    boxes[0]();
    EXPECT_EQ(toggles.size(), 1u) << "the list is gone";
}

}  // namespace
