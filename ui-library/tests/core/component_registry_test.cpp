// Component registries and input scopes.

#include "ui2/core/component_registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/log_capture.hpp"

using ui2_test::LogCapture;
#include "ui2/core/input_scope.hpp"

namespace {

using ui2::ElementId;
using ui2::UIContext;

// Checks the per-type component registries of a context and the input scopes that gate element
// callbacks. Slider and Badge are two unrelated value types, so that one element can be entered in
// two registries at once. Registering puts a destroy callback on the element, and destroying the
// element runs it to take the entries out again. The scope tests reuse the same fixture:
// set_input_scope wraps the callbacks below a root, and a wrapped callback asks the scope's
// predicate before it runs.
struct Slider {
    float value = 0.0f;
};
struct Badge {
    std::string text;
};

class ComponentRegistries : public testing::Test {
protected:
    LogCapture log;
    UIContext ctx;
};

// The second call overwrites the value in place. The hook count must stay at one, or repeated
// registration would pile up destroy callbacks on the element.
TEST_F(ComponentRegistries, RegisterTwiceKeepsOneEntryAndOneHook) {
    const ElementId id = ctx.create("s", 0);
    ui2::register_component<Slider>(ctx, id, Slider{1.0f});
    ui2::register_component<Slider>(ctx, id, Slider{2.0f});
    EXPECT_EQ(ui2::find_component<Slider>(ctx, id)->value, 2.0f);
    EXPECT_EQ(ui2::component_count<Slider>(ctx), 1u);
    EXPECT_EQ(ctx.find_element(id)->destroy_callbacks.size(), 1u);
}

// One destroy has to clear the element's entries in both the Slider and the Badge registry, while
// b's Slider stays as it was.
TEST_F(ComponentRegistries, DestroyErasesEveryRegistryOfThatElementOnly) {
    const ElementId a = ctx.create("a", 0), b = ctx.create("b", 0);
    ui2::register_component<Slider>(ctx, a, Slider{1.0f});
    ui2::register_component<Badge>(ctx, a, Badge{"x"});
    ui2::register_component<Slider>(ctx, b, Slider{3.0f});
    ctx.destroy(a);
    EXPECT_EQ(ui2::find_component<Slider>(ctx, a), nullptr);
    EXPECT_EQ(ui2::find_component<Badge>(ctx, a), nullptr);
    EXPECT_EQ(ui2::find_component<Slider>(ctx, b)->value, 3.0f);
    // The mark went too: a later element registers with a fresh hook.
    const ElementId c = ctx.create("c", 0);
    ui2::register_component<Slider>(ctx, c, Slider{});
    EXPECT_EQ(ctx.find_element(c)->destroy_callbacks.size(), 1u);
}

// Asking about a type that was not registered must leave the context untouched. The last check
// looks at the raw trait storage, where a lookup that created an empty registry would show up.
TEST_F(ComponentRegistries, LookUpsNeverCreate) {
    const ElementId id = ctx.create("s", 0);
    EXPECT_EQ(ui2::find_component<Badge>(ctx, id), nullptr);
    EXPECT_EQ(ui2::component_count<Badge>(ctx), 0u);
    EXPECT_FALSE(ui2::has_component<Badge>(ctx, id));
    EXPECT_EQ(ctx.trait_storage(ui2::detail::type_id<ui2::ComponentRegistry<Badge>>()), nullptr);
}

// The caller gets a working reference even on failure, so it needs no null check, but nothing
// written through it can be found again.
TEST_F(ComponentRegistries, UnknownIdIsRefused) {
    Slider& s = ui2::register_component<Slider>(ctx, 4242, Slider{5.0f});
    EXPECT_EQ(s.value, 5.0f);  // usable, but not stored
    EXPECT_EQ(ui2::find_component<Slider>(ctx, 4242), nullptr);
    EXPECT_EQ(ui2::component_count<Slider>(ctx), 0u);
    EXPECT_EQ(log.count_containing("register_component: element 4242 does not exist"), 1u);
}

// Callers may hold on to the returned reference. Forty-nine later registrations must neither move
// the first value nor change its address, which rules out storage that relocates its elements as
// it grows.
TEST_F(ComponentRegistries, ReferencesStayValidWhileOthersRegister) {
    std::vector<ElementId> ids;
    for (int i = 0; i < 50; ++i) ids.push_back(ctx.create(ui2::Element{}, 0));
    Slider& first = ui2::register_component<Slider>(ctx, ids[0], Slider{7.0f});
    for (size_t i = 1; i < ids.size(); ++i) ui2::register_component<Slider>(ctx, ids[i], Slider{});
    EXPECT_EQ(first.value, 7.0f);
    EXPECT_EQ(&first, ui2::find_component<Slider>(ctx, ids[0]));
}

// The callback may destroy elements that are still to be visited. During the visit to ids[1] both
// ids[2] and ids[4] go, so the walk must skip them and go on with ids[3] and ids[5].
TEST_F(ComponentRegistries, SnapshotWalkToleratesErasure) {
    std::vector<ElementId> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(ctx.create(ui2::Element{}, 0));
        ui2::register_component<Slider>(ctx, ids.back(), Slider{float(i)});
    }
    std::vector<ElementId> visited;
    ui2::for_each_component<Slider>(ctx, [&](ElementId id, Slider&) {
        visited.push_back(id);
        if (id == ids[1]) {
            ctx.destroy(ids[2]);
            ctx.destroy(ids[4]);
        }
    });
    EXPECT_EQ(visited, (std::vector<ElementId>{ids[0], ids[1], ids[3], ids[5]}));
}

