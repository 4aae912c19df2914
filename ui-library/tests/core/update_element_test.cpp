#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"

namespace {

using ui2::ElementBuilder;

class UpdateElementTest : public ::testing::Test {
protected:
    UpdateElementTest() {
        ui2::Element e;
        e.name = "row";
        e.position = {5.0f, 6.0f};
        e.z_order = 3;
        e.layout_excluded = true;
        id = ctx.create(std::move(e), 0);
        ctx.create("child", id);
        row().dirty = 0;
    }
    ui2::Element& row() { return *ctx.find_element(id); }
    void apply(ElementBuilder& b, std::function<void(ui2::UIContext&, unsigned)> hook = {}) {
        ui2::BuildResult r = b.build();
        r.on_created = std::move(hook);
        ctx.update_element(row(), r);
    }

    ui2::UIContext ctx;
    ui2::ElementId id = 0;
};

TEST_F(UpdateElementTest, OwnPropertiesOnlyChangeTheStyleFields) {
    ElementBuilder b;
    b.name("other").corner_radius(4.0f).opacity(0.5f).interactable(true).padding(glm::vec4{1, 2, 3, 4});
    b.width(ui2::Size::fixed(999.0f));
    const uint32_t bits = row().trait_bits;
    apply(b);
    const ui2::Element& e = row();
    EXPECT_EQ(e.corner_radius, glm::vec4(4.0f));
    EXPECT_FLOAT_EQ(e.opacity, 0.5f);
    EXPECT_TRUE(e.interactable);
    EXPECT_EQ(e.padding, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(e.name, "row");
    EXPECT_EQ(e.position, glm::vec2(5.0f, 6.0f));
    EXPECT_EQ(e.z_order, 3);
    EXPECT_TRUE(e.layout_excluded);
    EXPECT_FLOAT_EQ(e.width.value, 100.0f);
    EXPECT_EQ(e.children.size(), 1u);
    EXPECT_EQ(e.trait_bits, bits);
    EXPECT_EQ(e.dirty, 0);

    ElementBuilder p;
    p.panel_color({0.1f, 0.2f, 0.3f, 1.0f});
    apply(p);
    EXPECT_TRUE(row().trait_bits & ui2::ElementFlag::Panel);
    EXPECT_EQ(row().panel_color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(UpdateElementTest, TraitsAreReplacedInPlaceOrAdded) {
    ElementBuilder first;
    first.text("one");
    apply(first);
    const size_t records = ctx.storage<ui2::LabelTrait>().size();
    EXPECT_TRUE(row().trait_bits & ui2::TraitBit<ui2::LabelTrait>::mask);
    EXPECT_TRUE(row().dirty & ui2::Dirty::Paint);

    ElementBuilder second;
    second.text("two");
    apply(second);
    EXPECT_EQ(ctx.storage<ui2::LabelTrait>().size(), records);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(id).text, "two");
}

TEST_F(UpdateElementTest, AbsentTraitsStayAndTheHookSeesEveryTrait) {
    int clicks = 0;
    ElementBuilder first;
    first.button([&] { ++clicks; });
    apply(first);

    ElementBuilder second;
    second.text("text");
    bool saw = false;
    apply(second, [&](ui2::UIContext& c, unsigned target) {
        saw = c.has_trait<ui2::LabelTrait>(target) && c.has_trait<ui2::ButtonTrait>(target);
    });
    EXPECT_TRUE(saw);
    ctx.trait<ui2::ButtonTrait>(id).on_click();
    EXPECT_EQ(clicks, 1);
}

TEST(UpdateElementDeathTest, UnregisteredTargetAborts) {
    ui2::UIContext ctx;
    ui2::Element stray;
    stray.id = 4242;
    ElementBuilder b;
    b.text("x");
    ui2::BuildResult r = b.build();
    EXPECT_DEATH(ctx.update_element(stray, r), "Element not found");
}

}  // namespace
