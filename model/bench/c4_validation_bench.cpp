/*
 * Measures the C4 placement checks on generated elements in two ways: one call for a whole view,
 * and one call per element of a document. Both use the same generator, so their times can be
 * compared at equal sizes. Building the elements, the view and the document happens before the
 * timed loops.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/c4/c4_placement.hpp"
#include "model/c4/c4_validation.hpp"

namespace {

using model::Element;
using model::ElementKind;

// n elements: one boundary per ten, nested four deep at most, the others
// placed in the nearest boundary.
std::vector<Element> c4_view_elements(int n) {
    std::vector<Element> elements;
    elements.reserve(static_cast<std::size_t>(n));
    // Holds the name, not the id, of the latest boundary; later elements refer to it by that name.
    std::string boundary;
    for (int i = 0; i < n; ++i) {
        Element e;
        std::string number = std::to_string(i);
        e.id.append("e").append(number);
        e.name.append("Element ").append(number);
        if (i % 10 == 0) {
            e.kind = ElementKind::Boundary;
            // Every fourth boundary starts a new nest. Element 10 goes into Element 0, 20 into 10
            // and 30 into 20, while Element 40 has no parent.
            if (!boundary.empty() && (i / 10) % 4 != 0) e.properties["parent_alias"] = boundary;
            boundary = e.name;
        } else {
            e.kind = ElementKind::Container;
            e.properties["c4_element_kind"] = i % 3 == 0 ? "ContainerDb" : "Container";
            e.properties["boundary_alias"] = boundary;
        }
        elements.push_back(std::move(e));
    }
    return elements;
}

void BM_CheckC4Elements(benchmark::State& state) {
    std::vector<Element> elements = c4_view_elements(static_cast<int>(state.range(0)));
    model::ResolvedView view;
    view.view_type = model::ViewType::C4Container;
    // The view stores pointers into the vector, so the vector must not grow or be destroyed while
    // the view is in use.
    for (const Element& e : elements) view.elements.push_back(&e);
    for (auto _ : state) {
        std::string result = model::check_c4_elements(view, nullptr);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckC4Elements)->Arg(100)->Arg(500)->Arg(1000)->Arg(4000)->Complexity();

// The same placement checks with the alias index rebuilt for every element.
void BM_PlacementIndexPerElement(benchmark::State& state) {
    model::CanonicalDocument document;
    for (Element& e : c4_view_elements(static_cast<int>(state.range(0)))) document.add_element(std::move(e));
    for (auto _ : state) {
        // One timed pass checks all elements, so the fitted complexity is that of the whole
        // document, not of a single check.
        for (const Element& e : document.elements()) {
            std::string result = model::check_c4_placement(document, e.id, true);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlacementIndexPerElement)->Arg(100)->Arg(500)->Arg(1000)->Complexity();

}  // namespace
