/*
 * Checks how entity-relationship diagrams are drawn, from the resolved style of one entity up to a
 * whole scene of boxes, lines and labels. Drawing goes into a Recording, which the tests then
 * search by command type for depths, positions and texts. The whole-diagram tests fill an ErScene,
 * whose helpers keep the graph, model, layout and id maps in step, and then draw it. Colours
 * double as tags there: a shape is found by comparing its recorded colour exactly, so shapes to be
 * told apart need different fills.
 */
#include "diagram/render/er_render.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/recorded_drawing.hpp"
#include "diagram/graph.hpp"

namespace {

using diagram::erdiag::ErClassDef;
using diagram::erdiag::ErEntity;
using diagram::render::ErTheme;

ErClassDef def(std::string name, std::string fill, std::string stroke_width = {}) {
    ErClassDef d;
    d.name = std::move(name);
    d.style.fill = std::move(fill);
    d.style.stroke_width = std::move(stroke_width);
    return d;
}

TEST(ErEntityStyle, FoldsDefaultClassesIncludedAndOwnStylesInOrder) {
    const std::vector<ErClassDef> defs{def("default", "#ff0000"), def("blue", "#0000ff", "3"),
                                       def("blue", "", "2px"), def("green", "#00ff00", "-1")};
    ErEntity plain;
    EXPECT_EQ(diagram::render::resolve_er_entity_style(plain, defs).fill, glm::vec4(1, 0, 0, 1));

    ErEntity e;
    e.classes = {"blue"};
    // The default class gives red, the first "blue" sets #0000ff and width 3, and the second has
    // an empty fill, so it changes the width and leaves the colour alone.
    auto style = diagram::render::resolve_er_entity_style(e, defs);
    EXPECT_EQ(style.fill, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(style.stroke_width, 2.0f);  // both "blue" definitions fold, the later wins

    e.included_classes = {"green"};
    e.included_style = diagram::StyleDefinition{};
    e.included_style->fill = "#ffffff";
    e.style = diagram::StyleDefinition{};
    e.style->fill = "#000080";
    style = diagram::render::resolve_er_entity_style(e, defs);
    // The included green and the included white both lose to the entity's own #000080, whose last
    // byte becomes 128 / 255.
    EXPECT_EQ(style.fill, glm::vec4(0, 0, 128.0f / 255.0f, 1));
    EXPECT_EQ(style.stroke_width, 2.0f);  // -1 and 0 are no widths

    ErTheme theme;
    EXPECT_EQ(diagram::render::resolve_er_entity_colors(e, defs, theme).header_text, glm::vec4(1, 1, 1, 1));
    e.style->fill = "white";
    EXPECT_EQ(diagram::render::resolve_er_entity_colors(e, defs, theme).header_text,
              glm::vec4(0.1f, 0.1f, 0.1f, 1));
    EXPECT_EQ(diagram::render::resolve_er_entity_colors(plain, {}, theme).stroke_width, 1.5f);
    EXPECT_EQ(diagram::render::resolve_er_entity_colors(plain, {}, theme).header_fill, theme.header_fill);
}

// Collects block lines first and rectangle texts after them, so the result is not in drawing
// order: use it for searching and counting.
std::vector<std::string> drawn_texts(const diagram_test::Recording& rec) {
    std::vector<std::string> out;
    for (const auto* t : rec.all<ui2::TextBlockCmd>()) out.insert(out.end(), t->lines.begin(), t->lines.end());
    for (const auto* t : rec.all<ui2::TextInRectCmd>()) out.push_back(t->text);
    return out;
}

TEST(DrawErEntity, TablesDrawOnlyTheColumnsThatHaveAWidth) {
    ErEntity e;
    e.name = "ORDER";
    diagram::erdiag::ErAttribute id;
    id.type = "int";
    id.name = "id";
    id.keys = 1 | 2;
    id.comment = "the key";
    e.attributes = {id, id};
    ErTheme theme;

    diagram_test::Recording narrow;
    // The widths 40 and 60 fill the box of 100, and the two zero widths switch off the key and
    // comment columns. One divider remains, at 40, since the last visible column needs none on its
    // right. The call passes depth 10, so its lines land at 14.
    diagram::render::draw_er_entity(narrow.context, e, {0, 0, 100, 68}, {40, 60, 0, 0}, theme, {}, 10, {});
    std::vector<float> vertical;
    for (const auto* l : narrow.all<ui2::DrawLineCmd>()) {
        EXPECT_EQ(l->z, 14);
        if (l->from.x == l->to.x) vertical.push_back(l->from.x);
    }
    EXPECT_EQ(vertical, std::vector<float>{40});
    EXPECT_EQ(narrow.all<ui2::DrawLineCmd>().size(), 3u);  // under the header, the column, between the rows
    auto texts = drawn_texts(narrow);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ORDER"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "PK,FK"), texts.end());

    diagram_test::Recording wide;
    diagram::render::draw_er_entity(wide.context, e, {0, 0, 300, 68}, {40, 60, 80, 120}, theme, {}, 0, {});
    texts = drawn_texts(wide);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "PK,FK"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "the key"), texts.end());

