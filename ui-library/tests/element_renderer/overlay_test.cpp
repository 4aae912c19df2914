/*
 * Checks what is drawn on top of ordinary elements: scrollbars, splitter dividers, resize grips
 * and the focus ring. Helpers add elements and traits to a context, frame() renders it, and the
 * tests read position, colour and z from the recorded calls. No text services are supplied, as
 * nothing here needs glyphs. Calls pile up over frames unless a test clears them, and table-driven
 * tests swap in an empty context for each case. Bits set by hand in trait_bits stand for traits,
 * in some tests with no trait data behind them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "draw_test_support.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"

namespace {

using draw_test::DrawBackend;
using ui2_test::LogCapture;
using ui2::ElementId;
using ui2::Rect;
using ui2::RenderCommand;
using ui2::RenderCommandKind;

class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() : renderer(backend, nullptr, ui2::TextServices{}) { ui2::install_render_command_collection(ctx); }

    ElementId add(ElementId parent, Rect r, int z = 0) {
        ui2::Element e;
        // Names follow creation order, el1, el2 and so on. The log checks spell these names out,
        // so adding an element earlier in a test changes which name they must expect.
        e.name = "el" + std::to_string(++made);
        e.computed_position = {r.x, r.y};
        e.computed_size = {r.width, r.height};
        e.computed_z = z;
        return ctx.create(std::move(e), parent);
    }
    ui2::Element& el(ElementId id) { return *ctx.find_element(id); }
    ElementId scrollbar(ElementId parent, ElementId container, Rect track, Rect thumb) {
        const ElementId id = add(parent, track);
        ui2::ScrollbarTrait bar;
        bar.container = container;
        bar.track = track;
        bar.thumb = thumb;
        bar.visible = true;
        ctx.set_trait<ui2::ScrollbarTrait>(id, std::move(bar));
        return id;
    }
    // The fade becomes scrollbar_alpha, which scales the alpha of both colours: 0.4 for the track
    // and 0.8 for the thumb.
    ElementId scroller(Rect r, int z, float fade) {
        const ElementId id = add(0, r, z);
        ui2::ScrollTrait scroll;
        scroll.track_color = {0.1f, 0.1f, 0.1f, 0.4f};
        scroll.thumb_color = {0.9f, 0.9f, 0.9f, 0.8f};
        scroll.scrollbar_alpha = fade;
        ctx.set_trait<ui2::ScrollTrait>(id, std::move(scroll));
        return id;
    }
    void frame() {
        // Backend calls are not cleared here, so a test that renders twice sees both frames in
        // all().
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, nullptr);
    }
    std::vector<const draw_test::Call*> all(const std::string& op) const {
        // The pointers refer to entries of backend.calls, so they must not be used after a clear
        // or another frame.
        std::vector<const draw_test::Call*> out;
        for (const auto& c : backend.calls) {
            if (c.op == op) out.push_back(&c);
        }
        return out;
    }

    DrawBackend backend;
    ui2::UIContext ctx;
    ui2::UIRenderer renderer;
    LogCapture log;
    int made = 0;
};

TEST_F(OverlayTest, ScrollbarColoursFollowTheContainer) {
    struct Case {
        bool text_input;
        float fade;
        int quads;
        float track_alpha;
        float thumb_alpha;
    };
    // Alphas are the trait's colours times the fade: at 0.5 the track gets 0.4 * 0.5 = 0.2 and the
    // thumb 0.8 * 0.5 = 0.4. A fade of 0 draws nothing at all.
    const Case cases[] = {
        {false, 1.0f, 2, 0.4f, 0.8f},
        {false, 0.5f, 2, 0.2f, 0.4f},
        {false, 0.0f, 0, 0.0f, 0.0f},
        {true, 0.0f, 2, 0.08f, 0.25f},  // text inputs ignore the scroll trait
    };
    for (const Case& c : cases) {
        ui2::UIContext fresh;
        // The swap leaves ctx empty for this case. The collector is installed per context, so it
        // has to be installed again.
        std::swap(ctx, fresh);
        ui2::install_render_command_collection(ctx);
        backend.calls.clear();
        const ElementId box = scroller({0, 0, 200, 100}, 7, c.fade);
        // Only the bit is set, with no TextInputTrait attached. It is enough to switch to the text
        // input colours, which ignore the fade of 0.
        if (c.text_input) el(box).trait_bits |= 0x20;
        scrollbar(box, box, {190, 0, 10, 100}, {190, 10, 10, 30});
        frame();
        const auto quads = all("fill_quad");
        ASSERT_EQ(quads.size(), static_cast<std::size_t>(c.quads));
        if (c.quads == 0) continue;
        EXPECT_FLOAT_EQ(quads[0]->args[7], c.track_alpha);
        EXPECT_FLOAT_EQ(quads[1]->args[7], c.thumb_alpha);
        // The depth comes from the container, not the bar, whose own z is 0: 7 + 100 for the track
        // and 7 + 101 for the thumb above it.
        EXPECT_EQ(quads[0]->z, 107);
        EXPECT_EQ(quads[1]->z, 108);
    }
}

TEST_F(OverlayTest, ClippedOverlayIsFollowedByAClipReset) {
    const ElementId box = scroller({0, 0, 200, 100}, 0, 1.0f);
    const ElementId clipped = scrollbar(box, box, {190, 0, 10, 100}, {190, 0, 10, 20});
    const ElementId open = scrollbar(box, box, {0, 90, 190, 10}, {0, 90, 40, 10});
    const auto slot = [this](ElementId id) { return static_cast<uint64_t>(ctx.index_of(id)); };
    // The first scrollbar is drawn between a push and a pop, the second after the pop with no clip
    // in force.
    const std::vector<RenderCommand> commands = {
        {RenderCommandKind::PushClip, 0, 0, Rect{0, 0, 150, 100}, 1.0f},
        {RenderCommandKind::DrawElement, clipped, slot(clipped), Rect{}, 1.0f},
        {RenderCommandKind::PopClip, 0, 0, Rect{}, 1.0f},
        {RenderCommandKind::DrawElement, open, slot(open), Rect{}, 1.0f},
    };
    // Replaces the context's collector with one that hands back this fixed list, so the test
    // decides where the clips fall. The list is marked built because it is already complete.
    ctx.services().collect_render_commands = [commands](ui2::UIContext&, const ui2::ElementTreeView&,
                                                        std::shared_ptr<void>& list) {
        auto fixed = std::make_shared<ui2::RenderCommandList>();
        fixed->commands = commands;
        fixed->built = true;
        list = fixed;
    };
    frame();
    std::vector<std::string> tail;
    bool started = false;
    for (const auto& c : backend.calls) {
        // Calls before the first add_clip_counts are skipped, so clip changes made earlier in the
        // frame do not enter the comparison.
        if (c.op == "add_clip_counts") started = true;
        if (started && (c.op == "set_clip" || c.op == "fill_quad")) {
            // A nonzero first argument means a clip was set, written as "+", and zero means it was
            // reset, written as "-".
            tail.push_back(c.op + (c.op == "set_clip" ? (c.args[0] != 0.0f ? "+" : "-") : ""));
        }
    }
    // Each scrollbar gives two fills, track and thumb. The reset must come before the second pair,
    // or that bar would be cut by the first one's clip.
    EXPECT_EQ(tail, (std::vector<std::string>{"set_clip+", "fill_quad", "fill_quad", "set_clip-", "fill_quad",
                                              "fill_quad"}));
}

TEST_F(OverlayTest, ContainerProblemsWarnOnceThroughOneMark) {
    const ElementId root = add(0, {0, 0, 100, 100});
    // This element exists but has no ScrollTrait, which is reported in the same way as a container
    // that is gone.
    const ElementId plain = add(root, {0, 0, 50, 50});
    scrollbar(root, plain, {90, 0, 10, 100}, {90, 0, 10, 10});
    frame();
    EXPECT_EQ(log.count_containing("references missing scroll container id=" + std::to_string(plain) +
                                   " for scrollbar elem='el3'"),
              1u);
    // Now the container is really missing. The scrollbar has already been reported once, so this
    // second problem adds no line.
    ctx.destroy(plain);
    frame();
    EXPECT_EQ(log.count_containing("ScrollbarTrait references missing"), 1u);
    EXPECT_EQ(all("fill_quad").size(), 0u);

    const ElementId bare = add(root, {0, 0, 5, 5});
    // Sets the scrollbar bit without attaching a ScrollbarTrait, so the renderer finds no data.
    // Two frames must still give one warning.
    el(bare).trait_bits |= 0x200;
    frame();
    frame();
    EXPECT_EQ(log.count_containing("UIRenderer: Scrollbar trait bit set for elem='el4' but storage has no data"), 1u);
}

TEST_F(OverlayTest, SplitterDividersTakeTheActiveColourFirst) {
    const ElementId split = add(0, {0, 0, 300, 100}, 3);
    ui2::SplitterTrait s;
    s.handle_color = {0.1f, 0, 0, 1};
    s.handle_hover_color = {0.2f, 0, 0, 1};
    s.handle_active_color = {0.3f, 0, 0, 1};
    s.handles = {Rect{100, 0, 4, 100}, Rect{200, 0, 4, 100}, Rect{250, 0, 4, 100}};
    s.hovered_handle = 1;
    // Handle 1 is both hovered and active, and the active colour 0.3 must win over the hover
    // colour 0.2.
    s.active_handle = 1;
    ctx.set_trait<ui2::SplitterTrait>(split, std::move(s));
    ctx.find_element(split)->trait_bits |= 0x400;
    frame();
    const auto quads = all("fill_quad");
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0]->args[4], 0.1f);
    EXPECT_FLOAT_EQ(quads[1]->args[4], 0.3f);
    EXPECT_FLOAT_EQ(quads[2]->args[4], 0.1f);
    // Dividers are drawn 50 above their splitter, here 3 + 50.
    EXPECT_EQ(quads[0]->z, 53);

    const ElementId orphan = add(0, {0, 0, 10, 10});
    el(orphan).trait_bits |= 0x400;
    frame();
    frame();
    EXPECT_EQ(log.count_containing("UIRenderer: Splitter trait bit set for elem='el2' but storage has no data"), 1u);
}

TEST_F(OverlayTest, ResizeGripLinesFollowTheGripSize) {
    struct Case {
        float size;
        uint8_t axes;
        std::size_t lines;
    };
    // With both axes on, the number of lines is the size divided by 4, rounded down, less one: 8
    // gives 1, 12 gives 2, 16 gives 3, and 7 gives none. With axes at 1 no grip is drawn, whatever
    // the size.
    const Case cases[] = {{7, 3, 0}, {8, 3, 1}, {12, 3, 2}, {16, 3, 3}, {16, 1, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        ui2::UIContext fresh;
        std::swap(ctx, fresh);
        ui2::install_render_command_collection(ctx);
        backend.calls.clear();
        const ElementId id = add(0, {0, 0, 100, 80}, 2);
        ui2::ResizableTrait r;
        r.grip_size = c.size;
        r.axes = c.axes;
        ctx.set_trait<ui2::ResizableTrait>(id, std::move(r));
        frame();
        const auto lines = all("draw_line");
        ASSERT_EQ(lines.size(), c.lines) << "size " << c.size;
        if (!lines.empty()) {
            // The first line runs from 7 left and 3 up from the corner (100, 80) to 3 left and 7
            // up, with a width of 1.5. It stays the same for each size that draws any.
            EXPECT_EQ(lines[0]->args, (std::vector<float>{93, 77, 97, 73, 1.5f}));
            EXPECT_EQ(lines[0]->z, 52);
        }
    }
}

TEST_F(OverlayTest, FocusRingSurroundsTheElementAndIsCutByScrollers) {
    struct Case {
        Rect child;
        bool drawn;
        std::vector<float> rect;
    };
    // The ring lies 2 outside the element, so 50, 50, 40, 20 becomes 48, 48, 44, 24. In the cut
    // case the right edge is 148 + 41 = 189, one unit inside the content edge at 190.
    const Case cases[] = {
        {{50, 50, 40, 20}, true, {48, 48, 44, 24}},
        {{-100, 50, 40, 20}, false, {}},               // scrolled out of the padded area
        {{150, 50, 40, 20}, true, {148, 48, 41, 24}},  // cut at 200 - padding 10 + ring half width 1
    };
    for (const Case& c : cases) {
        ui2::UIContext fresh;
        std::swap(ctx, fresh);
        ui2::install_render_command_collection(ctx);
        backend.calls.clear();
        const ElementId box = scroller({0, 0, 200, 100}, 0, 1.0f);
        el(box).padding = glm::vec4(10, 10, 10, 10);
        const ElementId child = add(box, c.child, 4);
        // This bit makes the element focusable; without it no ring is drawn.
        el(child).trait_bits |= 0x40000;
        el(child).corner_radius = {1, 2, 3, 4};
        // The focus is stored in the renderer, not in the context, so it must be pointed at the
        // new child after each swap.
        renderer.focused_element = child;
        frame();
        const auto rings = all("stroke_rounded_rect");
        ASSERT_EQ(rings.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        EXPECT_EQ(std::vector<float>(rings[0]->args.begin(), rings[0]->args.begin() + 4), c.rect);
        // Corner radii 1, 2, 3, 4 grow by the same 2 as the rectangle, and the last argument is
        // the line width.
        EXPECT_EQ(std::vector<float>(rings[0]->args.begin() + 4, rings[0]->args.end()),
                  (std::vector<float>{3, 4, 5, 6, 2}));
        EXPECT_EQ(rings[0]->z, 10);
    }
}

TEST_F(OverlayTest, FocusRingSkipsSuppressedUnfocusableAndBorderedInputs) {
    const ElementId a = add(0, {0, 0, 10, 10});
    renderer.focused_element = a;
    // Renders one frame and returns the z of each stroke relative to the element, which tells the
    // two kinds apart: 6 is the focus ring and 3 the border of a text input.
    const auto strokes_z = [&] {
        backend.calls.clear();
        frame();
        std::vector<int> z;
        for (const auto* c : all("stroke_rounded_rect")) z.push_back(c->z - el(a).computed_z);
        return z;
    };
    EXPECT_EQ(strokes_z(), std::vector<int>{});  // not focusable
    el(a).trait_bits |= 0x40000;
    el(a).hide_focus_ring = true;
    EXPECT_EQ(strokes_z(), std::vector<int>{});
    el(a).hide_focus_ring = false;
    ctx.set_trait<ui2::TextInputTrait>(a, ui2::TextInputTrait{});
    // No theme: the input draws no border, so the ring shows focus.
    EXPECT_EQ(strokes_z(), std::vector<int>{6});
    ui2::UITheme theme;
    ui2::set_context_theme(ctx, theme);
    EXPECT_EQ(strokes_z(), std::vector<int>{3});  // the focused border shows focus
    // A border of zero width cannot show focus, so the ring has to come back.
    theme.text_input.border_width = 0.0f;
    ui2::set_context_theme(ctx, theme);
    EXPECT_EQ(strokes_z(), std::vector<int>{6});
}

}  // namespace

namespace {

TEST_F(OverlayTest, FocusRingFadesWithTheFocusedElementNotTheLastOneDrawn) {
    const ElementId focused = add(0, {10, 10, 40, 20});
    el(focused).trait_bits |= 0x40000;
    el(focused).opacity = 0.5f;
    const ElementId last = add(0, {100, 100, 10, 10});
    // The last element drawn is fully transparent. If the ring took its opacity from there it
    // would get 0 instead of 0.5.
    el(last).opacity = 0.0f;
    renderer.focused_element = focused;
    frame();
    const auto rings = all("stroke_rounded_rect");
    ASSERT_EQ(rings.size(), 1u);
    ASSERT_EQ(backend.stroke_alphas.size(), 1u);
    EXPECT_FLOAT_EQ(backend.stroke_alphas[0], 0.5f);

    // Hidden: no draw command, no ring.
    el(focused).visible = false;
    // The first ring is still recorded, so it must be cleared before counting again.
    backend.calls.clear();
    frame();
    EXPECT_EQ(all("stroke_rounded_rect").size(), 0u);
}

}  // namespace
