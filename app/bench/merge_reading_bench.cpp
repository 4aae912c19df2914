#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/edits/merge_reading.hpp"

namespace {

enum class Reading { kept, fresh_few_edited, fresh_all_differ };

// A class view of n classes with 20 members each, each class associated
// with the next. A fresh reading names them alike under its own ids. The
// kept document holds the ids an earlier reading gave (m1, m2, ...); a fresh
// reading edits one member in every hundredth class, or, in the worst case,
// comes with lists that all differ from the kept ones (kept ids m-<name>).
model::CanonicalDocument class_document(int classes, Reading reading) {
    const bool fresh = reading != Reading::kept;
    model::CanonicalDocument document;
    document.id = fresh ? "reading" : "doc";
    model::View view;
    view.id = "v";
    view.type = model::ViewType::ClassDiagram;
    for (int i = 0; i < classes; ++i) {
        const std::string name = "Class" + std::to_string(i);
        model::Element element;
        element.id = fresh ? "f" + std::to_string(i) : "class-" + std::to_string(i);
        element.name = name;
        element.properties["import_name"] = name;
        const bool edited = reading == Reading::fresh_all_differ || (reading == Reading::fresh_few_edited && i % 100 == 0);
        std::string members = "[";
        for (int m = 0; m < 20; ++m) {
            if (m > 0) members += ",";
            const std::string field = edited && m == 7 ? "renamed" : "field" + std::to_string(m);
            std::string id = reading == Reading::fresh_all_differ ? std::string("m-") : std::string("m");
            id += reading == Reading::fresh_all_differ ? field : std::to_string(m + 1);
            members += R"({"id":")" + id + R"(","is_method":false,"name":")" + field +
                       R"(","type":"int","visibility":"Private"})";
        }
        members += "]";
        element.properties["members"] = std::move(members);
        view.element_ids.push_back(element.id);
        document.add_element(std::move(element));
    }
    for (int i = 0; i + 1 < classes; ++i) {
        model::Relationship relationship;
        relationship.id = (fresh ? "fr" : "rel-") + std::to_string(i);
        relationship.kind = model::RelationshipKind::Association;
        relationship.source = view.element_ids[static_cast<std::size_t>(i)];
        relationship.target = view.element_ids[static_cast<std::size_t>(i + 1)];
        view.relationship_ids.push_back(relationship.id);
        document.add_relationship(std::move(relationship));
    }
    document.add_view(std::move(view));
    return document;
}

void merge_reading(benchmark::State& state, Reading reading) {
    const int classes = static_cast<int>(state.range(0));
    const model::CanonicalDocument kept = class_document(classes, Reading::kept);
    const model::CanonicalDocument fresh = class_document(classes, reading);
    std::mt19937 random(1);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<model::CanonicalDocument>(kept);
        state.ResumeTiming();
        app::ReadingMergeReport report = app::merge_reading_into_view(fresh, *document, "v", 0, random, {});
        benchmark::DoNotOptimize(report);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(classes);
}

// The text read again after an edit: the case each rebuild meets.
void BM_MergeClassReadingAfterAnEdit(benchmark::State& state) { merge_reading(state, Reading::fresh_few_edited); }
BENCHMARK(BM_MergeClassReadingAfterAnEdit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// Every member list reconciled in full.
void BM_MergeClassReadingAllListsDiffer(benchmark::State& state) { merge_reading(state, Reading::fresh_all_differ); }
BENCHMARK(BM_MergeClassReadingAllListsDiffer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
