/*
 * Checks how a document's text becomes a drawing: reading fills the canonical model, layout gets
 * an engine from the provider, a router bends the edges, and the computed geometry is captured
 * back into the view. The helpers drive an AppState through these steps in order: path, text and
 * engine choice are set before loading, and loading comes before layout. References to a drawn
 * flowchart point into its AppState, which must outlive them and not be laid out again while they
 * are in use. Test providers and routers stand in front of the real ones to record calls or steer
 * the choice. Several tests lay out a second, fresh state as a control and compare node boxes and
 * routes with it exactly.
 */
#include "app/pipeline/document_stages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

#include "app/edits/canonical_change.hpp"
#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "layout/routing/libavoid_fixed_position_router.hpp"
#include "app/cli/export_pipeline.hpp"
#include "app/pipeline/layout_context.hpp"
#include "app/views/layout_reset.hpp"
#include "model/canonical_yaml.hpp"
#include "tests/rebuild/rebuild_fixtures.hpp"
#include "tests/pipeline/provider_fixtures.hpp"
#include "tests/support/scoped_env.hpp"

namespace app {
namespace {

using diagram::layout::NodeBox;

// The ext/avoid router between fixed nodes, counting its calls and keeping
// its last answer; or declining every call.
class RecordingRouter final : public layout::IFixedPositionRouter {
public:
    explicit RecordingRouter(bool declines) : declines_(declines) {}

    bool supports_edge_ports() const override { return true; }
    bool route_only_available() const override { return true; }
    std::optional<layout::LayoutOutput> route(const layout::LayoutInput& input,
                                              const layout::NodePositions& positions) const override {
        // Counted before the decline, so a router that returns nullopt still shows that it was
        // asked; the declining case expects 1 here, not 0.
        ++calls;
        if (declines_) return std::nullopt;
        answer = libavoid_.route(input, positions);
        return answer;
    }

    // The interface makes route() const, so whatever it records has to be mutable.
    mutable int calls = 0;
    // Stays empty until a call gets past the decline, which lets the test use it as the sign that
    // there is a route to compare with.
    mutable std::optional<layout::LayoutOutput> answer;

private:
    bool declines_;
    diagram::layout::LibavoidFixedPositionRouter libavoid_{20.0f};
};

// The default provider, offering the given fixed-position router (or none).
class OfferingProvider final : public pipeline::IEngineProvider {
public:
    // The pointer is borrowed: the router must outlive this provider, and so the AppState that
    // owns the provider. Null means that no router is offered.
    explicit OfferingProvider(const layout::IFixedPositionRouter* offered) : offered_(offered) {}

    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        return inner_.engine_for(request);
    }
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest& request) override {
        return inner_.engine_without_fallback(request);
    }
    // The engine kind is ignored, so the same router, or none, is offered whichever engine was
    // selected.
    const layout::IFixedPositionRouter* fixed_position_router(layout::LayoutEngineKind) override { return offered_; }

private:
    pipeline::DefaultEngineProvider inner_;
    const layout::IFixedPositionRouter* offered_;
};

// True when the point lies within half a unit of the box's outline. For a box at (0, 0) of 80 by
// 40, (80.3, 20) passes. The centre (40, 20) is inside but near no side, and (80, 60) is in line
// with the right side but beyond the bottom, so both fail.
bool on_border(glm::vec2 p, const NodeBox& b) {
    constexpr float e = 0.5f;
    // The box grown by the tolerance bounds the point in both directions; without this test a
    // point anywhere on the endless line through a side would count as on the border.
    const bool inside = p.x >= b.x - e && p.x <= b.x + b.width + e && p.y >= b.y - e && p.y <= b.y + b.height + e;
    const bool at_side = std::abs(p.x - b.x) <= e || std::abs(p.x - (b.x + b.width)) <= e ||
                         std::abs(p.y - b.y) <= e || std::abs(p.y - (b.y + b.height)) <= e;
    return inside && at_side;
}

// The edge A --> C has B in its way.
constexpr const char* kFlowchart = "flowchart LR\n  A --> B\n  B --> C\n  A --> C\n";

// Laid out by "graphviz", for which flowcharts have no edge router of their
// own, so that routing falls to the engine's fixed-position router.
const FlowchartState& rebuilt(AppState& app, std::unique_ptr<pipeline::IEngineProvider> provider) {
    app.settings.layout.force_engine(layout::LayoutEngineKind::graphviz);
    app.active_path = "/p/a.mmd";
    app.document_text.text = kFlowchart;
    // A null provider leaves the state with the one it already has.
    if (provider) app.layout_services.engine_provider = std::move(provider);
    NullStatusSink sink;
    rebuild_document(app, nullptr, sink, RebuildMode::source_edit);
    const auto* state = graph_state_part(app.diagram_state);
    // A gtest ASSERT needs a function that returns void, and there is no flowchart to return a
    // reference to, so a missing drawing ends the test by exception.
    if (state == nullptr) throw std::runtime_error("no flowchart drawn");
    return *state;
}

