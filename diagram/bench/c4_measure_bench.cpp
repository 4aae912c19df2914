// Measuring the elements of a C4 diagram with the thread's own fonts: the
// natural box of every element (width search, settle, text layout), then
// laying their texts out again in unchanged boxes, which measures nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/layout/c4_measure.hpp"
#include "diagram/layout/c4_text_layouts.hpp"
#include "diagram/layout/class_box.hpp"

namespace {

namespace dc4 = diagram::c4;
namespace dl = diagram::layout;

// Every element has its own texts, so that no layout is shared between them.
dc4::C4DiagramModel model_of(int count) {
    dc4::C4DiagramModel model;
    for (int i = 0; i < count; ++i) {
        dc4::C4Element e;
        e.alias = "e" + std::to_string(i);
        e.label = "Service " + std::to_string(i);
        // Mixes elements with and without a technology line: of 100 elements, 34 have one. The
        // kind varies in its own rhythm, with 20 persons among 100.
        e.techn = i % 3 == 0 ? "Go" : "";
        e.descr = "Handles the orders of shop " + std::to_string(i) + " and sends their invoices by mail";
        e.kind = i % 5 == 0 ? structure::C4ElementKind::Person : structure::C4ElementKind::Container;
        model.elements.push_back(std::move(e));
    }
    return model;
}

void BM_C4MeasureElements(benchmark::State& state) {
    const dc4::C4DiagramModel model = model_of(static_cast<int>(state.range(0)));
    // The metrics and the header style are prepared once, outside the timed loop, so only the work
    // per element is measured.
    const dl::MetricsFn metrics = dl::default_metrics_fn();
    const dc4::C4HeaderStyle style = dc4::header_style_of(model);
    for (auto _ : state) {
        for (const dc4::C4Element& e : model.elements) {
            // Only the box is kept from being optimized away; the rest of the temporary layout is
            // built and destroyed within the timing.
            benchmark::DoNotOptimize(dl::c4::detail::compute_element_layout(e, style, model.layout, metrics).box);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_C4RefreshUnchanged(benchmark::State& state) {
    const dc4::C4DiagramModel model = model_of(static_cast<int>(state.range(0)));
    const dl::MetricsFn metrics = dl::default_metrics_fn();
    std::unordered_map<std::uint32_t, dl::NodeBox> boxes;
    std::unordered_map<std::string, std::uint32_t> ids;
    for (std::uint32_t i = 0; i < model.elements.size(); ++i) {
        // Ids start at 1, so element 0 has id 1. The same id keys the boxes, which lets a layout
        // be found from alias to id to box.
        ids[model.elements[i].alias] = i + 1;
        dl::NodeBox box;
        // Every element gets the same fixed box, not its natural one. What matters is that the
        // boxes stay the same between calls.
        box.width = 240.0f;
        box.height = 180.0f;
        boxes[i + 1] = box;
    }
    dl::c4::C4ElementLayoutTable layouts;
    // This untimed call fills the table, so that the timed calls meet the same boxes and texts
    // again. Without it the first iteration would include the initial layout work.
    dl::c4::refresh_element_layouts(boxes, ids, model, model.layout, metrics, layouts);
    for (auto _ : state) {
        dl::c4::refresh_element_layouts(boxes, ids, model, model.layout, metrics, layouts);
        benchmark::DoNotOptimize(layouts.size());
    }
    // Counts one item per element and iteration, so the reported rate is elements per second and
    // can be compared across sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// The arguments are numbers of elements, while the time shown is for a whole pass over them.
BENCHMARK(BM_C4MeasureElements)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_C4RefreshUnchanged)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
