/*
 * Builds small diagram graphs in memory, hands them to graph_dump_text and checks the JSON that
 * comes back. Two helpers fill in nodes and edges and leave their other fields at the defaults.
 * Edges refer to nodes by number, and nodes are numbered from 1 in the order they are added, so
 * the order of the add_node calls decides what each edge joins. Content is compared after parsing,
 * the layout of the text as raw text.
 */
#include "app/cli/graph_dump.hpp"

#include "diagram/details.hpp"
#include "util/json.hpp"

namespace {

diagram::DiagramNode node(const char* name, const char* label) {
    diagram::DiagramNode n;
    n.name = name;
    n.label = label;
    return n;
}

diagram::DiagramEdge edge(std::uint32_t from, std::uint32_t to, const char* label = "") {
    diagram::DiagramEdge e;
    e.from = from;
    e.to = to;
    e.label = label;
    return e;
}

TEST(GraphDump, LeavesOutSubgraphStandInsAndDanglingEdges) {
    diagram::DiagramGraph graph;
    graph.add_node(node("a", "A"));
    graph.add_node(node("b", "B \xFF"));  // invalid UTF-8 is replaced, not thrown
    diagram::DiagramNode group = node("grp", "Group");
    group.hidden = 1;  // stands for the subgraph "grp"
    graph.add_node(std::move(group));
    diagram::DiagramNode box = node("box", "Box");
    box.container = 1;  // a node that holds others is a node of the graph
    graph.add_node(std::move(box));
    graph.add_edge(edge(1, 2, "go"));
    graph.add_edge(edge(1, 3));   // to the subgraph stand-in
    graph.add_edge(edge(2, 99));  // to no node
    graph.add_edge(edge(4, 1));
    const nlohmann::json dump = nlohmann::json::parse(app::cli::graph_dump_text(graph));
    EXPECT_EQ(dump, nlohmann::json::parse(R"({
        "edges": [{"dst": 2, "label": "go", "role": "", "src": 1}, {"dst": 1, "label": "", "role": "", "src": 4}],
        "nodes": [{"id": 1, "key": "a", "label": "A", "role": ""},
                  {"id": 2, "key": "b", "label": "B \uFFFD", "role": ""},
                  {"id": 4, "key": "box", "label": "Box", "role": ""}]})"));
}

TEST(GraphDump, BranchRolesAndUnlinkedEdges) {
    diagram::DiagramGraph graph;
    graph.add_node(node("a", "A"));
    graph.add_node(node("b", "B"));
    // Both edges join 1 to 2, so only the branch can decide which of them is dumped.
    const auto branched = [](diagram::EdgeBranch branch) {
        diagram::DiagramEdge e = edge(1, 2);
        auto info = std::make_unique<diagram::EdgeActivityInfo>();
        info->branch = branch;
        e.activity_info = diagram::DeepPtr<diagram::EdgeActivityInfo>(std::move(info));
        return e;
    };
    graph.add_edge(branched(diagram::EdgeBranch::Yes));
    graph.add_edge(branched(diagram::EdgeBranch::Unlinked));
    const nlohmann::json dump = nlohmann::json::parse(app::cli::graph_dump_text(graph));
    // Must stop the test on a wrong count, since the next line reads element 0.
    ASSERT_EQ(dump["edges"].size(), 1u);
    EXPECT_EQ(dump["edges"][0]["role"], "yes");
}

TEST(GraphDump, EmptyListsAndTheFinalLineFeed) {
    diagram::DiagramGraph graph;
    graph.add_node(node("a", "A"));
    graph.add_node(node("b", "B"));
    const std::string text = app::cli::graph_dump_text(graph);
    // Compared unparsed, because parsing would hide the indent and the key order.
    EXPECT_TRUE(text.starts_with("{\n  \"edges\": [],\n  \"nodes\": [\n")) << text;
    EXPECT_TRUE(text.ends_with("}\n"));
}

}  // namespace