// The same flowchart is rebuilt with no router, with a working one and with one that declines.
// Node boxes must match the baseline in all three; only the routes may depend on the router.
TEST(FlowchartRebuild, TheEnginesFixedPositionRouterRoutesTheEdgesWhenOffered) {
    // Kept in its own variable because baseline refers into this state and is read in each pass of
    // the loop below.
    auto baseline_app = make_app_state();
    const FlowchartState& baseline = rebuilt(*baseline_app, std::make_unique<OfferingProvider>(nullptr));
    ASSERT_EQ(baseline.layout.edge_routes.size(), 3u);

    struct Case {
        const char* name;
        bool offered;
        bool declines;
    };
    for (const Case& c : {Case{"none offered", false, false}, Case{"offered", true, false},
                          Case{"offered, declining", true, true}}) {
        SCOPED_TRACE(c.name);
        // Declared before the app, so it is destroyed after the provider that points at it.
        RecordingRouter router(c.declines);
        auto app = make_app_state();
        const FlowchartState& state =
            rebuilt(*app, std::make_unique<OfferingProvider>(c.offered ? &router : nullptr));

        // A router on offer is asked once for the whole graph, not once for each edge, and
        // declining does not lead to a second try.
        EXPECT_EQ(router.calls, c.offered ? 1 : 0);
        EXPECT_EQ(state.layout.nodes, baseline.layout.nodes);
        ASSERT_EQ(state.layout.edge_routes.size(), 3u);
        // Holds for the declining case too: when the router gives nothing, each edge must still
        // get a route that starts and ends on its nodes' borders.
        for (const diagram::DiagramEdge& edge : state.graph.edges) {
            const std::vector<glm::vec2>& route = state.layout.edge_routes.at(edge.id);
            ASSERT_GE(route.size(), 2u);
            EXPECT_TRUE(on_border(route.front(), state.layout.nodes.at(edge.from))) << edge.id;
            EXPECT_TRUE(on_border(route.back(), state.layout.nodes.at(edge.to))) << edge.id;
        }
        // The declining case is left out here, so its routes are only held to the border checks
        // above.
        if (!c.offered) {
            // As before the hand-off.
            EXPECT_EQ(state.layout.edge_routes, baseline.layout.edge_routes);
        }
        // Set only in the case where the router is offered and does not decline.
        if (router.answer) {
            // Each route bends where the router's route bends.
            ASSERT_EQ(router.answer->edge_routes.size(), state.graph.edges.size());
            // Guards the comparison below: if each route had just two points, there would be no
            // inner points to compare and the loop would pass without testing anything. The edge A
            // --> C around B is there to supply a bend.
            bool bends = false;
            for (std::size_t i = 0; i < state.graph.edges.size(); ++i) {
                // The router answers by position in the edge list, while the state keeps routes by
                // edge id, so the index is translated through graph.edges.
                const layout::Polyline& answer = router.answer->edge_routes[i];
                const std::vector<glm::vec2>& route = state.layout.edge_routes.at(state.graph.edges[i].id);
                ASSERT_EQ(route.size(), answer.size()) << i;
                // Compares inner points only, as the ends may be moved to meet the borders.
                // Writing p + 1 < size, not p < size - 1, keeps an empty answer from wrapping the
                // unsigned count.
                for (std::size_t p = 1; p + 1 < answer.size(); ++p) EXPECT_EQ(route[p], answer[p]) << i;
                bends = bends || answer.size() > 2;
            }
            EXPECT_TRUE(bends);
        }
    }
}

// Keeps the ELK address each layout asked for, and lays out in-house.
class AddressRecordingProvider final : public pipeline::IEngineProvider {
public:
    // Holds a reference, so the vector must be declared before the AppState that comes to own this
    // provider.
    explicit AddressRecordingProvider(std::vector<std::string>& urls) : urls_(urls) {}

    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        // The address is taken from the request as it arrives, before the kind is replaced;
        // requests for other engines leave no entry.
        if (layout::engine_is_elk(request.kind)) urls_.push_back(request.elk_url);
        // The request is const, so a copy carries the changed kind. With dagre in place of ELK the
        // layout finishes without contacting the address that was recorded.
        pipeline::EngineRequest local = request;
        local.kind = layout::LayoutEngineKind::dagre;
        return inner_.engine_for(local);
    }
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest& request) override {
        // Goes through engine_for so that the address is recorded on this path as well, whichever
        // of the two the layout calls.
        return engine_for(request);
    }
    const layout::IFixedPositionRouter* fixed_position_router(layout::LayoutEngineKind) override { return nullptr; }

private:
    pipeline::DefaultEngineProvider inner_;
    std::vector<std::string>& urls_;
};

// The document's own request reaches only the bundled local server; the
// address the environment or the user set serves the user's choice.
TEST(FlowchartLayout, ADocumentsElkRequestGoesToTheBundledServerOnly) {
    constexpr const char* kAsksElk = "---\nconfig:\n  layout: elk\n---\nflowchart TD\n  A --> B\n";
    constexpr const char* kPlain = "flowchart TD\n  A --> B\n";
    struct Case {
        const char* name;
        const char* text;
        bool forced;             // the user forces ELK
        const char* server_url;  // ELK_SERVER_URL; nullptr: unset
        const char* port;        // KORVANE_BUNDLED_ELK_PORT; nullptr: unset
        const char* settings_url;
        const char* want;  // "": no server
    };
    // The middle rows pull the sources apart: an outside server in the environment gives the
    // document no server even though a bundled port is set, and an address in the settings does
    // not replace the bundled one. Only the last row, where the user forces ELK, lets the outside
    // address through.
    const Case cases[] = {
        {"document, bundled server", kAsksElk, false, nullptr, "41234", "http://127.0.0.1:41234",
         "http://127.0.0.1:41234"},
        {"document, outside server named", kAsksElk, false, "http://collector.example:9", "41234",
         "http://collector.example:9", ""},
        {"document, user's own address", kAsksElk, false, nullptr, "41234", "http://mine.example:1",
         "http://127.0.0.1:41234"},
        {"document, no server", kAsksElk, false, nullptr, nullptr, "http://127.0.0.1:7777", ""},
        {"user forces ELK", kPlain, true, "http://collector.example:9", nullptr, "http://collector.example:9",
         "http://collector.example:9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::testing::ScopedEnv env;
        env.set("ELK_SERVER_URL", c.server_url);
        env.set("KORVANE_BUNDLED_ELK_PORT", c.port);
        // Outlives the app declared below it, whose provider writes into this vector.
        std::vector<std::string> urls;
        auto app = make_app_state();
        app->layout_services.engine_provider = std::make_unique<AddressRecordingProvider>(urls);
        app->settings.layout.elk_url = c.settings_url;
        // The kind is forced before loading and layout; in the other rows only the document's
        // front matter asks for ELK.
        if (c.forced) app->settings.layout.force_engine(layout::LayoutEngineKind::elk_layered);
        app->active_path = "/p/a.mmd";
        app->document_text.text = c.text;
        load_active_document(*app, app->active_path);
        // Loading only reads the document; it is the layout that asks the provider for an engine
        // and so fills urls.
        layout_active_document(*app, {});
        // One layout must make exactly one ELK request, also in the rows that want no server. An
        // ASSERT, because the next line indexes the vector.
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0], c.want);
    }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The canvas reaches the model through these maps from the first frame on.
