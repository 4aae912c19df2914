/*
 * Checks that apply_element_move keeps a moved element inside its container and has the layout run
 * before it returns. The container is the parent's rectangle, or the viewport when there is no
 * parent, and container_rect is also checked directly. Requests for popups and unknown ids must
 * start no layout. The fixture supplies a small layout callback that counts its runs, so the tests
 * can see the new computed position as well as whether a layout happened.
 */
#include "ui2/runtime/element_move.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"

namespace {

// One clamping example: child is the element's size, requested the position asked for and expected
// the one stored, both relative to the parent's origin.
struct MoveCase {
    const char* name;
    glm::vec2 child;
    glm::vec2 requested;
    glm::vec2 expected;
};

// A 300 x 200 parent at (20, 30) in an 800 x 600 window; the stand-in layout
// pass places every element at its parent's origin plus its position.
class ElementMove : public ::testing::Test {
protected:
    void SetUp() override {
        ui2::ContextServices services;
        services.run_layout_pass = [this](ui2::UIContext& c, ui2::LayoutScratch&,
                                          const std::vector<ui2::ElementId>&, ui2::LayoutRect) {
            ++layout_runs;
            // The parent comes first because the child's computed position is built from the
            // parent's, which must already be current.
            for (ui2::ElementId id : {parent, child}) {
                ui2::Element* e = c.find_element(id);
                if (e == nullptr) continue;
                const ui2::Element* p = c.parent_of(*e);
                e->computed_position = (p ? p->computed_position : glm::vec2(0.0f)) + e->position;
            }
        };
        ctx.set_services(std::move(services));
        ctx.set_viewport_size({800.0f, 600.0f});
        parent = ctx.create(std::string("parent"), 0);
        child = ctx.create(std::string("child"), parent);
        ui2::Element* p = ctx.find_element(parent);
        // No layout has run yet, so the computed values that the clamp needs are written by hand.
        // The child's size is left to the tests that need it.
        p->position = {20.0f, 30.0f};
        p->computed_position = {20.0f, 30.0f};
        p->computed_size = {300.0f, 200.0f};
    }

    ui2::UIContext ctx;
    ui2::ElementId parent = 0;
    ui2::ElementId child = 0;
    int layout_runs = 0;
};

// Adds the table parameter in a class of its own, so the plain ElementMove tests are not repeated
// per case.
class ElementMoveInParent : public ElementMove, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ElementMoveInParent, StaysInsideTheParent) {
    const MoveCase& c = GetParam();
    ctx.find_element(child)->computed_size = c.child;
    ui2::apply_element_move(ctx, child, c.requested);
    const ui2::Element* e = ctx.find_element(child);
    EXPECT_EQ(e->position, c.expected);
    // The layout ran before the call returned.
    EXPECT_GE(layout_runs, 1);
    // For PastRightAndAboveTop this is (20, 30) + (200, 0) = (220, 30).
    EXPECT_EQ(e->computed_position, glm::vec2(20.0f, 30.0f) + c.expected);
}

// Each axis is clamped between 0 and parent size minus child size. In the first case x allows 300
// - 100 = 200, so 250 becomes 200, and y = -10 becomes 0. A child wider than the parent gives a
// negative limit, 300 - 400 = -100; then 0 wins and the child sits at the left edge.
INSTANTIATE_TEST_SUITE_P(
    Moves, ElementMoveInParent,
    ::testing::Values(MoveCase{"PastRightAndAboveTop", {100, 50}, {250, -10}, {200, 0}},
                      MoveCase{"Inside", {100, 50}, {50, 80}, {50, 80}},
                      MoveCase{"LeftOfOrigin", {100, 50}, {-5, 300}, {0, 150}},
                      MoveCase{"WiderThanParent", {400, 50}, {120, 10}, {0, 10}},
                      MoveCase{"ExactlyAsLarge", {300, 200}, {10, 10}, {0, 0}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(ElementMove, ElementWithoutParentIsClampedToTheViewport) {
    const ui2::ElementId root = ctx.create(std::string("floating"), 0);
    ctx.find_element(root)->computed_size = {100.0f, 100.0f};
    ui2::apply_element_move(ctx, root, {1000.0f, 1000.0f});
    // The limits come from the viewport: 800 - 100 = 700 and 600 - 100 = 500.
    EXPECT_EQ(ctx.find_element(root)->position, glm::vec2(700.0f, 500.0f));
}

TEST_F(ElementMove, PopupKeepsItsPositionAndIsNamedInTheWarning) {
    ui2_test::LogCapture log;
    ui2::Element* e = ctx.find_element(child);
    e->position = {5.0f, 6.0f};
    ui2::PopupEntry entry;
    entry.popup_id = child;
    entry.anchor_id = parent;
    // An entry in the manager's list is enough to make child count as a popup; none is really
    // opened here.
    ctx.popups().entries().push_back(std::move(entry));
    ui2::apply_element_move(ctx, child, {50.0f, 60.0f});
    EXPECT_EQ(ctx.find_element(child)->position, glm::vec2(5.0f, 6.0f));
    EXPECT_EQ(log.count(2, "apply_element_move: element " + std::to_string(child) +
                               " is a popup; popup positions are owned by PopupManager -- move "
                               "ignored"),
              1u);
    EXPECT_EQ(layout_runs, 0);
}

TEST_F(ElementMove, UnknownElementIsIgnored) {
    ui2_test::LogCapture log;
    ui2::apply_element_move(ctx, 4242, {1.0f, 1.0f});
    // Unlike the popup case, an unknown id is ignored without a warning.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(layout_runs, 0);
}

TEST_F(ElementMove, ContainerRect) {
    const ui2::ContainerRect of_parent = ui2::container_rect(ctx, parent);
    EXPECT_EQ(of_parent.origin, glm::vec2(20.0f, 30.0f));
    EXPECT_EQ(of_parent.size, glm::vec2(300.0f, 200.0f));
    // Id 0 stands for no parent and 4242 matches no element; both fall back to the viewport at
    // origin (0, 0).
    for (ui2::ElementId id : {ui2::ElementId{0}, ui2::ElementId{4242}}) {
        const ui2::ContainerRect r = ui2::container_rect(ctx, id);
        EXPECT_EQ(r.origin, glm::vec2(0.0f, 0.0f));
        EXPECT_EQ(r.size, glm::vec2(800.0f, 600.0f));
    }
}

}  // namespace
