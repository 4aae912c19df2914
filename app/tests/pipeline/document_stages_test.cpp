#include "app/pipeline/document_stages.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "layout/routing/libavoid_fixed_position_router.hpp"
#include "app/cli/export_pipeline.hpp"
#include "app/pipeline/layout_context.hpp"
#include "model/canonical_yaml.hpp"
#include "tests/rebuild/rebuild_fixtures.hpp"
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
        ++calls;
        if (declines_) return std::nullopt;
        answer = libavoid_.route(input, positions);
        return answer;
    }

    mutable int calls = 0;
    mutable std::optional<layout::LayoutOutput> answer;

private:
    bool declines_;
    diagram::layout::LibavoidFixedPositionRouter libavoid_{20.0f};
};

// The default provider, offering the given fixed-position router (or none).
class OfferingProvider final : public pipeline::IEngineProvider {
public:
    explicit OfferingProvider(const layout::IFixedPositionRouter* offered) : offered_(offered) {}

    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        return inner_.engine_for(request);
    }
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest& request) override {
        return inner_.engine_without_fallback(request);
    }
    const layout::IFixedPositionRouter* fixed_position_router(layout::LayoutEngineKind) override { return offered_; }

private:
    pipeline::DefaultEngineProvider inner_;
    const layout::IFixedPositionRouter* offered_;
};

bool on_border(glm::vec2 p, const NodeBox& b) {
    constexpr float e = 0.5f;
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
    if (provider) app.layout_services.engine_provider = std::move(provider);
    NullStatusSink sink;
    rebuild_document(app, nullptr, sink, RebuildMode::source_edit);
    const auto* state = graph_state_part(app.diagram_state);
    if (state == nullptr) throw std::runtime_error("no flowchart drawn");
    return *state;
}

