#include "app/pipeline/document_stages.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "layout/routing/libavoid_fixed_position_router.hpp"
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

const FlowchartState& rebuilt(AppState& app, std::unique_ptr<pipeline::IEngineProvider> provider) {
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
    const FlowchartState& baseline = rebuilt(*baseline_app, nullptr);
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
