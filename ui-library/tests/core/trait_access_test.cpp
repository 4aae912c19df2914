// Built-in trait records on elements, the per-type table and trait clean-up.

#include "ui2/core/context.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "../support/log_capture.hpp"

using ui2_test::LogCapture;

namespace {

using ui2::ElementId;
using ui2::UIContext;

ui2::LabelTrait label_of(const char* text) {
    ui2::LabelTrait label;
    label.text = text;
    return label;
}

class TraitAccess : public testing::Test {
protected:
    LogCapture log;
    UIContext ctx;
};

TEST_F(TraitAccess, SetAddAndRemoveKeepBits) {
    const ElementId id = ctx.create("e", 0);
    // Creation leaves dirty bits behind. Clearing them shows that set_trait adds paint and nothing
    // else.
    ctx.find_element(id)->dirty = 0;
    EXPECT_EQ(ctx.set_trait(id, label_of("hi")).text, "hi");
    // The label owns bit 0x4 and the button 0x8, so an element with both reads 0xC and drops to
    // 0x8 once the label is removed.
    EXPECT_EQ(ctx.find_element(id)->trait_bits, 0x4u);
    EXPECT_EQ(ctx.find_element(id)->dirty, ui2::Dirty::Paint);
    ctx.set_trait(id, label_of("again"));  // assigns in place
    EXPECT_EQ(ctx.storage<ui2::LabelTrait>().size(), 1u);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(id).text, "again");
    ctx.add_trait(id, ui2::ButtonTrait{});
    EXPECT_EQ(ctx.find_element(id)->trait_bits, 0xCu);
    EXPECT_TRUE(ctx.has_trait<ui2::ButtonTrait>(id));
    ctx.remove_trait<ui2::LabelTrait>(id);
    EXPECT_EQ(ctx.find_element(id)->trait_bits, 0x8u);
    EXPECT_EQ(ctx.try_trait<ui2::LabelTrait>(id), nullptr);
    ctx.find_element(id)->dirty = 0;
    ctx.remove_trait<ui2::ToggleTrait>(id);  // never had one: bit stays clear, paint set
    EXPECT_EQ(ctx.find_element(id)->dirty, ui2::Dirty::Paint);
    // Removing from an id that does not exist is ignored, and try_trait answers null for id 0.
    ctx.remove_trait<ui2::ToggleTrait>(999);
    EXPECT_EQ(ctx.try_trait<ui2::LabelTrait>(0), nullptr);
    EXPECT_EQ(ctx.try_trait_at<ui2::LabelTrait>(ui2::kNoIndex), nullptr);
}

TEST_F(TraitAccess, ReplacingAButtonDropsTheOldCallbacksUncalled) {
    const ElementId id = ctx.create("b", 0);
    int first_calls = 0;
    auto probe = std::make_shared<int>(0);
    ctx.set_trait(id, ui2::ButtonTrait([&first_calls, probe] { ++first_calls; }));
    std::weak_ptr<int> watch = probe;
    // From here the stored callback holds the last reference to the probe, so the weak pointer
    // expires exactly when that callback is destroyed.
    probe.reset();
    ctx.find_element(id)->dirty = 0;
    ui2::ButtonTrait second;
    second.label = "second";
    ctx.set_trait(id, std::move(second));
    EXPECT_TRUE(watch.expired());  // the first record's callback was released
    EXPECT_EQ(first_calls, 0);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(id).label, "second");
    EXPECT_EQ(ctx.storage<ui2::ButtonTrait>().size(), 1u);
    EXPECT_EQ(ctx.find_element(id)->dirty, ui2::Dirty::Paint);  // paint, not layout
}

// Element a has two traits, and both records have to go with it. Erasing its label moves b's
// record to the front of the dense array.
TEST_F(TraitAccess, DestroyRemovesRecordsAndReusedSlotIsClean) {
    const ElementId a = ctx.create("a", 0);
    const ElementId b = ctx.create("b", 0);
    ctx.set_trait(a, label_of("a"));
    ctx.set_trait(b, label_of("b"));
    ctx.set_trait(a, ui2::IconTrait{});
    ctx.destroy(a);
    EXPECT_EQ(ctx.storage<ui2::LabelTrait>().size(), 1u);
    EXPECT_EQ(ctx.storage<ui2::LabelTrait>().dense()[0].text, "b");
    EXPECT_TRUE(ctx.storage<ui2::IconTrait>().empty());
    const ElementId c = ctx.create("c", 0);  // takes a's slot
    // The new element has the same slot index as a, so a record left behind would turn up here,
    // and the add_trait below would abort on an occupied slot.
    EXPECT_EQ(ctx.try_trait<ui2::LabelTrait>(c), nullptr);
    EXPECT_EQ(ctx.add_trait(c, label_of("c")).text, "c");
}

// The setters return whether the element has the matching trait, not whether the text changed.
// Setting equal text returns true but leaves the dirty bits alone, while new text asks for layout,
// since it may change the size.
TEST_F(TraitAccess, TextSetters) {
    const ElementId label = ctx.create("l", 0);
    const ElementId plain = ctx.create("p", 0);
    ctx.set_trait(label, label_of("same"));
    ctx.update_layout();
    ctx.find_element(label)->dirty = 0;
    EXPECT_TRUE(ctx.set_label_text(label, "same"));
    EXPECT_EQ(ctx.find_element(label)->dirty, 0);
    EXPECT_TRUE(ctx.set_label_text(label, "new"));
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(label).text, "new");
    EXPECT_TRUE(ctx.find_element(label)->dirty & ui2::Dirty::Layout);
    EXPECT_FALSE(ctx.set_label_text(plain, "x"));
    EXPECT_FALSE(ctx.set_button_text(label, "x"));
    ctx.set_trait(plain, ui2::ButtonTrait{});
    EXPECT_TRUE(ctx.set_button_text(plain, "OK"));
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(plain).label, "OK");
}

