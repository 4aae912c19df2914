// The text of a text input holding a whole document (1 MiB): a key typed
// and a key deleted at the caret, and edits that each land somewhere else.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/core/gap_buffer.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

constexpr std::size_t kDocument = std::size_t{1} << 20;

ui2::GapBuffer document() {
    std::string text;
    text.reserve(kDocument);
    const char* line = "    value = node->next; // caf\xC3\xA9 note\n";
    while (text.size() < kDocument) text += line;
    text.resize(kDocument);
    ui2::GapBuffer buffer;
    buffer.replace_all(text);
    return buffer;
}

std::string document_text() {
    ui2::GapBuffer buffer = document();
    return buffer.text();
}

// Arg: caret at the start (0), the middle (1) or the end (2) of the text.
std::size_t caret_for(int64_t where) { return static_cast<std::size_t>(where) * kDocument / 2; }

// One key typed and then erased at a fixed caret: the text stays 1 MiB.
void BM_GapBufferTypeAndDeleteAtCaret(benchmark::State& state) {
    ui2::GapBuffer buffer = document();
    const std::size_t caret = caret_for(state.range(0));
    for (auto _ : state) {
        buffer.insert(caret, "x");
        buffer.erase(caret, 1);
        benchmark::DoNotOptimize(buffer.gap_start);
    }
    state.SetItemsProcessed(2 * state.iterations());  // keys
}
BENCHMARK(BM_GapBufferTypeAndDeleteAtCaret)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// A run of typing that moves the caret on: the gap fills and regrows.
void BM_GapBufferTypingRun(benchmark::State& state) {
    ui2::GapBuffer buffer = document();
    std::size_t caret = kDocument / 2;
    std::size_t typed = 0;
    for (auto _ : state) {
        buffer.insert(caret, "x");
        ++caret;
        if (++typed == 4096) {  // keep the text near 1 MiB
            state.PauseTiming();
            buffer.erase(caret - typed, typed);
            caret -= typed;
            typed = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GapBufferTypingRun)->Unit(benchmark::kNanosecond);

// Edits at places chosen at random, as a find-and-replace or a multi-caret
// edit makes them: a key typed at one place, a key erased at the next, so
// every edit moves the gap by a third of the text on average.
void BM_GapBufferEditAtRandomPlaces(benchmark::State& state) {
    ui2::GapBuffer buffer = document();
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> place(0, kDocument - 2);
    std::vector<std::size_t> places(4096);
    for (std::size_t& p : places) p = place(rng);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t at = places[i % places.size()];
        if (i++ % 2 == 0) {
            buffer.insert(at, "x");
        } else {
            buffer.erase(at, 1);
        }
        benchmark::DoNotOptimize(buffer.gap_start);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GapBufferEditAtRandomPlaces)->Unit(benchmark::kMicrosecond);

// For comparison, one typed key and one Backspace in a focused 1 MiB
// multiline input, through the window's input frame and the edit handler:
// what the buffer costs plus the copies an edit makes of the whole text
// (the contiguous text, the undo step, the change callback).
void BM_TextInputKeyIn1MiB(benchmark::State& state) {
    ui2::UIContext ctx;
    ui2::UIInput ui;
    ui2::input::NullUIInputPlatform platform;
    ui.set_platform(&platform);
    ui2::input::Input in;
    const ui2::ElementId id = ctx.create("source", 0);
    ui2::TextInputTrait trait;
    trait.buffer.replace_all(document_text());
    trait.multiline = true;
    std::size_t notified = 0;
    trait.on_change = [&notified](const std::string& text) { notified += text.size(); };
    trait.caret_request = static_cast<int32_t>(kDocument / 2);
    trait.caret_request_pending = true;
    ctx.set_trait<ui2::TextInputTrait>(id, std::move(trait));
    ui.focus(ctx, id);
    const auto identity = [](const glm::vec2& p) { return p; };
    auto key_frame = [&](const char* typed, uint16_t key) {
        in.begin_frame();
        if (typed) in.append_text(typed);
        if (key) in.set_key(key, true);
        ui.update(ctx, in, identity, 0.016f);
        if (key) in.set_key(key, false);
    };
    key_frame(nullptr, 0);
    constexpr uint16_t kBackspace = 42;
    for (auto _ : state) {
        key_frame("x", 0);
        key_frame(nullptr, kBackspace);
    }
    benchmark::DoNotOptimize(notified);
    state.SetItemsProcessed(2 * state.iterations());  // keys
}
BENCHMARK(BM_TextInputKeyIn1MiB)->Unit(benchmark::kMicrosecond);

}  // namespace
