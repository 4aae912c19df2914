/*
 * These tests pin down the exact dot text built from a LayoutInput. build_layout_dot writes a
 * graph for Graphviz to place: sizes in inches, clusters for groups, and invisible anchor nodes
 * that stand in for a group at the end of an edge. build_route_only_dot writes nodes that already
 * have positions as pinned, and reports which input edges made it into the text. Whole texts are
 * compared in the worked examples, and the other tests search for the lines that matter to them.
 */
#include "layout/graphviz/dot_text.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::moved_to;
using layout::testing::node;

// This matches the spacings set in spaced(): 36 / 72 = 0.5 and 48 / 72 = 0.6666667 inches. The
// closing brace is left out so that a test can append the body first.
const std::string header =
    "digraph {\n"
    "  rankdir=TB;\n"
    "  nodesep=\"0.5\";\n"
    "  ranksep=\"0.6666667\";\n"
    "  splines=spline;\n"
    "  compound=true;\n"
    "  node [shape=box, fixedsize=true, label=\"\"];\n"
    "  edge [dir=none];\n";

// Tests that compare against header need this input, because both spacings are printed there.
LayoutInput spaced() {
    LayoutInput in;
    in.node_spacing = 36;
    in.layer_spacing = 48;
    in.group_label_band = 0;  // margins of 20
    return in;
}

TEST(LayoutDot, WorkedExample) {
    LayoutInput in = spaced();
    in.nodes = {node("a", 120, 60), node("b", 80, 40), node("c", 80, 40)};
    in.groups = {group("g", {"b", "c"})};
    in.group_base_padding = 20;
    in.group_label_band = 0;
    // The edge ends at the group, so it is drawn to an invisible min anchor inside the cluster.
    // The anchor points on to "b" alone, because b -> c means "c" is not an entry of the group. No
    // edge leaves g, so there is no max anchor.
    LayoutEdge to_group = edge("a", "g");
    to_group.target_is_group = true;
    LayoutEdge inner = edge("b", "c");
    inner.minlen = 2;
    // The label becomes an empty table of fixed size, with each side rounded up to a whole number:
    // 30.2 gives 31 and 12 stays 12. The minlen follows in an attribute list of its own.
    inner.label_size = {30.2f, 12.0f};
    in.edges = {to_group, inner};
    EXPECT_EQ(build_layout_dot(in, {}),
              header +
                  "  \"a\" [width=\"1.6666666\", height=\"0.8333333\"];\n"
                  "  \"b\" [width=\"1.1111112\", height=\"0.5555556\"];\n"
                  "  \"c\" [width=\"1.1111112\", height=\"0.5555556\"];\n"
                  "  subgraph \"cluster_g\" {\n"
                  "    margin=20;\n"
                  "    \"__korx_rank__min__g\" [style=invis, shape=point, width=\"0.01\", height=\"0.01\"];\n"
                  "    \"b\";\n"
                  "    \"c\";\n"
                  "  }\n"
                  "  \"__korx_rank__min__g\" -> \"b\" [style=invis];\n"
                  "  \"a\" -> \"__korx_rank__min__g\" [style=invis];\n"
                  "  \"b\" -> \"c\" [label=<<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" "
                  "FIXEDSIZE=\"TRUE\" WIDTH=\"31\" HEIGHT=\"12\"><TR><TD></TD></TR></TABLE>>] [minlen=2];\n"
                  "}\n");
}

TEST(LayoutDot, EmptyInputIsTheHeaderAlone) { EXPECT_EQ(build_layout_dot(spaced(), {}), header + "}\n"); }

