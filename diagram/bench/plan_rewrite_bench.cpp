/*
 * Times two stages of rewriting a diagram body after a node has been deleted: planning the
 * statements from an outline, and settling the comments against the newly written text. Document
 * prepares both sides in its constructor: the keyed lines of the old text, and an outline without
 * the deleted node. write() turns the outline into a plan and the plan into statements, and
 * settle_trivia is given it as the writer. Both benchmarks share one Document and only read it.
 */
#include "diagram/text/body_plan.hpp"
#include "diagram/text/outline.hpp"
#include "diagram/text/settle_trivia.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::text;

// A flowchart body of about 5,000 statements: 122 subgraphs of 20 nodes, the
// relations between neighbours (inside and across subgraphs), with one
// node removed by the edit.
struct Document {
    // Groups and nodes in order, 21 entries a block, followed by the relation keys. Node n of
    // block b is at b * 21 + 1 + n, so g50n9 is at 1060.
    std::vector<std::string> names;
    TextOutline outline;
    std::vector<StatementSpan> keys;  // the text before the edit
    Trivia trivia;

    Document() {
        const int blocks = 122, per_block = 20;
        names.reserve(8000);
        for (int b = 0; b < blocks; ++b) {
            std::string group = "g";
            group += std::to_string(b);
            names.push_back(group);
            for (int n = 0; n < per_block; ++n) {
                std::string name = group;
                name += 'n';
                name += std::to_string(n);
                names.push_back(std::move(name));
            }
        }
        const std::size_t node_names = names.size();
        // Entry node_names + i is the key for the pair of names i and i + 1. The relation loop
        // below finds it by that offset, so pairs that yield no relation need an entry too.
        for (std::size_t i = 0; i + 1 < node_names; ++i) names.push_back("@relation:" + std::to_string(i));
        outline.relations_name_new_nodes = outline.relations_in_blocks = outline.homeless_to_top_level = 1;
        outline.blocks_claim_named_nodes = outline.endpoints_inside_scope = 1;
        const std::string removed = "g50n9";
        std::int32_t line = 1;
        for (int b = 0; b < blocks; ++b) {
            // g and key are views into names, which must not grow or reallocate while they are in
            // use.
            std::string_view g = names[std::size_t(b) * (per_block + 1)];
            OutlineBlock block{g, {{}}};
            outline.nodes.push_back(OutlineNode(g));
            keys.push_back({line, line, std::string(g), std::string(g), "", false});
            ++line;
            for (int n = 0; n < per_block; ++n) {
                std::string_view key = names[std::size_t(b) * (per_block + 1) + 1 + std::size_t(n)];
                keys.push_back({line, line, std::string(key), std::string(key), std::string(g), false});
                ++line;
                // The old line is already in keys and counted in line; skipping the rest keeps the
                // node out of both the outline and its block's region. That difference is the
                // edit.
                if (key == removed) continue;
                OutlineNode node(key, g);
                node.declared_in_text = 1;
                outline.nodes.push_back(node);
                block.regions[0].push_back(key);
            }
            keys.push_back({line, line, std::string(g), std::string(g), "", true});
            ++line;
            outline.blocks.push_back(std::move(block));
        }
        // Relations between consecutive nodes of a block, and from each
        // block's last node to the next block's first.
        for (std::size_t i = 0; i + 1 < node_names; ++i) {
            std::string_view a = names[i], b = names[i + 1];
            if (a[a.size() - 1] == 'g' || a.find('n') == std::string_view::npos) continue;
            if (b.find('n') == std::string_view::npos) continue;
            if (a == removed || b == removed) continue;
            std::string_view key = names[node_names + i];
            std::string ga(a.substr(0, a.find('n'))), gb(b.substr(0, b.find('n')));
            outline.relations.push_back(OutlineRelation(key, a, b));
            keys.push_back({line, line, std::string(key), std::string(key), ga == gb ? ga : std::string(), false});
            ++line;
        }
        // 1,000 comments, one before every fifth keyed line.
        std::vector<TriviaEntry> entries;
        for (std::size_t i = 0; i < keys.size() && entries.size() < 1000; i += 5) {
            // A closing line has the same key as the opening line of its block, so a comment keyed
            // by it could not be told from one on the opening line.
            if (keys[i].closes_block) continue;
            TriviaEntry e;
            // The deleted node's line is keys[1110], and 1110 is a multiple of five, so one
            // comment belongs to a node that the outline no longer has.
            e.key = keys[i].key;
            e.text = "comment " + std::to_string(i);
            entries.push_back(std::move(e));
        }
        trivia = Trivia(std::move(entries));
    }

    // Closing steps become a bare "end" without a key; every other step uses its key as its text
    // as well.
    TextDocument write() const {
        BodyPlan plan = plan_from_outline(outline);
        TextDocument doc;
        doc.parts[document_part::body] = emit_body_steps(plan, [](const BodyStep& s) {
            if (s.kind == body_step_kind::close_block) return Statement(0, "", "end");
            return Statement(0, std::string(s.key), std::string(s.key));
        });
        return doc;
    }
};

const Document& document() {
    static const Document d;
    return d;
}

void BM_PlanFiveThousandStatements(benchmark::State& state) {
    const Document& d = document();
    for (auto _ : state) {
        BodyPlan plan = plan_from_outline(d.outline);
        benchmark::DoNotOptimize(plan.steps.data());
    }
    // Plans once more outside the loop, just to count the steps.
    state.counters["steps"] = double(plan_from_outline(d.outline).steps.size());
}
BENCHMARK(BM_PlanFiveThousandStatements)->Unit(benchmark::kMillisecond);

void BM_RewriteAfterOneEdit(benchmark::State& state) {
    const Document& d = document();
    std::size_t calls = 0;
    for (auto _ : state) {
        // The writer ignores the trivia it is handed, so each call writes the body from the same
        // outline. The counter shows how many calls the last pass took.
        SettledTrivia settled = settle_trivia([&](const Trivia&) { return d.write(); }, d.keys, d.trivia);
        calls = settled.writer_calls;
        benchmark::DoNotOptimize(settled.trivia.entries.data());
    }
    state.counters["writer_calls"] = double(calls);
}
BENCHMARK(BM_RewriteAfterOneEdit)->Unit(benchmark::kMillisecond);

}  // namespace
