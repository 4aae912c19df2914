/*
 * Checks that reactive effects attached to a UI element live exactly as long as that element. The
 * tests add bodies through add_element_effect, which runs a body once straight away and again when
 * a value it read changes, and then remove the element, its parent or the whole context. Run
 * counters show whether a body was called again, and dependent_count shows whether the values
 * still hold subscriptions to it. Further tests cover a body that throws, one that destroys its
 * own element, ids without an element and a re-run still queued in a batch.
 */
#include "ui2/runtime/element_effects.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ui2/core/context.hpp"
#include "ui2/runtime/reactive.hpp"

namespace {

using Text = ui2::Value<std::string>;

class ElementEffects : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the UI context and the effects it owns go before
    // the values they read, and the values go before the reactive context they were built with.
    ui2::ReactiveContext rctx;
    Text title{rctx, "one"};
    Text colour{rctx, "red"};
    // Held by pointer so that a test can end the context early while the values live on.
    std::unique_ptr<ui2::UIContext> ui = std::make_unique<ui2::UIContext>();
    ui2::ElementId panel = ui->create(std::string("panel"), 0);
    ui2::ElementId label = ui->create(std::string("label"), panel);
};

TEST_F(ElementEffects, BindingsLiveAndDieWithTheirElement) {
    std::string shown_title;
    std::string shown_colour;
    int runs = 0;
    ASSERT_TRUE(ui2::add_element_effect(*ui, label, rctx, [&] {
        ++runs;
        shown_title = title.get();
    }));
    ASSERT_TRUE(ui2::add_element_effect(*ui, label, rctx, [&] {
        ++runs;
        shown_colour = colour.get();
    }));
    EXPECT_EQ(shown_title, "one");  // the first run writes the initial state
    EXPECT_EQ(shown_colour, "red");
    const ui2::ElementEffectSet* set = ui2::find_element_effects(*ui, label);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->size(), 2u);

    title.set("two");
    EXPECT_EQ(shown_title, "two");
    // Two first runs plus one re-run make 3; the body that reads only colour is left alone.
    EXPECT_EQ(runs, 3);

    ui->destroy(label);
    EXPECT_EQ(ui2::find_element_effects(*ui, label), nullptr);
    EXPECT_EQ(title.dependent_count(), 0u);
    EXPECT_EQ(colour.dependent_count(), 0u);
    // With no dependents left, setting either value must call nothing, or the bodies would run for
    // an element that is gone.
    title.set("three");
    colour.set("blue");
    EXPECT_EQ(runs, 3);
}

TEST_F(ElementEffects, DestroyingAParentDeletesTheEffectsOfItsSubtree) {
    int runs = 0;
    ASSERT_TRUE(ui2::add_element_effect(*ui, panel, rctx, [&] {
        ++runs;
        title.get();
    }));
    ASSERT_TRUE(ui2::add_element_effect(*ui, label, rctx, [&] {
        ++runs;
        title.get();
    }));
    ui->destroy(panel);
    EXPECT_EQ(title.dependent_count(), 0u);
    title.set("two");
    // Both runs are first runs, one per element. Destroying the panel took the label's effect with
    // it, so the change to title adds none.
    EXPECT_EQ(runs, 2);
}

TEST_F(ElementEffects, ThrowingFirstRunKeepsNothing) {
    EXPECT_THROW(ui2::add_element_effect(*ui, label, rctx,
                                         [&] {
                                             // Reading title before the throw records a
                                             // dependency, so the test can tell that the failed
                                             // effect gives it up again.
                                             title.get();
                                             throw std::runtime_error("no such colour");
                                         }),
                 std::runtime_error);
    EXPECT_EQ(title.dependent_count(), 0u);
    // The exception must also unwind the tracking scope, not just the dependency.
    EXPECT_EQ(rctx.tracking_depth(), 0u);
    const ui2::ElementEffectSet* set = ui2::find_element_effects(*ui, label);
    ASSERT_NE(set, nullptr);  // the set made for it stays, empty
    EXPECT_EQ(set->size(), 0u);

    // A later binding on the same element still works and still dies with it.
    int runs = 0;
    ASSERT_TRUE(ui2::add_element_effect(*ui, label, rctx, [&] {
        ++runs;
        title.get();
    }));
    ui->destroy(label);
    title.set("two");
    EXPECT_EQ(runs, 1);
}

TEST_F(ElementEffects, UnknownElementIsRefused) {
    int runs = 0;
    EXPECT_FALSE(ui2::add_element_effect(*ui, 9999, rctx, [&] {
        ++runs;
        title.get();
    }));
    EXPECT_FALSE(ui2::add_element_effect(*ui, 0, rctx, [&] {
        ++runs;
        title.get();
    }));
    // A refused body is not run even once; the caller learns of the refusal from the false result.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(title.dependent_count(), 0u);
    EXPECT_EQ(ui2::find_element_effects(*ui, 9999), nullptr);
}

TEST_F(ElementEffects, BodyThatDestroysItsElement) {
    // On its first run: nothing is kept.
    EXPECT_FALSE(ui2::add_element_effect(*ui, label, rctx, [&] {
        title.get();
        ui->destroy(label);
    }));
    EXPECT_EQ(title.dependent_count(), 0u);

    // On a later run: the element and its effects go while the body runs.
    int runs = 0;
    ASSERT_TRUE(ui2::add_element_effect(*ui, panel, rctx, [&] {
        // Runs with "one" and then with "close", where it destroys the element that owns it. The
        // later change to "again" finds no effect, which leaves the count at 2.
        ++runs;
        if (title.get() == "close") ui->destroy(panel);
    }));
    title.set("close");
    EXPECT_FALSE(ui->contains(panel));
    EXPECT_EQ(title.dependent_count(), 0u);
    EXPECT_EQ(rctx.tracking_depth(), 0u);
    title.set("again");
    EXPECT_EQ(runs, 2);
}

TEST_F(ElementEffects, EffectQueuedInABatchIsDroppedWithItsElement) {
    int runs = 0;
    ASSERT_TRUE(ui2::add_element_effect(*ui, label, rctx, [&] {
        ++runs;
        title.get();
    }));
    {
        // The batch holds re-runs back until its scope ends. By then label is gone, so the queued
        // re-run is dropped and only the first run counts.
        ui2::ReactiveBatch batch(rctx);
        title.set("two");
        ui->destroy(label);
    }
    EXPECT_EQ(runs, 1);
}

TEST_F(ElementEffects, DestroyingTheContextDeletesEveryEffect) {
    int runs = 0;
    ASSERT_TRUE(ui2::add_element_effect(*ui, panel, rctx, [&] {
        ++runs;
        title.get();
    }));
    ASSERT_TRUE(ui2::add_element_effect(*ui, label, rctx, [&] {
        ++runs;
        colour.get();
    }));
    ui.reset();
    EXPECT_EQ(title.dependent_count(), 0u);
    EXPECT_EQ(colour.dependent_count(), 0u);
    title.set("two");
    EXPECT_EQ(runs, 2);
}

}  // namespace
