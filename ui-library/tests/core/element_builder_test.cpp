// Building element descriptions and creating elements from them.

#include "ui2/core/element_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"

using ui2_test::LogCapture;
#include "ui2/anim/animation.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/runtime/reactive.hpp"

namespace {

using ui2::ElementBuilder;
using ui2::ElementId;

// Holds just the log. Tests that create elements make their own context, as building a description
// needs none.
class ElementBuilderTest : public testing::Test {
protected:
    LogCapture log;
};

TEST_F(ElementBuilderTest, LimitsClampBelowSentinel) {
    struct Case {
        float value;
        float stored;
        bool warns;
    };
    // -1 is the sentinel and is accepted silently, as is anything above it. Values below it are
    // stored as -1 with one log line each, so -5 warns and -1 does not.
    const Case cases[] = {{-5.0f, -1.0f, true}, {-1.0f, -1.0f, false}, {0.0f, 0.0f, false}, {120.0f, 120.0f, false}};
    for (const Case& c : cases) {
        log.clear();
        ElementBuilder b;
        b.min_width(c.value);
        EXPECT_EQ(b.element.min_width, c.stored) << c.value;
        EXPECT_EQ(log.lines().size(), c.warns ? 1u : 0u) << c.value;
    }
    ElementBuilder b;
    b.max_height(-5.0f);
    EXPECT_EQ(log.lines().back().second, "ElementBuilder: max_height(-5) below sentinel -1, clamping to -1");
    // NaN passes through unclamped. The check uses isnan because NaN does not compare equal to
    // itself.
    b.min_height(std::nanf(""));
    EXPECT_TRUE(std::isnan(b.element.min_height));
}

TEST_F(ElementBuilderTest, AnchorSetsPivotUntilGiven) {
    ElementBuilder b;
    // Until a pivot is given, it follows the anchor: MiddleLeft yields 0 across and 0.5 down.
    b.anchor(ui2::Anchor::MiddleLeft);
    EXPECT_EQ(b.element.pivot, glm::vec2(0.0f, 0.5f));
    // An explicit pivot wins over any later anchor call, so here BottomRight changes the anchor
    // alone.
    b.pivot({0.25f, 0.25f}).anchor(ui2::Anchor::BottomRight);
    EXPECT_EQ(b.element.pivot, glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(b.element.anchor, ui2::Anchor::BottomRight);
}

TEST_F(ElementBuilderTest, ButtonOverrideWarning) {
    ElementBuilder plain;
    plain.name("ok").button(ui2::ButtonTrait{});
    EXPECT_TRUE(log.lines().empty());
    ElementBuilder b;
    // button_text already creates a button record, and button(ButtonTrait) replaces that record as
    // a whole. The label "Save" is lost, which is what the warning is about. Without earlier
    // button settings, as in plain, nothing is logged.
    b.name("save").button_text("Save").button(ui2::ButtonTrait{});
    EXPECT_EQ(log.count_containing("ElementBuilder 'save': button(ButtonTrait) overrides previously set button_* properties"),
              1u);
    EXPECT_TRUE(b.button_->label.empty());
}

TEST_F(ElementBuilderTest, RoleFlags) {
    struct Case {
        const char* name;
        bool focusable_set;
        bool role;
        bool interactable;
        bool focusable_bit;
    };
    const Case cases[] = {
        {"button", false, true, true, true},
        {"button, focus off", true, true, true, false},
        {"panel", false, false, false, false},
    };
    for (const Case& c : cases) {
        ElementBuilder b;
        b.name(c.name);
        // Called before the role is added, so the second row shows that an explicit choice is kept
        // and not overwritten by the default of the button. The element remains interactable
        // either way.
        if (c.focusable_set) b.focusable(false);
        if (c.role) b.button([] {});
        ui2::BuildResult r = b.build();
        EXPECT_EQ(r.element.interactable, c.interactable) << c.name;
        EXPECT_EQ((r.element.trait_bits & ui2::ElementFlag::Focusable) != 0, c.focusable_bit) << c.name;
    }
    // A role record set directly still makes the element interactable at build.
    ElementBuilder b;
    // button_text fills the button record without going through button(). The flags must therefore
    // be derived in build() from the records present, not just in the role method.
    b.button_text("x");
    ui2::BuildResult r = b.build();
    EXPECT_TRUE(r.element.interactable);
    EXPECT_TRUE(r.element.trait_bits & ui2::ElementFlag::Focusable);
}

TEST_F(ElementBuilderTest, TextInputTwiceAndAutoGrow) {
    ElementBuilder b;
    b.name("field").text_input({}, 12).text_input({}, 14);
    EXPECT_EQ(log.count_containing("ElementBuilder::text_input() called twice \u2014 overwriting font settings"), 1u);
    EXPECT_EQ(b.label_->style.size, 14);
    b.auto_grow(0, 0);
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[1].second, "ElementBuilder 'field': auto_grow min_lines=0 < 1, clamping to 1");
    EXPECT_EQ(log.lines()[2].second, "ElementBuilder 'field': auto_grow max_lines=0 < min_lines=1, clamping");
    EXPECT_EQ(b.text_input_->min_lines, 1);
    EXPECT_EQ(b.text_input_->max_lines, 1);
}

TEST_F(ElementBuilderTest, AutoGrowNeedsMultiline) {
    {
        ElementBuilder b;
        // With both multiline and auto_grow, build() replaces the fixed height of 30 by Fit, since
        // a fixed height would leave no room to grow.
        b.name("grow").height(ui2::Size::fixed(30.0f)).multiline().auto_grow(1, 5);
        ui2::BuildResult r = b.build();
        EXPECT_EQ(r.element.height, (ui2::Size{0.0f, ui2::Size::Mode::Fit}));
        EXPECT_TRUE(r.text_input->auto_grow);
    }
    log.clear();
    ElementBuilder b;
    // Without multiline the request is dropped entirely: the flag is cleared and the fixed height
    // survives.
    b.name("flat").height(ui2::Size::fixed(30.0f)).auto_grow(1, 5);
    ui2::BuildResult r = b.build();
    EXPECT_EQ(log.count_containing("ElementBuilder 'flat': auto_grow() requires multiline() -- ignoring auto_grow"), 1u);
    EXPECT_FALSE(r.text_input->auto_grow);
    EXPECT_EQ(r.element.height, ui2::Size::fixed(30.0f));
}

TEST_F(ElementBuilderTest, BuildForcesDirty) {
    ElementBuilder b;
    // Even a description that was marked as up to date must come out of build() fully dirty, so
    // that a new element is processed.
    b.element.dirty = 0;
    EXPECT_EQ(b.build().element.dirty, 7);
}

TEST_F(ElementBuilderTest, RoleConflicts) {
    struct Case {
        const char* name;
        bool text_input, dropdown, toggle, button, pointer;
        const char* kept;  // nullptr: no conflict line
        bool pointer_line;
    };
    // At most one role survives build(). The rows pin that a text input beats a button, and a
    // dropdown beats both a toggle and a button. Pointer callbacks are no role: next to one they
    // are dropped with their own line, and alone they are kept.
    const Case cases[] = {
        {"ti+btn", true, false, false, true, false, "text_input", false},
        {"dd+tg+btn", false, true, true, true, false, "dropdown", false},
        {"single", false, false, false, true, false, nullptr, false},
        {"toggle+hover", false, false, true, false, true, nullptr, true},
        {"pointer only", false, false, false, false, true, nullptr, false},
    };
    for (const Case& c : cases) {
        log.clear();
        ElementBuilder b;
        b.name(c.name);
        if (c.text_input) b.text_input({}, 12);
        if (c.dropdown) b.dropdown({"a"}, 0, {});
        if (c.toggle) b.checkbox(false, {});
        if (c.button) b.button([] {});
        if (c.pointer) b.on_hover([] {});
        ui2::BuildResult r = b.build();
        // Counts the role records left in the result, as the log line alone would not prove that
        // the losers were removed.
        const int roles = int(r.text_input.has_value()) + int(r.dropdown.has_value()) + int(r.toggle.has_value()) +
                          int(r.button.has_value());
        EXPECT_LE(roles, 1) << c.name;
        const std::string conflict = std::string("'") + c.name + "': conflicting interaction roles -- keeping '";
        EXPECT_EQ(log.count_containing(conflict + (c.kept ? c.kept : "") + "'"), c.kept ? 1u : 0u) << c.name;
        EXPECT_EQ(log.count_containing("on_click/on_press/on_hover ignored"), c.pointer_line ? 1u : 0u) << c.name;
        EXPECT_EQ(r.pointer.has_value(), c.pointer && !c.pointer_line) << c.name;
    }
}

TEST_F(ElementBuilderTest, LabelChecks) {
    {
        ElementBuilder b;
        b.name("in").text_input({}, 12).text("Name");
        ui2::BuildResult r = b.build();
        EXPECT_EQ(log.count_containing("'in': label text ignored on text_input (use initial_text)"), 1u);
        // The text is emptied but the label record stays, because a text input keeps its font
        // settings there.
        EXPECT_TRUE(r.label->text.empty());
    }
    struct Case {
        ui2::TextOverflow overflow;
        ui2::Size::Mode width_mode;
        float max_width;
        bool error;
    };
    using ui2::TextOverflow;
    // The line appears when three things meet: an ellipsis mode, a Fit width and a label_max_width
    // that is not above 0. The first two rows have all three; each later row changes one of them
    // and must stay silent.
    const Case cases[] = {{TextOverflow::MiddleEllipsis, ui2::Size::Mode::Fit, 0.0f, true},
                          {TextOverflow::Ellipsis, ui2::Size::Mode::Fit, -1.0f, true},
                          {TextOverflow::MiddleEllipsis, ui2::Size::Mode::Fit, 120.0f, false},
                          {TextOverflow::MiddleEllipsis, ui2::Size::Mode::Fixed, 0.0f, false},
                          {TextOverflow::None, ui2::Size::Mode::Fit, 0.0f, false},
                          {static_cast<TextOverflow>(3), ui2::Size::Mode::Fit, 0.0f, false}};
    for (const Case& c : cases) {
        log.clear();
        ElementBuilder b;
        b.name("lbl").width({0.0f, c.width_mode}).text("long").ellipsis(c.overflow).label_max_width(c.max_width);
        b.build();
        EXPECT_EQ(log.count_containing("'lbl': a Fit-width label with an ellipsis needs label_max_width -- it is "
                                       "drawn cut to its box instead"),
                  c.error ? 1u : 0u)
            << int(c.overflow) << " " << int(c.width_mode) << " " << c.max_width;
    }
}

TEST_F(ElementBuilderTest, TailDrawsOnlyValidCells) {
    ElementBuilder b;
    // tail() draws through the custom_render slot, so it replaces the callback set just before and
    // says so. The position is not known yet, hence a cell that starts out as not valid.
    b.name("tip").custom_render([](ui2::IUIRenderContext&, const ui2::Rect&, int) {}).tail(12.0f, 6.0f, glm::vec4(1.0f));
    EXPECT_EQ(log.count_containing("ElementBuilder 'tip': tail() overrides a previously set custom_render() callback"), 1u);
    ASSERT_TRUE(b.anchor_ && b.anchor_->tail);
    EXPECT_EQ(b.anchor_->tail_size, glm::vec2(12.0f, 6.0f));
    // Holding the first cell keeps its memory in use, so the cell made by the second call cannot
    // get the same address and the inequality below is meaningful.
    auto cell = b.anchor_->tail;
    EXPECT_EQ(cell->side, ui2::AnchorSide::Below);
    EXPECT_FALSE(cell->valid);
    // Logged again, because the slot now holds the drawing callback of the first tail.
    b.tail(12.0f, 6.0f, glm::vec4(1.0f));  // a second call replaces the cell
    EXPECT_EQ(log.count_containing("tail() overrides"), 2u);
    EXPECT_NE(b.anchor_->tail, cell);
    const auto second_cell = b.anchor_->tail;
    ui2::BuildResult r = b.build();
    ASSERT_TRUE(r.custom_render && r.custom_render->render);
    EXPECT_EQ(r.anchor->tail, second_cell);
    // Three owners also means that the builder gave up its own reference in build(). The anchor
    // and the callback must share one cell, or the drawing would not see the placement.
    EXPECT_EQ(second_cell.use_count(), 3);  // the test, the anchor and the drawing callback
}

TEST_F(ElementBuilderTest, TailTriangleBySide) {
    // The box spans x 10 to 50 and y 20 to 50. The offset of 8 puts the middle of the tail at x =
    // 18 on the horizontal edges and at y = 28 on the vertical ones.
    ui2::AnchorTailCell cell;
    cell.position = {10.0f, 20.0f};
    cell.size = {40.0f, 30.0f};
    cell.tail_offset = 8.0f;
    struct Case {
        ui2::AnchorSide side;
        glm::vec2 a, b, tip;
    };
    // The side tells where the box lies relative to its target, so the tail leaves from the
    // opposite edge. For Above that is the bottom edge y = 50: the base runs from 16 to 20, which
    // is 18 plus and minus half the width 4, and the tip is 3 further at y = 53. The order of the
    // base points differs by side so that all four triangles wind the same way.
    const Case cases[] = {
        {ui2::AnchorSide::Above, {20.0f, 50.0f}, {16.0f, 50.0f}, {18.0f, 53.0f}},
        {ui2::AnchorSide::Below, {16.0f, 20.0f}, {20.0f, 20.0f}, {18.0f, 17.0f}},
        {ui2::AnchorSide::Left, {50.0f, 26.0f}, {50.0f, 30.0f}, {53.0f, 28.0f}},
        {ui2::AnchorSide::Right, {10.0f, 30.0f}, {10.0f, 26.0f}, {7.0f, 28.0f}},
    };
    for (const Case& c : cases) {
        cell.side = c.side;
        const auto t = ui2::anchor_tail_triangle(cell, 4.0f, 3.0f);
        EXPECT_EQ(t[0], c.a) << static_cast<int>(c.side);
        EXPECT_EQ(t[1], c.b) << static_cast<int>(c.side);
        EXPECT_EQ(t[2], c.tip) << static_cast<int>(c.side);
    }
}

TEST_F(ElementBuilderTest, LookupIconWithoutProvider) { EXPECT_EQ(ui2::lookup_icon(nullptr, "x"), 0u); }

// ---- creation from descriptions

TEST_F(ElementBuilderTest, CreateElementStoresTraitsInBitOrder) {
    ui2::UIContext ctx;
    ElementBuilder b;
    b.name("both").text("hello").button([] {});
    const ElementId id = ctx.create(std::move(b), 0);
    ASSERT_NE(id, 0u);
    const ui2::Element* e = ctx.find_element(id);
    // Masked because trait_bits also carries flags such as Focusable, which a button switches on.
    EXPECT_EQ(e->trait_bits & 0xC, 0xCu);
    EXPECT_EQ(e->dirty, 7);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(id).text, "hello");
    EXPECT_TRUE(ctx.has_trait<ui2::ButtonTrait>(id));
}

