/*
 * Tests the graph container and the two structures beneath it, SlotList and SlotIndex. Nodes can
 * be reached by id or by slot number, and both routes must show the same nodes, edges and labels
 * in the same order. The small cases pin single rules, such as list order, refused calls that
 * leave no trace, and labels kept or replaced. The last test makes thousands of random changes to
 * a graph and to a plain Model side by side, and expectMatches compares the two through nearly all
 * the query calls.
 */
#include "lumaret/layout/graph/graph.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "lumaret/layout/graph/id_order.hpp"

namespace {

using namespace lumaret::layout;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Ids = std::vector<std::string>;

// The three flags are directed, multigraph and compound, in that order. Named edges need the
// second and setParent needs the third.
constexpr GraphOptions kDirected{true, false, false};
constexpr GraphOptions kMulti{true, true, false};
constexpr GraphOptions kCompound{true, true, true};
constexpr GraphOptions kUndirected{false, false, false};

// Returns the message of a runtime_error, or a fixed text when the call succeeds, so a missing
// error shows up as a failed comparison. Exceptions of other kinds, such as bad_function_call,
// pass through to the test.
std::string runtimeErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(GraphLabels, FreshGraphAndFactoryLabelsHoldTheDefaults) {
    Graph g(kDirected);
    const GraphLabel& gl = g.graphConst();
    EXPECT_EQ(gl.nodesep, 50.0);
    EXPECT_EQ(gl.edgesep, 20.0);
    EXPECT_EQ(gl.ranksep, 50.0);
    EXPECT_EQ(gl.rankdir, "tb");
    EXPECT_EQ(gl.ranker, "network-simplex");
    EXPECT_TRUE(gl.acyclicer.empty() && gl.align.empty() && gl.dummyChains.empty());
    EXPECT_EQ(g.nodeCount(), 0);
    EXPECT_EQ(g.edgeCount(), 0);

    // Setting an edge with no label and no existing ends makes all three labels through the
    // default factories, so one call covers both node and edge defaults.
    g.setEdge("a", "b");
    const NodeLabel* n = g.nodeConst("a");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->rank.has_value());
    EXPECT_FALSE(n->order.has_value());
    EXPECT_EQ(n->width, 0.0);
    const EdgeLabel* e = g.edgeConst("a", "b");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->minlen, 1);
    EXPECT_EQ(e->weight, 1.0);
    EXPECT_EQ(e->labelpos, "r");
    EXPECT_EQ(e->labeloffset, 10.0);
    EXPECT_TRUE(e->points.empty());
    EXPECT_FALSE(e->labelRank.has_value());
}

TEST(Graph, SetNodeKeepsOrReplacesTheLabel) {
    Graph g(kDirected);
    NodeLabel tall;
    tall.height = 9;
    g.setDefaultNodeLabel(tall);
    // The second call finds the node present and, having no label to set, must leave it alone.
    g.setNode("a").setNode("a");
    EXPECT_EQ(g.nodeConst("a")->height, 9.0);
    NodeLabel wide;
    wide.width = 4;
    g.setNode("a", wide);
    EXPECT_EQ(g.nodeConst("a")->width, 4.0);
    // A given label replaces the old one whole and is not merged with it: the height of 9 from the
    // default falls back to 0.
    EXPECT_EQ(g.nodeConst("a")->height, 0.0);
    EXPECT_EQ(g.nodeCount(), 1);
    EXPECT_EQ(g.node("zz"), nullptr);
}

TEST(Graph, SetEdgeCreatesEndsAndKeepsReplacesOrResetsItsLabel) {
    Graph g(kDirected);
    g.setEdge("a", "b");
    EXPECT_EQ(g.nodeCount(), 2);
    EXPECT_EQ(g.edgeCount(), 1);
    EXPECT_THAT(g.adjacentNodes("a"), ElementsAre("b"));
    EXPECT_THAT(g.predecessors("b"), ElementsAre("a"));
    // The graph is directed, so an edge from a to b does not answer for b to a.
    EXPECT_FALSE(g.hasEdge("b", "a"));

    EdgeLabel l;
    l.weight = 7;
    l.minlen = 3;
    // A width written straight into the stored label serves as a marker. It survives a call that
    // keeps the label and is lost in one that replaces it.
    g.edge("a", "b")->width = 5;
    g.setEdge("a", "b");
    EXPECT_EQ(g.edgeConst("a", "b")->width, 5.0) << "no label: no change";
    g.setEdge("a", "b", &l);
    EXPECT_EQ(g.edgeConst("a", "b")->weight, 7.0);
    EXPECT_EQ(g.edgeConst("a", "b")->width, 0.0);
    // Passing a null label is different from passing none: null resets an existing edge to the
    // defaults, whereas leaving the argument out keeps what is there.
    g.setEdge("a", "b", nullptr);
    EXPECT_EQ(g.edgeConst("a", "b")->weight, 1.0) << "null label: the defaults";
    EXPECT_EQ(g.edgeConst("a", "b")->minlen, 1);
    EXPECT_EQ(g.edgeCount(), 1);
}