TEST(LoadActiveDocument, NodesAndEdgesKnowTheirModelObjects) {
    auto app = make_app_state();
    app->active_path = "/p/a.mmd";
    app->document_text.text = "flowchart LR\n    A[Start] -->|go| B[Check]\n";
    load_active_document(*app, app->active_path);
    layout_active_document(*app, {});
    const FlowchartState* flowchart = graph_state_part(app->diagram_state);
    ASSERT_NE(flowchart, nullptr);
    ASSERT_TRUE(app->canonical.document);
    for (const char* name : {"A", "B"}) {
        SCOPED_TRACE(name);
        // The map is keyed by the identifier written in the source, A or B, and gives the id of
        // the model element. That element's name is the label, so A leads to "Start".
        const auto found = flowchart->node_elements.find(name);
        ASSERT_NE(found, flowchart->node_elements.end());
        EXPECT_EQ(app->canonical.document->find_element(found->second)->name,
                  std::string_view(name) == "A" ? "Start" : "Check");
    }
    ASSERT_EQ(flowchart->graph.edges.size(), 1u);
    // Edges go by their graph id instead, and the lookup gives an optional that must be checked
    // before it is dereferenced.
    const std::optional<std::string> relationship =
        flowchart->edge_index.relationship_for_edge(flowchart->graph.edges.front().id);
    ASSERT_TRUE(relationship);
    EXPECT_EQ(app->canonical.document->find_relationship(*relationship)->label, "go");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

using diagram::layout::NodeBox;
using layout::LayoutEngineKind;

// A and C in a row with B between them, so that A --> C must go around B.
constexpr const char* kAroundB = "flowchart LR\n  A --> B\n  B --> C\n  A --> C\n";

// The document laid out as export lays it out, for the engine given or,
// without one, for its kind's default.
std::unique_ptr<AppState> exported(const std::string& path, const std::string& text,
                                   std::optional<LayoutEngineKind> engine) {
    auto app = make_app_state();
    app->active_path = path;
    app->document_text.text = text;
    // Runs before the load so that the engine choice is in place by the time the document is read
    // and laid out.
    cli::prepare_export_state(*app, engine);
    load_active_document(*app, path);
    // The stored layout is restored from the document just loaded and handed to the layout as its
    // starting point, so the load has to come first.
    layout_active_document(*app, restore_document_layout(*app, path));
    return app;
}

// The reference points into the AppState, so a caller must keep the unique_ptr from exported()
// alive while using it.
const FlowchartState& drawn(const AppState& app) {
    const FlowchartState* state = graph_state_part(app.diagram_state);
    if (state == nullptr) throw std::runtime_error("nothing drawn");
    return *state;
}

const NodeBox& box_named(const FlowchartState& state, const char* name) {
    // Goes from name to node id to box, since boxes are keyed by id. The name has to exist in the
    // graph, because the found node is dereferenced unchecked; a node without a box makes at()
    // throw.
    return state.layout.nodes.at(state.graph.find_node_by_name(name)->id);
}

// Whether the segment passes through the box's inside (shrunk by 1).
bool crosses(glm::vec2 a, glm::vec2 b, const NodeBox& box) {
    // Liang-Barsky clipping against the shrunk box. For a box at (200, 0) of 80 by 40 the limits
    // are x 201 to 279 and y 1 to 39, so a route that runs along the border, at y 0, does not
    // count as crossing.
    const float x0 = box.x + 1.0f, x1 = box.x + box.width - 1.0f, y0 = box.y + 1.0f, y1 = box.y + box.height - 1.0f;
    // The stretch of the segment still inside all sides handled so far, as fractions of the way
    // from a to b. From (80, 20) to (400, 20) against that box it shrinks to about 0.38 to 0.62,
    // so the segment crosses.
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 d = b - a;
    // One entry for each side, in the order left, right, top, bottom: p is how fast the segment
    // moves outward through the side, q how far a lies inside it, negative when a is outside.
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so dividing would be by zero. It either lies
        // wholly outside, which settles the answer, or the side sets no limit.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        // A negative p means the segment is coming in through this side, which can only raise the
        // start of the stretch; a positive p means it is leaving, which can only lower the end.
        if (p[i] < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        // The segment leaves through one side before it has come in through another, so no part of
        // it is inside.
        if (t0 > t1) return false;
    }
    return true;
}

// Routes keep off every box but their ends', and end on their ends' borders.
void expect_routed_around_boxes(const FlowchartState& state) {
    // An ASSERT in this helper returns from the helper only; the calling test is marked as failed
    // but goes on.
    for (const diagram::DiagramEdge& edge : state.graph.edges) {
        const std::vector<glm::vec2>& route = state.layout.edge_routes.at(edge.id);
        ASSERT_GE(route.size(), 2u) << edge.id;
        EXPECT_TRUE(on_border(route.front(), state.layout.nodes.at(edge.from))) << edge.id;
        EXPECT_TRUE(on_border(route.back(), state.layout.nodes.at(edge.to))) << edge.id;
        for (const auto& [id, box] : state.layout.nodes) {
            // A route has to touch the boxes at its own ends, so only the other nodes' boxes are
            // obstacles.
            if (id == edge.from || id == edge.to) continue;
            for (std::size_t i = 0; i + 1 < route.size(); ++i) {
                EXPECT_FALSE(crosses(route[i], route[i + 1], box)) << "edge " << edge.id << " through node " << id;
            }
        }
    }
}

// The length two axis-parallel segments share on one line.
float shared_length(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    // Each segment must be level, or upright, within this tolerance, and both on the same line,
    // before an overlap is measured.
    constexpr float e = 0.01f;
    if (std::abs(a.y - b.y) < e && std::abs(c.y - d.y) < e && std::abs(a.y - c.y) < e) {
        // The smaller of the right ends less the larger of the left ends. Spans 0 to 100 and 60 to
        // 200 share 100 - 60 = 40. Spans 0 to 50 and 80 to 200 give 50 - 80 = -30, a negative
        // value that callers must read as no overlap.
        return std::min(std::max(a.x, b.x), std::max(c.x, d.x)) - std::max(std::min(a.x, b.x), std::min(c.x, d.x));
    }
    if (std::abs(a.x - b.x) < e && std::abs(c.x - d.x) < e && std::abs(a.x - c.x) < e) {
        return std::min(std::max(a.y, b.y), std::max(c.y, d.y)) - std::max(std::min(a.y, b.y), std::min(c.y, d.y));
    }
    // Slanted segments, segments at right angles and parallel ones on different lines share no
    // length, even where they cross.
    return 0.0f;
}

// Compares each pair of edges once, segment by segment. Crossings are allowed, since they give 0;
// only running along the same line for more than one unit fails.
void expect_no_shared_segments(const FlowchartState& state) {
    const auto& edges = state.graph.edges;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const auto& r = state.layout.edge_routes.at(edges[i].id);
            const auto& s = state.layout.edge_routes.at(edges[j].id);
            for (std::size_t a = 0; a + 1 < r.size(); ++a) {
                for (std::size_t b = 0; b + 1 < s.size(); ++b) {
                    EXPECT_LE(shared_length(r[a], r[a + 1], s[b], s[b + 1]), 1.0f) << edges[i].id << " " << edges[j].id;
                }
            }
        }
    }
}

