/*
 * Generates an entity-relationship model and times run_er_layout on it. The graph and the prepared
 * request are built once; each iteration then takes its own copy of the request and a new router
 * with the clock stopped. Unlike the preparation, the freeing of that copy and of the router falls
 * into the measured time, because the clock is running again when the loop body ends.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/graph.hpp"
#include "diagram/mermaid/er_writer.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/er/er_layout.hpp"
#include "layout/routing/libavoid_edge_router.hpp"

namespace {

using namespace diagram::erdiag;

// Entities with three attributes each; each relates to the next, and every
// fifth one also back and forth to the one after next.
ErDiagramModel generated_model(int entities) {
    ErDiagramModel model;
    for (int i = 0; i < entities; ++i) {
        ErEntity entity;
        entity.name = "ENTITY_" + std::to_string(i);
        for (const char* name : {"id", "name", "created_at"}) {
            ErAttribute attribute;
            attribute.type = "string";
            attribute.name = name;
            if (attribute.name == "id") {
                attribute.keys = 1;
                attribute.key_spelling = {"PK"};
            }
            entity.attributes.push_back(attribute);
        }
        model.entities.push_back(std::move(entity));
    }
    // The ends are given as indices into the entity list and stored by name, so the entities must
    // all be in place before the first call.
    const auto relate = [&model](int a, int b, const char* label) {
        ErRelationship relationship;
        relationship.first = model.entities[a].name;
        relationship.second = model.entities[b].name;
        relationship.first_cardinality = 0;
        relationship.second_cardinality = 2;
        relationship.label = label;
        model.relationships.push_back(relationship);
    };
    for (int i = 0; i + 1 < entities; ++i) {
        relate(i, i + 1, "has");
        // Entity 0 relates to 1 and 2, and 2 relates back to 0, so the graph contains cycles. With
        // 100 entities there are 99 relationships in the chain and 40 of these extra ones; the
        // bound keeps i + 2 inside the list.
        if (i % 5 == 0 && i + 2 < entities) {
            relate(i, i + 2, "owns");
            relate(i + 2, i, "owned by");
        }
    }
    return model;
}

void BM_ErLayoutRouted(benchmark::State& state) {
    const ErDiagramModel model = generated_model(static_cast<int>(state.range(0)));
    const diagram::DiagramGraph graph = build_er_graph(model);
    diagram::layout::erdiag::ErBoxStyle style;
    style.metrics = diagram::layout::erdiag::er_text_metrics_fn();
    // The request is prepared outside the loop, so its cost is not part of the result.
    const diagram::layout::erdiag::ErLayoutRequest prepared =
        diagram::layout::erdiag::build_er_layout_request(model, graph, style);
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    for (auto _ : state) {
        state.PauseTiming();
        diagram::layout::erdiag::ErLayoutRequest request = prepared;
        diagram::layout::LibavoidEdgeRouter router{diagram::layout::RouterSelection{}};
        // Graph and router are set on the copy by address; the router is new each time, so no
        // routing state carries over.
        request.graph = &graph;
        request.router = &router;
        state.ResumeTiming();
        benchmark::DoNotOptimize(diagram::layout::erdiag::run_er_layout(request, engine));
    }
}
BENCHMARK(BM_ErLayoutRouted)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
