// The preview's scroll sync with its source editor: a preview of measured
// blocks next to a multiline text input on the headless text stack, driven
// frame by frame the way the application's preview drives it.

#include "ui2/md/preview_panel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"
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

namespace {

using ui2::ElementId;
using ui2::md::ScrollMapSnapshot;

std::string numbered_lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "\nline " : "line ") + std::to_string(i);
    return text;
}

// Ten blocks of six lines each, 100 px tall, in a 400 x 300 preview; an
// editor 300 x 200 (padding 4) holding the sixty source lines.
class ScrollSync : public ::testing::Test {
protected:
    ScrollSync() : stack(ui2::text::builtin_font_specs(), nullptr) {
        ui2::install_layout_pass(ctx);
        ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ctx, theme);
        ctx.set_viewport_size({1000.0f, 800.0f});

        ui2::Element host;
        host.name = "host";
        host.width = ui2::Size::fixed(400.0f);
        host.height = ui2::Size::fixed(300.0f);
        host_id = ctx.create(std::move(host), 0);

        ui2::ElementBuilder b;
        b.name("editor").size(ui2::Size::fixed(300.0f), ui2::Size::fixed(200.0f)).position({500.0f, 0.0f});
        b.text_input(stack.face_for(ui2::text::FontRole::ui, {}), 16).multiline().initial_text(numbered_lines(60));
        editor = ctx.create(std::move(b), 0);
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

    ui2::md::PreviewPanel& make_panel() {
        ui2::md::PreviewPanelConfig config;
        config.block_spacing = 0.0f;
        config.list_padding = 0.0f;
        config.overscan = 1;
        config.estimated_block_height = 100.0f;
        panel = std::make_unique<ui2::md::PreviewPanel>(ctx, host_id, doc, config);
        panel->list->set_initial_heights([this](int i) { return heights.at(static_cast<size_t>(i)); });
        panel->list->set_bind_func([](int, ui2::Element&) {});
        panel->list->set_measure_func([this](int i, ui2::Element&, float) {
            return ui2::MeasureResult{ui2::MeasureStatus::Ready, heights.at(static_cast<size_t>(i))};
        });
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
        input().max_scroll =
            m.content_overflow(input().wrap, e.computed_size.x - 2 * pad, e.computed_size.y - 2 * pad, 0.0f);
    }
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
    float row() { return model().visual_line_height; }
    float editor_y() { return input().scroll_offset.y; }
    float editor_max() { return input().max_scroll.y; }
    void scroll_editor(float y) { input().scroll_offset.y = y; }
    ui2::ScrollTrait& preview() { return ctx.trait<ui2::ScrollTrait>(panel->container); }
    float preview_y() { return preview().offset.y; }
    void scroll_preview(float y) { ui2::set_scroll_offset(ctx, panel->container, {0.0f, y}); }

    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    ElementId host_id = 0;
    ElementId editor = 0;
    ui2::md::IncrementalDocument doc;
    std::vector<float> heights;
    std::unique_ptr<ui2::md::PreviewPanel> panel;
};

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
    EXPECT_EQ(c.parent, static_cast<int32_t>(ctx.index_of(host_id)));
    EXPECT_EQ(c.width, ui2::Size::fill(1.0f));
    EXPECT_EQ(c.computed_size, glm::vec2(400.0f, 300.0f));
    const ui2::ScrollTrait& s = ctx.trait<ui2::ScrollTrait>(p->container);
    EXPECT_EQ(s.flags, 3);
    EXPECT_EQ(s.thumb_color, config.theme.scrollbar_thumb_color);
    EXPECT_EQ(p->list->item_count(), 10);
    EXPECT_EQ(p->list->config().padding_top, 32.0f);
    EXPECT_EQ(ctx.trait<ui2::VirtualListTrait>(p->container).list, p->list.get());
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
    ctx.find_element(editor)->computed_size = {60.0f, 200.0f};
    input().buffer.replace_all("short\na longer line that wraps\nend");
    ui2::text::MultilineTextModel& m = model();
    ASSERT_EQ(m.line_count(), 3);
    const int wrapped = m.first_visual_line(2) - m.first_visual_line(1);
    ASSERT_GT(wrapped, 1);
    EXPECT_EQ(m.first_visual_line(1), 1);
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
    EXPECT_NEAR(panel->last_preview_scroll, 15 * row(), 0.01f);  // block 2 and a half: row 12 + 3
    EXPECT_EQ(panel->sync_settle_frames, 0);
}