TEST(LayoutDot, NumbersAndDirections) {
    // The text is the short form that reads back as the same float, with an exponent where that is
    // shorter: 10000 stays plain and 100000 becomes 1e+05. Negative zero keeps its sign.
    const struct {
        float value;
        const char* text;
    } numbers[] = {{0.5f, "0.5"},   {1.0f, "1"},         {10000.0f, "10000"}, {100000.0f, "1e+05"},
                   {0.00001f, "1e-05"}, {-0.0f, "-0"}, {-2.5f, "-2.5"},     {0.6944445f, "0.6944445"}};
    for (const auto& n : numbers) EXPECT_EQ(format_dot_number(n.value), n.text);
    // Inches are points divided by 72 in float, so 50 gives 0.6944445 and 120 gives 1.6666666.
    const struct {
        float points;
        const char* inches;
    } inches[] = {{36, "0.5"}, {50, "0.6944445"}, {72, "1"}, {120, "1.6666666"}};
    for (const auto& i : inches) EXPECT_EQ(format_dot_inches(i.points), i.inches);
    EXPECT_EQ(graphviz_rankdir(diagram::Direction::top_bottom), "TB");
    EXPECT_EQ(graphviz_rankdir(diagram::Direction::left_right), "LR");
    EXPECT_EQ(graphviz_rankdir(diagram::Direction::bottom_top), "BT");
    EXPECT_EQ(graphviz_rankdir(diagram::Direction::right_left), "RL");
    // A value outside the named directions falls back to top to bottom.
    EXPECT_EQ(graphviz_rankdir(static_cast<diagram::Direction>(9)), "TB");
    // A double quote inside an id gets a backslash, since a bare one would end the quoted id
    // early.
    EXPECT_EQ(quote_dot_id("a\"b"), "\"a\\\"b\"");
    const struct {
        const char* id;
        const char* quoted;
    } quoted[] = {{"", R"("")"}, {"plain", R"("plain")"}, {"\"", R"("\"")"}, {"\"\"", R"("\"\"")"},
                  {"\"a", R"("\"a")"}, {"a\"", R"("a\"")"}, {"a\"b\"\"c", R"("a\"b\"\"c")"}};
    for (const auto& q : quoted) EXPECT_EQ(quote_dot_id(q.id), q.quoted) << q.id;
}

TEST(LayoutDot, FixedNodesAndEverythingTouchingThemStayOut) {
    LayoutInput in = spaced();
    in.nodes = {node("a"), node("pinned"), node("b")};
    in.groups = {group("g", {"pinned", "b"})};
    in.edges = {edge("a", "pinned"), edge("a", "b")};
    // The first constraint touches the pinned node and the third relates "a" to itself, so neither
    // may leave a line. The second, "b" before "a", becomes an invisible edge from b to a.
    in.rank_constraints = {{"pinned", "a", layout::RankConstraintKind::before},
                           {"b", "a", layout::RankConstraintKind::before},
                           {"a", "a", layout::RankConstraintKind::before},
                           {"b", "a", static_cast<layout::RankConstraintKind>(2)}};
    // The flag passed to moved_to is what pins the node. Its id must then be missing everywhere:
    // as a node, as a member of g, as an edge end and in constraints, while g is still written
    // with "b".
    const std::string dot = build_layout_dot(in, {{"pinned", moved_to({5, 5}, true)}});
    EXPECT_EQ(dot.find("pinned"), std::string::npos) << dot;
    EXPECT_NE(dot.find("  subgraph \"cluster_g\" {\n    margin=20;\n    \"b\";\n  }\n"), std::string::npos) << dot;
    EXPECT_NE(dot.find("  \"b\" -> \"a\" [style=invis];\n"), std::string::npos) << dot;
    EXPECT_EQ(dot.find("\"a\" -> \"a\""), std::string::npos) << dot;
    // Moved but not pinned: still laid out.
    EXPECT_NE(build_layout_dot(in, {{"pinned", moved_to({5, 5}, false)}}).find("\"pinned\" [width"),
              std::string::npos);
}

