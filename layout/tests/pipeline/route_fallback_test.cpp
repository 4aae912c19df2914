/*
 * Checks the wrapper that lets a router draw the edges and runs a fallback callback when that does
 * not work. Each test builds the same graph of two boxes, with one edge to route and one flagged
 * as not routed, and most hand it to route_edges_or_fallback with real, stub or null routers. The
 * stubs and the callback count their calls, so a test can tell which path ran as well as what was
 * returned. The last test calls the two slot helpers directly, without a router.
 */
#include "layout/pipeline/route_fallback.hpp"

#include <gtest/gtest.h>

#include "../routing/routing_graphs.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/flowchart/initial_edge_router.hpp"
#include "layout/routing/libavoid_edge_router.hpp"

namespace {

using diagram::DiagramGraph;
using diagram::layout::LayoutConfig;
using diagram::layout::LayoutResult;
using diagram::layout::RouterPair;
namespace t = diagram::layout::testing;

struct TwoBoxes {
    DiagramGraph graph;
    LayoutResult result;
    std::uint32_t edge = 0;
    std::uint32_t unrouted = 0;

    TwoBoxes() {
        const std::uint32_t a = graph.add_node(t::make_node("A"));
        const std::uint32_t b = graph.add_node(t::make_node("B"));
        edge = t::add_edge(graph, a, b);
        unrouted = t::add_edge(graph, b, a);
        // add_edge hands back an id, so the edge to flag is found by its id once both edges exist.
        for (auto& e : graph.edges) {
            if (e.id == unrouted) e.unrouted = 1;
        }
        result.nodes[a] = {0, 0, 80, 40, 0};
        result.nodes[b] = {0, 200, 80, 40, 0};
    }
};

// An edge router that never holds a session after route_all.
class SessionlessRouter final : public diagram::layout::IEdgeRouter {
public:
    void route_all(const DiagramGraph&, const LayoutResult&, const LayoutConfig&) override { ++route_all_calls; }
    bool reroute_edges(const DiagramGraph&, LayoutResult&, const std::unordered_set<std::uint32_t>&, bool,
                       bool) override {
        return false;
    }
    // With no session to write from, the caller must report failure and run the fallback, as the
    // first row of the case table expects.
    bool has_session() const override { return false; }
    bool write_routes(const DiagramGraph&, LayoutResult&) override { return false; }
    int route_all_calls = 0;
};

class FixedAnswerInitialRouter final : public diagram::layout::IInitialEdgeRouter {
public:
    explicit FixedAnswerInitialRouter(bool answer) : answer_(answer) {}
    bool route_initial(const DiagramGraph&, LayoutResult&, const LayoutConfig&) const override {
        ++calls;
        return answer_;
    }
    // Mutable because route_initial is const and still has to count.
    mutable int calls = 0;

private:
    bool answer_;
};

TEST(RouteFallback, RouterThatSucceedsWritesRoutesAndSkipsTheFallback) {
    TwoBoxes s;
    diagram::layout::LibavoidEdgeRouter router{diagram::layout::RouterSelection{}};
    // Would answer true if asked, so the zero calls checked below show that the edge router takes
    // precedence when both are set.
    FixedAnswerInitialRouter initial(true);
    int fallbacks = 0;
    const bool ok = diagram::layout::route_edges_or_fallback(s.result, &s.graph, RouterPair{&router, &initial},
                                                             LayoutConfig{}, [&] { ++fallbacks; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(fallbacks, 0);
    EXPECT_EQ(initial.calls, 0);
    // Reading a missing entry through the brackets would insert an empty route, whose size of 0
    // fails this check. The flagged edge is tested with contains, which inserts nothing.
    EXPECT_GE(s.result.edge_routes[s.edge].size(), 2u);
    EXPECT_FALSE(s.result.edge_routes.contains(s.unrouted));
}

TEST(RouteFallback, WhichRouterRunsAndWhenTheFallbackRuns) {
    struct Case {
        const char* name;
        bool edge_router;      // a router without a session
        int initial;           // -1 none, 0 answers false, 1 answers true
        bool graph;
        bool expected_result;
        int expected_fallbacks;
        int expected_initial_calls;
    };
    const Case cases[] = {
        {"sessionless edge router: fallback, initial router never asked", true, 1, true, false, 1, 0},
        {"initial router that fails", false, 0, true, false, 1, 1},
        {"initial router that succeeds", false, 1, true, true, 0, 1},
        {"no router at all", false, -1, true, false, 1, 0},
        {"no graph", false, 1, false, false, 1, 0},
    };
    for (const Case& c : cases) {
        TwoBoxes s;
        SessionlessRouter router;
        // Both 0 and -1 build a stub that answers false, but for -1 the pair gets a null pointer
        // and the stub is not called.
        FixedAnswerInitialRouter initial(c.initial == 1);
        RouterPair routers{c.edge_router ? &router : nullptr, c.initial >= 0 ? &initial : nullptr};
        int fallbacks = 0;
        const bool ok = diagram::layout::route_edges_or_fallback(s.result, c.graph ? &s.graph : nullptr, routers,
                                                                 LayoutConfig{}, [&] { ++fallbacks; });
        EXPECT_EQ(ok, c.expected_result) << c.name;
        EXPECT_EQ(fallbacks, c.expected_fallbacks) << c.name;
        EXPECT_EQ(initial.calls, c.expected_initial_calls) << c.name;
        // Neither the stubs nor the callback write routes, so an entry for the edge can only come
        // from the call preparing its slots. It is there after a failed routing too, and missing
        // only in the case without a graph.
        EXPECT_EQ(s.result.edge_routes.contains(s.edge), c.graph) << c.name;
    }
}

TEST(RouteFallback, EmptyFallbackIsAFailureNotAnException) {
    TwoBoxes s;
    SessionlessRouter router;
    bool ok = true;
    // Calling an empty std::function throws std::bad_function_call, so the callback has to be
    // tested before it is run. ok starts as true, so the false checked next must come from the
    // call.
    EXPECT_NO_THROW(ok = diagram::layout::route_edges_or_fallback(s.result, &s.graph, RouterPair{&router, nullptr},
                                                                  LayoutConfig{}, {}));
    EXPECT_FALSE(ok);
    // Graph, routers and callback are all absent here, and the answer is still a plain false.
    EXPECT_NO_THROW(ok = diagram::layout::route_edges_or_fallback(s.result, nullptr, RouterPair{}, LayoutConfig{},
                                                                  std::function<void()>{}));
    EXPECT_FALSE(ok);
}

TEST(RouteFallback, RouteSlotsFollowTheNotRoutedFlag) {
    TwoBoxes s;
    const std::vector<glm::vec2> kept = {{1, 2}, {3, 4}};
    s.result.edge_routes[s.edge] = kept;
    s.result.edge_routes[s.unrouted] = {{5, 6}, {7, 8}};
    // Preparing must not clear a route that is already stored: the two points in kept survive this
    // call and the later drop.
    diagram::layout::prepare_route_slots(s.graph, s.result);
    EXPECT_EQ(s.result.edge_routes[s.edge], kept);
    diagram::layout::drop_routes_of_flagged_edges(s.graph, s.result);
    EXPECT_FALSE(s.result.edge_routes.contains(s.unrouted));
    EXPECT_EQ(s.result.edge_routes[s.edge], kept);

    // Starting from an empty result, two edges give one slot, since the flagged one is passed
    // over. The slot holds an empty route.
    LayoutResult fresh;
    diagram::layout::prepare_route_slots(s.graph, fresh);
    ASSERT_EQ(fresh.edge_routes.size(), 1u);
    EXPECT_TRUE(fresh.edge_routes.at(s.edge).empty());
}

}  // namespace