// The links run both ways: the box stores the ids of its bars and each bar stores its box.
// Destroying a bar has to zero the matching field and leave the other one, or the box would keep
// the id of a dead element.
TEST_F(TraitAccess, ScrollbarDestroyedFirstUnlinks) {
    const ElementId box = ctx.create("box", 0);
    const ElementId bar_v = ctx.create("v", box);
    const ElementId bar_h = ctx.create("h", box);
    ui2::ScrollTrait scroll;
    scroll.v_scrollbar = bar_v;
    scroll.h_scrollbar = bar_h;
    ctx.set_trait(box, std::move(scroll));
    ctx.set_trait(bar_v, ui2::ScrollbarTrait{ui2::ScrollbarAxis::Vertical, box, {}, {}, true});
    ctx.set_trait(bar_h, ui2::ScrollbarTrait{ui2::ScrollbarAxis::Horizontal, box, {}, {}, true});
    ctx.destroy(bar_h);
    EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(box).h_scrollbar, 0u);
    EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(box).v_scrollbar, bar_v);
    ctx.destroy(box);  // children first: the vertical bar unlinks too
    EXPECT_TRUE(ctx.empty());
}

// The flag on the trait and the context's counter are separate. set_trait does not raise the
// counter, so the test does it by hand to match the one flagged input. Destroying b, which has no
// pending change, leaves the count at 1, and destroying a gives it back.
TEST_F(TraitAccess, PendingTextInputIsReleased) {
    const ElementId a = ctx.create("a", 0);
    const ElementId b = ctx.create("b", 0);
    ui2::TextInputTrait pending;
    pending.has_pending_change = true;
    ctx.set_trait(a, std::move(pending));
    ctx.set_trait(b, ui2::TextInputTrait{});
    ctx.add_pending_text_input();
    ctx.destroy(b);
    EXPECT_EQ(ctx.pending_text_inputs(), 1u);
    ctx.destroy(a);
    EXPECT_EQ(ctx.pending_text_inputs(), 0u);
}

TEST_F(TraitAccess, TooltipHookRunsForTooltipElements) {
    std::vector<ElementId> closed;
    ctx.services().on_tooltip_destroyed = [&](UIContext& c, ElementId id) {
        // The hook runs once the element is gone, so it can use the id as a key but can no longer
        // look the element up.
        EXPECT_FALSE(c.contains(id));
        closed.push_back(id);
    };
    const ElementId tip = ctx.create("tip", 0);
    const ElementId plain = ctx.create("plain", 0);
    ui2::TooltipTrait tooltip;
    tooltip.text = "help";
    ctx.set_trait(tip, std::move(tooltip));
    ctx.destroy(plain);
    ctx.destroy(tip);
    EXPECT_EQ(closed, std::vector<ElementId>{tip});
}

TEST_F(TraitAccess, StorageTableGetOrCreate) {
    struct Registry {
        int value = 0;
    };
    // A type local to this test gets an id that no other code uses, so its table entry starts out
    // null.
    const uint32_t id = ui2::detail::type_id<Registry>();
    EXPECT_EQ(ctx.trait_storage(id), nullptr);
    auto first = std::make_shared<Registry>(Registry{1});
    void* got = ctx.install_trait_storage(id, std::move(first));
    auto second = std::make_shared<Registry>(Registry{2});
    std::shared_ptr<void> candidate = second;
    // The first storage wins: a second install returns the existing pointer and does not take the
    // candidate. Callers must therefore use the returned pointer and not the one they passed in.
    EXPECT_EQ(ctx.install_trait_storage(id, std::move(candidate)), got);
    EXPECT_NE(candidate, nullptr);  // left with the caller
    EXPECT_EQ(static_cast<Registry*>(ctx.trait_storage(id))->value, 1);
    ctx.release_trait_storages();
    EXPECT_EQ(ctx.trait_storage(id), nullptr);
    // An id beyond the end of the table gives null too.
    EXPECT_EQ(ctx.trait_storage(100000), nullptr);
}

using TraitAccessDeathTest = TraitAccess;

TEST_F(TraitAccessDeathTest, AssertingAccess) {
    // The fixture's capture is a sink and would keep the text away from standard error, which is
    // where the death tests look for it.
    app::set_log_sink({});  // the report must reach standard error
    const ElementId id = ctx.create("e", 0);
    EXPECT_DEATH(ctx.trait<ui2::LabelTrait>(999), "\\[ASSERT\\] Element not found");
    EXPECT_DEATH(ctx.set_trait(999, ui2::LabelTrait{}), "\\[ASSERT\\] Element not found");
    EXPECT_DEATH(ctx.add_trait(999, ui2::LabelTrait{}), "\\[ASSERT\\] Element not found");
    // An element without the trait gets a different message from an unknown id.
    EXPECT_DEATH(ctx.trait<ui2::LabelTrait>(id), "\\[ASSERT\\] Trait not present on element");
    ctx.add_trait(id, ui2::LabelTrait{});
    // Unlike set_trait, add_trait does not assign over an existing record. It reaches the
    // storage's insert, which stops on the occupied slot.
    EXPECT_DEATH(ctx.add_trait(id, ui2::LabelTrait{}), "\\[ASSERT\\] slot already occupied");
}

}  // namespace
