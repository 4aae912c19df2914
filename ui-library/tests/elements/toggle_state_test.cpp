// Checking toggles and keeping radio groups exclusive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element_fixtures.hpp"
#include "ui2/elements/toggle_state.hpp"

namespace {

using namespace ui2;

class RadioFixture : public ::testing::Test {
protected:
    // Sets the checked flag directly in the trait, so building a fixture triggers no callbacks and
    // enforces no group rule. A test can therefore start from any mix of states.
    ElementId make_toggle(const std::string& name, ElementId parent, ChoiceKind kind, std::string group, bool checked) {
        const ElementId id = ctx.create(name, parent);
        ToggleTrait t;
        t.kind = kind;
        t.group = std::move(group);
        t.checked = checked;
        // Each call is logged as the name plus "+" or "-", which lets the tests compare the order
        // of callbacks as well as their number.
        t.on_change = [this, name](bool on) { calls.push_back(name + (on ? "+" : "-")); };
        ctx.set_trait<ToggleTrait>(id, std::move(t));
        return id;
    }
    bool checked(ElementId id) { return ctx.trait<ToggleTrait>(id).checked; }

    UIContext ctx;
    std::vector<std::string> calls;
};

TEST_F(RadioFixture, CheckingARadioUnchecksItsGroup) {
    const ElementId a = make_toggle("A", 0, ChoiceKind::Radio, "g", false);
    const ElementId b = make_toggle("B", 0, ChoiceKind::Radio, "g", true);
    const ElementId c = make_toggle("C", 0, ChoiceKind::Radio, "g", false);
    const ElementId other = make_toggle("O", 0, ChoiceKind::Radio, "g2", true);
    const ElementId prefix = make_toggle("P", 0, ChoiceKind::Radio, "g ", true);  // not the same name

    EXPECT_TRUE(set_toggle_checked(ctx, a, true));
    // The old member is switched off and notified before the new one is switched on. C was already
    // unchecked, so it gets no call.
    EXPECT_EQ(calls, (std::vector<std::string>{"B-", "A+"}));
    EXPECT_TRUE(checked(a));
    EXPECT_FALSE(checked(b));
    EXPECT_FALSE(checked(c));
    EXPECT_TRUE(checked(other));
    EXPECT_TRUE(checked(prefix));

    calls.clear();
    // A false result here means nothing changed, and no callback runs.
    EXPECT_FALSE(set_toggle_checked(ctx, a, true));  // already checked
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(set_toggle_checked(ctx, a, false));  // a group may end with none checked
    EXPECT_EQ(calls, (std::vector<std::string>{"A-"}));
}

TEST_F(RadioFixture, InactiveMembersKeepTheirState) {
    const ElementId hidden = ctx.create("hidden", 0);
    const ElementId b = make_toggle("B", hidden, ChoiceKind::Radio, "g", true);
    // Deactivating the parent is enough to take B out of the group search. Both A and B end up
    // checked, since B is neither changed nor notified.
    ctx.set_active(hidden, false);
    const ElementId a = make_toggle("A", 0, ChoiceKind::Radio, "g", false);
    EXPECT_TRUE(set_toggle_checked(ctx, a, true));
    EXPECT_TRUE(checked(b));
    EXPECT_EQ(calls, (std::vector<std::string>{"A+"}));
}

// Exclusivity needs both the Radio kind and a group name that is not empty. Checkboxes sharing "g"
// ignore each other, and two radios with empty names do not form a group.
TEST_F(RadioFixture, CheckboxesAndUngroupedRadiosStandAlone) {
    const ElementId box1 = make_toggle("X", 0, ChoiceKind::Checkbox, "g", true);
    const ElementId box2 = make_toggle("Y", 0, ChoiceKind::Checkbox, "g", false);
    const ElementId lone1 = make_toggle("L", 0, ChoiceKind::Radio, "", true);
    const ElementId lone2 = make_toggle("M", 0, ChoiceKind::Radio, "", false);
    EXPECT_TRUE(set_toggle_checked(ctx, box2, true));
    EXPECT_TRUE(set_toggle_checked(ctx, lone2, true));
    EXPECT_TRUE(checked(box1));
    EXPECT_TRUE(checked(lone1));
    EXPECT_EQ(calls, (std::vector<std::string>{"Y+", "M+"}));
    // An element without a toggle and an id that was never created both return false instead of
    // failing.
    EXPECT_FALSE(set_toggle_checked(ctx, ctx.create("plain", 0), true));
    EXPECT_FALSE(set_toggle_checked(ctx, 12345, true));
}

TEST_F(RadioFixture, CallbackDestroyingTheElementBeingChecked) {
    const ElementId a = make_toggle("A", 0, ChoiceKind::Radio, "g", false);
    const ElementId b = make_toggle("B", 0, ChoiceKind::Radio, "g", true);
    // B's callback runs while A is still waiting to be checked and destroys it. A must be looked
    // up again afterwards, and the call returns false, although B stays unchecked.
    ctx.trait<ToggleTrait>(b).on_change = [&](bool) { ctx.destroy(a); };
    EXPECT_FALSE(set_toggle_checked(ctx, a, true));
    EXPECT_FALSE(ctx.contains(a));
    EXPECT_FALSE(checked(b));
}

TEST_F(RadioFixture, CallbackMayReplaceItsOwnToggle) {
    const ElementId a = make_toggle("A", 0, ChoiceKind::Checkbox, "", false);
    // The callback overwrites the very trait it is stored in, so the caller may not depend on the
    // old trait once the callback has started. The replacement is checked, and the call still
    // reports success.
    ctx.trait<ToggleTrait>(a).on_change = [&](bool) {
        ToggleTrait fresh;
        fresh.checked = true;
        ctx.set_trait<ToggleTrait>(a, std::move(fresh));
    };
    EXPECT_TRUE(set_toggle_checked(ctx, a, true));
    EXPECT_TRUE(checked(a));
}

}  // namespace