TEST(Graph, IdsThatDifferInOneByteAreTwoNodes) {
    // Ids of every length up to past the short-id compare, each against
    // copies that differ at one place.
    Graph g(kDirected);
    std::vector<std::string> ids;
    // Length n gives the plain id and n variants with one b, so there are 1 + 2 + ... + 21 = 231
    // ids in all. Length 0 contributes the empty id, which is a valid node.
    for (std::size_t n = 0; n <= 20; ++n) {
        const std::string base(n, 'a');
        ids.push_back(base);
        for (std::size_t at = 0; at < n; ++at) {
            std::string other = base;
            other[at] = 'b';
            ids.push_back(other);
        }
    }
    for (const std::string& id : ids) g.setNode(id);
    ASSERT_EQ(g.nodeCount(), static_cast<std::int32_t>(ids.size()));
    // Slots are handed out in insertion order, so id k must be found at slot k. Two ids mistaken
    // for one would also make the node count too small.
    for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(g.nodeSlot(ids[k]), static_cast<std::int32_t>(k)) << ids[k];
    EXPECT_FALSE(g.hasNode(std::string(21, 'a')));
    EXPECT_FALSE(g.hasNode("bb"));
}

TEST(Graph, TakeEdgeRemovesTheEdgeAndGivesItsLabel) {
    Graph g(kMulti);
    EdgeLabel label;
    label.weight = 4;
    label.points = {Point{1, 2}};
    g.setEdge("a", "b", &label, std::string("x"));
    g.setEdge("a", "b");
    // The name and the direction are both part of an edge's identity. A wrong name or swapped ends
    // finds nothing and removes nothing.
    EXPECT_FALSE(g.takeEdge(EdgeObj{"a", "b", "y"}).has_value());
    EXPECT_FALSE(g.takeEdge(EdgeObj{"b", "a", "x"}).has_value());
    const std::optional<EdgeLabel> taken = g.takeEdge(EdgeObj{"a", "b", "x"});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->weight, 4.0);
    EXPECT_EQ(taken->points, label.points);
    // An unnamed edge between the same ends is a separate edge and stays when the named one is
    // taken.
    EXPECT_EQ(g.edges(), (std::vector<EdgeObj>{{"a", "b", std::nullopt}}));
    EXPECT_THAT(g.adjacentNodes("a"), ElementsAre("b")) << "the unnamed edge still joins them";
    EXPECT_FALSE(g.takeEdge(EdgeObj{"a", "b", "x"}).has_value());
}

TEST(Graph, SlotCallsDoWhatTheIdCallsDo) {
    // Each case runs through ids on one graph and through slots on another;
    // the two must end up alike.
    struct Case {
        const char* what;
        GraphOptions options;
        std::string v;
        std::string w;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"directed", kDirected, "b", "a", std::nullopt},
        {"undirected ends go in byte order", kUndirected, "b", "a", std::nullopt},
        {"named", kMulti, "a", "b", "x"},
        {"self-loop", kMulti, "a", "a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EdgeLabel label;
        label.weight = 3;
        Graph byId(c.options);
        byId.setNode(c.v).setNode(c.w).setNode("gone");
        byId.setEdge(c.v, c.w, &label, c.name);
        byId.setEdge(c.v, c.w, &label, c.name);  // the same edge again
        // The extra node brings an edge with it, so its removal has to clean up the edge and the
        // neighbour lists as well as the node.
        byId.setEdge("gone", c.v);
        byId.removeNode("gone");

        Graph bySlot(c.options);
        const std::int32_t v = bySlot.addNodeSlot(c.v);
        // In the self-loop case both ends share one slot, just as setting the same id twice gives
        // one node in the other graph.
        const std::int32_t w = c.w == c.v ? v : bySlot.addNodeSlot(c.w);
        const std::int32_t gone = bySlot.addNodeSlot("gone");
        bySlot.setEdgeOfSlots(v, w, &label, c.name);
        bySlot.setEdgeOfSlots(v, w, &label, c.name);
        bySlot.setEdge("gone", c.v);
        bySlot.removeNodeSlot(gone);
        bySlot.removeNodeSlot(gone);  // a dead slot is left alone

        EXPECT_EQ(bySlot.nodes(), byId.nodes());
        EXPECT_EQ(bySlot.edges(), byId.edges());
        EXPECT_FALSE(bySlot.slotLive(gone));
        // After removal the id no longer leads to a slot, and -1 is the answer for an unknown id.
        EXPECT_EQ(bySlot.nodeSlot("gone"), -1);
        ASSERT_NE(bySlot.edgeConst(c.v, c.w, c.name), nullptr);
        EXPECT_EQ(bySlot.edgeConst(c.v, c.w, c.name)->weight, 3.0);
        EXPECT_THAT(bySlot.adjacentNodes(c.v), ::testing::ElementsAreArray(byId.adjacentNodes(c.v)));
    }
    Graph plain(kDirected);
    const std::int32_t a = plain.addNodeSlot("a");
    EXPECT_EQ(runtimeErrorOf([&] { plain.setEdgeOfSlots(a, a, nullptr, std::string("n")); }),
              "Cannot set a named edge when isMultigraph = false");
    // This graph is not a multigraph either, yet the message is about the empty name: that check
    // comes first.
    EXPECT_EQ(runtimeErrorOf([&] { plain.setEdgeOfSlots(a, a, nullptr, std::string()); }),
              "Cannot set an edge with an empty name");
    EXPECT_EQ(plain.edgeCount(), 0);
}