TEST_F(ElementBuilderTest, CreateElementWithStaleParentRunsNothing) {
    ui2::UIContext ctx;
    const ElementId gone = ctx.create("gone", 0);
    ctx.destroy(gone);
    ElementBuilder b;
    b.text("x");
    ui2::BuildResult r = b.build();
    bool ran = false;
    r.on_created = [&](ui2::UIContext&, unsigned) { ran = true; };
    // The parent has to be checked before anything is taken out of r. std::move is just a cast, so
    // a refused call can leave the records with the caller, who may try again with another parent.
    EXPECT_EQ(ctx.create_element(std::move(r), gone), 0u);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(r.label.has_value());  // the caller keeps the records
    EXPECT_TRUE(ctx.storage<ui2::LabelTrait>().empty());
}

TEST_F(ElementBuilderTest, CopiedResultsCreateTwice) {
    ui2::UIContext ctx;
    ElementBuilder b;
    b.name("row").text("r");
    ui2::BuildResult proto = b.build();
    std::vector<ElementId> seen;
    // The hook is copied along with the result and runs once per creation with the id of that
    // element. Traits must be stored by then, since a hook may look them up.
    proto.on_created = [&seen](ui2::UIContext& c, unsigned id) {
        EXPECT_TRUE(c.has_trait<ui2::LabelTrait>(id));  // traits exist before the hook
        seen.push_back(id);
    };
    const ElementId first = ctx.create_element(ui2::BuildResult(proto), 0);
    const ElementId second = ctx.create_element(ui2::BuildResult(proto), 0);
    EXPECT_EQ(seen, (std::vector<ElementId>{first, second}));
}

