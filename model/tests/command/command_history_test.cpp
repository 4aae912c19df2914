/*
 * Checks the undo history from outside: what it stores, where its current position stands and when
 * its revision number moves. The first tests push stub commands that leave the document alone, so
 * only the bookkeeping of folding, undo, redo, dropping and copying is in play. The later ones use
 * real view commands on a small fixture document, because continuations, attached commands and
 * provisional layout can only be judged by how the document changes. A push only records a command
 * and gets no document, so those tests run the command through the static apply function first and
 * push it afterwards.
 */
#include "model/command/command_history.hpp"

#include <gtest/gtest.h>

#include "command_fixture.hpp"
#include "model/canonical_document.hpp"
#include "model/command/view_geometry_commands.hpp"
#include "model/command/view_membership_commands.hpp"
#include "model/command/view_property_commands.hpp"

namespace model::command {
namespace {

// Touches and removes the ids it is given; folds a later step of the same
// group into itself.
class Step final : public ICanonicalCommand {
public:
    Step(std::string name, IdSet affected = {}, IdSet removed = {}, std::string group = {})
        : name_(std::move(name)), affected_(std::move(affected)), removed_(std::move(removed)), group_(std::move(group)) {}

    // Apply and revert do nothing, so the tests can hand in an empty document and any order of
    // undo and redo is valid.
    void apply(CanonicalDocument&) override {}
    void revert(CanonicalDocument&) override {}
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<Step>(*this); }
    std::string label() const override { return name_; }
    std::string_view type_name() const override { return "step"; }
    // An empty group never folds, not even into another empty one. Steps made with a name alone
    // therefore stay separate entries.
    bool can_merge(const ICanonicalCommand& next) const override {
        const auto* step = dynamic_cast<const Step*>(&next);
        return step != nullptr && !group_.empty() && step->group_ == group_;
    }
    // Joins the labels so that a test can read from one entry which steps were folded and in which
    // order, as in "move+move2".
    void merge(ICanonicalCommand& next) override { name_ += "+" + next.label(); }
    IdSet affected_ids() const override { return affected_; }
    IdSet removed_ids() const override { return removed_; }

private:
    std::string name_;
    IdSet affected_;
    IdSet removed_;
    std::string group_;
};

// Lets a test pass a temporary, which the history's own push cannot take because it works on the
// caller's pointer. If the step is folded, the pointer stays here and the command is destroyed on
// return. The result is dropped, so tests that need it call the history directly.
void push(CommandHistory& history, std::unique_ptr<ICanonicalCommand> command) { history.push(command); }

// Lists every stored entry from oldest to newest, including those that are undone and wait for a
// redo.
std::vector<std::string> labels(const CommandHistory& history) {
    std::vector<std::string> out;
    for (const HistoryEntry& entry : history.entries()) out.push_back(entry.command->label());
    return out;
}

TEST(CommandHistory, FoldsMergeableStepsUntilABoundary) {
    CommandHistory history;
    push(history, std::make_unique<Step>("move", IdSet{}, IdSet{}, "drag"));
    std::unique_ptr<ICanonicalCommand> second = std::make_unique<Step>("move2", IdSet{}, IdSet{}, "drag");
    EXPECT_TRUE(history.push(second));
    EXPECT_NE(second, nullptr);  // folded: the caller keeps it
    history.mark_boundary();
    // Same group as the entry before it, so only the boundary keeps it from folding.
    push(history, std::make_unique<Step>("move3", IdSet{}, IdSet{}, "drag"));
    EXPECT_EQ(labels(history), (std::vector<std::string>{"move+move2", "move3"}));
    EXPECT_EQ(history.current(), 1);
    // The first push and "move3" each raise the revision by one; the folded "move2" does not.
    EXPECT_EQ(history.revision(), 2u);
}

// After an undo nothing folds into the step before the undone one, and a
// new step drops the redo step.
TEST(CommandHistory, UndoAndRedoMoveOneStepBehindABoundary) {
    CanonicalDocument document;
    CommandHistory history;
    // A gets a group here so that C, pushed after B is undone, would be able to fold into it.
    push(history, std::make_unique<Step>("A", IdSet{}, IdSet{}, "g"));
    push(history, std::make_unique<Step>("B"));
    history.undo(document);
    EXPECT_EQ(history.current(), 0);
    EXPECT_TRUE(history.can_redo());
    history.redo(document);
    history.redo(document);  // nothing left to redo
    EXPECT_EQ(history.current(), 1);
    // Two pushes, one undo and one redo make four. The second redo finds nothing to do and must
    // not count.
    EXPECT_EQ(history.revision(), 4u);

    history.undo(document);
    // A is current again and shares C's group, so without the boundary left by the undo the list
    // would read "A+C". B is the redo step that this push throws away.
    push(history, std::make_unique<Step>("C", IdSet{}, IdSet{}, "g"));
    EXPECT_EQ(labels(history), (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(history.can_redo());
    history.undo(document);
    history.undo(document);
    history.undo(document);  // nothing left to undo
    // Index -1 means that no step is applied. The third undo must not move it any lower.
    EXPECT_EQ(history.current(), -1);
}

TEST(CommandHistory, KeepsTheLatestHundredSteps) {
    CommandHistory history;
    // Pushes 101 steps, "0" to "100". The last push drops "0", so the size stays at 100 and the
    // current index at 99 instead of reaching 100.
    for (int i = 0; i <= 100; ++i) push(history, std::make_unique<Step>(std::to_string(i)));
    EXPECT_EQ(history.size(), 100u);
    EXPECT_EQ(history.current(), 99);
    EXPECT_EQ(history.entries().front().command->label(), "1");
}

TEST(CommandHistory, ClearEmptiesItButKeepsTheRevision) {
    CommandHistory history;
    push(history, std::make_unique<Step>("a"));
    history.mark_boundary();
    history.clear();
    EXPECT_TRUE(history.empty());
    EXPECT_FALSE(history.can_undo());
    // The single push made it 1. Clearing neither resets nor raises it.
    EXPECT_EQ(history.revision(), 1u);
    // No boundary is left behind: the next two mergeable steps fold.
    push(history, std::make_unique<Step>("b", IdSet{}, IdSet{}, "g"));
    push(history, std::make_unique<Step>("c", IdSet{}, IdSet{}, "g"));
    EXPECT_EQ(labels(history), std::vector<std::string>{"b+c"});
}

TEST(CommandHistory, DropsTheStepsThatTouchVanishedIds) {
    struct Case {
        const char* what;
        IdSet ids;
        // Number of undos made before the drop. With 1 the current step is B, with 3 none is
        // applied.
        int undone;  // of the steps A, B, C
        std::vector<std::string> kept;
        // Index expected after the drop, counted in the shortened list.
        std::int32_t current;
    };
    // The current index falls by one for each dropped step at or before it, and dropped redo steps
    // leave it alone. Dropping A while B is current takes it from 1 to 0, which is still B.
    // Dropping C while C is current takes it from 2 to 1, so B becomes current.
    const Case cases[] = {
        {"the middle step", {"b"}, 0, {"A", "C"}, 1},
        {"the current step", {"c"}, 0, {"A", "B"}, 1},
        {"a redo step", {"c"}, 2, {"A", "B"}, 0},
        {"a step before the current one", {"a"}, 1, {"B", "C"}, 0},
        {"nothing applied", {"a"}, 3, {"B", "C"}, -1},
        {"every step", {"a", "b", "c"}, 0, {}, -1},
        {"no ids", {}, 0, {"A", "B", "C"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanonicalDocument document;
        CommandHistory history;
        push(history, std::make_unique<Step>("A", IdSet{"a"}));
        push(history, std::make_unique<Step>("B", IdSet{"b"}));
        push(history, std::make_unique<Step>("C", IdSet{"c"}));
        for (int i = 0; i < c.undone; ++i) history.undo(document);
        // Read after the undos, since they raise the revision too. The drop itself must leave it
        // unchanged.
        const std::uint64_t revision = history.revision();
        history.drop_entries_touching(c.ids);
        EXPECT_EQ(labels(history), c.kept);
        EXPECT_EQ(history.current(), c.current);
        EXPECT_EQ(history.revision(), revision);
    }
}

TEST(CommandHistory, TellsWhatTheAppliedStepsRemoved) {
    CanonicalDocument document;
    CommandHistory history;
    EXPECT_TRUE(history.removed_ids_through_current().empty());
    // The id x is removed but not listed as affected, so finding it in the result shows that the
    // removed ids are gathered and not the affected ones.
    push(history, std::make_unique<Step>("A", IdSet{"a"}, IdSet{"a", "x"}));
    push(history, std::make_unique<Step>("B", IdSet{"b"}, IdSet{"b"}));
    EXPECT_EQ(history.removed_ids_through_current(), (IdSet{"a", "b", "x"}));
    history.undo(document);
    // B is now a redo step and no longer counts, so its b disappears from the set.
    EXPECT_EQ(history.removed_ids_through_current(), (IdSet{"a", "x"}));
}

// A copy has commands of its own: moving through it leaves the original alone.
TEST(CommandHistory, CopiesAreIndependent) {
    CanonicalDocument document;
    CommandHistory history;
    push(history, std::make_unique<Step>("A"));
    push(history, std::make_unique<Step>("B"));
    CommandHistory copy = history;
    ASSERT_EQ(labels(copy), labels(history));
    // Different pointers show that the commands were cloned and are not shared between the two
    // histories.
    EXPECT_NE(copy.entries()[0].command.get(), history.entries()[0].command.get());
    copy.undo(document);
    EXPECT_EQ(copy.current(), 0);
    EXPECT_EQ(history.current(), 1);
    EXPECT_EQ(history.revision(), 2u);
}

// A continuation joins the current step, whatever the command; undo then
// reverts both, the later one first.
TEST(CommandHistory, AContinuationJoinsTheCurrentStep) {
    CanonicalDocument doc = testing::small_document();
    const std::string before = testing::yaml_of(doc);
    CommandHistory history;
    // The command is built from the document before it is applied, so the state it has to return
    // to is still there to read.
    std::unique_ptr<ICanonicalCommand> create =
        std::make_unique<SetViewElementCommand>("main", "x", Element{"x", ElementKind::Generic, "X", "", {}, {}, "", "", ""}, doc);
    CommandHistory::apply_command(*create, doc);
    history.push(create);
    const std::uint64_t revision = history.revision();
    ASSERT_TRUE(history.is_tip_at_revision(revision));

    std::unique_ptr<ICanonicalCommand> move = std::make_unique<MoveNodesCommand>(
        "main", NodeEntries{}, NodeEntries{{"x", testing::stored_node(5, 5)}});
    CommandHistory::apply_command(*move, doc);
    // The revision as second argument asks to continue the step recorded at that revision. On
    // success the history takes the command, which leaves the caller's pointer null; a folded
    // command, in contrast, stays with the caller.
    EXPECT_TRUE(history.push(move, revision));
    EXPECT_EQ(move, nullptr);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.current_label(), "Create element 'X'");
    // Neither the label nor the revision changes when a continuation joins, so the same revision
    // still names this step.
    EXPECT_EQ(history.revision(), revision);
    history.undo(doc);
    // Comparing the whole document as text also catches leftovers in the layout, such as a
    // position for x after x itself is gone.
    EXPECT_EQ(testing::yaml_of(doc), before);
    EXPECT_FALSE(history.is_tip_at_revision(revision));
}

TEST(CommandHistory, AContinuationWithoutACurrentStepDoesNothing) {
    CommandHistory history;
    std::unique_ptr<ICanonicalCommand> step = std::make_unique<Step>("A");
    // Zero is the revision of a new history, so the number matches. The push still fails because
    // there is no step to join, and the caller keeps the command.
    EXPECT_FALSE(history.push(step, 0));
    EXPECT_NE(step, nullptr);
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(history.revision(), 0u);
}

TEST(CommandHistory, AttachingNeedsACurrentStepAndNoBoundary) {
    CanonicalDocument doc = testing::small_document();
    CommandHistory history;
    std::unique_ptr<ICanonicalCommand> early = std::make_unique<ToggleLockCommand>("main", "a", true);
    EXPECT_FALSE(history.attach_to_current(early, doc));
    push(history, std::make_unique<SetViewPropertyCommand>("main", "direction", "LR", doc));
    // Leaves only a redo step. A command cannot be attached to that, and the refusal below must
    // leave both the document and the pointer as they were.
    history.undo(doc);
    std::unique_ptr<ICanonicalCommand> lock = std::make_unique<ToggleLockCommand>("main", "a", true);
    EXPECT_FALSE(history.attach_to_current(lock, doc));
    EXPECT_FALSE(doc.find_view("main")->layout.nodes.at("a").locked);  // not applied

    // Writes "LR" into the document before the next command is built from it. That is the old
    // value which the final undo has to bring back.
    history.redo(doc);
    CommandHistory fresh;
    std::unique_ptr<ICanonicalCommand> first = std::make_unique<SetViewPropertyCommand>("main", "direction", "RL", doc);
    CommandHistory::apply_command(*first, doc);
    fresh.push(first);
    // Attaching applies the command itself, unlike a push, so it gets the document. The lock
    // command can be used again here because the earlier refusal left it with the caller.
    EXPECT_TRUE(fresh.attach_to_current(lock, doc));
    EXPECT_TRUE(doc.find_view("main")->layout.nodes.at("a").locked);
    EXPECT_EQ(fresh.current_label(), "set view property direction");
    // One undo takes back both the lock and the direction, since the attached command belongs to
    // the same step.
    fresh.undo(doc);
    EXPECT_FALSE(doc.find_view("main")->layout.nodes.at("a").locked);
    EXPECT_EQ(find_property(doc.find_view("main")->properties, "direction"), "LR");
}

// Structural commands drop computed and transient layout entries; geometry
// commands keep them.
TEST(CommandHistory, ApplyingAStructuralCommandDropsProvisionalLayout) {
    for (const bool structural : {true, false}) {
        CanonicalDocument doc = testing::small_document();
        NodeLayout computed = testing::stored_node(1, 1);
        computed.origin = GeometryOrigin::Computed;
        // The computed entry sits in "side" while both commands work on "main", so the structural
        // case shows that the cleanup reaches views the command was not aimed at.
        doc.find_mutable_view("side")->layout.nodes["a"] = computed;
        std::unique_ptr<ICanonicalCommand> command;
        if (structural) {
            command = std::make_unique<AddElementToViewCommand>("main", "c");
        } else {
            command = std::make_unique<MoveNodesCommand>("main", NodeEntries{}, NodeEntries{{"c", computed}});
        }
        CommandHistory::apply_command(*command, doc);
        EXPECT_EQ(doc.find_view("side")->layout.nodes.count("a"), structural ? 0u : 1u);
        // The fixture's own entry for b stays in either case; only provisional entries are
        // dropped.
        EXPECT_EQ(doc.find_view("side")->layout.nodes.count("b"), 1u);
    }
}

TEST(CommandHistory, HandsBackTheCurrentAndNextSteps) {
    CanonicalDocument document;
    CommandHistory history;
    EXPECT_EQ(history.current_command(), nullptr);
    EXPECT_EQ(history.current_label(), "");
    // The number equals the history's revision, but an empty history has no tip.
    EXPECT_FALSE(history.is_tip_at_revision(0));
    std::unique_ptr<ICanonicalCommand> a = std::make_unique<Step>("A");
    // A is pushed with a pair of texts and B without one. The texts belong to their step, so they
    // show up only once the undo makes A current.
    history.push(a, std::nullopt, std::pair<std::string, std::string>{"old", "new"});
    push(history, std::make_unique<Step>("B"));
    EXPECT_EQ(history.current_texts(), nullptr);
    history.undo(document);
    ASSERT_NE(history.current_texts(), nullptr);
    EXPECT_EQ(history.current_texts()->second, "new");
    EXPECT_EQ(history.current_command()->label(), "A");
    EXPECT_EQ(history.next_command()->label(), "B");
    // The revision matches, yet B is still waiting for a redo, so A is not the tip.
    EXPECT_FALSE(history.is_tip_at_revision(history.revision()));
}

}  // namespace
}  // namespace model::command
