// One keystroke re-highlighted in large documents, against a 16 ms frame
// (8 ms wanted at 100 KB), and the compile time of the largest queries.

#include <benchmark/benchmark.h>

#include <string>

#include "editor/highlight_language.hpp"
#include "editor/syntax_highlighter.hpp"
#include "editor/ts_highlighter.hpp"

namespace {

using editor::HighlightLanguage;

// Repeats a numbered edge until the text reaches the size, so it may overshoot by one round. Round
// 3 adds "  A3[Step 3] -->|go 3| B3{Check 3}"; rounds 0, 50, 100 and so on also add a comment and
// a click line.
std::string make_mermaid(std::size_t bytes) {
    std::string text = "flowchart LR\n";
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "  A" + n + "[Step " + n + "] -->|go " + n + "| B" + n + "{Check " + n + "}\n";
        if (i % 50 == 0) text += "  %% section " + n + "\n  click A" + n + " \"x\"\n";
    }
    return text;
}

std::string make_json(std::size_t bytes) {
    std::string text = "[\n";
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "  {\"id\": " + n + ", \"name\": \"item " + n + "\", \"on\": true, \"tags\": [\"a\", \"b\"], \"v\": null},\n";
    }
    // The empty object follows the comma left by the last record, which keeps the text valid JSON.
    text += "  {}\n]\n";
    return text;
}

std::string make_yaml(std::size_t bytes) {
    std::string text = "items:\n";
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "  - id: " + n + "\n    name: item " + n + "  # note\n    tags: [a, b]\n    on: true\n";
    }
    return text;
}

std::string make_text(HighlightLanguage language, std::size_t bytes) {
    switch (language) {
        case HighlightLanguage::Json: return make_json(bytes);
        case HighlightLanguage::Yaml: return make_yaml(bytes);
        default: return make_mermaid(bytes);
    }
}

// A digit typed into, then taken out of, a token in the middle of the text.
std::size_t keystroke_place(const std::string& text) {
    // Searching from the middle finds "item " in the JSON and YAML texts and, failing that, "Step
    // " in the Mermaid one; both are five bytes long, so the result is the first digit of a
    // number. The text must hold one of them in its second half, as the sizes used here ensure.
    const std::size_t at = text.find("item ", text.size() / 2);
    if (at != std::string::npos) return at + 5;
    return text.find("Step ", text.size() / 2) + 5;
}

// Times a highlight call after a one-byte change, given only the new text and no edit notice,
// unlike BM_TsKeystroke. Insert and erase take turns, so the text never drifts more than one byte
// from its starting size.
void BM_MermaidKeystroke(benchmark::State& state) {
    std::string text = make_mermaid(static_cast<std::size_t>(state.range(0)));
    const std::size_t at = keystroke_place(text);
    editor::MermaidHighlighter highlighter;
    bool inserted = false;
    for (auto _ : state) {
        if (inserted) text.erase(at, 1);
        else text.insert(at, 1, '7');
        inserted = !inserted;
        auto spans = highlighter.highlight(text);
        benchmark::DoNotOptimize(spans.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_MermaidKeystroke)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_TsKeystroke(benchmark::State& state, HighlightLanguage language) {
    std::string text = make_text(language, static_cast<std::size_t>(state.range(0)));
    const std::size_t at = keystroke_place(text);
    editor::TsGrammarCache cache;
    editor::TsGrammar* grammar = cache.get(static_cast<int>(language));
    if (!grammar) {
        state.SkipWithError("no grammar");
        return;
    }
    editor::TsTreeState tree;
    editor::TsHighlighter highlighter(grammar, &tree);
    // The first full parse happens outside the timed loop, so the iterations measure work on a
    // kept tree.
    highlighter.highlight(text);
    bool inserted = false;
    for (auto _ : state) {
        const auto start = static_cast<std::int32_t>(at);
        if (inserted) {
            text.erase(at, 1);
            // The text is changed before the notice is given. The offsets are start, old end and
            // new end: an erase at 100 passes 100, 101, 100, and the insert below passes 100, 100,
            // 101.
            highlighter.apply_edit(text, start, start + 1, start);
        } else {
            text.insert(at, 1, '7');
            highlighter.apply_edit(text, start, start, start + 1);
        }
        inserted = !inserted;
        auto spans = highlighter.highlight(text);
        benchmark::DoNotOptimize(spans.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK_CAPTURE(BM_TsKeystroke, json, HighlightLanguage::Json)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TsKeystroke, yaml, HighlightLanguage::Yaml)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

// Calls compile_ts_query directly rather than going through TsGrammarCache, so every iteration
// pays for a compile; looking up the spec stays outside the loop.
void BM_QueryCompile(benchmark::State& state, HighlightLanguage language) {
    const editor::TsGrammarSpec* spec = editor::ts_grammar_spec(static_cast<int>(language));
    for (auto _ : state) {
        auto grammar = editor::compile_ts_query(spec->language(), spec->query);
        benchmark::DoNotOptimize(grammar.get());
    }
}
BENCHMARK_CAPTURE(BM_QueryCompile, typescript, HighlightLanguage::TypeScript)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QueryCompile, cpp, HighlightLanguage::Cpp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QueryCompile, javascript, HighlightLanguage::JavaScript)->Unit(benchmark::kMillisecond);

}  // namespace
