#include "ui2/popup/modal_stack.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "popup_fixture.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace {

using ui2::ElementId;
namespace MS = ui2::ModalStack;

class ModalStackTest : public PopupFixture {};

TEST_F(ModalStackTest, EmptyStackAnswersWithoutCreatingIt) {
    EXPECT_FALSE(MS::has_open_modal(ctx));
    EXPECT_EQ(MS::top_modal(ctx), 0u);
    EXPECT_TRUE(MS::top_closes_on_escape(ctx));
    EXPECT_EQ(MS::open_modal_count(ctx), 0u);
    EXPECT_TRUE(MS::open_modal_ids(ctx).empty());
    EXPECT_EQ(MS::next_modal_z(ctx), 10000);
    EXPECT_EQ(MS::next_top_layer_modal_z(ctx), 1817360);
    EXPECT_FALSE(MS::is_blocked_by_modal(ctx, 5));
    EXPECT_EQ(ui2::detail::find_context_object<ui2::ModalStackState>(ctx), nullptr);
}

TEST_F(ModalStackTest, BandsStepAboveTheHighestOverlayOfTheirBand) {
    const ElementId normal = box({0, 0}, {10, 10}, 0, 10000);
    ui2::detail::register_modal(ctx, normal, true, false);
    EXPECT_EQ(MS::next_modal_z(ctx), 26384);
    EXPECT_EQ(MS::next_top_layer_modal_z(ctx), 1817360);
    const ElementId top = box({0, 0}, {10, 10}, 0, 1817360);
    ui2::detail::register_modal(ctx, top, false, true);
    EXPECT_EQ(MS::next_top_layer_modal_z(ctx), 1817360 + 16384);
    EXPECT_FALSE(MS::top_closes_on_escape(ctx));
}

TEST_F(ModalStackTest, TwoModalsGateInput) {
    const ElementId a = box({0, 0}, {300, 300}, 0, 10000);
    const ElementId b = box({0, 0}, {100, 100}, 0, 26384);
    ui2::detail::register_modal(ctx, a, true, false);
    ui2::detail::register_modal(ctx, b, false, false);
    const ElementId in_a = box({5, 5}, {10, 10}, a);
    const ElementId in_b = box({5, 5}, {10, 10}, b);
    const ElementId outside = box({400, 400}, {10, 10});

    EXPECT_EQ(MS::open_modal_ids(ctx), (std::vector<uint32_t>{b, a}));
    EXPECT_EQ(MS::top_modal(ctx), b);
    EXPECT_EQ(MS::modal_effective_z(ctx, in_b), 26384);
    EXPECT_EQ(MS::modal_effective_z(ctx, in_a), 10000);
    EXPECT_FALSE(MS::modal_effective_z(ctx, outside).has_value());

    struct Case {
        ElementId id;
        bool blocked;
    };
    for (const Case& c : {Case{in_a, false}, Case{in_b, false}, Case{a, false}, Case{outside, true}, Case{0, false}}) {
        EXPECT_EQ(MS::is_blocked_by_modal(ctx, c.id), c.blocked) << "id " << c.id;
    }

    const ElementId popup = ui2::open_popup_at(ctx, outside, {500, 500}, panel({20, 20}), true, false, {});
    const ElementId in_popup = box({1, 1}, {5, 5}, popup);
    EXPECT_FALSE(MS::is_blocked_by_modal(ctx, popup));
    EXPECT_FALSE(MS::is_blocked_by_modal(ctx, in_popup));
}

