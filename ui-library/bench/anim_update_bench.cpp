// The per-frame animation step over many tween sets, and the Bezier easing.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "ui2/anim/animation.hpp"
#include "ui2/core/context.hpp"

namespace {

// Times one animation step over many mostly idle elements, and the evaluation of a Bezier curve.
// The fill function builds a flat tree whose tweens depend on the Idle value and runs one step
// outside the timed loop, so it has to come before that loop. The loop then repeats the same 16 ms
// step on one context, each pass starting from the state the last one left.
enum class Idle { FinishedTweens, ButtonTransitions, OneRunning };

// n elements under one root, each with a tween set; no element is awake
// unless one runs for ever.
void fill(ui2::UIContext& ctx, size_t n, Idle kind) {
    const ui2::ElementId root = ctx.create("root", 0);
    for (size_t i = 0; i < n; ++i) {
        const ui2::ElementId id = ctx.create(ui2::Element{}, root);
        // OneRunning takes the else branch too, so its children hold the same tweens as in
        // FinishedTweens and the two cases differ only by the endless tween on the root.
        if (kind == Idle::ButtonTransitions) {
            ctx.set_trait<ui2::ButtonTrait>(id, ui2::ButtonTrait{});
            ui2::set_transition(ctx, id, 0.2f, ui2::Easing{ui2::Easing::Kind::EaseOutCubic});
        } else {
            ui2::animate_float_to(ctx, id, ui2::AnimChannel::Opacity, 0.5f, 0.0f, ui2::Easing{});
        }
    }
    if (kind == Idle::OneRunning) {
        ui2::TweenParams forever{1.0f, ui2::Easing{}, 0.0f, -1, true};
        ui2::animate_float_to(ctx, root, ui2::AnimChannel::Opacity, 0.0f, forever);
    }
    ui2::update_animations(ctx, 0.016f);  // lets the finished ones sleep
}

void BM_UpdateAnimations(benchmark::State& state, Idle kind) {
    ui2::UIContext ctx;
    fill(ctx, static_cast<size_t>(state.range(0)), kind);
    for (auto _ : state) {
        ui2::update_animations(ctx, 0.016f);
        benchmark::DoNotOptimize(ctx.has_animation_awake());
    }
    // Counts child elements, not steps: 100 iterations over 5000 children give 500000 items. The
    // root is not counted.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK_CAPTURE(BM_UpdateAnimations, idle_finished, Idle::FinishedTweens)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateAnimations, idle_buttons, Idle::ButtonTransitions)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateAnimations, one_running, Idle::OneRunning)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_EaseCubicBezier(benchmark::State& state) {
    const ui2::Easing curve{ui2::Easing::Kind::CubicBezier, 0.25f, 0.1f, 0.25f, 1.0f};
    std::vector<float> ts;
    // Inputs run from 0 to 0.999 and are prepared ahead, so the timed loop holds just the easing
    // calls and the sum.
    for (int i = 0; i < 1000; ++i) ts.push_back(static_cast<float>(i) / 1000.0f);
    for (auto _ : state) {
        float sum = 0.0f;
        for (float t : ts) sum += ui2::ease(curve, t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ts.size()));
}
BENCHMARK(BM_EaseCubicBezier);

}  // namespace