// Covers an undirected graph, which stores an edge with its ends in byte order. The factory still
// sees b and a as the caller passed them, while the stored edge runs from a to b and is found from
// either side.
TEST(Graph, EdgeFactoryGetsTheEndsAsPassedAndRunsAfterTheEndsExist) {
    Graph g(kUndirected);
    std::vector<std::string> calls;
    g.setDefaultNodeLabelFn([&](const std::string& v) {
        calls.push_back("node " + v);
        return NodeLabel{};
    });
    g.setDefaultEdgeLabelFn([&](const std::string& v, const std::string& w,
                                const std::optional<std::string>& name) {
        calls.push_back("edge " + v + w + (name ? *name : "-"));
        return EdgeLabel{};
    });
    g.setEdge("b", "a");
    // Both ends exist before the edge label is made, so a label factory may rely on them.
    EXPECT_THAT(calls, ElementsAre("node b", "node a", "edge ba-"));
    EXPECT_THAT(g.edges(), ElementsAre(EdgeObj{"a", "b", std::nullopt}));
    EXPECT_TRUE(g.hasEdge("a", "b"));
    EXPECT_TRUE(g.hasEdge("b", "a"));

    g.setDefaultNodeLabelFn(nullptr);
    // An empty factory fails when it is called, and the node must not be left behind half made.
    EXPECT_THROW(g.setNode("c"), std::bad_function_call);
    EXPECT_FALSE(g.hasNode("c"));
}

TEST(Graph, NamedEdges) {
    Graph m(kMulti);
    m.setEdge("a", "b", nullptr, "x").setEdge("a", "b", nullptr, "y");
    EXPECT_EQ(m.edgeCount(), 2);
    EXPECT_THAT(m.adjacentNodes("a"), ElementsAre("b"));
    m.removeEdge("a", "b", "x");
    // Two edges join a and b. Removing x alone must keep them neighbours, as y still joins them;
    // the neighbour goes with the last edge.
    EXPECT_THAT(m.adjacentNodes("a"), ElementsAre("b"));
    m.removeEdge(EdgeObj{"a", "b", "y"});
    EXPECT_THAT(m.adjacentNodes("a"), IsEmpty());
    EXPECT_THAT(m.predecessors("b"), IsEmpty());
    EXPECT_EQ(m.edgeCount(), 0);

    Graph simple(kDirected);
    EXPECT_EQ(runtimeErrorOf([&] { simple.setEdge("a", "b", nullptr, "x"); }),
              "Cannot set a named edge when isMultigraph = false");
    // The refusal comes before the ends are created, so a failed call leaves the graph empty.
    EXPECT_EQ(simple.nodeCount(), 0);

    // An empty name could not be found again from the edge's EdgeObj, which
    // has no name; it is refused before anything changes.
    for (Graph* g : {&m, &simple}) {
        const std::string error = "Cannot set an edge with an empty name";
        EXPECT_EQ(runtimeErrorOf([&] { g->setEdge("p", "q", nullptr, ""); }), error);
        EXPECT_EQ(runtimeErrorOf([&] { g->setEdge(EdgeObj{"p", "q", ""}); }), error);
        EXPECT_FALSE(g->hasNode("p"));
        EXPECT_EQ(g->edgeCount(), 0);
    }
}

// Five edges are set and four of them touch a, including its self-loop, so only b to c remains.
// The self-loop is in both the in and out lists of a and must be removed exactly once for the
// count to be right.
TEST(Graph, RemoveNodeTakesItsEdgesAndSelfLoop) {
    Graph g(kMulti);
    g.setEdge("a", "a").setEdge("a", "b").setEdge("b", "a").setEdge("c", "a", nullptr, "n");
    g.setEdge("b", "c");
    EXPECT_THAT(g.adjacentNodes("a"), ElementsAre("a", "b"));
    EXPECT_THAT(g.predecessors("a"), ElementsAre("a", "b", "c"));
    g.removeNode("a");
    EXPECT_FALSE(g.hasNode("a"));
    EXPECT_EQ(g.edgeCount(), 1);
    EXPECT_THAT(g.edges(), ElementsAre(EdgeObj{"b", "c", std::nullopt}));
    EXPECT_THAT(g.adjacentNodes("b"), ElementsAre("c"));
    EXPECT_THAT(g.predecessors("b"), IsEmpty());
    EXPECT_THAT(g.outEdges("c"), IsEmpty());
    EXPECT_THAT(g.nodes(), ElementsAre("b", "c"));
    // Removing an unknown node or edge does nothing and raises no error.
    g.removeNode("a").removeEdge("x", "y");
    EXPECT_EQ(g.nodeCount(), 2);
}

