#pragma once

// The promises of the layout engines' readers of outside input, and of the
// activity, class, ER and state layouts over any text, checked on any input. Shared
// by the fuzz targets beside this file and the regression test that reads
// every fixture under tests/data/fuzz/<reader>/.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "diagram/classdiag/class_graph.hpp"
#include "diagram/classdiag/class_reader.hpp"
#include "diagram/classdiag/class_reading.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/mermaid/er_reader.hpp"
#include "diagram/mermaid/er_writer.hpp"
#include "diagram/plantuml/activity_reader.hpp"
#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/statediag/state_reader.hpp"
#include "fuzz/fuzz_support.hpp"
#include "layout/activity/activity_tile.hpp"
#include "layout/class/class_layout_request.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/engines/elk_clients.hpp"
#include "layout/engines/elk_server_engine.hpp"
#include "layout/engines/graphviz_engine.hpp"
#include "layout/er/er_layout.hpp"
#include "layout/graphviz/graphviz_json.hpp"
#include "layout/routing/class_layout.hpp"
#include "layout/state/state_layout.hpp"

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

// Any text as a PlantUML activity diagram through the tile layout: nothing
// throws, every box and route point is a number, every edge whose two nodes
// are placed has a route, and a second run gives the same layout.
inline Findings check_activity_tile_layout(std::string_view text) {
    Findings findings;
    try {
        const auto parsed = diagram::parser::plantuml::parse_activity(text);
        const diagram::DiagramGraph& graph = parsed.result.graph;
        diagram::layout::ActivityNodeSizes sizes;
        for (const diagram::DiagramNode& node : graph.nodes) {
            if (diagram::is_jump_anchor(node)) sizes[node.id] = {0.0f, 0.0f};
        }
        const diagram::layout::LayoutResult first = diagram::layout::build_activity_tiles(graph, sizes, {});
        const diagram::layout::LayoutResult second = diagram::layout::build_activity_tiles(graph, sizes, {});
        findings.expect(first.nodes == second.nodes && first.edge_routes == second.edge_routes,
                        "two runs give one layout");
        bool finite = true;
        for (const auto& [id, box] : first.nodes) {
            finite = finite && std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.width) &&
                     std::isfinite(box.height);
        }
        for (const auto& [id, route] : first.edge_routes) {
            for (const glm::vec2 p : route) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        }
        findings.expect(finite, "boxes and routes are numbers");
        bool routed = true;
        for (const diagram::DiagramEdge& edge : graph.edges) {
            if (!first.nodes.contains(edge.from) || !first.nodes.contains(edge.to)) continue;
            const auto route = first.edge_routes.find(edge.id);
            routed = routed && route != first.edge_routes.end() && route->second.size() >= 2;
        }
        findings.expect(routed, "every edge between placed nodes is routed");
    } catch (const std::exception& e) {
        findings.add(std::string("the layout threw: ") + e.what());
    }
    return findings;
}

// Any state diagram text, Mermaid or PlantUML, through the state layout:
// nothing throws, every box and route point is finite, and there is one
// note box per note node.
inline Findings check_state_layout(std::string_view text) {
    Findings findings;
    // Very long inputs only slow the search down.
    if (text.size() > 4096) return findings;
    try {
        const bool mermaid = text.find("stateDiagram") != std::string_view::npos;
        const diagram::statediag::StateDiagramModel model =
            mermaid ? diagram::parser::statediag::parse_state_diagram(text, 0, "")
                    : diagram::parser::plantuml::state_grammar::parse_state_diagram(text);
        const DagreEngine engine{DagreParameters{}};
        const diagram::layout::statediag::StateLayoutResult result = diagram::layout::statediag::compute_state_layout_full(
            engine, model, {}, {}, nullptr, false, std::nullopt);
        const auto finite = [](float v) { return std::isfinite(v); };
        for (const auto& [id, box] : result.layout.nodes) {
            findings.expect(finite(box.x) && finite(box.y) && finite(box.width) && finite(box.height),
                            "node boxes are finite");
        }
        for (const auto& [id, box] : result.layout.subgraph_boxes) {
            findings.expect(finite(box.x) && finite(box.y) && finite(box.width) && finite(box.height),
                            "frames are finite");
        }
        for (const auto& [id, route] : result.layout.edge_routes) {
            for (const glm::vec2& p : route) findings.expect(finite(p.x) && finite(p.y), "route points are finite");
        }
        findings.expect(result.note_boxes.size() == result.note_names.size(), "one note box per note node");
    } catch (const std::exception& e) {
        findings.add(std::string("the layout threw: ") + e.what());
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

struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view);
};

inline constexpr std::array<ReaderCheck, 6> kReaderChecks{{
    {"activity_tile", &check_activity_tile_layout},
    {"class_layout", &check_class_layout},
    {"elk_answer", &check_elk_answer},
    {"er_layout", &check_er_layout},
    {"graphviz_json", &check_graphviz_json},
    {"state_layout", &check_state_layout},
}};

}  // namespace layout::fuzz
