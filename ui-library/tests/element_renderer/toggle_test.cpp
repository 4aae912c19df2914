/*
 * Draws check boxes, switches and radio buttons into a recording backend and checks their
 * geometry, colours and layers. toggle() places one control at z = 10, which puts its box at 12
 * and its mark or knob at 14. frame() renders it, and quads() picks out the filled quads in
 * drawing order, the box first. Tests that render several variants swap in an empty context or
 * clear the recorded calls in between.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "draw_test_support.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"

namespace {

using draw_test::DrawBackend;
using ui2_test::LogCapture;
using ui2::ElementId;

class ToggleTest : public ::testing::Test {
protected:
    // The text services are left empty, as these tests look at boxes and marks and set no label.
    ToggleTest() : renderer(backend, nullptr, ui2::TextServices{}) { ui2::install_render_command_collection(ctx); }

    ElementId toggle(ui2::ToggleTrait t, float height = 30.0f) {
        ui2::Element e;
        e.name = "tog";
        e.computed_size = {120.0f, height};
        e.computed_z = 10;
        const ElementId id = ctx.create(std::move(e), 0);
        ctx.set_trait<ui2::ToggleTrait>(id, std::move(t));
        return id;
    }
    // Recorded calls are not cleared here, so a test that renders repeatedly and counts quads has
    // to clear them in between.
    void frame() {
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, nullptr);
    }
    // The pointers refer into backend.calls and become invalid once it is cleared or another frame
    // adds to it.
    std::vector<const draw_test::Call*> quads() const {
        std::vector<const draw_test::Call*> out;
        for (const auto& c : backend.calls) {
            if (c.op == "fill_quad") out.push_back(&c);
        }
        return out;
    }

    DrawBackend backend;
    ui2::UIContext ctx;
    ui2::UIRenderer renderer;
};

TEST_F(ToggleTest, BoxColourReactsToStateAndEnabled) {
    struct Case {
        bool enabled;
        uint8_t state;
        bool checked;
        glm::vec4 expected;
    };
    // State 1 brightens by 1.15 and clamps: 0.9 gives 1.035, cut to 1, and 0.5 gives 0.575. State
    // 2 darkens by 0.85, so 0.9 becomes 0.765. Disabling halves the alpha, from 0.8 to 0.4.
    const Case cases[] = {
        {true, 1, true, {1.0f, 0.575f, 0.23f, 1.0f}},
        {true, 2, true, {0.765f, 0.425f, 0.17f, 1.0f}},
        {true, 0, false, {0.1f, 0.1f, 0.1f, 0.8f}},
        {false, 1, false, {0.1f, 0.1f, 0.1f, 0.4f}},  // disabled: dimmed, no hover shading
    };
    for (const Case& c : cases) {
        ui2::UIContext fresh;
        std::swap(ctx, fresh);
        // The swapped-in context is new, so command collection has to be installed again before it
        // can be rendered.
        ui2::install_render_command_collection(ctx);
        backend.calls.clear();
        ui2::ToggleTrait t;
        t.enabled = c.enabled;
        t.visual_state = static_cast<ui2::ControlState>(c.state);
        t.checked = c.checked;
        t.on_color = {0.9f, 0.5f, 0.2f, 1.0f};
        t.off_color = {0.1f, 0.1f, 0.1f, 0.8f};
        toggle(t);
        frame();
        ASSERT_FALSE(quads().empty());
        const auto& box = quads().front()->args;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[static_cast<std::size_t>(4 + i)], c.expected[i], 1e-6f);
        EXPECT_EQ(quads().front()->z, 12);
    }
}

TEST_F(ToggleTest, CheckMarkWidthHasAFloor) {
    struct Case {
        float size;
        float width;
    };
    // The width is 0.14 times the box size: 20 gives 2.8, while 10 would give 1.4 and is raised to
    // 1.5.
    for (const Case c : {Case{10, 1.5f}, Case{20, 2.8f}}) {
        ui2::UIContext fresh;
        std::swap(ctx, fresh);
        ui2::install_render_command_collection(ctx);
        backend.calls.clear();
        ui2::ToggleTrait t;
        t.checked = true;
        t.box_size = c.size;
        t.mark_color = {1, 1, 1, 0.7f};
        t.enabled = false;
        toggle(t);
        frame();
        const auto* line = backend.first("draw_polyline");
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(line->args[0], 3.0f);
        EXPECT_FLOAT_EQ(line->args[1], c.width);
        EXPECT_FLOAT_EQ(line->args[2], 0.7f);  // the mark is never dimmed
        EXPECT_EQ(line->z, 14);
    }
}

TEST_F(ToggleTest, SwitchKnobSitsAtTheCheckedEnd) {
    ui2::ToggleTrait t;
    t.kind = ui2::ChoiceKind::Switch;
    t.checked = true;
    t.box_size = 20;
    toggle(t, 40.0f);
    frame();
    const auto q = quads();
    ASSERT_EQ(q.size(), 2u);
    // The track is 1.8 times the box size wide, 36 x 20, and is centred in the height of 40, hence
    // the centre (18, 20).
    EXPECT_EQ(std::vector<float>(q[0]->args.begin(), q[0]->args.begin() + 4), (std::vector<float>{18, 20, 36, 20}));
    // Knob side 14, inset 3: x = 36 - 14 - 3 = 19, centre 26.
    EXPECT_NEAR(q[1]->args[0], 26.0f, 1e-5f);
    EXPECT_NEAR(q[1]->args[2], 14.0f, 1e-5f);
    EXPECT_EQ(q[1]->z, 14);
}

TEST_F(ToggleTest, RadioShowsADotOnlyWhenChecked) {
    ui2::ToggleTrait t;
    t.kind = ui2::ChoiceKind::Radio;
    t.box_size = 10;
    const ElementId id = toggle(t);
    frame();
    EXPECT_EQ(quads().size(), 1u);
    ctx.try_trait<ui2::ToggleTrait>(id)->checked = true;
    backend.calls.clear();
    frame();
    ASSERT_EQ(quads().size(), 2u);
    // The dot is 0.4 times the box size, 10 x 0.4 = 4.
    EXPECT_FLOAT_EQ(quads()[1]->args[2], 4.0f);
}

TEST_F(ToggleTest, MissingRecordWarnsOnce) {
    LogCapture log;
    ui2::Element e;
    e.name = "bare";
    // Sets the toggle's trait bit without storing a trait, which is the mismatch the warning
    // reports.
    e.trait_bits = 0x80;
    ctx.create(std::move(e), 0);
    frame();
    frame();
    EXPECT_EQ(log.count_containing("UIRenderer: Toggle trait bit set for elem='bare' but storage has no data"), 1u);
}

}  // namespace
