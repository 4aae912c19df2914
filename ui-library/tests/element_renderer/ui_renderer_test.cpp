/*
 * Runs the renderer on command lists and small element trees and checks the backend calls that
 * result. use_commands() replaces command collection with a fixed list, which lets the clip stack
 * and invalid draw commands be tested without a matching tree. The other tests add elements with
 * add() and render them through frame(). They cover clip changes that are sent or suppressed,
 * warnings given once per element, replay of custom drawing, and callbacks that change the tree
 * while it is being drawn.
 */
#include "ui2/element_renderer/ui_renderer.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "draw_test_support.hpp"
#include "ui2/core/context.hpp"

namespace {

using draw_test::DrawBackend;
using ui2_test::LogCapture;
using draw_test::TextStack;
using ui2::ElementId;
using ui2::Rect;
using ui2::RenderCommand;
using ui2::RenderCommandKind;
using ui2::UIContext;

class UIRendererTest : public ::testing::Test {
protected:
    UIRendererTest() : renderer(backend, nullptr, text.services()) { ui2::install_render_command_collection(ctx); }

    // Names count up from "el1" in order of creation, and the warning tests rely on that. The fill
    // is None, so an element draws no background unless a test asks for one.
    ElementId add(ElementId parent, Rect r, int z = 0) {
        ui2::Element e;
        e.name = "el" + std::to_string(++made);
        e.computed_position = {r.x, r.y};
        e.computed_size = {r.width, r.height};
        e.computed_z = z;
        e.fill_kind = ui2::VisualKind::None;
        return ctx.create(std::move(e), parent);
    }
    ui2::Element& el(ElementId id) { return *ctx.find_element(id); }

    // Replaces collection with a fixed list of commands.
    void use_commands(std::vector<RenderCommand> commands) {
        // The commands are captured by value because the callback outlives this call and runs
        // again whenever the list is collected.
        ctx.services().collect_render_commands = [commands](UIContext&, const ui2::ElementTreeView&,
                                                            std::shared_ptr<void>& slot) {
            auto list = std::make_shared<ui2::RenderCommandList>();
            list->commands = commands;
            list->built = true;
            slot = list;
        };
        ctx.invalidate_render_list();
    }
    void frame() {
        ctx.invalidate_render_list();
        renderer.render(ctx, {800.0f, 600.0f}, nullptr);
    }
    std::vector<std::vector<float>> clips() const {
        std::vector<std::vector<float>> out;
        for (const auto& c : backend.calls) {
            if (c.op == "set_clip") out.push_back(c.args);
        }
        return out;
    }

    TextStack text;
    DrawBackend backend;
    UIContext ctx;
    ui2::UIRenderer renderer;
    int made = 0;
};

RenderCommand push(Rect r) { return RenderCommand{RenderCommandKind::PushClip, 0, 0, r, 1.0f}; }
RenderCommand pop() { return RenderCommand{RenderCommandKind::PopClip, 0, 0, Rect{}, 1.0f}; }

TEST_F(UIRendererTest, ClipStackIntersectsAndSuppressesRedundantChanges) {
    // Three pushes are followed by four pops, so the last pop meets an empty stack.
    use_commands({push({0, 0, 100, 100}), push({0.4f, 0.4f, 100, 100}), push({200, 200, 50, 50}), pop(), pop(),
                  pop(), pop()});
    renderer.render(ctx, {800.0f, 600.0f}, nullptr);
    const std::vector<std::vector<float>> expected = {
        {1, 0, 0, 100, 100},      // first push
                                  // (0.4, 0.4, 99.6, 99.6) is within half a pixel: not sent
        {1, 200, 200, 0, 0},      // no overlap: an empty clip at the intersection's corner
        {1, 0.4f, 0.4f, 99.6f, 99.6f},
        {0, 0, 0, 0, 0},          // stack empty again
                                  // pop on an empty stack: already disabled
    };
    // Seven commands lead to four clip changes. The second push and the second and fourth pops
    // send nothing, because the clip in force already matches to within half a pixel or is
    // disabled.
    EXPECT_EQ(clips(), expected);
    const auto* counts = backend.first("add_clip_counts");
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->args, (std::vector<float>{3, 4}));
    EXPECT_EQ(backend.count("flush"), 1u);
    EXPECT_TRUE(renderer.clip_stack().empty());
}

TEST_F(UIRendererTest, TheFirstClipOfEveryFrameIsSent) {
    use_commands({push({0, 0, 50, 50}), pop()});
    renderer.render(ctx, {800.0f, 600.0f}, nullptr);
    renderer.render(ctx, {800.0f, 600.0f}, nullptr);
    // Each frame sends two changes, one to enable the clip and one to disable it, so two frames
    // make four.
    EXPECT_EQ(clips().size(), 4u);
}

TEST_F(UIRendererTest, EmptyListReportsZeroClipsAndDoesNotFlush) {
    renderer.render(ctx, {800.0f, 600.0f}, nullptr);
    EXPECT_EQ(backend.ops(), (std::vector<std::string>{"add_clip_counts"}));
    EXPECT_EQ(backend.first("add_clip_counts")->args, (std::vector<float>{0, 0}));
}

