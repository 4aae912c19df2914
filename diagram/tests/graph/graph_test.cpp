/*
 * Checks how DiagramGraph stores nodes, edges and subgraphs and keeps its indexes in step with
 * them. Records lie in vectors; one set of indexes leads from an id to a position, another from a
 * name to an id. Adding and removing through the graph updates the indexes, while edits made
 * directly in a record need rebuild_indexes(). The removal tests therefore check the indexes as a
 * whole after changes, and others cover subgraph parents, text formats and copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/graph.hpp"
#include "graph_builders.hpp"

namespace diagram {
namespace {

using testing::add_group;
using testing::add_link;
using testing::add_named;

// Every index entry must point at a record with that id or name.
void expect_indexes_consistent(const DiagramGraph& g) {
    // Equal sizes matter as much as the lookups: if each record is found at its own position and
    // the counts agree, no entry of a removed record is left over. A failed ASSERT leaves this
    // helper but not the calling test.
    ASSERT_EQ(g.node_index.size(), g.nodes.size());
    for (std::size_t p = 0; p < g.nodes.size(); ++p) {
        auto it = g.node_index.find(g.nodes[p].id);
        ASSERT_NE(it, g.node_index.end());
        EXPECT_EQ(it->second, p);
    }
    ASSERT_EQ(g.edge_index.size(), g.edges.size());
    for (std::size_t p = 0; p < g.edges.size(); ++p) EXPECT_EQ(g.edge_index.at(g.edges[p].id), p);
    // Names are checked from the index to the node alone, since unnamed nodes have no entry and of
    // several nodes with one name a single one is listed.
    for (const auto& [name, id] : g.node_name_index) {
        const DiagramNode* n = g.find_node(id);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_EQ(n->name, name);
    }
}

// Nodes, edges and subgraphs count separately, so the first of each gets id 1.
TEST(DiagramGraphIds, SequencesAreIndependentAndStartAtOne) {
    DiagramGraph g;
    EXPECT_EQ(add_named(g, "a"), 1u);
    EXPECT_EQ(add_link(g, 1, 9), 1u);
    EXPECT_EQ(add_group(g, "s"), 1u);
    EXPECT_EQ(add_link(g, 1, 1), 2u);
    EXPECT_EQ(add_named(g, "b"), 2u);
    EXPECT_EQ(g.next_node_id, 3u);
}

// The name is long because short strings usually sit inside the string object, where a move copies
// characters instead of handing over a buffer. Reading n afterwards is intended: its name must be
// empty.
TEST(DiagramGraphIds, AddMovesTheRecordIn) {
    DiagramGraph g;
    DiagramNode n;
    n.name = "a long enough name to leave the small buffer";
    n.label = "label";
    std::uint32_t id = g.add_node(std::move(n));
    EXPECT_TRUE(n.name.empty());
    EXPECT_EQ(g.find_node(id)->label, "label");
}

// An unnamed node is left out of the name index but can still be found by id.
TEST(DiagramGraphLookup, NullForIdZeroEmptyNameAndUnknownKeys) {
    DiagramGraph g;
    std::uint32_t unnamed = add_named(g, "");
    add_link(g, 1, 2);
    EXPECT_EQ(g.find_node(0), nullptr);
    EXPECT_EQ(g.find_edge(0), nullptr);
    EXPECT_EQ(g.find_node(99), nullptr);
    EXPECT_EQ(g.find_node_by_name(""), nullptr);
    EXPECT_EQ(g.find_node_by_name("nobody"), nullptr);
    ASSERT_NE(g.find_node(unnamed), nullptr);
    EXPECT_TRUE(g.node_name_index.empty());
    const DiagramEdge* e = g.find_edge(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->to, 2u);  // dangling end kept as written
}

// The name leads to the record added last, while the older one stays in the graph under its own
// id. Subgraphs follow the same rule.
TEST(DiagramGraphLookup, NewestNameWins) {
    DiagramGraph g;
    std::uint32_t first = add_named(g, "dup");
    std::uint32_t second = add_named(g, "dup");
    EXPECT_NE(first, second);
    EXPECT_EQ(g.nodes.size(), 2u);
    EXPECT_EQ(g.find_node_by_name(std::string_view("dup"))->id, second);

    add_group(g, "lane");
    std::uint32_t lane2 = add_group(g, "lane");
    EXPECT_EQ(g.find_subgraph_by_name("lane")->id, lane2);
    EXPECT_TRUE(g.has_subgraph_named("lane"));
    EXPECT_FALSE(g.has_subgraph_named(""));
    EXPECT_EQ(g.build_subgraph_name_map().at("lane"), lane2);
}

// The pointers lead to the stored records themselves. Labels are not index keys, so no rebuild is
// needed here; a changed name would need one.
TEST(DiagramGraphLookup, MutableLookupsChangeTheStoredRecord) {
    DiagramGraph g;
    add_named(g, "a");
    add_link(g, 1, 1);
    g.find_node_by_name_mut("a")->label = "A";
    g.find_edge_mut(1)->label = "loop";
    EXPECT_EQ(g.nodes[0].label, "A");
    EXPECT_EQ(g.edges[0].label, "loop");
}

struct ParentCase {
    const char* what;
    std::uint32_t child;
    std::uint32_t parent;
    bool set;
};

class SubgraphParent : public ::testing::TestWithParam<ParentCase> {};

// Subgraphs 1 > 2 > 3 nested, 4 alone.
TEST_P(SubgraphParent, SetsOnlyLinksThatKeepTheTreeATree) {
    DiagramGraph g;
    add_group(g, "a");
    add_group(g, "b", 1);
    add_group(g, "c", 2);
    add_group(g, "d");
    const ParentCase& c = GetParam();
    // The parents are recorded first, here 0, 1, 2, 0, so that a refused call can be shown to
    // change nothing and an accepted one to change the child alone.
    std::vector<std::uint32_t> before;
    for (const auto& s : g.subgraphs) before.push_back(s.parent_id);
    EXPECT_EQ(g.set_subgraph_parent(c.child, c.parent), c.set) << c.what;
    for (std::size_t i = 0; i < g.subgraphs.size(); ++i) {
        std::uint32_t expected = (c.set && g.subgraphs[i].id == c.child) ? c.parent : before[i];
        EXPECT_EQ(g.subgraphs[i].parent_id, expected) << c.what << " subgraph " << i + 1;
    }
}

// A child must exist, but a parent need not: 77 is stored as given, and 0 detaches. Moves that
// would close a loop are refused. For the deep cycle, going up from 3 passes 2 and reaches 1, the
// very child to be moved.
INSTANTIATE_TEST_SUITE_P(Cases, SubgraphParent,
                         ::testing::Values(ParentCase{"self", 3, 3, false},
                                           ParentCase{"missing child", 9, 2, false},
                                           ParentCase{"plain", 4, 3, true},
                                           ParentCase{"detach", 3, 0, true},
                                           ParentCase{"missing parent", 4, 77, true},
                                           ParentCase{"direct cycle", 2, 3, false},
                                           ParentCase{"deep cycle", 1, 3, false}));

// Going up from 1 leads to 2 and back to 1, never to 0 or to the child 3. The search has to end on
// its own and accept the link, since 3 is not part of the loop.
TEST(SubgraphParentTest, TerminatesOnLoopsAlreadyInTheData) {
    DiagramGraph g;
    add_group(g, "a", 2);
    add_group(g, "b", 1);  // 1 and 2 already loop, as a document may say
    add_group(g, "c");
    EXPECT_TRUE(g.set_subgraph_parent(3, 1));
    EXPECT_EQ(g.find_subgraph(3)->parent_id, 1u);
}

// State 2 is a framed subgraph, 1 a name the graph does not know, and 0 an empty name or a
// subgraph without a frame. A concurrency lane counts as unframed even with its framed flag set.
TEST(DiagramGraphFrames, FrameStateByName) {
    DiagramGraph g;
    DiagramSubgraph framed;
    framed.name = "framed";
    framed.framed = 1;
    g.add_subgraph(std::move(framed));
    DiagramSubgraph lane;
    lane.name = "lane";
    lane.framed = 1;
    lane.kind = SubgraphKind::ConcurrencyLane;
    g.add_subgraph(std::move(lane));
    add_group(g, "bare");
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"never", 1}, {"framed", 2}, {"lane", 0}, {"bare", 0},
    };
    for (const auto& [name, state] : cases) EXPECT_EQ(g.subgraph_frame_state(name), state) << name;
    EXPECT_FALSE(g.find_subgraph_by_name("lane")->is_framed());
    EXPECT_TRUE(g.find_subgraph_by_name("framed")->is_framed());
}

TEST(DiagramGraphFrames, KindNames) {
    EXPECT_EQ(subgraph_kind_name(SubgraphKind::ConcurrencyLane), "concurrency-lane");
    EXPECT_EQ(subgraph_kind_name(SubgraphKind::OrthogonalCategory), "orthogonal-category");
    EXPECT_EQ(subgraph_kind_name(static_cast<SubgraphKind>(7)), "");
    EXPECT_EQ(parse_subgraph_kind("orthogonal-category"), SubgraphKind::OrthogonalCategory);
    EXPECT_EQ(parse_subgraph_kind("Concurrency-Lane"), SubgraphKind::Plain);
    EXPECT_EQ(parse_subgraph_kind(""), SubgraphKind::Plain);
}

// A plain edge keeps the default format except for MermaidClass and MermaidState, which become
// MermaidEr. A markdown edge gives MermaidEr and a markdown node MermaidClass for each default in
// the table.
TEST(DiagramGraphFormats, EffectiveTextFormat) {
    DiagramEdge plain, md;
    md.is_markdown = 1;
    DiagramNode node;
    node.is_markdown = 1;
    using enum LabelTextFormat;
    struct Case {
        LabelTextFormat def, plain_edge, md_edge;
    } cases[] = {{Plain, Plain, MermaidEr},         {Creole, Creole, MermaidEr},
                 {Markdown, Markdown, MermaidEr},   {MermaidClass, MermaidEr, MermaidEr},
                 {MermaidEr, MermaidEr, MermaidEr}, {MermaidState, MermaidEr, MermaidEr}};
    for (const Case& c : cases) {
        EXPECT_EQ(plain.effective_text_format(c.def), c.plain_edge) << int(c.def);
        EXPECT_EQ(md.effective_text_format(c.def), c.md_edge) << int(c.def);
        EXPECT_EQ(node.effective_text_format(c.def), MermaidClass);
        EXPECT_EQ(DiagramNode{}.effective_text_format(c.def), c.def);
    }
}

// A nonzero override replaces the container value.
TEST(DiagramGraphFormats, ContainerOverride) {
    DiagramNode n;
    n.container = 1;
    EXPECT_EQ(n.is_container(), 1);
    n.container_override = 2;
    EXPECT_EQ(n.is_container(), 2);
}

TEST(DiagramGraphMisc, BarNodes) {
    DiagramGraph g;
    add_named(g, "a");
    EXPECT_FALSE(g.has_bar_node());
    add_named(g, "b", model::NodeShape::Bar);
    EXPECT_TRUE(g.has_bar_node());
}

// Changes to the details of the copy must not reach the source. The copy also takes over the id
// counter, so its next node gets 2, and its name lookup must lead to its own node, not to that of
// the source.
TEST(DiagramGraphCopy, CopiesAreDeepAndContinueTheSequences) {
    DiagramGraph g;
    DiagramNode n;
    n.name = "act";
    n.ensure_activity_info().merge_id = "m1";
    g.add_node(std::move(n));
    add_link(g, 1, 1, EdgeBranch::Yes);

    DiagramGraph copy = g;
    copy.nodes[0].activity_info()->merge_id = "changed";
    copy.edges[0].ensure_activity_info().branch = EdgeBranch::No;
    EXPECT_EQ(g.nodes[0].activity_text(), "m1");
    EXPECT_EQ(g.edges[0].branch(), EdgeBranch::Yes);
    EXPECT_EQ(copy.add_node(DiagramNode{}), 2u);
    EXPECT_EQ(copy.find_node_by_name("act"), &copy.nodes[0]);

    DiagramGraph moved = std::move(copy);
    EXPECT_EQ(moved.nodes[0].activity_text(), "changed");
}

TEST(DiagramGraphCopy, RecordAssignment) {
    DiagramNode a;
    a.ensure_note_info().anchors = {"x"};
    DiagramNode& alias = a;
    // Assigning a record to itself must not lose its detail.
    a = alias;
    EXPECT_EQ(a.first_note_anchor(), "x");

    DiagramNode b;
    b.ensure_activity_info().role = ActivityRole::Fork;
    // b gives up its activity detail and gets a note of its own, equal in content but at another
    // address.
    b = a;
    EXPECT_TRUE(b.is_note());
    EXPECT_NE(b.note_info(), a.note_info());

    DiagramNode c = std::move(b);
    EXPECT_TRUE(c.is_note());
    EXPECT_FALSE(b.detail);  // moved out

    DiagramSubgraph s;
    s.ensure_activity_info().lane_alias = "L";
    DiagramSubgraph t;
    t = s;
    t.ensure_activity_info().lane_alias = "M";
    EXPECT_EQ(s.lane_alias(), "L");
}

// Removal.

DiagramGraph five_nodes() {
    // Id and number in the name agree, so n4 has id 4.
    DiagramGraph g;
    for (const char* name : {"n1", "n2", "n3", "n4", "n5"}) add_named(g, name);
    return g;
}

// The nodes behind the removed one move up, n4 from position 3 to 2, and the id index has to
// follow. Removed ids are not used again: the next node gets 6.
TEST(GraphRemoval, RemovingANodeKeepsOrderAndIds) {
    DiagramGraph g = five_nodes();
    add_link(g, 2, 3);
    ASSERT_TRUE(g.remove_node(3));
    std::vector<std::uint32_t> ids;
    for (const auto& n : g.nodes) ids.push_back(n.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 4, 5}));
    EXPECT_EQ(g.find_node(4)->name, "n4");
    EXPECT_EQ(g.find_node(5)->name, "n5");
    EXPECT_EQ(g.find_node(3), nullptr);
    EXPECT_EQ(g.find_node_by_name("n3"), nullptr);
    EXPECT_EQ(g.edges[0].to, 3u);  // edges are left for the caller
    EXPECT_FALSE(g.remove_node(3));
    EXPECT_EQ(add_named(g, "n6"), 6u);
    expect_indexes_consistent(g);
}

struct SharedNameCase {
    const char* what;
    std::uint32_t removed;
    std::uint32_t found;  // 0: none
};

class SharedNameRemoval : public ::testing::TestWithParam<SharedNameCase> {};

// Nodes 2, 4 and 5 are all named "x".
TEST_P(SharedNameRemoval, SurvivorsStayFindableByName) {
    DiagramGraph g;
    for (const char* name : {"a", "x", "b", "x", "x"}) add_named(g, name);
    const SharedNameCase& c = GetParam();
    ASSERT_TRUE(g.remove_node(c.removed));
    const DiagramNode* n = g.find_node_by_name("x");
    if (c.found == 0) {
        EXPECT_EQ(n, nullptr) << c.what;
    } else {
        ASSERT_NE(n, nullptr) << c.what;
        EXPECT_EQ(n->id, c.found) << c.what;
    }
    expect_indexes_consistent(g);
}

// The name passes to the newest node that is left. Removing 5 hands it to 4, while removing 2 or
// the unrelated 3 leaves it with 5.
INSTANTIATE_TEST_SUITE_P(Cases, SharedNameRemoval,
                         ::testing::Values(SharedNameCase{"older of three", 2, 5},
                                           SharedNameCase{"newest of three", 5, 4},
                                           SharedNameCase{"unrelated name", 3, 5}));

// While another x exists the name moves to it; with the last one the entry itself goes.
TEST(GraphRemoval, LastNodeOfANameTakesTheNameAlong) {
    DiagramGraph g;
    add_named(g, "x");
    add_named(g, "x");
    ASSERT_TRUE(g.remove_node(2));
    EXPECT_EQ(g.find_node_by_name("x")->id, 1u);
    ASSERT_TRUE(g.remove_node(1));
    EXPECT_EQ(g.find_node_by_name("x"), nullptr);
    EXPECT_TRUE(g.node_name_index.empty());
}

TEST(GraphRemoval, RemovingEdges) {
    DiagramGraph g = five_nodes();
    add_link(g, 1, 2);  // 1
    add_link(g, 2, 3);  // 2
    add_link(g, 3, 1);  // 3
    add_link(g, 4, 5);  // 4
    EXPECT_FALSE(g.remove_edge(9));
    ASSERT_TRUE(g.remove_edge(2));
    EXPECT_FALSE(g.remove_edge(2));
    EXPECT_EQ(g.find_edge(3)->from, 3u);
    expect_indexes_consistent(g);

    // An unknown node id removes nothing.
    g.remove_edges_of_node(99);
    EXPECT_EQ(g.edges.size(), 3u);
    expect_indexes_consistent(g);

    // Edges count in both directions: edge 1 leaves node 1 and edge 3 enters it. Edge 4 is left
    // and moves to position 0.
    g.remove_edges_of_node(1);
    ASSERT_EQ(g.edges.size(), 1u);
    EXPECT_EQ(g.find_edge(4), &g.edges[0]);
    expect_indexes_consistent(g);
}

// An edge goes if either end is in the list. Edge 2 ends at 3 and edge 3 starts at 4, so edges 1
// and 4 stay, in their old order. An empty list changes nothing.
TEST(GraphRemoval, RemovingEdgesOfSeveralNodes) {
    DiagramGraph g = five_nodes();
    add_link(g, 1, 2);
    add_link(g, 2, 3);
    add_link(g, 4, 5);
    add_link(g, 5, 1);
    g.remove_edges_of_nodes({});
    EXPECT_EQ(g.edges.size(), 4u);
    g.remove_edges_of_nodes({3, 4});
    std::vector<std::uint32_t> ids;
    for (const auto& e : g.edges) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 4}));
    expect_indexes_consistent(g);
}

// Writing to the records directly leaves the name indexes stale until the rebuild. It follows the
// same rule as adding: the later record wins, so n1 leads to node 4 and s1 to subgraph 2, and the
// old names are gone.
TEST(GraphRemoval, RebuildFollowsEditsMadeInPlace) {
    DiagramGraph g = five_nodes();
    add_group(g, "s1");
    add_group(g, "s2");
    g.nodes[1].name = "renamed";
    g.nodes[3].name = "n1";  // now shares a name with node 1
    g.subgraphs[1].name = "s1";
    g.rebuild_indexes();
    EXPECT_EQ(g.find_node_by_name("renamed")->id, 2u);
    EXPECT_EQ(g.find_node_by_name("n2"), nullptr);
    EXPECT_EQ(g.find_node_by_name("n1")->id, 4u);
    EXPECT_EQ(g.find_subgraph_by_name("s1")->id, 2u);
    EXPECT_FALSE(g.has_subgraph_named("s2"));
    expect_indexes_consistent(g);
}

}  // namespace
}  // namespace diagram