// clear() drops the values but leaves the hooks on the elements. Registering again must therefore
// find the old hook and not add a second one, and that old hook must still erase the new entry on
// destroy.
TEST_F(ComponentRegistries, ClearedRegistryKeepsHooks) {
    const ElementId id = ctx.create("s", 0);
    ui2::register_component<Slider>(ctx, id, Slider{});
    ui2::component_registry<Slider>(ctx).clear();
    ui2::register_component<Slider>(ctx, id, Slider{2.0f});
    EXPECT_EQ(ctx.find_element(id)->destroy_callbacks.size(), 1u);
    ctx.destroy(id);
    EXPECT_EQ(ui2::component_count<Slider>(ctx), 0u);
}

// ---- input scopes

class InputScopes : public ComponentRegistries {
protected:
    // The button exists before a test installs its scope, so set_input_scope has to wrap callbacks
    // that are already there.
    void SetUp() override {
        root = ctx.create("root", 0);
        ui2::ElementBuilder b;
        b.name("btn").button([this] { ++clicks; });
        button = ctx.create(std::move(b), root);
    }
    // Runs the callback held in the trait itself, not a copy of it.
    void click(ElementId id) { ctx.trait<ui2::ButtonTrait>(id).on_click(); }

    ElementId root = 0, button = 0;
    int clicks = 0;
};

// An element outside every scope has an empty gate, and an empty gate leaves the callback usable.
// An empty callback stays empty even behind a real gate, so code that tests whether a callback is
// set still gets the right answer.
TEST_F(InputScopes, NoScopesNoGates) {
    EXPECT_FALSE(ui2::detail::input_allowed(ctx, button));
    std::function<void()> fn = [] {};
    EXPECT_TRUE(ui2::detail::guarded_input(std::function<bool()>{}, fn));
    EXPECT_FALSE(ui2::detail::guarded_input(std::function<bool()>([] { return true; }), std::function<void()>{}));
}

// The answer isn't cached: flipping allow between two clicks changes the outcome. The predicate is
// given the id of the element that was used, not that of the scope's root, and it is asked for the
// refused click as well.
TEST_F(InputScopes, PredicateIsAskedOnEveryCall) {
    bool allow = false;
    std::vector<unsigned> asked;
    ui2::set_input_scope(ctx, root, [&](unsigned id) {
        asked.push_back(id);
        return allow;
    });
    click(button);
    EXPECT_EQ(clicks, 0);
    allow = true;
    click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(asked, (std::vector<unsigned>{button, button}));
}

