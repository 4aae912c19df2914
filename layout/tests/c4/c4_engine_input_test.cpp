/*
 * Checks how a C4 model is turned into the input of a general graph layout engine. The tests build
 * a small model with the shared fixtures, give its items fixed sizes, call build_c4_layout_input
 * and read back nodes, groups, edges and rank constraints. A direction is expressed through two
 * edge values, the order of the ends and the minimum rank distance, while edge_ends remembers the
 * ends as the model states them. Items must be in the model before the input is built, since sizes
 * and edges are derived from it at that moment.
 */
#include "layout/c4/c4_engine_input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "c4_fixtures.hpp"

namespace diagram::layout::c4 {
namespace {

using namespace testing;
using diagram::c4::C4HintDirection;
using diagram::c4::C4LayoutHint;
using diagram::c4::C4PageLayout;
using diagram::c4::C4PlantUmlExtras;
using structure::C4LayoutDirection;

// Sizes come from sized_tables: 200 by 150 for elements and a minimum width of 100 for boundaries,
// which the group test below reads back.
C4EngineInput input_of(const C4DiagramModel& model, std::span<const C4RelationshipLabel> labels = {}) {
    const C4PlacementTables tables = sized_tables(model);
    return build_c4_layout_input(model, tables, model.layout, LayoutConfig{}, RoutingOptions{}, labels);
}

const ::layout::LayoutEdge* edge_between(const C4EngineInput& in, std::string_view a, std::string_view b) {
    for (const auto& e : in.input.edges) {
        if ((e.source == a && e.target == b) || (e.source == b && e.target == a)) return &e;
    }
    return nullptr;
}

// source, minlen and reversed are expectations; the relationship is entered from a to b in each
// case, so a source of b means the ends were swapped.
struct EdgeCase {
    const char* name;
    C4LayoutDirection direction;
    C4PageLayout page;
    const char* source;  // as entered
    std::int32_t minlen;
    bool reversed;
};

TEST(C4EngineInput, DirectionsGiveMinlenAndReversal) {
    using D = C4LayoutDirection;
    using P = C4PageLayout;
    // No direction gives a minimum length of 1, vertical 2 and horizontal 0, which lets both ends
    // share a rank. Up and left swap the ends. Under landscape the direction is turned first: Up
    // becomes left, hence source b and length 0.
    const std::vector<EdgeCase> cases = {
        {"plain", D::None, P::unset, "a", 1, false},
        {"Rel_D", D::Down, P::unset, "a", 2, false},
        {"Rel_U", D::Up, P::unset, "b", 2, true},
        {"Rel_L", D::Left, P::unset, "b", 0, true},
        {"Rel_R", D::Right, P::unset, "a", 0, false},
        // Landscape turns a quarter: down becomes right, right becomes down.
        {"landscape Rel_D", D::Down, P::landscape, "a", 0, false},
        {"landscape Rel_R", D::Right, P::landscape, "a", 2, false},
        {"landscape Rel_U", D::Up, P::landscape, "b", 0, true},
        {"left to right keeps Rel_D", D::Down, P::left_right, "a", 2, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        C4DiagramModel model;
        // Extras are created just for a set page, so the unset cases also cover a model without
        // them.
        if (c.page != P::unset) model.plantuml.emplace().page_layout = c.page;
        add_element(model, "a");
        add_element(model, "b");
        add_relationship(model, "a", "b", c.direction);
        const C4EngineInput in = input_of(model);
        ASSERT_EQ(in.input.edges.size(), 1u);
        EXPECT_EQ(in.input.edges[0].source, c.source);
        EXPECT_EQ(in.input.edges[0].minlen, c.minlen);
        ASSERT_EQ(in.edge_ends.size(), 1u);
        // The record keeps the model's a to b even when the engine edge runs b to a; reversed
        // tells that the route must be turned back.
        EXPECT_EQ(in.edge_ends[0].from, "a");
        EXPECT_EQ(in.edge_ends[0].to, "b");
        EXPECT_EQ(in.edge_ends[0].reversed, c.reversed);
        const bool left_right = c.page == P::landscape || c.page == P::left_right;
        EXPECT_EQ(in.input.direction, left_right ? Direction::left_right : Direction::top_bottom);
    }
}

TEST(C4EngineInput, ArrowLinkLengthWins) {
    C4DiagramModel model;
    add_element(model, "a");
    add_element(model, "b");
    add_element(model, "c");
    auto& down = add_relationship(model, "a", "b", C4LayoutDirection::Up);
    // A link length of 3 replaces the 2 that Up gives, but Up still swaps the ends. The second
    // relationship has no direction and is swapped by the arrow's own reversed flag.
    down.arrow.emplace().link_length = 3;
    auto& plain = add_relationship(model, "a", "c");
    plain.arrow.emplace().link_length = 4;
    plain.arrow->reversed = true;
    const C4EngineInput in = input_of(model);
    ASSERT_EQ(in.input.edges.size(), 2u);
    EXPECT_EQ(in.input.edges[0].source, "b");
    EXPECT_EQ(in.input.edges[0].minlen, 3);
    EXPECT_EQ(in.input.edges[1].source, "c");
    EXPECT_EQ(in.input.edges[1].minlen, 4);
    EXPECT_TRUE(in.edge_ends[1].reversed);
}

struct HintCase {
    const char* name;
    C4HintDirection dir;
    std::int32_t dist;
    C4PageLayout page;
    bool no_rotate;
    const char* source;
    std::int32_t minlen;
};

TEST(C4EngineInput, LayoutOnlyRelations) {
    using H = C4HintDirection;
    using P = C4PageLayout;
    // Without a distance, hints follow the relationship rule of 2 or 0. A downward distance has 2
    // added, so 3 gives 5 and 1 gives 3, and it also keeps the hint unturned in landscape.
    const std::vector<HintCase> cases = {
        {"Lay_D", H::down, 0, P::unset, false, "a", 2},
        {"Lay_U", H::up, 0, P::unset, false, "b", 2},
        {"Lay_L", H::left, 0, P::unset, false, "b", 0},
        {"Lay_Distance down 3", H::down, 3, P::unset, false, "a", 5},
        {"landscape Lay_D turns right", H::down, 0, P::landscape, false, "a", 0},
        {"landscape Lay_L turns up", H::left, 0, P::landscape, false, "b", 2},
        {"NO_LAY_ROTATE keeps Lay_D down", H::down, 0, P::landscape, true, "a", 2},
        {"a distance is not turned", H::down, 1, P::landscape, false, "a", 3},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        C4DiagramModel model;
        C4PlantUmlExtras& extras = model.plantuml.emplace();
        extras.page_layout = c.page;
        extras.layout_hints.push_back(C4LayoutHint{"a", "b", c.dir, c.dist});
        if (c.no_rotate) model.header_entries.push_back({"", "!NO_LAY_ROTATE = 1", 0});
        add_element(model, "a");
        add_element(model, "b");
        const C4EngineInput in = input_of(model);
        ASSERT_EQ(in.input.edges.size(), 1u);
        EXPECT_EQ(in.input.edges[0].source, c.source);
        EXPECT_EQ(in.input.edges[0].minlen, c.minlen);
        // A hint yields an edge with no label and no edge_ends entry, so edge_ends can be shorter
        // than the edge list.
        EXPECT_TRUE(in.input.edges[0].label.empty());
        EXPECT_TRUE(in.edge_ends.empty());
    }
}

TEST(C4EngineInput, EdgeLabelJoinsLabelAndTechnology) {
    C4DiagramModel model;
    add_element(model, "a");
    add_element(model, "b");
    auto& both = add_relationship(model, "a", "b");
    both.label = "Uses";
    both.techn = "HTTPS";
    add_relationship(model, "b", "a").techn = "JDBC";
    std::vector<C4RelationshipLabel> labels(2);
    // Labels are matched to relationships by position. The second relationship has a technology
    // and no label, and its text then has no leading newline.
    labels[0].width = 80;
    labels[0].height = 30;
    const C4EngineInput in = input_of(model, labels);
    ASSERT_EQ(in.input.edges.size(), 2u);
    EXPECT_EQ(in.input.edges[0].label, "Uses\nHTTPS");
    EXPECT_EQ(in.input.edges[0].label_size, glm::vec2(80, 30));
    EXPECT_EQ(in.input.edges[1].label, "JDBC");
}

TEST(C4EngineInput, NodesAreSortedAndSized) {
    C4DiagramModel model;
    add_element(model, "b");
    add_element(model, "ab");
    add_element(model, "a");
    C4PlacementTables tables = sized_tables(model);
    // Nodes are taken from the table of sizes and not from the model: an entry the model does not
    // know still becomes a node.
    tables.elements["zz_not_in_model"].box = {0, 0, 5, 5};
    tables.elements.at("a").box = {0, 0, 210, 160};
    const C4EngineInput in =
        build_c4_layout_input(model, tables, model.layout, LayoutConfig{}, RoutingOptions{}, {});
    std::vector<std::string> ids;
    for (const auto& n : in.input.nodes) ids.push_back(n.id);
    // Order is by id, a before ab before b, whatever order the elements were added in, so nodes[0]
    // below is a.
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "ab", "b", "zz_not_in_model"}));
    EXPECT_EQ(in.input.nodes[0].size, glm::vec2(210, 160));
    EXPECT_TRUE(in.input.include_children);
    EXPECT_EQ(in.input.default_node_size, glm::vec2(120, 60));
}