TEST(Graph, Hierarchy) {
    Graph g(kCompound);
    EXPECT_THAT(g.children(), IsEmpty());
    // setParent creates both nodes when they are missing. Only p is then a root child.
    g.setParent("c", "p");
    EXPECT_THAT(g.children("p"), ElementsAre("c"));
    EXPECT_THAT(g.children(), ElementsAre("p"));
    EXPECT_EQ(g.parent("c"), "p");
    EXPECT_EQ(g.parent("p"), std::nullopt);
    EXPECT_EQ(g.parent("nope"), std::nullopt);
    EXPECT_THAT(g.children("nope"), IsEmpty());

    // c already lies under p, so putting p under c would close a loop. The call is refused and the
    // hierarchy stays as it was.
    EXPECT_EQ(runtimeErrorOf([&] { g.setParent("p", "c"); }),
              "Setting c as parent of p would create a cycle");
    EXPECT_EQ(runtimeErrorOf([&] { g.setParent("a", "a"); }),
              "Setting a as parent of a would create a cycle");
    // A node cannot be its own parent, and the check runs before the node is created.
    EXPECT_FALSE(g.hasNode("a"));
    EXPECT_EQ(g.parent("p"), std::nullopt);

    g.setParent("d", "p");
    g.setParent("c", "p");  // attached again: moves to the end
    EXPECT_THAT(g.children("p"), ElementsAre("d", "c"));
    // With no parent given, the node is attached to the root, and is created here.
    g.setParent("q");
    g.setParent("c", "q");
    EXPECT_THAT(g.children("p"), ElementsAre("d"));
    g.removeNode("p");
    EXPECT_EQ(g.parent("d"), std::nullopt);
    // Children of a removed node move to the root and are listed after those already there, so d
    // follows q. A child that had moved away earlier, like c, is not affected.
    EXPECT_THAT(g.children(), ElementsAre("q", "d"));
    EXPECT_EQ(g.parent("c"), "q");

    Graph flat(kDirected);
    flat.setNode("x").setNode("10").setNode("9");
    EXPECT_EQ(runtimeErrorOf([&] { flat.setParent("x", "y"); }),
              "Cannot set parent in a non-compound graph");
    // Without a hierarchy every node counts as a child of the root. Ids that are whole numbers
    // come first by value, so 9 precedes 10, and the others follow.
    EXPECT_THAT(flat.children(), ElementsAre("9", "10", "x"));
    EXPECT_THAT(flat.children("x"), IsEmpty());
    EXPECT_EQ(flat.parent("x"), std::nullopt);
}

// The list of root children against the general index list it replaced:
// the same entries in the same order through appends, erases of present
// and absent slots, and the compactions that long runs of erases cause.
TEST(SlotList, KeepsTheOrderOfTheIndexListItReplaced) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        detail::SlotList list;
        detail::OrderedIndices expected;
        std::int32_t next = 0;
        const auto entries = [](const auto& l) {
            std::vector<std::int32_t> out;
            l.forEach([&](std::int32_t i) { out.push_back(i); });
            return out;
        };
        for (int step = 0; step < 4000; ++step) {
            // Mostly growing first, mostly shrinking after.
            const bool grow = step < 2000 ? rng() % 3 != 0 : rng() % 4 == 0;
            // An empty list forces an append. The erase branch may therefore pick from the present
            // entries without taking a remainder by zero.
            if (grow || expected.empty()) {
                // Slots come in rising order, now and then with gaps.
                next += 1 + static_cast<std::int32_t>(rng() % 4 == 0 ? rng() % 50 : 0);
                list.append(next);
                expected.append(next);
            } else {
                // The range runs past the newest slot, so some erases aim at slots that were
                // skipped, already erased or never reached. About half the time a present slot is
                // chosen instead, to make sure erases really happen.
                std::int32_t i = static_cast<std::int32_t>(rng() % static_cast<unsigned>(next + 10));
                if (rng() % 2 == 0) {
                    const std::vector<std::int32_t> present = entries(expected);
                    i = present[rng() % present.size()];
                }
                ASSERT_EQ(list.erase(i), expected.erase(i)) << "step " << step;
            }
            const auto probe = static_cast<std::int32_t>(rng() % static_cast<unsigned>(next + 10));
            ASSERT_EQ(list.contains(probe), expected.contains(probe)) << "step " << step;
            ASSERT_EQ(list.size(), expected.size()) << "step " << step;
            // Walking the whole list is slow, so it is compared now and then, while the return
            // value, size and one lookup are compared at every step.
            if (step % 97 == 0) {
                ASSERT_EQ(entries(list), entries(expected)) << "step " << step;
            }
        }
        EXPECT_EQ(entries(list), entries(expected));
        // A copy must list the same entries, whatever erased places the source still holds inside.
        const detail::SlotList copy = list;
        EXPECT_EQ(entries(copy), entries(expected));
    }
}