TEST(LayoutDot, MinlenAndLabels) {
    // A minlen of 1 is left out, while 0 and -2 are written as they are. An exempt end drops the
    // minlen altogether. A label needs both sides above zero: 0.1 rounds up to 1, {10, 0} gives
    // none, and 3.0e9 is capped at 10000000.
    const struct {
        std::int32_t minlen;
        glm::vec2 label;
        bool exempt;
        const char* tail;
    } cases[] = {
        {1, {0, 0}, false, ";\n"},
        {0, {0, 0}, false, " [minlen=0];\n"},
        {-2, {0, 0}, false, " [minlen=-2];\n"},
        {3, {0, 0}, true, ";\n"},
        {1, {0.1f, 0.1f}, false, " WIDTH=\"1\" HEIGHT=\"1\"><TR><TD></TD></TR></TABLE>>];\n"},
        {1, {10, 0}, false, ";\n"},
        {1, {10, -4}, false, ";\n"},
        {1, {3.0e9f, 2}, false, " WIDTH=\"10000000\" HEIGHT=\"2\"><TR><TD></TD></TR></TABLE>>];\n"},
    };
    for (const auto& c : cases) {
        LayoutInput in = spaced();
        in.nodes = {node("a"), node("b")};
        // The exempt flag sits on the edge's target, which shows that one exempt end is enough to
        // drop a minlen of 3.
        in.nodes[1].rank_exempt = c.exempt;
        LayoutEdge e = edge("a", "b");
        e.minlen = c.minlen;
        e.label_size = c.label;
        in.edges = {e};
        const std::string dot = build_layout_dot(in, {});
        const auto at = dot.find("  \"a\" -> \"b\"");
        ASSERT_NE(at, std::string::npos);
        // The + 1 keeps the line break, which the expected tails include.
        const std::string line = dot.substr(at, dot.find('\n', at) - at + 1);
        EXPECT_TRUE(line.ends_with(c.tail)) << line;
    }
    LayoutInput in = spaced();
    in.nodes = {node("a"), node("b")};
    // A node pair that names "a" drops the minlen of a's edge, even though the pair's other id is
    // no node.
    in.node_pairs = {{"a", "zz"}};
    LayoutEdge e = edge("a", "b");
    e.minlen = 4;
    in.edges = {e};
    EXPECT_EQ(build_layout_dot(in, {}).find("minlen"), std::string::npos);
}

TEST(LayoutDot, AnchorsPrefixAndNestedClusters) {
    LayoutInput in = spaced();
    // This node id already starts with the anchor prefix, so a plain anchor name could clash with
    // a user's id. The prefix is therefore doubled in the names expected below.
    in.nodes = {node("__korx_rank__x"), node("a"), node("b"), node("c")};
    // The id g appears twice, and the first entry defines the cluster. The second adds neither a
    // cluster nor its member.
    in.groups = {group("g", {"a", "b"}), group("inner", {"c"}, "g"), group("g", {"ignored"})};
    LayoutEdge in_edge = edge("__korx_rank__x", "g");
    in_edge.target_is_group = true;
    LayoutEdge out_edge = edge("g", "__korx_rank__x");
    out_edge.source_is_group = true;
    in.edges = {in_edge, out_edge, edge("a", "b")};
    const std::string dot = build_layout_dot(in, {});
    const std::string min = "__korx_rank____korx_rank__min__g";
    const std::string max = "__korx_rank____korx_rank__max__g";
    // The order inside the cluster is fixed: min anchor, own nodes, nested clusters, max anchor.
    // Each level indents by two more spaces.
    EXPECT_NE(dot.find("  subgraph \"cluster_g\" {\n    margin=20;\n    \"" + min +
                       "\" [style=invis, shape=point, width=\"0.01\", height=\"0.01\"];\n    \"a\";\n    \"b\";\n"
                       "    subgraph \"cluster_inner\" {\n      margin=20;\n      \"c\";\n    }\n    \"" +
                       max + "\" [style=invis, shape=point, width=\"0.01\", height=\"0.01\"];\n  }\n"),
              std::string::npos)
        << dot;
    EXPECT_EQ(dot.find("ignored"), std::string::npos);
    // The leaves of g are a, b and the nested c, with a -> b among them. Nothing leads into a or
    // c, so the min anchor points to these two.
    EXPECT_NE(dot.find("  \"" + min + "\" -> \"a\" [style=invis];\n  \"" + min + "\" -> \"c\" [style=invis];\n"),
              std::string::npos)
        << dot;
    // Nothing leads out of b or c, so they lead to the max anchor. "c" has no edges and is
    // therefore both an entry and an exit.
    EXPECT_NE(dot.find("  \"b\" -> \"" + max + "\" [style=invis];\n  \"c\" -> \"" + max + "\" [style=invis];\n"),
              std::string::npos)
        << dot;
    // An edge that leaves the group starts at the max anchor, just as an edge into it ends at the
    // min anchor.
    EXPECT_NE(dot.find("  \"" + max + "\" -> \"__korx_rank__x\" [style=invis];\n"), std::string::npos) << dot;
}

