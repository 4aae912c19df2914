/*
 * Pins the whole result of printing a flowchart, so that a change in the writer's output shows up
 * as a difference from a stored fixture. A document and its kept trivia go through
 * write_flowchart_text and then render_document_text, and dump_of flattens the text, notes, spans
 * and name lists into one string of records. One test prints the shared large flowchart, the other
 * joins the dumps of flowcharts generated from fixed seeds. The generated input is pinned too:
 * changing the order or number of random draws moves the dump just as a writer change does.
 */
#include "diagram/mermaid/flowchart_writer.hpp"

#include "diagram/text/dialect.hpp"
#include "tests/mermaid/large_flowchart.hpp"
#include "tests/support/pinned_dump.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace diagram::mermaid;
namespace text = diagram::text;

using korvane_test::Dump;

// Everything a print hands back, one record a line: the text first, each of
// its lines after "| " (quoted after "|\"" where it holds control bytes).
std::string dump_of(const text::TextWriteResult& r) {
    Dump d;
    for (std::string_view line : korvane_test::dump_lines(r.text)) {
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative. The c >= 0 test
        // keeps them from counting as control bytes, so such lines stay readable in the fixture.
        const bool plain =
            std::none_of(line.begin(), line.end(), [](char c) { return c >= 0 && c < 0x20 && c != '\t'; });
        std::string record = "|";
        if (plain) {
            record += ' ';
            record += line;
        } else {
            Dump::quote(record, line);
        }
        d.record(record);
    }
    // Recorded apart from the lines, so that losing only the last line end still changes the dump.
    // Empty text gets no such record.
    if (!r.text.empty() && r.text.back() != '\n') d.record("no final line end");
    for (const auto& n : r.notes) d.record("note").value(n.subject).value(n.message).value(n.code);
    for (const auto& s : r.spans) {
        d.record("span").value(s.first_line).value(s.last_line).value(s.key);
        d("read_key", s.read_key)("parent_key", s.parent_key)("closes_block", s.closes_block);
    }
    for (const auto& n : r.name_list) d.record("name").value(n);
    for (const auto& n : r.second_name_list) d.record("relation").value(n);
    for (const auto& g : r.grouped_names) {
        d.record("group").value(g.block);
        for (const auto& region : g.regions) d.value(region);
    }
    for (const auto& p : r.string_triples) d.record("place").value(p.key).value(p.home).value(p.before);
    return d.str();
}

using Printed = fixtures::PrintedFlowchart;
using fixtures::large_flowchart;

