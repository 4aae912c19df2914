/*
 * Builds the chart from loop counters with no random input, so repeated calls give equal content,
 * which a digest needs. Subgraphs are added first, then nodes, then links, and the comments are
 * gathered on the side and moved into the trivia at the end. Changing a count, a formula or the
 * order changes the printed text.
 */
#pragma once

// The large flowchart the writer's benchmark prints and its digest test
// pins: 2,000 nodes in 40 subgraphs, 4,000 edges, a comment before every
// second edge.

#include "diagram/mermaid/flowchart_document.hpp"
#include "diagram/text/trivia.hpp"

#include <string>
#include <utility>
#include <vector>

namespace diagram::mermaid::fixtures {

struct PrintedFlowchart {
    FlowchartDocument doc;
    text::Trivia trivia;
};

inline PrintedFlowchart large_flowchart() {
    PrintedFlowchart p;
    constexpr int kNodes = 2000, kGroups = 40, kEdges = 4000;
    for (int g = 0; g < kGroups; ++g) {
        FlowchartNode group;
        group.name = "group_" + std::to_string(g);
        group.label = "Group " + std::to_string(g);
        group.is_subgraph = true;
        p.doc.nodes.push_back(group);
    }
    for (int i = 0; i < kNodes; ++i) {
        FlowchartNode n;
        n.name = "node_" + std::to_string(i);
        n.label = i % 3 == 0 ? n.name : "Label of node " + std::to_string(i);
        n.shape = static_cast<std::uint8_t>(i % 7);
        // An even i gives an even remainder, so members land in even-numbered groups: node 42 goes
        // to group_2. Odd nodes have no parent.
        if (i % 2 == 0) n.parent = "group_" + std::to_string(i % kGroups);
        if (i % 50 == 0) n.shape_data = {{"icon", "fa:user"}, {"w", "40"}};
        p.doc.nodes.push_back(n);
    }
    std::vector<text::TriviaEntry> entries;
    for (int i = 0; i < kEdges; ++i) {
        FlowchartLink l;
        l.key = "@relation:r" + std::to_string(i);
        l.from = "node_" + std::to_string(i % kNodes);
        // 7919 shares no factor with 2000, so the targets spread over the nodes and each one is
        // hit twice in 4,000 edges. Edge 1 goes to 7932 % 2000 = 1932. The largest product is
        // about 31.7 million and fits an int.
        l.to = "node_" + std::to_string((i * 7919 + 13) % kNodes);
        if (i % 4 == 0) l.label = "edge " + std::to_string(i);
        l.line_style = static_cast<model::LineStyle>(i % 3);
        p.doc.links.push_back(l);
        if (i % 2 == 0) {
            text::TriviaEntry comment;
            // The shared key is what ties the comment to its link.
            comment.key = l.key;
            comment.text = "%% about edge " + std::to_string(i);
            entries.push_back(comment);
        }
    }
    p.trivia = text::Trivia(std::move(entries));
    return p;
}

}  // namespace diagram::mermaid::fixtures
