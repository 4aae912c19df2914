/*
 * Times render_sequence_diagram on a large scene, drawing into a recorder whose command list can
 * be inspected. Scene fills the model and the layout by hand, so no layout pass runs; messages in
 * the two are matched by position and participants by id. The scene, the scratch storage and the
 * recorder live across iterations, and the recorder is emptied before each frame.
 */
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
    layout::seqdiag::SequenceLayout layout;

    Scene() {
        constexpr int kParticipants = 100;
        constexpr int kMessages = 2000;
        const float bottom = 80.0f + kMessages * 30.0f;
        for (int i = 0; i < kParticipants; ++i) {
            sequence::ParticipantInfo p;
            p.id = named("p", i);
            p.kind = static_cast<sequence::ParticipantKind>(i % 8);
            model.participants.push_back(p);
            layout::seqdiag::ParticipantBox entry;
            entry.x = i * 150.0f;
            entry.width = 120;
            entry.height = 40;
            entry.centre_x = i * 150.0f + 60;
            // The foot box repeats the head box's x and size at the bottom, y = 80 + 2000 * 30 =
            // 60,080.
            entry.foot_box = {i * 150.0f, bottom, 120, 40, true};
            layout.participant_boxes.emplace(p.id, entry);
        }
        for (int m = 0; m < kMessages; ++m) {
            sequence::MessageInfo message;
            message.arrow_style = static_cast<sequence::ArrowKind>(m % 16);
            model.messages.push_back(message);
            const int from = m % kParticipants;
            // Participant 99 would wrap round to 0, but its messages (99, 199 and so on) are all
            // marked as self messages below.
            const int to = (from + 1) % kParticipants;
            const float y = 80.0f + m * 30.0f;
            layout::seqdiag::MessageLayout entry;
            entry.visible = true;
            entry.start_x = from * 150.0f + 60;
            entry.end_x = to * 150.0f + 60;
            entry.y = entry.end_y = y;
            entry.self = m % 10 == 9;
            entry.loop_x = entry.start_x + 40;
            entry.loop_bottom = y + 15;
            entry.text = named("call ", m);
            entry.number = std::to_string(m + 1);
            // Label and badge are placed from the leftmost end: message 3 runs from 510 to 660, so
            // its badge starts at 516 and its text at 540.
            const float left = std::min(entry.start_x, entry.end_x);
            entry.text_box = {left + 30, y - 16, 80, 14};
            entry.label_rect = {left + 30, y - 16, 96, 14};
            entry.label_background = {left + 28, y - 17, 84, 16};
            entry.badge = {left + 6, y - 16, 20, 14};
            // The bar is centred on the receiving end and 300 long, the height of ten message
            // rows.
            if (m % 20 == 0) layout.activation_layouts.push_back({entry.end_x - 5, y, 10, 300, m % 3, {}});
            // The entry is moved from here, so whatever reads it has to come earlier.
            layout.message_layouts.push_back(std::move(entry));
        }
        layout.content_bottom = bottom;
    }
};

void BM_RenderSequenceDiagram(benchmark::State& state) {
    const Scene scene;
    render::SequenceRenderStyle style;
    render::EdgePathScratch scratch;
    // The style only points to the scratch storage, which must therefore outlive the rendering
    // loop.
    style.edge_scratch = &scratch;
    diagram_test::Recording r;
    render::RenderViewport view;
    view.export_mode = true;
    for (auto _ : state) {
        // Without this the commands of earlier frames would pile up and the recording would grow
        // with the iteration count.
        r.clear();
        render::render_sequence_diagram(r.context, scene.model, scene.layout, style, view, 0, render::VisibleArea{});
        benchmark::DoNotOptimize(r.list.commands.data());
    }
}
BENCHMARK(BM_RenderSequenceDiagram)->Unit(benchmark::kMillisecond);

}  // namespace
