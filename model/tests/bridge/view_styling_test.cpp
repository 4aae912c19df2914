/*
 * Checks the way from stored element, relationship and view properties to flowchart styling and
 * Mermaid text. Style layers, class rules and derived styles are first tested alone; then curves,
 * animations and dashes are applied to the edges of a prepared graph. The later tests turn a
 * resolved view into a flowchart document, and some print it, to pin node order, media data, link
 * defaults and the notes made when a container moves ahead of its members. The fixtures own the
 * records, and the resolved view points into them.
 */
#include "model/bridge/view_styling.hpp"

#include "model/bridge/flowchart_document_builder.hpp"
#include "diagram/mermaid/flowchart_writer.hpp"
#include "diagram/text/dialect.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace app::model_bridge;
using diagram::StyleDeclarations;

model::Element element(std::string id, model::PropertyMap properties = {}, std::string name = {}) {
    model::Element e;
    e.id = std::move(id);
    // Falls back to e.id and not to the parameter id, which has already been moved from.
    e.name = name.empty() ? e.id : std::move(name);
    e.properties = std::move(properties);
    return e;
}

// The kind matters to the document builder: Composition places the target inside the source, and
// Dependency makes a dashed link.
model::Relationship relationship(std::string id, std::string from, std::string to, model::PropertyMap properties = {},
                                 model::RelationshipKind kind = model::RelationshipKind::Flow) {
    model::Relationship r;
    r.id = std::move(id);
    r.source = std::move(from);
    r.target = std::move(to);
    r.properties = std::move(properties);
    r.kind = kind;
    return r;
}

// A resolved view over records the fixture owns.
struct ViewFixture {
    std::vector<model::Element> elements;
    std::vector<model::Relationship> relationships;
    model::PropertyMap properties;
    std::vector<model::RawDirective> directives;

    // The result holds addresses of the fixture's vectors and their items, so it must not outlive
    // the fixture or be used after those vectors grow. The tests take a fresh view for each call.
    model::ResolvedView view() const {
        model::ResolvedView v;
        for (const auto& e : elements) v.elements.push_back(&e);
        for (const auto& r : relationships) v.relationships.push_back(&r);
        v.properties = &properties;
        v.raw_directives = &directives;
        return v;
    }
};

TEST(ModelStyleKeys, DeclarationsLayerSharedOwnAndFlat) {
    model::PropertyMap p{{"included_style_props", R"({"fill":"#00f","stroke":"#111"})"},
                         {"element_style_props", R"({"fill":"#f00"})"},
                         {"stroke_width", "3px"},
                         {"edge_color", "#333"}};
    // Later layers win: the element's own fill #f00 replaces the shared #00f, and the shared
    // stroke remains because nothing overrides it. The flat stroke_width is added last. Short
    // colours from the JSON layers are expanded to six digits.
    EXPECT_EQ(style_declarations_of(p, false),
              (StyleDeclarations{{"fill", "#ff0000"}, {"stroke", "#111111"}, {"stroke-width", "3px"}}));
    // For a link the flat edge_color replaces the shared stroke and keeps its short spelling,
    // while the node property stroke_width is ignored.
    EXPECT_EQ(style_declarations_of(p, true),
              (StyleDeclarations{{"fill", "#ff0000"}, {"stroke", "#333"}}));
    model::PropertyMap classes{{"included_css_classes", R"(["a","b"])"}, {"element_css_classes", R"(["b",1,"c"])"}};
    // Included classes come before the element's own, and the repeated b is kept. The number in
    // the list is skipped without losing c.
    EXPECT_EQ(css_classes_of(classes), (std::vector<std::string>{"a", "b", "b", "c"}));
    EXPECT_TRUE(css_classes_of({{"element_css_classes", R"("x")"}}).empty());
}

TEST(ModelStyleKeys, ClassRulesKeepOrderAndRawValues) {
    ViewFixture f;
    // The numeric stroke width is dropped from rule x, and the entries without a text name are
    // skipped. An empty name is still a name, so the last entry survives.
    f.properties["class_style_defs"] =
        R"([{"name":"x","fill":"#F00","stroke-width":2,"color":"red"},{"fill":"#0f0"},{"name":7},"y",{"name":""}])";
    f.properties["included_class_style_defs"] = R"([{"name":"shared","fill":"blue"}])";
    std::vector<diagram::ClassStyleRule> rules;
    // The reader appends to the list it is given. Reading the included rules first therefore puts
    // them ahead of the view's own rules.
    read_class_style_rules(f.view(), "included_class_style_defs", rules);
    read_class_style_rules(f.view(), "class_style_defs", rules);
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].name, "shared");
    EXPECT_EQ(rules[1].name, "x");
    EXPECT_EQ(rules[1].declarations, (StyleDeclarations{{"fill", "#F00"}, {"color", "red"}}));
    EXPECT_EQ(rules[2].name, "");
    EXPECT_TRUE(rules[2].declarations.empty());
    // A lone object is not accepted in place of a list.
    f.properties["class_style_defs"] = R"({"name":"x"})";
    rules.clear();
    read_class_style_rules(f.view(), "class_style_defs", rules);
    EXPECT_TRUE(rules.empty());
}

