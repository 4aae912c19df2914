/*
 * Checks C4 drawing by recording the draw commands and then looking at the texts, shapes, colours
 * and layers among them. The earlier tests call the paint, margin and single-item functions on
 * their own. The later ones mostly use C4Scene, which sets up a small model, a hand-made layout
 * and the id maps that join the two, and passes them to render_c4_diagram. A test changes the
 * scene before it draws, and clears the recording before drawing again so that only the new
 * commands are examined. The legend and label tests compare computed rectangles and draw nothing.
 */
#include "diagram/render/c4_render.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/recorded_drawing.hpp"

using namespace diagram::render;
using diagram::c4::C4Boundary;
using diagram::c4::C4BoxStyle;
using diagram::c4::C4DiagramModel;
using diagram::c4::C4Element;
using diagram::c4::C4Relationship;
using diagram::c4::C4Visibility;
using structure::C4BoundaryKind;
using structure::C4ElementKind;
using diagram_test::Recording;

namespace {

// Collects each recorded text with its layer, in command order. The lines of a text block are
// joined with nothing between them, so a wrapped text loses its break.
std::vector<std::pair<std::string, int>> texts(const Recording& rec) {
    std::vector<std::pair<std::string, int>> out;
    for (const ui2::DrawCommand& c : rec.list.commands) {
        std::visit(
            [&](const auto& cmd) {
                using T = std::decay_t<decltype(cmd)>;
                // The choice is made at compile time because the command types have different
                // members: a block has lines, the other two have text, and the remaining types are
                // passed over.
                if constexpr (std::is_same_v<T, ui2::TextBlockCmd>) {
                    std::string joined;
                    for (const std::string& line : cmd.lines) joined += line;
                    out.emplace_back(joined, cmd.z);
                } else if constexpr (std::is_same_v<T, ui2::DrawTextCmd> || std::is_same_v<T, ui2::TextInRectCmd>) {
                    out.emplace_back(cmd.text, cmd.z);
                }
            },
            c);
    }
    return out;
}

// Matches the whole text of one command, so a part of a longer text does not count as drawn.
bool drew_text(const Recording& rec, std::string_view text) {
    const auto all = texts(rec);
    return std::any_of(all.begin(), all.end(), [&](const auto& t) { return t.first == text; });
}

C4Element element(std::string alias, C4ElementKind kind, std::string parent = {}) {
    C4Element e;
    e.alias = std::move(alias);
    e.kind = kind;
    e.parent = std::move(parent);
    return e;
}

C4Boundary boundary(std::string alias, C4BoundaryKind kind, std::string parent = {}) {
    C4Boundary b;
    b.alias = std::move(alias);
    // Reads b.alias, not the parameter, which has been moved from by this point.
    b.label = b.alias + " label";
    b.kind = kind;
    b.parent = std::move(parent);
    return b;
}

TEST(ResolveC4ElementPaint, KindColoursHeaderStylesAndStyleChanges) {
    const C4RenderConfig config;
    const C4Element container = element("c", C4ElementKind::Container);
    // With no style of its own, the box takes its fill from the element kind and its border from
    // the config.
    C4ElementPaint p = resolve_c4_element_paint({}, container, C4BoxStyle::Default, config);
    EXPECT_EQ(p.fill, glm::vec4(0.102f, 0.427f, 0.722f, 1));
    EXPECT_EQ(p.border_color, config.element_border);
    EXPECT_EQ(p.corner_radius, 4.0f);
    EXPECT_FALSE(p.text_color_set);

    // The new style turns the colours round: the fill is white, and the kind's colour goes to the
    // border and the text.
    p = resolve_c4_element_paint({}, container, C4BoxStyle::NewStyle, config);
    EXPECT_EQ(p.fill, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(p.border_color, glm::vec4(0.102f, 0.427f, 0.722f, 1));
    EXPECT_EQ(p.text_color, p.border_color);
    EXPECT_EQ(p.corner_radius, 12.5f);

    struct Case {
        glm::vec4 fill;
        glm::vec4 text;
    };
    // A fill from the style also picks the text colour by contrast: near-black on yellow, white on
    // dark blue. It is then marked as set, although the style named no text colour.
    for (const Case& c : {Case{{1, 1, 0, 1}, {0.1f, 0.1f, 0.1f, 1}}, Case{{0, 0, 0.5f, 1}, {1, 1, 1, 1}}}) {
        diagram::c4::C4ElementRenderStyle s;
        s.fill = c.fill;
        p = resolve_c4_element_paint(s, container, C4BoxStyle::Default, config);
        EXPECT_EQ(p.text_color, c.text);
        EXPECT_TRUE(p.text_color_set);
    }
    // The element's own sharp shape wins over the diagram-wide Rounded style, which would
    // otherwise give 12.5.
    diagram::c4::C4ElementRenderStyle square;
    square.shape = diagram::c4::C4BoxShape::sharp;
    EXPECT_EQ(resolve_c4_element_paint(square, container, C4BoxStyle::Rounded, config).corner_radius, 0.0f);
    EXPECT_EQ(resolve_c4_element_paint({}, container, C4BoxStyle::Rounded, config).corner_radius, 12.5f);
    // A kind outside the enum's known values falls back to the system fill.
    const C4Element unknown = element("x", static_cast<C4ElementKind>(200));
    EXPECT_EQ(resolve_c4_element_paint({}, unknown, C4BoxStyle::Default, config).fill, config.system_fill);
}

TEST(ResolveC4BoundaryPaint, DeploymentShadesByDepthAndInvisibleFillIgnored) {
    const C4RenderConfig config;
    struct Case {
        C4BoundaryKind kind;
        std::int32_t depth;
        glm::vec4 fill;
    };
    // Depths 3 and 7 share one shade, so nesting deeper than 3 does not need further colours, and
    // depth 0 has a lighter one. A plain system boundary has no fill at all.
    const Case cases[] = {
        {C4BoundaryKind::DeploymentNode, 3, {0.812f, 0.843f, 0.894f, 1}},
        {C4BoundaryKind::DeploymentNode, 7, {0.812f, 0.843f, 0.894f, 1}},
        {C4BoundaryKind::DeploymentNode, 0, {0.91f, 0.925f, 0.957f, 1}},
        {C4BoundaryKind::DeploymentNodeExt, 1, {0.918f, 0.918f, 0.918f, 1}},
        {C4BoundaryKind::System, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve_c4_boundary_paint({}, c.kind, c.depth, config).fill, c.fill) << int(c.kind) << c.depth;
    }
    // A fill with zero alpha is nothing to contrast with, so it must not choose a text colour the
    // way a visible fill does.
    diagram::c4::C4ElementRenderStyle clear;
    clear.fill = glm::vec4(0.0f);
    const C4BoundaryPaint p = resolve_c4_boundary_paint(clear, C4BoundaryKind::System, 1, config);
    EXPECT_EQ(p.fill.a, 0.0f);
    EXPECT_FALSE(p.text_color_set);
}

TEST(DrawC4Boundary, OutlineByLineStyleAndTypeLine) {
    struct Case {
        diagram::c4::C4LineStyle line_style;
        int dashed;     // stroke_dashed_rect calls
        int solid;      // stroke_rounded_rect calls
        float dash;
    };
    using diagram::c4::C4LineStyle;
    // An unset style is drawn dashed with a dash of 8, and dotted uses the same command with a
    // dash of 2. A value outside the enum draws no outline of either kind, yet the label and type
    // line checked below still appear.
    const Case cases[] = {{C4LineStyle::unset, 1, 0, 8},
                          {C4LineStyle::solid, 0, 1, 0},
                          {C4LineStyle::dotted, 1, 0, 2},
                          {static_cast<C4LineStyle>(7), 0, 0, 0}};
    const C4RenderConfig config;
    const C4DiagramModel model;
    const C4Boundary system = boundary("b", C4BoundaryKind::System);
    for (const Case& c : cases) {
        Recording rec;
        diagram::c4::C4ElementRenderStyle style;
        style.line = c.line_style;
        draw_c4_boundary(rec.context, model, system, style, 1, nullptr, {0, 0}, {200, 100}, false, config,
                         RenderViewport{}, 0);
        const auto dashed = rec.all<ui2::StrokeDashedRectCmd>();
        EXPECT_EQ(static_cast<int>(dashed.size()), c.dashed) << static_cast<int>(c.line_style);
        EXPECT_EQ(static_cast<int>(rec.all<ui2::StrokeRoundedRectCmd>().size()), c.solid) << static_cast<int>(c.line_style);
        if (!dashed.empty()) {
            EXPECT_EQ(dashed[0]->dash_length, c.dash);
            EXPECT_EQ(dashed[0]->color, config.boundary_border);
        }
        EXPECT_TRUE(drew_text(rec, "[System]"));
        EXPECT_TRUE(drew_text(rec, "b label"));
    }
    // Too narrow for a title: 30 - 12 - 20 leaves nothing.
    Recording narrow;
    draw_c4_boundary(narrow.context, model, system, {}, 1, nullptr, {0, 0}, {30, 100}, false, config,
                     RenderViewport{}, 0);
    EXPECT_TRUE(texts(narrow).empty());
}

TEST(DrawC4Boundary, EmptyDeploymentNodeShowsItsStereotype) {
    C4DiagramModel model;
    // The stereotype is expected under PlantUML notation, so the model's notation has to be set
    // before drawing.
    model.notation = diagram::c4::C4Notation::PlantUml;
    Recording rec;
    const C4Boundary node = boundary("n", C4BoundaryKind::DeploymentNode);
    draw_c4_boundary(rec.context, model, node, {}, 1, nullptr, {0, 0}, {200, 200}, true, C4RenderConfig{},
                     RenderViewport{}, 0);
    // The escaped bytes are the UTF-8 form of the guillemets around the word node.
    EXPECT_TRUE(drew_text(rec, "\xC2\xABnode\xC2\xBB"));
    EXPECT_TRUE(drew_text(rec, "[Deployment Node]"));
}

TEST(DrawC4Element, PersonHeadAndBody) {
    Recording rec;
    const C4Element person = element("p", C4ElementKind::Person);
    const diagram::NodeShapeGeometry shape = draw_c4_element(rec.context, C4DiagramModel{}, person, {}, {}, {0, 0},
                                                    {100, 120}, C4RenderConfig{}, RenderViewport{}, 0);
    // The head takes the top 40 of the 120 units and the body the 80 below. The returned box
    // covers the body alone, not the full rectangle that was passed in.
    EXPECT_EQ(shape.box, (ui2::Rect{0, 40, 100, 80}));
    const auto heads = rec.all<ui2::FillCircleCmd>();
    ASSERT_EQ(heads.size(), 1u);
    // Centred across the width, 100 / 2 = 50. A radius of 20 makes the head reach from y 0 down to
    // the body's top at 40.
    EXPECT_EQ(heads[0]->center, glm::vec2(50, 20));
    EXPECT_EQ(heads[0]->radius, 20.0f);
}

// The pair holds the margin at the start and then at the end, and an end without an arrowhead gets
// 0. When an arrow spec is present its heads decide: with only head_start filled the result is (8,
// 0), though the same relationship without a spec would give (0, 8).
TEST(C4ArrowEndMargins, ByDirectionAndArrowSpec) {
    C4Relationship forward, back, both, spec;
    back.variant = structure::C4RelationDirection::BackNeighbor;
    both.bidirectional = true;
    spec.arrow.emplace();
    spec.arrow->head_start = model::Arrowhead::Filled;
    EXPECT_EQ(c4_arrow_end_margins(forward, 8), std::make_pair(0.0f, 8.0f));
    EXPECT_EQ(c4_arrow_end_margins(back, 8), std::make_pair(8.0f, 0.0f));
    EXPECT_EQ(c4_arrow_end_margins(both, 8), std::make_pair(8.0f, 8.0f));
    EXPECT_EQ(c4_arrow_end_margins(spec, 8), std::make_pair(8.0f, 0.0f));
}

TEST(DrawC4Relationship, WidthsStepNumberAndTechnologyLine) {
    const C4DiagramModel model;
    C4RenderConfig config;
    const std::vector<glm::vec2> route = {{0, 0}, {200, 0}};
    // Finds the thickness of the relationship's own line, which lies on layer 3. The route may be
    // recorded as a single line or as a polyline, so both are searched; 0 means that neither was
    // found.
    const auto line_width = [](const Recording& rec) {
        float w = 0.0f;
        for (const ui2::DrawLineCmd* l : rec.all<ui2::DrawLineCmd>()) if (l->z == 3) w = l->thickness;
        for (const ui2::PolylineCmd* p : rec.all<ui2::PolylineCmd>()) if (p->z == 3) w = p->thickness;
        return w;
    };
    C4Relationship r;
    r.label = "calls";
    r.techn = "HTTP";
    diagram::c4::C4RelRenderStyle thick;
    thick.bold = true;
    Recording rec;
    diagram::c4::C4RelationshipLabel label;
    label.width = 80;
    label.height = 30;
    label.step = 3;
    // Width reserved at the label's left for the step number.
    label.inset = 20;
    draw_c4_relationship(rec.context, model, r, thick, 5, route, label, config, RenderViewport{}, 0, 100, nullptr);
    EXPECT_FLOAT_EQ(line_width(rec), 3.0f);
    EXPECT_TRUE(drew_text(rec, "3"));
    EXPECT_TRUE(drew_text(rec, "calls"));
    EXPECT_TRUE(drew_text(rec, "[HTTP]"));
    const auto circles = rec.all<ui2::FillCircleCmd>();
    // The label is 80 wide, so its left edge is at 96 - 40 = 56. The circle sits in the middle of
    // the 20 wide inset, 10 further on, at x 66.
    ASSERT_EQ(circles.size(), 1u);
    // The label sits mid-way between the start and the arrowhead's margin: x 96.
    EXPECT_EQ(circles[0]->center, glm::vec2(96 - 40 + 10, 0));

    // Hovered: the hover colour at the normal width, thick or not.
    config.interaction.hovered_id = 5;
    // The style is now both bold and 4 thick, and hovering still brings the line to 1.5, because
    // the hovered id equals the edge id 5 passed to the call.
    thick.thickness = 4;
    rec.clear();
    draw_c4_relationship(rec.context, model, r, thick, 5, route, label, config, RenderViewport{}, 0, 100, nullptr);
    EXPECT_FLOAT_EQ(line_width(rec), 1.5f);

    // A technology without a label draws nothing after the step number.
    r.label.clear();
    rec.clear();
    // Edge id 6 differs from the hovered id, so this draw is an ordinary one with an empty style.
    draw_c4_relationship(rec.context, model, r, {}, 6, route, label, config, RenderViewport{}, 0, 100, nullptr);
    EXPECT_FALSE(drew_text(rec, "[HTTP]"));
    EXPECT_TRUE(drew_text(rec, "3"));
}

// Boundary outer holds inner, which holds element a; b is at top level and
// related to a by edge 10.
struct C4Scene {
    C4DiagramModel model;
    diagram::layout::LayoutResult layout;
    diagram::c4::C4RenderStyles styles;
    C4IdMap node_ids;
    C4IdMap group_ids;
    C4RenderConfig config;
    // Kept between draws of one scene, so a second draw meets whatever state the first one left
    // here.
    ViewRenderState view;

    C4Scene() {
        model.boundaries = {boundary("outer", C4BoundaryKind::System),
                            boundary("inner", C4BoundaryKind::Generic, "outer")};
        model.elements = {element("a", C4ElementKind::System, "inner"), element("b", C4ElementKind::System)};
        C4Relationship r;
        r.from = "b";
        r.to = "a";
        r.label = "uses";
        model.relationships = {r};
        // Boundaries and elements are numbered separately: id 1 is outer among the groups and a
        // among the nodes. A lookup must therefore use the map that belongs to the kind of item.
        group_ids = {{"outer", 1}, {"inner", 2}};
        layout.subgraph_boxes[1] = {0, 0, 400, 300};
        layout.subgraph_boxes[2] = {20, 40, 300, 200};
        node_ids = {{"a", 1}, {"b", 2}};
        layout.nodes[1] = {40, 80, 100, 60, 0};
        layout.nodes[2] = {500, 80, 100, 60, 0};
        // Runs from the middle of b's left side, y 80 + 30 = 110, to the middle of a's right side,
        // x 40 + 100 = 140.
        layout.edge_routes[10] = {{500, 110}, {140, 110}};
        // Indexed like model.relationships: entry 0 holds the edge id of the first relationship.
        layout.c4_edge_of_relationship = {10};
        layout.c4_boundary_parent = {{"inner", "outer"}, {"a", "inner"}};
        layout.c4_element_parent = {{"a", "inner"}, {"b", ""}};
        layout.c4_boundary_elements = {{"outer", {"inner"}}, {"inner", {"a"}}};
        layout.c4_element_layouts["a"].blocks[0].lines = {"A"};
        layout.c4_element_layouts["a"].blocks[0].font_size = 12;
        layout.c4_element_layouts["a"].blocks[0].height = 16;
        layout.c4_element_layouts["a"].blocks[1].font_size = 12;
        // Copies a's finished blocks and then replaces the text, so this has to come after a's
        // blocks are filled in.
        layout.c4_element_layouts["b"] = layout.c4_element_layouts["a"];
        layout.c4_element_layouts["b"].blocks[0].lines = {"B"};
    }

    // A null collapsed set means that no boundary is collapsed.
    void draw(Recording& rec, const std::unordered_set<std::string>* collapsed = nullptr,
              RenderViewport viewport = {}) {
        RenderArgs args{rec.context, layout, viewport, 0, {}, nullptr, &view};
        render_c4_diagram(args, model, styles, node_ids, group_ids, config, collapsed, nullptr);
    }
};

// Element texts follow the view: panned and zoomed, each block lies in its
// element's drawn box.
TEST(RenderC4Diagram, ElementTextsAreDrawnInTheViewOfTheirBox) {
    C4Scene s;
    RenderViewport viewport;
    viewport.zoom = 2.0f;
    viewport.offset = {30.0f, -20.0f};
    Recording rec;
    s.draw(rec, nullptr, viewport);
    bool seen = false;
    for (const ui2::TextBlockCmd* t : rec.all<ui2::TextBlockCmd>()) {
        if (t->lines != std::vector<std::string>{"B"}) continue;
        seen = true;
        const diagram::layout::NodeBox& box = s.layout.nodes[2];
        // A point on screen is its layout position times the zoom plus the offset. The box centre
        // is x 550, so the text must be centred at 550 * 2 + 30 = 1130, and it must lie between y
        // 140 and 260.
        EXPECT_NEAR(t->rect.x + t->rect.width / 2, (box.x + box.width / 2) * 2.0f + 30.0f, 0.5f);
        EXPECT_GE(t->rect.y, box.y * 2.0f - 20.0f);
        EXPECT_LE(t->rect.y + t->rect.height, (box.y + box.height) * 2.0f - 20.0f);
    }
    // Without this the test would pass when b's text was never drawn, as the checks in the loop
    // would not run.
    EXPECT_TRUE(seen);
}

TEST(RenderC4Diagram, CollapsedBoundaryHidesItsContentsAndTheirRelationships) {
    C4Scene s;
    Recording rec;
    s.draw(rec);
    EXPECT_TRUE(drew_text(rec, "inner label"));
    EXPECT_TRUE(drew_text(rec, "A"));
    EXPECT_TRUE(drew_text(rec, "uses"));
    // Only outer is named, yet a disappears too although it sits two levels down. The relationship
    // goes with it because one of its ends is hidden, while b lies outside and stays.
    const std::unordered_set<std::string> collapsed{"outer"};
    rec.clear();
    s.draw(rec, &collapsed);
    EXPECT_TRUE(drew_text(rec, "outer label"));
    EXPECT_FALSE(drew_text(rec, "inner label"));
    EXPECT_FALSE(drew_text(rec, "A"));
    EXPECT_FALSE(drew_text(rec, "uses"));
    EXPECT_TRUE(drew_text(rec, "B"));
    // The collapsed boundary's toggle shows a plus: two sign strokes, on the
    // layer above the toggle.
    std::size_t strokes = 0;
    for (const ui2::DrawLineCmd* l : rec.all<ui2::DrawLineCmd>()) strokes += l->z == 3;
    EXPECT_EQ(strokes, 2u);
}

TEST(RenderC4Diagram, DrawsTheModelsEffectiveStyles) {
    C4Scene s;
    s.model.notation = diagram::c4::C4Notation::PlantUml;
    s.model.plantuml.emplace();
    diagram::c4::C4TagStyle& tag = s.model.plantuml->tag_styles.emplace_back();
    tag.name = "hot";
    // Written without # here and with it on the element below; both forms must be understood.
    tag.style.bg_color = "ff0000";
    s.model.elements[1].tags = "hot";
    s.model.elements[0].style.bg_color = "#00ff00";
    // The renderer reads its styles from this collected copy, so it has to be made after the tag
    // and element colours are set.
    s.styles = diagram::c4::collect_render_styles(s.model);
    Recording rec;
    s.draw(rec);
    const auto filled = [&](glm::vec4 color) {
        for (const ui2::FillRoundedRectCmd* f : rec.all<ui2::FillRoundedRectCmd>())
            if (f->color == color) return true;
        return false;
    };
    EXPECT_TRUE(filled({1, 0, 0, 1}));  // b's tag
    EXPECT_TRUE(filled({0, 1, 0, 1}));  // a's own style
}

TEST(RenderC4Diagram, BoundaryDescriptionsComeFromTheLayoutsHeaders) {
    C4Scene s;
    auto& header = s.layout.c4_boundary_layouts["outer"];
    header.text.lines = {"about outer"};
    header.text.font_size = 12;
    header.text.height = 15;
    header.header_height = 45;
    // A header can have a height without any text, and it must then be drawn without a
    // description.
    s.layout.c4_boundary_layouts["inner"].header_height = 30;  // measured, but without text
    Recording rec;
    s.draw(rec);
    EXPECT_TRUE(drew_text(rec, "about outer"));
    // With no measured header the description is dropped, but the label does not depend on it and
    // is still drawn.
    s.layout.c4_boundary_layouts.clear();
    rec.clear();
    s.draw(rec);
    EXPECT_FALSE(drew_text(rec, "about outer"));
    EXPECT_TRUE(drew_text(rec, "outer label"));
}

TEST(RenderC4Diagram, ElementBandsFollowOrderValuesAndTheirChange) {
    C4Scene s;
    s.layout.nodes[1].z_order = 5;
    s.layout.nodes[2].z_order = -3;
    // Gives the layer of the first command with this text, or -1 if it was not drawn.
    const auto layer_of = [](const Recording& rec, std::string_view text) {
        for (const auto& [t, z] : texts(rec)) if (t == text) return z;
        return -1;
    };
    Recording rec;
    s.draw(rec);
    // Elements are stacked by the rank of their order value, not by the value itself: -3 is the
    // lower of the two and lands on layer 9, and 5 lands on 41.
    EXPECT_EQ(layer_of(rec, "B"), 9);
    EXPECT_EQ(layer_of(rec, "A"), 41);
    // Now a, at -9, is below b, at -3. The layers swap and keep the same two numbers, so the order
    // left from the first draw must not be reused.
    s.layout.nodes[1].z_order = -9;
    rec.clear();
    s.draw(rec);
    EXPECT_EQ(layer_of(rec, "A"), 9);
    EXPECT_EQ(layer_of(rec, "B"), 41);
}

TEST(RenderC4Diagram, RelationshipsPastTheEdgeListAreNotDrawn) {
    C4Scene s;
    // The second relationship has no entry in c4_edge_of_relationship, which still holds one id.
    // It has to be skipped rather than looked up past the end of that list.
    s.model.relationships.push_back(s.model.relationships[0]);
    s.model.relationships[1].label = "later";
    Recording rec;
    s.draw(rec);
    EXPECT_TRUE(drew_text(rec, "uses"));
    EXPECT_FALSE(drew_text(rec, "later"));
}

TEST(RenderC4Diagram, NoteWithoutIdIsFoundByItsIndex) {
    C4Scene s;
    s.model.plantuml.emplace();
    s.model.plantuml->notes.push_back({});
    s.model.plantuml->notes[0].text = "remember";
    s.model.plantuml->notes[0].target = "b";
    // A note with no id is looked up under a name made from its position in the notes list, so
    // this key has to match index 0.
    s.node_ids["__c4_note_0"] = 3;
    s.layout.nodes[3] = {700, 0, 80, 40, 0};
    Recording rec;
    s.draw(rec);
    EXPECT_TRUE(drew_text(rec, "remember"));
    // The lookup covers boundaries as well as nodes: inner is found through the group ids, at x
    // 20. An unknown name gives an empty result.
    EXPECT_EQ(find_c4_item_box("inner", s.layout, s.node_ids, s.group_ids)->x, 20);
    EXPECT_FALSE(find_c4_item_box("nobody", s.layout, s.node_ids, s.group_ids));
}

TEST(C4Legend, PlacementAndBounds) {
    std::vector<diagram::c4::C4LegendEntry> entries(3);
    for (auto& e : entries) e.label = "x";
    const ui2::Rect diagram_bounds{0, 0, 400, 200};
    const DecorationStyle style;
    const C4LegendLayout shown = layout_c4_legend(entries, diagram_bounds, C4Visibility::show, false, style);
    ASSERT_TRUE(shown.laid_out);
    EXPECT_EQ(shown.rect.height, 66);
    // The legend starts 12 below the diagram's bottom edge at 200. Its own height of 66 then
    // brings the total bounds to 212 + 66 = 278.
    EXPECT_EQ(shown.rect.y, 212);
    EXPECT_EQ(shown.rect.x + shown.rect.width, 400);  // right-aligned
    EXPECT_EQ(shown.bounds.height, 278);
    const C4LegendLayout centred = layout_c4_legend(entries, diagram_bounds, C4Visibility::unset, true, style);
    EXPECT_FLOAT_EQ(centred.rect.x + centred.rect.width * 0.5f, 200);
    const C4LegendLayout hidden = layout_c4_legend(entries, diagram_bounds, C4Visibility::hide, false, style);
    EXPECT_FALSE(hidden.laid_out);
    // A hidden legend adds neither its height nor the gap above it.
    EXPECT_EQ(hidden.bounds.height, 200);

    // Wider than the diagram and centred: the bounds grow on both sides.
    entries[0].label = std::string(200, 'W');
    const C4LegendLayout wide = layout_c4_legend(entries, {0, 0, 40, 40}, C4Visibility::unset, true, style);
    EXPECT_LT(wide.bounds.x, 0);
    EXPECT_GT(wide.bounds.x + wide.bounds.width, 40);

    // A default model adds no legend, so the bounds come back unchanged.
    C4DiagramModel mermaid;
    EXPECT_EQ(c4_bounds_with_legend(mermaid, diagram_bounds).height, 200);
}

TEST(C4BoundsWithRelationshipLabels, PlacedFixedAndRouted) {
    C4Scene s;
    s.layout.c4_relationship_labels[10].width = 100;
    s.layout.c4_relationship_labels[10].height = 20;
    PlacedEdgeLabels placed;
    placed[10] = {-30, 50, 50, 10};
    const ui2::Rect start{0, 0, 400, 300};
    // The placed label is centred at x -30 and is 100 wide, so its left edge, -30 - 50 = -80,
    // becomes the new left bound.
    EXPECT_EQ(c4_bounds_with_relationship_labels(start, s.model, s.layout, placed).x, -80);
    // Not placed, no fixed point: at the middle of the route (320, 110).
    const ui2::Rect routed = c4_bounds_with_relationship_labels(start, s.model, s.layout, {});
    // Around x 320 the label covers 270 to 370, which is already inside the bounds, so nothing
    // grows.
    EXPECT_EQ(routed.x, 0);
    EXPECT_EQ(routed.width, 400);
    // With neither a placement nor a route there is no position for the label, and it is left out
    // of the bounds.
    s.layout.edge_routes.clear();
    EXPECT_EQ(c4_bounds_with_relationship_labels(start, s.model, s.layout, {}).width, 400);
}

}  // namespace
