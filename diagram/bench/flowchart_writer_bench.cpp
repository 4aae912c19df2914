#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagram/mermaid/flowchart_writer.hpp"
#include "diagram/text/dialect.hpp"

namespace {

using namespace diagram::mermaid;
namespace text = diagram::text;

// 2,000 nodes in 40 subgraphs, 4,000 edges, a comment before every
// second edge.
struct Fixture {
    FlowchartDocument doc;
    text::Trivia trivia;

    Fixture() {
        constexpr int kNodes = 2000, kGroups = 40, kEdges = 4000;
        for (int g = 0; g < kGroups; ++g) {
            FlowchartNode group;
            group.name = "group_" + std::to_string(g);
            group.label = "Group " + std::to_string(g);
            group.is_subgraph = true;
            doc.nodes.push_back(group);
        }
        for (int i = 0; i < kNodes; ++i) {
            FlowchartNode n;
            n.name = "node_" + std::to_string(i);
            n.label = i % 3 == 0 ? n.name : "Label of node " + std::to_string(i);
            n.shape = static_cast<std::uint8_t>(i % 7);
            if (i % 2 == 0) n.parent = "group_" + std::to_string(i % kGroups);
            if (i % 50 == 0) n.shape_data = {{"icon", "fa:user"}, {"w", "40"}};
            doc.nodes.push_back(n);
        }
        std::vector<text::TriviaEntry> entries;
        for (int i = 0; i < kEdges; ++i) {
            FlowchartLink l;
            l.key = "@relation:r" + std::to_string(i);
            l.from = "node_" + std::to_string(i % kNodes);
            l.to = "node_" + std::to_string((i * 7919 + 13) % kNodes);
            if (i % 4 == 0) l.label = "edge " + std::to_string(i);
            l.line_style = static_cast<std::uint8_t>(i % 3);
            doc.links.push_back(l);
            if (i % 2 == 0) {
                text::TriviaEntry comment;
                comment.key = l.key;
                comment.text = "%% about edge " + std::to_string(i);
                entries.push_back(comment);
            }
        }
        trivia = text::Trivia(std::move(entries));
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void BM_FlowchartStatements(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(write_flowchart_text(f.doc, f.trivia));
}
BENCHMARK(BM_FlowchartStatements)->Unit(benchmark::kMillisecond);

void BM_FlowchartPrint(benchmark::State& state) {
    const Fixture& f = fixture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        text::TextDocument written = write_flowchart_text(f.doc, f.trivia);
        text::TextWriteResult out =
            text::render_document_text(written, text::dialect_profile(text::Dialect::mermaid), f.trivia);
        bytes = out.text.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FlowchartPrint)->Unit(benchmark::kMillisecond);

}  // namespace
