/*
 * Checks how subgraph boxes are sized and how border ports are placed. fit_member_boxes wraps
 * subgraphs around their members and nested subgraphs, deepest first, because a parent's box is
 * measured from its children's. place_empty_framed_subgraphs gives slots to framed subgraphs
 * without content, and place_border_ports centres port nodes on the finished border.
 * fit_subgraph_boxes runs the whole sequence. The expected boxes follow from config(): 10 of
 * padding at the sides and bottom, 30 above.
 */
#include "layout/routing/subgraph_fit.hpp"

#include <gtest/gtest.h>

#include "routing_graphs.hpp"

namespace {

using namespace diagram::layout;
using namespace diagram::layout::testing;
using diagram::DiagramGraph;
using diagram::SubgraphKind;

// Padding 10, no override, top padding 0, label band 20: top inset 30.
LayoutConfig config() {
    LayoutConfig c;
    c.subgraph_padding = 10.0f;
    c.subgraph_label_band = 20.0f;
    return c;
}

void expect_box(const ui2::Rect& got, const ui2::Rect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

// In the cases below, kind 1 is an entry port and 2 an exit port.
std::uint32_t port_node(DiagramGraph& g, std::string name, std::uint8_t kind) {
    auto node = make_node(std::move(name));
    node.box_role = kind;
    return g.add_node(std::move(node));
}

TEST(SubgraphFit, BoxAroundTheMembers) {
    // The members span (0, 0) to (100, 50). Insets of 10, and 30 above, give 120 by 90 at (-10,
    // -30). A minimum width of 200 adds 80, half on each side, so x becomes -50. A measured band
    // of 32 replaces the 20: the top inset is 42 and the height 102.
    struct Case {
        const char* what;
        float min_width, own_band;
        ui2::Rect expected;
    } cases[] = {
        {"padding and label band", 0, 0, {-10, -30, 120, 90}},
        {"widened about its centre to the minimum width", 200, 0, {-50, -30, 200, 90}},
        {"a narrower minimum width changes nothing", 100, 0, {-10, -30, 120, 90}},
        {"the subgraph's own measured band", 0, 32, {-10, -42, 120, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramGraph g;
        const std::uint32_t a = g.add_node(make_node("a"));
        const std::uint32_t b = g.add_node(make_node("b"));
        const std::uint32_t s = add_subgraph(g, "S", {a, b});
        g.subgraphs[0].min_width = c.min_width;
        g.subgraphs[0].label_band_height = c.own_band;
        LayoutResult r;
        r.nodes[a] = {0, 0, 40, 20};
        r.nodes[b] = {60, 30, 40, 20};
        fit_subgraph_boxes(g, config(), r, {});
        expect_box(r.subgraph_boxes.at(s), c.expected);
    }
}

TEST(SubgraphFit, NestedSubgraphsAreFittedDeepestFirst) {
    DiagramGraph g;
    const std::uint32_t a = g.add_node(make_node("a"));
    // Declared outermost first, so that list order alone would fit them wrongly.
    const std::uint32_t outer = add_subgraph(g, "O", {});
    const std::uint32_t middle = add_subgraph(g, "M", {}, outer);
    const std::uint32_t inner = add_subgraph(g, "I", {a}, middle);
    LayoutResult r;
    r.nodes[a] = {0, 0, 100, 50};
    fit_subgraph_boxes(g, config(), r, {});
    // Each level adds 20 to the width and 40 to the height: the middle box takes x from -10 to
    // -20, y from -30 to -60, and 120 by 90 to 140 by 130.
    expect_box(r.subgraph_boxes.at(inner), {-10, -30, 120, 90});
    expect_box(r.subgraph_boxes.at(middle), {-20, -60, 140, 130});
    expect_box(r.subgraph_boxes.at(outer), {-30, -90, 160, 170});
    const SubgraphDepths depths = subgraph_depths(g.subgraphs);
    EXPECT_EQ(depths.at(inner), 2);
    EXPECT_EQ(subgraphs_deepest_first(g.subgraphs, depths), (std::vector<std::size_t>{2, 1, 0}));
}

TEST(SubgraphFit, SkipsCategoriesPinnedAndMissingData) {
    DiagramGraph g;
    const std::uint32_t a = g.add_node(make_node("a"));
    const std::uint32_t category = add_subgraph(g, "C", {a});
    g.subgraphs.back().kind = SubgraphKind::OrthogonalCategory;
    const std::uint32_t pinned = add_subgraph(g, "P", {a});
    const std::uint32_t plain_empty = add_subgraph(g, "E", {12345});  // its member has no box
    const std::uint32_t framed_empty = add_subgraph(g, "F", {});
    g.subgraphs.back().framed = 1;
    const std::uint32_t kept = add_subgraph(g, "K", {});
    LayoutResult r;
    r.nodes[a] = {0, 0, 100, 50};
    r.subgraph_boxes[pinned] = {1, 2, 3, 4};
    r.subgraph_boxes[kept] = {5, 6, 7, 8};
    // The options hold only a pointer to this set, so it has to outlive the call.
    const SubgraphIdSet pins{pinned};
    SubgraphFitOptions options;
    options.pinned_subgraphs = &pins;
    // This fits member boxes alone; fit_subgraph_boxes would go on to place the empty framed
    // subgraph F as well.
    fit_member_boxes(g, config(), r, options);
    EXPECT_FALSE(r.subgraph_boxes.count(category));
    expect_box(r.subgraph_boxes.at(pinned), {1, 2, 3, 4});
    // With no box to measure, a plain subgraph gets 120 by 40 at the origin, while K, which
    // already has a box, keeps it.
    expect_box(r.subgraph_boxes.at(plain_empty), {0, 0, 120, 40});
    EXPECT_FALSE(r.subgraph_boxes.count(framed_empty));  // left to the empty framed placement
    expect_box(r.subgraph_boxes.at(kept), {5, 6, 7, 8});
}

TEST(SubgraphFit, ACycleOfParentsEnds) {
    DiagramGraph g;
    const std::uint32_t a = g.add_node(make_node("a"));
    const std::uint32_t s1 = add_subgraph(g, "S1", {a});
    const std::uint32_t s2 = add_subgraph(g, "S2", {}, s1);
    // S2 was made with S1 as its parent, so the loop can be closed only now that S2's id is known.
    g.subgraphs[0].parent_id = s2;
    const SubgraphDepths depths = subgraph_depths(g.subgraphs);
    // Climbing the parents stops at 32, so both members of the loop get that depth.
    EXPECT_EQ(depths.at(s1), 32);
    EXPECT_EQ(depths.at(s2), 32);
    LayoutResult r;
    r.nodes[a] = {0, 0, 100, 50};
    fit_subgraph_boxes(g, config(), r, {});
    EXPECT_TRUE(r.subgraph_boxes.count(s1));
    EXPECT_TRUE(r.subgraph_boxes.count(s2));
}

TEST(SubgraphFit, StoredGeometryGrowsButNeverCutsAFramedBox) {
    // The fitted box is (-10, -30, 120, 90), with its right edge at 110 and its bottom at 60. A
    // stored position of (-100, -100) moves only the top left corner, so the size becomes 210 by
    // 160. The flags in the stored box say whether its position and its size count.
    struct Case {
        const char* what;
        bool framed;
        StoredSubgraphBox stored;
        ui2::Rect expected;
    } cases[] = {
        {"a smaller stored size keeps the fitted box", true, {0, 0, false, 50, 50, true}, {-10, -30, 120, 90}},
        {"a larger stored size grows from the fitted corner", true, {0, 0, false, 300, 200, true},
         {-10, -30, 300, 200}},
        {"a stored position moves the frame out", true, {-100, -100, true, 0, 0, false}, {-100, -100, 210, 160}},
        {"an unframed subgraph ignores it", false, {-100, -100, true, 300, 300, true}, {-10, -30, 120, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramGraph g;
        const std::uint32_t a = g.add_node(make_node("a"));
        const std::uint32_t s = add_subgraph(g, "S", {a});
        g.subgraphs[0].framed = c.framed ? 1 : 0;
        LayoutResult r;
        r.nodes[a] = {0, 0, 100, 50};
        const StoredSubgraphBoxes stored{{s, c.stored}};
        SubgraphFitOptions options;
        options.stored_boxes = &stored;
        fit_member_boxes(g, config(), r, options);
        expect_box(r.subgraph_boxes.at(s), c.expected);
    }
    // The last argument is a minimum size: 10 by 10 grows to 50 by 60 with nothing stored.
    expect_box(merge_stored_box({0, 0, 10, 10}, {}, {50, 60}), {0, 0, 50, 60});
}

TEST(SubgraphFit, DraggedMembersAreLeftOut) {
    DiagramGraph g;
    const std::uint32_t a = g.add_node(make_node("a"));
    const std::uint32_t b = g.add_node(make_node("b"));
    const std::uint32_t alone = g.add_node(make_node("alone"));
    const std::uint32_t s = add_subgraph(g, "S", {a, b});
    const std::uint32_t frozen = add_subgraph(g, "Frozen", {alone});
    const std::uint32_t unrecorded = add_subgraph(g, "Unrecorded", {alone});
    LayoutResult r;
    r.nodes[a] = {0, 0, 100, 50};
    r.nodes[b] = {500, 500, 10, 10};
    r.nodes[alone] = {900, 900, 10, 10};
    r.subgraph_boxes[unrecorded] = {1, 1, 1, 1};
    const std::unordered_set<std::string> dragged{"b", "alone"};
    const std::unordered_map<std::string, ui2::Rect> frozen_boxes{{"Frozen", {7, 7, 70, 70}}};
    SubgraphFitOptions options;
    options.excluded_node_names = &dragged;
    options.frozen_boxes = &frozen_boxes;
    fit_member_boxes(g, config(), r, options);
    expect_box(r.subgraph_boxes.at(s), {-10, -30, 120, 90});
    // With its only member left out, a subgraph takes its frozen box; without one it keeps the box
    // already in the result.
    expect_box(r.subgraph_boxes.at(frozen), {7, 7, 70, 70});
    expect_box(r.subgraph_boxes.at(unrecorded), {1, 1, 1, 1});

    // The exclusion does not apply to the exempt subgraph.
    options.exempt_subgraph = s;
    fit_member_boxes(g, config(), r, options);
    // b counts again, so the members span 0 to 510 both ways; the insets add 20 across and 40
    // down.
    expect_box(r.subgraph_boxes.at(s), {-10, -30, 530, 550});
}

TEST(SubgraphFit, RoomForEntryAndExitPorts) {
    // The member spans y 100 to 140. Room for a port adds 42 on the side where the flow enters or
    // leaves: 100 - 42 = 58 above, 140 + 42 = 182 below. These are bounds of the content, before
    // padding.
    struct Case {
        const char* what;
        diagram::Direction direction;
        std::uint8_t port_kind;
        float min_y, max_y;
    } cases[] = {
        {"entry, top to bottom: above the connected member", diagram::Direction::top_bottom, 1, 58, 140},
        {"exit, top to bottom: below it", diagram::Direction::top_bottom, 2, 100, 182},
        {"entry, bottom to top: below it", diagram::Direction::bottom_top, 1, 100, 182},
        {"exit, bottom to top: above it", diagram::Direction::bottom_top, 2, 58, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramGraph g;
        const std::uint32_t inner = g.add_node(make_node("inner"));
        const std::uint32_t outside = g.add_node(make_node("outside"));
        const std::uint32_t port = port_node(g, "port", c.port_kind);
        const std::uint32_t s = add_subgraph(g, "S", {port, inner});
        g.subgraphs[0].direction = c.direction;
        add_edge(g, port, inner);
        add_edge(g, outside, port);  // a node outside the subgraph adds no span
        LayoutResult r;
        r.nodes[inner] = {0, 100, 50, 40};
        r.nodes[outside] = {0, 1000, 50, 40};
        r.nodes[port] = {-500, -500, 20, 20};  // ports never count themselves
        const SubgraphBounds bounds = subgraph_member_bounds(g, g.subgraphs[0], r, {});
        ASSERT_TRUE(bounds.found);
        EXPECT_FLOAT_EQ(bounds.content.min_y, c.min_y);
        EXPECT_FLOAT_EQ(bounds.content.max_y, c.max_y);
        EXPECT_FLOAT_EQ(bounds.content.min_x, 0);
        (void)s;
    }
}

TEST(EmptyFramedSubgraphs, SlotsBelowTheContentOrInTheParent) {
    DiagramGraph g;
    const std::uint32_t a = g.add_node(make_node("a"));
    const std::uint32_t first = add_subgraph(g, "First", {});
    const std::uint32_t second = add_subgraph(g, "Second", {});
    const std::uint32_t parent = add_subgraph(g, "Parent", {a});
    const std::uint32_t c1 = add_subgraph(g, "C1", {}, parent);
    const std::uint32_t c2 = add_subgraph(g, "C2", {}, parent);
    const std::uint32_t c3 = add_subgraph(g, "C3", {}, parent);
    const std::uint32_t pinned = add_subgraph(g, "Pinned", {});
    for (auto& sub : g.subgraphs) sub.framed = 1;
    LayoutResult r;
    r.nodes[a] = {120, 200, 50, 50};              // lowest bottom in the parent: 250
    r.subgraph_boxes[parent] = {100, 100, 400, 300};  // content spans x 100..500, y 100..400
    // No node 99 was added to the graph; its box in the result still counts as content.
    r.nodes[99] = {10, 0, 10, 10};                // content from x 10, y 0
    const SubgraphIdSet pins{pinned};
    ASSERT_TRUE(place_empty_framed_subgraphs(g, config(), r, nullptr, &pins));
    // Top-level slots start at the leftmost content, x = 10, and 24 below the lowest, the parent's
    // bottom at 400. Slots are 160 by 100 with a gap of 24, so the next one is at 10 + 160 + 24 =
    // 194.
    expect_box(r.subgraph_boxes.at(first), {10, 424, 160, 100});
    expect_box(r.subgraph_boxes.at(second), {194, 424, 160, 100});
    // Inside the parent the row starts at its left edge plus padding, 110, and 24 below a's bottom
    // at 250. It does not wrap: C3 ends at x = 638, past the parent's right edge at 500, and this
    // call does not widen the parent.
    expect_box(r.subgraph_boxes.at(c1), {110, 274, 160, 100});
    expect_box(r.subgraph_boxes.at(c2), {294, 274, 160, 100});
    expect_box(r.subgraph_boxes.at(c3), {478, 274, 160, 100});
    EXPECT_FALSE(r.subgraph_boxes.count(pinned));
    expect_box(r.subgraph_boxes.at(parent), {100, 100, 400, 300});
    // A second call finds them all placed and writes nothing.
    EXPECT_FALSE(place_empty_framed_subgraphs(g, config(), r, nullptr, &pins));
}

TEST(EmptyFramedSubgraphs, StartingBoxes) {
    // Without content the slot is 24 below y = 0. A starting size is raised to at least 160 by
    // 100, so the 50 by 20 proxy and a stored 100 by 50 both end there. In the parent the slot is
    // at its corner plus the insets: 100 + 10 and 100 + 30.
    struct Case {
        const char* what;
        bool stored_given;
        StoredSubgraphBox stored;
        bool proxy_box, parent_box;
        ui2::Rect expected;
    } cases[] = {
        {"an empty result: the first slot", false, {}, false, false, {0, 24, 160, 100}},
        {"the box of the node standing for it, at least the slot size", false, {}, true, false,
         {300, 300, 160, 100}},
        {"a stored position wins", true, {40, 50, true, 0, 0, false}, false, false, {40, 50, 160, 100}},
        {"a stored small size: the minimum wins", true, {0, 0, false, 100, 50, true}, false, false,
         {0, 24, 160, 100}},
        {"a stored large size", true, {0, 0, false, 300, 200, true}, false, false, {0, 24, 300, 200}},
        {"first slot of a parent without other content", false, {}, false, true, {110, 130, 160, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramGraph g;
        const std::uint32_t holder = add_subgraph(g, "Holder", {});
        // Holder is added in each case, so S is at index 1 whether or not it has a parent.
        const std::uint32_t s = add_subgraph(g, "S", {}, c.parent_box ? holder : 0);
        g.subgraphs[1].framed = 1;
        LayoutResult r;
        if (c.proxy_box) r.nodes[g.add_node(proxy_node("S"))] = {300, 300, 50, 20};
        if (c.parent_box) r.subgraph_boxes[holder] = {100, 100, 400, 300};
        const StoredSubgraphBoxes stored{{s, c.stored}};
        EXPECT_TRUE(place_empty_framed_subgraphs(g, config(), r, c.stored_given ? &stored : nullptr, nullptr));
        expect_box(r.subgraph_boxes.at(s), c.expected);
    }
}

TEST(BorderPorts, PortsAreCentredOnTheBorder) {
    using enum diagram::Direction;
    // The port sits half outside: for a top border at y = 100 and a height of 20, y is 90. Along
    // the border it starts at 0 and is pulled to the state's near corner at 100. A border of 10 is
    // too short for a port of 20, which is centred on it instead: 105 - 10 = 95.
    struct Case {
        const char* what;
        diagram::Direction direction;
        std::uint8_t kind;
        ui2::Rect state;
        diagram::layout::NodeBox expected;
    } cases[] = {
        {"entry, top to bottom: top border", top_bottom, 1, {100, 100, 300, 200}, {100, 90, 20, 20}},
        {"exit, top to bottom: bottom border", top_bottom, 2, {100, 100, 300, 200}, {100, 290, 20, 20}},
        {"entry, right to left: right border", right_left, 1, {100, 100, 300, 200}, {390, 100, 20, 20}},
        {"exit, right to left: left border", right_left, 2, {100, 100, 300, 200}, {90, 100, 20, 20}},
        {"a state narrower than the port: the border's middle", top_bottom, 1, {100, 100, 10, 200},
         {95, 90, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramGraph g;
        const std::uint32_t port = port_node(g, "p", c.kind);
        const std::uint32_t s = add_subgraph(g, "S", {port});
        g.subgraphs[0].direction = c.direction;
        LayoutResult r;
        r.nodes[port] = {0, 0, 20, 20};
        r.subgraph_boxes[s] = c.state;
        place_border_ports(g, r);
        EXPECT_EQ(r.nodes.at(port), c.expected);
    }
}

TEST(BorderPorts, LanesPassTheirPortsToTheParent) {
    DiagramGraph g;
    const std::uint32_t port = port_node(g, "p", 1);
    const std::uint32_t plain = g.add_node(make_node("plain"));
    const std::uint32_t state = add_subgraph(g, "State", {});
    const std::uint32_t lane = add_subgraph(g, "Lane", {port}, state);
    g.subgraphs[1].kind = SubgraphKind::ConcurrencyLane;
    // The port is listed here as well, after the lane, yet the expected place is still on State's
    // border.
    const std::uint32_t second = add_subgraph(g, "Second", {port});
    LayoutResult r;
    r.nodes[port] = {0, 0, 20, 20};
    r.nodes[plain] = {0, 0, 20, 20};
    r.subgraph_boxes[state] = {100, 100, 300, 200};
    r.subgraph_boxes[lane] = {500, 500, 10, 10};
    r.subgraph_boxes[second] = {900, 900, 300, 300};
    place_border_ports(g, r);
    // The lane's own box at (500, 500) is not used: the port lands on the top border of State, the
    // lane's parent.
    EXPECT_EQ(r.nodes.at(port), (diagram::layout::NodeBox{100, 90, 20, 20}));
    EXPECT_EQ(r.nodes.at(plain), (diagram::layout::NodeBox{0, 0, 20, 20}));
}

TEST(FitSubgraphBoxes, WholeSequence) {
    // Without subgraphs nothing changes, port nodes included.
    DiagramGraph bare;
    const std::uint32_t loose = port_node(bare, "p", 1);
    LayoutResult unchanged;
    unchanged.nodes[loose] = {3, 4, 20, 20};
    fit_subgraph_boxes(bare, config(), unchanged, {});
    EXPECT_EQ(unchanged.nodes.at(loose), (diagram::layout::NodeBox{3, 4, 20, 20}));
    EXPECT_TRUE(unchanged.subgraph_boxes.empty());

    // An empty framed child is placed, then its parent grows around it, then
    // the parent's entry port moves onto the grown border.
    DiagramGraph g;
    const std::uint32_t a = g.add_node(make_node("a"));
    const std::uint32_t port = port_node(g, "entry", 1);
    const std::uint32_t parent = add_subgraph(g, "P", {a, port});
    const std::uint32_t child = add_subgraph(g, "C", {}, parent);
    g.subgraphs[1].framed = 1;
    add_edge(g, port, a);
    LayoutResult r;
    r.nodes[a] = {0, 100, 100, 50};
    r.nodes[port] = {0, 0, 20, 20};
    fit_subgraph_boxes(g, config(), r, {});
    // First fit of P: bounds y 58..150 (port room) → (-10, 28, 120, 132);
    // C goes below a: (0, 174, 160, 100); P refits around both.
    expect_box(r.subgraph_boxes.at(child), {0, 174, 160, 100});
    // The content now spans x 0 to 160 and y 58 to 274, the port room included: 160 + 20 wide, 216
    // + 40 high.
    expect_box(r.subgraph_boxes.at(parent), {-10, 28, 180, 256});
    // Half the port's height above the new top edge: 28 - 10 = 18. Its x of 0 already lies within
    // the border and is kept.
    EXPECT_EQ(r.nodes.at(port), (diagram::layout::NodeBox{0, 18, 20, 20}));
}

}  // namespace