TEST(LayoutDot, NoLabelTextReachesTheText) {
    LayoutInput in = spaced();
    in.nodes = {node("a"), node("b")};
    in.nodes[0].label = "SECRET-node";
    in.groups = {group("g", {"a"})};
    in.groups[0].label = "SECRET-group";
    LayoutEdge e = edge("a", "b");
    e.label = "SECRET-edge";
    // With a size set, a label table is written for the edge, so this covers the case where the
    // label is present but its words are not.
    e.label_size = {20, 10};
    in.edges = {e};
    EXPECT_EQ(build_layout_dot(in, {}).find("SECRET"), std::string::npos);
}

TEST(RouteOnlyDot, WorkedExampleAndWrittenEdges) {
    LayoutInput in;
    in.nodes = {node("a", 100, 40), node("b", 100, 40), node("loose", 10, 10)};
    in.edges = {edge("a", "b"), edge("a", "loose"), edge("a", "ghost"), edge("b", "b")};
    // "loose" is a node without a position and "ghost" a position without a node, so the edges to
    // them are not written. Positions are top left corners with y down, while dot wants centres
    // with y up: "b" at {0, 100} sized 100 by 40 has its centre at (50, 120) and is written as
    // 50,-120.
    const auto dot = build_route_only_dot(in, {{"a", {0, 0}}, {"b", {0, 100}}, {"ghost", {9, 9}}});
    EXPECT_EQ(dot.text,
              "digraph {\n"
              "  splines=ortho;\n"
              "  node [shape=box, fixedsize=true, label=\"\"];\n"
              "  edge [dir=none];\n"
              "  \"a\" [pos=\"50,-20\", pin=true, width=\"1.388889\", height=\"0.5555556\"];\n"
              "  \"b\" [pos=\"50,-120\", pin=true, width=\"1.388889\", height=\"0.5555556\"];\n"
              "  \"a\" -> \"b\";\n"
              "  \"b\" -> \"b\";\n"
              "}\n");
    // There is one flag per input edge, in input order, so routes can be matched back after the
    // skipped edges.
    EXPECT_EQ(dot.written, (std::vector<bool>{true, false, false, true}));
}

TEST(RouteOnlyDot, CentresAndEmptyPositions) {
    LayoutInput in;
    in.nodes = {node("n", 21, 6), node("z", 100, 0)};
    in.edges = {edge("n", "z")};
    // For "n" the centre is -10.5 + 21 / 2 = 0 and 3 + 6 / 2 = 6, written 0,-6. For "z" the
    // centre's y is 0, and negating it gives -0.
    const auto dot = build_route_only_dot(in, {{"n", {-10.5f, 3}}, {"z", {0, 0}}});
    EXPECT_NE(dot.text.find("\"n\" [pos=\"0,-6\""), std::string::npos) << dot.text;
    EXPECT_NE(dot.text.find("\"z\" [pos=\"50,-0\""), std::string::npos) << dot.text;
    const auto none = build_route_only_dot(in, {});
    // Without positions no node or edge is written, yet the edge still has its false flag.
    EXPECT_EQ(none.written, std::vector<bool>{false});
    EXPECT_TRUE(none.text.ends_with("  edge [dir=none];\n}\n"));
}

}  // namespace
