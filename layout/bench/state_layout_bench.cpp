/*
 * Times run_state_layout on a generated state diagram, with an edge router attached to the
 * request. The generator adds the composites with their members first, then states, notes and
 * transitions, all linked by name. Model, engine and config are shared by the iterations, while
 * router and request are new in each one.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/statediag/state_model.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/routing/lumaret_edge_router.hpp"
#include "layout/state/state_layout.hpp"

namespace {

using namespace diagram;
using namespace diagram::statediag;

// Ten states to a composite, every fourth composite in two regions, a
// labelled transition from each state to the next and a note on every
// tenth state.
StateDiagramModel generated_model(int states) {
    StateDiagramModel model;
    const auto name = [](int i) { return "s" + std::to_string(i); };
    for (int c = 0; c * 10 < states; ++c) {
        CompositeInfo composite;
        composite.id = "c" + std::to_string(c);
        // Each composite also gets an entry in states under its own id, so 100 states give 110
        // entries there.
        StateInfo placeholder;
        placeholder.id = composite.id;
        model.states.push_back(placeholder);
        const bool regions = c % 4 == 3;
        // Sized here because the loop below indexes it. The first case is c = 3: s30 to s34 go to
        // one region and s35 to s39 to the other, while members still lists all ten.
        if (regions) composite.regions.resize(2);
        // The cap shortens the last composite: with 25 states the third one holds s20 to s24.
        for (int i = c * 10; i < std::min(states, c * 10 + 10); ++i) {
            composite.members.push_back(name(i));
            if (regions) composite.regions[(i - c * 10) < 5 ? 0 : 1].push_back(name(i));
        }
        model.composites.push_back(std::move(composite));
    }
    for (int i = 0; i < states; ++i) {
        StateInfo state;
        state.id = name(i);
        model.states.push_back(state);
        if (i % 10 == 0) {
            StateNote note;
            note.target = name(i);
            note.position = NoteSide::Right;
            note.text = "note on " + name(i);
            model.notes.push_back(note);
        }
    }
    // Stops one short because the last state has no next. Composites are ignored, so s9 to s10
    // crosses from c0 into c1.
    for (int i = 0; i + 1 < states; ++i) {
        Transition t;
        t.from = name(i);
        t.to = name(i + 1);
        t.label = "go " + std::to_string(i);
        model.transitions.push_back(t);
    }
    return model;
}

void BM_StateLayoutRouted(benchmark::State& bench) {
    const StateDiagramModel model = generated_model(static_cast<int>(bench.range(0)));
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    const diagram::layout::statediag::StateLayoutConfig config;
    for (auto _ : bench) {
        diagram::layout::LumaretEdgeRouter router(200000, true, diagram::layout::RouterSelection{}, nullptr);
        diagram::layout::statediag::StateLayoutRequest request;
        // The request is handed plain pointers, so model, config and router must stay alive until
        // the call returns.
        request.model = &model;
        request.state_config = &config;
        request.router = &router;
        benchmark::DoNotOptimize(diagram::layout::statediag::run_state_layout(request, engine));
    }
}
BENCHMARK(BM_StateLayoutRouted)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