TEST(SlotIndex, FindsWhatAMapFindsThroughCollisionsAndErasedEntries) {
    // Keys are numbers kept beside the index; few distinct hashes force long
    // probe runs over entries erased before.
    for (const unsigned hashes : {1u, 3u, 1000u}) {
        std::mt19937 rng(hashes);
        detail::SlotIndex index;
        std::unordered_map<std::int32_t, std::int32_t> expected;  // key to slot
        std::vector<std::int32_t> keyOf;                          // by slot
        // The factor repeats the low half in the high half, so key 5 with 1000 hashes becomes
        // 0x500000005. Equal remainders stay equal in all 64 bits.
        const auto hashOf = [&](std::int32_t key) { return static_cast<std::uint64_t>(key) % hashes * 0x100000001ull; };
        const auto find = [&](std::int32_t key) {
            // The index is given only hashes and slots, so the caller supplies the key comparison,
            // which looks the key up in keyOf.
            return index.find(hashOf(key), [&](std::int32_t slot) { return keyOf[static_cast<std::size_t>(slot)] == key; });
        };
        for (int step = 0; step < 6000; ++step) {
            const auto key = static_cast<std::int32_t>(rng() % 300);
            // Mostly adding first, mostly removing after, then both.
            const unsigned add = step < 2000 ? 3 : step < 4000 ? 1 : 2;
            const auto known = expected.find(key);
            if (rng() % 4 < add) {
                if (known != expected.end()) continue;
                // Slots are not reused, and keyOf keeps the keys of erased ones. A key added again
                // gets a new slot, so an entry wrongly left in the index would match the key and
                // return the old slot.
                const auto slot = static_cast<std::int32_t>(keyOf.size());
                keyOf.push_back(key);
                // Room for one more entry is reserved before each insert.
                index.reserve(index.size() + 1);
                index.insert(hashOf(key), slot);
                expected.emplace(key, slot);
            } else if (known != expected.end()) {
                index.erase(hashOf(key), known->second);
                expected.erase(known);
            }
            const auto probe = static_cast<std::int32_t>(rng() % 300);
            const auto want = expected.find(probe);
            ASSERT_EQ(find(probe), want == expected.end() ? -1 : want->second) << "step " << step;
            ASSERT_EQ(index.size(), expected.size()) << "step " << step;
        }
        for (const auto& [key, slot] : expected) EXPECT_EQ(find(key), slot);
        const detail::SlotIndex copy = index;
        // The copy is searched with the same hashes and must give the same slots as the index it
        // came from.
        for (const auto& [key, slot] : expected) EXPECT_EQ(copy.find(hashOf(key), [&](std::int32_t s) {
            return keyOf[static_cast<std::size_t>(s)] == key;
        }), slot);
    }
}

TEST(Graph, LeavesOnlyWhereALeafCopyKeepsEveryNode) {
    // The root's id is a single zero byte. It is built by length because a plain literal would end
    // at that byte and give an empty string.
    const std::string root(1, '\0');
    struct Case {
        const char* name;
        GraphOptions options;
        std::function<void(Graph&)> build;
        bool leavesOnly;
    };
    const std::vector<Case> cases = {
        {"empty", kCompound, [](Graph&) {}, true},
        {"compound without parents", kCompound, [](Graph& g) { g.setEdge("a", "b"); }, true},
        {"a parent", kCompound, [](Graph& g) { g.setParent("a", "p"); }, false},
        {"its parent removed", kCompound,
         [](Graph& g) {
             // Once p is gone, a has no parent and p has no children, so the graph counts as
             // leaves only again.
             g.setParent("a", "p");
             g.removeNode("p");
         },
         true},
        {"not compound", kDirected, [](Graph& g) { g.setEdge("a", "b"); }, true},
        {"a node with the root's id", kDirected, [&root](Graph& g) { g.setNode(root); }, false},
        {"a compound node with the root's id", kCompound, [&root](Graph& g) { g.setNode(root); }, false},
    };
    for (const Case& c : cases) {
        Graph g(c.options);
        c.build(g);
        EXPECT_EQ(g.leavesOnly(), c.leavesOnly) << c.name;
        // Ties the quick answer to what it promises: it is true exactly when the leaf copy has as
        // many nodes as the graph.
        EXPECT_EQ(g.leavesOnly(), g.leafCopy().nodeCount() == g.nodeCount()) << c.name;
    }
}

TEST(Graph, NodeListsComeInIdOrderEdgeListsInInsertionOrder) {
    Graph g(kCompound);
    g.setNode("b").setNode("10").setNode("a").setNode("2");
    // Whole-number ids come first by value and the rest in the order they were added, so b stays
    // before a.
    EXPECT_THAT(g.nodes(), ElementsAre("2", "10", "b", "a"));
    EXPECT_THAT(g.sources(), ElementsAre("2", "10", "b", "a"));
    g.setEdge("10", "9").setEdge("b", "9").setEdge("2", "9");
    EXPECT_THAT(g.edges(), ElementsAre(EdgeObj{"10", "9", {}}, EdgeObj{"b", "9", {}},
                                       EdgeObj{"2", "9", {}}));
    EXPECT_THAT(g.inEdges("9"), ElementsAre(EdgeObj{"10", "9", {}}, EdgeObj{"b", "9", {}},
                                            EdgeObj{"2", "9", {}}));
    // The edges arrived from 10, b and 2, and edge lists keep that order. The node list built from
    // them puts the numbers first, which gives 2, 10, b.
    EXPECT_THAT(g.predecessors("9"), ElementsAre("2", "10", "b"));
    EXPECT_THAT(g.sources(), ElementsAre("2", "10", "b", "a"));
    EXPECT_THAT(g.sinks(), ElementsAre("9", "a"));
    // A later parent made early through setParent still lists by value.
    g.setParent("1", "0");
    EXPECT_THAT(g.children(), ElementsAre("0", "2", "9", "10", "b", "a"));
}

