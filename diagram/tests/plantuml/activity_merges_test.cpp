/*
 * Checks the pass that removes merge nodes an activity graph can do without, and the two helpers
 * behind it. The pass folds a loop's exit edge with the edge that continues from its merge, and
 * folds a merge into the next merge when a bare edge joins them. One helper decides whether an
 * exit and its continuation fit into a single edge, the other moves label and style onto the edge
 * that survives. Tests compare node names and edge ends before and after, list the merges that
 * must stay, and finish with random graphs.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "../graph/graph_builders.hpp"
#include "diagram/plantuml/activity_merges.hpp"

namespace diagram::plantuml {
namespace {

using diagram::testing::add_group;
using diagram::testing::add_link;
using diagram::testing::add_named;
using diagram::testing::add_role;

// Returns the id, not a pointer, because ids stay valid while the pass erases nodes and edges.
std::uint32_t add_labelled(DiagramGraph& g, std::uint32_t from, std::uint32_t to, EdgeBranch branch,
                           std::string label) {
    const auto id = add_link(g, from, to, branch);
    g.find_edge_mut(id)->label = std::move(label);
    return id;
}

// Names come in storage order, so a comparison also shows that the remaining nodes keep their
// relative order.
std::vector<std::string> node_names(const DiagramGraph& g) {
    std::vector<std::string> names;
    for (const DiagramNode& n : g.nodes) names.push_back(n.name);
    return names;
}

// "from->to" by node names, in edge order.
std::vector<std::string> edge_pairs(const DiagramGraph& g) {
    std::vector<std::string> pairs;
    for (const DiagramEdge& e : g.edges) {
        const DiagramNode* from = g.find_node(e.from);
        const DiagramNode* to = g.find_node(e.to);
        // An end that names no node is printed as its number, which keeps dangling edges visible
        // in the comparison.
        pairs.push_back((from ? from->name : std::to_string(e.from)) + "->" + (to ? to->name : std::to_string(e.to)));
    }
    return pairs;
}

using Names = std::vector<std::string>;

TEST(ActivityMergesTest, WhileAtTheEndLosesItsExitMergeAndKeepsTheLabel) {
    DiagramGraph g;
    const auto loop = add_role(g, "while_0", ActivityRole::WhileCond);
    const auto body = add_named(g, "body");
    const auto merge = add_role(g, "merge_1", ActivityRole::Merge);
    add_labelled(g, loop, body, EdgeBranch::Yes, "yes");
    add_link(g, body, loop, EdgeBranch::BackEdge);
    // The merge's only input is this exit and nothing leaves it. Both can go, provided the label
    // "no" finds another home.
    add_labelled(g, loop, merge, EdgeBranch::No, "no");
    simplify_activity_merges(g);
    // The extra parentheses around the braced list are needed: without them the preprocessor would
    // split the macro's arguments at the commas.
    EXPECT_EQ(node_names(g), (Names{"while_0", "body"}));
    EXPECT_EQ(edge_pairs(g), (Names{"while_0->body", "body->while_0"}));
    // With the exit edge gone, its label is kept on the loop node itself.
    EXPECT_EQ(g.find_node(loop)->loop_exit_label(), "no");
    EXPECT_EQ(g.find_node(merge), nullptr);
    EXPECT_EQ(g.find_node_by_name("merge_1"), nullptr);
}

TEST(ActivityMergesTest, LoopThenActionFoldsTheContinuationIntoTheExit) {
    DiagramGraph g;
    const auto loop = add_role(g, "while_0", ActivityRole::WhileCond);
    const auto merge = add_role(g, "merge_1", ActivityRole::Merge);
    const auto next = add_named(g, "next");
    const auto exit = add_labelled(g, loop, merge, EdgeBranch::No, "no");
    // The continuation gets a label, a colour, a line style, a width and two strokes, so that a
    // field lost in the fold shows up below.
    const auto on = add_labelled(g, merge, next, EdgeBranch::None, "done");
    g.find_edge_mut(on)->color = {1, 0, 0, 1};
    g.find_edge_mut(on)->line_style = model::LineStyle::Dashed;
    g.find_edge_mut(on)->width = 2.0f;
    g.find_edge_mut(on)->ensure_activity_info().strokes.resize(2);
    simplify_activity_merges(g);
    EXPECT_EQ(edge_pairs(g), (Names{"while_0->next"}));
    // The exit edge survives under its own id and now ends at next; the continuation is the one
    // removed. It keeps its own label "no" and its branch, takes "done" as its arrow label, and
    // adopts the continuation's style.
    const DiagramEdge& e = *g.find_edge(exit);
    EXPECT_EQ(e.label, "no");
    EXPECT_EQ(e.arrow_label(), "done");
    EXPECT_EQ(e.branch(), EdgeBranch::No);
    EXPECT_EQ(e.color.r, 1.0f);
    EXPECT_EQ(e.line_style, model::LineStyle::Dashed);
    EXPECT_EQ(e.width, 2.0f);
    EXPECT_EQ(e.strokes().size(), 2u);
}

TEST(ActivityMergesTest, TwoStyledEdgesKeepTheMerge) {
    DiagramGraph g;
    const auto loop = add_role(g, "while_0", ActivityRole::WhileCond);
    const auto merge = add_role(g, "merge_1", ActivityRole::Merge);
    const auto next = add_named(g, "next");
    const auto exit = add_link(g, loop, merge, EdgeBranch::No);
    const auto on = add_link(g, merge, next);
    // One edge can carry only one style. Blue before the merge and red after it cannot both
    // survive a fold, so the merge stays.
    g.find_edge_mut(exit)->color = {0, 0, 1, 1};
    g.find_edge_mut(on)->color = {1, 0, 0, 1};
    simplify_activity_merges(g);
    EXPECT_EQ(node_names(g), (Names{"while_0", "merge_1", "next"}));
}

TEST(ActivityMergesTest, KeptMerges) {
    struct Case {
        const char* what;
        void (*build)(DiagramGraph&);
    };
    const std::vector<Case> cases{
        {"a repeat's merge reached by a break",
         [](DiagramGraph& g) {
             // Two flows meet in this merge, the repeat's exit and the break. The pair of exit and
             // onward edge would pass edge_pair_is_plain, since a plain continuation is accepted
             // there even with breaks, so another rule of the pass keeps this merge.
             const auto body = add_named(g, "body");
             const auto cond = add_role(g, "repeat_1", ActivityRole::RepeatCond);
             const auto merge = add_role(g, "merge_2", ActivityRole::Merge);
             const auto next = add_named(g, "next");
             add_link(g, body, cond);
             add_link(g, cond, body, EdgeBranch::BackEdge);
             add_link(g, cond, merge, EdgeBranch::No);
             add_link(g, body, merge, EdgeBranch::Break);
             add_link(g, merge, next);
         }},
        {"a while's merge with a break and no further edge",
         [](DiagramGraph& g) {
             // Nothing follows the merge, so without it the break would have no node to lead to.
             const auto cond = add_role(g, "while_1", ActivityRole::WhileCond);
             const auto body = add_named(g, "body");
             const auto merge = add_role(g, "merge_2", ActivityRole::Merge);
             add_link(g, cond, body, EdgeBranch::Yes);
             add_link(g, body, merge, EdgeBranch::Break);
             add_link(g, cond, merge, EdgeBranch::No);
         }},
        {"a merge that leads straight back to its loop",
         [](DiagramGraph& g) {
             // Folding would make an edge that leaves the loop condition and ends at the same
             // condition.
             const auto cond = add_role(g, "while_1", ActivityRole::WhileCond);
             const auto merge = add_role(g, "merge_2", ActivityRole::Merge);
             add_link(g, cond, merge, EdgeBranch::No);
             add_link(g, merge, cond);
         }},
        {"a styled exit into a merge that ends the flow",
         [](DiagramGraph& g) {
             // Removing a merge at the end of the flow removes the exit edge too. The loop node
             // can keep a label, but the dotted line would be lost.
             const auto cond = add_role(g, "while_1", ActivityRole::WhileCond);
             const auto merge = add_role(g, "merge_2", ActivityRole::Merge);
             const auto exit = add_link(g, cond, merge, EdgeBranch::No);
             g.find_edge_mut(exit)->line_style = model::LineStyle::Dotted;
         }},
        {"a merge with a second plain input",
         [](DiagramGraph& g) {
             // The second input comes from an ordinary node, neither a loop exit nor a break, so
             // the merge still joins two separate flows.
             const auto cond = add_role(g, "while_1", ActivityRole::WhileCond);
             const auto other = add_named(g, "other");
             const auto merge = add_role(g, "merge_2", ActivityRole::Merge);
             add_link(g, cond, merge, EdgeBranch::No);
             add_link(g, other, merge);
         }},
        {"a merge named by an if with only an exit edge in",
         [](DiagramGraph& g) {
             // The if refers to its merge by name. Removing the merge would leave that name
             // pointing at nothing, even though no edge comes from the if.
             DiagramNode cond;
             cond.name = "if_0";
             cond.ensure_activity_info().role = ActivityRole::IfCond;
             cond.ensure_activity_info().merge_id = "merge_2";
             g.add_node(std::move(cond));
             const auto loop = add_role(g, "while_1", ActivityRole::WhileCond);
             const auto merge = add_role(g, "merge_2", ActivityRole::Merge);
             add_link(g, loop, merge, EdgeBranch::No);
         }},
        {"merges joined by an edge styled only by arrow copies",
         [](DiagramGraph& g) {
             // Folding one merge into the next drops the edge between them, so anything drawn on
             // that edge keeps both merges. Here that is a single stroke and nothing else.
             const auto a = add_named(g, "a");
             const auto m1 = add_role(g, "merge_1", ActivityRole::Merge);
             const auto m2 = add_role(g, "merge_2", ActivityRole::Merge);
             add_link(g, a, m1);
             const auto join = add_link(g, m1, m2);
             g.find_edge_mut(join)->ensure_activity_info().strokes.emplace_back();
         }},
        {"merges joined by an edge with a thickness",
         [](DiagramGraph& g) {
             // A width is also something the dropped edge would take with it.
             const auto a = add_named(g, "a");
             const auto m1 = add_role(g, "merge_1", ActivityRole::Merge);
             const auto m2 = add_role(g, "merge_2", ActivityRole::Merge);
             add_link(g, a, m1);
             g.find_edge_mut(add_link(g, m1, m2))->width = 3.0f;
         }},
        {"merges joined by a labelled edge",
         [](DiagramGraph& g) {
             // The label "on" sits on the joining edge and would disappear with it.
             const auto m1 = add_role(g, "merge_1", ActivityRole::Merge);
             const auto m2 = add_role(g, "merge_2", ActivityRole::Merge);
             add_labelled(g, m1, m2, EdgeBranch::None, "on");
         }},
        {"a merge whose only edge loops back to itself",
         [](DiagramGraph& g) {
             // The next merge is the node itself, so there is nothing else to fold it into.
             const auto m1 = add_role(g, "merge_1", ActivityRole::Merge);
             add_link(g, m1, m1);
         }},
        {"no merge at all",
         [](DiagramGraph& g) {
             // The exit already leads straight to an action, so there is no merge for the pass to
             // consider.
             const auto cond = add_role(g, "while_1", ActivityRole::WhileCond);
             const auto next = add_named(g, "next");
             add_link(g, cond, next, EdgeBranch::No);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramGraph g;
        c.build(g);
        // Both lists are taken before the index is cleared, because edge_pairs looks nodes up by
        // id.
        const Names names = node_names(g);
        const Names edges = edge_pairs(g);
        // A graph left alone is not even re-indexed.
        g.node_index.clear();
        simplify_activity_merges(g);
        EXPECT_EQ(node_names(g), names);
        // The index is still empty, so the pass made no change and did not rebuild it. After a
        // real change, lookups work straight away, as the tests above rely on.
        EXPECT_TRUE(g.node_index.empty());
        // Restores the index so that edge_pairs can find nodes again.
        g.rebuild_indexes();
        EXPECT_EQ(edge_pairs(g), edges);
    }
}

TEST(ActivityMergesTest, ExitIntoABackEdgeBecomesTheBackEdge) {
    DiagramGraph g;
    const auto outer = add_role(g, "while_0", ActivityRole::WhileCond);
    const auto inner = add_role(g, "while_1", ActivityRole::WhileCond);
    const auto merge = add_role(g, "merge_2", ActivityRole::Merge);
    add_link(g, outer, inner, EdgeBranch::Yes);
    const auto exit = add_link(g, inner, merge, EdgeBranch::No);
    // The merge after the inner loop leads back to the outer loop, not to the loop it belongs to.
    // That is why this fold is allowed, while a merge leading back to its own loop is kept.
    add_link(g, merge, outer, EdgeBranch::BackEdge);
    simplify_activity_merges(g);
    EXPECT_EQ(node_names(g), (Names{"while_0", "while_1"}));
    EXPECT_EQ(edge_pairs(g), (Names{"while_0->while_1", "while_1->while_0"}));
    // The inner loop's exit edge now closes the outer loop, so it must take over the BackEdge
    // branch. Left as No, the outer loop would no longer have a back edge.
    EXPECT_EQ(g.find_edge(exit)->branch(), EdgeBranch::BackEdge);

    // With a label on the back edge the merge stays.
    DiagramGraph kept;
    const auto o = add_role(kept, "while_0", ActivityRole::WhileCond);
    const auto i = add_role(kept, "while_1", ActivityRole::WhileCond);
    const auto m = add_role(kept, "merge_2", ActivityRole::Merge);
    add_link(kept, i, m, EdgeBranch::No);
    // Adopting a back edge carries over its branch but not its label, so folding here would lose
    // "again".
    add_labelled(kept, m, o, EdgeBranch::BackEdge, "again");
    simplify_activity_merges(kept);
    EXPECT_EQ(kept.nodes.size(), 3u);
}

TEST(ActivityMergesTest, ChainOfMergesFoldsIntoTheLast) {
    DiagramGraph g;
    const auto a = add_named(g, "a");
    const auto b = add_named(g, "b");
    const auto m1 = add_role(g, "merge_1", ActivityRole::Merge);
    const auto m2 = add_role(g, "merge_2", ActivityRole::Merge);
    const auto m3 = add_role(g, "merge_3", ActivityRole::Merge);
    const auto c = add_named(g, "c");
    add_link(g, a, m1);
    add_link(g, b, m1);
    const auto join = add_link(g, m1, m2);
    g.find_edge_mut(join)->ensure_activity_info();  // an empty payload is no style
    add_link(g, c, m2);
    add_link(g, m2, m3);
    const auto group = add_group(g, "grp");
    // The group lists all three merges and an id that names no node. Folded merges must leave the
    // list, while the unknown id stays where it was.
    g.find_subgraph_mut(group)->members = {a, m1, 555, m2, m3};
    simplify_activity_merges(g);
    EXPECT_EQ(node_names(g), (Names{"a", "b", "merge_3", "c"}));
    // All flows are redirected to the end of the chain: a and b reach merge_3 through two folds, c
    // through one. The edges between the merges are gone.
    EXPECT_EQ(edge_pairs(g), (Names{"a->merge_3", "b->merge_3", "c->merge_3"}));
    EXPECT_EQ(g.subgraphs[0].members, (std::vector<std::uint32_t>{a, 555, m3}));
    // Ids stay; the counters do not move.
    EXPECT_EQ(g.find_node_by_name("merge_3")->id, m3);
    // Six nodes took the ids 1 to 6, so the next free id is still 7 after two of them were
    // removed.
    EXPECT_EQ(g.next_node_id, 7u);
}

TEST(ActivityMergesTest, ChainRenamesTheMergeNameOfTheIf) {
    DiagramGraph g;
    DiagramNode cond;
    cond.name = "if_0";
    cond.ensure_activity_info().role = ActivityRole::IfCond;
    // The if names merge_1, which the pass is about to fold into merge_2.
    cond.ensure_activity_info().merge_id = "merge_1";
    const auto if_id = g.add_node(std::move(cond));
    const auto a = add_named(g, "a");
    const auto m1 = add_role(g, "merge_1", ActivityRole::Merge);
    const auto m2 = add_role(g, "merge_2", ActivityRole::Merge);
    const auto loop = add_role(g, "while_3", ActivityRole::WhileCond);
    add_link(g, if_id, a, EdgeBranch::Yes);
    add_link(g, a, m1);
    add_link(g, if_id, m1, EdgeBranch::No);
    add_link(g, m1, m2);
    add_link(g, loop, m2, EdgeBranch::No);
    simplify_activity_merges(g);
    EXPECT_EQ(node_names(g), (Names{"if_0", "a", "merge_2", "while_3"}));
    // The name has to follow the fold; otherwise the if would refer to a node that is gone.
    EXPECT_EQ(g.find_node(if_id)->activity_text(), "merge_2");
    // merge_2 now gathers the if's flows, so the loop's exit still ends there.
    EXPECT_NE(g.find_node(m2), nullptr);
}

TEST(ActivityMergesTest, ExitIntoAnUnknownTargetKeepsThatId) {
    DiagramGraph g;
    const auto loop = add_role(g, "while_0", ActivityRole::WhileCond);
    const auto merge = add_role(g, "merge_1", ActivityRole::Merge);
    const auto exit = add_link(g, loop, merge, EdgeBranch::No);
    // The merge continues to an id that no node has, and the last edge comes from another such id.
    add_link(g, merge, 999);
    add_link(g, 888, loop);
    simplify_activity_merges(g);
    EXPECT_EQ(g.nodes.size(), 1u);
    ASSERT_EQ(g.edges.size(), 2u);
    // The exit takes over the target as it is, even though no node answers to 999. The edge from
    // 888 has nothing to do with the merge and is left unchanged.
    EXPECT_EQ(g.find_edge(exit)->to, 999u);
    EXPECT_EQ(g.edges[1].from, 888u);
}

TEST(ActivityMergesTest, LongChainOfMerges) {
    constexpr int kMerges = 10000;
    DiagramGraph g;
    const auto start = add_named(g, "start");
    // Each merge hangs on the one before it, so 9999 folds are needed to bring the edge from start
    // to the last merge.
    std::uint32_t previous = start;
    for (int i = 0; i < kMerges; ++i) {
        const auto m = add_role(g, "merge_" + std::to_string(i), ActivityRole::Merge);
        add_link(g, previous, m);
        previous = m;
    }
    const auto end = add_named(g, "end");
    add_link(g, previous, end);
    simplify_activity_merges(g);
    // The last merge stays: its edge leads to an action, not a merge.
    EXPECT_EQ(node_names(g), (Names{"start", "merge_9999", "end"}));
    EXPECT_EQ(edge_pairs(g), (Names{"start->merge_9999", "merge_9999->end"}));
}

TEST(ActivityMergesTest, EdgePairIsPlain) {
    DiagramEdge plain_exit;
    // The exit leaves node 1, so the row with target 1 below stands for a continuation that
    // returns to the loop it came from.
    plain_exit.from = 1;
    DiagramEdge styled_exit = plain_exit;
    styled_exit.color = {1, 0, 0, 1};
    DiagramEdge plain_next;
    DiagramEdge styled_next;
    styled_next.line_style = model::LineStyle::Dashed;
    DiagramEdge back;
    back.ensure_activity_info().branch = EdgeBranch::BackEdge;
    DiagramEdge labelled_back = back;
    labelled_back.label = "again";
    DiagramEdge yes;
    yes.ensure_activity_info().branch = EdgeBranch::Yes;

    struct Case {
        const char* what;
        const DiagramEdge* exit;
        const DiagramEdge* next;
        // The target is passed on its own and not taken from the continuation, whose own end is
        // not set in these edges.
        std::uint32_t target;
        bool breaks;
        bool plain;
    };
    // Without a continuation the exit must be unstyled and there may be no breaks. A continuation
    // without a branch may have breaks, but must not return to node 1, and only one of the two
    // edges may be styled. A plain back edge is accepted even after a styled exit, but not with
    // breaks or a label. A continuation with the branch Yes is refused.
    const std::vector<Case> cases{
        {"no continuation, breaks", &plain_exit, nullptr, 0, true, false},
        {"no continuation, plain exit", &plain_exit, nullptr, 0, false, true},
        {"no continuation, styled exit", &styled_exit, nullptr, 0, false, false},
        {"back into the loop", &plain_exit, &plain_next, 1, false, false},
        {"plain continuation", &styled_exit, &plain_next, 5, true, true},
        {"styled continuation, plain exit", &plain_exit, &styled_next, 5, false, true},
        {"both styled", &styled_exit, &styled_next, 5, false, false},
        {"plain back edge", &styled_exit, &back, 5, false, true},
        {"back edge with breaks", &plain_exit, &back, 5, true, false},
        {"labelled back edge", &plain_exit, &labelled_back, 5, false, false},
        {"another branch", &plain_exit, &yes, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(edge_pair_is_plain(*c.exit, c.next, c.target, c.breaks), c.plain);
    }
}

TEST(ActivityMergesTest, AdoptLabelAndStyle) {
    DiagramEdge exit;
    exit.label = "no";
    exit.color = {0, 0, 1, 1};
    exit.ensure_activity_info().branch = EdgeBranch::No;
    // This label belongs to the exit edge and must survive taking over the other edge's values.
    exit.activity_info->repeat_is_label = "kept";
    DiagramEdge plain;
    plain.label = "then";
    adopt_edge_label_and_style(exit, plain);
    // The continuation's label goes to the arrow label, so the exit's own label "no" is not
    // overwritten.
    EXPECT_EQ(exit.arrow_label(), "then");
    EXPECT_EQ(exit.repeat_is_label(), "kept");
    EXPECT_EQ(exit.color.b, 1.0f);  // a plain continuation leaves the style

    // For a back edge only the branch is taken over. The arrow label from the first call stays,
    // and the text "ignored" turns up nowhere, in line with edge_pair_is_plain, which turns down a
    // labelled back edge.
    DiagramEdge back;
    back.label = "ignored";
    back.ensure_activity_info().branch = EdgeBranch::BackEdge;
    adopt_edge_label_and_style(exit, back);
    EXPECT_EQ(exit.branch(), EdgeBranch::BackEdge);
    EXPECT_EQ(exit.arrow_label(), "then");
    EXPECT_EQ(exit.label, "no");
}

}  // namespace
}  // namespace diagram::plantuml

namespace diagram::plantuml {
namespace {

// Random graphs of merges, loop conditions, actions, breaks, back edges and
// dangling ids: the pass ends, removes only merges, and leaves every edge
// ending at a live node or at an id that named no node before.
TEST(ActivityMergesTest, RandomGraphsStayConsistent) {
    // A fixed seed makes failures repeatable. The sequence of mt19937 is set by the C++ standard,
    // and the numbers are reduced with a plain remainder instead of a library distribution, whose
    // results may differ between implementations.
    std::mt19937 random(20241229);
    // Three of the seven entries are merges, so merges next to each other and chains of them come
    // up often.
    const ActivityRole roles[] = {ActivityRole::Merge, ActivityRole::Merge,     ActivityRole::Merge,
                                  ActivityRole::WhileCond, ActivityRole::RepeatCond, ActivityRole::IfCond,
                                  ActivityRole::None};
    const EdgeBranch branches[] = {EdgeBranch::None, EdgeBranch::None, EdgeBranch::No,
                                   EdgeBranch::Break, EdgeBranch::BackEdge, EdgeBranch::Yes};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        DiagramGraph g;
        // Gives 2 to 31 nodes.
        const int count = 2 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            DiagramNode n;
            n.name = "n" + std::to_string(i);
            ActivityNodeInfo& info = n.ensure_activity_info();
            info.role = roles[random() % std::size(roles)];
            // The name may belong to any node, merge or not, even to the if itself. The pass has
            // to cope with names that do not lead to a merge.
            if (info.role == ActivityRole::IfCond) info.merge_id = "n" + std::to_string(random() % count);
            g.add_node(std::move(n));
        }
        const int edges = static_cast<int>(random() % (2 * count));
        for (int e = 0; e < edges; ++e) {
            // Node ids run from 1 to count, and the draw from 0 to count + 1, so both ends of the
            // range dangle. With 5 nodes it yields 0 to 6, of which 0 and 6 name no node.
            const auto from = static_cast<std::uint32_t>(random() % (count + 2));
            const auto to = static_cast<std::uint32_t>(random() % (count + 2));
            const auto id = add_link(g, from, to, branches[random() % std::size(branches)]);
            // About one edge in five gets a colour, so that some folds are refused because of
            // style.
            if (random() % 5 == 0) g.find_edge_mut(id)->color = {1, 0, 0, 1};
        }
        const auto group = add_group(g, "grp");
        for (const DiagramNode& n : g.nodes) g.find_subgraph_mut(group)->members.push_back(n.id);
        // At most 31 nodes exist, so 999 never names one. Unlike the ids of removed merges, it has
        // to stay in the group.
        g.find_subgraph_mut(group)->members.push_back(999);

        // The copy is needed to tell an id that dangled from the start from one whose node the
        // pass removed.
        const DiagramGraph before = g;
        simplify_activity_merges(g);
        std::unordered_set<std::uint32_t> live;
        for (const DiagramNode& n : g.nodes) live.insert(n.id);
        for (const DiagramNode& n : before.nodes) {
            if (!live.contains(n.id)) {
                EXPECT_EQ(n.activity_role(), ActivityRole::Merge) << n.name;
            }
        }
        for (const DiagramEdge& e : g.edges) {
            // An edge may end at a missing node only if that id was already missing before the
            // pass. An edge still aimed at a removed merge fails here.
            EXPECT_TRUE(live.contains(e.to) || before.find_node(e.to) == nullptr) << e.id;
            EXPECT_TRUE(live.contains(e.from) || before.find_node(e.from) == nullptr) << e.id;
        }
        for (std::uint32_t member : g.subgraphs[0].members) {
            EXPECT_TRUE(live.contains(member) || member == 999u);
        }
        // Every node was a member, along with 999, so the list must be exactly one longer than the
        // remaining nodes. A removed merge left in it, or a live node dropped from it, would
        // change the count.
        EXPECT_EQ(g.subgraphs[0].members.size(), g.nodes.size() + 1);
        // Comparing addresses shows that the index points at each node's present position, which
        // shifts when nodes before it are erased.
        for (const DiagramNode& n : g.nodes) EXPECT_EQ(g.find_node(n.id), &n);
    }
}

}  // namespace
}  // namespace diagram::plantuml
