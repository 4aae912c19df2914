/*
 * Checks how a class diagram model becomes the input of a layout engine: node order and sizes,
 * edge ends, clearances, groups, and the tables that lead back to the graph. Each test fills a
 * model by hand, and most hand it to build(), which makes the graph first and then the request
 * from model, graph and the map between edges and relations. Expected text sizes are measured with
 * the same ui font role that the config gives the request, so no glyph widths are written down
 * here. No engine runs; the assertions read the request alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "diagram/classdiag/class_graph.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "layout/class/class_layout_request.hpp"

namespace {

namespace cd = diagram::classdiag;
using diagram::layout::classdiag::build_class_layout_request;
using diagram::layout::classdiag::ClassLayoutConfig;
using diagram::layout::classdiag::ClassLayoutRequest;

// The metrics function has to be set before a request measures text: a default config has none,
// and the builder then throws, as MeasuringWithoutMetricsThrows shows.
ClassLayoutConfig real_config(diagram::LabelTextFormat notation = diagram::LabelTextFormat::MermaidClass) {
    ClassLayoutConfig config;
    config.text_metrics = diagram::layout::thread_metrics_fn(ui2::text::FontRole::ui);
    config.notation = notation;
    return config;
}

// Size of a text in the real ui font, as the request measures plain text.
glm::vec2 measured(std::string_view text, int size) {
    // The text is measured as Plain whatever notation the config has. The caller has to pass the
    // font size the request uses for that kind of text: 10 for multiplicities and roles, 11 for
    // package titles and keywords, 12 for qualifiers.
    const auto [w, h] = diagram::layout::measure_markup_text(diagram::layout::thread_metrics(ui2::text::FontRole::ui, size),
                                                             diagram::LabelTextFormat::Plain, text);
    return {w, h};
}

cd::ClassInfo class_named(std::string id) { return cd::ClassInfo(std::move(id)); }

// Labels, multiplicities, qualifiers and the length stay at their defaults; a test sets them on
// the returned value before it goes into the model.
cd::ClassRelation relation(std::string from, std::string to) {
    cd::ClassRelation r;
    r.from = std::move(from);
    r.to = std::move(to);
    r.kind = cd::ClassRelationKind::Association;
    return r;
}

// Keeps the request together with the graph it was made from, so that a test can compare engine
// edges and node sizes with their graph counterparts.
struct Built {
    cd::ClassDiagramModel model;
    diagram::DiagramGraph graph;
    cd::RelationByEdge relation_by_edge;
    ClassLayoutRequest request;
};

Built build(cd::ClassDiagramModel model, ClassLayoutConfig config = real_config()) {
    Built out;
    // Moved before anything is built: from here on the parameter is in a moved-from state, so
    // graph and request have to come from out.model.
    out.model = std::move(model);
    // The graph comes first, since the request builder takes both the graph and the edge map that
    // this call fills.
    out.graph = cd::build_class_graph(out.model, &out.relation_by_edge);
    out.request = build_class_layout_request(out.model, out.graph, config, &out.relation_by_edge);
    return out;
}

// Searches in order and returns null for an id without a node, which is also how a test proves
// that a package is not laid out as a node. The pointer leads into the request's vector, so it
// must not outlive the request.
const layout::LayoutNode* node_named(const ClassLayoutRequest& request, std::string_view id) {
    for (const layout::LayoutNode& node : request.input.nodes)
        if (node.id == id) return &node;
    return nullptr;
}

// With no classes, packages or notes there is nothing to place, so the request stays as
// constructed: the model's left_right is not taken over, the relation between two undeclared names
// gives no edge, and the padding is 20 where a filled request has 16.
TEST(ClassLayoutRequest, EmptyModelKeepsTheDefaults) {
    cd::ClassDiagramModel model;
    model.direction = diagram::Direction::left_right;
    model.relations.push_back(relation("A", "B"));
    const Built built = build(model);
    EXPECT_TRUE(built.request.input.nodes.empty());
    EXPECT_TRUE(built.request.input.edges.empty());
    EXPECT_EQ(built.request.input.direction, diagram::Direction::top_bottom);
    EXPECT_FLOAT_EQ(built.request.input.group_base_padding, 20.0f);
}

// Pins the order of the engine's nodes: classes as the model lists them, then the empty package,
// the note and last the junction of the association class. node_index gives the position in that
// order, so the package behind three classes is at 3.
TEST(ClassLayoutRequest, NodesComeAsClassesPackagesNotesJunctions) {
    cd::ClassDiagramModel model;
    for (const char* id : {"Order", "Line", "Price"}) model.classes.push_back(class_named(id));
    cd::ClassNamespace empty;
    empty.id = "store";
    empty.label = "store";
    empty.keyword = "folder";
    model.namespaces.push_back(empty);
    cd::ClassNote note;
    note.text = "kept";
    note.target = "Order";
    note.position = diagram::NoteSide::Right;
    model.notes.push_back(note);
    model.relations.push_back(relation("Order", "Line"));
    // The first two names are the ends of the relation to be joined, the third is the class that
    // hangs on it. The junction's name carries a number that starts at 0.
    model.assoc_bindings.push_back({"Order", "Line", "Price", ".."});
    const Built built = build(model);

    std::vector<std::string> ids;
    for (const layout::LayoutNode& node : built.request.input.nodes) ids.push_back(node.id);
    const std::vector<std::string> expected{"Order", "Line", "Price", "__pkg__store",
                                            cd::note_node_name(model.notes[0], 0, model.notes), "__assoc_point_0"};
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(built.request.input.node_index.at("__pkg__store"), 3u);
    const layout::LayoutNode* junction = node_named(built.request, "__assoc_point_0");
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(junction->size, glm::vec2(6.0f, 6.0f));
    // Position 4 is the note, whose name comes from note_node_name and is therefore not spelled
    // out. The node stores its shape as a byte, hence the cast.
    EXPECT_EQ(node_named(built.request, ids[4])->shape, static_cast<std::uint8_t>(model::NodeShape::Note));
    // The engine spacing and the class group insets.
    EXPECT_FLOAT_EQ(built.request.input.node_spacing, 35.0f);
    EXPECT_FLOAT_EQ(built.request.input.layer_spacing, 42.0f);
    EXPECT_FLOAT_EQ(built.request.input.edge_node_spacing, 25.0f);
    EXPECT_FLOAT_EQ(built.request.input.group_base_padding, 16.0f);
    EXPECT_FLOAT_EQ(built.request.input.group_label_band, 20.0f);
}

// None of these packages has members, so each is laid out as a node with a box of its own; a
// package with members would become a group instead.
TEST(ClassLayoutRequest, PackageBoxesShowTheirKeywordUnlessTheShapeDoes) {
    const auto package = [](std::string id, std::string keyword) {
        cd::ClassNamespace p;
        p.id = id;
        p.label = id;
        p.keyword = std::move(keyword);
        return p;
    };
    cd::ClassDiagramModel model;
    model.namespaces = {package("docs", "folder"), package("data", "database"), package("core", "package")};
    const Built built = build(model);
    const glm::vec2 label = measured("docs", 11);
    // The keyword is shown between guillemets, so they have to be part of the measured text;
    // without them the expected line would be too narrow.
    const glm::vec2 line = measured("\u00abfolder\u00bb", 11);

    const layout::LayoutNode* folder = node_named(built.request, "__pkg__docs");
    const layout::LayoutNode* database = node_named(built.request, "__pkg__data");
    const layout::LayoutNode* plain = node_named(built.request, "__pkg__core");
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(database, nullptr);
    ASSERT_NE(plain, nullptr);
    // Two lines of text in the folder's box, one in the database's.
    EXPECT_GE(folder->size.y, label.y + line.y + 8.0f);
    EXPECT_GE(folder->size.x, std::max(label.x, line.x) + 32.0f);
    // The cylinder shows "database" by itself: no line is added for it.
    const diagram::DiagramNode* data = built.graph.find_node_by_name("__pkg__data");
    ASSERT_NE(data, nullptr);
    const ClassLayoutConfig config = real_config();
    // An empty keyword asks for the box without a keyword line. The same node measured with
    // "folder" must come out higher, which shows that the function would have counted a line had
    // the builder passed one.
    EXPECT_EQ(database->size, diagram::layout::classdiag::package_box_with_keyword(*data, "", config));
    EXPECT_GT(diagram::layout::classdiag::package_box_with_keyword(*data, "folder", config).y, database->size.y);
    // "package" is no special keyword: its title, 32 wider, 40 high.
    EXPECT_FLOAT_EQ(plain->size.x, measured("core", 11).x + 32.0f);
    EXPECT_FLOAT_EQ(plain->size.y, 40.0f);
}

// A class needs room for its qualifier across the direction of the edge. With min_length 1 the
// classes are stacked and the width has to grow; with 0 they stand side by side and the height
// does.
TEST(ClassLayoutRequest, QualifiersWidenTheirClassAcrossTheEdge) {
    const std::string qualifier = "customer_number_and_branch";
    const glm::vec2 q = measured(qualifier, 12);
    struct Case {
        const char* name;
        std::int32_t min_length;
        bool widens;  // else it heightens
    };
    for (const Case& c : {Case{"stacked", 1, true}, Case{"side by side", 0, false}}) {
        cd::ClassDiagramModel model;
        model.classes = {class_named("Bank"), class_named("Account")};
        cd::ClassRelation r = relation("Bank", "Account");
        r.qualifier_from = qualifier;
        r.min_length = c.min_length;
        model.relations.push_back(r);
        const Built built = build(model);
        ASSERT_EQ(built.request.render_data.qualifier_sizes.size(), 1u) << c.name;
        // Entries 0 and 1 are the width and height of the qualifier at the from end, each the text
        // plus 4. Entry 2 stays 0 because the other end has no qualifier.
        EXPECT_FLOAT_EQ(built.request.render_data.qualifier_sizes[0][0], q.x + 4.0f) << c.name;
        EXPECT_FLOAT_EQ(built.request.render_data.qualifier_sizes[0][1], q.y + 4.0f) << c.name;
        EXPECT_FLOAT_EQ(built.request.render_data.qualifier_sizes[0][2], 0.0f) << c.name;
        const layout::LayoutNode* bank = node_named(built.request, "Bank");
        const layout::LayoutNode* account = node_named(built.request, "Account");
        if (c.widens) {
            // The class gets 1.3 times the qualifier's box but stays at least 160 wide: a box of
            // 200 would give 260, while one of 100 gives 130 and so leaves 160.
            EXPECT_FLOAT_EQ(bank->size.x, std::max(160.0f, 1.3f * (q.x + 4.0f))) << c.name;
            // Guards the case itself: the qualifier's box has to be wider than 160 / 1.3, about
            // 123, or the factor would have no effect on the width.
            EXPECT_GT(bank->size.x, 160.0f);
        } else {
            // Account has a one-line name and no qualifier, so its height serves as the height
            // that Bank would have without one.
            EXPECT_FLOAT_EQ(bank->size.y, std::max(account->size.y, 1.3f * (q.y + 4.0f))) << c.name;
        }
        EXPECT_FLOAT_EQ(account->size.x, 160.0f) << c.name;
    }
}

// The clearance is room kept free at an edge's end for the texts there, measured along the edge.
// Stacked classes need the height of a text and classes side by side its width, so the same
// multiplicity leads to different gaps.
TEST(ClassLayoutRequest, EndClearancesFollowLabelsAlongTheAxis) {
    const glm::vec2 many = measured("0..*", 10);
    const glm::vec2 role = measured("owner_of_the_account", 10);
    struct Case {
        const char* name;
        std::int32_t min_length;
        bool crow_foot;
        bool hidden;
        float source;  // expected source clearance
    };
    // In the second row the wider text decides and the two are not added: with a multiplicity 25
    // wide and a role 90 wide the gap is max(8 + 25, 90 + 8) = 98.
    const std::vector<Case> cases{
        {"multiplicity alone", 1, false, false, 8.0f + many.y},
        {"drawn side by side", 0, false, false, std::max(8.0f + many.x, role.x + 8.0f)},
        {"crow foot", 1, true, false, 0.0f},
        {"hidden", 1, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        cd::ClassDiagramModel model;
        model.classes = {class_named("A"), class_named("B")};
        cd::ClassRelation r = relation("A", "B");
        r.multiplicity_from = "0..*";
        // The other rows expect the height of the multiplicity alone or nothing, so they get no
        // role.
        if (c.min_length == 0) r.role_from = "owner_of_the_account";
        r.min_length = c.min_length;
        // Set at the to end, yet it removes the clearance at the from end, where the multiplicity
        // is still present.
        if (c.crow_foot) r.crow_foot_to = 1;
        r.link_style.hidden = c.hidden;
        model.relations.push_back(r);
        const Built built = build(model);
        ASSERT_EQ(built.request.input.edges.size(), 1u) << c.name;
        const layout::LayoutEdge& edge = built.request.input.edges[0];
        // The pair holds the two ends, not two directions: x is the gap at the edge's source, y
        // the one at its target, which has no text in these cases.
        EXPECT_FLOAT_EQ(edge.label_gaps.x, c.source) << c.name;
        EXPECT_FLOAT_EQ(edge.label_gaps.y, 0.0f) << c.name;
        EXPECT_EQ(edge.minlen, c.min_length) << c.name;
        // Slots count from 1, as 0 marks an engine edge that has no graph edge. A hidden relation
        // keeps its slot and its minimum length; it loses only the clearance.
        EXPECT_EQ(built.request.edge_slots, std::vector<std::uint32_t>{1}) << c.name;
    }
}

// For an Up hint the engine gets the edge with its ends swapped, while the request's own edge list
// keeps the relation's direction and marks it as reversed. What belongs to an end moves with it:
// the multiplicity at A is the from end in the model, but A is the engine's target, so its gap is
// in label_gaps.y.
TEST(ClassLayoutRequest, BackwardRelationsEnterTheEngineTurned) {
    cd::ClassDiagramModel model;
    model.classes = {class_named("A"), class_named("B")};
    cd::ClassRelation up = relation("A", "B");
    up.direction_hint = diagram::EdgeDirectionHint::Up;
    up.multiplicity_from = "1";
    up.label = "owns";
    model.relations.push_back(up);
    cd::ClassRelation self = relation("A", "A");
    self.direction_hint = diagram::EdgeDirectionHint::Up;
    model.relations.push_back(self);
    const Built built = build(model);
    ASSERT_EQ(built.request.input.edges.size(), 2u);
    const layout::LayoutEdge& turned = built.request.input.edges[0];
    EXPECT_EQ(turned.source, "B");
    EXPECT_EQ(turned.target, "A");
    EXPECT_FLOAT_EQ(turned.label_gaps.x, 0.0f);
    EXPECT_FLOAT_EQ(turned.label_gaps.y, 8.0f + measured("1", 10).y);
    EXPECT_EQ(turned.label, "owns");
    EXPECT_GT(turned.label_size.x, 0.0f);
    ASSERT_EQ(built.request.edges.size(), 2u);
    EXPECT_EQ(built.request.edges[0].source, "A");
    EXPECT_EQ(built.request.edges[0].target, "B");
    EXPECT_EQ(built.request.edges[0].reversed, 1);
    EXPECT_EQ(built.request.edges[1].reversed, 0);  // a self relation never turns
}

// A relation names a package by its plain id. If the package has members, the engine edge has to
// carry the prefixed group name and say that its target is a group. A name that matches nothing is
// kept as it is and still gives an engine edge.
TEST(ClassLayoutRequest, RelationsToPackagesEndOnTheirGroup) {
    cd::ClassDiagramModel model;
    model.classes = {class_named("A"), class_named("B")};
    cd::ClassNamespace shop;
    shop.id = "shop";
    shop.label = "shop";
    shop.class_ids = {"B"};
    model.namespaces.push_back(shop);
    model.relations.push_back(relation("A", "shop"));
    model.relations.push_back(relation("A", "nowhere"));
    const Built built = build(model);
    ASSERT_EQ(built.request.input.edges.size(), 2u);
    EXPECT_EQ(built.request.input.edges[0].target, "__pkg__shop");
    EXPECT_TRUE(built.request.input.edges[0].target_is_group);
    EXPECT_EQ(built.request.input.edges[1].target, "nowhere");
    EXPECT_FALSE(built.request.input.edges[1].target_is_group);
    EXPECT_EQ(built.request.edge_slots[1], 0u);  // the graph has no edge for it
    EXPECT_EQ(node_named(built.request, "__pkg__shop"), nullptr);  // laid out as a group
}

// A relation with an association class is split at a junction: Student to junction, junction to
// Course, junction to Enrolment. The second binding finds no relation to join and still brings its
// own three edges, which makes six.
TEST(ClassLayoutRequest, AssociationClassesJoinThroughTheirJunction) {
    cd::ClassDiagramModel model;
    model.classes = {class_named("Student"), class_named("Course"), class_named("Enrolment"), class_named("X"),
                     class_named("Y"), class_named("Z")};
    cd::ClassRelation r = relation("Student", "Course");
    r.multiplicity_to = "*";
    model.relations.push_back(r);
    model.assoc_bindings.push_back({"Student", "Course", "Enrolment", ".."});
    model.assoc_bindings.push_back({"X", "Y", "Z", ".."});  // joins no relation
    const Built built = build(model);
    const auto& edges = built.request.input.edges;
    ASSERT_EQ(edges.size(), 6u);
    const float many = 8.0f + measured("*", 10).y;
    EXPECT_EQ(edges[0].source, "Student");
    EXPECT_EQ(edges[0].target, "__assoc_point_0");
    // The multiplicity belongs to Course, so only the half that ends there keeps room for it; the
    // half that ends at the junction has no text at its target.
    EXPECT_FLOAT_EQ(edges[0].label_gaps.y, 0.0f);
    EXPECT_EQ(edges[1].source, "__assoc_point_0");
    EXPECT_EQ(edges[1].target, "Course");
    EXPECT_FLOAT_EQ(edges[1].label_gaps.y, many);
    EXPECT_EQ(edges[2].target, "Enrolment");
    EXPECT_EQ(edges[3].source, "X");
    EXPECT_EQ(edges[3].target, "__assoc_point_1");
    EXPECT_EQ(edges[3].minlen, 1);
    // A length of 0 lets the association class share the rank of its junction, while the 1 above
    // keeps X a rank away from it.
    EXPECT_EQ(edges[5].minlen, 0);
    // The split shows in the request's own edge list too and not just in the engine's input, so
    // the first three pairs are compared in order.
    std::vector<std::pair<std::string, std::string>> canonical;
    for (const diagram::CanonicalEdge& e : built.request.edges) canonical.emplace_back(e.source, e.target);
    EXPECT_EQ(canonical[0], (std::pair<std::string, std::string>{"Student", "__assoc_point_0"}));
    EXPECT_EQ(canonical[1], (std::pair<std::string, std::string>{"__assoc_point_0", "Course"}));
    EXPECT_EQ(canonical[2], (std::pair<std::string, std::string>{"__assoc_point_0", "Enrolment"}));
    // Every edge draws a graph edge, each a different one.
    std::vector<std::uint32_t> slots = built.request.edge_slots;
    ASSERT_EQ(slots.size(), edges.size());
    EXPECT_EQ(std::count(slots.begin(), slots.end(), 0u), 0);
    // std::unique drops only neighbouring duplicates, so without the sort two equal slots further
    // apart would go unnoticed.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(std::unique(slots.begin(), slots.end()), slots.end());
}

// A note can hang on a class or on another note. Each link gives one attachment that names the
// note, its target and the side set on the note.
TEST(ClassLayoutRequest, NoteLinksKeepTheirSide) {
    cd::ClassDiagramModel model;
    model.classes = {class_named("A")};
    const auto note_on = [](std::string target, diagram::NoteSide side, std::string alias) {
        cd::ClassNote note;
        note.text = "n";
        note.target = std::move(target);
        note.position = side;
        note.alias = std::move(alias);
        return note;
    };
    // The third note refers to the second by its alias. Attachments hold node names instead, so
    // names[1] is expected there and not "free".
    model.notes = {note_on("A", diagram::NoteSide::Left, "left"), note_on("A", diagram::NoteSide::Floating, "free"),
                   note_on("free", diagram::NoteSide::Bottom, "under")};
    const Built built = build(model);
    const std::vector<std::string> names = cd::note_node_names(model.notes);
    const auto& attachments = built.request.note_attachments;
    ASSERT_EQ(attachments.size(), 3u);
    EXPECT_EQ(attachments[0].note, names[0]);
    EXPECT_EQ(attachments[0].target, "A");
    EXPECT_EQ(attachments[0].side, layout::NotePlacementSide::left);
    EXPECT_EQ(attachments[1].side, layout::NotePlacementSide::floating);
    // Between two notes the floating one stays; the other hangs on it.
    EXPECT_EQ(attachments[2].note, names[2]);
    EXPECT_EQ(attachments[2].target, names[1]);
    EXPECT_EQ(attachments[2].side, layout::NotePlacementSide::bottom);
    // One plain engine edge per link, in the graph's direction.
    std::size_t links = 0;
    // attached_node is 0 for an edge that links no note, so the sum counts the note links. They
    // reach the engine as edges but stay out of request.edges, which is empty here because the
    // model has no relations.
    for (const diagram::DiagramEdge& e : built.graph.edges) links += e.attached_node != 0 ? 1 : 0;
    EXPECT_EQ(links, 3u);
    EXPECT_EQ(built.request.input.edges.size(), 3u);
    EXPECT_TRUE(built.request.edges.empty());
}

// Packages with members become groups, and a nested one names its parent by the parent's prefixed
// id. The band above the members is 20 high for one title line and grows with each further line.
TEST(ClassLayoutRequest, PackagesBecomeGroupsWithTitleBands) {
    cd::ClassDiagramModel model;
    model.classes = {class_named("A"), class_named("B")};
    cd::ClassNamespace outer;
    outer.id = "outer";
    outer.label = "outer";
    // The stereotype does not count as a title line: the band of this group is still 20.
    outer.stereotype = "core";
    outer.class_ids = {"A"};
    cd::ClassNamespace inner;
    inner.id = "inner";
    inner.label = "first\nsecond\nthird";
    inner.parent_id = "outer";
    inner.class_ids = {"B"};
    model.namespaces = {outer, inner};
    const Built built = build(model);
    const auto& groups = built.request.input.groups;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].id, "__pkg__outer");
    EXPECT_EQ(groups[0].members, std::vector<std::string>{"A"});
    EXPECT_FALSE(groups[0].parent.has_value());
    EXPECT_FLOAT_EQ(groups[0].label_band, 20.0f);
    EXPECT_EQ(groups[1].parent, std::optional<std::string>("__pkg__outer"));
    const glm::vec2 three = measured(inner.label, 11);
    // The measured height covers three lines, so a third of it is one line. With 42 in total the
    // band is 20 + 2 * 14 = 48.
    EXPECT_FLOAT_EQ(groups[1].label_band, 20.0f + 2.0f * three.y / 3.0f);
    EXPECT_FALSE(groups[1].direction.has_value());
}

// Calling an empty std::function throws std::bad_function_call, and the config here has no metrics
// function. The graph is built outside the check since it needs no metrics, so only the request
// can satisfy the expectation. Both builders also work without the edge map.
TEST(ClassLayoutRequest, MeasuringWithoutMetricsThrows) {
    cd::ClassDiagramModel model;
    model.classes = {class_named("A")};
    ClassLayoutConfig config;
    const diagram::DiagramGraph graph = cd::build_class_graph(model);
    EXPECT_THROW(build_class_layout_request(model, graph, config), std::bad_function_call);
}

// A class drawn as a figure takes the size its graph node has, so the minimum width of 160 for
// plain classes does not apply. Both figures also carry the layered hint.
TEST(ClassLayoutRequest, FiguresTakeTheirGraphNodesSize) {
    cd::ClassDiagramModel model;
    cd::ClassInfo diamond = class_named("D");
    diamond.figure = cd::ClassFigure::Diamond;
    cd::ClassInfo circle = class_named("C");
    circle.figure = cd::ClassFigure::Circle;
    model.classes = {diamond, circle};
    cd::ClassRelation r = relation("D", "C");
    r.qualifier_from = "a_long_qualifier_text_here";
    model.relations.push_back(r);
    const Built built = build(model);
    const layout::LayoutNode* d = node_named(built.request, "D");
    const layout::LayoutNode* c = node_named(built.request, "C");
    EXPECT_EQ(d->size, glm::vec2(24.0f, 24.0f));  // qualifiers do not widen figures
    EXPECT_TRUE(d->layered_hint);
    EXPECT_TRUE(c->layered_hint);
    EXPECT_EQ(c->shape, static_cast<std::uint8_t>(model::NodeShape::Circle));
    EXPECT_GT(c->size.x, 0.0f);
}

}  // namespace
