/*
 * Measures three stages of handling an entity-relationship model: building the Mermaid document,
 * building and rendering it, and deriving the graph together with the orientation of the
 * relationships. All three benchmarks get their model from make_er_model, which uses no random
 * values, so they work on equal input. The model is built before the loop and stays constant.
 */
#include "diagram/mermaid/er_writer.hpp"

#include "diagram/text/dialect.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using diagram::erdiag::ErAttribute;
using diagram::erdiag::ErDiagramModel;
using diagram::erdiag::ErEntity;
using diagram::erdiag::ErRelationship;

// 500 entities with 4 to 8 attributes (keys, comments, one name in three
// needing quotes), every tenth with an alias, and 700 relationships with
// mixed cardinalities and labels.
ErDiagramModel make_er_model() {
    // The relationship loop takes names from the entity list, so all entities are added first.
    constexpr int kEntities = 500;
    constexpr int kRelationships = 700;
    const char* const types[] = {"int", "string", "varchar(255)", "decimal(10,2)", "date", "bool"};
    ErDiagramModel model;
    model.entities.reserve(kEntities);
    for (int e = 0; e < kEntities; ++e) {
        ErEntity entity;
        entity.name = (e % 3 == 0 ? "Order Line " : "ENTITY_") + std::to_string(e);
        if (e % 10 == 0) entity.alias = "Entity number " + std::to_string(e);
        // Cycles through 4, 5, 6, 7 and 8, which makes 3,000 attributes for 500 entities.
        const int attributes = 4 + e % 5;
        for (int a = 0; a < attributes; ++a) {
            ErAttribute attribute;
            // The divisor 6 is the length of types and must change with it. Adding e shifts the
            // start, so neighbouring entities begin with different types.
            attribute.type = types[(e + a) % 6];
            attribute.name = "field_" + std::to_string(a);
            // Runs through the values 0 to 7; entity 1, for example, has 3, 4, 5, 6 and 7 on its
            // five attributes.
            attribute.keys = static_cast<std::uint8_t>((e * 3 + a) % 8);
            if ((e + a) % 3 == 0) attribute.comment = "column " + std::to_string(a) + " of " + std::to_string(e);
            attribute.id = "a" + std::to_string(a + 1);
            entity.attributes.push_back(std::move(attribute));
        }
        if (e % 7 == 0) entity.classes = {"hot"};
        model.entities.push_back(std::move(entity));
    }
    model.relationships.reserve(kRelationships);
    for (int r = 0; r < kRelationships; ++r) {
        ErRelationship relationship;
        relationship.first = model.entities[static_cast<std::size_t>(r % kEntities)].name;
        // Relationship 0 joins entities 0 and 13. From 500 on the pairs repeat, so 200
        // relationships run parallel to an earlier one. None joins an entity to itself: that would
        // need 6r + 13, an odd number, to be a multiple of 500.
        relationship.second = model.entities[static_cast<std::size_t>((r * 7 + 13) % kEntities)].name;
        // Every fifth relationship keeps the default here, and every sixth keeps it at the second
        // end. The two cycles differ so that the ends mix: r = 7 gets 2 and 1, r = 4 the default
        // and 0.
        if (r % 5 != 4) relationship.first_cardinality = static_cast<std::uint8_t>(r % 5);
        if (r % 6 != 5) relationship.second_cardinality = static_cast<std::uint8_t>((r / 5) % 5);
        relationship.dotted = r % 4 == 3;
        relationship.label = r % 2 == 0 ? "holds" : "refers to " + std::to_string(r);
        model.relationships.push_back(std::move(relationship));
    }
    return model;
}

void BM_WriteErDiagram(benchmark::State& state) {
    const ErDiagramModel model = make_er_model();
    // Empty, so no comments are written in this measurement.
    const diagram::text::Trivia trivia;
    for (auto _ : state) {
        diagram::text::TextDocument document = diagram::erdiag::build_mermaid_er_text(model, trivia);
        benchmark::DoNotOptimize(document.parts.data());
    }
}
BENCHMARK(BM_WriteErDiagram)->Unit(benchmark::kMillisecond);

void BM_WriteAndRenderErDiagram(benchmark::State& state) {
    const ErDiagramModel model = make_er_model();
    const diagram::text::Trivia trivia;
    const auto& profile = diagram::text::dialect_profile(diagram::text::Dialect::mermaid);
    std::size_t bytes = 0;
    for (auto _ : state) {
        diagram::text::TextDocument document = diagram::erdiag::build_mermaid_er_text(model, trivia);
        diagram::text::TextWriteResult written = diagram::text::render_document_text(document, profile, trivia);
        // Each pass writes the same model, so the size of the last text holds for all of them and
        // can be multiplied by the iterations below.
        bytes = written.text.size();
        benchmark::DoNotOptimize(written.text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteAndRenderErDiagram)->Unit(benchmark::kMillisecond);

void BM_BuildErGraphAndOrient(benchmark::State& state) {
    const ErDiagramModel model = make_er_model();
    for (auto _ : state) {
        diagram::DiagramGraph graph = diagram::erdiag::build_er_graph(model);
        // Timed together with the graph; each result is passed to DoNotOptimize so that neither
        // call can be dropped.
        auto orientation = diagram::erdiag::orient_relationships(model, model.relationships);
        benchmark::DoNotOptimize(graph.edges.data());
        benchmark::DoNotOptimize(orientation.data());
    }
}
BENCHMARK(BM_BuildErGraphAndOrient)->Unit(benchmark::kMillisecond);

}  // namespace