TEST(C4EngineInput, BoundariesBecomeGroups) {
    C4DiagramModel model;
    add_boundary(model, "Outer", C4BoundaryKind::Enterprise);
    add_boundary(model, "Inner", C4BoundaryKind::System, "Outer");
    add_element(model, "x", C4ElementKind::Container, "Inner");
    add_element(model, "top");
    add_relationship(model, "top", "Inner");
    const C4EngineInput in = input_of(model);
    ASSERT_EQ(in.input.groups.size(), 2u);
    // Nesting is told by the parent, not by membership: Outer contains Inner yet has no members.
    EXPECT_EQ(in.input.groups[0].id, "Outer");
    EXPECT_TRUE(in.input.groups[0].members.empty());
    EXPECT_FALSE(in.input.groups[0].parent.has_value());
    EXPECT_EQ(in.input.groups[1].parent, std::optional<std::string>("Outer"));
    EXPECT_EQ(in.input.groups[1].members, (std::vector<std::string>{"x"}));
    EXPECT_EQ(in.input.groups[1].min_width, 100.0f);
    ASSERT_EQ(in.input.edges.size(), 1u);
    EXPECT_FALSE(in.input.edges[0].source_is_group);
    // A relationship may end at a boundary; the flag tells that the id names a group.
    EXPECT_TRUE(in.input.edges[0].target_is_group);
    // The top-level element ranks above the top-level boundary.
    const auto& pairs = in.input.rank_constraints;
    EXPECT_NE(std::find_if(pairs.begin(), pairs.end(),
                           [](const ::layout::LayoutConstraint& p) {
                               return p.from == "top" && p.to == "Outer" &&
                                      p.kind == ::layout::RankConstraintKind::before;
                           }),
              pairs.end());
}

