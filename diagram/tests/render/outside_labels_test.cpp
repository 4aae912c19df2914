/*
 * Checks the cache of wrapped lines for labels drawn outside their nodes. A fixture holds the
 * graph, the node boxes and the cache, and a refresh brings the cache in line with the other two.
 * The tests alter one of them between refreshes or plant marked entries beforehand, then see which
 * entries were kept, rebuilt or removed.
 */
#include "diagram/render/outside_labels.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/text_metrics.hpp"

namespace {

using diagram::render::OutsideLabelLinesMap;

// The node list, its index and the boxes must agree, so add fills all three. The reference it
// returns points into the node vector and may dangle after the next add, so callers use it at
// once.
struct Fixture {
    diagram::DiagramGraph graph;
    diagram::layout::NodeBoxMap boxes;
    OutsideLabelLinesMap cache;

    diagram::DiagramNode& add(std::uint32_t id, std::string name, std::string label, model::NodeShape shape,
                              diagram::layout::NodeBox box) {
        diagram::DiagramNode n;
        n.id = id;
        n.name = std::move(name);
        n.label = std::move(label);
        n.shape = shape;
        graph.nodes.push_back(std::move(n));
        graph.node_index[id] = graph.nodes.size() - 1;
        boxes[id] = box;
        return graph.nodes.back();
    }
    void refresh() {
        diagram::render::refresh_outside_label_lines(graph, boxes, diagram::layout::default_thread_metrics(), cache);
    }
};

TEST(OutsideLabelLines, WrapsOnceAndAgainOnlyWhenTheWidthChanges) {
    Fixture f;
    f.add(1, "s", "Start", model::NodeShape::CrossedCircle, {0, 0, 60, 60});
    f.add(2, "r", "Inside", model::NodeShape::Rect, {0, 0, 60, 60});  // holds its label
    f.refresh();
    ASSERT_EQ(f.cache.size(), 1u);
    ASSERT_EQ(f.cache.at(1).measured.lines, std::vector<std::string>{"Start"});
    EXPECT_EQ(f.cache.at(1).text, "Start");

    // Wrapping would never produce this marker, so finding it after a refresh proves that the
    // entry was reused, and losing it proves that the label was wrapped again.
    f.cache.at(1).measured.lines = {"kept"};
    f.boxes[1].x = 300;  // moved, same size
    f.refresh();
    EXPECT_EQ(f.cache.at(1).measured.lines, std::vector<std::string>{"kept"});

    f.boxes[1].width = 90;
    f.refresh();
    EXPECT_EQ(f.cache.at(1).measured.lines, std::vector<std::string>{"Start"});

    // The box is unchanged here; a new label text alone must also discard the old lines.
    f.graph.nodes[0].label = "Begin";
    f.refresh();
    EXPECT_EQ(f.cache.at(1).measured.lines, std::vector<std::string>{"Begin"});
}

TEST(OutsideLabelLines, EntriesGoWhenANodeStopsQualifying) {
    Fixture f;
    f.add(1, "rich", "**bold**", model::NodeShape::CrossedCircle, {0, 0, 60, 60});
    f.add(2, "note", "memo", model::NodeShape::CrossedCircle, {0, 0, 60, 60}).ensure_note_info();
    f.add(3, "grp", "group", model::NodeShape::CrossedCircle, {0, 0, 60, 60});
    f.add(4, "gone", "bye", model::NodeShape::CrossedCircle, {0, 0, 60, 60});
    diagram::DiagramSubgraph group;
    group.id = 9;
    group.name = "grp";
    f.graph.subgraphs.push_back(group);
    f.graph.subgraph_name_index["grp"] = 9;
    // This makes node 3 rich as well, yet its entry stays: being named like a subgraph takes
    // precedence over the rich label.
    f.graph.label_format = diagram::LabelTextFormat::Creole;  // every label is rich
    f.cache[1].text = "old";
    f.cache[2].text = "old";
    f.cache[3].text = "old";
    f.cache[4].text = "old";
    f.cache[77].text = "no such node";
    // Node 4 was added last, so pop_back removes it. Its box remains, which shows that a box
    // without a node does not keep an entry alive.
    f.graph.nodes.pop_back();
    f.graph.node_index.erase(4);
    f.refresh();
    EXPECT_EQ(f.cache.count(1), 0u);
    EXPECT_EQ(f.cache.count(2), 0u);
    ASSERT_EQ(f.cache.count(3), 1u);  // a group node keeps its entry
    EXPECT_EQ(f.cache.at(3).text, "old");
    EXPECT_EQ(f.cache.count(4), 0u);
    EXPECT_EQ(f.cache.count(77), 0u);
}

TEST(OutsideLabelLines, BodyRowsAreWrappedWithTheLabel) {
    // The label is empty, so the extension point alone must be enough to qualify the node for an
    // entry.
    Fixture f;
    f.add(1, "uc", "", model::NodeShape::CrossedCircle, {0, 0, 200, 60}).ensure_element_info().extension_points = {
        "row"};
    f.refresh();
    ASSERT_EQ(f.cache.count(1), 1u);
    EXPECT_NE(f.cache.at(1).text.find("row"), std::string::npos);
    EXPECT_FALSE(f.cache.at(1).measured.lines.empty());
}

}  // namespace