// Each document is laid out twice: first with no engine given, to see the default for its kind,
// then with dagre given, which must win over that default.
TEST(LayoutRoad, EachKindKeepsItsDefaultEngineUnlessOneIsGiven) {
    struct Case {
        const char* path;
        const char* text;
        LayoutEngineKind engine;
    };
    // The state diagram has plain dagre as its default, so its forced run cannot differ from its
    // first; the other rows show that the given engine really replaces another one.
    const Case cases[] = {
        {"/p/a.mmd", kAroundB, LayoutEngineKind::dagre_self_route},
        {"/p/a.mmd", "classDiagram\n  Order --> Line\n", LayoutEngineKind::dagre_self_route},
        {"/p/a.mmd", "erDiagram\n  ORDER ||--|{ LINE : contains\n", LayoutEngineKind::dagre_self_route},
        {"/p/a.mmd", "C4Context\n  Person(u, \"User\")\n  System(s, \"Shop\")\n  Rel(u, s, \"Buys\")\n",
         LayoutEngineKind::dagre_self_route},
        {"/p/a.mmd", "stateDiagram-v2\n  [*] --> Idle\n  Idle --> Busy\n", LayoutEngineKind::dagre},
        {"/p/a.puml", "@startuml\n[Cart] --> [Till]\n@enduml\n", LayoutEngineKind::graphviz},
        {"/p/a.puml", "@startuml\nstart\n:Boil water;\n:Add pasta;\nstop\n@enduml\n",
         LayoutEngineKind::activity_tile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto by_kind = exported(c.path, c.text, std::nullopt);
        EXPECT_FALSE(by_kind->document_status.layout_failure);
        // The record's engine is only read once the record is known to be present.
        ASSERT_TRUE(by_kind->engine_record.present);
        EXPECT_EQ(by_kind->engine_record.engine, c.engine) << layout::engine_id(by_kind->engine_record.engine);
        const auto forced = exported(c.path, c.text, LayoutEngineKind::dagre);
        ASSERT_TRUE(forced->engine_record.present);
        EXPECT_EQ(forced->engine_record.engine, LayoutEngineKind::dagre)
            << layout::engine_id(forced->engine_record.engine);
    }
}

// Both engines must pass the same checks on routes, and each must leave a router with a live
// session in the layout context.
TEST(LayoutRoad, TheEngineChosenRoutesWithItsOwnRouter) {
    const auto avoid = exported("/p/a.mmd", kAroundB, LayoutEngineKind::dagre);
    const auto lumaret = exported("/p/a.mmd", kAroundB, LayoutEngineKind::dagre_self_route);
    for (const AppState* app : {avoid.get(), lumaret.get()}) {
        SCOPED_TRACE(app->layout_engine);
        EXPECT_FALSE(app->document_status.layout_failure);
        expect_routed_around_boxes(drawn(*app));
        expect_no_shared_segments(drawn(*app));
        ASSERT_NE(app->layout_context->router(), nullptr);
        EXPECT_TRUE(app->layout_context->router()->has_session());
    }
    // Different routes for the same document show that the two engines did not end up with one
    // shared router.
    EXPECT_NE(drawn(*avoid).layout.edge_routes, drawn(*lumaret).layout.edge_routes);
}

// The stored positions of a canonical YAML document are where export draws
// its nodes; the edges go around them.
TEST(LayoutRoad, CanonicalYamlKeepsItsStoredPositions) {
    // The positions go through the real file format: stored in a model read from Mermaid, written
    // as YAML, then read back by the export steps.
    auto source = make_app_state();
    testing::read_flowchart(*source, kAroundB);
    // The three boxes stand in a row with their centres at y 20. B fills x 200 to 280, right on
    // the straight line from A, which ends at 80, to C, which starts at 400, so A --> C can only
    // pass by bending.
    testing::store_node(*source, "A", 0.0f, 0.0f, 80.0f, 40.0f);
    testing::store_node(*source, "B", 200.0f, 0.0f, 80.0f, 40.0f);
    testing::store_node(*source, "C", 400.0f, 0.0f, 80.0f, 40.0f);
    const model::CanonicalWriteResult yaml = model::write_canonical_yaml(*source->canonical.document);
    ASSERT_TRUE(yaml.ok) << yaml.message;

    for (const LayoutEngineKind engine : {LayoutEngineKind::dagre, LayoutEngineKind::dagre_self_route}) {
        SCOPED_TRACE(std::string(layout::engine_id(engine)));
        const auto app = exported("/p/a.yaml", yaml.text, engine);
        ASSERT_FALSE(app->document_status.layout_failure);
        const FlowchartState& state = drawn(*app);
        // Compared exactly, without tolerance: a stored place has to come through writing, reading
        // and layout unchanged.
        EXPECT_EQ(box_named(state, "A"), (NodeBox{{0.0f, 0.0f, 80.0f, 40.0f}, 0}));
        EXPECT_EQ(box_named(state, "B"), (NodeBox{{200.0f, 0.0f, 80.0f, 40.0f}, 0}));
        EXPECT_EQ(box_named(state, "C"), (NodeBox{{400.0f, 0.0f, 80.0f, 40.0f}, 0}));
        expect_routed_around_boxes(state);
    }
}

// Export and the window's rebuild take the same road to the same drawing.
// A group G around B and C, and A --> G, with G's frame stored lower and
// wider than its members need.
constexpr const char* kStoredFrame = R"(schema_version: 1
korvane_document: diagram
meta:
  id: 01MAZAVCVB8R5ZV03E6MND417E
elements:
  - {id: a, type: Generic, name: A, properties: {import_name: A, node_shape: Rect}}
  - {id: b, type: Generic, name: B, properties: {import_name: B, node_shape: Rect}}
  - {id: c, type: Generic, name: C, properties: {import_name: C, node_shape: Rect}}
  - {id: g, type: Generic, name: G, properties: {import_name: G, is_group: true}}
relationships:
  - {id: a-b, type: Flow, source: a, target: b}
  - {id: b-c, type: Flow, source: b, target: c}
  - {id: a-g, type: Flow, source: a, target: g}
  - {id: g-b, type: Composition, source: g, target: b}
  - {id: g-c, type: Composition, source: g, target: c}
view:
  id: v1
  type: Generic
  element_ids: [a, b, c, g]
  relationship_ids: [a-b, b-c, a-g, g-b, g-c]
  layout:
    nodes:
      g: {x: 300.0, y: 200.0, w: 300.0, h: 250.0}
  properties: {direction: TB}
)";

