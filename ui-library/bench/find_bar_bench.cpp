// The editor companions over a large source: one keystroke in the find
// field (case-insensitive search and the highlight repaint), and a frame in
// which nothing changed (the host's find bar and gutter calls).
#include <benchmark/benchmark.h>

#include <limits>
#include <string>

#include "app/log_message.hpp"
#include "random_source.hpp"
#include "ui2/components/find_replace_bar.hpp"
#include "ui2/components/line_numbers.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

// About `bytes` of source-like text with some non-ASCII words.
std::string source_of(std::size_t bytes) {
    static const char* const words[] = {"int", "Value", "return",  "caf\xC3\xA9", "node->next",
                                        "{",   "}",     "// note", "x = 42;",     "Stra\xC3\x9F" "e"};
    return ui2_bench::random_source(words, std::numeric_limits<int>::max(), bytes);
}

// An editor holding the source, with its find bar open and its gutter.
struct Editor {
    explicit Editor(std::size_t bytes) {
        app::set_min_log_level(app::kLogError + 1);
        ui2::ElementBuilder e;
        e.name("editor").multiline().text_input({}, 14);
        editor = ctx.create(std::move(e), 0);
        ui2::set_text_input_value(ctx, editor, source_of(bytes));
        bar = ui2::find_replace_bar(ctx, 0, editor, {});
        gutter = ui2::line_numbers(ctx, 0, {});
        bar.set_visible(ctx, true);
        frame();
    }
    const std::string& text() { return ctx.trait<ui2::TextInputTrait>(editor).buffer.text(); }
    // What the find field does with a new text.
    void type_query(const std::string& query) {
        const auto on_change = ctx.trait<ui2::TextInputTrait>(bar.find_input).on_change;
        on_change(query);
    }
    // The host's calls of one frame.
    void frame() {
        bar.update(ctx, input);
        bar.sync(ctx, text());
        ui2::sync_line_numbers(ctx, gutter, editor, input);
    }

    ui2::UIContext ctx;
    ui2::UIInput input;
    ui2::ElementId editor = 0;
    ui2::FindReplaceBar bar;
    ui2::LineNumbersHandle gutter;
};

// Typing the last letter of "value" and taking it back, over 1 MiB and 10 MiB.
void BM_FindFieldKeystroke(benchmark::State& state) {
    Editor editor(static_cast<std::size_t>(state.range(0)) << 20);
    editor.type_query("valu");  // the text is folded once, here
    editor.frame();
    bool full = false;
    for (auto _ : state) {
        full = !full;
        editor.type_query(full ? "value" : "valu");
        editor.frame();
    }
    state.counters["matches"] = editor.bar.state(editor.ctx)->search.count();
}
BENCHMARK(BM_FindFieldKeystroke)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Nothing changed since the last frame: the bar and the gutter see so.
void BM_IdleFrame(benchmark::State& state) {
    Editor editor(std::size_t{1} << 20);
    editor.type_query("value");
    editor.frame();
    for (auto _ : state) editor.frame();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
