/*
 * Measures the conversion between class diagrams and canonical documents: both directions
 * together, then each one alone. A generated diagram becomes a document, its first view is
 * resolved, and the view is turned back into a diagram. The one-way benchmarks move the other
 * steps out of the timed loop, so their times show how the round trip divides. All of them use
 * fixed seeds to repeat the same work in each run.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "model/bridge/class_bridge.hpp"

namespace {

namespace cd = diagram::classdiag;

// classes classes in packages of 20, two members each, and relations
// relations between pseudo-random pairs.
cd::ClassDiagramModel class_model(int classes, int relations) {
    cd::ClassDiagramModel model;
    // The fixed seed gives the same relations for the same sizes on each run, as long as the
    // standard library stays the same, since the distribution's mapping is left to the library.
    std::mt19937 random(42);
    for (int i = 0; i < classes; ++i) {
        cd::ClassInfo info{"Class" + std::to_string(i)};
        info.stereotype = i % 5 == 0 ? "entity" : "";
        structure::ClassMemberStructured field;
        field.name = "field" + std::to_string(i);
        field.type = "int";
        field.visibility = structure::MemberVisibility::Private;
        structure::ClassMemberStructured method;
        method.name = "run";
        method.is_method = true;
        info.members = {field, method};
        info.tags = {"t" + std::to_string(i % 7)};
        // Opens a package at 0, 20, 40 and so on. Index 0 must open the first one, because the
        // line after this block takes the last package and the list starts empty.
        if (i % 20 == 0) {
            cd::ClassNamespace package;
            package.id = "pkg" + std::to_string(i / 20);
            package.label = "Package " + std::to_string(i / 20);
            model.namespaces.push_back(package);
        }
        // The id is copied into the package before the class is moved into the model.
        model.namespaces.back().class_ids.push_back(info.id);
        model.classes.push_back(std::move(info));
    }
    // Needs at least one class, otherwise the upper bound falls below the lower one. Both ends are
    // drawn independently, so a class may relate to itself and pairs may repeat.
    std::uniform_int_distribution<int> pick(0, classes - 1);
    for (int i = 0; i < relations; ++i) {
        cd::ClassRelation relation;
        relation.from = model.classes[static_cast<std::size_t>(pick(random))].id;
        relation.to = model.classes[static_cast<std::size_t>(pick(random))].id;
        // Steps through the values 0 to 10 in turn, so the kinds are spread evenly over the
        // relations.
        relation.kind = static_cast<cd::ClassRelationKind>(i % 11);
        relation.label = i % 3 == 0 ? "uses" : "";
        relation.multiplicity_to = i % 2 == 0 ? "*" : "";
        relation.import_name = i % 4 == 0 ? "rel" + std::to_string(i) : "";
        model.relations.push_back(std::move(relation));
    }
    return model;
}

void BM_ClassBridgeRoundTrip(benchmark::State& state) {
    const cd::ClassDiagramModel model =
        class_model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const model::ImportContext naming{"Bench", {}, 0};
    for (auto _ : state) {
        // The generator and the id list are new in each pass, so every pass starts from the same
        // state. Their setup is part of the measured time.
        std::mt19937 random(1);
        std::vector<std::string> ids;
        const model::CanonicalDocument document =
            app::model_bridge::class_diagram_to_document(model, naming, random, &ids);
        // Taking the first view relies on the conversion having added at least one.
        const model::ResolvedView view =
            model::resolve_view(document, document.views().front().id, model::ResolveScope{});
        cd::ClassDiagramModel back = app::model_bridge::class_diagram_of_view(view);
        benchmark::DoNotOptimize(back);
    }
    // Items are classes, so the reported rate leaves out the relations, of which there are twice
    // as many in these runs.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClassBridgeRoundTrip)->Args({500, 1000})->Args({1000, 2000})->Unit(benchmark::kMillisecond);

void BM_ClassDiagramToDocument(benchmark::State& state) {
    const cd::ClassDiagramModel model =
        class_model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const model::ImportContext naming{"Bench", {}, 0};
    for (auto _ : state) {
        std::mt19937 random(1);
        // Passes no id list, unlike the round trip, so the time covers the conversion without
        // collecting ids for the caller.
        model::CanonicalDocument document =
            app::model_bridge::class_diagram_to_document(model, naming, random, nullptr);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_ClassDiagramToDocument)->Args({1000, 2000})->Unit(benchmark::kMillisecond);

void BM_DocumentToClassDiagram(benchmark::State& state) {
    const cd::ClassDiagramModel model =
        class_model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const model::ImportContext naming{"Bench", {}, 0};
    std::mt19937 random(1);
    // The document must outlive the view, because a resolved view points at elements instead of
    // owning them. Both are built once and reused by all passes.
    const model::CanonicalDocument document =
        app::model_bridge::class_diagram_to_document(model, naming, random, nullptr);
    const model::ResolvedView view =
        model::resolve_view(document, document.views().front().id, model::ResolveScope{});
    for (auto _ : state) {
        cd::ClassDiagramModel back = app::model_bridge::class_diagram_of_view(view);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_DocumentToClassDiagram)->Args({1000, 2000})->Unit(benchmark::kMillisecond);

}  // namespace