TEST_F(UIRendererTest, DeadSlotsAreSkipped) {
    const ElementId id = add(0, {0, 0, 10, 10});
    el(id).trait_bits |= 0x1;
    el(id).fill_kind = ui2::VisualKind::Fill;
    el(id).panel_color = glm::vec4(1.0f);
    // No element has id 99 or slot 57. The valid command after it must still be drawn.
    use_commands({RenderCommand{RenderCommandKind::DrawElement, 99, 57, Rect{}, 1.0f},
                  RenderCommand{RenderCommandKind::DrawElement, id, ctx.index_of(id), Rect{}, 0.5f}});
    renderer.render(ctx, {800.0f, 600.0f}, nullptr);
    ASSERT_EQ(backend.count("fill_quad"), 1u);
    EXPECT_FLOAT_EQ(backend.first("fill_quad")->args[7], 0.5f);  // alpha times the command's opacity
}

TEST_F(UIRendererTest, TraitConflictsWarnOncePerElement) {
    LogCapture log;
    const ElementId both = add(0, {0, 0, 10, 10});
    // The bits are set directly and no trait is stored, so the conflict and the missing record can
    // be provoked without building real controls.
    el(both).trait_bits |= 0x200 | 0x8;
    const ElementId input = add(0, {0, 0, 10, 10});
    el(input).trait_bits |= 0x20;
    frame();
    frame();
    EXPECT_EQ(log.count_containing("Element 'el1' has both Scrollbar and Button traits — hit-test conflict"), 1u);
    EXPECT_EQ(log.count_containing("UIRenderer: TextInput trait bit set for elem='el2' but storage has no data"), 1u);
    // The element itself remembers which warnings it has given, one bit for each kind: 0x1 for the
    // conflict and 0x2 for the missing input record. That keeps the second frame silent.
    EXPECT_EQ(el(both).render_once_warnings & 0x1, 0x1);
    EXPECT_EQ(el(input).render_once_warnings & 0x2, 0x2);
}

TEST_F(UIRendererTest, CustomRenderGetsTheRectAndZPlusFourAndItsTextIsReplayed) {
    ASSERT_TRUE(text.font.valid());
    const ElementId id = add(0, {5, 6, 70, 30}, 10);
    Rect seen{};
    int seen_z = 0;
    ctx.set_trait<ui2::CustomRenderTrait>(id, ui2::CustomRenderTrait{[&](ui2::IUIRenderContext& rc, const Rect& r, int z) {
        seen = r;
        seen_z = z;
        rc.draw_text(text.font, 14, "canvas", {r.x, r.y}, glm::vec4(1.0f), z);
    }});
    frame();
    EXPECT_EQ(seen, (Rect{5, 6, 70, 30}));
    EXPECT_EQ(seen_z, 14);
    const std::size_t drawn = backend.count("draw_textured_quad");
    EXPECT_GT(drawn, 0u);
    // Cache entries are looked up by the element's slot index, not by its id.
    ASSERT_NE(renderer.render_cache_entry(ctx.index_of(id)), nullptr);

    backend.calls.clear();
    frame();
    EXPECT_EQ(backend.count("draw_textured_quad"), 0u);
    // The second frame sends the recorded glyphs as one batch instead of one textured quad per
    // glyph.
    EXPECT_EQ(backend.count("draw_quads"), 1u);
}

TEST_F(UIRendererTest, CallbacksThatGrowTheTreeDoNotLeaveDanglingRecords) {
    const ElementId id = add(0, {0, 0, 10, 10});
    ctx.set_trait<ui2::ToggleTrait>(id, ui2::ToggleTrait{});
    int calls = 0;
    ctx.set_trait<ui2::CustomRenderTrait>(id, ui2::CustomRenderTrait{[&](ui2::IUIRenderContext&, const Rect&, int) {
        ++calls;
        for (int i = 0; i < 200; ++i) add(0, {0, 0, 1, 1});  // moves every record
    }});
    frame();
    // The added elements have no custom render trait, so the callback runs once however many it
    // creates. They have no fill either, which leaves the toggle box as the one quad.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(backend.count("fill_quad"), 1u);  // the toggle box, drawn from the moved record
}

TEST_F(UIRendererTest, SolidRectsReachTheBackendUnchanged) {
    renderer.fill_solid_rect({10, 20, 30, 40}, glm::vec4(1, 1, 1, 0.5f), 3);
    const auto* quad = backend.first("fill_quad");
    ASSERT_NE(quad, nullptr);
    // The rectangle's corner is turned into a centre: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40. Size,
    // colour and z pass through as given.
    EXPECT_EQ(quad->args, (std::vector<float>{25, 40, 30, 40, 1, 1, 1, 0.5f}));
    EXPECT_EQ(quad->z, 3);
}

}  // namespace