TEST_F(ElementBuilderTest, TooltipContentIsCopiedDeeply) {
    ui2::TooltipTrait tip;
    tip.text = "t";
    ElementBuilder content;
    content.text("inside");
    tip.content = std::make_unique<ui2::BuildResult>(content.build());
    // content is a unique_ptr, which cannot be copied as such, so the copy has to allocate a
    // BuildResult of its own. Different addresses with equal text show that it did.
    ui2::TooltipTrait copy = tip;
    ASSERT_TRUE(copy.content);
    EXPECT_NE(copy.content.get(), tip.content.get());
    EXPECT_EQ(copy.content->label->text, "inside");
}

TEST_F(ElementBuilderTest, ShaderUniformsMoveToHeapAfterEight) {
    ui2::ShaderUniformsTrait u;
    for (int i = 0; i < 9; ++i) {
        ui2::ShaderUniform entry;
        entry.name = "u" + std::to_string(i);
        u.push_back(std::move(entry));
        // After push i the list holds i + 1 entries. Up to i = 7, eight entries, they sit inside
        // the object; the ninth moves them to the heap.
        EXPECT_EQ(u.is_inline(), i < 8) << i;
    }
    EXPECT_EQ(u.count, 9u);
    // Copied while on the heap, so this also checks that the copy carries all nine entries in
    // their order.
    ui2::ShaderUniformsTrait copy = u;
    std::vector<std::string> names;
    for (const auto& entry : copy) names.push_back(entry.name);
    EXPECT_EQ(names.front(), "u0");
    EXPECT_EQ(names.back(), "u8");
    EXPECT_EQ(names.size(), 9u);
}

