/*
 * Feeds the label, flowchart, ER, front matter, gantt and Creole readers with texts made of one
 * short unit repeated up to a given size. The units are chosen so that a reader which looks ahead
 * or starts over at each one would go over the rest of the text again and again. Each benchmark
 * builds its text once and hands it with a one-argument reader to run, which times the reading and
 * reports bytes per second.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "diagram/markdown/label_markdown.hpp"
#include "diagram/mermaid/er_reader.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"
#include "diagram/mermaid/gantt_reader.hpp"
#include "diagram/style/creole.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/front_matter_read.hpp"

// Inputs that once took time growing faster than their size, each at 4, 16
// and 64 KiB: the 16 to 64 KiB step should cost about 4x, not 16x.
namespace {

// head, then unit repeated while it fits in size bytes, then tail.
std::string repeated(std::string_view head, std::string_view unit, std::size_t size, std::string_view tail = {}) {
    // Room for the tail is reserved in the loop condition, so the result stays within size unless
    // head and tail alone exceed it. With "**a" and 4,096 bytes it holds 1,365 units, 4,095 bytes.
    // The unit must not be empty, or the loop would not end.
    std::string out(head);
    while (out.size() + unit.size() + tail.size() <= size) out += unit;
    out += tail;
    return out;
}

std::size_t size_of(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

template <typename Read>
void run(benchmark::State& state, const std::string& text, const Read& read) {
    for (auto _ : state) benchmark::DoNotOptimize(read(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// These wrappers give readers with different parameter lists the one-argument form that run calls.
auto label = [](const std::string& t) { return diagram::markdown::parse_label_markdown(t); };
auto flowchart = [](const std::string& t) { return diagram::parser::flowchart::read_flowchart(t, 0, ""); };
auto er = [](const std::string& t) { return diagram::parser::erdiag::parse_er_diagram(t, 0, "", {}); };

void BM_LabelUnderscoreRun(benchmark::State& state) {
    run(state, repeated("___x", "_", size_of(state)), label);
}

// In CommonMark an underscore between two letters can neither open nor close emphasis, so nearly
// all of these are plain text.
void BM_LabelWordUnderscore(benchmark::State& state) { run(state, repeated("", "ab_", size_of(state)), label); }

// After the first, each "**" stands between letters, where CommonMark lets it both open and close.
void BM_LabelStrongOpeners(benchmark::State& state) { run(state, repeated("", "**a", size_of(state)), label); }

void BM_LabelLoneTildes(benchmark::State& state) { run(state, repeated("", "~e ", size_of(state)), label); }

// Openers that never close, each followed by a run that only closes.
void BM_LabelUnclosedStars(benchmark::State& state) { run(state, repeated("", "*a_ ", size_of(state)), label); }

// The tail closes the label, so the whole run lies within one Markdown string.
void BM_FlowchartMarkdownLabel(benchmark::State& state) {
    run(state, repeated("flowchart TD\nA[\"`", "**a", size_of(state), "`\"]\n"), flowchart);
}

// Active punctuation all through a Markdown label: every escape pass finds more.
void BM_FlowchartUnclosedStarsLabel(benchmark::State& state) {
    run(state, repeated("flowchart TD\nA[\"`", "*a_ ", size_of(state), "`\"]\n"), flowchart);
}

void BM_ErMarkdownLabel(benchmark::State& state) {
    run(state, repeated("erDiagram\nA ||--o{ B : \"`", "**a", size_of(state), "`\"\n"), er);
}

// No "]" occurs anywhere, so a search for the end of a shape would run from every line to the end
// of the text.
void BM_FlowchartUnclosedShapes(benchmark::State& state) {
    run(state, repeated("flowchart TD\n", "B>x\n", size_of(state)), flowchart);
}

// At 4 KiB this is 2,041 statements on one line, which shows up any step that goes over the whole
// line per statement.
void BM_FlowchartStatementsOnOneLine(benchmark::State& state) {
    run(state, repeated("flowchart TD\n", "a;", size_of(state), "\n"), flowchart);
}

// Node A is declared first so that the clicks have a target; the "x" is left over after the call.
void BM_FlowchartPartlyReadClicks(benchmark::State& state) {
    run(state, repeated("flowchart TD\nA\n", "click A call f() x\n", size_of(state)), flowchart);
}

void BM_ErPartlyReadStatements(benchmark::State& state) {
    run(state, repeated("erDiagram\n", "A ||--o{ B x\n", size_of(state)), er);
}

// Neither the quote nor the "---" block is ever closed, so the end of the text is the first place
// a search for either can stop.
void BM_FrontMatterUnclosedQuote(benchmark::State& state) {
    const std::string text = repeated("---\na: \"x\n", "b\n", size_of(state));
    run(state, text, [](const std::string& t) { return diagram::parser::parse_front_matter(t); });
}

void BM_FrontMatterUnterminatedRead(benchmark::State& state) {
    const std::string text = repeated("---\na: \"x\n", "b\n", size_of(state));
    run(state, text, [](const std::string& t) { return diagram::parser::read_front_matter(t); });
}

void BM_GanttShortStatements(benchmark::State& state) {
    run(state, repeated("gantt\n", "s\n", size_of(state)),
        [](const std::string& t) { return diagram::parser::gantt::parse_gantt(t); });
}

void BM_CreoleOpenAngles(benchmark::State& state) {
    // The single ">" is the last character, so looking for it from each "<" crosses all that
    // remains.
    std::string text(size_of(state) - 1, '<');
    text += '>';
    run(state, text, [](const std::string& t) { return diagram::parse_creole_inline(t, 14); });
}

// The shifts give 4,096, 16,384 and 65,536 bytes. A benchmark without a GROWTH line still compiles
// but is not registered, so it does not run.
#define GROWTH(name) BENCHMARK(name)->Arg(4 << 10)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond)
GROWTH(BM_LabelUnderscoreRun);
GROWTH(BM_LabelWordUnderscore);
GROWTH(BM_LabelStrongOpeners);
GROWTH(BM_LabelLoneTildes);
GROWTH(BM_LabelUnclosedStars);
GROWTH(BM_FlowchartMarkdownLabel);
GROWTH(BM_FlowchartUnclosedStarsLabel);
GROWTH(BM_ErMarkdownLabel);
GROWTH(BM_FlowchartUnclosedShapes);
GROWTH(BM_FlowchartStatementsOnOneLine);
GROWTH(BM_FlowchartPartlyReadClicks);
GROWTH(BM_ErPartlyReadStatements);
GROWTH(BM_FrontMatterUnclosedQuote);
GROWTH(BM_FrontMatterUnterminatedRead);
GROWTH(BM_GanttShortStatements);
GROWTH(BM_CreoleOpenAngles);

}  // namespace