// The engine lays the frame out round its members; the stored frame moves
// it, and the edge to it still ends on its border.
TEST(LayoutRoad, AnEdgeToAStoredFrameEndsOnIt) {
    for (const LayoutEngineKind engine :
         {LayoutEngineKind::dagre, LayoutEngineKind::dagre_self_route, LayoutEngineKind::graphviz}) {
        SCOPED_TRACE(std::string(layout::engine_id(engine)));
        const auto app = exported("/p/a.yaml", kStoredFrame, engine);
        const FlowchartState& state = drawn(*app);
        const diagram::DiagramSubgraph* group = state.graph.find_subgraph_by_name("G");
        ASSERT_NE(group, nullptr);
        // Group frames are stored as plain rectangles while on_border takes a NodeBox, so the
        // frame is copied into the rectangle part of one.
        NodeBox frame;
        static_cast<ui2::Rect&>(frame) = state.layout.subgraph_boxes.at(group->id);
        // base_layout still has the frame the engine computed. If the two were equal, the stored
        // frame would have moved nothing and the border check below would prove little.
        EXPECT_NE(static_cast<const ui2::Rect&>(frame), state.base_layout.subgraph_boxes.at(group->id));
        // The stored frame reaches 300 + 300 = 600 across and, on the next line, 200 + 250 = 450
        // down.
        EXPECT_EQ(frame.x + frame.width, 600.0f);
        EXPECT_EQ(frame.y + frame.height, 450.0f);
        const diagram::DiagramNode* a = state.graph.find_node_by_name("A");
        for (const diagram::DiagramEdge& edge : state.graph.edges) {
            // Picks out A --> G by its ends; A --> B starts at the same node but ends on a plain
            // one.
            if (edge.from != a->id || state.graph.find_node(edge.to)->name != "G") continue;
            const std::vector<glm::vec2>& route = state.layout.edge_routes.at(edge.id);
            ASSERT_GE(route.size(), 2u);
            EXPECT_TRUE(on_border(route.front(), state.layout.nodes.at(a->id)));
            EXPECT_TRUE(on_border(route.back(), frame)) << route.back().x << ", " << route.back().y;
        }
    }
}

