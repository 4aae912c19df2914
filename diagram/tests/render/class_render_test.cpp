/*
 * Draws small class diagrams into a recorder and checks the resulting commands by text, layer and
 * geometry. A scene object owns the model, graph, layout and lookup tables, which must agree on
 * names and ids, and passes them to the renderer; tests change the scene between draws to see what
 * follows. The recorder keeps adding commands until it is cleared, while the view state lives on
 * in the scene from one draw to the next. The last tests call the group, route and bounds
 * functions directly.
 */
#include "diagram/render/class_render.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>

#include "../support/recorded_drawing.hpp"
#include "diagram/classdiag/class_styles.hpp"

using namespace diagram::render;
using diagram::DiagramEdge;
using diagram::DiagramGraph;
using diagram::DiagramNode;
using diagram::DiagramSubgraph;
using diagram::classdiag::ClassDiagramModel;
using diagram::classdiag::ClassInfo;
using diagram::classdiag::ClassNote;
using diagram::classdiag::ClassRelation;
using diagram::classdiag::ClassRelationKind;
using diagram_test::Recording;

namespace {

// A drawn text with its layer, whatever command carried it.
struct Drawn {
    std::string text;
    int z = 0;
};

// Collects texts in the order they were recorded, not by layer. The visitor is instantiated for
// every command type, and the constexpr branches drop those without text. Lines of a text block
// are joined without a separator, so a wrapped text reads as one string.
std::vector<Drawn> texts(const Recording& rec) {
    std::vector<Drawn> out;
    for (const ui2::DrawCommand& c : rec.list.commands) {
        std::visit(
            [&](const auto& cmd) {
                using T = std::decay_t<decltype(cmd)>;
                if constexpr (std::is_same_v<T, ui2::TextBlockCmd>) {
                    std::string joined;
                    for (const std::string& line : cmd.lines) joined += line;
                    out.push_back({joined, cmd.z});
                } else if constexpr (std::is_same_v<T, ui2::DrawTextCmd> || std::is_same_v<T, ui2::TextInRectCmd>) {
                    out.push_back({cmd.text, cmd.z});
                }
            },
            c);
    }
    return out;
}

std::string all_text(const Recording& rec) {
    std::string joined;
    for (const Drawn& d : texts(rec)) joined += d.text + "|";
    return joined;
}

// Takes the first text that matches exactly. An empty result means the text was not drawn; layer 0
// still counts as present, because the checks test the optional and not its number.
std::optional<int> layer_of(const Recording& rec, std::string_view text) {
    for (const Drawn& d : texts(rec)) {
        if (d.text == text) return d.z;
    }
    return std::nullopt;
}

// Classes A and B side by side, related by edge 10; a third class C has no
// layout box.
struct ClassScene {
    ClassDiagramModel model;
    DiagramGraph graph;
    diagram::layout::LayoutResult layout;
    // Names lead to graph ids here, and edge ids lead to indices into model.relations below;
    // add_node and add_edge keep both in step with graph and layout.
    std::unordered_map<std::string, std::uint32_t> node_by_name;
    std::unordered_map<std::uint32_t, std::size_t> relation_by_edge;
    std::vector<std::string> note_keys;
    diagram::classdiag::ClassRenderStyles styles;
    std::vector<QualifierBox> qualifiers;
    std::vector<AssociationJunction> junctions;
    ClassRenderConfig config;
    // Kept across draws of one scene, so a test can see whether stored state is reused or renewed.
    ViewRenderState view;

    ClassScene() {
        for (const char* name : {"A", "B", "C"}) model.classes.emplace_back(name);
        add_node("A", {0, 0, 100, 80, 0});
        add_node("B", {300, 0, 100, 80, 0});
        add_node("C", {}, false);
        ClassRelation r;
        r.from = "A";
        r.to = "B";
        r.kind = ClassRelationKind::Association;
        // The relation must be in the model before add_edge runs, because add_edge reads its end
        // names from there.
        model.relations.push_back(r);
        add_edge(10, 0, {{100, 40}, {300, 40}});
        config.label_format = diagram::LabelTextFormat::MermaidClass;
    }

