/*
 * Tests commands that change a view's layout without touching the model: moving nodes, rerouting
 * edges, resetting the layout and locking. A command gets the old states when it is built, either
 * directly or from the document, and puts them back on revert. Merging lets successive drags
 * become one undo step, which is checked on the commands and then through the history. The rest
 * covers missing views, lock-seeded entries and the stacking order.
 */
#include "model/command/view_geometry_commands.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.hpp"
#include "model/command/command_history.hpp"

namespace model::command {
namespace {

using testing::small_document;
using testing::stored_node;

const View& view_of(const CanonicalDocument& document, const char* id) { return *document.find_view(id); }

TEST(ViewGeometryCommands, UndoExactlyAndDescribeThemselves) {
    struct Case {
        const char* label;
        std::string_view type_name;
        LayoutImpact impact;
        // Commands may read old states from the document, so they are built only after the case's
        // set-up.
        std::function<std::unique_ptr<ICanonicalCommand>(const CanonicalDocument&)> make;
    };
    const std::vector<Case> cases = {
        {"Move 2 node(s)", "move_nodes", LayoutImpact::Geometry,
         [](const CanonicalDocument& doc) {
             // c has no stored entry: undo takes its entry away again.
             NodeEntries before{{"a", doc.find_view("main")->layout.nodes.at("a")}};
             NodeEntries after{{"a", stored_node(7, 7)}, {"c", stored_node(9, 9)}};
             return std::make_unique<MoveNodesCommand>("main", before, after);
         }},
        {"Reroute 2 edge(s)", "set_edge_waypoints", LayoutImpact::Geometry,
         [](const CanonicalDocument& doc) {
             EdgeEntries after{{"r1", testing::stored_edge(3, 3)}, {"ghost", testing::stored_edge(4, 4)}};
             return std::make_unique<SetEdgeWaypointsCommand>("side", EdgeEntries{}, after,
                                                              std::unordered_set<std::string>{"r1", "ghost"}, doc);
         }},
        {"Reset layout", "reset_view_layout", LayoutImpact::Fields,
         [](const CanonicalDocument& doc) { return std::make_unique<ResetViewLayoutCommand>("main", doc, 0); }},
        {"Lock node", "toggle_lock", LayoutImpact::Fields,
         [](const CanonicalDocument&) { return std::make_unique<ToggleLockCommand>("main", "b", true); }},
        {"Unlock node", "toggle_lock", LayoutImpact::Fields,
         [](const CanonicalDocument&) { return std::make_unique<ToggleLockCommand>("main", "a", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanonicalDocument doc = small_document();
        // Without the lock, "Unlock node" would have nothing to undo. Version 3 differs from the 1
        // that a reset writes, so the undo check covers the version too.
        doc.find_mutable_view("main")->layout.nodes["a"].locked = true;
        doc.find_mutable_view("main")->layout.version = 3;
        auto command = c.make(doc);
        const std::string before = testing::yaml_of(doc);
        EXPECT_EQ(command->label(), c.label);
        EXPECT_EQ(command->type_name(), c.type_name);
        EXPECT_EQ(command->layout_impact(), c.impact);
        EXPECT_FALSE(command->edits_model());
        EXPECT_FALSE(command->requires_full_relayout());
        testing::expect_undoes_exactly(doc, *command);
        auto copy = command->clone();
        // expect_undoes_exactly leaves the command applied, which is what gives the copy something
        // to revert. The clone therefore has to carry the old states itself.
        copy->revert(doc);
        EXPECT_EQ(testing::yaml_of(doc), before);  // the copy holds the same states
    }
}

TEST(ViewGeometryCommands, MovesFoldOnlyOverTheSameStoredNodes) {
    const CanonicalDocument doc = small_document();
    const NodeLayout a = doc.find_view("main")->layout.nodes.at("a");
    const NodeLayout b = doc.find_view("main")->layout.nodes.at("b");
    // Merging needs the same view and the same nodes: fewer nodes or the view side is refused,
    // while different positions do not matter.
    const MoveNodesCommand both("main", {{"a", a}, {"b", b}}, {{"a", stored_node(1, 1)}, {"b", stored_node(2, 2)}});
    EXPECT_TRUE(both.can_merge(MoveNodesCommand("main", {{"a", a}, {"b", b}}, {{"a", a}, {"b", b}})));
    EXPECT_FALSE(both.can_merge(MoveNodesCommand("main", {{"a", a}}, {{"a", a}})));
    EXPECT_FALSE(both.can_merge(MoveNodesCommand("side", {{"a", a}, {"b", b}}, {{"a", a}, {"b", b}})));
    // A node without a stored entry keeps the move a step of its own.
    const MoveNodesCommand fresh("main", {{"a", a}}, {{"a", a}, {"c", a}});
    EXPECT_FALSE(fresh.can_merge(MoveNodesCommand("main", {{"a", a}}, {{"a", a}, {"c", a}})));
    EXPECT_EQ(fresh.affected_ids(), IdSet{"a"});
}

TEST(ViewGeometryCommands, TwoDragsOfTheSameNodesAreOneHistoryStep) {
    CanonicalDocument doc = small_document();
    const std::string before = testing::yaml_of(doc);
    CommandHistory history;
    const NodeEntries start{{"a", doc.find_view("main")->layout.nodes.at("a")},
                            {"b", doc.find_view("main")->layout.nodes.at("b")}};
    const NodeEntries middle{{"a", stored_node(1, 1)}, {"b", stored_node(2, 2)}};
    const NodeEntries end{{"a", stored_node(3, 3)}, {"b", stored_node(4, 4)}};
    for (const auto& [from, to] : {std::pair{start, middle}, std::pair{middle, end}}) {
        std::unique_ptr<ICanonicalCommand> move = std::make_unique<MoveNodesCommand>("main", from, to);
        // push takes the pointer by reference and may fold the command into the previous one, so
        // the move is applied first, while this loop still owns it.
        CommandHistory::apply_command(*move, doc);
        history.push(move);
    }
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.current_label(), "Move 2 node(s)");
    EXPECT_EQ(view_of(doc, "main").layout.nodes.at("a"), stored_node(3, 3));
    // The single step runs from start to end, so one undo skips the middle position (1, 1) and
    // returns to the first ones.
    history.undo(doc);
    EXPECT_EQ(testing::yaml_of(doc), before);
}

TEST(ViewGeometryCommands, WaypointChangesOfTheSameEdgesFold) {
    const CanonicalDocument doc = small_document();
    const SetEdgeWaypointsCommand first("main", {}, {{"r1", testing::stored_edge(0, 0)}}, {"r1"}, doc);
    // A rerouted edge affects the elements at its ends, here a and b for r1. An id without a
    // relationship, like gone below, affects none.
    EXPECT_EQ(first.affected_ids(), (IdSet{"a", "b"}));
    // The edges in the new entries decide the match; the differing fourth arguments, r1 against an
    // empty set, do not prevent it.
    EXPECT_TRUE(first.can_merge(SetEdgeWaypointsCommand("main", {}, {{"r1", {}}}, {}, doc)));
    EXPECT_FALSE(first.can_merge(SetEdgeWaypointsCommand("main", {}, {{"r2", {}}}, {}, doc)));
    EXPECT_TRUE(SetEdgeWaypointsCommand("main", {}, {{"gone", {}}}, {}, doc).affected_ids().empty());
}

TEST(ViewGeometryCommands, ResetKeepsLockedNodesWhenAsked) {
    for (const std::int32_t clear_all : {0, 1}) {
        CanonicalDocument doc = small_document();
        View& main = *doc.find_mutable_view("main");
        main.layout.nodes["a"].locked = true;
        main.layout.version = 4;
        // Built after the lock and the version are set, so that revert can bring back version 4.
        ResetViewLayoutCommand reset("main", doc, clear_all);
        reset.apply(doc);
        const View& after = view_of(doc, "main");
        // With 0 the locked a survives alone; with 1 the lock does not hold it back and no entry
        // is left.
        EXPECT_EQ(after.layout.nodes.size(), clear_all == 0 ? 1u : 0u);
        EXPECT_TRUE(after.layout.edges.empty());
        EXPECT_EQ(after.layout.version, 1);
        reset.revert(doc);
        EXPECT_EQ(view_of(doc, "main").layout, main.layout);
        EXPECT_EQ(doc.find_view("main")->layout.version, 4);
    }
}

TEST(ViewGeometryCommands, CommandsOnAMissingViewDoNothing) {
    CanonicalDocument doc = small_document();
    // The reset is built while main still exists, since it reads the layout; the removal then
    // leaves it a command whose view has vanished.
    ResetViewLayoutCommand reset("main", doc, 0);
    doc.remove_view("main");
    const std::string text = testing::yaml_of(doc);
    std::vector<std::unique_ptr<ICanonicalCommand>> commands;
    commands.push_back(std::make_unique<ResetViewLayoutCommand>(reset));
    commands.push_back(std::make_unique<MoveNodesCommand>("main", NodeEntries{}, NodeEntries{{"a", {}}}));
    commands.push_back(std::make_unique<ToggleLockCommand>("main", "a", true));
    for (auto& command : commands) {
        command->apply(doc);
        command->revert(doc);
        EXPECT_EQ(testing::yaml_of(doc), text) << command->label();
    }
}

TEST(ViewGeometryCommands, UnlockingASeededEntry) {
    struct Case {
        std::int32_t z_order;
        bool entry_stays;
    };
    // With z_order 0 the unlocked seeded entry is dropped. With 5 it stays to hold the stacking
    // order, but its position and size are cleared.
    for (const Case c : {Case{0, false}, Case{5, true}}) {
        CanonicalDocument doc = small_document();
        NodeLayout& entry = doc.find_mutable_view("main")->layout.nodes["a"];
        entry.locked = true;
        entry.lock_seeded = true;
        entry.z_order = c.z_order;
        // A copy is needed because entry refers into the map and dangles once apply erases the
        // node.
        const NodeLayout saved = entry;
        ToggleLockCommand unlock("main", "a", false);
        unlock.apply(doc);
        const auto& nodes = view_of(doc, "main").layout.nodes;
        ASSERT_EQ(nodes.count("a") != 0, c.entry_stays);
        if (c.entry_stays) {
            EXPECT_EQ(nodes.at("a").z_order, 5);
            EXPECT_FALSE(nodes.at("a").has_position);
            EXPECT_FALSE(nodes.at("a").has_size);
            EXPECT_EQ(nodes.at("a").x, 0.0f);
        }
        unlock.revert(doc);
        EXPECT_EQ(view_of(doc, "main").layout.nodes.at("a"), saved);
    }
}

TEST(ViewGeometryCommands, TopStackingOrderSkipsSeededEntries) {
    View view;
    EXPECT_EQ(top_node_z_order(view), 0);
    view.layout.nodes["a"].z_order = -3;
    // The result does not go below 0, so a highest value of -3 still gives 0.
    EXPECT_EQ(top_node_z_order(view), 0);
    view.layout.nodes["b"].z_order = 4;
    view.layout.nodes["c"].z_order = 9;
    // A computed entry is ignored, so the 9 of c loses to the 4 of b.
    view.layout.nodes["c"].origin = GeometryOrigin::Computed;
    EXPECT_EQ(top_node_z_order(view), 4);
}

}  // namespace
}  // namespace model::command
