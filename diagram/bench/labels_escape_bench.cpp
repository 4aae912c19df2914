/*
 * Measures escaping, quoting and decoding of label text over 100,000 generated labels. labels()
 * builds the mix once and all the benchmarks share it. The escape and quote benchmarks each hand
 * one conversion to run(), which does the looping and sets the counters. The decoders have loops
 * of their own, because their input is escaped text, which they prepare before timing starts.
 */
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/label_text.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLabels = 100000;

// Mixed label text: mostly words, with quotes, markup, references, codes,
// line breaks, backslashes and UTF-8 sprinkled in.
const std::vector<std::string>& labels() {
    static const std::vector<std::string> all = [] {
        static const char* const kFragments[] = {
            "Order", "service", "user", "42", " ", " ", "-", "\"quoted\"", "<b>bold</b>", "a < b", "&amp;",
            "#35;", "\n", "x\\y", "caf\xC3\xA9", "<br/>", "50%", ";", "&foo;", "\t", "na\xC3\xAFve",
        };
        constexpr std::size_t kCount = sizeof(kFragments) / sizeof(kFragments[0]);
        // The fixed seed gives the same labels in every run, so timings can be compared.
        std::uint32_t state = 12345;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            // Drops the low eight bits, whose cycles are short in a generator modulo 2^32 and
            // would show up in the % picks below.
            return state >> 8;
        };
        std::vector<std::string> out;
        out.reserve(kLabels);
        for (std::size_t i = 0; i < kLabels; ++i) {
            std::string label;
            // Gives 2 to 9 fragments, joined without separators; spaces come in only as fragments
            // themselves.
            const std::uint32_t fragments = 2 + next() % 8;
            for (std::uint32_t p = 0; p < fragments; ++p) {
                // Words are far more common than special fragments.
                const std::uint32_t r = next() % 100;
                // Values below 70 pick among the first five entries, four words and a space, the
                // others among the remaining 16. r = 68 gives 68 % 5 = 3, "42"; r = 70 gives 5 +
                // 70 % 16 = 11, "#35;". The order of the table therefore sets how often each
                // fragment occurs.
                label += r < 70 ? kFragments[r % 5] : kFragments[5 + r % (kCount - 5)];
            }
            out.push_back(std::move(label));
        }
        return out;
    }();
    return all;
}

// Calls f on every label and holds each result until DoNotOptimize has seen it, so freeing the
// string is part of the measured time.
template <typename F>
void run(benchmark::State& state, F f) {
    const auto& all = labels();
    std::size_t bytes = 0;
    // Sums the input bytes before timing starts; the byte rate thus refers to the raw labels, not
    // to the converted output.
    for (const auto& l : all) bytes += l.size();
    for (auto _ : state) {
        for (const auto& l : all) {
            std::string out = f(l);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_LabelsEscapePlain(benchmark::State& s) {
    run(s, [](const std::string& l) { return diagram::mermaid::escape_label_text(l, diagram::LabelTextMode::plain); });
}
void BM_LabelsEscapeHtml(benchmark::State& s) {
    run(s, [](const std::string& l) { return diagram::mermaid::escape_label_text(l, diagram::LabelTextMode::html); });
}
void BM_LabelsEscapeTagAware(benchmark::State& s) {
    run(s, [](const std::string& l) {
        return diagram::mermaid::escape_label_text(l, diagram::LabelTextMode::markdown_variant_2);
    });
}
void BM_LabelsQuoteEscaped(benchmark::State& s) {
    run(s, [](const std::string& l) {
        return diagram::mermaid::quote_escaped_label(l, diagram::LabelTextMode::html, '"');
    });
}
void BM_LabelsQuoteGuarded(benchmark::State& s) {
    // Takes no text mode, unlike quote_escaped_label above.
    run(s, [](const std::string& l) { return diagram::mermaid::quote_escaped_label_guarded(l, '"'); });
}
void BM_LabelsQuoteBackslash(benchmark::State& s) {
    run(s, [](const std::string& l) { return diagram::quote_with_backslash_escapes(l, '"'); });
}
void BM_LabelsMermaidLineText(benchmark::State& s) {
    run(s, [](const std::string& l) { return diagram::mermaid::escape_line_text(l); });
}
void BM_LabelsPlantumlLineText(benchmark::State& s) {
    run(s, [](const std::string& l) { return diagram::plantuml::escape_line_text(l); });
}
// Escapes and decodes in the same mode, which is why the plain and html cases each prepare their
// own list instead of sharing one.
void BM_LabelsDecodePlain(benchmark::State& s) {
    std::vector<std::string> escaped;
    for (const auto& l : labels()) {
        escaped.push_back(diagram::mermaid::escape_label_text(l, diagram::LabelTextMode::plain));
    }
    for (auto _ : s) {
        for (const auto& e : escaped) {
            std::string out = diagram::decode_label_text(e, diagram::LabelTextMode::plain);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Only the label rate is reported; no byte rate is set here, unlike in run().
    s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations() * escaped.size()));
}
void BM_LabelsDecodeHtml(benchmark::State& s) {
    std::vector<std::string> escaped;
    for (const auto& l : labels()) {
        escaped.push_back(diagram::mermaid::escape_label_text(l, diagram::LabelTextMode::html));
    }
    for (auto _ : s) {
        for (const auto& e : escaped) {
            std::string out = diagram::decode_label_text(e, diagram::LabelTextMode::html);
            benchmark::DoNotOptimize(out.data());
        }
    }
    s.SetItemsProcessed(static_cast<std::int64_t>(s.iterations() * escaped.size()));
}

BENCHMARK(BM_LabelsEscapePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsEscapeHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsEscapeTagAware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsQuoteEscaped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsQuoteGuarded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsQuoteBackslash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsMermaidLineText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsPlantumlLineText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsDecodePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsDecodeHtml)->Unit(benchmark::kMillisecond);

}  // namespace
