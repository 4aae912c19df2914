#pragma once

// The promises of the layout engines' readers of outside input, checked on
// any input. Shared by the fuzz targets beside this file and the regression
// test that reads every fixture under tests/data/fuzz/<reader>/.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/fuzz_support.hpp"
#include <algorithm>
#include <cmath>

#include "diagram/mermaid/er_reader.hpp"
#include "diagram/mermaid/er_writer.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/engines/elk_clients.hpp"
#include "layout/er/er_layout.hpp"
#include "layout/engines/elk_server_engine.hpp"
#include "layout/engines/graphviz_engine.hpp"
#include "layout/graphviz/graphviz_json.hpp"

namespace layout::fuzz {

using fuzz_support::Findings;

// Any answer of a layout server: the engine never throws, and what it
// returns is either a failed empty run or one route per input edge.
inline Findings check_elk_answer(std::string_view answer) {
    Findings findings;
    LayoutInput input;
    for (const char* id : {"a", "b", "c"}) {
        LayoutNode node;
        node.id = id;
        node.size = {10.0f, 10.0f};
        input.nodes.push_back(node);
    }
    for (const auto& [s, t] : {std::pair{"a", "b"}, std::pair{"b", "c"}}) {
        LayoutEdge edge;
        edge.source = s;
        edge.target = t;
        input.edges.push_back(edge);
    }
    const ElkServerEngine engine(ElkServerConfig{},
                                 std::make_unique<PreloadedElkClient>(200, std::string(answer)));
    try {
        const LayoutOutput out = engine.layout(input, {});
        if (out.status == LayoutStatus::complete) {
            findings.expect(out.edge_routes.empty() || out.edge_routes.size() == input.edges.size(),
                            "a complete run has one route per edge");
        } else {
            findings.expect(out.status == LayoutStatus::failed, "an unusable answer is a failed run");
            findings.expect(out.nodes.empty() && out.edge_routes.empty(), "a failed run is empty");
        }
    } catch (const std::exception& e) {
        findings.add(std::string("the engine threw: ") + e.what());
    }
    return findings;
}

// Hands every Graphviz run the same text as its rendering.
class TextRunner final : public IGraphvizRunner {
public:
    explicit TextRunner(std::string text) : text_(std::move(text)) {}
    GraphvizRunResult run(std::string_view, GraphvizProgram) override { return {200, text_}; }
    bool available() const override { return true; }

private:
    std::string text_;
};

// Any text as Graphviz's JSON rendering: the reader never throws and a failed
// read keeps nothing; the engine and its router never throw, and give either
// nothing or one route per input edge, never a route at an edge that is not there.
inline Findings check_graphviz_json(std::string_view text) {
    Findings findings;
    try {
        const GraphvizLayout read = read_graphviz_json(text);
        if (read.failed) {
            findings.expect(read.nodes.empty() && read.clusters.empty() && read.edges.empty(),
                            "a failed read keeps nothing");
        }
    } catch (const std::exception& e) {
        findings.add(std::string("the reader threw: ") + e.what());
    }

    LayoutInput input;
    for (const char* id : {"a", "b", "c"}) {
        LayoutNode node;
        node.id = id;
        node.size = {40.0f, 20.0f};
        input.nodes.push_back(node);
    }
    for (const auto& [s, t] : {std::pair{"a", "b"}, std::pair{"b", "c"}, std::pair{"a", "b"}}) {
        LayoutEdge edge;
        edge.source = s;
        edge.target = t;
        input.edges.push_back(edge);
    }
    const GraphvizEngine engine(std::make_unique<TextRunner>(std::string(text)));
    try {
        const LayoutOutput out = engine.layout(input, {});
        if (out.status == LayoutStatus::complete) {
            findings.expect(out.edge_routes.empty() || out.edge_routes.size() == input.edges.size(),
                            "a complete layout has one route per edge");
        } else {
            findings.expect(out.status == LayoutStatus::failed, "an unusable rendering is a failed layout");
            findings.expect(out.nodes.empty() && out.edge_routes.empty(), "a failed layout is empty");
        }
    } catch (const std::exception& e) {
        findings.add(std::string("the engine threw: ") + e.what());
    }
    try {
        const NodePositions positions{{"a", {0.0f, 0.0f}}, {"b", {0.0f, 100.0f}}, {"c", {200.0f, 100.0f}}};
        if (const auto routed = engine.route(input, positions)) {
            findings.expect(routed->edge_routes.empty() || routed->edge_routes.size() == input.edges.size(),
                            "a routing has one route per edge");
        }
    } catch (const std::exception& e) {
        findings.add(std::string("the router threw: ") + e.what());
    }
    return findings;
}

// Any text read as an ER diagram and laid out without a router: the layout
// never throws, every entity gets a finite box, and every relationship a
// route of two finite points or more, or none.
inline Findings check_er_layout(std::string_view text) {
    Findings findings;
    try {
        const auto parsed = diagram::parser::erdiag::parse_er_diagram(text, 0, {}, {});
        const diagram::erdiag::ErDiagramModel& model = parsed;
        const diagram::DiagramGraph graph = diagram::erdiag::build_er_graph(model);
        diagram::layout::erdiag::ErBoxStyle style;
        style.metrics = diagram::layout::erdiag::er_text_metrics_fn();
        auto request = diagram::layout::erdiag::build_er_layout_request(model, graph, style);
        request.graph = &graph;
        const DagreEngine engine{DagreParameters{}};
        const diagram::layout::LayoutResult result = diagram::layout::erdiag::run_er_layout(request, engine);
        const auto finite = [](glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
        for (const auto& [id, box] : result.nodes) {
            findings.expect(finite({box.x, box.y}) && finite({box.width, box.height}), "every box is finite");
        }
        for (const auto& [id, route] : result.edge_routes) {
            findings.expect(route.size() >= 2, "no relationship keeps an empty route");
            findings.expect(std::all_of(route.begin(), route.end(), finite), "every route point is finite");
            findings.expect(graph.edge_index.contains(id), "routes belong to relationships of the graph");
        }
    } catch (const std::exception& e) {
        findings.add(std::string("the ER layout threw: ") + e.what());
    }
    return findings;
}

struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view);
};

inline constexpr std::array<ReaderCheck, 3> kReaderChecks{{
    {"elk_answer", &check_elk_answer},
    {"er_layout", &check_er_layout},
    {"graphviz_json", &check_graphviz_json},
}};

}  // namespace layout::fuzz
