// Replaying recorded draw commands at an offset.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "ui2/render_context/draw_command_recorder.hpp"
#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/render_context.hpp"

namespace {

// Counts what reaches the backend and draws nothing.
class CountingBackend final : public ui2::IUIRenderBackend {
public:
    // Quads of the three kinds add to one total; passes, clips and flushes leave it alone.
    void fill_quad(const glm::vec2&, const glm::vec2&, const glm::vec4&, int) override { ++calls; }
    void draw_textured_quad(ui2::TextureHandle, const glm::vec2&, const glm::vec2&, const glm::vec4&,
                            const glm::vec4&, int) override {
        ++calls;
    }
    void begin_material_pass(uint32_t, std::span<const ui2::MaterialUniform>) override {}
    void draw_material_quad(uint32_t, const glm::vec2&, const glm::vec2&, const glm::vec4&, int) override {
        ++calls;
    }
    void end_material_pass(uint32_t) override {}
    void flush() override {}
    void set_clip_rect(const ui2::Rect&) override {}
    void clear_clip_rect() override {}
    std::size_t calls = 0;
};

// A raster context whose text calls only count.
class CountingContext final : public ui2::RenderContextPrimitivesBase {
public:
    // Only the backend is supplied. The text overrides below use none of the three null arguments.
    explicit CountingContext(ui2::IUIRenderBackend& b) : RenderContextPrimitivesBase(b, nullptr, nullptr, nullptr) {}
    void draw_text(ui2::FontHandle, int, std::string_view, const glm::vec2&, const glm::vec4&, int) override {
        ++texts;
    }
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view, const ui2::Rect&, ui2::TextAlign, ui2::TextAlign,
                           const glm::vec4&, int) override {
        ++texts;
    }
    // Gives 7 units of width per byte, so "node 12" is 49 wide; the other fields keep their
    // defaults.
    ui2::TextLayoutSummary layout_text(ui2::FontHandle, int, std::string_view text) override {
        ui2::TextLayoutSummary s;
        s.width = static_cast<float>(text.size()) * 7.0f;
        return s;
    }
    std::size_t texts = 0;
};

// 10,000 commands: rectangles, lines, circles and short texts, as a diagram
// scene records them.
void record_scene(ui2::IUIRenderContext& target, ui2::DrawCommandList& list) {
    // Emptied first, so a list reused across iterations holds one scene, not a growing pile of
    // them.
    list.commands.clear();
    ui2::DrawCommandRecorder rec(target, list);
    const glm::vec4 fill{0.2f, 0.4f, 0.8f, 1.0f};
    const glm::vec4 ink{0.0f, 0.0f, 0.0f, 1.0f};
    // Four calls per node and 2,500 nodes make the 10,000 commands.
    for (int i = 0; i < 2500; ++i) {
        // Nodes fill a grid 50 columns wide: node 127 is in column 27 and row 2, at x 1080, y 60.
        const float x = static_cast<float>(i % 50) * 40.0f;
        const float y = static_cast<float>(i / 50) * 30.0f;
        rec.fill_rect({x, y, 32.0f, 20.0f}, fill, 1);
        // Runs from the box's bottom left corner to the top left corner of the next node
        // diagonally down.
        rec.draw_line({x, y + 20.0f}, {x + 40.0f, y + 30.0f}, ink, 2, 1.0f);
        rec.fill_circle({x + 36.0f, y + 10.0f}, ink, 3, 2.0f);
        // The label string is a temporary that dies with this statement, so a later replay relies
        // on the recorder having kept its own characters.
        rec.draw_text({}, 12, "node " + std::to_string(i), {x + 2.0f, y + 4.0f}, ink, 4);
    }
}

// Records the scene once, outside the timing, and replays that same list into the context in each
// iteration.
void BM_ReplayTenThousandCommands(benchmark::State& state) {
    CountingBackend backend;
    CountingContext context(backend);
    ui2::DrawCommandList list;
    record_scene(context, list);
    float dx = 0.0f;
    for (auto _ : state) {
        list.replay(context, {dx, 5.0f});
        // Shifts the next replay by one unit, so successive iterations do not repeat the same
        // offset.
        dx += 1.0f;
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
    // Counts single commands as items, so the reported rate is commands per second, not replays.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(list.commands.size()));
}
BENCHMARK(BM_ReplayTenThousandCommands)->Unit(benchmark::kMicrosecond);

// The time covers emptying the list, building the 2,500 label strings and recording; nothing is
// replayed.
void BM_RecordTenThousandCommands(benchmark::State& state) {
    CountingBackend backend;
    CountingContext context(backend);
    // The list is kept between frames, as a cached scene keeps it.
    ui2::DrawCommandList list;
    for (auto _ : state) {
        record_scene(context, list);
        benchmark::DoNotOptimize(list.commands.size());
    }
}
BENCHMARK(BM_RecordTenThousandCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