    // The graph hands out the id. With laid_out false the node exists in the graph but gets no
    // box, which is how class C stays undrawn. Notes are added through here as well, under their
    // note keys.
    void add_node(const std::string& name, diagram::layout::NodeBox box, bool laid_out = true) {
        DiagramNode n;
        n.name = name;
        n.label = name;
        const std::uint32_t id = graph.add_node(std::move(n));
        node_by_name[name] = id;
        if (laid_out) layout.nodes[id] = box;
    }

    // Both end names must already have been added as nodes, otherwise at() throws. The relation
    // index is not checked, so it has to be valid.
    void add_edge(std::uint32_t id, std::size_t relation, std::vector<glm::vec2> route) {
        DiagramEdge e;
        e.id = id;
        e.from = node_by_name.at(model.relations[relation].from);
        e.to = node_by_name.at(model.relations[relation].to);
        graph.edges.push_back(e);
        relation_by_edge[id] = relation;
        layout.edge_routes[id] = std::move(route);
    }

    ClassRenderInputs inputs() const {
        return {model, graph, node_by_name, relation_by_edge, note_keys, styles, qualifiers, junctions};
    }

    // Does not clear the recorder, so a test that draws twice must call rec.clear() in between or
    // it will also find the commands of the first draw.
    void draw(Recording& rec, RenderCache* cache = nullptr, VisibleArea visible = {}) {
        RenderArgs args{rec.context, layout, RenderViewport{}, 0, visible, nullptr, &view};
        render_class_diagram(args, inputs(), config, cache);
    }
};

TEST(RenderClassDiagram, RelationsAloneDrawNothing) {
    ClassScene scene;
    // Nodes, boxes, the relation and its route all remain; only the class list is empty.
    scene.model.classes.clear();
    Recording rec;
    scene.draw(rec);
    EXPECT_EQ(rec.size(), 0u);
}

TEST(RenderClassDiagram, ClassBandsFollowOrderValuesAndFollowTheirChange) {
    ClassScene scene;
    Recording rec;
    scene.draw(rec);
    // A, B, C at positions 0, 1, 2; the titles sit at N + 10.
    EXPECT_EQ(layer_of(rec, "A"), 10);
    // Each class takes a band of 32 layers, so the title at position 1 is on 32 + 10 = 42.
    EXPECT_EQ(layer_of(rec, "B"), 42);
    EXPECT_FALSE(layer_of(rec, "C"));  // no box: its band stays empty

    // Bringing A to the front with the same class count and the same view
    // state must reorder: C (key 0) first, then B, then A.
    scene.layout.nodes[scene.node_by_name["A"]].z_order = 5;
    scene.layout.nodes[scene.node_by_name["B"]].z_order = 3;
    rec.clear();
    scene.draw(rec);
    // B stays at position 1, and A moves to position 2, on 64 + 10 = 74. C still takes position 0
    // although it has no box; without it B would be on 10.
    EXPECT_EQ(layer_of(rec, "B"), 42);
    EXPECT_EQ(layer_of(rec, "A"), 74);

    // An unchanged frame keeps the stored order.
    rec.clear();
    scene.draw(rec);
    EXPECT_EQ(layer_of(rec, "A"), 74);
}

TEST(RenderClassDiagram, StereotypeLineAndBadgeByDialect) {
    using enum diagram::LabelTextFormat;
    struct Case {
        diagram::LabelTextFormat format;
        const char* stereotype;
        const char* line;  // as drawn
        bool badge;
    };
    const Case cases[] = {
        {MermaidClass, "interface", "<<interface>>", false},  // Mermaid: escaped, drawn as markup
        {Creole, "X", "\xC2\xABX\xC2\xBB", true},             // "<<X>>" in creole
        {Creole, "object", "\xC2\xABobject\xC2\xBB", false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh scene, so no view state carries over from the case before.
        ClassScene scene;
        scene.config.label_format = c.format;
        scene.model.classes[0].stereotype = c.stereotype;
        Recording rec;
        scene.draw(rec);
        const std::string drawn = all_text(rec);
        EXPECT_NE(drawn.find(c.line), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find("&lt;"), std::string::npos) << drawn;
        // The badge circle of A at (0 + 17, 46 / 2), radius 11.
        const auto circles = rec.all<ui2::FillCircleCmd>();
        // Matching the exact centre and radius keeps other circles from being counted as A's
        // badge.
        const bool badge = std::any_of(circles.begin(), circles.end(), [](const ui2::FillCircleCmd* f) {
            return f->center == glm::vec2(17, 23) && f->radius == 11.0f;
        });
        EXPECT_EQ(badge, c.badge) << c.stereotype;
    }
}

TEST(RenderClassDiagram, MembersDrawnBelowTheHeaderBand) {
    ClassScene scene;
    structure::ClassMemberStructured m;
    m.name = "count";
    m.visibility = structure::MemberVisibility::Private;
    scene.model.classes[0].members.push_back(m);
    Recording rec;
    scene.draw(rec);
    // Attributes only: one section line, at the band bottom (32).
    std::vector<float> ys;
    for (const ui2::DrawLineCmd* l : rec.all<ui2::DrawLineCmd>()) {
        // The layer and the full width of A, 0 to 100, pick out its section lines; the relation
        // line starts at x = 100 and is left out.
        if (l->z == 9 && l->from.x == 0 && l->to.x == 100) ys.push_back(l->from.y);
    }
    EXPECT_EQ(ys, (std::vector<float>{32}));
    // The visibility sign and the name are joined by a no-break space, the bytes C2 A0. The
    // literal is split because the c of count is a hex digit and would otherwise become part of
    // the escape.
    EXPECT_EQ(layer_of(rec, "-\xC2\xA0" "count"), 10);
}

TEST(RenderClassDiagram, NotesConnectToNodesAndToOtherNotesByAlias) {
    ClassScene scene;
    ClassNote first;
    first.text = "first";
    first.target = "A";
    // One anchor names the alias of the second note, the other matches nothing and has to be
    // skipped without disturbing the rest.
    first.anchors = {"other", "nobody"};
    ClassNote second;
    second.text = "second";
    second.alias = "other";
    scene.model.notes = {first, second};
    // The keys run parallel to the notes: a note with an alias is keyed by it, one without by its
    // index. The nodes added below must use the same strings.
    scene.note_keys = {"__note_0", "__note_other"};
    scene.add_node("__note_0", {0, 200, 60, 30, 0});
    scene.add_node("__note_other", {200, 200, 60, 30, 0});

    Recording rec;
    scene.draw(rec);
    // Accepts any of three line commands on layer 2, so the check does not depend on how a
    // connector is drawn. It reads the recorder by reference and so reflects the latest draw.
    const auto connectors = [&]() {
        std::size_t n = 0;
        for (const ui2::DashedLineCmd* d : rec.all<ui2::DashedLineCmd>()) n += d->z == 2;
        for (const ui2::DrawLineCmd* d : rec.all<ui2::DrawLineCmd>()) n += d->z == 2;
        for (const ui2::PolylineCmd* d : rec.all<ui2::PolylineCmd>()) n += d->z == 2;
        return n > 0;
    };
    EXPECT_TRUE(connectors());
    EXPECT_EQ(layer_of(rec, "first"), 14);

    // Only the first note's connectors: to A and to the aliased note.
    scene.model.notes[0].anchors = {"nobody"};
    scene.model.notes[0].target.clear();
    rec.clear();
    scene.draw(rec);
    EXPECT_FALSE(connectors());

    // A note out of view draws no connector even when its target shows.
    scene.model.notes[0].target = "A";
    rec.clear();
    // The area covers 0..150 both ways: class A is inside it, while the first note starts at y =
    // 200.
    scene.draw(rec, nullptr, {0, 0, 150, 150, true});
    EXPECT_FALSE(connectors());
    EXPECT_FALSE(layer_of(rec, "first"));
}

TEST(RenderClassDiagram, HiddenRelationDrawsNoLineNoEndLabelNoLabel) {
    ClassScene scene;
    ClassRelation& r = scene.model.relations[0];
    r.label = "uses";
    r.multiplicity_from = "1";
    Recording rec;
    scene.draw(rec);
    EXPECT_TRUE(layer_of(rec, "1"));
    EXPECT_TRUE(layer_of(rec, "uses"));
    // Class A's band starts at layer 6.
    const auto on_relation_layers = [&]() {
        std::size_t n = 0;
        for (const ui2::DrawCommand& c : rec.list.commands)
            std::visit([&](const auto& cmd) {
                // The requires test skips command types that have no layer.
                if constexpr (requires { cmd.z; }) n += cmd.z >= 3 && cmd.z <= 5;
            }, c);
        return n;
    };
    EXPECT_GT(on_relation_layers(), 0u);
    // r refers to the relation inside the scene, so the next draw sees the change.
    r.link_style.hidden = true;
    rec.clear();
    scene.draw(rec);
    EXPECT_EQ(on_relation_layers(), 0u);
    EXPECT_FALSE(layer_of(rec, "1"));
    EXPECT_FALSE(layer_of(rec, "uses"));
}

TEST(RenderClassDiagram, QualifierOutlineKeepsItsWidthWhenEmphasized) {
    ClassScene scene;
    scene.model.relations[0].qualifier_from = "key";
    scene.qualifiers.push_back({10, 0, true, {100, 30, 30, 20}});
    // The configuration keeps only a pointer to this set, so the set must outlive the draw.
    std::unordered_set<std::uint32_t> selected{10};
    scene.config.interaction.selected_ids = &selected;
    scene.config.interaction.first_selected_id = 10;
    Recording rec;
    scene.draw(rec);
    EXPECT_EQ(layer_of(rec, "key"), 6);
    bool found = false;
    for (const ui2::StrokeRoundedRectCmd* s : rec.all<ui2::StrokeRoundedRectCmd>()) {
        if (s->z != 5) continue;
        found = true;
        // Selection changes the colour of the outline but not its thickness.
        EXPECT_EQ(s->thickness, 1.5f);
        EXPECT_EQ(s->color, scene.config.interaction.selection_color);
    }
    // Without this check the test would pass when no outline was drawn, as the loop would compare
    // nothing.
    EXPECT_TRUE(found);
}

TEST(ClassGroups, OuterGroupsFirstAndPackagePrefixFindsItsRecord) {
    ClassScene scene;
    diagram::classdiag::ClassNamespace ns;
    ns.id = "a.b";
    ns.label = "a.b";
    ns.keyword = "namespace";
    scene.model.namespaces.push_back(ns);
    // The styles are derived from the model, so this has to come after the namespace is added.
    scene.styles = diagram::classdiag::class_render_styles(scene.model);
    // inner (depth 1, listed first), a sibling whose parent is unknown
    // (depth 0) and the outer group.
    const auto add = [&](std::uint32_t id, std::string name, std::uint32_t parent, float x) {
        DiagramSubgraph s;
        s.id = id;
        s.name = name;
        s.label = name;
        s.parent_id = parent;
        scene.graph.subgraphs.push_back(s);
        scene.layout.subgraph_boxes[id] = {x, 300, 50, 50};
    };
    add(2, "__pkg__a.b", 1, 10);
    add(3, "stray", 99, 20);
    add(1, "outer", 0, 30);
    Recording rec;
    ClassRenderInputs inputs = scene.inputs();
    draw_class_groups(rec.context, inputs, scene.layout, scene.config, RenderViewport{}, 0, {});
    std::vector<float> xs;
    for (const ui2::FillRoundedRectCmd* f : rec.all<ui2::FillRoundedRectCmd>()) {
        if (f->z == 0 && f->rect.y == 300) xs.push_back(f->rect.x);
    }
    // The x values identify the groups. Stray and outer share depth 0 and keep the order in which
    // they were listed, then the inner group follows: 20, 30, 10.
    EXPECT_EQ(xs, (std::vector<float>{20, 30, 10}));

    // The name carries a prefix before the namespace id, and the lookup must find the record all
    // the same. A group without a record falls back to the graph label and the general box style.
    const ClassGroupStyle found = class_group_box_style("__pkg__a.b", "graph label", inputs, scene.config);
    EXPECT_EQ(found.box.stroke, scene.config.namespace_stroke);
    EXPECT_EQ(found.label, "a.b");
    const ClassGroupStyle missing = class_group_box_style("none", "graph label", inputs, scene.config);
    EXPECT_EQ(missing.box.stroke, scene.config.group_box_style.stroke);
    EXPECT_EQ(missing.label, "graph label");
    EXPECT_TRUE(missing.stereotype.empty());
}

TEST(RelationRoutePoints, JoinedThroughItsJunctionAndLabelledOnItsOwnRoute) {
    ClassScene scene;
    scene.add_node("J", {190, 90, 20, 20, 0});
    scene.layout.edge_routes[11] = {{200, 100}, {350, 80}};
    scene.junctions.push_back({scene.node_by_name["J"], 0, true, 0, 11, 0, 0});
    std::vector<glm::vec2> out;
    const std::vector<glm::vec2>& own = scene.layout.edge_routes[10];
    const auto& joined = relation_route_points(0, own, scene.junctions, scene.layout, out);
    // The result refers either to the caller's buffer or to the route passed in, so addresses are
    // compared. The buffer must stay alive as long as a joined route is in use.
    EXPECT_EQ(&joined, &out);
    // The centre of J, (190 + 10, 90 + 10) = (200, 100), is placed between the two routes. It
    // appears twice because route 11 starts there; equal neighbours are not merged.
    EXPECT_EQ(out, (std::vector<glm::vec2>{{100, 40}, {300, 40}, {200, 100}, {200, 100}, {350, 80}}));
    // Another relation, or a junction without route B, keeps its own route.
    EXPECT_EQ(&relation_route_points(1, own, scene.junctions, scene.layout, out), &own);
    scene.junctions[0].edge_b = 99;
    EXPECT_EQ(&relation_route_points(0, own, scene.junctions, scene.layout, out), &own);
}

TEST(ClassDiagramContentBounds, GrowsByEndLabelsAndQualifiers) {
    ClassScene scene;
    scene.model.relations[0].multiplicity_to = "0..*";
    const ui2::Rect start{0, 0, 400, 80};
    const ui2::Rect grown = class_diagram_content_bounds(start, scene.model, scene.relation_by_edge, scene.layout,
                                                         {}, {}, scene.config);
    EXPECT_EQ(grown.x, 0);
    // The label ends at 300 - 8 = 292, well within the starting width of 400.
    EXPECT_EQ(grown.width, 400);  // the label ends at the to end, inside
    const std::vector<QualifierBox> q = {{10, 0, true, {-20, -10, 10, 10}}};
    scene.layout.edge_routes[10] = {{100, 40}, {500, 40}};
    const ui2::Rect more = class_diagram_content_bounds(start, scene.model, scene.relation_by_edge, scene.layout, q,
                                                        {}, scene.config);
    EXPECT_EQ(more.x, -20);
    EXPECT_EQ(more.y, -10);
    // The bounds now run from the qualifier's left edge at -20 to 500 - 8 = 492.
    EXPECT_EQ(more.x + more.width, 492);  // the label ends 8 back from the end at 500
}

}  // namespace
