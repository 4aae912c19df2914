// The Markdown parser: a whole document of mixed Markdown, and one of short
// blocks only, at 1 MiB and ten times that; and runs of the characters that
// make the inline pass search forward for a closer, at 16 KiB and four
// times that.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>

#include "ui2/md/parser.hpp"

namespace {

// Words of running text; about one in six carries inline markup.
const char* const kWords[] = {
    "the",    "parser",  "reads",   "a",        "document", "of",       "blocks",   "and",
    "inline", "runs",    "with",    "their",    "styles",   "every",    "line",     "is",
    "scanned", "once",   "more",    "when",     "its",      "block",    "built",    "text",
    "caf\xC3\xA9", "Stra\xC3\x9F" "e", "snake_case", "value", "table", "cell", "list", "item",
    "*italic*", "**bold**", "`code`", "[link](https://example.invalid/p)", "[ref][r1]", "&amp;",
    "~~gone~~", "<kbd>K</kbd>",
};

class MarkdownWriter {
public:
    explicit MarkdownWriter(unsigned seed) : rng_(seed) {}

    int pick(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<unsigned>(hi - lo + 1)); }
    void words(std::string& out, int n) {
        for (int i = 0; i < n; ++i) {
            if (i > 0) out += ' ';
            out += kWords[rng_() % std::size(kWords)];
        }
    }
    void line(std::string& out, const char* prefix, int lo, int hi) {
        out += prefix;
        words(out, pick(lo, hi));
        out += '\n';
    }

    // One block and the blank line after it, of a kind picked by weight.
    void block(std::string& out) {
        const int roll = pick(0, 99);
        if (roll < 40) {
            for (int n = pick(2, 5); n > 0; --n) line(out, "", 8, 14);
        } else if (roll < 48) {
            line(out, pick(0, 1) ? "## " : "### ", 2, 5);
        } else if (roll < 63) {
            for (int n = pick(3, 6); n > 0; --n) line(out, pick(0, 4) ? "- " : "- [x] ", 4, 10);
            if (pick(0, 2) == 0) line(out, "  - ", 3, 6);
        } else if (roll < 68) {
            for (int n = pick(2, 4); n > 0; --n) line(out, "1. ", 4, 9);
        } else if (roll < 73) {
            for (int n = pick(2, 3); n > 0; --n) line(out, "> ", 6, 12);
        } else if (roll < 83) {
            out += "```cpp\n";
            for (int n = pick(5, 15); n > 0; --n) out += "    int value = compute(a, b) + 42; // note\n";
            out += "```\n";
        } else if (roll < 90) {
            out += "| Name | Kind | Notes |\n|:-----|:----:|------:|\n";
            for (int n = pick(3, 8); n > 0; --n) {
                out += "| ";
                words(out, 1);
                out += " | ";
                words(out, 2);
                out += " | ";
                words(out, 3);
                out += " |\n";
            }
        } else if (roll < 92) {
            out += "    indented code\n    more code\n";
        } else if (roll < 94) {
            out += "<details>\n<summary>More</summary>\n\n";
            line(out, "", 8, 12);
            out += "</details>\n";
        } else if (roll < 96) {
            out += "---\n";
        } else if (roll < 98) {
            out += "[r1]: https://example.invalid/ref\n";
        } else {
            out += "<!-- a note -->\n";
            line(out, "", 6, 10);
        }
        out += '\n';
    }

private:
    std::mt19937 rng_;
};

// About `bytes` of Markdown with every block kind in the mix of a document;
// the same size gives the same text.
std::string mixed_markdown(std::size_t bytes) {
    MarkdownWriter writer(7);
    std::string out;
    out.reserve(bytes + 1024);
    while (out.size() < bytes) writer.block(out);
    return out;
}

// The same size made of short blocks only: a heading, a list item, a quote
// or a table row every other line.
std::string dense_markdown(std::size_t bytes) {
    static const char* const blocks[] = {"# Heading\n\n", "- item *a*\n- [x] b\n\n", "> quote `q`\n\n",
                                         "| a | b |\n|---|---|\n| 1 | 2 |\n\n", "text [l](u) &amp; more\n\n",
                                         "---\n\n", "```\ncode\n```\n\n"};
    std::mt19937 rng(3);
    std::string out;
    out.reserve(bytes + 64);
    while (out.size() < bytes) out += blocks[rng() % std::size(blocks)];
    return out;
}

// The "free" variants count freeing the document too.
void parse_whole(benchmark::State& state, const std::string& text, bool count_free) {
    for (auto _ : state) {
        ui2::md::MarkdownDocument doc = ui2::md::parse_document(text);
        benchmark::DoNotOptimize(doc.blocks.data());
        if (!count_free) state.PauseTiming();
        doc = {};
        if (!count_free) state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// 1 MiB and ten times that.
void BM_ParseMixedDocument(benchmark::State& state) {
    parse_whole(state, mixed_markdown(static_cast<std::size_t>(state.range(0)) << 20), false);
}
void BM_ParseAndFreeMixedDocument(benchmark::State& state) {
    parse_whole(state, mixed_markdown(static_cast<std::size_t>(state.range(0)) << 20), true);
}
void BM_ParseDenseBlocks(benchmark::State& state) {
    parse_whole(state, dense_markdown(static_cast<std::size_t>(state.range(0)) << 20), false);
}
BENCHMARK(BM_ParseMixedDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndFreeMixedDocument)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDenseBlocks)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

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