TEST(DerivedStyle, OwnValuesBeyondTheBase) {
    struct Case {
        model::PropertyMap properties;
        diagram::StyleDefinition base;
        std::string fill, stroke_width;
    };
    diagram::StyleDefinition wide;
    wide.stroke_width = "2px";
    // A flat value wins over the stored JSON, as red does over #00ff00. Width 2 equals the base of
    // 2px and is left out, since the result holds what goes beyond the base. A negative width
    // gives nothing, whereas "2px" is not a plain number and comes out as 0px.
    Case cases[] = {
        {{{"fill", "red"}}, {}, "#ff0000", ""},
        {{{"element_style_props", R"({"fill":"#ff0000"})"}, {"fill", "red"}}, {}, "#ff0000", ""},
        {{{"element_style_props", R"({"fill":"#00ff00"})"}, {"fill", "red"}}, {}, "#ff0000", ""},
        {{{"stroke_width", "2"}}, wide, "", ""},
        {{{"element_style_props", R"({"stroke-width":"3px"})"}, {"stroke_width", "-1"}}, {}, "", ""},
        {{{"stroke_width", "2px"}}, {}, "", "0px"},
        {{{"stroke_width", "1.25"}}, {}, "", "1.25px"},
    };
    for (const Case& c : cases) {
        const diagram::StyleDefinition s = derived_style(c.properties, node_style_rules(), c.base);
        EXPECT_EQ(s.fill, c.fill);
        EXPECT_EQ(s.stroke_width, c.stroke_width);
    }
    // Links take their width from edge_width, where text without a number gives 0px, and a fill
    // has no meaning for them.
    EXPECT_EQ(derived_style({{"edge_width", "abc"}}, link_style_rules(), {}).stroke_width, "0px");
    EXPECT_TRUE(derived_style({{"fill", "red"}}, link_style_rules(), {}).fill.empty());
}

struct GraphFixture : ViewFixture {
    diagram::DiagramGraph graph;
    app::EdgeRelationIndex index;

    // Must run after the relationships are set. Edges are added in the same order, so edges[i]
    // belongs to relationships[i], and the index lets the styling find the relationship behind an
    // edge.
    void add_edges() {
        for (const auto& r : relationships) index.link(graph.add_edge(diagram::DiagramEdge{}), r.id);
    }
};

TEST(ViewStyles, CurvesRulesAndAnimations) {
    GraphFixture f;
    f.properties["link_style_default_curve"] = "basis";
    f.properties["mermaid_front_matter"] = "config:\n  flowchart:\n    curve: linear\n";
    f.properties["class_style_defs"] = R"([{"name":"flowing","animation":"dash 25s linear infinite"}])";
    f.relationships = {relationship("r1", "a", "b", {{"element_css_classes", R"(["flowing"])"}, {"edge_name", "e1"}}),
                       relationship("r2", "a", "b", {{"included_edge_curve", "monotoneX"}, {"edge_color", "#333"}}),
                       relationship("r3", "a", "b", {{"mermaid_shape_data", R"({"animation":"slow"})"}}),
                       relationship("r4", "a", "b", {{"element_style_props", R"({"animation":"dash 2s 3s linear infinite"})"}})};
    f.add_edges();
    // Set after the edges exist and before styling, to show that a curve or thick line already on
    // the edge is not overwritten.
    f.graph.edges[3].interpolate = "step";
    f.graph.edges[2].line_style = model::LineStyle::Thick;
    apply_flowchart_view_styles(f.view(), f.index, f.graph);
    const auto& e = f.graph.edges;
    // The first edge has no curve of its own and takes the view default basis, which outranks
    // linear from the front matter. The second uses its included curve, and the fourth keeps the
    // preset step.
    EXPECT_EQ(e[0].interpolate, "basis");
    EXPECT_EQ(e[1].interpolate, "monotoneX");
    EXPECT_EQ(e[3].interpolate, "step");
    // The animation comes from the class rule "flowing". With no offset or dash pattern given,
    // styling fills in 900 and the pattern 9, 5.
    EXPECT_DOUBLE_EQ(e[0].animation, 25.0);
    EXPECT_DOUBLE_EQ(e[0].dash_offset, 900.0);
    EXPECT_EQ(e[0].line_style, model::LineStyle::Dashed);
    ASSERT_TRUE(e[0].style.stroke_dasharray);
    EXPECT_EQ(*e[0].style.stroke_dasharray, (std::vector<float>{9.0f, 5.0f}));
    // The keyword slow stands for 50 seconds.
    EXPECT_DOUBLE_EQ(e[2].animation, 50.0);
    EXPECT_EQ(e[2].line_style, model::LineStyle::Thick);
    // Two times in one declaration, 2s and 3s, give no usable duration.
    EXPECT_DOUBLE_EQ(e[3].animation, 0.0);
    EXPECT_EQ(e[3].line_style, model::LineStyle::Dashed);  // an unusable animation still draws dashed
    ASSERT_TRUE(e[1].style.stroke);
}

TEST(ViewStyles, FrontMatterCurveAndAnimationShorthand) {
    GraphFixture f;
    f.properties["mermaid_front_matter"] = "config:\n  flowchart:\n    curve: step\n";
    // The parts of the shorthand may come in another order, and 500ms is converted to 0.5 seconds.
    // The given offset of 12px takes the place of the default. On the second edge, an animation of
    // none beats the animate flag in the shape data.
    f.relationships = {relationship("r1", "a", "b", {{"element_style_props", R"({"animation":"infinite linear dash 500ms","stroke-dashoffset":"12px"})"}}),
                       relationship("r2", "a", "b", {{"element_style_props", R"({"animation":"none"})"},
                                                     {"mermaid_shape_data", R"({"animate":true})"}})};
    f.add_edges();
    f.graph.edges[1].line_style = model::LineStyle::Solid;
    apply_flowchart_view_styles(f.view(), f.index, f.graph);
    // No view default curve is set here, so the one from the front matter applies.
    EXPECT_EQ(f.graph.edges[0].interpolate, "step");
    EXPECT_DOUBLE_EQ(f.graph.edges[0].animation, 0.5);
    EXPECT_DOUBLE_EQ(f.graph.edges[0].dash_offset, 12.0);
    EXPECT_DOUBLE_EQ(f.graph.edges[1].animation, 0.0);
    EXPECT_EQ(f.graph.edges[1].line_style, model::LineStyle::Solid);
}

TEST(FlowchartDocumentFromView, NodesLinksAndGroups) {
    ViewFixture f;
    f.properties = {{"direction", "RL"}, {"canvas_background", "#112233"}};
    // The member m1 is listed before its container g to force a reorder. Element x has a subgraph
    // direction without being a group, and a line break inside its class name.
    f.elements = {element("m1", {{"import_name", "api"}}, "API"),
                  element("g", {{"is_group", "true"}, {"sg_direction", "LR"}}, "Group"),
                  element("db", {{"node_shape", "Cylinder"}, {"media_src", "database"}, {"media_kind", "icon"}}, "DB"),
                  element("x", {{"sg_direction", "LR"}, {"element_css_classes", "[\"ho\\nt\"]"}})};
    // Of the four relationships only two become links: c1 expresses membership, and d3 points to
    // an element that is not in the view.
    f.relationships = {relationship("c1", "g", "m1", {}, model::RelationshipKind::Composition),
                       relationship("d1", "m1", "db", {{"edge_min_length", "3"}, {"edge_line_style", "Bold"}},
                                    model::RelationshipKind::Dependency),
                       relationship("d2", "db", "x", {{"edge_min_length", "99999999999"}, {"mermaid_shape_data", R"({"a":"b"})"}},
                                    model::RelationshipKind::Dependency),
                       relationship("d3", "db", "missing")};
    const diagram::mermaid::FlowchartDocument doc = view_to_flowchart_document(f.view());
    EXPECT_EQ(doc.direction, diagram::Direction::right_left);
    // The canvas background has no place in the flowchart body and is carried in the front matter.
    EXPECT_NE(doc.front_matter.find("background"), std::string::npos);
    ASSERT_EQ(doc.nodes.size(), 4u);
    EXPECT_EQ(doc.nodes[0].name, "g");  // a container comes before its member
    EXPECT_TRUE(doc.nodes[0].is_subgraph);
    EXPECT_EQ(doc.nodes[0].subgraph_direction, diagram::Direction::left_right);
    EXPECT_EQ(doc.nodes[1].name, "api");
    EXPECT_EQ(doc.nodes[1].parent, "g");
    // An icon source without a prefix gets "lucide:".
    EXPECT_EQ(doc.nodes[2].shape_data, (diagram::mermaid::AttributePairs{{"icon", "lucide:database"}}));
    // A subgraph direction counts only on a group.
    EXPECT_FALSE(doc.nodes[3].subgraph_direction.has_value());
    // The line break is removed from the class name, so it cannot split the printed line.
    EXPECT_EQ(doc.nodes[3].css_classes, (std::vector<std::string>{"hot"}));
    ASSERT_EQ(doc.links.size(), 2u);
    // Links name their ends as the nodes are named, by import name where there is one, so m1
    // appears as api.
    EXPECT_EQ(doc.links[0].from, "api");
    EXPECT_EQ(doc.links[0].key, "@relation:d1");
    EXPECT_EQ(doc.links[0].min_length, 3);
    EXPECT_EQ(doc.links[0].line_style, model::LineStyle::Solid);  // an unknown line style name reads as Solid
    EXPECT_EQ(doc.links[1].line_style, model::LineStyle::Dashed);  // a dependency is dashed
    // 99999999999 does not fit a 32-bit integer, and the length falls back to 1.
    EXPECT_EQ(doc.links[1].min_length, 1);
    EXPECT_TRUE(doc.links[1].shape_data.empty());  // no edge name, no shape data
}

TEST(FlowchartDocumentFromView, MediaProperties) {
    // A bare icon name gets the "lucide:" prefix, while "fa:user" already has one and is kept. A
    // source without a kind is taken as an image, so logo.png goes to img.
    struct Case {
        diagram::mermaid::AttributePairs before;
        model::PropertyMap properties;
        diagram::mermaid::AttributePairs after;
        std::string label;
    } cases[] = {
        {{{"label", "x"}}, {{"media_src", "database"}, {"media_kind", "icon"}}, {{"label", "x"}, {"icon", "lucide:database"}}, "L"},
        {{}, {{"media_src", "fa:user"}, {"media_kind", "icon"}}, {{"icon", "fa:user"}}, "L"},
        {{}, {{"media_src", "logo.png"}}, {{"img", "logo.png"}}, "L"},
        {{{"icon", "fa:user"}, {"form", "circle"}}, {{"media_kind", "image"}}, {{"img", "fa:user"}}, "L"},
        {{{"icon", "fa:user"}}, {{"media_icon_form", "square"}}, {{"icon", "fa:user"}, {"form", "square"}}, "L"},
        {{{"img", "a.png"}, {"form", "x"}}, {{"media_icon_form", "square"}}, {{"img", "a.png"}}, "L"},
        {{{"icon", "a:b"}, {"pos", "t"}}, {{"media_label_position", "none"}}, {{"icon", "a:b"}}, ""},
        {{{"icon", "a:b"}, {"w", "32"}}, {{"media_width", "48"}}, {{"icon", "a:b"}, {"w", "48"}}, "L"},
        {{}, {{"media_width", "48"}}, {}, "L"},
    };
    // Changing an icon to an image moves its value to img and drops the form, which an existing
    // image loses too. A label position of none removes pos and also empties the label. Width 48
    // replaces 32, but a node without any medium gets no width.
    for (const Case& c : cases) {
        diagram::mermaid::FlowchartNode node;
        node.label = "L";
        node.shape_data = c.before;
        apply_media_properties(node, c.properties);
        EXPECT_EQ(node.shape_data, c.after);
        EXPECT_EQ(node.label, c.label);
    }
}

TEST(FlowchartDocumentFromView, PrintsAsMermaid) {
    ViewFixture f;
    f.elements = {element("a", {}, "Start"), element("b", {{"fill", "red"}}, "b")};
    f.relationships = {relationship("r1", "a", "b")};
    const auto doc = view_to_flowchart_document(f.view());
    const diagram::text::Trivia trivia;
    const auto written = diagram::mermaid::write_flowchart_text(doc, trivia);
    // Both nodes are declared inside the link line, so they need no lines of their own. The view
    // sets no direction, which prints as TD, and the fill red is written as #ff0000 in a style
    // line after a blank line.
    const std::string text =
        diagram::text::render_document_text(written, diagram::text::dialect_profile(diagram::text::Dialect::mermaid), trivia)
            .text;
    // Generic elements are drawn rounded.
    EXPECT_EQ(text, "flowchart TD\n    a(Start) --> b(b)\n\n    style b fill:#ff0000\n");
}

}  // namespace

namespace {

using Strings = std::vector<std::string>;

// The container is the source and the member the target; swapping them would turn the nesting
// round.
model::Relationship member_of(std::string container, std::string member) {
    return relationship("c-" + container + "-" + member, container, std::move(member), {},
                        model::RelationshipKind::Composition);
}

model::Element group(std::string id) { return element(std::move(id), {{"is_group", "true"}}); }

TEST(FlowchartDocumentFromView, ContainerMovedAheadOfAMemberIsNoted) {
    struct Case {
        const char* name;
        std::vector<model::Element> elements;
        std::vector<model::Relationship> memberships;
        Strings order;
        Strings noted;
    };
    // In "member first" g moves up to the place of m, giving g, m, b, and is noted. In the nested
    // case outer brings inner along, so the move is noted once, for outer. With two members, a
    // single one ahead of the group is enough for a note, and m2 stays behind m1.
    const Case cases[] = {
        {"container first", {group("g"), element("m")}, {member_of("g", "m")}, {"g", "m"}, {}},
        {"member first", {element("m"), element("b"), group("g")}, {member_of("g", "m")}, {"g", "m", "b"}, {"g"}},
        {"nested member first",
         {element("m"), group("outer"), group("inner")},
         {member_of("outer", "inner"), member_of("inner", "m")},
         {"outer", "inner", "m"},
         {"outer"}},
        {"second member first",
         {element("m1"), group("g"), element("m2")},
         {member_of("g", "m1"), member_of("g", "m2")},
         {"g", "m1", "m2"},
         {"g"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f;
        f.elements = c.elements;
        f.relationships = c.memberships;
        const diagram::mermaid::FlowchartDocument doc = view_to_flowchart_document(f.view());
        Strings order, noted;
        for (const auto& node : doc.nodes) order.push_back(node.name);
        // The subject names the container that moved, not the member it passed.
        for (const auto& note : doc.notes) {
            noted.push_back(note.subject);
            EXPECT_EQ(note.message, diagram::mermaid::kSubgraphAheadOfMemberMessage);
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(noted, c.noted);
    }
}

// "a --> b" and then "subgraph S / a / end": a is used before S.
TEST(FlowchartDocumentFromView, PrintingASubgraphAheadOfItsFirstUseIsNoted) {
    ViewFixture f;
    f.elements = {element("a"), element("b"), group("S")};
    f.relationships = {relationship("r1", "a", "b"), member_of("S", "a")};
    const auto doc = view_to_flowchart_document(f.view());
    const diagram::text::Trivia trivia;
    const auto written = diagram::mermaid::write_flowchart_text(doc, trivia);
    const auto printed = diagram::text::render_document_text(
        written, diagram::text::dialect_profile(diagram::text::Dialect::mermaid), trivia);
    // Inside the subgraph a is declared with its label, so the later link refers to it by name
    // alone, while b is declared where it is first used.
    EXPECT_EQ(printed.text, "flowchart TD\n    subgraph S\n        a(a)\n    end\n    a --> b(b)\n");
    // The builder already notes this reorder in the document; printing must pass on that one note
    // without adding a second.
    ASSERT_EQ(printed.notes.size(), 1u);
    EXPECT_EQ(printed.notes[0].subject, "S");
    EXPECT_EQ(printed.notes[0].message, diagram::mermaid::kSubgraphAheadOfMemberMessage);
}

}  // namespace