    ErEntity bare;
    bare.name = "EMPTY";
    diagram_test::Recording box;
    // Without attributes there is no table, so even the line under the header is left out.
    diagram::render::draw_er_entity(box.context, bare, {0, 0, 100, 32}, {}, theme, {}, 0, {});
    EXPECT_TRUE(box.all<ui2::DrawLineCmd>().empty());
}

TEST(ErMarkerKind, CardinalityCodes) {
    using diagram::render::MarkerKind;
    EXPECT_EQ(diagram::render::er_marker_kind(0), MarkerKind::ErExactlyOne);
    EXPECT_EQ(diagram::render::er_marker_kind(2), MarkerKind::ErZeroOrMore);
    EXPECT_EQ(diagram::render::er_marker_kind(3), MarkerKind::ErOneOrMore);
    EXPECT_EQ(diagram::render::er_marker_kind(4), MarkerKind::ErMany);
    EXPECT_FALSE(diagram::render::er_marker_kind(std::nullopt));
    EXPECT_FALSE(diagram::render::er_marker_kind(9));
}

// Holds the inputs of draw_er_diagram and what it fills, the recording and the label cache. Ids
// tie the parts together: ids maps an entity name to its node, rels maps an edge to its
// relationship's index. Add everything before calling draw.
struct ErScene {
    diagram::DiagramGraph graph;
    diagram::erdiag::ErDiagramModel model;
    diagram::layout::LayoutResult layout;
    diagram::render::ErNodeIds ids;
    diagram::render::ErRelationshipIndex rels;
    ErTheme theme;
    diagram::render::RenderCache labels;
    diagram_test::Recording rec;

    void entity(std::string name, std::uint32_t id, diagram::layout::NodeBox box, const std::string& fill) {
        ErEntity e;
        e.name = name;
        e.style = diagram::StyleDefinition{};
        e.style->fill = fill;
        model.entities.push_back(e);
        ids[name] = id;
        layout.nodes[id] = box;
    }
    void relation(std::uint32_t edge_id, std::string from, std::string to, std::vector<glm::vec2> route) {
        diagram::erdiag::ErRelationship r;
        r.first = from;
        r.second = to;
        r.label = "has";
        r.second_cardinality = 3;
        model.relationships.push_back(r);
        // Read after the push, so the index is that of the relationship just added: 0 for the
        // first. Before it, size() - 1 would wrap around on an empty vector.
        rels[edge_id] = model.relationships.size() - 1;
        diagram::DiagramEdge e;
        e.id = edge_id;
        graph.edges.push_back(e);
        layout.edge_routes[edge_id] = std::move(route);
    }
    void draw(diagram::render::VisibleArea visible = {}) {
        const diagram::render::ErDrawContext ctx{rec.context, layout, {}, 0, visible, nullptr};
        diagram::render::draw_er_diagram(ctx, graph, model, ids, rels, {}, theme, &labels);
    }
    // Returns the depth of the first filled box in exactly this colour, or -1 if there is none.
    // Channels of 00 and ff become 0.0 and 1.0, so the comparison is exact.
    int body_depth(const glm::vec4& fill) const {
        for (const auto* f : rec.all<ui2::FillRoundedRectCmd>()) {
            if (f->color == fill) return f->z;
        }
        return -1;
    }
};

TEST(DrawErDiagram, EntitiesStackByOrderValueAndKeepTheirBandWhenCulled) {
    ErScene s;
    s.entity("A", 1, {0, 0, 100, 50, 0}, "#ff0000");
    s.entity("B", 2, {0, 0, 100, 50, 0}, "#00ff00");
    s.entity("C", 3, {1000, 1000, 100, 50, 0}, "#0000ff");
    s.entity("D", 4, {20, 0, 100, 50, 0}, "#ffff00");
    // Each entity has a band of 32 depths, with its body 2 above the start. C lies outside the 500
    // by 500 area and is not drawn, yet it keeps its band: D stays at 3 * 32 + 2 = 98 and does not
    // drop to 66.
    s.draw({0, 0, 500, 500, true});
    EXPECT_EQ(s.body_depth({1, 0, 0, 1}), 2);
    EXPECT_EQ(s.body_depth({0, 1, 0, 1}), 32 + 2);
    EXPECT_EQ(s.body_depth({0, 0, 1, 1}), -1);
    EXPECT_EQ(s.body_depth({1, 1, 0, 1}), 96 + 2);
}

