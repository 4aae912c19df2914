/*
 * Times the way from a flowchart graph into a canonical view and back. BridgeSetup owns the graph,
 * the document and the random generator; its constructor imports once and then gives the view a
 * stored layout, so the timed imports meet a view that is already filled and placed. Setup is
 * outside the timed loops, but the document and generator carry over from one pass to the next.
 * The benchmarks time the import, the export, both in a row, and both while the graph alternates
 * between two versions.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "diagram/graph.hpp"
#include "model/bridge/flow_export.hpp"
#include "model/bridge/flow_import.hpp"
#include "model/fields/resolved_view.hpp"

namespace {

std::string numbered(std::string_view prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// A flowchart of `count` nodes in chains of ten, one subgraph per hundred
// nodes, and a cross edge from every fifth node.
diagram::DiagramGraph make_flowchart(int count) {
    diagram::DiagramGraph graph;
    for (int i = 0; i < count; ++i) {
        diagram::DiagramNode node;
        node.name = numbered("n", i);
        node.label = numbered("Step ", i);
        graph.add_node(std::move(node));
    }
    for (int i = 0; i + 1 < count; ++i) {
        diagram::DiagramEdge edge;
        // Edges and subgraph members name a node by its index plus one: the node n0 is 1 here, and
        // n1 is 2.
        edge.from = static_cast<std::uint32_t>(i + 1);
        edge.to = static_cast<std::uint32_t>(i + 2);
        // The links run through all nodes without a gap; the one leaving each tenth node, such as
        // n9 to n10, carries a label.
        if (i % 10 == 9) edge.label = numbered("next ", i);
        graph.add_edge(std::move(edge));
        // The bound keeps the target inside the graph. The first cross edge goes from n0 to n37;
        // with 500 nodes the last goes from n460 to n497, which makes 93 cross edges beside 499
        // links.
        if (i % 5 == 0 && i + 37 < count) {
            diagram::DiagramEdge cross;
            cross.from = static_cast<std::uint32_t>(i + 1);
            cross.to = static_cast<std::uint32_t>(i + 38);
            cross.line_style = model::LineStyle::Dashed;
            graph.add_edge(std::move(cross));
        }
    }
    // Rounds up, so a remainder gets its own smaller group: 250 nodes would give groups of 100,
    // 100 and 50.
    for (int g = 0; g * 100 < count; ++g) {
        diagram::DiagramSubgraph subgraph;
        subgraph.name = numbered("g", g);
        subgraph.label = numbered("Group ", g);
        subgraph.framed = 1;
        for (int i = g * 100; i < count && i < g * 100 + 100; ++i) {
            subgraph.members.push_back(static_cast<std::uint32_t>(i + 1));
        }
        graph.add_subgraph(std::move(subgraph));
    }
    return graph;
}

struct BridgeSetup {
    diagram::DiagramGraph graph;
    model::CanonicalDocument document;
    // A fixed seed, so each setup starts from the same sequence of random numbers and runs stay
    // comparable.
    std::mt19937 random{11};

    explicit BridgeSetup(int count) : graph(make_flowchart(count)) {
        document.id = "doc";
        model::View view;
        view.id = "v";
        // The view has to exist before the import, which addresses it by the id "v". The layout
        // below has to come after, because it is keyed by the ids the import put into the view.
        document.add_view(std::move(view));
        import();
        model::View& stored = *document.find_mutable_view("v");
        float x = 0.0f;
        for (const std::string& id : stored.element_ids) {
            model::NodeLayout& node = stored.layout.nodes[id];
            // The sum is stored in x first and then in the node, so the nodes stand in a row at
            // 10, 20, 30 and so on, all at y = 5.
            node.x = x += 10.0f;
            node.y = 5.0f;
            node.has_position = true;
            node.origin = model::GeometryOrigin::Stored;
        }
        for (const std::string& id : stored.relationship_ids) {
            const model::Relationship* relationship = document.find_relationship(id);
            // Waypoints go to flow relationships alone; an id without a relationship, or one of
            // another kind, gets no edge entry.
            if (relationship == nullptr || relationship->kind != model::RelationshipKind::Flow) continue;
            model::EdgeLayout& edge = stored.layout.edges[id];
            edge.waypoints = {{1.0f, 2.0f}, {3.0f, 4.0f}, {5.0f, 6.0f}};
            edge.origin = model::GeometryOrigin::Stored;
        }
    }

    app::model_bridge::DiagramImportSummary import() {
        // Works on the member document, so a repeated call updates what the call before it left.
        // Everything but the graph, the document and the generator is constant.
        return app::model_bridge::diagram_to_model(graph, document, "v", 1700000000000ull, random, nullptr, {}, {});
    }
    // Const, so exporting leaves the setup as it was and each pass of the export benchmark
    // resolves the same document.
    app::model_bridge::FlowDiagramBuild rebuild() const {
        const model::ResolvedView resolved = model::resolve_view(document, "v", {});
        return app::model_bridge::view_to_diagram(resolved, nullptr, {});
    }
};

void BM_FlowBridgeImport(benchmark::State& state) {
    BridgeSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(setup.import());
    state.counters["relationships"] = static_cast<double>(setup.document.relationships().size());
    state.counters["elements"] = static_cast<double>(setup.document.elements().size());
}

void BM_FlowBridgeExport(benchmark::State& state) {
    BridgeSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(setup.rebuild());
}

// The keystroke path: the edited text is imported, then the view is rebuilt
// with its stored layout as overrides.
void BM_FlowBridgeRoundTrip(benchmark::State& state) {
    BridgeSetup setup(static_cast<int>(state.range(0)));
    // Declared outside the loop so that the count from the last pass is still there for the
    // counter. The counter shows how many edges came out of the rebuild with waypoints, which
    // tells whether the stored layout survived the import.
    std::size_t waypoints = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.import());
        const auto build = setup.rebuild();
        waypoints = build.overrides.edge_waypoints().size();
        benchmark::DoNotOptimize(waypoints);
    }
    state.counters["edges_with_waypoints"] = static_cast<double>(waypoints);
}

// Typing an edge in and out again: every other import adds one edge with a
// fresh id and drops it the next time, so the ids are handed out anew.
void BM_FlowBridgeEditRoundTrip(benchmark::State& state) {
    BridgeSetup setup(static_cast<int>(state.range(0)));
    diagram::DiagramGraph edited = setup.graph;
    diagram::DiagramEdge extra;
    extra.from = 1;
    // The node count is also the number of the last node, since numbering starts at one. The extra
    // edge thus spans the whole chain.
    extra.to = static_cast<std::uint32_t>(edited.nodes.size());
    extra.label = "typed";
    edited.add_edge(std::move(extra));
    // The constructor imported the graph without the extra edge. After this swap the setup holds
    // the graph with it, so the first timed import already has an edge to add.
    std::swap(setup.graph, edited);
    for (auto _ : state) {
        benchmark::DoNotOptimize(setup.import());
        benchmark::DoNotOptimize(setup.rebuild());
        // Exchanges the two versions after each pass: odd passes import the extra edge, even
        // passes import the graph without it.
        std::swap(setup.graph, edited);
    }
}

// The argument arrives as range(0) and is the node count; three sizes show how the time grows with
// the graph.
BENCHMARK(BM_FlowBridgeImport)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowBridgeExport)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowBridgeRoundTrip)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowBridgeEditRoundTrip)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