TEST_F(ModalStackTest, CloseThroughUnregisterIsSilentDirectDestroyWarnsAndUnblocks) {
    const ElementId m1 = box({0, 0}, {10, 10});
    const ElementId m2 = box({0, 0}, {10, 10});
    const ElementId outside = box({100, 100}, {10, 10});
    ui2::detail::register_modal(ctx, m1, true, false);
    ui2::detail::register_modal(ctx, m2, true, false);
    ui2::detail::unregister_modal(ctx, m1);
    ctx.destroy(m1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(MS::is_blocked_by_modal(ctx, outside));

    ctx.destroy(m2);
    EXPECT_EQ(log.count(2, "ModalStack: overlay id=" + std::to_string(m2) +
                               " was destroyed without close_modal() -- dropping its registration so it stops "
                               "blocking input"),
              1u);
    EXPECT_FALSE(MS::is_blocked_by_modal(ctx, outside));
    EXPECT_EQ(log.count(3, "ModalStack"), 0u);
}

TEST_F(ModalStackTest, StaleEntryIsReportedPerQueryAndPrunedByTheNextRegistration) {
    ui2::detail::register_modal(ctx, 777, true, false);  // no such element: no hook
    const std::string stale = "ModalStack: overlay id=777 is registered but no longer exists";
    EXPECT_FALSE(MS::has_open_modal(ctx));
    EXPECT_EQ(MS::top_modal(ctx), 0u);
    EXPECT_EQ(log.count(3, stale), 2u);
    EXPECT_EQ(MS::next_modal_z(ctx), 10000);  // the band walk reports nothing
    EXPECT_EQ(log.count(3, stale), 2u);

    const ElementId real = box({0, 0}, {10, 10});
    ui2::detail::register_modal(ctx, real, true, false);
    EXPECT_EQ(log.count(3, stale), 3u);  // pruning reports it once more
    EXPECT_EQ(MS::open_modal_count(ctx), 1u);
    EXPECT_EQ(log.count(3, stale), 3u);
}

TEST_F(ModalStackTest, DuplicateRegistrationRemovesOnlyOne) {
    const ElementId m = box({0, 0}, {10, 10});
    ui2::detail::register_modal(ctx, m, true, false);
    ui2::detail::register_modal(ctx, m, false, false);
    ui2::detail::unregister_modal(ctx, m);
    EXPECT_TRUE(MS::is_modal(ctx, m));
    EXPECT_FALSE(MS::top_closes_on_escape(ctx));
    ui2::detail::clear_modal_stack(ctx);
    EXPECT_FALSE(MS::is_modal(ctx, m));
}

TEST_F(ModalStackTest, NestedModalsGiveTheUpperOnesZ) {
    const ElementId outer = box({0, 0}, {300, 300}, 0, 10000);
    ui2::detail::register_modal(ctx, outer, true, false);
    const ElementId inner = box({0, 0}, {100, 100}, outer, 16384);
    ui2::detail::register_modal(ctx, inner, true, false);
    const ElementId leaf = box({1, 1}, {5, 5}, inner);
    EXPECT_EQ(MS::modal_effective_z(ctx, leaf), 26384);
    EXPECT_TRUE(MS::is_inside_modal(ctx, leaf));
}

TEST_F(ModalStackTest, OutsidePressClosesFromTheTopUntilAModalStays) {
    // Three modals, bottom first; each may have a closer that closes it or
    // refuses. The walk goes top down and stops at the first that stays.
    enum Closer { None, Closes, Refuses };
    struct Case {
        const char* name;
        std::vector<Closer> closers;  // bottom first
        std::vector<size_t> closed;   // indices, in the order closed
        std::vector<size_t> asked;    // indices whose closer ran, in order
    };
    const Case cases[] = {
        {"all close", {Closes, Closes, Closes}, {2, 1, 0}, {2, 1, 0}},
        {"a modal without a closer keeps those beneath", {Closes, None, Closes}, {2}, {2}},
        {"the top one has none", {Closes, Closes, None}, {}, {}},
        {"a refusal keeps those beneath", {Closes, Refuses, Closes}, {2}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ElementId> ids;
        std::vector<size_t> closed, asked;
        for (size_t i = 0; i < c.closers.size(); ++i) {
            const ElementId id = box({0, 0}, {10, 10}, 0, 10000 + 16384 * static_cast<int32_t>(i));
            ids.push_back(id);
            std::function<void()> closer;
            if (c.closers[i] != None) {
                const bool closes = c.closers[i] == Closes;
                closer = [this, id, i, closes, &closed, &asked] {
                    asked.push_back(i);
                    if (!closes) return;
                    closed.push_back(i);
                    ui2::detail::unregister_modal(ctx, id);
                    ctx.destroy(id);
                };
            }
            ui2::detail::register_modal(ctx, id, true, false, std::move(closer));
        }
        MS::dismiss_on_outside_press(ctx);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(MS::open_modal_count(ctx), c.closers.size() - c.closed.size());
        ui2::detail::clear_modal_stack(ctx);
        for (ElementId id : ids) {
            if (ctx.contains(id)) ctx.destroy(id);
        }
    }

    // A closer that closes a lower modal too: that one is not asked again.
    const ElementId low = box({0, 0}, {10, 10});
    const ElementId high = box({0, 0}, {10, 10});
    int low_asked = 0;
    ui2::detail::register_modal(ctx, low, true, false, [&] { ++low_asked; });
    ui2::detail::register_modal(ctx, high, true, false, [&] {
        for (ElementId id : {high, low}) {
            ui2::detail::unregister_modal(ctx, id);
            ctx.destroy(id);
        }
    });
    MS::dismiss_on_outside_press(ctx);
    EXPECT_EQ(low_asked, 0);
    EXPECT_FALSE(MS::has_open_modal(ctx));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ModalStackTest, OutsidePressWithNoModalCreatesNothing) {
    MS::dismiss_on_outside_press(ctx);
    EXPECT_EQ(ui2::detail::find_context_object<ui2::ModalStackState>(ctx), nullptr);
}

}  // namespace
