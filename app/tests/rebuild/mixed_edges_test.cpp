/*
 * Checks the links a mixed view draws between its parts: which relationships become links, where
 * their ends sit, what they route around and how they are styled. The fixture places a few nodes
 * by hand, so the expected points can be worked out from the boxes. Relationships go through
 * compose, which resolves both ends to a drawn node or a collapsed frame and returns the links.
 * Node maps have to be built after the parts, and the element index after the maps.
 */
#include "app/rebuild/mixed_edges.hpp"

#include <gtest/gtest.h>

#include "mixed_fixture.hpp"

namespace app::detail {
namespace {

using diagram::geometry::Bounds;
using testing::MixedDocument;

// Tests the segment's bounding rectangle against the open inside of the box, so running along a
// border does not count. That is exact for horizontal and vertical segments and stricter for
// slanted ones, which may be reported when they only pass near a corner.
bool crosses_inside(glm::vec2 a, glm::vec2 b, const ui2::Rect& box) {
    return std::max(a.x, b.x) > box.x && std::min(a.x, b.x) < box.x + box.width && std::max(a.y, b.y) > box.y &&
           std::min(a.y, b.y) < box.y + box.height;
}

std::vector<std::string> ids_of(const std::vector<MixedLink>& links) {
    std::vector<std::string> ids;
    for (const MixedLink& link : links) ids.push_back(link.id);
    return ids;
}

// Part "a" draws e1 and e2 and a zero-width node, "b" draws e3 with e5
// standing between e1 and e3, "c" draws nothing. The collapsed frame G
// holds e1 and e2 when a case folds it.
struct MixedEdges : ::testing::Test {
    MixedEdges() {
        mixed.parts.push_back(testing::flowchart_part(
            "a", {{"A1", "e1", {0, 0, 80, 40}}, {"A2", "e2", {0, 100, 80, 40}}, {"Z", "z", {100, 0, 0, 40}}}));
        mixed.parts.push_back(
            testing::flowchart_part("b", {{"B1", "e3", {400, 0, 80, 40}}, {"B0", "e5", {200, -20, 40, 80}}}));
        mixed.parts.push_back({"c", std::monostate{}, {600, 300, 100, 100}});
        // Both lookups describe the parts as they are now, so a part added later would not be
        // found through them.
        maps = element_node_maps(mixed);
        parts = element_part_index(maps);
        folded.push_back({"G", "G", {0, 300, 200, 64}, 1, 2});
    }

    // With fold set, e1 and e2 both lead to the one frame G. The map holds pointers into folded,
    // which must not grow while they are in use. Stored routes are passed from the fixture, so
    // what one call uses up is gone for the next.
    std::vector<MixedLink> compose(const std::vector<const model::Relationship*>& relationships, bool fold = false) {
        CollapsedGroupMap collapsed;
        if (fold) collapsed = {{"e1", &folded[0]}, {"e2", &folded[0]}};
        return compose_cross_region_edges(mixed, maps, parts, relationships, collapsed, stored);
    }

