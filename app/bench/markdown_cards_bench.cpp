// A Markdown document with 50 diagram cards: a frame while scrolling, which
// replays each card's recording, against a frame after a zoom, which draws
// every diagram again.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/export/bounds_backend.hpp"
#include "app/markdown/block_viewport.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"

namespace {

using diagram::markdown::DiagramBlockContent;
using diagram::markdown::DiagramBlockRenderState;

// Card i sits at i * 700 minus the scroll, so 50 cards span 35,000 units, and a frame calls the
// renderer of every one, wherever it lies.
constexpr int kCards = 50;
constexpr int kShapes = 120;  // boxes of one diagram, each with a label and a line

// The draw callback captures nothing and takes position and scale from the viewport it is given.
// It issues three calls per box, so 360 per card.
std::shared_ptr<const DiagramBlockContent> busy_diagram() {
    auto content = std::make_shared<DiagramBlockContent>();
    content->source = "flowchart TD";
    content->language = "mermaid";
    // The bounds match the grid drawn below: 12 columns of 100 give 1200, and 120 boxes make 10
    // rows of 90, or 900.
    content->bounds = {0, 0, 1200, 900};
    content->draw = [](ui2::IUIRenderContext& context, const diagram::render::RenderViewport& view, int layer,
                       glm::vec4) {
        for (int i = 0; i < kShapes; ++i) {
            // Box 13 falls in column 1, row 1: (100, 90) from the offset at zoom 1, (200, 180) at
            // zoom 2.
            const glm::vec2 at = view.offset + glm::vec2(static_cast<float>(i % 12) * 100.0f,
                                                         static_cast<float>(i / 12) * 90.0f) * view.zoom;
            context.fill_rounded_rect({at.x, at.y, 80 * view.zoom, 50 * view.zoom}, glm::vec4{0.2f, 0.4f, 0.8f, 1.0f},
                                      layer, ui2::CornerRadii{4.0f});
            context.draw_line(at, at + glm::vec2(0, 90) * view.zoom, glm::vec4{0.9f}, layer, 1.5f);
            context.draw_text(ui2::FontHandle{}, 12, "Node label", at + glm::vec2(8, 20), glm::vec4{1.0f}, layer + 1);
        }
    };
    return content;
}

struct Document {
    app::export_utils::BoundsBackend bounds;
    ui2::OffscreenRenderContext sink{bounds, ui2::TextServices{}, nullptr, nullptr};
    // Held by pointer so that a state's address survives growth of the vector, because its
    // renderer is given a pointer to the viewport inside.
    std::vector<std::unique_ptr<DiagramBlockRenderState>> states;
    std::vector<diagram::markdown::CanvasRenderFn> canvases;

    Document() {
        for (int i = 0; i < kCards; ++i) {
            states.push_back(std::make_unique<DiagramBlockRenderState>(diagram::markdown::make_render_state(busy_diagram())));
            canvases.push_back(diagram::markdown::make_diagram_block_renderer(states.back()->content,
                                                                             &states.back()->viewport));
        }
    }
    void frame(float scroll) {
        for (int i = 0; i < kCards; ++i) {
            canvases[static_cast<std::size_t>(i)](sink, {0.0f, static_cast<float>(i) * 700.0f - scroll, 1000.0f, 650.0f}, 0);
        }
    }
};

void BM_ScrollingReplays(benchmark::State& state) {
    Document doc;
    // This untimed frame makes the recordings that the loop replays.
    doc.frame(0.0f);
    float scroll = 0.0f;
    for (auto _ : state) {
        scroll += 7.0f;
        doc.frame(scroll);
    }
    // The count of 1 comes from the frame before the loop. Only the first card is checked,
    // standing for the rest.
    if (doc.states.front()->viewport.record_count != 1) state.SkipWithError("a scroll recorded again");
}
BENCHMARK(BM_ScrollingReplays)->Unit(benchmark::kMicrosecond);

void BM_ZoomingRecords(benchmark::State& state) {
    Document doc;
    doc.frame(0.0f);
    bool in = true;
    for (auto _ : state) {
        for (const auto& s : doc.states) {
            // Alternating the direction changes the zoom before each timed frame without letting
            // it drift one way. The zoom calls are timed too.
            if (in) {
                diagram::markdown::zoom_in(s->viewport, 0.1f, 4.0f);
            } else {
                diagram::markdown::zoom_out(s->viewport, 0.1f, 4.0f);
            }
        }
        in = !in;
        doc.frame(0.0f);
    }
}
BENCHMARK(BM_ZoomingRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