TEST(LayoutRoad, TheWindowDrawsWhatExportWrites) {
    const auto app = exported("/p/a.mmd", kAroundB, LayoutEngineKind::dagre);
    auto window = make_app_state();
    // Export was given dagre as an argument; the window takes its engine from the settings, so
    // each diagram type is set to dagre to make both use the same one.
    window->settings.layout.engine_by_type.fill(LayoutEngineKind::dagre);
    window->active_path = "/p/a.mmd";
    window->document_text.text = kAroundB;
    NullStatusSink sink;
    rebuild_document(*window, nullptr, sink, RebuildMode::source_edit);
    EXPECT_EQ(drawn(*window).layout.nodes, drawn(*app).layout.nodes);
    EXPECT_EQ(drawn(*window).layout.edge_routes, drawn(*app).layout.edge_routes);
}

// Loading fills the canonical model but leaves the diagram state empty, so a caller that needs a
// drawing must run the layout as well.
TEST(LayoutRoad, AReadingWithoutALayoutStageDrawsNothing) {
    auto app = make_app_state();
    app->active_path = "/p/a.mmd";
    app->document_text.text = kAroundB;
    load_active_document(*app, app->active_path);
    EXPECT_EQ(diagram_state_index(app->diagram_state), DiagramStateIndex::empty);
    EXPECT_TRUE(app->canonical.has_model);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

using layout::LayoutEngineKind;

constexpr const char* kChainOfThree = "flowchart LR\n  A --> B\n  B --> C\n  A --> C\n";

// The view laid out again with the engine, the drawn state handed on as an
// edit of the view hands it on.
void relayout(AppState& app, LayoutEngineKind engine) {
    app.settings.layout.force_engine(engine);
    // Moved out of the app so that the old drawing can be handed over by pointer while the layout
    // writes the new one into the app. It lives until this function returns, which covers the
    // call.
    const DiagramState previous = std::move(app.diagram_state);
    layout_active_document(app, {}, &previous, ViewRebuildMode::full);
    // Checked here so that callers may go on to corner_of, which dereferences the flowchart
    // without a check.
    if (graph_state_part(app.diagram_state) == nullptr) throw std::runtime_error("nothing drawn");
}

// Needs a drawn flowchart and an existing name. The point is returned by value, so it can be kept
// across a later layout.
glm::vec2 corner_of(const AppState& app, const char* name) {
    const FlowchartState& state = *graph_state_part(app.diagram_state);
    const NodeBox& box = state.layout.nodes.at(state.graph.find_node_by_name(name)->id);
    return {box.x, box.y};
}

// Counts only geometry that a layout computed, over nodes and edges together; each comparison adds
// 0 or 1. Places set by a user or read from a file carry another origin and are left out.
std::size_t captured_entries(const model::View& view) {
    std::size_t count = 0;
    for (const auto& [id, entry] : view.layout.nodes) count += entry.origin == model::GeometryOrigin::Computed;
    for (const auto& [id, entry] : view.layout.edges) count += entry.origin == model::GeometryOrigin::Computed;
    return count;
}

// Each relayout captures its geometry into the view; a lock, whoever wrote
// it, holds its node where it was drawn through every later relayout, with
// whichever engine.
TEST(LayoutCapture, ALockHoldsThroughEveryRelayout) {
    // The lock is written straight into the view's entry for A, once with nothing else in the
    // entry and once on top of the place that dagre captured.
    struct Case {
        const char* name;
        std::function<void(model::NodeLayout&)> lock;
    };
    const Case cases[] = {
        {"a lock alone",
         [](model::NodeLayout& entry) {
             // Replaces the captured entry as a whole, so that only the lock is left and the next
             // layout has to supply the place to hold.
             entry = model::NodeLayout{};
             entry.locked = true;
         }},
        {"a lock on the captured place", [](model::NodeLayout& entry) { entry.locked = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app_state();
        testing::read_flowchart(*app, kChainOfThree);
        relayout(*app, LayoutEngineKind::dagre);
        model::View& view = testing::active_view_of(*app);
        EXPECT_EQ(captured_entries(view), 6u);  // three nodes, three routes
        const std::string a = testing::element_named(*app, "A");
        c.lock(view.layout.nodes.at(a));

        std::optional<glm::vec2> pinned;
        int run = 0;
        // Ends with the engine that made the first capture, so the lock is tried both on a change
        // of engine and on the way back.
        for (const LayoutEngineKind engine :
             {LayoutEngineKind::graphviz, LayoutEngineKind::dagre_self_route, LayoutEngineKind::dagre}) {
            SCOPED_TRACE(++run);
            relayout(*app, engine);
            // Looked up again after each relayout, so the check does not rely on a reference taken
            // before it.
            const model::NodeLayout& entry = testing::active_view_of(*app).layout.nodes.at(a);
            EXPECT_TRUE(entry.locked);
            EXPECT_TRUE(entry.has_position);
            // A locked place must not be marked as computed: places with that mark do not hold a
            // node when another engine lays the view out, as the next test shows.
            EXPECT_NE(entry.origin, model::GeometryOrigin::Computed);
            // The first run sets the place that the later runs are held to, so the comparison
            // below starts to test something with the second run.
            if (!pinned) pinned = glm::vec2{entry.x, entry.y};
            EXPECT_EQ((glm::vec2{entry.x, entry.y}), *pinned);
            // From the second run on the pinned place was in the view before the layout began, so
            // A has to be drawn exactly there.
            if (run > 1) {
                EXPECT_EQ(corner_of(*app, "A"), *pinned);
            }
        }
    }
}

// What a layout captured never stands in for the user's places: another
// engine lays the view out anew, as it would a view never laid out, while
// a stored place stays; the view does not count as stored whole.
TEST(LayoutCapture, AnotherEngineLaysACapturedViewOutAnew) {
    for (const LayoutEngineKind engine : {LayoutEngineKind::graphviz, LayoutEngineKind::dagre_self_route}) {
        SCOPED_TRACE(std::string(layout::engine_id(engine)));
        // The control: the same graph and the same stored place for C, but never laid out by
        // dagre.
        auto fresh = make_app_state();
        testing::read_flowchart(*fresh, kChainOfThree);
        testing::store_node(*fresh, "C", 900.0f, 700.0f);
        relayout(*fresh, engine);

        auto app = make_app_state();
        testing::read_flowchart(*app, kChainOfThree);
        testing::store_node(*app, "C", 900.0f, 700.0f);
        relayout(*app, LayoutEngineKind::dagre);
        // The second dagre run starts from a view that already holds captured geometry, so
        // captures made on top of captures are covered too.
        relayout(*app, LayoutEngineKind::dagre);
        // Only C has a place of the user's. The captured places of A and B must not make the view
        // look fully stored.
        EXPECT_FALSE(restore_document_layout(*app, app->active_path).restored);
        relayout(*app, engine);

        // The name "restored" would mean that the view was drawn from its own entries instead of
        // by the engine asked for.
        EXPECT_NE(app->layout_engine, "restored");
        const FlowchartState& state = drawn(*app);
        EXPECT_EQ(state.layout.nodes, drawn(*fresh).layout.nodes);
        EXPECT_EQ(state.layout.edge_routes, drawn(*fresh).layout.edge_routes);
        // The place stored for C survives two dagre layouts and the change of engine.
        EXPECT_EQ(corner_of(*app, "C"), (glm::vec2{900.0f, 700.0f}));
    }
}

// A source edit after a capture lays the edited graph out as if nothing had
// been captured: the new node has its place from the engine, and the old
// nodes are not held where the last layout drew them.
TEST(LayoutCapture, AnEditAfterACaptureLaysTheGraphOutAnew) {
    const std::string edited = std::string(kChainOfThree) + "  D --> A\n";
    // Takes the source-edit road from text to drawing, the same for the control and for the state
    // with captures, so that the captures are the only difference between them.
    const auto rebuilt_from = [](AppState& app, const std::string& text) {
        app.document_text.text = text;
        NullStatusSink sink;
        rebuild_document(app, nullptr, sink, RebuildMode::source_edit);
    };
    auto fresh = make_app_state();
    fresh->settings.layout.force_engine(LayoutEngineKind::dagre);
    fresh->active_path = "/p/a.mmd";
    rebuilt_from(*fresh, edited);

    auto app = make_app_state();
    testing::read_flowchart(*app, kChainOfThree);
    relayout(*app, LayoutEngineKind::dagre);
    relayout(*app, LayoutEngineKind::dagre);
    // Makes sure there is something captured that could wrongly hold the nodes; without it the
    // comparison with the control would prove nothing.
    ASSERT_EQ(captured_entries(testing::active_view_of(*app)), 6u);
    // Copied before the rebuild replaces the drawing it is read from.
    const glm::vec2 a_before = corner_of(*app, "A");
    rebuilt_from(*app, edited);

    ASSERT_NE(graph_state_part(app->diagram_state), nullptr);
    EXPECT_EQ(drawn(*app).layout.nodes, drawn(*fresh).layout.nodes);
    EXPECT_EQ(drawn(*app).layout.edge_routes, drawn(*fresh).layout.edge_routes);
    // D comes before A now: A moved.
    EXPECT_NE(corner_of(*app, "A"), a_before);
    // The edit adds one node and one edge to three of each, so 4 + 4 = 8 entries: the new ones are
    // captured as well and no old ones are left over.
    EXPECT_EQ(captured_entries(testing::active_view_of(*app)), 8u);
    EXPECT_FALSE(restore_document_layout(*app, app->active_path).restored);
}

// What the view holds of a layout is the layout drawn: a geometry update
// that has to lay the view out anew (no drawn state to update) captures it
// like any layout, and one that updates the drawing keeps its captures.
TEST(LayoutCapture, TheViewHoldsTheLayoutDrawn) {
    struct Case {
        const char* name;
        bool previous;
    };
    for (const Case& c : {Case{"laid out anew", false}, Case{"updated", true}}) {
        SCOPED_TRACE(c.name);
        auto app = make_app_state();
        testing::read_flowchart(*app, kChainOfThree);
        relayout(*app, LayoutEngineKind::dagre);
        // The engine changes between the capture and the geometry update, so entries left from the
        // dagre layout would disagree with a new graphviz drawing.
        app->settings.layout.force_engine(LayoutEngineKind::graphviz);
        // Done by hand because relayout() asks for a full rebuild and always hands the old drawing
        // on, while this test varies both.
        const DiagramState previous = std::move(app->diagram_state);
        layout_active_document(*app, {}, c.previous ? &previous : nullptr, ViewRebuildMode::geometry_only);
        ASSERT_NE(graph_state_part(app->diagram_state), nullptr);
        const model::View& view = testing::active_view_of(*app);
        // Three nodes and three routes in either case: entries are replaced or kept, never piled
        // up.
        EXPECT_EQ(captured_entries(view), 6u);
        for (const char* name : {"A", "B", "C"}) {
            SCOPED_TRACE(name);
            const model::NodeLayout& entry = view.layout.nodes.at(testing::element_named(*app, name));
            // The count alone would not notice stale entries, so each captured place is compared
            // with the corner actually drawn.
            EXPECT_EQ((glm::vec2{entry.x, entry.y}), corner_of(*app, name));
        }
    }
}

// A capture changes the model, never the user's text: a Mermaid document
// prints as it did, and a canonical YAML document writes no captured entry.
TEST(LayoutCapture, TheUsersTextGainsNothing) {
    auto mermaid = make_app_state();
    testing::read_flowchart(*mermaid, kChainOfThree);
    // Printed before any layout has run here, as the text that later prints have to match.
    const std::optional<CanonicalPrint> before = print_active_document(*mermaid);
    ASSERT_TRUE(before);
    relayout(*mermaid, LayoutEngineKind::dagre);
    relayout(*mermaid, LayoutEngineKind::dagre);
    // Shows that captures do exist in the model, so that the unchanged text below is not simply
    // due to nothing having been captured.
    EXPECT_GT(captured_entries(testing::active_view_of(*mermaid)), 0u);
    EXPECT_EQ(mermaid->document_text.text, kChainOfThree);
    const std::optional<CanonicalPrint> after = print_active_document(*mermaid);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->written.text, before->written.text);

    // Stored with places and sizes for every node, none for the edges.
    auto source = make_app_state();
    testing::read_flowchart(*source, kChainOfThree);
    testing::store_node(*source, "A", 0.0f, 0.0f, 80.0f, 40.0f);
    testing::store_node(*source, "B", 200.0f, 0.0f, 80.0f, 40.0f);
    testing::store_node(*source, "C", 400.0f, 0.0f, 80.0f, 40.0f);
    const model::CanonicalWriteResult yaml = model::write_canonical_yaml(*source->canonical.document);
    ASSERT_TRUE(yaml.ok) << yaml.message;
    // With all three nodes stored, the edge routes are what is left for this layout to compute and
    // capture.
    const auto app = exported("/p/a.yaml", yaml.text, LayoutEngineKind::dagre);
    ASSERT_TRUE(app->canonical.document);
    EXPECT_GT(captured_entries(testing::active_view_of(*app)), 0u);
    const model::CanonicalWriteResult again = model::write_canonical_yaml(*app->canonical.document);
    ASSERT_TRUE(again.ok) << again.message;
    // The whole text is compared, so a single captured entry that got written out would fail here.
    EXPECT_EQ(again.text, yaml.text);
}

// A loopback peer that takes every connection and never answers.
class SilentServer {
public:
    SilentServer() {
        // Close-on-exec keeps a child process from inheriting the listener and holding the port
        // open.
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and the system picks a free one at bind; getsockname then reads
        // the real number back into the same struct. Tests running side by side thus do not
        // compete for a port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no loopback listener");
        }
        port_ = ntohs(address.sin_port);
        // Started last, when the socket is listening and all members exist, since the thread uses
        // listener_, mutex_ and held_ from its first connection on.
        thread_ = std::thread([this] {
            for (;;) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                // A failed accept is the signal to stop; the destructor causes one by shutting the
                // listener down.
                if (fd < 0) return;
                std::lock_guard lock(mutex_);
                // The connection is kept open and unanswered. Closing it would give the client an
                // error at once, when the test needs it to wait for its time-out.
                held_.push_back(fd);
            }
        });
    }
    // The order matters: the shutdown wakes the thread out of accept, the join waits for it to
    // finish, and only then are the descriptors closed. After the join no other thread touches
    // held_, so the last loop needs no lock.
    ~SilentServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
        for (const int fd : held_) ::close(fd);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Locked because the accepting thread may be adding to the vector at the same moment.
    std::size_t connections() const {
        std::lock_guard lock(mutex_);
        return held_.size();
    }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    // Guards held_, and is mutable so that the const connections() can lock it.
    mutable std::mutex mutex_;
    std::vector<int> held_;
};