    MixedState mixed;
    std::vector<ElementNodeMap> maps;
    ElementPartIndex parts;
    std::vector<MixedGroup> folded;
    StoredLinkRoutes stored;
    MixedDocument doc;
};

TEST_F(MixedEdges, LinksOnlyBetweenPartsOrCollapsedFrames) {
    doc.relate("same", "e1", "e2");
    doc.relate("r1", "e1", "e3", model::RelationshipKind::Flow, "first");
    doc.relate("r2", "e1", "e3", model::RelationshipKind::Dependency, "second");
    doc.relate("ghost", "e1", "nowhere");
    doc.relate("r4", "e2", "e3");
    doc.relate("inside", "e1", "e2");
    doc.relate("back", "e3", "e2");
    // Looked up only after the last relate call, since adding a relationship can invalidate
    // earlier pointers.
    const model::Relationship* same = doc.relationship("same");
    const model::Relationship* r1 = doc.relationship("r1");
    const model::Relationship* r2 = doc.relationship("r2");
    const model::Relationship* ghost = doc.relationship("ghost");
    const model::Relationship* r4 = doc.relationship("r4");
    const model::Relationship* inside = doc.relationship("inside");
    const model::Relationship* back = doc.relationship("back");
    struct Case {
        const char* what;
        std::vector<const model::Relationship*> relationships;
        bool fold;
        std::vector<std::string> links;
    };
    // Unfolded, the null pointer, the unknown target and the link within part "a" drop out, while
    // r1 and r2 both stay. Folded, r1, r2, r4 and back all join G and e3, so only the first one
    // given remains, whatever its direction; inside would run from G to G and is dropped.
    const Case cases[] = {
        {"two parts, even twice between one pair", {nullptr, same, r1, r2, ghost, r4}, false, {"r1", "r2", "r4"}},
        {"one link per frame and end, the first wins", {r1, r2, r4, inside, back}, true, {"r1"}},
        {"a frame to itself", {inside}, true, {}},
        {"the pair in either direction", {back, r1}, true, {"back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MixedLink> links = compose(c.relationships, c.fold);
        EXPECT_EQ(ids_of(links), c.links);
    }

    // Given in reverse order to show that the list's order decides, not the order in the document:
    // r2 comes first and brings its label and its broken line.
    const std::vector<MixedLink> folded_links = compose({r2, r1}, true);
    ASSERT_EQ(folded_links.size(), 1u);
    EXPECT_EQ(folded_links[0].label, "second") << "the first relationship's label and style";
    EXPECT_EQ(folded_links[0].style, MixedLinkStyle::broken);
    // The frame spans x 0 to 200 and y 300 to 364, and e3 lies to the right, so the link starts at
    // the middle of the right side: x 200, y 300 + 32.
    EXPECT_EQ(folded_links[0].points.front(), glm::vec2(200, 332)) << "leaves the frame's side towards e3";
}

TEST_F(MixedEdges, EndsAreCollapsedFramesOrDrawnNodes) {
    const CollapsedGroupMap collapsed{{"e1", &folded[0]}};
    const std::optional<EdgeEndpoint> frame = resolve_cross_edge_endpoint("e1", mixed, maps, parts, collapsed);
    ASSERT_TRUE(frame);
    // Half of 200 by 64 is 100 by 32, added to the corner (0, 300). A frame belongs to no part and
    // stands for no single node, so both of those stay empty.
    EXPECT_EQ(frame->centre, glm::vec2(100, 332));
    EXPECT_EQ(frame->half_size, glm::vec2(100, 32));
    EXPECT_FALSE(frame->part);
    EXPECT_FALSE(frame->node);
    EXPECT_EQ(frame->key, "group:G");

    const std::optional<EdgeEndpoint> node = resolve_cross_edge_endpoint("e3", mixed, maps, parts, collapsed);
    ASSERT_TRUE(node);
    // B1 starts at (400, 0) and measures 80 by 40, which puts its centre at (440, 20).
    EXPECT_EQ(node->centre, glm::vec2(440, 20));
    EXPECT_EQ(node->half_size, glm::vec2(40, 20));
    EXPECT_EQ(node->part, 1u);
    EXPECT_EQ(node->node, testing::node_id_of(mixed.parts[1], "B1"));
    EXPECT_EQ(node->key, "elem:e3");

    EXPECT_FALSE(resolve_cross_edge_endpoint("nowhere", mixed, maps, parts, collapsed));
    // Removes only the drawn box; the node stays in the graph and its indexes. An end therefore
    // depends on the layout, not on the element being known.
    graph_state_part(mixed.parts[0].state)->layout.nodes.erase(testing::node_id_of(mixed.parts[0], "A2"));
    EXPECT_FALSE(resolve_cross_edge_endpoint("e2", mixed, maps, parts, collapsed)) << "not in the drawn layout";
}

TEST_F(MixedEdges, ObstaclesAreTheOtherNodesAndEmptyPartsUnlessAnEndLiesThere) {
    // One list per part, in part order. The third stays empty because "c" has no graph to take
    // boxes from.
    std::vector<std::vector<PartNodeBox>> boxes(3);
    collect_node_boxes(boxes[0], *graph_state_part(mixed.parts[0].state));
    collect_node_boxes(boxes[1], *graph_state_part(mixed.parts[1].state));
    EXPECT_EQ(boxes[0].size(), 2u) << "the zero-width node is no obstacle";
    // Bounds hold two corners rather than a size, so the box at (600, 300) measuring 100 by 100
    // ends at (700, 400). Only "c" gets bounds, since it stands in the way as a whole.
    const std::vector<Bounds> bounds{{}, {}, {600, 300, 700, 400}};
    const std::uint32_t a1 = testing::node_id_of(mixed.parts[0], "A1");  // may equal b1
    const std::uint32_t b1 = testing::node_id_of(mixed.parts[1], "B1");
    const Bounds A1{0, 0, 80, 40}, A2{0, 100, 80, 140}, B1{400, 0, 480, 40}, B0{200, -20, 240, 60};
    const Bounds C{600, 300, 700, 400};
    struct Case {
        const char* what;
        RouteExclusion exclusion;
        std::vector<Bounds> obstacles;
    };
    // An exclusion names a part and a node for either end. Graph ids are counted separately in
    // each part, so b1 with part 1 must remove B1 and leave A1 even when their ids are equal. For
    // an end in "c" the part alone is enough.
    const Case cases[] = {
        {"no ends", {}, {A2, A1, B0, B1, C}},
        {"node to node", {0, a1, 1, b1}, {A2, B0, C}},
        {"a node id counts in its own part only", {1, b1, std::nullopt, std::nullopt}, {A2, A1, B0, C}},
        {"an end in the empty part", {std::nullopt, std::nullopt, 2, std::nullopt}, {A2, A1, B0, B1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Bounds> got = collect_route_obstacles(boxes, bounds, c.exclusion);
        std::vector<Bounds> want = c.obstacles;
        // Only the expected list is sorted, so the collected obstacles must already arrive in this
        // order: by left edge, then top, right and bottom.
        std::sort(want.begin(), want.end(), [](const Bounds& l, const Bounds& r) {
            return std::tie(l.min_x, l.min_y, l.max_x, l.max_y) < std::tie(r.min_x, r.min_y, r.max_x, r.max_y);
        });
        EXPECT_EQ(got, want);
    }
}

TEST_F(MixedEdges, RoutesGoAroundOtherNodesAndStoredRoutesStayAsTheyAre) {
    doc.relate("r1", "e1", "e3");
    doc.relate("r2", "e2", "e3");
    // These points touch neither end's box, so a route worked out again could not be mistaken for
    // them.
    stored["r2"] = {{1, 2}, {3, 4}};
    const std::vector<MixedLink> links = compose({doc.relationship("r1"), doc.relationship("r2")});
    ASSERT_EQ(links.size(), 2u);
    const std::vector<glm::vec2>& route = links[0].points;
    ASSERT_GE(route.size(), 2u);
    // The route leaves A1 at the middle of its right side, x 0 + 80 and y 20, and enters B1 at the
    // middle of its left side.
    EXPECT_EQ(route.front(), glm::vec2(80, 20));
    EXPECT_EQ(route.back(), glm::vec2(400, 20));
    // A straight line at y 20 from x 80 to 400 would pass through B0, which covers x 200 to 240
    // and y -20 to 60, so the route has to bend.
    for (std::size_t i = 1; i < route.size(); ++i) {
        EXPECT_FALSE(crosses_inside(route[i - 1], route[i], {200, -20, 40, 80})) << "segment " << i << " meets e5";
    }
    EXPECT_EQ(links[1].points, (std::vector<glm::vec2>{{1, 2}, {3, 4}})) << "kept although the ends lie elsewhere";
    EXPECT_FALSE(stored.contains("r2")) << "a stored route is used once";
}

TEST_F(MixedEdges, StyleFromTheKindThenTheRelationshipsProperties) {
    using model::Arrowhead;
    using model::RelationshipKind;
    struct Case {
        const char* what;
        RelationshipKind kind;
        std::vector<std::pair<std::string, std::string>> properties;
        MixedLinkStyle style;
        Arrowhead start, end;
        glm::vec4 color;
        float width;
    };
    // A colour of all zeros and a width of 0 are the results when the relationship sets neither. A
    // property replaces only its own value: the "own line and arrows" case starts from a
    // dependency's broken line and ends up thick with both arrows changed.
    const Case cases[] = {
        {"flow", RelationshipKind::Flow, {}, MixedLinkStyle::solid, Arrowhead::None, Arrowhead::Filled, {}, 0},
        {"dependency", RelationshipKind::Dependency, {}, MixedLinkStyle::broken, Arrowhead::None, Arrowhead::Filled,
         {}, 0},
        {"aggregation", RelationshipKind::Aggregation, {}, MixedLinkStyle::solid, Arrowhead::Circle, Arrowhead::None,
         {}, 0},
        {"own line and arrows",
         RelationshipKind::Dependency,
         {{"edge_line_style", "Thick"}, {"edge_arrow_type", "Open"}, {"edge_arrow_start", "Cross"}},
         MixedLinkStyle::thick,
         Arrowhead::Cross,
         Arrowhead::Open,
         {},
         0},
        {"dotted", RelationshipKind::Flow, {{"edge_line_style", "Dotted"}}, MixedLinkStyle::broken, Arrowhead::None,
         Arrowhead::Filled, {}, 0},
        {"invisible", RelationshipKind::Flow, {{"edge_line_style", "Invisible"}}, MixedLinkStyle::hidden,
         Arrowhead::None, Arrowhead::Filled, {}, 0},
        {"colour and width", RelationshipKind::Flow, {{"edge_color", "#ff0000"}, {"edge_width", "3"}},
         MixedLinkStyle::solid, Arrowhead::None, Arrowhead::Filled, {1, 0, 0, 1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is shared by all the cases, so each needs an id of its own for the lookup
        // to find the relationship just added.
        const std::string id = std::string("r-") + c.what;
        doc.relate(id, "e1", "e3", c.kind, "label");
        model::Relationship& relationship = *doc.document.find_mutable_relationship(id);
        // Properties are stored as text, so composing has to parse them: "#ff0000" becomes (1, 0,
        // 0, 1) with full opacity added, and "3" becomes a width of 3.
        for (const auto& [key, value] : c.properties) model::set_property(relationship.properties, key, value);
        const std::vector<MixedLink> links = compose({&relationship});
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0].id, id);
        EXPECT_EQ(links[0].label, "label");
        EXPECT_EQ(links[0].style, c.style);
        EXPECT_EQ(links[0].start_arrow, c.start);
        EXPECT_EQ(links[0].end_arrow, c.end);
        EXPECT_EQ(links[0].color, c.color);
        EXPECT_EQ(links[0].width, c.width);
    }
}

}  // namespace
}  // namespace app::detail
