// The Markdown parser: a whole document of mixed Markdown at 1 MiB and ten
// times that, and runs of the characters that make the inline pass search
// forward for a closer, at 16 KiB and four times that.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>

#include "ui2/md/parser.hpp"

namespace {

// About `bytes` of Markdown that mixes every block kind and inline
// construct; the same size gives the same text.
std::string mixed_markdown(std::size_t bytes) {
    static const char* const words[] = {"alpha",      "*beta*",     "**gamma**", "`delta`",  "[link](u/v)",
                                        "[ref][r1]",  "&amp;",      "<b>bold</b>", "snake_case", "caf\xC3\xA9",
                                        "~~gone~~",   "<https://x>", "word",      "text",     "Stra\xC3\x9F" "e"};
    static const char* const blocks[] = {
        "# Heading {}\n\n",
        "Setext {}\n------\n\n",
        "{} {} {}\n{} {}  \n{} {}.\n\n",
        "- {} {}\n- [x] {}\n  - {}\n\n",
        "1. {}\n2. {}\n\n",
        "> {} {}\n> {}\n\n",
        "| a | b | c |\n|:--|:-:|--:|\n| {} | {} | {} |\n| {} | {} | {} |\n\n",
        "```cpp\nint {} = 0;\nreturn {};\n```\n\n",
        "    indented {}\n    code\n\n",
        "<details>\n<summary>{}</summary>\n\n{} {}\n</details>\n\n",
        "---\n\n",
        "[r1]: https://example.invalid/{}\n\n",
        "<!-- {} -->\n{} ![img](a.png) <img src=\"b.png\" width=\"10\">\n\n",
    };
    std::mt19937 rng(7);
    std::string out;
    out.reserve(bytes + 256);
    while (out.size() < bytes) {
        for (const char* c = blocks[rng() % std::size(blocks)]; *c != 0; ++c) {
            if (c[0] == '{' && c[1] == '}') {
                out += words[rng() % std::size(words)];
                ++c;
            } else {
                out += *c;
            }
        }
    }
    return out;
}

void BM_ParseMixedDocument(benchmark::State& state) {
    const std::string text = mixed_markdown(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        ui2::md::MarkdownDocument doc = ui2::md::parse_document(text);
        benchmark::DoNotOptimize(doc.blocks.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseMixedDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// One paragraph made of `unit` repeated to `KiB` kibibytes.
void parse_run(benchmark::State& state, const std::string& unit) {
    std::string text;
    while (text.size() < (static_cast<std::size_t>(state.range(0)) << 10)) text += unit;
    for (auto _ : state) {
        ui2::md::MarkdownDocument doc = ui2::md::parse_document(text);
        benchmark::DoNotOptimize(doc.blocks.data());
    }
}

void BM_PathologicalStars(benchmark::State& state) { parse_run(state, "*"); }
void BM_PathologicalBrackets(benchmark::State& state) { parse_run(state, "["); }
void BM_PathologicalBoldTags(benchmark::State& state) { parse_run(state, "<b>"); }
void BM_PathologicalCommentOpeners(benchmark::State& state) { parse_run(state, "<!--"); }
// The same runs spread over the lines of one paragraph.
void BM_PathologicalStarLines(benchmark::State& state) { parse_run(state, "*a\n"); }
void BM_PathologicalBoldTagLines(benchmark::State& state) { parse_run(state, "<b>a\n"); }
void BM_PathologicalBracketWords(benchmark::State& state) { parse_run(state, "[a "); }
BENCHMARK(BM_PathologicalStars)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathologicalBrackets)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathologicalBoldTags)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathologicalCommentOpeners)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathologicalStarLines)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathologicalBoldTagLines)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathologicalBracketWords)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