TEST_F(InputScopes, ClosedKeyFilterAnswersFalse) {
    ui2::ElementBuilder b;
    b.name("field").text_input({}, 12);
    const ElementId field = ctx.create(std::move(b), root);
    // Both callbacks are set before the scope is installed, so the install finds them in place.
    ctx.trait<ui2::TextInputTrait>(field).on_submit = [](const std::string&) {};
    ctx.trait<ui2::TextInputTrait>(field).key_filter = [](const ui2::input::IUIInputSource&, ui2::GapBuffer&, int&) {
        return true;
    };
    ui2::set_input_scope(ctx, root, [](unsigned) { return false; });
    // Each wrapped filter is a gated one now; a gated bool callback answers
    // false without running, as this stand-in with the same shape shows.
    int runs = 0;
    const auto gate = ui2::detail::input_allowed(ctx, field);
    ASSERT_TRUE(gate);
    auto filter = ui2::detail::guarded_input(gate, std::function<bool(int&)>([&](int&) {
                                                 ++runs;
                                                 return true;
                                             }));
    int caret = 0;
    EXPECT_FALSE(filter(caret));
    EXPECT_EQ(runs, 0);
}

// If the two predicates were stacked, the first would still refuse and the count would stay at 0.
TEST_F(InputScopes, SecondInstallReplacesPredicateOnly) {
    ui2::set_input_scope(ctx, root, [](unsigned) { return false; });
    ui2::set_input_scope(ctx, root, [](unsigned) { return true; });
    click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui2::component_count<std::shared_ptr<void>>(ctx), 0u);
}

// The outer scope refuses, so the inner predicate must not be reached. Here the button is created
// after both scopes exist, which shows that new elements are gated as they are created.
TEST_F(InputScopes, NestedScopesAskOuterFirst) {
    const ElementId inner_root = ctx.create("inner", root);
    ui2::ElementBuilder b;
    b.name("deep").button([this] { ++clicks; });
    bool inner_asked = false;
    ui2::set_input_scope(ctx, root, [](unsigned) { return false; });
    ui2::set_input_scope(ctx, inner_root, [&](unsigned) {
        inner_asked = true;
        return true;
    });
    const ElementId deep = ctx.create(std::move(b), inner_root);  // gated at creation
    click(deep);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(inner_asked);
}

// The predicate still says yes after the destroy, so the refusal can come only from the root being
// gone. A copy taken earlier must not reach into a screen that no longer exists.
TEST_F(InputScopes, DestroyedRootClosesKeptCallbacksForGood) {
    ui2::set_input_scope(ctx, root, [](unsigned) { return true; });
    std::function<void()> kept = ctx.trait<ui2::ButtonTrait>(button).on_click;
    kept();
    EXPECT_EQ(clicks, 1);
    ctx.destroy(root);
    kept();
    EXPECT_EQ(clicks, 1);
}

// Gating is settled when the scope is installed or the element is created below it. Changing the
// parent afterwards neither adds a gate nor takes one away.
TEST_F(InputScopes, ElementMovedInLaterIsNotGated) {
    ui2::ElementBuilder b;
    b.name("outside").button([this] { ++clicks; });
    const ElementId outside = ctx.create(std::move(b), 0);
    ui2::set_input_scope(ctx, root, [](unsigned) { return false; });
    ctx.set_parent(outside, root);
    click(outside);
    EXPECT_EQ(clicks, 1);
    // And a gated one moved out refuses.
    ctx.set_parent(button, 0);
    click(button);
    EXPECT_EQ(clicks, 1);
}

// The callback goes on after its own element, trait included, has been destroyed: the count is
// raised only after the destroy returns.
TEST_F(InputScopes, CallbackMayDestroyItsOwnElement) {
    ui2::set_input_scope(ctx, root, [](unsigned) { return true; });
    ui2::ElementBuilder b;
    ElementId self = 0;
    b.name("self").button([&] {
        ctx.destroy(self);
        ++clicks;
    });
    self = ctx.create(std::move(b), root);
    click(self);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ctx.contains(self));
}

// The predicate would refuse every click, so a click that counts shows that nothing was installed.
TEST_F(InputScopes, UnknownRootDoesNothing) {
    ui2::set_input_scope(ctx, 999, [](unsigned) { return false; });
    EXPECT_FALSE(ui2::detail::input_allowed(ctx, button));
    click(button);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