TEST_F(ScrollSync, ThePreviewFollowsTheEditor) {
    make_panel();
    frame();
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
        EXPECT_EQ(panel->sync_settle_frames, 0);
    }
}

TEST_F(ScrollSync, BothViewsReachTheirEndsTogether) {
    heights[9] = 150.0f;  // the preview ends at 750, inside block 7 (700..800)
    make_panel();
    frame();
    ASSERT_FLOAT_EQ(preview().max_offset.y, 750.0f);
    // The editor's last stretch, from block 7's first row (42) to its end,
    // maps linearly onto [700, 750].
    const float s0 = 42 * row();
    const std::pair<float, float> cases[] = {
        {editor_max(), 750.0f},
        {(s0 + editor_max()) / 2, 725.0f},
        {s0, 700.0f},
    };
    for (const auto& [editor, preview] : cases) {
        scroll_editor(editor);
        frames(2);
        EXPECT_NEAR(preview_y(), preview, 0.01f) << editor;
    }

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
    panel->list->invalidate_item(4);
    frames(3);
    const float moved_to = editor_y();
    const float preview_at = preview_y();
    const float f = (preview_at - 400.0f) / 300.0f;
    EXPECT_NEAR(moved_to, (24 + 6 * f) * row(), 0.1f);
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
    const float wanted = editor_max() - 5 * row();
    scroll_editor(wanted);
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
    int led = 0;
    for (int i = 0; i < 15; ++i) {
        frame();
        if (panel->sync_settle_frames > 0) ++led;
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
    ASSERT_GT(block2 - block1, 6);

    scroll_editor(static_cast<float>(block2) * row() + 0.01f);
    frames(2);
    EXPECT_NEAR(preview_y(), 200.0f, 0.5f);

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
    EXPECT_NEAR(editor_y(), 18 * row(), 0.1f);

    // A long paste at the end, the editor jumping to it before the list
    // hears of the new blocks: the preview goes as far as it can, and on to
    // the new end once the list holds them.
    input().buffer.replace_all(numbered_lines(96));
    set_blocks(16, 6);
    heights.assign(16, 100.0f);
    refresh();
    scroll_editor(editor_max());
    frame();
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
    EXPECT_EQ(panel->last_preview_scroll, -1.0f);
    EXPECT_EQ(panel->build_scroll_map_snapshot(editor).top_block, -1);
    EXPECT_FLOAT_EQ(editor_y(), 5 * row());

    // No such element, or an element that is no text input.
    set_blocks(10, 6);
    panel->list->set_item_count(10);
    refresh();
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
    p.editor_line_height = 20.0f;
    p.sync_scroll_with_editor(e);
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
    in.max_scroll.y = 1000.0f;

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
    ScrollMapSnapshot s;
    s.row_height = 10.0f;
    s.block_count = 4;
    s.preview_max = 300.0f;
    s.editor_max = 500.0f;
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
        EXPECT_EQ(ui2::md::remap_clamped(c.x, c.x0, c.x1, c.y0, c.y1), c.want) << c.x << " in " << c.x0 << ".." << c.x1;
    }
}

TEST(ScrollMap, EditorToPreview) {
    struct Case {
        const char* what;
        void (*change)(ScrollMapSnapshot&);
        float want;
    };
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
             s.end_block = -1;
             s.editor_block_y = 290;
             s.editor_scroll = 150;
         },
         300},
    };
    for (const Case& c : cases) {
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
    const Case cases[] = {
        {"start of the block", [](ScrollMapSnapshot& s) { s.preview_scroll = 100; }, 100},
        {"inside the block", [](ScrollMapSnapshot& s) { s.preview_scroll = 175; }, 175},
        {"end stretch", [](ScrollMapSnapshot& s) { s.preview_scroll = 275; }, 400},
        {"preview end", [](ScrollMapSnapshot& s) { s.preview_scroll = 300; }, 500},
        {"a preview that cannot scroll has no end stretch",
         [](ScrollMapSnapshot& s) {
             s.preview_max = 0.5f;
             s.end_block_y = 0;
             s.preview_scroll = 150;
         },
         150},
        {"a flat block maps to its first row",
         [](ScrollMapSnapshot& s) {
             s.preview_scroll = 150;
             s.top_block_height = 1;
         },
         100},
        {"never past the editor's end",
         [](ScrollMapSnapshot& s) {
             s.preview_scroll = 150;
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

}  // namespace