TEST(FlowchartRebuild, TheEnginesFixedPositionRouterRoutesTheEdgesWhenOffered) {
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
        RecordingRouter router(c.declines);
        auto app = make_app_state();
        const FlowchartState& state =
            rebuilt(*app, std::make_unique<OfferingProvider>(c.offered ? &router : nullptr));

        EXPECT_EQ(router.calls, c.offered ? 1 : 0);
        EXPECT_EQ(state.layout.nodes, baseline.layout.nodes);
        ASSERT_EQ(state.layout.edge_routes.size(), 3u);
        for (const diagram::DiagramEdge& edge : state.graph.edges) {
            const std::vector<glm::vec2>& route = state.layout.edge_routes.at(edge.id);
            ASSERT_GE(route.size(), 2u);
            EXPECT_TRUE(on_border(route.front(), state.layout.nodes.at(edge.from))) << edge.id;
            EXPECT_TRUE(on_border(route.back(), state.layout.nodes.at(edge.to))) << edge.id;
        }
        if (!c.offered) {
            // As before the hand-off.
            EXPECT_EQ(state.layout.edge_routes, baseline.layout.edge_routes);
        }
        if (router.answer) {
            // Each route bends where the router's route bends.
            ASSERT_EQ(router.answer->edge_routes.size(), state.graph.edges.size());
            bool bends = false;
            for (std::size_t i = 0; i < state.graph.edges.size(); ++i) {
                const layout::Polyline& answer = router.answer->edge_routes[i];
                const std::vector<glm::vec2>& route = state.layout.edge_routes.at(state.graph.edges[i].id);
                ASSERT_EQ(route.size(), answer.size()) << i;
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
    explicit AddressRecordingProvider(std::vector<std::string>& urls) : urls_(urls) {}

    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        if (layout::engine_is_elk(request.kind)) urls_.push_back(request.elk_url);
        pipeline::EngineRequest local = request;
        local.kind = layout::LayoutEngineKind::dagre;
        return inner_.engine_for(local);
    }
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest& request) override {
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
        std::vector<std::string> urls;
        auto app = make_app_state();
        app->layout_services.engine_provider = std::make_unique<AddressRecordingProvider>(urls);
        app->settings.layout.elk_url = c.settings_url;
        if (c.forced) app->settings.layout.force_engine(layout::LayoutEngineKind::elk_layered);
        app->active_path = "/p/a.mmd";
        app->document_text.text = c.text;
        load_active_document(*app, app->active_path);
        layout_active_document(*app, {});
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
        const auto found = flowchart->node_elements.find(name);
        ASSERT_NE(found, flowchart->node_elements.end());
        EXPECT_EQ(app->canonical.document->find_element(found->second)->name,
                  std::string_view(name) == "A" ? "Start" : "Check");
    }
    ASSERT_EQ(flowchart->graph.edges.size(), 1u);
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

// The document laid out as export lays it out, for the engine.
std::unique_ptr<AppState> exported(const std::string& path, const std::string& text, LayoutEngineKind engine) {
    auto app = make_app_state();
    app->active_path = path;
    app->document_text.text = text;
    cli::prepare_export_state(*app, engine);
    load_active_document(*app, path);
    layout_active_document(*app, restore_document_layout(*app, path));
    return app;
}

const FlowchartState& drawn(const AppState& app) {
    const FlowchartState* state = graph_state_part(app.diagram_state);
    if (state == nullptr) throw std::runtime_error("nothing drawn");
    return *state;
}

const NodeBox& box_named(const FlowchartState& state, const char* name) {
    return state.layout.nodes.at(state.graph.find_node_by_name(name)->id);
}

// Whether the segment passes through the box's inside (shrunk by 1).
bool crosses(glm::vec2 a, glm::vec2 b, const NodeBox& box) {
    const float x0 = box.x + 1.0f, x1 = box.x + box.width - 1.0f, y0 = box.y + 1.0f, y1 = box.y + box.height - 1.0f;
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// Routes keep off every box but their ends', and end on their ends' borders.
void expect_routed_around_boxes(const FlowchartState& state) {
    for (const diagram::DiagramEdge& edge : state.graph.edges) {
        const std::vector<glm::vec2>& route = state.layout.edge_routes.at(edge.id);
        ASSERT_GE(route.size(), 2u) << edge.id;
        EXPECT_TRUE(on_border(route.front(), state.layout.nodes.at(edge.from))) << edge.id;
        EXPECT_TRUE(on_border(route.back(), state.layout.nodes.at(edge.to))) << edge.id;
        for (const auto& [id, box] : state.layout.nodes) {
            if (id == edge.from || id == edge.to) continue;
            for (std::size_t i = 0; i + 1 < route.size(); ++i) {
                EXPECT_FALSE(crosses(route[i], route[i + 1], box)) << "edge " << edge.id << " through node " << id;
            }
        }
    }
}

// The length two axis-parallel segments share on one line.
float shared_length(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    constexpr float e = 0.01f;
    if (std::abs(a.y - b.y) < e && std::abs(c.y - d.y) < e && std::abs(a.y - c.y) < e) {
        return std::min(std::max(a.x, b.x), std::max(c.x, d.x)) - std::max(std::min(a.x, b.x), std::min(c.x, d.x));
    }
    if (std::abs(a.x - b.x) < e && std::abs(c.x - d.x) < e && std::abs(a.x - c.x) < e) {
        return std::min(std::max(a.y, b.y), std::max(c.y, d.y)) - std::max(std::min(a.y, b.y), std::min(c.y, d.y));
    }
    return 0.0f;
}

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
    EXPECT_NE(drawn(*avoid).layout.edge_routes, drawn(*lumaret).layout.edge_routes);
}

// The stored positions of a canonical YAML document are where export draws
// its nodes; the edges go around them.
TEST(LayoutRoad, CanonicalYamlKeepsItsStoredPositions) {
    auto source = make_app_state();
    testing::read_flowchart(*source, kAroundB);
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
        EXPECT_EQ(box_named(state, "A"), (NodeBox{{0.0f, 0.0f, 80.0f, 40.0f}, 0}));
        EXPECT_EQ(box_named(state, "B"), (NodeBox{{200.0f, 0.0f, 80.0f, 40.0f}, 0}));
        EXPECT_EQ(box_named(state, "C"), (NodeBox{{400.0f, 0.0f, 80.0f, 40.0f}, 0}));
        expect_routed_around_boxes(state);
    }
}

// Export and the window's rebuild take the same road to the same drawing.
TEST(LayoutRoad, TheWindowDrawsWhatExportWrites) {
    const auto app = exported("/p/a.mmd", kAroundB, LayoutEngineKind::dagre);
    auto window = make_app_state();
    window->settings.layout.engine_by_type.fill(LayoutEngineKind::dagre);
    window->active_path = "/p/a.mmd";
    window->document_text.text = kAroundB;
    NullStatusSink sink;
    rebuild_document(*window, nullptr, sink, RebuildMode::source_edit);
    EXPECT_EQ(drawn(*window).layout.nodes, drawn(*app).layout.nodes);
    EXPECT_EQ(drawn(*window).layout.edge_routes, drawn(*app).layout.edge_routes);
}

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