TEST_F(ElementBuilderTest, CreationHooksRunOnlyWhenGiven) {
    ui2::UIContext ctx;
    {
        ElementBuilder b;
        b.name("plain").text("x");
        // A description that needs nothing after creation has an empty hook. A transition does
        // need one, because its TweenSet is a component of the context and can be added just once
        // the id exists.
        EXPECT_FALSE(b.build().on_created);
    }
    ElementBuilder b;
    b.name("fades").transition(0.25f, ui2::Easing{ui2::Easing::Kind::Linear});
    ui2::BuildResult r = b.build();
    ASSERT_TRUE(r.on_created);
    const ElementId id = ctx.create_element(std::move(r), 0);
    const ui2::TweenSet* set = ui2::find_component<ui2::TweenSet>(ctx, id);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->duration, 0.25f);
    EXPECT_EQ(set->easing.kind, ui2::Easing::Kind::Linear);
}

TEST_F(ElementBuilderTest, ImageSettingsAreRegisteredAndCarried) {
    ui2::UIContext ctx;
    ui2::ImageConfig config;
    config.natural_width = 64;
    config.natural_height = 32;
    ElementBuilder b;
    b.name("pic").image(config);
    ui2::BuildResult r = b.build();
    // The settings travel in two ways: the image record goes into the element's traits, and the
    // hook registers the ImageConfig component.
    ASSERT_TRUE(r.image && r.on_created);
    EXPECT_EQ(r.image->natural_width, 64);
    // Copied first and moved second, so the hook must not give away its settings on the first run;
    // otherwise the second element would have no config, or an empty one.
    const ElementId first = ctx.create_element(ui2::BuildResult(r), 0);
    const ElementId second = ctx.create_element(std::move(r), 0);
    for (ElementId id : {first, second}) {
        const ui2::ImageConfig* stored = ui2::find_component<ui2::ImageConfig>(ctx, id);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->natural_height, 32);
    }
}

TEST_F(ElementBuilderTest, CopiedTextBindingBindsEachElement) {
    ui2::UIContext ctx;
    ui2::ReactiveContext rctx;
    ui2::Value<std::string> title(rctx, "one");
    ElementBuilder b;
    // transition and bind_text each add a creation hook, and the later one must extend the earlier
    // one and not replace it. The lambda refers to title, which therefore has to live as long as
    // the binding can run.
    b.name("title").text("").transition(0.1f, {}).bind_text(rctx, [&title] { return title.get(); });
    ui2::BuildResult proto = b.build();
    const ElementId first = ctx.create_element(ui2::BuildResult(proto), 0);
    const ElementId second = ctx.create_element(std::move(proto), 0);
    // Creation already runs the binding once, so the empty text from the description is replaced
    // by "one".
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(first).text, "one");
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(second).text, "one");
    // Each creation makes a binding for its own id. If the copies shared a single one, just one of
    // the two labels would change to "two".
    title.set("two");
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(first).text, "two");
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(second).text, "two");
    EXPECT_NE(ui2::find_component<ui2::TweenSet>(ctx, first), nullptr);  // both hooks ran
}

}  // namespace
