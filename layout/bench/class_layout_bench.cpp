/*
 * Generates a class diagram, turns it into a graph once, and then times the building of the layout
 * request together with run_class_layout. The request and the edge router are made inside the
 * loop, so their setup counts in the result and no router state passes from one iteration to the
 * next. Model, graph, relation map and engine are shared by the iterations.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/classdiag/class_graph.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "layout/class/class_layout_request.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/routing/class_layout.hpp"
#include "layout/routing/libavoid_edge_router.hpp"

namespace {

namespace cd = diagram::classdiag;
namespace lc = diagram::layout::classdiag;

// Ten classes to a package, each with two members; every class uses the
// next one, every third one with multiplicities.
cd::ClassDiagramModel generated_model(int classes) {
    cd::ClassDiagramModel model;
    for (int i = 0; i < classes; ++i) {
        cd::ClassInfo info("C" + std::to_string(i));
        structure::ClassMemberRaw field;
        field.text = "+id : int";
        field.id = "m1";
        structure::ClassMemberRaw method;
        method.text = "+total() : float";
        method.is_method = true;
        method.id = "m2";
        info.members.push_back(field);
        info.members.push_back(method);
        model.classes.push_back(std::move(info));
        // Class 0 opens the first package, so back() below has a package to refer to from the
        // start. Class 25 lands in p2, opened by class 20.
        if (i % 10 == 0) {
            cd::ClassNamespace package;
            package.id = "p" + std::to_string(i / 10);
            package.label = package.id;
            model.namespaces.push_back(std::move(package));
        }
        model.namespaces.back().class_ids.push_back("C" + std::to_string(i));
    }
    // The relations form one chain: 1000 classes give 999 relations, of which 333 carry
    // multiplicities.
    for (int i = 0; i + 1 < classes; ++i) {
        cd::ClassRelation r;
        r.from = "C" + std::to_string(i);
        r.to = "C" + std::to_string(i + 1);
        r.kind = cd::ClassRelationKind::Association;
        if (i % 3 == 0) {
            r.multiplicity_from = "1";
            r.multiplicity_to = "0..*";
        }
        model.relations.push_back(std::move(r));
    }
    return model;
}

void BM_ClassLayoutRouted(benchmark::State& state) {
    const cd::ClassDiagramModel model = generated_model(static_cast<int>(state.range(0)));
    cd::RelationByEdge relation_by_edge;
    // The same map goes to the graph builder and then to each request, which ties the graph's
    // edges to the model's relations; both must come from this one model.
    const diagram::DiagramGraph graph = cd::build_class_graph(model, &relation_by_edge);
    lc::ClassLayoutConfig config;
    config.text_metrics = diagram::layout::thread_metrics_fn(ui2::text::FontRole::ui);
    const layout::DagreEngine engine{layout::DagreParameters{}};
    for (auto _ : state) {
        lc::ClassLayoutRequest request = lc::build_class_layout_request(model, graph, config, &relation_by_edge);
        // Subgraph ids are entered by name from the graph itself, so the names must be unique or a
        // later one replaces an earlier one.
        for (const diagram::DiagramSubgraph& s : graph.subgraphs) request.subgraph_ids[s.name] = s.id;
        request.graph = &graph;
        diagram::layout::LibavoidEdgeRouter router{diagram::layout::RouterSelection{}};
        // The request holds just the router's address, so the router has to outlive the layout
        // call.
        request.router = &router;
        lc::ClassLayoutResult result = lc::run_class_layout(request, engine);
        benchmark::DoNotOptimize(result.layout.edge_routes.size());
    }
}

}  // namespace

BENCHMARK(BM_ClassLayoutRouted)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
