#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/render/sequence_render.hpp"
#include "../tests/support/recorded_drawing.hpp"

namespace {

using namespace diagram;

std::string named(std::string_view prefix, std::uint64_t n) {
    std::string out(prefix);
    out += std::to_string(n);
    return out;
}

// 100 participants 150 apart and 2,000 labelled, numbered messages 30 apart,
// each to a neighbour, every tenth to itself; an activation per 20 messages.
struct Scene {
    sequence::SequenceModel model;
    layout::SequenceLayout layout;

    Scene() {
        constexpr int kParticipants = 100;
        constexpr int kMessages = 2000;
        const float bottom = 80.0f + kMessages * 30.0f;
        for (int i = 0; i < kParticipants; ++i) {
            sequence::ParticipantInfo p;
            p.id = named("p", i);
            p.kind = static_cast<sequence::ParticipantKind>(i % 8);
            model.participants.push_back(p);
            layout::SequenceParticipantLayout entry;
            entry.head = {i * 150.0f, 0, 120, 40};
            entry.lifeline_x = i * 150.0f + 60;
            entry.has_foot_box = true;
            entry.foot_box = {i * 150.0f, bottom, 120, 40};
            layout.participants.emplace(p.id, entry);
        }
        for (int m = 0; m < kMessages; ++m) {
            sequence::MessageInfo message;
            message.arrow_style = static_cast<sequence::ArrowKind>(m % 16);
            model.messages.push_back(message);
            const int from = m % kParticipants;
            const int to = (from + 1) % kParticipants;
            const float y = 80.0f + m * 30.0f;
            layout::SequenceMessageLayout entry;
            entry.laid_out = true;
            entry.from = {from * 150.0f + 60, y};
            entry.to = {to * 150.0f + 60, y};
            entry.self = m % 10 == 9;
            entry.loop_right_x = entry.from.x + 40;
            entry.loop_bottom_y = y + 15;
            entry.label = named("call ", m);
            entry.autonumber = std::to_string(m + 1);
            const float left = std::min(entry.from.x, entry.to.x);
            entry.label_box = {left + 30, y - 16, 80, 14};
            entry.label_background = {left + 28, y - 17, 84, 16};
            entry.autonumber_box = {left + 6, y - 16, 20, 14};
            entry.label_bounds = {left + 6, y - 17, 106};
            layout.messages.push_back(entry);
            if (m % 20 == 0) layout.activations.push_back({{entry.to.x - 5, y, 10, 300}, m % 3, std::nullopt});
        }
        layout.lifeline_bottom = bottom;
    }
};

void BM_RenderSequenceDiagram(benchmark::State& state) {
    const Scene scene;
    render::SequenceRenderStyle style;
    render::EdgePathScratch scratch;
    style.edge_scratch = &scratch;
    diagram_test::Recording r;
    render::RenderViewport view;
    view.export_mode = true;
    for (auto _ : state) {
        r.clear();
        render::render_sequence_diagram(r.context, scene.model, scene.layout, style, view, 0, render::VisibleArea{});
        benchmark::DoNotOptimize(r.list.commands.data());
    }
}
BENCHMARK(BM_RenderSequenceDiagram)->Unit(benchmark::kMillisecond);

}  // namespace
