#pragma once

// The promises of the layout engines' readers of outside input, checked on
// any input. Shared by the fuzz targets beside this file and the regression
// test that reads every fixture under tests/data/fuzz/<reader>/.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <cmath>

#include "diagram/classdiag/class_graph.hpp"
#include "diagram/classdiag/class_reader.hpp"
#include "diagram/classdiag/class_reading.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "fuzz/fuzz_support.hpp"
#include "layout/class/class_layout_request.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/routing/class_layout.hpp"
#include "layout/engines/elk_clients.hpp"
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

struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view);
};

// Any Mermaid class text through the class layout: nothing throws, every
// laid-out class has a finite box, and every route point is finite.
inline Findings check_class_layout(std::string_view text) {
    Findings findings;
    try {
        const diagram::classdiag::ClassDiagramReading reading = diagram::classdiag::read_mermaid_class_diagram(text);
        diagram::classdiag::RelationByEdge relation_by_edge;
        const diagram::DiagramGraph graph = diagram::classdiag::build_class_graph(reading.model, &relation_by_edge);
        diagram::layout::classdiag::ClassLayoutConfig config;
        config.text_metrics = diagram::layout::thread_metrics_fn(ui2::text::FontRole::ui);
        diagram::layout::classdiag::ClassLayoutRequest request =
            diagram::layout::classdiag::build_class_layout_request(reading.model, graph, config, &relation_by_edge);
        for (const diagram::DiagramSubgraph& s : graph.subgraphs) request.subgraph_ids[s.name] = s.id;
        request.graph = &graph;
        const DagreEngine engine{DagreParameters{}};
        const diagram::layout::classdiag::ClassLayoutResult result =
            diagram::layout::classdiag::run_class_layout(request, engine);
        const auto finite = [](float v) { return std::isfinite(v); };
        for (const diagram::classdiag::ClassInfo& info : reading.model.classes) {
            const diagram::DiagramNode* node = graph.find_node_by_name(info.id);
            if (node == nullptr) continue;
            const auto box = result.layout.nodes.find(node->id);
            findings.expect(box != result.layout.nodes.end(), "every class has a box");
            if (box == result.layout.nodes.end()) continue;
            findings.expect(finite(box->second.x) && finite(box->second.y) && finite(box->second.width) &&
                                finite(box->second.height),
                            "class boxes are finite");
        }
        for (const auto& [edge, route] : result.layout.edge_routes) {
            for (const glm::vec2& p : route) findings.expect(finite(p.x) && finite(p.y), "route points are finite");
        }
    } catch (const std::exception& e) {
        findings.add(std::string("the class layout threw: ") + e.what());
    }
    return findings;
}

inline constexpr std::array<ReaderCheck, 3> kReaderChecks{{
    {"elk_answer", &check_elk_answer},
    {"graphviz_json", &check_graphviz_json},
    {"class_layout", &check_class_layout},
}};

}  // namespace layout::fuzz
