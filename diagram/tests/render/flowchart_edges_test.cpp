/*
 * Checks how flowchart edges are styled, split into parallel strokes, offset from their route and
 * labelled. The stroke tests build an edge with edge_with, draw it along a horizontal route
 * through draw_parallel, and look up the result with stroke_in. That lookup goes by colour, so the
 * base stroke and its extras need different ones. The style, offset and bend tests call the
 * renderer's functions directly and compare the returned values, without a recording.
 */
#include "diagram/render/flowchart_edges.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../support/recorded_drawing.hpp"
#include "diagram/graph.hpp"
#include "diagram/render/flowchart_renderer.hpp"

namespace {

using diagram::DiagramEdge;
using diagram::EdgeStroke;
using diagram::render::FlowchartRenderConfig;

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

// Without a line style has_line_style stays false and the stroke follows the style of its edge,
// which DashedStrokesWiden relies on.
EdgeStroke stroke(glm::vec4 c, std::optional<model::LineStyle> line = std::nullopt) {
    EdgeStroke s;
    for (int i = 0; i < 4; ++i) s.colour[i] = c[i];
    if (line) {
        s.line_style = *line;
        s.has_line_style = true;
    }
    return s;
}

DiagramEdge edge_with(std::vector<EdgeStroke> extras, model::LineStyle line = model::LineStyle::Solid) {
    DiagramEdge e;
    e.id = 1;
    e.from = 1;
    e.to = 2;
    e.arrow_end = model::Arrowhead::None;
    e.line_style = line;
    e.ensure_activity_info().strokes = std::move(extras);
    return e;
}

// NaN stands for "nothing drawn in this colour". Zero would not do, because a stroke in the middle
// of an odd number lies at y 0.
struct Stroke {
    float y = NAN;
    float width = 0.0f;
};

// The y and width of the recorded lines drawn in the colour.
Stroke stroke_in(const diagram_test::Recording& rec, const glm::vec4& color) {
    Stroke s;
    for (const auto* l : rec.all<ui2::DrawLineCmd>()) {
        if (l->color != color) continue;
        s.y = l->from.y;
        s.width = l->thickness;
        return s;
    }
    for (const auto* p : rec.all<ui2::DrawPathCmd>()) {
        if (p->style.stroke_color != color) continue;
        // Path points are local to the path, so the placement's scale and offset are applied to
        // make y comparable with that of a plain line.
        s.y = p->path.contours().front().points.front().y * p->placement.scale + p->placement.offset.y;
        s.width = p->style.stroke_width;
        return s;
    }
    return s;
}

void draw_parallel(diagram_test::Recording& rec, const DiagramEdge& e, const FlowchartRenderConfig& config) {
    const std::vector<glm::vec2> route{{0, 0}, {100, 0}};
    diagram::render::EdgeDrawStyle style = diagram::render::flowchart_edge_style(e, config, true, false);
    // The base stroke is recoloured after its style is computed, so that stroke_in can tell it
    // from the extras.
    style.stroke_color = kRed;
    diagram::render::draw_parallel_edge_strokes(rec.context, e, route.data(), route.size(), style, config, {}, 0);
}

TEST(ParallelEdgeStrokes, StrokesLieSymmetricallyAroundTheRoute) {
    FlowchartRenderConfig config;
    diagram_test::Recording rec;
    draw_parallel(rec, edge_with({stroke(kGreen), stroke(kBlue)}), config);
    // The base stroke comes first, on the positive side, and the extras follow towards the
    // negative side. Three strokes with a spacing of 2 lie at 2, 0 and -2. Below, a gap of 2
    // widens the spacing to 4, so two strokes lie at 2 and -2.
    EXPECT_FLOAT_EQ(stroke_in(rec, kRed).y, 2.0f);
    EXPECT_FLOAT_EQ(stroke_in(rec, kGreen).y, 0.0f);
    EXPECT_FLOAT_EQ(stroke_in(rec, kBlue).y, -2.0f);

    diagram_test::Recording gapped;
    config.stroke_gap = 2.0f;
    draw_parallel(gapped, edge_with({stroke(kGreen)}), config);
    EXPECT_FLOAT_EQ(stroke_in(gapped, kRed).y, 2.0f);
    EXPECT_FLOAT_EQ(stroke_in(gapped, kGreen).y, -2.0f);
}

TEST(ParallelEdgeStrokes, AnInvisibleExtraStrokeKeepsItsPlace) {
    diagram_test::Recording rec;
    draw_parallel(rec, edge_with({stroke(kGreen, model::LineStyle::Invisible)}), {});
    // The base stroke would lie at 0 if the invisible one were dropped from the count.
    EXPECT_FLOAT_EQ(stroke_in(rec, kRed).y, 1.0f);
    EXPECT_TRUE(std::isnan(stroke_in(rec, kGreen).y));
}

TEST(ParallelEdgeStrokes, DashedStrokesWiden) {
    FlowchartRenderConfig config;
    config.edge_width = 2.0f;
    struct Case {
        std::size_t extras;
        float gap;
        std::vector<float> factors;  // base stroke first
    };
    // Widths are factors of the edge width 2: three touching dashed strokes are 6, 6 and 4 wide,
    // while strokes with a gap, or a single one, are 3 wide.
    const Case cases[] = {
        {2, 0.0f, {3.0f, 3.0f, 2.0f}},
        {2, 1.0f, {1.5f, 1.5f, 1.5f}},
        {0, 0.0f, {1.5f}},
    };
    const glm::vec4 colours[] = {kRed, kGreen, kBlue};
    for (const Case& c : cases) {
        config.stroke_gap = c.gap;
        std::vector<EdgeStroke> extras;
        for (std::size_t i = 0; i < c.extras; ++i) extras.push_back(stroke(colours[i + 1]));
        diagram_test::Recording rec;
        draw_parallel(rec, edge_with(extras, model::LineStyle::Dashed), config);
        for (std::size_t i = 0; i < c.factors.size(); ++i) {
            EXPECT_FLOAT_EQ(stroke_in(rec, colours[i]).width, 2.0f * c.factors[i])
                << c.extras << " " << c.gap << " " << i;
        }
    }
}

TEST(OffsetRoute, CornersAreMitredAndADoubledBackPointMovesAlongTheSecondSegment) {
    std::vector<glm::vec2> out;
    const std::vector<glm::vec2> corner{{0, 0}, {10, 0}, {10, 10}};
    // A segment (dx, dy) is shifted towards (-dy, dx). The first moves to y 1 and the second to x
    // 9, and the corner goes where the shifted lines meet, at (9, 1).
    diagram::render::offset_route(corner.data(), corner.size(), 1.0f, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], glm::vec2(0, 1));
    EXPECT_FLOAT_EQ(out[1].x, 9.0f);
    EXPECT_FLOAT_EQ(out[1].y, 1.0f);
    EXPECT_EQ(out[2], glm::vec2(9, 10));

