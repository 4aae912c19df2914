/*
 * Measures writing and reading of canonical YAML on a generated document. One builder supplies the
 * input for all three benchmarks: the normal writer, the reference writer, and the reader, which
 * parses text produced by the normal writer. The input is prepared before the timed loop in each,
 * so the loop covers only the conversion and the release of its result. The two writers run at the
 * same sizes and can be compared directly.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "model/canonical_yaml.hpp"
#include "model/yaml_fast_write.hpp"

namespace {

// Builds a chain in which each node after the first is the target of a relationship from the one
// before it, so 500 nodes give 499 relationships. Everything depends only on the index, so equal
// sizes give equal documents.
model::CanonicalDocument make_document(int nodes) {
    model::CanonicalDocument doc;
    doc.id = "bench";
    doc.title = "Benchmark";
    model::View view;
    view.id = "main";
    view.type = model::ViewType::C4Container;
    for (int i = 0; i < nodes; ++i) {
        model::Element e;
        e.id = "node-" + std::to_string(i);
        e.kind = model::ElementKind::Container;
        e.name = "Service " + std::to_string(i);
        e.description = "Handles part " + std::to_string(i) + " of the work";
        e.properties = {{"owner", "team-" + std::to_string(i % 17)}, {"tier", "gold"}};
        e.technology = "C++";
        // The view collects the ids and layouts here because the element is moved into the
        // document further down, after which its id can no longer be relied on.
        view.element_ids.push_back(e.id);
        model::NodeLayout n;
        // Lays the nodes out in rows of 50: node 53 lands at column 3, row 1, which is x 420 and y
        // 90.
        n.x = static_cast<float>(i % 50) * 140.0f;
        n.y = static_cast<float>(i / 50) * 90.0f;
        n.w = 120.0f;
        n.h = 60.0f;
        n.has_position = n.has_size = true;
        n.origin = model::GeometryOrigin::Stored;
        n.z_order = i % 3;
        view.layout.nodes[e.id] = n;
        doc.add_element(std::move(e));
        // Node 0 has no predecessor to link from, so it gets no relationship.
        if (i > 0) {
            model::Relationship r;
            r.id = "rel-" + std::to_string(i);
            r.source = "node-" + std::to_string(i - 1);
            r.target = "node-" + std::to_string(i);
            r.label = "calls";
            // As with the element, the id must be read before the relationship is moved away.
            view.relationship_ids.push_back(r.id);
            model::EdgeLayout edge;
            edge.waypoints = {{1.0f * i, 2.0f}, {3.0f, 4.0f * i}};
            edge.origin = model::GeometryOrigin::Stored;
            view.layout.edges[r.id] = edge;
            doc.add_relationship(std::move(r));
        }
    }
    doc.add_view(std::move(view));
    return doc;
}

void BM_WriteCanonicalYaml(benchmark::State& state) {
    const model::CanonicalDocument doc = make_document(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const model::CanonicalWriteResult out = model::write_canonical_yaml(doc);
        // Keeps the size from the last pass; the counter reports it as a plain number of bytes,
        // not as a rate.
        bytes = out.text.size();
        benchmark::DoNotOptimize(out.text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteCanonicalYaml)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The emitter path that takes over when the direct writer declines.
void BM_WriteCanonicalYamlReference(benchmark::State& state) {
    const model::CanonicalDocument doc = make_document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const model::CanonicalWriteResult out = model::write_canonical_yaml_reference(doc);
        benchmark::DoNotOptimize(out.text.data());
    }
}
BENCHMARK(BM_WriteCanonicalYamlReference)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ReadCanonicalYaml(benchmark::State& state) {
    // The text is written once, outside the timed loop, so writing costs do not enter the reading
    // time.
    const std::string text = model::write_canonical_yaml(make_document(static_cast<int>(state.range(0)))).text;
    for (auto _ : state) {
        model::CanonicalReadResult result = model::read_canonical_yaml(text);
        if (!result.ok) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.document.elements().data());
    }
}
BENCHMARK(BM_ReadCanonicalYaml)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