TEST(GraphQueries, Neighbourhoods) {
    Graph g(kMulti);
    g.setEdge("b", "n").setEdge("3", "n").setEdge("n", "1").setEdge("n", "b").setEdge("n", "c");
    // Predecessors come first, then successors not yet listed. b is both, so it appears once, in
    // its place among the predecessors.
    EXPECT_THAT(g.neighbors("n"), ElementsAre("3", "b", "1", "c"));
    EXPECT_THAT(g.neighbors("ghost"), IsEmpty());
    EXPECT_THAT(g.predecessors("ghost"), IsEmpty());
    EXPECT_THAT(g.adjacentNodes("ghost"), IsEmpty());
    // An unknown id counts as a leaf, because it has no successors, so isLeaf does not tell
    // whether a node exists.
    EXPECT_TRUE(g.isLeaf("ghost"));
    EXPECT_TRUE(g.isLeaf("c"));
    EXPECT_FALSE(g.isLeaf("b"));

    g.setEdge("a", "z", nullptr, "x").setEdge("c", "z").setEdge("a", "z", nullptr, "y");
    // The second argument narrows the list to edges from that node, and both named edges from a
    // are kept.
    EXPECT_THAT(g.inEdges("z", "a"), ElementsAre(EdgeObj{"a", "z", "x"}, EdgeObj{"a", "z", "y"}));
    EXPECT_THAT(g.outEdges("n", "b"), ElementsAre(EdgeObj{"n", "b", {}}));
    EXPECT_THAT(g.nodeEdges("n", "b"), ElementsAre(EdgeObj{"b", "n", {}}, EdgeObj{"n", "b", {}}));

    g.setEdge("s", "s");
    // nodeEdges joins the in edges and the out edges, so a self-loop is listed twice. Code that
    // counts edges this way has to allow for it.
    EXPECT_THAT(g.nodeEdges("s"), ElementsAre(EdgeObj{"s", "s", {}}, EdgeObj{"s", "s", {}}));

    Graph u(kUndirected);
    u.setEdge("b", "a").setEdge("c", "b");
    // The edges are stored as a to b and b to c. adjacentNodes follows the stored direction and
    // gives only c, while neighbors looks both ways.
    EXPECT_THAT(u.adjacentNodes("b"), ElementsAre("c"));
    EXPECT_THAT(u.neighbors("b"), ElementsAre("a", "c"));
    EXPECT_FALSE(u.isLeaf("a"));
}

TEST(GraphQueries, UniqueIdAndSetPath) {
    Graph g(kCompound);
    // One counter serves all prefixes, so the third call gives rev3, not rev1. A filtered copy
    // starts its own count at 1.
    EXPECT_EQ(g.uniqueId("_root"), "_root1");
    EXPECT_EQ(g.uniqueId("_root"), "_root2");
    EXPECT_EQ(g.uniqueId("rev"), "rev3");
    EXPECT_EQ(g.filterNodes([](const std::string&) { return true; }).uniqueId("_root"), "_root1");

    g.setPath({"a"});
    // A path of one node has no pair to join, so no edge is made.
    EXPECT_EQ(g.edgeCount(), 0);
    EdgeLabel heavy;
    heavy.weight = 4;
    // The label goes to every edge of the path, including a to b.
    g.setPath({"a", "b", "c"}, &heavy);
    EXPECT_THAT(g.edges(), ElementsAre(EdgeObj{"a", "b", {}}, EdgeObj{"b", "c", {}}));
    EXPECT_EQ(g.edgeConst("b", "c")->weight, 4.0);
    g.setPath({"a", "b"});
    EXPECT_EQ(g.edgeConst("a", "b")->weight, 4.0) << "no label: existing edges kept";
}

TEST(GraphQueries, FilterNodesKeepsLabelsEdgesAndNearestKeptAncestor) {
    Graph g(kCompound);
    g.graph().ranksep = 7;
    NodeLabel big;
    big.width = 40;
    g.setNode("c", big);
    g.setParent("c", "p").setParent("p", "a").setParent("d", "p");
    EdgeLabel l;
    l.minlen = 3;
    // Three edges are set, and the one from c to p loses an end when p is filtered out, so two are
    // left in the copy.
    g.setEdge("c", "a", &l, "n").setEdge("c", "p").setEdge("d", "c");

    const Graph f = g.filterNodes([](const std::string& v) { return v != "p"; });
    EXPECT_THAT(f.nodes(), ElementsAre("c", "a", "d"));
    EXPECT_EQ(f.graphConst().ranksep, 7.0);
    EXPECT_EQ(f.nodeConst("c")->width, 40.0);
    // p sat between c and a. With p dropped, c climbs to a, the nearest ancestor that is kept.
    EXPECT_EQ(f.parent("c"), "a");
    EXPECT_EQ(f.parent("d"), "a");
    EXPECT_EQ(f.parent("a"), std::nullopt);
    EXPECT_THAT(f.children("a"), ElementsAre("c", "d"));
    EXPECT_THAT(f.edges(), ElementsAre(EdgeObj{"c", "a", "n"}, EdgeObj{"d", "c", {}}));
    EXPECT_EQ(f.edgeConst("c", "a", "n")->minlen, 3);
    EXPECT_EQ(g.nodeCount(), 4) << "the source is unchanged";

    const Graph none = g.filterNodes([](const std::string& v) { return v == "c"; });
    // No ancestor of c is kept here, so it becomes a child of the root.
    EXPECT_EQ(none.parent("c"), std::nullopt);
    EXPECT_EQ(none.edgeCount(), 0);
    EXPECT_THROW(g.filterNodes(nullptr), std::bad_function_call);
}

// A plain model of what the graph must hold, checked after each step of a
// long run of random changes (long lists, removals in the middle).
struct Model {
    std::vector<std::string> nodes;                         // insertion order
    std::vector<std::pair<std::string, EdgeObj>> edges;     // key, in insertion order
    std::map<std::string, std::string> parents;             // compound only
};

