/*
 * Checks what is prepared for a layout engine before it runs, so no engine is called here. Graphs
 * are built by hand or read from flowchart text, turned into a LayoutInput by build_engine_input,
 * and the nodes, edges and groups in it are compared by name and position. The later tests cover
 * the measured sizes that feed a layout: subgraph titles and node boxes. In the note tests the
 * engine flags decide whether a free note is handed over or held back.
 */
#include "layout/flowchart/engine_input.hpp"

#include <algorithm>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"
#include "layout/flowchart/node_size.hpp"
#include "tests/support/diagram_fixtures.hpp"

namespace diagram::layout::flowchart {
namespace {

using ::layout::testing::add_edge;
using ::layout::testing::add_node;
using ::layout::testing::add_subgraph;

// With both fields at zero, a note outside every subgraph whose anchor exists is held back from
// the engine. With both at one it is handed over like an ordinary node.
constexpr ::layout::EngineFlags kPlaceNotes{0, 0};
constexpr ::layout::EngineFlags kEnginePlacesNotes{1, 1};

// The anchor is a node name, not an id, so a test can hang a note on a name that no node has. The
// node is added first and then changed through its id, because the shape and the note data live on
// the stored node.
std::uint32_t add_note(DiagramGraph& graph, std::string name, std::string anchor, NoteSide side) {
    const std::uint32_t id = add_node(graph, std::move(name));
    DiagramNode* note = graph.find_node_mut(id);
    note->shape = model::NodeShape::Note;
    note->ensure_note_info().anchors = {std::move(anchor)};
    note->ensure_note_info().side = side;
    return id;
}

// Looks a node up by its engine id, which is the name it has in the graph.
bool has_node(const ::layout::LayoutInput& input, std::string_view id) {
    return std::any_of(input.nodes.begin(), input.nodes.end(), [&](const auto& n) { return n.id == id; });
}

// One graph holds an ordinary edge, a dangling one, one to a group and a reversed one, besides
// nested subgraphs. The expectations index into the result, so adding a node, edge or subgraph
// above them shifts the positions they rely on.
TEST(EngineInput, NodesEdgesAndGroupsByName) {
    DiagramGraph graph;
    graph.direction = diagram::Direction::left_right;
    const auto a = add_node(graph, "a");
    const auto b = add_node(graph, "b");
    const auto c = add_node(graph, "c");
    add_node(graph, "");  // never handed over
    // Shares its name with a subgraph added below, so the edge from c has to reach the group and
    // this node must not appear as a box of its own.
    const auto box = add_node(graph, "box", true);
    add_edge(graph, a, b);
    add_edge(graph, a, 999);  // dangling: dropped
    add_edge(graph, c, box);
    const auto back = add_edge(graph, b, c);
    // The edge is stored as b to c but marked as written backwards, so the engine has to see it as
    // c to b.
    graph.find_edge_mut(back)->ensure_activity_info().written_backwards = true;
    graph.find_edge_mut(back)->label = "back";
    const auto outer = add_subgraph(graph, "outer", {a});
    add_subgraph(graph, "box", {b, c}, outer);
    add_subgraph(graph, "lost", {}, 777);

    LayoutConfig config;
    config.node_spacing = 50;
    const ::layout::LayoutInput input = build_engine_input(graph, config, kPlaceNotes);
    EXPECT_EQ(input.direction, diagram::Direction::left_right);
    EXPECT_EQ(input.node_spacing, 50.0f);
    ASSERT_EQ(input.nodes.size(), 3u);  // the subgraph's node and the nameless one stay out
    EXPECT_FALSE(has_node(input, "box"));
    // Four edges went in and the dangling one is gone, which leaves a to b at 0, c to box at 1 and
    // the reversed edge at 2.
    ASSERT_EQ(input.edges.size(), 3u);
    EXPECT_TRUE(input.edges[1].target_is_group);
    EXPECT_EQ(input.edges[2].source, "c");  // reversed: ends swapped
    EXPECT_EQ(input.edges[2].target, "b");
    EXPECT_GT(input.edges[2].label_size.x, 0.0f);
    ASSERT_EQ(input.groups.size(), 3u);
    EXPECT_FALSE(input.groups[0].parent);
    EXPECT_EQ(input.groups[1].parent, "outer");
    EXPECT_EQ(input.groups[1].members, (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(input.groups[2].parent);  // unknown parent id
    // The index maps a name to its place in the node list: a is 0, b is 1 and c is 2.
    EXPECT_EQ(input.node_index.at("c"), 2u);
}

// The reader's node for a subgraph named by an edge is the group itself.
TEST(EngineInput, EdgesThatNameASubgraphReachItsGroup) {
    // The chain on the first line gives two edges, so the expected order is X to TOP, TOP to Y, A
    // to B and then the loop of TOP on itself.
    const auto parsed = parser::flowchart::read_flowchart(
        "flowchart TB\n  X --> TOP --> Y\n  subgraph TOP\n    A --> B\n  end\n  TOP --> TOP\n", 0, "");
    const ::layout::LayoutInput input = build_engine_input(parsed.graph, LayoutConfig{}, kPlaceNotes);
    EXPECT_FALSE(has_node(input, "TOP"));
    ASSERT_EQ(input.edges.size(), 4u);
    // Packs both ends with their group marks into one tuple, so a right name with a wrong mark
    // still fails.
    const auto ends = [&](std::size_t i) {
        const ::layout::LayoutEdge& e = input.edges[i];
        return std::tuple(e.source, e.source_is_group, e.target, e.target_is_group);
    };
    EXPECT_EQ(ends(0), std::tuple("X", false, "TOP", true));
    EXPECT_EQ(ends(1), std::tuple("TOP", true, "Y", false));
    EXPECT_EQ(ends(2), std::tuple("A", false, "B", false));
    EXPECT_EQ(ends(3), std::tuple("TOP", true, "TOP", true));
    ASSERT_EQ(input.groups.size(), 1u);
    EXPECT_EQ(input.groups[0].members, (std::vector<std::string>{"A", "B"}));
}

TEST(EngineInput, FreeNotesAreLeftToTheNotePassUnlessTheEnginePlacesThem) {
    DiagramGraph graph;
    add_node(graph, "a");
    add_note(graph, "free", "a", NoteSide::Right);
    // No node is called "nobody", so there is nothing to place this note beside, and it goes to
    // the engine even when free notes are held back.
    add_note(graph, "unanchored", "nobody", NoteSide::Right);
    EXPECT_FALSE(has_node(build_engine_input(graph, {}, kPlaceNotes), "free"));
    EXPECT_TRUE(has_node(build_engine_input(graph, {}, kPlaceNotes), "unanchored"));
    EXPECT_TRUE(has_node(build_engine_input(graph, {}, kEnginePlacesNotes), "free"));
}

// The tie is an edge whose direction sets the order: for top and left the note is the source, for
// the other sides the anchor is. A minimum length of 0 lets the two share a rank, while 2 keeps
// them at least two ranks apart.
TEST(EngineInput, NotesInsideSubgraphsAreTiedToTheirAnchors) {
    struct Case {
        NoteSide side;
        bool from_note;
        std::int32_t minlen;
    };
    const Case cases[] = {
        {NoteSide::Top, true, 2}, {NoteSide::Left, true, 0}, {NoteSide::Bottom, false, 2},
        {NoteSide::Right, false, 0}, {NoteSide::Floating, false, 0},  // floating but anchored: right
    };
    for (const Case& c : cases) {
        DiagramGraph graph;
        const auto a = add_node(graph, "a");
        const auto n = add_note(graph, "n", "a", c.side);
        // Note and anchor are both members of the subgraph, and the graph has no edges of its own,
        // so the single edge found below can only be the tie.
        add_subgraph(graph, "g", {a, n});
        const ::layout::LayoutInput input = build_engine_input(graph, {}, kPlaceNotes);
        SCOPED_TRACE(int(c.side));
        ASSERT_EQ(input.edges.size(), 1u);
        EXPECT_EQ(input.edges[0].source, c.from_note ? "n" : "a");
        EXPECT_EQ(input.edges[0].minlen, c.minlen);
        EXPECT_TRUE(input.edges[0].label.empty());
        EXPECT_TRUE(has_node(input, "n"));
    }
}

TEST(SubgraphTitle, EmptyLabelHasNoTitleAndALongOneWrapsTaller) {
    DiagramGraph graph;
    const auto a = add_node(graph, "a");
    add_subgraph(graph, "plain", {a});
    const ::layout::LayoutInput input = build_engine_input(graph, {}, kPlaceNotes);
    EXPECT_EQ(input.groups[0].label_band, 0.0f);
    EXPECT_EQ(input.groups[0].min_width, 0.0f);

    DiagramSubgraph titled;
    titled.label = "Title";
    const SubgraphTitle frame = subgraph_title_size(titled, LabelTextFormat::Plain, {});
    EXPECT_TRUE(frame.has_frame_title);
    EXPECT_EQ(frame.size.x, 0.0f);  // narrower than the title width
    // The same text is measured with the font size 11 and wrap width 200 that the title is
    // expected to use. The title height is then that text height plus 28, so a change to any of
    // these numbers in the title code has to be repeated here.
    const float text_height = measure_markup_text_wrapped(metrics_for_size({}, ui2::text::FontRole::ui, 11), nullptr,
                                                          LabelTextFormat::Plain, "Title", 200)
                                  .height;
    EXPECT_FLOAT_EQ(frame.size.y, text_height + 8.0f + 20.0f);

    DiagramSubgraph wide = titled;
    // Two long words with one space between them need more than one line at the title width, so
    // the growth must show in the height and not in the width.
    wide.label = std::string(80, 'w') + " " + std::string(80, 'w');
    const SubgraphTitle wrapped = subgraph_title_size(wide, LabelTextFormat::Plain, {});
    EXPECT_EQ(wrapped.size.x, 0.0f);  // broken at the title width, never wider
    EXPECT_GT(wrapped.size.y, frame.size.y);
}

TEST(SubgraphTitle, RefreshStoresTheTitleOnEverySubgraph) {
    DiagramGraph graph;
    const auto a = add_node(graph, "a");
    const auto titled = add_subgraph(graph, "t", {a});
    graph.find_subgraph_mut(titled)->label = "Title";
    const auto bare = add_subgraph(graph, "b", {});
    // The old value must be overwritten with zero. A refresh that merely skipped subgraphs without
    // a label would leave 99 standing.
    graph.find_subgraph_mut(bare)->label_band_height = 99;  // stale
    // This kind of subgraph gets no title band although it has a label, which the last expectation
    // checks.
    const auto category = add_subgraph(graph, "c", {}, 0, SubgraphKind::OrthogonalCategory);
    graph.find_subgraph_mut(category)->label = "Category";
    const LayoutConfig config;
    refresh_subgraph_title_sizes(graph, config);
    EXPECT_EQ(graph.find_subgraph(titled)->label_band_height,
              subgraph_title_size(*graph.find_subgraph(titled), LabelTextFormat::Plain, config).size.y);
    EXPECT_EQ(graph.find_subgraph(bare)->label_band_height, 0.0f);
    EXPECT_EQ(graph.find_subgraph(category)->label_band_height, 0.0f);
}

TEST(NodeSize, GlyphsRulesAndMeasuredLabels) {
    DiagramGraph graph;
    const LayoutConfig config;
    // The name is made from the current node count, giving n0, n1 and so on, so names stay unique
    // whatever labels are used.
    const auto make = [&](model::NodeShape shape, std::string label) {
        const auto id = add_node(graph, "n" + std::to_string(graph.nodes.size()));
        graph.find_node_mut(id)->shape = shape;
        graph.find_node_mut(id)->label = std::move(label);
        return id;
    };
    const auto connector = make(model::NodeShape::Connector, "");
    const auto plain = make(model::NodeShape::Rect, "x");
    const auto long_text = make(model::NodeShape::Rect, std::string(40, 'w') + " " + std::string(40, 'w'));
    const auto diamond = make(model::NodeShape::Diamond, "ok?");
    const auto note = make(model::NodeShape::Note, "n");
    graph.find_node_mut(note)->ensure_note_info();
    // Built from the graph after the last node has been added, then shared by all the size queries
    // below.
    const ActivityStructure activity(graph);
    const auto size = [&](std::uint32_t id) { return flowchart_node_size(*graph.find_node(id), config, graph, activity); };

    EXPECT_EQ(size(connector), glm::vec2(20, 20));
    // A one-letter label needs less room than the smallest box, so the minimum of 80 by 36
    // applies.
    EXPECT_EQ(size(plain), glm::vec2(80, 36));
    // The long label stops growing sideways at 240 and has to gain height instead, which the next
    // check confirms.
    EXPECT_LE(size(long_text).x, 240.0f);
    EXPECT_GT(size(long_text).y, 36.0f);
    // A diamond keeps a fixed ratio: a height of 40, for instance, would need a width of 100.
    EXPECT_FLOAT_EQ(size(diamond).x, 2.5f * size(diamond).y);
    EXPECT_EQ(size(note), glm::vec2(100, 40));  // the label box, whatever the shape
}

}  // namespace
}  // namespace diagram::layout::flowchart
