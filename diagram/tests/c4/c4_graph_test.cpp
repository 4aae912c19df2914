/*
 * Checks how a C4 model turns into the general diagram graph: elements, boundaries and notes
 * become nodes, framed boundaries also become subgraphs, and relationships become edges. The
 * Mermaid models are read from text through read_model, while the PlantUML model is filled in by
 * hand. The built graph is flattened by graph_dump into text lines, so one vector comparison
 * covers ids, order, nesting and labels together. edge_relationship_index then takes a graph and a
 * model and leads from edge ids back to relationship positions.
 */
#include "diagram/c4/c4_graph.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/c4/c4_reader.hpp"

namespace {

namespace c4 = diagram::c4;
using diagram::DiagramGraph;

// An id without a node gives "?", so a dangling member or edge end shows up as a readable mismatch
// in the dump.
std::string node_name(const DiagramGraph& graph, std::uint32_t id) {
    const diagram::DiagramNode* node = graph.find_node(id);
    return node != nullptr ? node->name : "?";
}

// One line per node, subgraph and edge, in graph order.
std::vector<std::string> graph_dump(const DiagramGraph& graph) {
    std::vector<std::string> out;
    for (const auto& n : graph.nodes) {
        std::string line = "node " + std::to_string(n.id) + " " + n.name + " \"" + n.label + "\"";
        // Each suffix is written only when its flag is set, so an expected line without a suffix
        // also asserts that the flag is off.
        if (n.expanded_group) line += " group";
        if (n.container) line += " placeholder";
        if (n.shape == ::model::NodeShape::Note) line += " note";
        out.push_back(std::move(line));
    }
    for (const auto& s : graph.subgraphs) {
        std::string line = "subgraph " + s.name + (s.framed ? " framed" : "");
        // A parent_id of 0 stands for no parent. Any other id must belong to a subgraph of this
        // graph, because the lookup result is dereferenced directly.
        if (s.parent_id != 0) line += " in " + graph.find_subgraph(s.parent_id)->name;
        line += " [";
        for (std::uint32_t m : s.members) line += " " + node_name(graph, m);
        out.push_back(line + " ]");
    }
    for (const auto& e : graph.edges) {
        out.push_back("edge " + node_name(graph, e.from) + "->" + node_name(graph, e.to) + " \"" + e.label + "\"");
    }
    return out;
}

// The error count is matched exactly, and with EXPECT rather than ASSERT, so the model is still
// returned after a mismatch. The explicit move is needed because a member of a local object is not
// moved implicitly on return.
c4::C4DiagramModel read_model(std::string_view text, std::size_t errors = 0) {
    c4::MermaidC4ParseResult result = c4::read_mermaid_c4(diagram::DiagramType::C4Container, text, 0, "");
    EXPECT_EQ(result.errors.size(), errors);
    return std::move(result.model);
}

TEST(C4Graph, NestedBoundariesBecomeFramedSubgraphs) {
    const c4::C4DiagramModel model = read_model(
        "C4Container\n"
        "Person(user, \"User\")\n"
        "System_Boundary(shop, \"Shop\") {\n"
        "  Container(web, \"Web\")\n"
        "  Boundary(core, \"Core\") {\n"
        "    ContainerDb(db, \"DB\")\n"
        "  }\n"
        "  Boundary(idle, \"Idle\") {\n"
        "  }\n"
        "}\n"
        "Rel(user, web, \"uses\")\n"
        "Rel(web, core, \"calls\")\n"
        "Rel(db, user, \"mails\")\n");
    const DiagramGraph graph = c4::build_c4_graph(model);
    // Ids are given to elements first and then to boundaries, so the three elements take 1 to 3
    // and the boundaries 4 to 6. A nested boundary is not a member of its parent: shop lists only
    // web, and core points back through "in shop". The relationship to core ends at its group
    // node.
    EXPECT_EQ(graph_dump(graph), (std::vector<std::string>{
                                     "node 1 user \"User\"",
                                     "node 2 web \"Web\"",
                                     "node 3 db \"DB\"",
                                     "node 4 shop \"Shop\" group",
                                     "node 5 core \"Core\" group",
                                     "node 6 idle \"Idle\" group",
                                     "subgraph shop framed [ web ]",
                                     "subgraph core framed in shop [ db ]",
                                     "subgraph idle framed in shop [ ]",
                                     "edge user->web \"uses\"",
                                     "edge web->core \"calls\"",
                                     "edge db->user \"mails\"",
                                 }));
    // All three relationships draw an edge here, and in order, so edge k must lead back to
    // relationship k.
    const auto index = c4::edge_relationship_index(graph, model);
    ASSERT_EQ(index.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(index.at(graph.edges[k].id), k);
}

// The reader's placeholder parent and a parent naming no boundary keep their
// items at the top level instead of losing them.
TEST(C4Graph, ItemsUnderAMissingBoundaryStayAtTheTop) {
    c4::C4DiagramModel model = read_model(
        "C4Container\n"
        "Boundary(\"\", \"Nameless\") {\n"
        "  Person(p, \"P\")\n"
        "  Boundary(inner, \"Inner\") {\n"
        "    System(s, \"S\")\n"
        "  }\n"
        "}\n",
        1);
    // push_back works with a reference into the same vector even when it reallocates. The copy
    // keeps the label "P", which is why the orphan's dump line shows that label under a new name.
    model.elements.push_back(model.elements.front());
    model.elements.back().alias = "orphan";
    model.elements.back().parent = "gone";
    const DiagramGraph graph = c4::build_c4_graph(model);
    // The nameless boundary leaves no node and no subgraph. Its child inner is still framed, but
    // without an "in" part, and p appears in no member list.
    EXPECT_EQ(graph_dump(graph), (std::vector<std::string>{
                                     "node 1 p \"P\"",
                                     "node 2 s \"S\"",
                                     "node 3 orphan \"P\"",
                                     "node 4 inner \"Inner\" group",
                                     "subgraph inner framed [ s ]",
                                 }));
}

TEST(C4Graph, EmptyBoundariesAndNotesOfThePlantUmlNotation) {
    c4::C4DiagramModel model;
    model.notation = c4::C4Notation::PlantUml;
    // Alias and label get the same text, so a dump line for an element repeats its name.
    auto element = [&](std::string alias, std::string parent) {
        c4::C4Element e;
        e.alias = alias;
        e.label = alias;
        e.parent = std::move(parent);
        model.elements.push_back(std::move(e));
    };
    auto boundary = [&](std::string alias, std::string parent) {
        c4::C4Boundary b;
        b.alias = alias;
        b.label = alias;
        b.parent = std::move(parent);
        model.boundaries.push_back(std::move(b));
    };
    // Parents are plain names resolved when the graph is built, so e may name b before b exists.
    element("e", "b");
    boundary("b", "");
    boundary("hollow", "");
    boundary("under_hollow", "hollow");
    element("x", "under_hollow");
    model.plantuml.emplace();
    // The first note has an alias and targets e. The second has neither, so its node name is made
    // from its position in the list, 1, giving __c4_note_1.
    model.plantuml->notes.push_back({"n1", "about e", "e", diagram::NoteSide::Left});
    model.plantuml->notes.push_back({"", "free", "", diagram::NoteSide::Floating});
    c4::C4Relationship r0;
    r0.from = "e";
    r0.to = "nothing";
    c4::C4Relationship r1;
    r1.from = "e";
    r1.to = "n1";
    c4::C4Relationship r2;
    r2.from = "x";
    r2.to = "e";
    r2.label = "calls";
    model.relationships = {r0, r1, r2};

    // hollow has no element directly inside, but it holds under_hollow, and a child boundary
    // counts as content.
    EXPECT_FALSE(c4::is_empty_boundary(model, model.boundaries[1]));
    // Notes are numbered after elements and boundaries, hence 6 and 7. n1 is placed in b beside
    // its target e, while the free note joins no subgraph. One n1->e edge comes from the note's
    // target and the other from r1.
    const DiagramGraph graph = c4::build_c4_graph(model);
    // r0 has an unknown end and r1 links a note: neither is an edge; the
    // note is attached to its target and to the linked end.
    EXPECT_EQ(graph_dump(graph), (std::vector<std::string>{
                                     "node 1 e \"e\"",
                                     "node 2 x \"x\"",
                                     "node 3 b \"b\" group",
                                     "node 4 hollow \"hollow\" group",
                                     "node 5 under_hollow \"under_hollow\" group",
                                     "node 6 n1 \"about e\" note",
                                     "node 7 __c4_note_1 \"free\" note",
                                     "subgraph b framed [ e n1 ]",
                                     "subgraph hollow framed [ ]",
                                     "subgraph under_hollow framed in hollow [ x ]",
                                     "edge x->e \"calls\"",
                                     "edge n1->e \"\"",
                                     "edge n1->e \"\"",
                                 }));

    // A boundary that holds nothing is one plain node in C4-PlantUML, a
    // framed subgraph in Mermaid C4.
    model.elements.pop_back();
    // x was the last element added, so removing it leaves under_hollow, at position 2, with
    // nothing inside.
    ASSERT_TRUE(c4::is_empty_boundary(model, model.boundaries[2]));
    const DiagramGraph hollow = c4::build_c4_graph(model);
    const diagram::DiagramNode* node = hollow.find_node_by_name("under_hollow");
    ASSERT_NE(node, nullptr);
    // The container mark is what graph_dump prints as "placeholder". The node replaces the frame,
    // so no subgraph of that name may exist.
    EXPECT_EQ(node->container, 1);
    EXPECT_EQ(node->shape, ::model::NodeShape::Rect);
    EXPECT_EQ(hollow.find_subgraph_by_name("under_hollow"), nullptr);
    // Only the notation changes here, which shows that the answer depends on it and not just on
    // the contents.
    model.notation = c4::C4Notation::Mermaid;
    EXPECT_FALSE(c4::is_empty_boundary(model, model.boundaries[2]));

    // Only relationships that draw an edge are indexed.
    const auto index = c4::edge_relationship_index(graph, model);
    // graph was built before x was removed, so it still has the x->e edge. Its two note edges get
    // no entry, which leaves r2 at position 2 as the single result.
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index.begin()->second, 2u);
}

}  // namespace
