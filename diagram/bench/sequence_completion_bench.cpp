/*
 * Times complete_model on a generated model. The call works on the model it is given, so each
 * iteration takes a fresh copy, made while the clock is paused; otherwise later iterations would
 * start from an already completed model.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/sequence/sequence_completion.hpp"

// Completing a model of n fragments, nested ten deep in runs, and of n
// activations over five participants: the depths are what costs.
namespace {

diagram::sequence::SequenceModel model_of(std::int32_t count) {
    diagram::sequence::SequenceModel model;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t run = i / 10 * 100;
        const std::int32_t level = i % 10;
        diagram::sequence::FragmentInfo fragment;
        diagram::sequence::FragmentSection section;
        section.start_msg_idx = run + level;
        // A level narrows the range by one at both ends: i = 23 gives run 200 and level 3, so 203
        // to 296, inside level 2's 202 to 297.
        section.end_msg_idx = run + 99 - level;
        fragment.sections.push_back(section);
        model.fragments.push_back(std::move(fragment));
        diagram::sequence::ActivationInfo activation;
        // Ten levels over five participants put two nested bars on each: in the first run P3 gets
        // 3 to 96 and 8 to 91.
        activation.participant_id = "P" + std::to_string(i % 5);
        activation.start_msg_idx = run + level;
        activation.end_msg_idx = run + 99 - level;
        model.activations.push_back(std::move(activation));
    }
    return model;
}

void BM_CompleteModel(benchmark::State& state) {
    const diagram::sequence::SequenceModel model = model_of(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        diagram::sequence::SequenceModel copy = model;
        state.ResumeTiming();
        diagram::sequence::complete_model(copy);
        benchmark::DoNotOptimize(copy.fragments.data());
    }
}
BENCHMARK(BM_CompleteModel)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
