/*
 * Times turning a document into semantic lines, and comparing the lines of two documents. Both
 * benchmarks use the same generator, whose content follows from the id prefix and the view type.
 * The comparison builds two documents with different prefixes before the loop, so their dumps can
 * agree only if the lines do not depend on the ids. It therefore checks its result while it is
 * timed.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "model/dumps/document_dump.hpp"

namespace {

constexpr int kElements = 2000;

// A generic view of kElements elements, each with a few plain, colour and
// reference properties, linked in a chain plus every tenth element to the
// first; every twentieth element is a group. Ids start with the prefix, so
// two documents differ only in their ids.
model::CanonicalDocument make_document(const std::string& prefix, model::ViewType type) {
    model::CanonicalDocument document;
    model::View view;
    view.id = "v";
    view.type = type;
    auto id = [&](int i) { return prefix + std::to_string(i); };
    for (int i = 0; i < kElements; ++i) {
        model::Element e;
        e.id = id(i);
        e.name = "Node " + std::to_string(i);
        e.kind = model::ElementKind::Container;
        e.tags = {"a", "b"};
        // Even and odd elements spell the same colour in two ways, so the dump meets both forms.
        e.properties = {{"owner", "team"}, {"fill", i % 2 ? "red" : "#ff0000"}, {"stroke_width", "2.50"}};
        if (i % 20 == 0) e.properties.emplace("is_group", "true");
        // Refers to the previous element by name, as in ["Node 4"] for element 5. An id here would
        // put the prefix into a property value.
        if (i > 0) e.properties.emplace("note_anchors", "[\"Node " + std::to_string(i - 1) + "\"]");
        view.element_ids.push_back(e.id);
        document.add_element(std::move(e));
    }
    auto relate = [&](int n, int from, int to) {
        model::Relationship r;
        // The letter keeps relationship ids apart from element ids: p0 is an element, pr0 a
        // relationship.
        r.id = prefix + "r" + std::to_string(n);
        r.source = id(from);
        r.target = id(to);
        r.label = "calls";
        r.properties = {{"edge_arrow_type", "Filled"}, {"edge_color", "blue"}};
        view.relationship_ids.push_back(r.id);
        document.add_relationship(std::move(r));
    };
    // Shared by both loops so that ids stay unique: the chain takes 0 to 1998 and the links to the
    // first element go on from 1999, giving 2,198 relationships.
    int n = 0;
    for (int i = 1; i < kElements; ++i) relate(n++, i - 1, i);
    for (int i = 10; i < kElements; i += 10) relate(n++, i, 0);
    for (int i = 0; i < 200; ++i) {
        model::ViewTrivia t;
        // The highest anchor is 199 * 7 = 1393, below kElements, so all comments attach to an
        // element that exists.
        t.anchor = {model::TriviaTarget::element, id(i * 7), {}};
        t.text = "%% comment " + std::to_string(i);
        view.trivia.push_back(std::move(t));
    }
    document.add_view(std::move(view));
    return document;
}

void BM_DocumentDump(benchmark::State& state) {
    // The argument is cast straight to the enum, so renumbering ViewType changes what this
    // benchmark measures.
    const model::CanonicalDocument document = make_document("p", static_cast<model::ViewType>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(diagram::text::document_semantic_lines(document, "v"));
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_DocumentDump)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_DumpAndCompare(benchmark::State& state) {
    const model::CanonicalDocument printed = make_document("p", model::ViewType::Generic);
    const model::CanonicalDocument reread = make_document("q", model::ViewType::Generic);
    for (auto _ : state) {
        const std::string report = diagram::text::diff_semantic_lines(
            diagram::text::document_semantic_lines(printed, "v"), diagram::text::document_semantic_lines(reread, "v"));
        // An empty report means equal dumps. Anything else marks the run as failed, since a timing
        // of differing dumps would not be comparable.
        if (!report.empty()) state.SkipWithError("dumps differ");
        benchmark::DoNotOptimize(report);
    }
    // Counts both documents, as each pass dumps the two of them.
    state.SetItemsProcessed(state.iterations() * kElements * 2);
}
BENCHMARK(BM_DumpAndCompare)->Unit(benchmark::kMillisecond);

}  // namespace
