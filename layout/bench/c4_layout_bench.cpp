/*
 * Generates a C4 model of a given size, derives a plain graph from it and times compute_c4_layout
 * on the pair. Model, graph and engine are built once before the loop. The request points at the
 * model and the graph, so both must stay alive and unchanged while the loop runs. Aliases are the
 * link between the two forms: graph_of turns them into the ids that the graph hands out.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "diagram/c4/c4_model.hpp"
#include "diagram/graph.hpp"
#include "layout/c4/c4_layout.hpp"
#include "layout/engines/layout_engine.hpp"

namespace {

using namespace diagram;
using namespace diagram::c4;

// One person in ten at the top level; the others are containers, eight to a
// system boundary, four systems to an enterprise. Each element uses the
// next one with a labelled relationship.
C4DiagramModel generated_model(int elements) {
    C4DiagramModel model;
    // Counts the systems made so far, which is also the number of the next one; enterprises are
    // not counted.
    int boundaries = 0;
    for (int i = 0; i < elements; ++i) {
        C4Element e;
        e.alias = "e" + std::to_string(i);
        e.label = "Element " + std::to_string(i);
        e.descr = "Handles the requests of area " + std::to_string(i) + " and keeps its records";
        if (i % 10 == 0) {
            e.kind = structure::C4ElementKind::Person;
        } else {
            e.kind = structure::C4ElementKind::Container;
            e.techn = "Java, Spring";
            // The index is divided with the persons still in it, so a person leaves a gap:
            // elements 8 to 15 belong to system 1, but 10 is a person, so sys1 holds seven
            // containers.
            const int system = i / 8;
            if (system >= boundaries) {
                for (; boundaries <= system; ++boundaries) {
                    // The enterprise goes into the list before its first system, because graph_of
                    // resolves a parent only among boundaries it has already passed. System 4, for
                    // example, first adds ent1 and then sys4 inside it.
                    if (boundaries % 4 == 0) {
                        C4Boundary enterprise;
                        enterprise.alias = "ent" + std::to_string(boundaries / 4);
                        enterprise.label = "Enterprise " + std::to_string(boundaries / 4);
                        enterprise.kind = structure::C4BoundaryKind::Enterprise;
                        model.boundaries.push_back(std::move(enterprise));
                    }
                    C4Boundary b;
                    b.alias = "sys" + std::to_string(boundaries);
                    b.label = "System " + std::to_string(boundaries);
                    b.kind = structure::C4BoundaryKind::System;
                    b.parent = "ent" + std::to_string(boundaries / 4);
                    model.boundaries.push_back(std::move(b));
                }
            }
            e.parent = "sys" + std::to_string(system);
        }
        model.elements.push_back(std::move(e));
    }
    // The relationships form one chain through persons and containers alike, so some cross
    // boundary borders; n elements give n - 1 of them, and one element gives none.
    for (int i = 0; i + 1 < elements; ++i) {
        C4Relationship r;
        r.from = "e" + std::to_string(i);
        r.to = "e" + std::to_string(i + 1);
        r.label = "Reads from";
        r.techn = "HTTPS";
        model.relationships.push_back(std::move(r));
    }
    return model;
}

DiagramGraph graph_of(const C4DiagramModel& model) {
    DiagramGraph graph;
    std::unordered_map<std::string, std::uint32_t> nodes;
    for (const C4Element& e : model.elements) {
        DiagramNode n;
        n.name = e.alias;
        nodes[e.alias] = graph.add_node(std::move(n));
    }
    std::unordered_map<std::string, std::uint32_t> subgraphs;
    for (const C4Boundary& b : model.boundaries) {
        DiagramSubgraph sg;
        sg.name = b.alias;
        sg.framed = 1;
        for (const C4Element& e : model.elements) {
            // Only direct children become members. Elements name a system as their parent, so an
            // enterprise gets no members here and holds its systems through parent_id alone.
            if (e.parent == b.alias) sg.members.push_back(nodes.at(e.alias));
        }
        // A boundary whose parent is not found keeps the default parent_id.
        if (const auto parent = subgraphs.find(b.parent); parent != subgraphs.end()) sg.parent_id = parent->second;
        subgraphs[b.alias] = graph.add_subgraph(std::move(sg));
    }
    for (const C4Relationship& r : model.relationships) {
        DiagramEdge edge;
        // The lookup throws for an alias that is no element, so relationships must join elements,
        // not boundaries.
        edge.from = nodes.at(r.from);
        edge.to = nodes.at(r.to);
        graph.add_edge(std::move(edge));
    }
    return graph;
}

void BM_C4LayoutRows(benchmark::State& state) {
    const C4DiagramModel model = generated_model(static_cast<int>(state.range(0)));
    const DiagramGraph graph = graph_of(model);
    const ::layout::NullLayoutEngine engine;
    for (auto _ : state) {
        // The request is moved into the call and so has to be built anew each time; filling it,
        // with the copy of the layout settings, is part of the measured time.
        diagram::layout::c4::C4LayoutRequest request;
        request.graph = &graph;
        request.model = &model;
        request.config = model.layout;
        diagram::layout::LayoutResult result = diagram::layout::c4::compute_c4_layout(std::move(request), engine);
        benchmark::DoNotOptimize(result.nodes);
    }
}
BENCHMARK(BM_C4LayoutRows)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
