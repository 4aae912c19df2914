/*
 * Checks the conversion of a resolved view into a flow graph, together with its index between
 * relationships and edges and the layout overrides taken from stored geometry. One test goes from
 * graph to document and back; most others assemble a document by hand, resolve it and inspect the
 * graph. Much of the work lies in relationships that get no edge of their own, because they
 * express membership or fall inside or onto a collapsed group. Graph ids are looked up by name or
 * through the index, as relationship ids and edge ids are different things.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/log_message.hpp"
#include "flow_fixtures.hpp"
#include "model/bridge/flow_export.hpp"
#include "model/bridge/flow_style.hpp"

using namespace app::model_bridge;
using flow_test::GraphBuilder;
using flow_test::Importer;

namespace {

// A view built by hand: elements by id (import name = id) and relationships.
struct ViewFixture {
    model::CanonicalDocument document = flow_test::document_with_view();

    // Adds to the document and to the view's id list, whose order later decides the order of
    // subgraph members. The reference returned is to the stored element, so edits through it reach
    // the export.
    model::Element& element(const std::string& id, bool group = false) {
        model::Element e;
        e.id = id;
        e.name = id;
        e.properties["import_name"] = id;
        if (group) e.properties["is_group"] = "true";
        document.add_element(e);
        view().element_ids.push_back(id);
        return *document.find_mutable_element(id);
    }
    // Ids are chosen by the caller, because the tests look edges up by relationship id. The order
    // of calls is the order in the view.
    model::Relationship& relate(const std::string& id, const std::string& from, const std::string& to,
                                model::RelationshipKind kind = model::RelationshipKind::Flow) {
        model::Relationship r;
        r.id = id;
        r.kind = kind;
        r.source = from;
        r.target = to;
        document.add_relationship(r);
        view().relationship_ids.push_back(id);
        return *document.find_mutable_relationship(id);
    }
    // A Composition from group to member. The export reads it as nesting and draws no edge for it.
    void contain(const std::string& group, const std::string& member) {
        relate(group + "-has-" + member, group, member, model::RelationshipKind::Composition);
    }
    model::View& view() { return *document.find_mutable_view("v"); }
    // Collapsed groups are passed by pointer, and null means that only the state stored on the
    // elements counts. Each call resolves the document again, so edits between two builds take
    // effect.
    FlowDiagramBuild build(const std::unordered_set<std::string>* collapsed = nullptr) {
        resolved = model::resolve_view(document, "v", {});
        return view_to_diagram(resolved, collapsed, {});
    }
    model::ResolvedView resolved;
};

// Returns null for a name without a node, which is how the tests tell that an element was hidden
// or became a subgraph.
const diagram::DiagramNode* node_named(const FlowDiagramBuild& b, const std::string& name) {
    return b.graph.find_node_by_name(name);
}

// Imports a graph, exports the document and imports the result again. The edge style, the nesting
// and the direction have to survive the first half.
TEST(FlowExport, RoundTripThroughImport) {
    Importer importer;
    GraphBuilder g;
    g.edge("a", "b", "go");
    g.graph.edges[0].line_style = model::LineStyle::Dashed;
    g.graph.edges[0].min_length = 3;
    g.subgraph("grp", {"a"});
    g.graph.direction = diagram::Direction::right_left;
    importer.run(g.graph);

    const model::ResolvedView resolved = importer.resolved();
    const FlowDiagramBuild build = view_to_diagram(resolved, nullptr, {});
    EXPECT_EQ(build.graph.direction, diagram::Direction::right_left);
    ASSERT_EQ(build.graph.edges.size(), 1u);
    const diagram::DiagramEdge& edge = build.graph.edges[0];
    EXPECT_EQ(edge.label, "go");
    EXPECT_EQ(edge.line_style, model::LineStyle::Dashed);
    EXPECT_EQ(edge.min_length, 3);
    EXPECT_EQ(build.edge_index.relationship_for_edge(edge.id), std::optional<std::string>("go"));
    ASSERT_EQ(build.graph.subgraphs.size(), 1u);
    const diagram::DiagramSubgraph& sg = build.graph.subgraphs[0];
    ASSERT_EQ(sg.members.size(), 1u);
    EXPECT_EQ(build.graph.find_node(sg.members[0])->name, "a");
    // The map leads from the import name back to the element id, also for a group that is drawn as
    // a subgraph.
    EXPECT_EQ(build.element_of_name.at("grp"), importer.element_named("grp")->id);

    // The rebuilt graph imports back without changes.
    const auto again = importer.run(build.graph);
    EXPECT_EQ(again.elements_created, 0);
    EXPECT_EQ(again.elements_removed, 0);
    EXPECT_EQ(again.elements_updated, 0);
    EXPECT_EQ(again.relationship_id_by_edge[0], "go");
}

TEST(FlowExport, KindDefaultsPresetEdges) {
    ViewFixture f;
    f.element("a");
    f.element("b");
    f.relate("assoc", "a", "b", model::RelationshipKind::Association);
    f.relate("flow", "a", "b", model::RelationshipKind::Flow);
    model::Relationship& dep = f.relate("dep", "a", "b", model::RelationshipKind::Dependency);
    diagram::DiagramEdge solid;
    // Stores a style on the dependency itself, so that the export has a stored line style to put
    // in place of the one preset by the kind.
    write_edge_style_properties(dep, solid);
    const auto build = f.build();
    // All three relationships run from a to b and still give three edges. Parallel edges are kept
    // apart when no collapsed group has redirected them.
    ASSERT_EQ(build.graph.edges.size(), 3u);
    EXPECT_EQ(build.graph.edges[0].arrow_end, model::Arrowhead::None);
    EXPECT_EQ(build.graph.edges[0].arrow_start, model::Arrowhead::None);
    EXPECT_EQ(build.graph.edges[1].arrow_end, model::Arrowhead::Filled);
    EXPECT_EQ(build.graph.edges[2].line_style, model::LineStyle::Solid);
}

// Nests g inside c and collapses both. The outermost collapsed group stands for everything below
// it, so g is hidden although it is collapsed as well.
TEST(FlowExport, CollapsedGroupsHideAndRedirect) {
    ViewFixture f;
    f.element("c", true);
    f.element("g", true);
    f.element("x");
    f.element("y");
    f.element("out");
    f.contain("c", "g");
    f.contain("g", "x");
    f.contain("c", "y");
    f.relate("x-out", "x", "out");
    f.relate("y-out", "y", "out");
    f.relate("x-y", "x", "y");
    const std::unordered_set<std::string> collapsed = {"c", "g"};
    const auto build = f.build(&collapsed);

    ASSERT_NE(node_named(build, "c"), nullptr);
    EXPECT_EQ(node_named(build, "g"), nullptr);
    EXPECT_EQ(node_named(build, "x"), nullptr);
    // c has two direct members, g and y. The nested x does not raise the count to three.
    EXPECT_EQ(node_named(build, "c")->count_badge, 2);
    EXPECT_TRUE(build.graph.subgraphs.empty());
    // x-out and y-out collapse into one edge; x-y lies inside the group.
    ASSERT_EQ(build.graph.edges.size(), 1u);
    EXPECT_EQ(build.graph.edges[0].from, node_named(build, "c")->id);
}

// Both relationships end up between c and out once c is collapsed. The redirected one comes first
// in the view, so the test shows that the direct one wins by its nature and not by its position.
TEST(FlowExport, DirectEdgeWinsOverRedirectedOne) {
    ViewFixture f;
    f.element("c", true);
    f.element("x");
    f.element("out");
    f.contain("c", "x");
    f.relate("x-out", "x", "out");
    f.relate("c-out", "c", "out");
    // Collapses the group through its stored shape data. The build gets no set of collapsed
    // groups, so this property alone has to hide x.
    f.document.find_mutable_element("c")->properties["mermaid_shape_data"] = R"({"view":"collapsed"})";
    const auto build = f.build();
    ASSERT_EQ(build.graph.edges.size(), 1u);
    EXPECT_EQ(build.graph.edges[0].relationship_id, "c-out");
}

// x belongs to two collapsed groups. The relationship of b is listed first, yet a hides x, so the
// choice depends on the smaller id and not on input order. Each group still counts x as its
// member.
TEST(FlowExport, CollapseMapPrefersSmallestTopGroup) {
    model::Relationship r1{"1", model::RelationshipKind::Composition, "b", "x", {}, {}, {}};
    model::Relationship r2{"2", model::RelationshipKind::Composition, "a", "x", {}, {}, {}};
    const auto map = compute_collapse_map({&r1, &r2}, {"a", "b"});
    EXPECT_EQ(map.hidden_by.at("x"), "a");
    EXPECT_EQ(map.member_count.at("a"), 1);
    EXPECT_EQ(map.member_count.at("b"), 1);
}

// Three outcomes for a group-like element: "only" has members and no edges and becomes a subgraph,
// "anchored" is the end of an edge and also needs a node, and the empty "box" becomes a container
// node.
TEST(FlowExport, GroupsBecomeSubgraphsAnchorsOrContainers) {
    ViewFixture f;
    f.element("only", true);
    f.element("anchored", true);
    f.element("m1");
    f.element("m2");
    f.element("far");
    f.element("box").properties["component_container_kind"] = "package";
    // Added in reverse on purpose: m2 is contained before m1, while the view lists m1 first. This
    // lets the order check below tell the two orders apart.
    f.contain("only", "m2");
    f.contain("only", "m1");
    f.contain("anchored", "far");
    // A drawn edge needs a node at each end. This link is what gives "anchored" a node, marked
    // with expanded_group.
    f.relate("link", "anchored", "m1");
    const auto build = f.build();
    EXPECT_EQ(node_named(build, "only"), nullptr);
    const diagram::DiagramNode* anchor = node_named(build, "anchored");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->expanded_group, 1);
    const diagram::DiagramNode* box = node_named(build, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->container, 1);
    ASSERT_NE(box->element_info(), nullptr);
    EXPECT_EQ(box->element_info()->element_kind, "package");

    const diagram::DiagramSubgraph* only = build.graph.find_subgraph_by_name("only");
    ASSERT_NE(only, nullptr);
    // Members follow the view's element order.
    ASSERT_EQ(only->members.size(), 2u);
    EXPECT_EQ(build.graph.find_node(only->members[0])->name, "m1");
    for (const auto& sg : build.graph.subgraphs) {
        // The node that stands for an expanded group must not be listed as a member of any
        // subgraph, its own included.
        for (std::uint32_t member : sg.members) EXPECT_NE(member, anchor->id);
    }
}

// Parents are assigned in the order of the relationships. a takes b first, so c is refused as a
// second parent, and b cannot take a because a is already its ancestor. The parent id 0 marks a as
// top level.
TEST(FlowExport, SubgraphNestingRefusesSecondParentsAndCycles) {
    ViewFixture f;
    f.element("a", true);
    f.element("b", true);
    f.element("c", true);
    f.element("leaf");
    f.contain("a", "b");
    f.contain("c", "b");
    f.contain("b", "a");
    f.contain("b", "leaf");
    f.contain("c", "leaf");
    const auto build = f.build();
    const auto* a = build.graph.find_subgraph_by_name("a");
    const auto* b = build.graph.find_subgraph_by_name("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parent_id, a->id);
    EXPECT_EQ(a->parent_id, 0u);
}

TEST(FlowExport, HeaderFieldsAndOpacity) {
    ViewFixture f;
    f.element("c", true);
    f.element("x").properties["opacity"] = "50%";
    // Only the exact text "true" sets the flag, so the capital letter leaves it at 0.
    f.element("y").properties["is_structural"] = "True";
    f.contain("c", "x");
    f.view().properties["puml_subtype"] = "class";
    f.view().properties["chrome_header"] = "head";
    f.view().properties["acc_title"] = "ignored";
    const std::unordered_set<std::string> collapsed = {"c"};
    const auto build = f.build(&collapsed);
    // x is hidden inside the collapsed c, yet its opacity is still recorded by name, with "50%"
    // read as 0.5.
    EXPECT_FLOAT_EQ(build.graph.opacity_by_name.at("x"), 0.5f);
    EXPECT_EQ(node_named(build, "y")->is_structural, 0);
    EXPECT_EQ(build.graph.label_format, diagram::LabelTextFormat::Creole);
    EXPECT_EQ(build.graph.header, "head");

    ViewFixture expanded;
    expanded.element("c", true).properties["sg_direction"] = "diagonal";
    expanded.element("x");
    expanded.contain("c", "x");
    const auto sub = expanded.build();
    ASSERT_EQ(sub.graph.subgraphs.size(), 1u);
    // An unknown direction does not count as absent: the subgraph gets an explicit top_bottom.
    EXPECT_EQ(sub.graph.subgraphs[0].direction, std::optional(diagram::Direction::top_bottom));
    EXPECT_EQ(sub.graph.subgraphs[0].framed, 1);
}

// The places a background colour can come from, with the colour expected in the graph. An empty
// canvas or front matter means that the property is not set at all.
struct BackgroundCase {
    const char* name;
    const char* canvas;
    std::vector<std::string> directives;
    const char* front_matter;
    std::optional<glm::vec4> expected;
};

// Runs one export per case; every case fills at most one kind of source.
class FlowExportBackground : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(FlowExportBackground, FirstSourceWithAColourWins) {
    const BackgroundCase& c = GetParam();
    ViewFixture f;
    if (*c.canvas) f.view().properties["canvas_background"] = c.canvas;
    if (*c.front_matter) f.view().properties["mermaid_front_matter"] = c.front_matter;
    for (const std::string& text : c.directives) {
        model::RawDirective directive;
        directive.text = text;
        directive.dialect = diagram::text::Dialect::plantuml;
        f.view().raw_directives.push_back(directive);
    }
    // Compares floats exactly, so the expected colours have to be computed as channel / 255.0f, as
    // kLightBlue is.
    EXPECT_EQ(f.build().graph.background_color, c.expected);
}

const glm::vec4 kLightBlue{173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1.0f};
// A colour name works as canvas background but not in a skinparam, which expects nothing. In the
// case with two skinparams the unreadable later one does not wipe out #102030. The names use only
// letters, digits and underscores because GoogleTest takes them as test names.
INSTANTIATE_TEST_SUITE_P(
    Sources, FlowExportBackground,
    ::testing::Values(
        BackgroundCase{"named_canvas", "lightblue", {}, "", kLightBlue},
        BackgroundCase{"named_skinparam", "", {"skinparam backgroundColor lightblue"}, "", std::nullopt},
        BackgroundCase{"later_bad_skinparam_passed_over",
                       "",
                       {"skinparam backgroundColor #102030", "SKINPARAM BACKGROUNDCOLOR nope"},
                       "",
                       glm::vec4(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f)},
        BackgroundCase{"front_matter", "", {}, "config:\n  themeVariables:\n    background: \"#ffffff\"\n",
                       glm::vec4(1.0f)},
        BackgroundCase{"none", "", {}, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The note stores a relationship id, while the graph record needs the id of the drawn edge. The
// export translates between them, so the edge must be known before the link can be set.
TEST(FlowExport, NoteLinkNamesTheEdge) {
    ViewFixture f;
    f.element("a");
    f.element("b");
    f.relate("r", "a", "b");
    model::Element& note = f.element("n");
    note.kind = model::ElementKind::Note;
    note.properties["note_link"] = "r";
    const auto build = f.build();
    const diagram::DiagramNode* n = node_named(build, "n");
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n->note_info(), nullptr);
    EXPECT_EQ(n->note_info()->link_edge, build.graph.edges[0].id);
}

// Only geometry with origin Stored becomes an override. Computed geometry is ignored, so the
// layout stays free to place those parts anew.
TEST(FlowExport, StoredLayoutBecomesOverrides) {
    ViewFixture f;
    f.element("g", true);
    f.element("m");
    f.element("free");
    f.element("seeded");
    f.element("b");
    f.contain("g", "m");
    f.relate("r", "free", "b");
    f.relate("r1", "b", "free");
    // A reference into the fixture's own view, so the change to "g" near the end is seen by the
    // second build.
    auto& nodes = f.view().layout.nodes;
    model::NodeLayout placed;
    placed.x = 10;
    placed.y = 20;
    placed.has_position = true;
    placed.locked = true;
    placed.origin = model::GeometryOrigin::Stored;
    nodes["free"] = placed;
    // Differs from "free" only in its origin. It is locked and has a position, and still must not
    // produce an override.
    model::NodeLayout seeded = placed;
    seeded.origin = model::GeometryOrigin::Computed;
    nodes["seeded"] = seeded;
    model::NodeLayout group = placed;
    group.locked = false;
    nodes["g"] = group;  // position without size: the frame follows its members
    // A lock without a position has nothing to hold in place, so "b" must not count as pinned.
    model::NodeLayout lock_only;
    lock_only.locked = true;
    lock_only.origin = model::GeometryOrigin::Stored;
    nodes["b"] = lock_only;
    model::EdgeLayout stored;
    stored.waypoints = {{1, 2}};
    stored.origin = model::GeometryOrigin::Stored;
    f.view().layout.edges["r"] = stored;
    // Same points as "r" but computed, which is why only one edge has waypoints in the result.
    model::EdgeLayout computed = stored;
    computed.origin = model::GeometryOrigin::Computed;
    f.view().layout.edges["r1"] = computed;

    const auto build = f.build();
    const std::uint32_t free_id = node_named(build, "free")->id;
    ASSERT_TRUE(build.overrides.has_position(free_id));
    EXPECT_EQ(build.overrides.position(free_id), glm::vec2(10, 20));
    EXPECT_TRUE(build.overrides.is_pinned(free_id));
    EXPECT_EQ(node_named(build, "free")->locked, 1);
    EXPECT_FALSE(build.overrides.has_position(node_named(build, "seeded")->id));
    EXPECT_FALSE(build.overrides.is_pinned(node_named(build, "b")->id));
    EXPECT_TRUE(build.overrides.group_overrides().empty());
    EXPECT_EQ(build.overrides.edge_waypoints().size(), 1u);
    EXPECT_EQ(build.overrides.waypoints(build.edge_index.edge_for_relationship("r").value()),
              std::vector<glm::vec2>{glm::vec2(1, 2)});

    // With a size added, the same stored position is now used, and the group gets an override with
    // both parts.
    nodes["g"].w = 100;
    nodes["g"].h = 50;
    nodes["g"].has_size = true;
    const auto sized = f.build();
    const auto& groups = sized.overrides.group_overrides();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups.begin()->second.has_position);
    EXPECT_TRUE(groups.begin()->second.has_size);
}

// The waypoints belong to a Composition, which is drawn as no edge. They cannot be restored, and
// the loss has to be reported once instead of passing silently.
TEST(FlowExport, WaypointsOfMissingEdgesAreLogged) {
    ViewFixture f;
    f.element("a");
    f.element("b");
    f.element("c", true);
    f.contain("c", "a");
    f.relate("r", "a", "b", model::RelationshipKind::Composition);
    model::EdgeLayout stored;
    stored.waypoints = {{1, 2}};
    stored.origin = model::GeometryOrigin::Stored;
    f.view().layout.edges["r"] = stored;
    std::vector<std::string> lines;
    // Collects warnings only; the sink holds a reference to the local list.
    app::set_log_sink([&](int level, const std::string& text) {
        if (level == app::kLogWarn) lines.push_back(text);
    });
    const auto build = f.build();
    // Reset before the checks, since a failing ASSERT leaves the function at once and the sink
    // would then keep pointing to a list that no longer exists.
    app::set_log_sink({});
    EXPECT_TRUE(build.overrides.edge_waypoints().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "edge_rel_index [for_each_edge_waypoints]: persisted RelationId r has no graph edge on restore "
              "\u2014 geometry dropped (restore graph missing the relation)");
}

// Relationships without a drawn edge (memberships, edges folded into a
// collapsed group, a redirect the direct edge already covers) sit between
// styled ones; each drawn edge still gets its own curve, width and animation.
TEST(FlowExport, EdgeStylesLandOnTheirOwnEdgesPastUndrawnRelationships) {
    // Each relationship gets a curve, width and duration unlike the others, so a style landing on
    // the wrong edge shows up in the comparison.
    ViewFixture f;
    f.element("c", true);
    f.element("x");
    f.element("y");
    f.element("out");
    f.contain("c", "x");
    f.contain("c", "y");
    auto styled = [&](const std::string& id, const std::string& from, const std::string& to, const char* curve,
                      const char* width, const char* animation) {
        model::Relationship& r = f.relate(id, from, to);
        r.properties["included_edge_curve"] = curve;
        r.properties["edge_width"] = width;
        // The text is pasted into JSON unescaped, so the animation must not contain quotes or
        // backslashes.
        r.properties["element_style_props"] = std::string(R"({"animation":")") + animation + R"("})";
    };
    // Both ends lie in the collapsed group, so this one has no edge. It comes first, so pairing
    // edges with relationships by position would shift all the styles.
    styled("x-y", "x", "y", "step", "7", "dash 3s linear infinite");
    styled("c-out", "c", "out", "basis", "2", "none");
    // Redirected to run from c to out, where "c-out" already exists. It is dropped, and its width
    // of 9 must not replace the 2.
    styled("x-out", "x", "out", "linear", "9", "dash 1s linear infinite");
    // Redirected to run from out to c. This is the opposite direction to "c-out", so it remains an
    // edge of its own.
    styled("out-y", "out", "y", "natural", "4", "dash 500ms linear infinite");
    const std::unordered_set<std::string> collapsed = {"c"};
    const auto build = f.build(&collapsed);

    struct Expected {
        const char* relationship;
        const char* curve;
        float width;
        double animation;
    };
    // Durations are in seconds: "500ms" gives 0.5, and "none" gives 0.
    const Expected expected[] = {{"c-out", "basis", 2.0f, 0.0}, {"out-y", "natural", 4.0f, 0.5}};
    ASSERT_EQ(build.graph.edges.size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.relationship);
        // Goes from relationship to edge through the index and then finds the edge by id, so the
        // check does not depend on the order of edges in the graph.
        const auto id = build.edge_index.edge_for_relationship(e.relationship);
        ASSERT_TRUE(id);
        const diagram::DiagramEdge* edge = build.graph.find_edge(*id);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->interpolate, e.curve);
        EXPECT_FLOAT_EQ(edge->width, e.width);
        EXPECT_DOUBLE_EQ(edge->animation, e.animation);
    }
}

}  // namespace