// Works out each expected list from the model by plain scans and compares it with the graph's
// answer. The asserts return from this function only, so after a failure the calling test goes on
// to its next step.
void expectMatches(const Graph& g, const Model& m) {
    ASSERT_EQ(g.nodes(), sortIds(m.nodes));
    ASSERT_EQ(g.nodeIds(), sortIds(m.nodes)) << "the cached ids follow every change";
    ASSERT_EQ(g.nodeCount(), static_cast<int>(m.nodes.size()));
    std::vector<EdgeObj> edges;
    for (const auto& e : m.edges) edges.push_back(e.second);
    ASSERT_EQ(g.edges(), edges);
    for (const std::string& v : m.nodes) {
        std::vector<EdgeObj> in, out;
        Ids preds, succs;
        for (const EdgeObj& e : edges) {
            // A self-loop passes both tests and is entered in both lists. The neighbour lists take
            // each node once, however many edges join the pair.
            if (e.w == v) {
                in.push_back(e);
                if (std::find(preds.begin(), preds.end(), e.v) == preds.end()) preds.push_back(e.v);
            }
            if (e.v == v) {
                out.push_back(e);
                if (std::find(succs.begin(), succs.end(), e.w) == succs.end()) succs.push_back(e.w);
            }
        }
        ASSERT_EQ(g.inEdges(v), in) << v;
        ASSERT_EQ(g.outEdges(v), out) << v;
        std::vector<EdgeObj> walkedIn, walkedOut;
        g.forEachInEdge(v, [&](const EdgeObj& e, const EdgeLabel& label) {
            walkedIn.push_back(e);
            // Addresses are compared, not values: the walk must hand out the stored label itself
            // and not a copy.
            EXPECT_EQ(&label, g.edgeConst(e)) << v;
        });
        g.forEachOutEdge(v, [&](const EdgeObj& e, const EdgeLabel& label) {
            walkedOut.push_back(e);
            EXPECT_EQ(&label, g.edgeConst(e)) << v;
        });
        ASSERT_EQ(walkedIn, in) << v;
        ASSERT_EQ(walkedOut, out) << v;
        ASSERT_EQ(g.hasChildren(v), !g.children(v).empty()) << v;
        // Neighbour lists are ordered by first edge; compare as sets here and
        // leave the order to the small cases above.
        Ids gp = g.predecessors(v), gs = g.adjacentNodes(v);
        std::sort(gp.begin(), gp.end());
        std::sort(gs.begin(), gs.end());
        std::sort(preds.begin(), preds.end());
        std::sort(succs.begin(), succs.end());
        ASSERT_EQ(gp, preds) << v;
        ASSERT_EQ(gs, succs) << v;
        const auto p = m.parents.find(v);
        ASSERT_EQ(g.parent(v), p == m.parents.end() ? std::nullopt : std::optional(p->second)) << v;

        // The slot walks give what the id queries give, in the same order.
        const std::int32_t slot = g.nodeSlot(v);
        ASSERT_TRUE(slot >= 0 && slot < g.slotCount()) << v;
        ASSERT_EQ(g.slotId(slot), v);
        ASSERT_EQ(&g.slotLabel(slot), g.nodeConst(v));
        const std::int32_t parentSlot = g.parentSlot(slot);
        // A negative parent slot stands for the root and has to agree with an empty parent from
        // the id query.
        ASSERT_EQ(parentSlot < 0 ? std::nullopt : std::optional(g.slotId(parentSlot)), g.parent(v)) << v;
        for (const bool upwards : {true, false}) {
            // The leading -7 is no slot. If the call cleared the vector or wrote over its start,
            // the marker would be gone.
            std::vector<std::int32_t> slots{-7};  // appended to, not replaced
            g.neighbourSlots(slot, upwards, slots);
            ASSERT_EQ(slots.front(), -7);
            Ids ids;
            for (std::size_t k = 1; k < slots.size(); ++k) ids.push_back(g.slotId(slots[k]));
            ASSERT_EQ(ids, upwards ? g.predecessors(v) : g.adjacentNodes(v)) << v;
        }
        using End = std::pair<std::string, const EdgeLabel*>;
        // Each pair holds the other end's id and the address of the label, so parallel edges
        // between the same nodes are still told apart.
        std::vector<End> byIdIn, byIdOut, bySlotIn, bySlotOut;
        for (const EdgeObj& e : in) byIdIn.emplace_back(e.v, g.edgeConst(e));
        for (const EdgeObj& e : out) byIdOut.emplace_back(e.w, g.edgeConst(e));
        g.forEachInEdgeOfSlot(slot, [&](std::int32_t tail, const EdgeLabel& label) {
            bySlotIn.emplace_back(g.slotId(tail), &label);
        });
        g.forEachOutEdgeOfSlot(slot, [&](std::int32_t head, const EdgeLabel& label) {
            bySlotOut.emplace_back(g.slotId(head), &label);
        });
        ASSERT_EQ(bySlotIn, byIdIn) << v;
        ASSERT_EQ(bySlotOut, byIdOut) << v;
    }
    ASSERT_EQ(g.nodeSlot("never added"), -1);

    // The walks over every edge give edges() in order, with the labels and
    // end slots the lookups give.
    std::vector<EdgeObj> walked;
    g.forEachEdge([&](const EdgeObj& e, const EdgeLabel& label) {
        walked.push_back(e);
        EXPECT_EQ(&label, g.edgeConst(e));
    });
    ASSERT_EQ(walked, edges);
    // Counts the edges as the walk passes and so pairs each with its place in the expected list.
    // The final check on k catches a walk that stops early.
    std::size_t k = 0;
    g.forEachEdgeOfSlots([&](std::int32_t tail, std::int32_t head, const EdgeLabel& label) {
        ASSERT_LT(k, edges.size());
        EXPECT_EQ(g.slotId(tail), edges[k].v);
        EXPECT_EQ(g.slotId(head), edges[k].w);
        EXPECT_EQ(&label, g.edgeConst(edges[k]));
        ++k;
    });
    ASSERT_EQ(k, edges.size());
    // Holds because the random ids are numbers, some with an n before them, so none equals the
    // root's special id. Only a parent link can make this false.
    ASSERT_EQ(g.leavesOnly(), m.parents.empty());
}