// A smaller flowchart with nested subgraphs, odd labels, named and styled
// edges, dangling edges, and kept lines of every kind and placement.
Printed mixed_flowchart(std::uint32_t seed) {
    // The standard fixes the output sequence of mt19937 but not that of the distribution classes,
    // so pick uses a plain remainder to draw the same values with every library. It needs n > 0.
    std::mt19937 rng(seed);
    auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
    Printed p;
    p.doc.direction = static_cast<diagram::Direction>(pick(4));
    // Gives 1 to 8 groups, 20 to 139 nodes and 0 to 249 edges. Groups and nodes must stay above
    // zero because both counts are later passed to pick as the divisor.
    const std::size_t groups = 1 + pick(8), nodes = 20 + pick(120), edges = pick(250);
    // The draws from this table use pick(8), so its length and those calls must change together.
    const char* labels[] = {"plain", "a|b", "f(x)", "say \"hi\"", "**bold**", "", "line\nbreak", "x & y"};
    std::vector<text::TriviaEntry> entries;
    auto keep = [&](std::string key, text::TriviaPlacement placement, std::uint8_t kind, std::string body,
                    std::string block = {}) {
        text::TriviaEntry e;
        e.key = std::move(key);
        e.placement = placement;
        e.kind = kind;
        e.text = std::move(body);
        e.block_key = std::move(block);
        entries.push_back(std::move(e));
    };
    for (std::size_t g = 0; g < groups; ++g) {
        FlowchartNode group;
        group.name = "g" + std::to_string(g);
        group.label = pick(2) ? group.name : std::string("Group ") + labels[pick(8)];
        group.is_subgraph = true;
        group.is_markdown = pick(5) == 0;
        // pick(g) gives 0 to g - 1, so a parent is a group made earlier and the nesting cannot
        // form a cycle. The g > 0 test also keeps pick from dividing by zero.
        if (g > 0 && pick(2)) group.parent = "g" + std::to_string(pick(g));
        if (pick(3) == 0) group.subgraph_direction = static_cast<diagram::Direction>(pick(4));
        if (pick(4) == 0) group.shape_data = {{"w", "12"}};
        if (pick(3) == 0) keep(group.name, text::trivia_placement::block_end, text::kKeptComment, "end of " + group.name);
        if (pick(4) == 0) keep(group.name, text::trivia_placement::before, text::kKeptComment, "about " + group.name);
        p.doc.nodes.push_back(group);
    }
    for (std::size_t i = 0; i < nodes; ++i) {
        FlowchartNode n;
        n.name = "n" + std::to_string(i);
        n.label = pick(3) == 0 ? n.name : labels[pick(8)];
        n.shape = std::uint8_t(pick(30));
        n.is_markdown = pick(6) == 0;
        if (pick(8) == 0) n.mermaid_shape = "cyl";
        if (pick(3) != 0) n.parent = "g" + std::to_string(pick(groups + 1));  // one past the last names no group
        if (pick(10) == 0) n.shape_data = {{"h", "3"}, {"icon", "fa:car"}, {"label", labels[pick(8)]}};
        if (pick(7) == 0) n.css_classes = {pick(2) ? "hot" : "cold"};
        if (pick(9) == 0) n.style.fill = "#0f0";
        // The second draw happens only when the first one fails, so a node gets a link or a
        // callback but not both.
        if (pick(11) == 0) n.link_url = "https://example.org/" + n.name;
        else if (pick(11) == 0) n.callback_name = "cb";
        // One draw decides, so a node has at most one kept entry, and about six nodes in ten have
        // none.
        switch (pick(10)) {
            case 0: keep(n.name, text::trivia_placement::before, text::kKeptComment, "node " + n.name); break;
            case 1: keep(n.name, text::trivia_placement::after, text::kKeptComment, "after " + n.name); break;
            case 2: keep(n.name, text::trivia_placement::before, text::kKeptBlank, {}); break;
            case 3: keep(n.name, text::trivia_placement::before, text::kKeptVerbatim, "verbatim " + n.name, n.parent); break;
            default: break;
        }
        p.doc.nodes.push_back(n);
    }
    // Text order is not tree order: shuffle part of the list.
    for (std::size_t i = 0; i + 1 < p.doc.nodes.size(); i += 1 + pick(4)) std::swap(p.doc.nodes[i], p.doc.nodes[i + 1]);
    for (std::size_t i = 0; i < edges; ++i) {
        FlowchartLink l;
        l.key = "@relation:e" + std::to_string(i);
        // Node names here are "g" or "n" plus a number, so "missing" matches nothing and makes the
        // edge dangle at its start.
        l.from = pick(20) == 0 ? "missing" : "n" + std::to_string(pick(nodes));
        l.to = pick(6) == 0 ? "g" + std::to_string(pick(groups)) : "n" + std::to_string(pick(nodes));
        if (pick(3) == 0) l.label = labels[pick(8)];
        l.is_markdown = pick(8) == 0;
        l.line_style = static_cast<model::LineStyle>(pick(5));
        l.arrow_start = std::uint8_t(pick(3));
        l.arrow_end = std::uint8_t(pick(3));
        l.min_length = std::int32_t(1 + pick(3));
        if (pick(6) == 0) l.name = pick(4) ? "id" + std::to_string(i) : "id\n" + std::to_string(i);
        // For an unnamed edge the && stops before pick, so no random number is used up. Swapping
        // the operands would shift all later draws.
        if (!l.name.empty() && pick(2)) l.shape_data = {{"animate", "true"}};
        if (!l.name.empty() && pick(3) == 0) l.css_classes = {"hot"};
        if (pick(9) == 0) l.style.stroke = "#00f";
        if (pick(12) == 0) l.curve = "basis";
        switch (pick(8)) {
            case 0: keep(l.key, text::trivia_placement::before, text::kKeptComment, "edge " + l.key); break;
            case 1: keep(l.key, text::trivia_placement::after, text::kKeptComment, "after\ntwo lines"); break;
            case 2: keep(l.key, text::trivia_placement::before, text::kKeptBlank, {}); break;
            default: break;
        }
        p.doc.links.push_back(l);
    }
    // These two keys belong to no node or edge built above, so the dump also covers entries that
    // have no statement to sit beside.
    keep("@config:x", text::trivia_placement::before, text::kKeptComment, "left over");
    keep("@relation:none", text::trivia_placement::after, text::kKeptComment, "stray");
    // Only "hot" is defined, while nodes may also carry "cold", so a class without a definition is
    // printed as well.
    diagram::ClassStyleDefinition hot{"hot", {}, 0, false};
    hot.style.fill = "red";
    p.doc.class_styles = {hot};
    // Odd seeds set a curve, and seeds not divisible by 3 set a title. Seed 3 thus has only the
    // curve, seed 4 only the title and seed 6 neither.
    p.doc.link_curve = seed % 2 ? "linear" : "";
    p.doc.acc_title = seed % 3 ? "Title" : "";
    // Moves the entries out, so every call to keep has to come before this line.
    p.trivia = text::Trivia(std::move(entries));
    return p;
}

std::string print_dump(const Printed& p) {
    text::TextDocument written = write_flowchart_text(p.doc, p.trivia);
    return dump_of(text::render_document_text(written, text::dialect_profile(text::Dialect::mermaid), p.trivia));
}

// The printed text must not move when the writer's internals change.
TEST(FlowchartWriterPinned, LargeFlowchartPrintsTheSame) {
    EXPECT_TRUE(korvane_test::matches_fixture("pinned/flowchart_writer_large.txt", print_dump(large_flowchart())));
}

TEST(FlowchartWriterPinned, MixedFlowchartsPrintTheSame) {
    std::string all;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        // All seeds share one fixture file. This record marks where each seed's dump begins, so a
        // difference can be traced to the flowchart that caused it.
        all += Dump().record("seed").value(seed).str();
        all += print_dump(mixed_flowchart(seed));
    }
    EXPECT_TRUE(korvane_test::matches_fixture("pinned/flowchart_writer_mixed.txt", all));
}

}  // namespace