    const std::vector<glm::vec2> back{{0, 0}, {10, 0}, {0, 0}};
    // The two segments point in opposite directions, so their shifted lines never meet and there
    // is no mitre. The return segment's normal (0, -1) decides. The vector out still holds the
    // previous result, which the call has to replace.
    diagram::render::offset_route(back.data(), back.size(), 1.0f, out);
    EXPECT_FLOAT_EQ(out[1].x, 10.0f);
    EXPECT_FLOAT_EQ(out[1].y, -1.0f);

    // The repeated point makes a segment of length zero, which has no direction; normalising it
    // would give NaN.
    const std::vector<glm::vec2> repeated{{0, 0}, {0, 0}, {10, 0}};
    diagram::render::offset_route(repeated.data(), repeated.size(), 2.0f, out);
    for (glm::vec2 p : out) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(FlowchartEdgeStyle, StateColourWidthOpacityAndMarkers) {
    FlowchartRenderConfig config;
    config.interaction.hover_color = kGreen;
    config.interaction.selection_color = kBlue;
    config.interaction.selection_stroke_width = 5.0f;
    DiagramEdge e = edge_with({});
    e.id = 9;
    e.line_style = model::LineStyle::Thick;
    e.arrow_end = model::Arrowhead::Open;
    e.style.stroke_opacity = 0.5f;
    e.color = kRed;

    auto style = diagram::render::flowchart_edge_style(e, config, true, false);
    EXPECT_EQ(style.stroke_color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(style.line_width, config.edge_width * config.thick_factor);
    EXPECT_FLOAT_EQ(style.marker_fill.a, 0.5f);
    ASSERT_TRUE(style.end_marker.present);
    EXPECT_EQ(style.end_marker.width, 6.0f);
    EXPECT_EQ(style.end_marker.length, 8.0f);
    EXPECT_FALSE(style.start_marker.present);

    config.interaction.hovered_id = 9;
    style = diagram::render::flowchart_edge_style(e, config, true, false);
    // Hovering replaces the colour alone: the edge's opacity of 0.5 and its thick width remain.
    EXPECT_EQ(style.stroke_color, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_FLOAT_EQ(style.line_width, config.edge_width * config.thick_factor);

    // Hover is cleared first so that the selection alone decides. Unlike hover, it also replaces
    // the width.
    config.interaction.hovered_id = 0;
    config.interaction.first_selected_id = 9;
    style = diagram::render::flowchart_edge_style(e, config, false, false);
    EXPECT_EQ(style.stroke_color, glm::vec4(0, 0, 1, 0.5f));
    EXPECT_FLOAT_EQ(style.line_width, 5.0f);
    EXPECT_FALSE(style.end_marker.present);  // no target arrow wanted

    // A crow's foot at the source becomes the start marker. The last argument, now true, asks for
    // the middle marker.
    e.ensure_activity_info().crow_foot_from = diagram::CrowFoot::OneOrMore;
    style = diagram::render::flowchart_edge_style(e, config, true, true);
    EXPECT_EQ(style.start_marker.variant, 1);
    EXPECT_EQ(style.start_marker.width, config.arrow_width);
    EXPECT_TRUE(style.middle_marker.present);
}

TEST(FlowchartEdgeStyle, AnimatedDashOffsetFollowsTheClock) {
    FlowchartRenderConfig config;
    config.animation_clock = 5.0;
    DiagramEdge e = edge_with({});
    e.animation = 2.0;
    e.dash_offset = 10.0;
    EXPECT_DOUBLE_EQ(diagram::render::flowchart_edge_style(e, config, true, false).dash_offset, 5.0);
    // With no animation the offset is 0, although the clock and the edge's dash offset are both
    // set.
    e.animation = 0.0;
    EXPECT_DOUBLE_EQ(diagram::render::flowchart_edge_style(e, config, true, false).dash_offset, 0.0);
}

TEST(RouteBends, StraightRoutesDoNot) {
    const std::vector<glm::vec2> straight{{0, 0}, {5, 0}, {10, 0}};
    const std::vector<glm::vec2> bent{{0, 0}, {5, 0}, {5, 10}};
    EXPECT_FALSE(diagram::render::route_bends(straight.data(), straight.size()));
    EXPECT_TRUE(diagram::render::route_bends(bent.data(), bent.size()));
}

// The centre of the label box drawn in the label background colour.
std::optional<glm::vec2> label_centre(const diagram_test::Recording& rec, const glm::vec4& background) {
    for (const auto* f : rec.all<ui2::FillRoundedRectCmd>()) {
        if (f->color == background) return glm::vec2(f->rect.x + f->rect.width / 2, f->rect.y + f->rect.height / 2);
    }
    return std::nullopt;
}

TEST(FlowchartEdgeLabel, CurvedEdgesAndSelfLoopsPlaceTheirLabel) {
    FlowchartRenderConfig config;
    const glm::vec4 bg = config.edge_label_style.background;
    DiagramEdge e = edge_with({});
    e.label = "x";
    // The route is 200 long, so its midpoint is exactly the corner (100, 0). A basis curve passes
    // inside that corner, and the label has to follow the curve.
    const std::vector<glm::vec2> route{{0, 0}, {100, 0}, {100, 100}};

    diagram_test::Recording straight;
    diagram::render::draw_flowchart_edge_label(straight.context, e, route.data(), route.size(), config, {}, 0, nullptr);
    const auto at_corner = label_centre(straight, bg);
    ASSERT_TRUE(at_corner);
    EXPECT_NEAR(at_corner->x, 100.0f, 0.01f);
    EXPECT_NEAR(at_corner->y, 0.0f, 0.01f);

    e.interpolate = "basis";
    diagram_test::Recording curved;
    diagram::render::draw_flowchart_edge_label(curved.context, e, route.data(), route.size(), config, {}, 0, nullptr);
    const auto on_curve = label_centre(curved, bg);
    ASSERT_TRUE(on_curve);
    EXPECT_LT(on_curve->x, 99.0f);  // the curve cuts the corner
    EXPECT_GT(on_curve->y, 1.0f);

    e.interpolate.clear();
    // Equal ends make the edge a self loop. Its label goes above the loop, at the centre x 25 and
    // 8 over the top edge at 20, and not to the route's midpoint (40, 35).
    e.to = e.from;
    const std::vector<glm::vec2> loop{{10, 20}, {40, 20}, {40, 50}, {10, 50}};
    diagram_test::Recording self;
    diagram::render::draw_flowchart_edge_label(self.context, e, loop.data(), loop.size(), config, {}, 0, nullptr);
    const auto above = label_centre(self, bg);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->x, 25.0f, 0.01f);
    EXPECT_NEAR(above->y, 12.0f, 0.01f);

    diagram_test::Recording none;
    e.label.clear();
    diagram::render::draw_flowchart_edge_label(none.context, e, loop.data(), loop.size(), config, {}, 0, nullptr);
    EXPECT_EQ(none.size(), 0u);
}

}  // namespace