TEST(DrawErDiagram, RelationshipsNeedTwoPointsAndSelfLoopsGetNoSlot) {
    ErScene s;
    s.theme.spread_labels.enabled = 1;
    s.entity("A", 1, {0, 0, 100, 50, 0}, "#ff0000");
    s.entity("B", 2, {0, 200, 100, 50, 0}, "#00ff00");
    s.relation(10, "A", "B", {{50, 50}, {50, 200}});
    s.relation(11, "A", "A", {{100, 10}, {130, 10}, {130, 40}, {100, 40}});
    s.relation(12, "A", "B", {{50, 50}});
    s.draw();
    // Edge 11 is a self loop, so it is labelled without taking a slot. Edge 12 has a single point
    // and is skipped, label included.
    EXPECT_EQ(s.labels.labelled_edges, std::vector<std::uint32_t>{10});
    const auto texts = drawn_texts(s.rec);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "has"), 2);  // edges 10 and 11

    ErScene off;
    off.entity("A", 1, {0, 0, 100, 50, 0}, "#ff0000");
    off.relation(10, "A", "A", {{50, 50}, {50, 200}});
    off.draw();
    // Nothing enters the cache with spread_labels left at its default. Entity A has no attributes
    // and draws no lines itself, so the recorded line must belong to the relationship.
    EXPECT_TRUE(off.labels.labelled_edges.empty());
    EXPECT_FALSE(off.rec.all<ui2::DrawLineCmd>().empty());
}

// Three relationships between A and B (one running from B), side by side,
// and one between C and D.
TEST(StackedErLabelPoints, LabelsOfOnePairLineUpAlongTheirOwnRoutes) {
    diagram::layout::LayoutResult layout;
    layout.edge_routes[10] = {{42, 50}, {42, 200}};
    layout.edge_routes[11] = {{58, 200}, {58, 50}};
    layout.edge_routes[12] = {{50, 50}, {50, 200}};
    layout.edge_routes[13] = {{300, 50}, {300, 200}};
    // A self loop, then a route with one point; candidate 16 has neither label nor route. They get
    // no point and take no slot, or the stack would be off centre. Edge 13 has no other label in
    // its pair, so it needs no point either.
    layout.edge_routes[14] = {{100, 10}, {130, 10}, {130, 40}, {100, 40}};
    layout.edge_routes[15] = {{60, 50}};
    const std::vector<diagram::render::ErLabelCandidate> candidates{
        {10, "places", false, "A", "B"}, {11, "billed to", false, "B", "A"}, {12, "returns", false, "A", "B"},
        {13, "owns", false, "C", "D"},   {14, "refers", true, "A", "A"},     {15, "short", false, "A", "B"},
        {16, "", false, "A", "B"}};
    // Half a label's size: labels are 20 high, so centres lie 10 + 4 + 10 = 24 apart. The routes
    // run from y 50 to 200, which puts the middle label at 125 and the others at 101 and 149.
    const auto half = [](std::uint64_t, std::string_view) { return glm::vec2(20.0f, 10.0f); };
    const auto points = diagram::render::stacked_er_label_points(candidates, layout, {8, 8}, half, 4.0f);

    ASSERT_EQ(points.size(), 3u);
    std::vector<float> ys;
    // Edge 12 lies between 10 and 11 in x but comes third in the stack, which follows candidate
    // order and not position.
    for (const auto& [id, x] : {std::pair{10u, 42.0f}, std::pair{11u, 58.0f}, std::pair{12u, 50.0f}}) {
        ASSERT_TRUE(points.contains(id)) << id;
        EXPECT_FLOAT_EQ(points.at(id).x, x) << id;  // on its own route
        ys.push_back(points.at(id).y);
    }
    // In relationship order, 4 apart, centred on the routes' midpoints.
    EXPECT_FLOAT_EQ(ys[0], 125.0f - 24.0f);
    EXPECT_FLOAT_EQ(ys[1], 125.0f);
    EXPECT_FLOAT_EQ(ys[2], 125.0f + 24.0f);
}

TEST(DrawErDiagram, LabelsOfParallelRelationshipsDoNotOverlap) {
    for (const std::uint8_t spread : {0, 1}) {
        SCOPED_TRACE(spread ? "spread" : "not spread");
        ErScene s;
        s.theme.spread_labels.enabled = spread;
        s.entity("A", 1, {0, 0, 100, 50, 0}, "#ff0000");
        s.entity("B", 2, {0, 200, 100, 50, 0}, "#00ff00");
        // The two routes are 8 apart and share the midpoint y 125, so labels wider than 8 would
        // overlap if both were centred there.
        s.relation(10, "A", "B", {{46, 50}, {46, 200}});
        s.relation(11, "B", "A", {{54, 200}, {54, 50}});
        s.draw();
        std::vector<ui2::Rect> boxes;
        for (const auto* f : s.rec.all<ui2::FillRoundedRectCmd>()) {
            if (f->color == s.theme.edge_label_style.background) boxes.push_back(f->rect);
        }
        ASSERT_EQ(boxes.size(), 2u);
        const ui2::Rect& a = boxes[0];
        const ui2::Rect& b = boxes[1];
        const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                           b.y + b.height <= a.y;
        EXPECT_TRUE(apart);
    }
}

}  // namespace
