// Hit testing of the element tree.

#include "ui2/core/hit_test.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"

using ui2_test::LogCapture;

namespace {

using ui2::ElementId;

// Writes the computed rectangles straight into the elements, so no layout pass is needed before a
// query. The log is declared before the context and is therefore destroyed after it, which keeps
// the capture in place while the context is torn down.
class HitTest : public testing::Test {
protected:
    // The rect is x, y, width, height. A parent of 0 makes a root element.
    ElementId box(const char* name, ElementId parent, glm::vec4 rect, int z = 0, bool interactable = false) {
        ui2::Element e;
        e.name = name;
        e.computed_position = {rect.x, rect.y};
        e.computed_size = {rect.z, rect.w};
        e.computed_z = z;
        e.interactable = interactable;
        return ctx.create(std::move(e), parent);
    }
    // Returns 0 when nothing is hit.
    ElementId top(glm::vec2 p, bool interactable_only = false) { return ctx.hit_test(p, interactable_only); }

    LogCapture log;
    ui2::UIContext ctx;
};

TEST_F(HitTest, EdgesAndVisibility) {
    const ElementId panel = box("panel", 0, {10, 10, 100, 50});
    struct Case {
        glm::vec2 p;
        ElementId want;
    };
    // The box is half open: x runs from 10 up to but not including 110, and y from 10 to 60. So
    // 10,10 hits while x = 110 and y = 60 miss.
    const Case cases[] = {{{10, 10}, panel}, {{109.9f, 59.9f}, panel}, {{110, 30}, 0}, {{50, 60}, 0}, {{9, 30}, 0}};
    for (const Case& c : cases) EXPECT_EQ(top(c.p), c.want) << c.p.x << "," << c.p.y;
    ctx.set_visible(panel, false);
    EXPECT_EQ(top({20, 20}), 0u);
    // Made visible again first, so that the next miss can come only from the active flag.
    ctx.set_visible(panel, true);
    ctx.set_active(panel, false);
    EXPECT_EQ(top({20, 20}), 0u);
}

// The child spans 80 to 130 and its parent 0 to 100. Point 120 lies in the child alone and 90 in
// both, so the clip changes the first answer and not the second.
TEST_F(HitTest, ClippingAndOverflow) {
    const ElementId parent = box("parent", 0, {0, 0, 100, 100});
    const ElementId child = box("child", parent, {80, 80, 50, 50});
    EXPECT_EQ(top({120, 120}), child);  // overflow is found without a clip
    ctx.find_element(parent)->clip_children = true;
    EXPECT_EQ(top({120, 120}), 0u);
    EXPECT_EQ(top({90, 90}), child);
}

// Padding of 10 leaves a content box from 10 to 90. The point at x = 95 is outside it too, yet the
// bar is hit, because bars are exempt from that clip.
TEST_F(HitTest, ScrollContentBoxSparesItsBars) {
    const ElementId scroller = box("scroller", 0, {0, 0, 100, 100});
    ui2::Element& s = *ctx.find_element(scroller);
    s.padding = {10, 10, 10, 10};
    ctx.set_trait(scroller, ui2::ScrollTrait{});
    const ElementId content = box("content", scroller, {0, 0, 100, 100}, 1);
    const ElementId bar = box("bar", scroller, {92, 0, 8, 100}, 2);
    ctx.set_trait(bar, ui2::ScrollbarTrait{ui2::ScrollbarAxis::Vertical, scroller, {}, {}, true});
    EXPECT_EQ(top({5, 50}), scroller);  // over the padding: the content is clipped
    EXPECT_EQ(top({50, 50}), content);
    EXPECT_EQ(top({95, 50}), bar);
}

// The order is higher z first, then smaller area, then later creation. At 120,120 c beats a by
// area and b by creation order, while 145,145 lies outside the 40 pixel boxes and leaves a.
TEST_F(HitTest, TopmostAndInteractable) {
    const ElementId panel = box("panel", 0, {0, 0, 200, 200}, 0);
    const ElementId button = box("button", panel, {10, 10, 50, 20}, 1, true);
    const ElementId a = box("a", panel, {100, 100, 50, 50}, 2);
    const ElementId b = box("b", panel, {100, 100, 40, 40}, 2);  // same z, smaller
    const ElementId c = box("c", panel, {100, 100, 40, 40}, 2);  // same z and area, later
    EXPECT_EQ(top({20, 20}), button);
    EXPECT_EQ(top({20, 20}, true), button);
    EXPECT_EQ(top({120, 120}), c);
    EXPECT_EQ(top({120, 120}, true), 0u);
    EXPECT_EQ(top({145, 145}), a);
    EXPECT_EQ(ctx.elements_at({20, 20}, 0), (std::vector<ElementId>{button, panel}));
    // The second argument caps the number of results and 0 means no cap. Results come topmost
    // first.
    EXPECT_EQ(ctx.elements_at({20, 20}, 1), std::vector<ElementId>{button});
    EXPECT_TRUE(ctx.elements_at({500, 500}, 0).empty());
    EXPECT_EQ(ctx.elements_at({120, 120}, 0).size(), 4u);  // a, b, c and the panel
    EXPECT_NE(b, c);
}

TEST_F(HitTest, DepthLimit) {
    std::vector<ElementId> ids{box("c0", 0, {0, 0, 10, 10})};
    for (int i = 1; i < 70; ++i) ids.push_back(box("c", ids.back(), {0, 0, 10, 10}, i));
    // Indices 0 to 63 make up the 64 levels that are walked. The six deeper boxes have a higher z
    // but are never reached.
    EXPECT_EQ(top({5, 5}), ids[63]);
    EXPECT_EQ(log.count_containing("hit_test_walk: depth 64 exceeded at index 64"), 1u);
}

}  // namespace