TEST(Graph, LongRunOfRandomChangesKeepsEveryListConsistent) {
    std::mt19937 rng(12345);
    Graph g(kCompound);
    Model m;
    const NodeLabel* pinned = nullptr;
    for (int step = 0; step < 3000; ++step) {
        // Sixty numbers and a few names make collisions frequent, so the run often meets existing
        // nodes, parallel edges and long neighbour lists. The first id is always a plain number,
        // so nodes starting with n are never removed once added.
        const std::string a = std::to_string(rng() % 60);
        const std::string b = (rng() % 4 == 0 ? "n" : "") + std::to_string(rng() % 60);
        const std::optional<std::string> name =
            rng() % 3 == 0 ? std::optional<std::string>(std::to_string(rng() % 3)) : std::nullopt;
        auto addNode = [&](const std::string& v) {
            if (std::find(m.nodes.begin(), m.nodes.end(), v) == m.nodes.end()) m.nodes.push_back(v);
        };
        // Of six draws three set an edge, one removes an edge, one removes a node and one sets a
        // parent. Each branch makes the same change to the graph and to the model.
        switch (rng() % 6) {
            case 0:
            case 1:
            case 2: {
                const std::string key = edgeKey(true, a, b, name);
                g.setEdge(a, b, nullptr, name);
                addNode(a);
                addNode(b);
                const bool known = std::any_of(m.edges.begin(), m.edges.end(),
                                               [&](const auto& e) { return e.first == key; });
                // Setting a known edge again leaves its place in the order unchanged, so the model
                // adds only new keys.
                if (!known) m.edges.push_back({key, EdgeObj{a, b, name}});
                break;
            }
            case 3: {
                const std::string key = edgeKey(true, a, b, name);
                g.removeEdge(a, b, name);
                std::erase_if(m.edges, [&](const auto& e) { return e.first == key; });
                break;
            }
            case 4: {
                g.removeNode(a);
                std::erase(m.nodes, a);
                std::erase_if(m.edges, [&](const auto& e) { return e.second.v == a || e.second.w == a; });
                m.parents.erase(a);
                // Children of the removed node become roots. Their parent is first cleared and the
                // entries are erased afterwards, because erasing inside this loop would break its
                // iterator. No random id is empty, so an empty parent is a free marker.
                for (auto& [child, parent] : m.parents)
                    if (parent == a) parent.clear();
                std::erase_if(m.parents, [](const auto& p) { return p.second.empty(); });
                break;
            }
            default: {
                bool cycle = false;
                // Climbs from the new parent towards the root. Meeting a on the way, or at the
                // start when a equals b, means the link would close a cycle. The model never holds
                // a cycle itself, so the climb ends.
                for (std::string s = b;; s = m.parents.at(s)) {
                    if (s == a) cycle = true;
                    if (cycle || !m.parents.count(s)) break;
                }
                if (cycle) {
                    // A refused call must change nothing, and the model is left untouched to check
                    // that.
                    EXPECT_THROW(g.setParent(a, b), std::runtime_error);
                } else {
                    g.setParent(a, b);
                    addNode(b);
                    addNode(a);
                    // Assigning replaces any earlier parent, just as setParent moves a node that
                    // already has one.
                    m.parents[a] = b;
                }
            }
        }
        // Remembers the address of one label to check that it stays put while other nodes and
        // edges come and go. If the node is missing at this step, the check is not made. Once the
        // node is removed the pointer is dropped for good, even if the id returns.
        if (step == 100 && g.hasNode("7")) pinned = g.nodeConst("7");
        if (pinned && !g.hasNode("7")) pinned = nullptr;
        if (pinned) {
            ASSERT_EQ(pinned, g.nodeConst("7")) << "label moved at step " << step;
        }
        // A full comparison scans all edges for every node, so it runs at every 50th step and at
        // each of the last 49, where a fault can be traced to a single change.
        if (step % 50 == 0 || step > 2950) expectMatches(g, m);
        if (step % 500 == 0) {
            // Copies and moves keep every list, the short ones and the long.
            Graph copy = g;
            expectMatches(copy, m);
            // The copy is not used after the move; only the new owner must still hold every list.
            const Graph moved = std::move(copy);
            expectMatches(moved, m);
        }
    }
    expectMatches(g, m);
}

}  // namespace
