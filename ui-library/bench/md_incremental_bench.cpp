// The live Markdown document: one character typed into a paragraph in the
// middle of a 10,000-line document, with and without 1,000 definition lines,
// on its own and through the preview that shows it, and a 50 KB reply
// streamed in 1 KB chunks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "ui2/core/context.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/md/incremental_document.hpp"
#include "ui2/md/preview_panel.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

// Paragraphs, headings, lists, fenced code and reference uses, about
// `lines` lines; with `definitions`, that many definition lines spread
// over the text in groups of ten.
std::string mixed_document(int lines, int definitions) {
    std::mt19937 rng(7);
    std::string out;
    int written = 0;
    int defined = 0;
    const auto line = [&](const std::string& text) {
        out += text;
        out += '\n';
        ++written;
    };
    const int groups = definitions / 10;
    const int every = groups > 0 ? lines / groups : lines + 1;
    while (written < lines) {
        if (defined < definitions && written / every >= defined / 10) {
            for (int i = 0; i < 10; ++i, ++defined) {
                line("[r" + std::to_string(defined) + "]: https://example.invalid/" + std::to_string(defined));
            }
            line("");
            continue;
        }
        switch (rng() % 6) {
            case 0: line("## Section " + std::to_string(written)); break;
            case 1:
                for (int i = 0; i < 4; ++i) line("- item with *some* words " + std::to_string(i));
                break;
            case 2:
                line("```cpp");
                for (int i = 0; i < 5; ++i) line("int value = compute(a, b) + 42;");
                line("```");
                break;
            default:
                for (int i = 0; i < 4; ++i)
                    line("Running text of a paragraph with `code`, **bold** and [a link][r" +
                         std::to_string(rng() % 1000) + "] in it.");
        }
        line("");
    }
    return out;
}

// Types a letter into the paragraph nearest the middle and takes it out
// again, one apply_edit each.
void type_in_the_middle(benchmark::State& state, int definitions) {
    const std::string text = mixed_document(10000, definitions);
    ui2::md::IncrementalDocument doc;
    doc.set_text(text);
    const auto at = static_cast<int32_t>(text.find("Running text", text.size() / 2) + 8);
    const std::string typed = text.substr(0, static_cast<std::size_t>(at)) + "x" + text.substr(static_cast<std::size_t>(at));
    bool inserted = false;
    int64_t parsed = 0;
    for (auto _ : state) {
        const ui2::md::BlockChange change =
            inserted ? doc.apply_edit(text, at, at + 1, at) : doc.apply_edit(typed, at, at, at + 1);
        parsed += change.parsed_count;
        inserted = !inserted;
    }
    state.counters["blocks"] = static_cast<double>(doc.blocks.size());
    state.counters["parsed/edit"] = static_cast<double>(parsed) / static_cast<double>(state.iterations());
}

void BM_TypeOneCharacter10kLines(benchmark::State& state) { type_in_the_middle(state, 0); }
void BM_TypeOneCharacter10kLinesWith1kDefinitions(benchmark::State& state) { type_in_the_middle(state, 1000); }

// The same keystrokes through a preview scrolled to the paragraph: each edit
// is passed on and the next frame builds the paragraph's row again.
void type_in_the_preview(benchmark::State& state, int definitions) {
    const std::string text = mixed_document(10000, definitions);
    ui2::text::HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
    ui2::UIContext ctx;
    ui2::install_layout_pass(ctx);
    ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
    ctx.set_viewport_size({1000.0f, 800.0f});
    ui2::Element host;
    host.width = ui2::Size::fixed(800.0f);
    host.height = ui2::Size::fixed(600.0f);
    const ui2::ElementId host_id = ctx.create(std::move(host), 0);

    ui2::md::IncrementalDocument doc;
    doc.set_text(text);
    ui2::md::PreviewPanelConfig config;
    const ui2::text::FontFamily& ui = stack.resolve(ui2::text::FontRole::ui);
    config.theme.body_family = {ui.regular, ui.bold, ui.italic, ui.bold_italic, ui.semibold};
    config.theme.code_font = stack.face_for(ui2::text::FontRole::monospace, {});
    config.hooks.text_measure = &stack.text_measure();
    int64_t built = 0;
    config.hooks.custom_block = [&built](ui2::UIContext&, uint32_t, const ui2::md::Block&, int) {
        ++built;
        return std::optional<uint32_t>{};
    };
    ui2::md::PreviewPanel panel(ctx, host_id, doc, config);
    const auto frame = [&] {
        ctx.update_layout();
        panel.update(1.0f / 60.0f);
    };

    const auto at = static_cast<int32_t>(text.find("Running text", text.size() / 2) + 8);
    const std::string typed = text.substr(0, static_cast<std::size_t>(at)) + "x" + text.substr(static_cast<std::size_t>(at));
    frame();
    const int32_t row = doc.block_of_line(doc.line_of_offset(at));
    for (int i = 0; i < 4; ++i) {
        panel.list->scroll_to_index(row, ui2::ScrollAlign::Start);
        frame();
    }
    bool inserted = false;
    built = 0;
    for (auto _ : state) {
        panel.apply_block_change(inserted ? doc.apply_edit(text, at, at + 1, at) : doc.apply_edit(typed, at, at, at + 1));
        frame();
        inserted = !inserted;
    }
    state.counters["blocks"] = static_cast<double>(doc.blocks.size());
    state.counters["rows/edit"] = static_cast<double>(built) / static_cast<double>(state.iterations());
}

void BM_TypeOneCharacterInThePreview10kLines(benchmark::State& state) { type_in_the_preview(state, 0); }
void BM_TypeOneCharacterInThePreview10kLinesWith1kDefinitions(benchmark::State& state) {
    type_in_the_preview(state, 1000);
}

// A 50 KB reply arriving 1 KB at a time, each chunk handed over as the
// whole text so far; the time is for the whole reply.
void BM_Stream50KbIn1KbChunks(benchmark::State& state) {
    const std::string reply = mixed_document(1200, 0).substr(0, 50 * 1024);
    for (auto _ : state) {
        ui2::md::IncrementalDocument doc;
        for (std::size_t shown = 1024; shown - 1024 < reply.size(); shown += 1024) {
            const std::string_view now = std::string_view(reply).substr(0, shown);
            doc.apply_edit(now, static_cast<int32_t>(doc.text.size()), static_cast<int32_t>(doc.text.size()),
                           static_cast<int32_t>(now.size()));
        }
        benchmark::DoNotOptimize(doc.blocks.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
}

}  // namespace

BENCHMARK(BM_TypeOneCharacter10kLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeOneCharacter10kLinesWith1kDefinitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeOneCharacterInThePreview10kLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeOneCharacterInThePreview10kLinesWith1kDefinitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stream50KbIn1KbChunks)->Unit(benchmark::kMillisecond);