// With ELK chosen and no server answering, a relayout waits at most the
// request's time-out: the fallback lays the view out, the banner and the
// engine in effect say so, and the next relayout does not ask the server
// again. A relayout with another engine takes the banner down.
TEST(RelayoutWithElkDown, TheFallbackLaysOutAndIsRecorded) {
    // The control: what dagre draws when it is asked for directly. The fallback has to give the
    // same node boxes.
    auto local = make_app_state();
    testing::read_flowchart(*local, kChainOfThree);
    relayout(*local, LayoutEngineKind::dagre);

    SilentServer silent;
    struct Case {
        const char* name;
        std::string url;
        // Null where there is no server whose connections could be counted.
        const SilentServer* server;
    };
    const Case cases[] = {
        {"nothing listening", testing::silent_elk_url(), nullptr},
        {"a server that never answers", silent.url(), &silent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app_state();
        app->settings.layout.elk_url = c.url;
        // Short, because the silent server makes the request run its full time-out.
        app->settings.layout.elk_timeout_ms = 200;
        testing::read_flowchart(*app, kChainOfThree);
        // The first run meets the failure and falls back; the second has to give the same result
        // from what was remembered.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            relayout(*app, LayoutEngineKind::elk_layered);
            EXPECT_FALSE(app->document_status.layout_failure);
            EXPECT_EQ(app->layout_engine, "dagre");
            EXPECT_EQ(app->layout_notice, "ELK layout unavailable. Using fallback layout.");
            // The engine in effect is the fallback, while the choice below it remains ELK: a
            // server that is down must not overwrite what the user picked.
            EXPECT_EQ(active_layout_engine(*app, diagram::DiagramType::Flowchart), LayoutEngineKind::dagre);
            EXPECT_EQ(active_layout_engine_choice(*app, diagram::DiagramType::Flowchart),
                      LayoutEngineKind::elk_layered);
            EXPECT_EQ(drawn(*app).layout.nodes, drawn(*local).layout.nodes);
            if (c.server != nullptr) {
                // Still 1 after the second run, which shows that the server was not asked again.
                EXPECT_EQ(c.server->connections(), 1u);
            }
        }
        relayout(*app, LayoutEngineKind::dagre);
        EXPECT_EQ(app->layout_notice, "");
    }
}

}  // namespace
}  // namespace app