TEST(C4EngineInput, EmptyPlantUmlBoundaryIsANodeInItsParent) {
    C4DiagramModel model;
    // The notation matters here: under PlantUml a boundary with no contents is entered as a node.
    // Outer stays a group because Hollow is in it.
    model.notation = diagram::c4::C4Notation::PlantUml;
    add_boundary(model, "Outer", C4BoundaryKind::Enterprise);
    add_boundary(model, "Hollow", C4BoundaryKind::Enterprise, "Outer");
    const C4EngineInput in = input_of(model);
    ASSERT_EQ(in.input.groups.size(), 1u);
    EXPECT_EQ(in.input.groups[0].members, (std::vector<std::string>{"Hollow"}));
    ASSERT_EQ(in.input.nodes.size(), 1u);
    EXPECT_EQ(in.input.nodes[0].id, "Hollow");
}

// No edge with an end the engine does not know reaches it; items whose
// parent names no boundary are nodes of the top level.
TEST(C4EngineInput, UnknownEndsAndParentsStayOutOfTheInput) {
    C4DiagramModel model;
    add_boundary(model, "B", C4BoundaryKind::Enterprise, "__invalid__");
    add_element(model, "a", C4ElementKind::Container, "__invalid__");
    add_element(model, "b", C4ElementKind::Container, "B");
    add_relationship(model, "a", "ghost");
    add_relationship(model, "a", "b");
    const C4EngineInput in = input_of(model);
    ASSERT_EQ(in.input.edges.size(), 1u);
    EXPECT_EQ(in.input.edges[0].target, "b");
    // The ghost relationship is left out of both lists, so their entries still match up by
    // position.
    ASSERT_EQ(in.edge_ends.size(), 1u);
    ASSERT_EQ(in.input.groups.size(), 1u);
    EXPECT_FALSE(in.input.groups[0].parent.has_value());
}

TEST(C4EngineInput, PersonsShareARankUnlessLinkedVertically) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        C4DiagramModel model;
        add_element(model, "p", C4ElementKind::Person);
        add_element(model, "q", C4ElementKind::PersonExt);
        // A Down link puts q below p, which a shared rank would contradict, so linking removes the
        // same_rank constraint and p's first_layer mark. The PersonExt kind counts like the plain
        // one.
        if (linked) add_relationship(model, "p", "q", C4LayoutDirection::Down);
        const C4EngineInput in = input_of(model);
        const auto same_rank = std::count_if(
            in.input.rank_constraints.begin(), in.input.rank_constraints.end(),
            [](const ::layout::LayoutConstraint& p) { return p.kind == ::layout::RankConstraintKind::same_rank; });
        EXPECT_EQ(same_rank, linked ? 0 : 1);
        EXPECT_EQ(in.input.nodes[0].first_layer, !linked);
    }
}

}  // namespace
}  // namespace diagram::layout::c4
