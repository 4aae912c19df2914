/*
 * Checks how a class diagram model becomes a layout graph. Classes turn into nodes first, followed
 * by empty packages, notes and association points, while packages with content become subgraphs.
 * Edges come from relations, then from association links or note connectors. Later stages find
 * things by reserved node names and by ids that start at 1, so the tests fix names, order and ids
 * as well as shapes. Hand-built models cover single rules, including unknown names and parent
 * loops, and a closing random test checks that the graph stays consistent for clashing names.
 */
#include "diagram/classdiag/class_graph.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "diagram/classdiag/class_members_layout.hpp"
#include "diagram/layout/state_labels.hpp"

namespace diagram::classdiag {
namespace {

using model::NodeShape;

ClassRelation relation(std::string from, std::string to, std::string name = {}) {
    ClassRelation r;
    r.from = std::move(from);
    r.to = std::move(to);
    r.statement_name = std::move(name);
    return r;
}

// Builds a package whose label is "L" plus its id. The label must be read from p.id, since the
// parameter has already been moved from; an empty id gives the label "L".
ClassNamespace package(std::string id, std::string parent = {}, std::vector<std::string> classes = {},
                       std::string keyword = "package") {
    ClassNamespace p;
    p.id = std::move(id);
    p.label = "L" + p.id;
    p.parent_id = std::move(parent);
    p.class_ids = std::move(classes);
    p.keyword = std::move(keyword);
    return p;
}

// The text is likewise built from n.target after the move. Alias, link, member and anchors stay
// unset, and tests add them where needed.
ClassNote note_on(std::string target, NoteSide side) {
    ClassNote n;
    n.target = std::move(target);
    n.position = side;
    n.text = "about " + n.target;
    return n;
}

ClassDiagramModel with_classes(std::initializer_list<const char*> ids) {
    ClassDiagramModel m;
    for (const char* id : ids) m.classes.emplace_back(id);
    return m;
}

structure::ClassMember field(std::string name, bool method = false) {
    structure::ClassMemberStructured s;
    s.name = std::move(name);
    s.is_method = method;
    return s;
}

// Looks up a node and reports a missing one without stopping the test. The static blank node gives
// callers something valid to read after such a failure. A found node belongs to the graph, so the
// graph must outlive the reference.
const DiagramNode& node_named(const DiagramGraph& g, std::string_view name) {
    const DiagramNode* node = g.find_node_by_name(name);
    EXPECT_NE(node, nullptr) << name;
    static const DiagramNode none;
    return node != nullptr ? *node : none;
}

// Gives the id of the group that holds the node, or 0 when the node is at top level.
std::uint32_t group_of(const DiagramGraph& g, std::string_view node) {
    return layout::containing_subgraph(g, node_named(g, node).id);
}

// Also gives 0 for a missing group, which elsewhere means top level; the failed expectation is
// what tells the two cases apart.
std::uint32_t group_id(const DiagramGraph& g, std::string_view name) {
    const DiagramSubgraph* group = g.find_subgraph_by_name(name);
    EXPECT_NE(group, nullptr) << name;
    return group != nullptr ? group->id : 0;
}

TEST(ClassGraph, EmptyModelKeepsOnlyTheDirection) {
    ClassDiagramModel m;
    m.direction = Direction::right_left;
    const DiagramGraph g = build_class_graph(m);
    EXPECT_TRUE(g.nodes.empty() && g.edges.empty() && g.subgraphs.empty());
    EXPECT_EQ(g.direction, Direction::right_left);
}

// Fixes the order of nodes: classes, empty packages, notes, then association points. Both packages
// are empty, so they become nodes and the mainframe is the sole subgraph.
TEST(ClassGraph, ReservedNamesInNodeOrder) {
    ClassDiagramModel m = with_classes({"A", "B", "C"});
    m.namespaces = {package("cloudy", "", {}, "cloud"), package("db", "", {}, "database")};
    m.notes = {note_on("A", NoteSide::Left), ClassNote{}};
    m.notes[1].id = "n7";
    // The second binding names a class that does not exist and gets no point. Its index is still
    // used up, so the point names go from 0 to 2.
    m.assoc_bindings = {{"A", "B", "C", ".."}, {"A", "Gone", "C", ".."}, {"B", "C", "A", "--"}};
    m.mainframe = "frame";
    const DiagramGraph g = build_class_graph(m);

    // The character 0x1f separates the target from the side in a note's name. The second note has
    // no target and is named after its id.
    const std::vector<std::string> names{"A", "B", "C", "__pkg__cloudy", "__pkg__db", "__note_of_A\x1f" "left",
                                         "__note_n7", "__assoc_point_0", "__assoc_point_2"};
    ASSERT_EQ(g.nodes.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(g.nodes[i].name, names[i]) << i;
        // Ids follow the node order and start at 1, which leaves 0 free to mean that there is
        // none.
        EXPECT_EQ(g.nodes[i].id, i + 1) << i;
    }
    EXPECT_EQ(node_named(g, "__pkg__cloudy").shape, NodeShape::RoundedRect);
    EXPECT_EQ(node_named(g, "__pkg__db").shape, NodeShape::Cylinder);
    EXPECT_EQ(node_named(g, "__pkg__db").label, "Ldb");
    EXPECT_NE(node_named(g, "__pkg__db").is_container(), 0);
    EXPECT_EQ(node_named(g, "__note_n7").shape, NodeShape::Note);
    EXPECT_EQ(node_named(g, "__note_of_A\x1f" "left").label, "about A");
    EXPECT_EQ(node_named(g, "__assoc_point_2").shape, NodeShape::Circle);
    EXPECT_TRUE(node_named(g, "__assoc_point_2").label.empty());
    ASSERT_EQ(g.subgraphs.size(), 1u);
    EXPECT_EQ(g.subgraphs[0].name, "__mainframe__");
    EXPECT_EQ(g.subgraphs[0].label, "frame");
}

TEST(ClassGraph, EmptyPackageShapeFollowsItsDeploymentKeyword) {
    // Keywords are matched with their exact case: "cloud" is rounded while "Cloud" is not
    // recognised. Unknown and empty keywords fall back to a rectangle.
    const std::pair<const char*, NodeShape> cases[] = {
        {"node", NodeShape::Rect},       {"frame", NodeShape::Rect},          {"folder", NodeShape::Rect},
        {"rectangle", NodeShape::Rect},  {"card", NodeShape::Rect},           {"component", NodeShape::Rect},
        {"artifact", NodeShape::Rect},   {"stack", NodeShape::Rect},          {"file", NodeShape::Rect},
        {"cloud", NodeShape::RoundedRect}, {"database", NodeShape::Cylinder}, {"storage", NodeShape::Stadium},
        {"queue", NodeShape::Parallelogram}, {"hexagon", NodeShape::Hexagon}, {"action", NodeShape::Asymmetric},
        {"process", NodeShape::Asymmetric},  {"package", NodeShape::Rect},    {"namespace", NodeShape::Rect},
        {"Cloud", NodeShape::Rect},          {"", NodeShape::Rect},
    };
    for (const auto& [keyword, shape] : cases) {
        ClassDiagramModel m;
        // The package has neither classes nor children, so it is drawn as a node, the case in
        // which the keyword decides the shape.
        m.namespaces = {package("p", "", {}, keyword)};
        const DiagramGraph g = build_class_graph(m);
        ASSERT_EQ(g.nodes.size(), 1u);
        EXPECT_EQ(g.nodes[0].shape, shape) << keyword;
    }
}

// The figure decides the node's shape and whether it carries circle information for drawing.
TEST(ClassGraph, FiguresShapeClassNodes) {
    ClassDiagramModel m = with_classes({"Plain", "Ring", "Lolly", "Gem", "Joint"});
    m.classes[1].figure = ClassFigure::Circle;
    m.classes[1].stereotype_name = "svc";
    m.classes[2].figure = ClassFigure::Lollipop;
    m.classes[2].label = "Port";
    m.classes[2].declared_visibility = structure::MemberVisibility::Public;
    m.classes[3].figure = ClassFigure::Diamond;
    m.classes[4].figure = ClassFigure::AssociationDiamond;
    m.classes[4].label = "shown elsewhere";
    m.classes[0].label = "Display";
    const DiagramGraph g = build_class_graph(m);
    struct Case {
        const char* name;
        NodeShape shape;
        const char* label;
        bool circle_info;
    };
    // Box and diamond nodes keep the id as their label even when a display label is set, as for
    // Plain and Joint. A circle-shaped node takes its title instead: Lolly has the label "Port"
    // and public visibility, which gives a plus sign, a no-break space and "Port".
    const Case cases[] = {
        {"Plain", NodeShape::Rect, "Plain", false},   {"Ring", NodeShape::Circle, "Ring", true},
        {"Lolly", NodeShape::Circle, "+\xC2\xA0Port", true}, {"Gem", NodeShape::Diamond, "Gem", false},
        {"Joint", NodeShape::Diamond, "Joint", false},
    };
    for (const Case& c : cases) {
        const DiagramNode& n = node_named(g, c.name);
        EXPECT_EQ(n.shape, c.shape) << c.name;
        EXPECT_EQ(n.label, c.label) << c.name;
        const UmlElementInfo* info = n.element_info();
        // Asserted, not just expected, because the lines below read through the pointer.
        ASSERT_EQ(info != nullptr, c.circle_info) << c.name;
        if (info != nullptr) {
            EXPECT_EQ(info->element_kind, "circle");
        }
    }
    EXPECT_EQ(node_named(g, "Ring").element_info()->stereotype, "svc");
}

TEST(ClassGraph, UnresolvedRelationShiftsNoLaterEdge) {
    ClassDiagramModel m = with_classes({"A", "B", "C"});
    // Relations r1 and r2 have an unknown end and draw nothing. Edge positions therefore no longer
    // match relation indexes, and the map has to supply them: the three edges belong to relations
    // 0, 3 and 4.
    m.relations = {relation("A", "B", "r0"), relation("A", "Nowhere", "r1"), relation("Nowhere", "C", "r2"),
                   relation("B", "C", "r3"), relation("C", "C", "r4")};
    RelationByEdge relation_by_edge;
    const DiagramGraph g = build_class_graph(m, &relation_by_edge);
    ASSERT_EQ(g.edges.size(), 3u);
    ASSERT_EQ(relation_by_edge.size(), 3u);
    const std::size_t expected[] = {0, 3, 4};
    for (std::size_t k = 0; k < 3; ++k) {
        const DiagramEdge& e = g.edges[k];
        // The map is keyed by edge id, not by the edge's position in the graph.
        EXPECT_EQ(relation_by_edge.at(e.id), expected[k]);
        EXPECT_EQ(e.name, m.relations[expected[k]].statement_name);
        EXPECT_EQ(g.find_node(e.from)->name, m.relations[expected[k]].from);
        EXPECT_EQ(g.find_node(e.to)->name, m.relations[expected[k]].to);
    }
    EXPECT_EQ(g.edges[2].from, g.edges[2].to);  // a class to itself
}

TEST(ClassGraph, EmptyPackageIdParentsNothing) {
    // The top-level packages' empty parent ids must not make the package
    // with an empty id their parent.
    ClassDiagramModel m = with_classes({"A"});
    // "top" holds a class and becomes a group, while the unnamed package and "lone" are empty and
    // become nodes at top level. If the blank id were taken as a parent, the unnamed package would
    // have become a group.
    m.namespaces = {package(""), package("top", "", {"A"}), package("lone")};
    const DiagramGraph g = build_class_graph(m);
    const DiagramNode& unnamed = node_named(g, "__pkg__");
    EXPECT_NE(unnamed.is_container(), 0);
    EXPECT_EQ(unnamed.label, "L");
    EXPECT_FALSE(g.has_subgraph_named("__pkg__"));
    ASSERT_EQ(g.subgraphs.size(), 1u);
    EXPECT_EQ(g.subgraphs[0].name, "__pkg__top");
    EXPECT_EQ(g.subgraphs[0].parent_id, 0u);
    EXPECT_EQ(group_of(g, "__pkg__lone"), 0u);
    EXPECT_EQ(group_of(g, "__pkg__"), 0u);
}

TEST(ClassGraph, PackagesNestAndHoldTheirClasses) {
    ClassDiagramModel m = with_classes({"A", "B", "C"});
    // Covers each way a package can be placed: with children alone, nested, empty, under an
    // unknown parent, and with a class that another package also lists.
    m.namespaces = {package("outer"),                        // children only: an empty group
                    package("inner", "outer", {"A", "Ghost", "B"}),
                    package("leaf", "inner"),                 // no classes, no children: a node in inner
                    package("orphan", "missing", {"C"}),      // unknown parent: top level
                    package("twice", "", {"A"})};
    const DiagramGraph g = build_class_graph(m);
    const std::uint32_t outer = group_id(g, "__pkg__outer");
    const std::uint32_t inner = group_id(g, "__pkg__inner");
    // A child group is linked through its parent_id and is not listed among the members, so a
    // package with nothing but child groups has an empty list.
    EXPECT_TRUE(g.find_subgraph(outer)->members.empty());
    EXPECT_EQ(g.find_subgraph(inner)->parent_id, outer);
    // Ids 1 and 2 are the classes A and B in the order listed. "Ghost" names no class and is
    // skipped, and the empty child package follows as a node.
    const std::vector<std::uint32_t> inner_members{1, 2, node_named(g, "__pkg__leaf").id};
    EXPECT_EQ(g.find_subgraph(inner)->members, inner_members);
    EXPECT_EQ(g.find_subgraph_by_name("__pkg__orphan")->parent_id, 0u);
    // A is a member of "inner" as well: listing a class in a second package does not take it out
    // of the first.
    EXPECT_EQ(g.find_subgraph_by_name("__pkg__twice")->members, std::vector<std::uint32_t>{1});
    EXPECT_EQ(g.find_node_by_name("__pkg__outer"), nullptr);
    EXPECT_EQ(g.find_node_by_name("__pkg__inner"), nullptr);
}

TEST(ClassGraph, PackageParentLoopsFromAFileAreCut) {
    ClassDiagramModel m = with_classes({"X", "Y", "Z"});
    // Packages a and b name each other as parent, and "self" names itself. Following such links
    // without a limit would not end.
    m.namespaces = {package("a", "b", {"X"}), package("b", "a", {"Y"}), package("self", "self", {"Z"})};
    m.mainframe = "all";
    const DiagramGraph g = build_class_graph(m);
    const std::uint32_t a = group_id(g, "__pkg__a");
    const std::uint32_t b = group_id(g, "__pkg__b");
    const std::uint32_t frame = group_id(g, "__mainframe__");
    // The first link of the loop is kept. The package whose own link was cut is treated like a
    // top-level one and goes into the mainframe.
    EXPECT_EQ(g.find_subgraph(a)->parent_id, b);
    EXPECT_EQ(g.find_subgraph(b)->parent_id, frame);  // the link back to a would close a loop
    EXPECT_EQ(g.find_subgraph_by_name("__pkg__self")->parent_id, frame);
    // The deepest chain left is the frame, b and a, which bounds the nesting at three levels.
    for (const DiagramSubgraph& group : g.subgraphs) EXPECT_LT(group.nesting_depth(g), 3) << group.name;
}

// An edge needs a node at both ends, but a package with content is a subgraph. A hidden node
// stands in for it and is shared by the relations that name the package.
TEST(ClassGraph, RelationToAPackageEndsAtOneStandIn) {
    ClassDiagramModel m = with_classes({"A", "pkg"});
    m.namespaces = {package("grouped", "", {"A"}), package("empty"), package("pkg")};
    m.relations = {relation("A", "grouped"), relation("grouped", "A"), relation("empty", "A"), relation("A", "pkg")};
    const DiagramGraph g = build_class_graph(m);
    ASSERT_EQ(g.edges.size(), 4u);
    const DiagramNode& stand_in = node_named(g, "__pkg__grouped");
    EXPECT_NE(stand_in.hidden, 0);
    EXPECT_EQ(stand_in.label, "Lgrouped");
    EXPECT_EQ(g.edges[0].to, stand_in.id);
    EXPECT_EQ(g.edges[1].from, stand_in.id);
    EXPECT_EQ(g.edges[2].from, node_named(g, "__pkg__empty").id);
    EXPECT_EQ(g.find_node(g.edges[3].to)->name, "pkg");  // the class wins over the package
    EXPECT_EQ(layout::containing_subgraph(g, stand_in.id), 0u);
}

TEST(ClassGraph, MainframeWrapsLooseNodesAndTopGroups) {
    ClassDiagramModel m = with_classes({"A", "B"});
    // p holds A and the child package q, which gets B below; e is empty and Loose belongs to no
    // package. The frame should directly hold what has no other group.
    m.namespaces = {package("p", "", {"A"}), package("q", "p", {}), package("e")};
    m.namespaces[1].class_ids = {"B"};
    m.classes.emplace_back("Loose");
    m.relations = {relation("Loose", "p")};
    m.mainframe = "Whole";
    const DiagramGraph g = build_class_graph(m);
    const DiagramSubgraph* frame = g.find_subgraph_by_name("__mainframe__");
    ASSERT_NE(frame, nullptr);
    // The class comes before the package node, as in the node order. Groups are attached to the
    // frame by their parent_id instead of this list.
    const std::vector<std::uint32_t> members{node_named(g, "Loose").id, node_named(g, "__pkg__e").id};
    EXPECT_EQ(frame->members, members);  // not A, B, nor p's stand-in
    EXPECT_EQ(g.find_subgraph_by_name("__pkg__p")->parent_id, frame->id);
    EXPECT_EQ(g.find_subgraph_by_name("__pkg__q")->parent_id, group_id(g, "__pkg__p"));

    m.mainframe.clear();
    // Without a mainframe text no frame is made, which leaves the groups p and q.
    EXPECT_EQ(build_class_graph(m).subgraphs.size(), 2u);
}

TEST(ClassGraph, NotesAttachAfterGroupsByTargetThenAnchors) {
    ClassDiagramModel m = with_classes({"A", "B"});
    m.namespaces = {package("p", "", {"A"}), package("e", "p")};
    // These notes cover a class, a package drawn as a group, an unknown target, another note
    // reached by its alias, and two notes on a link. The package note has a target but gets no
    // connector, because the target is not a node.
    m.notes = {note_on("A", NoteSide::Right), note_on("__pkg__p", NoteSide::Top), note_on("Nothing", NoteSide::Left),
               note_on("N1", NoteSide::Bottom), ClassNote{}, note_on("B", NoteSide::Floating)};
    m.notes[0].alias = "N1";
    // The target "Nothing" is unknown, so this anchor alone decides both the connector and the
    // group of the note.
    m.notes[2].anchors = {"B"};
    m.notes[4].link = "r0";
    m.notes[4].anchors = {"A", "N1"};
    m.notes[5].link = "r0";  // on a link: its target gets no connector
    m.relations = {relation("A", "B", "r0")};
    const DiagramGraph g = build_class_graph(m);
    const std::vector<std::string> names = note_node_names(m.notes);
    const std::uint32_t group_p = group_id(g, "__pkg__p");

    // A note follows its target into the target's group. This also works through another note:
    // note 3 hangs on note 0, which has joined A in p.
    EXPECT_EQ(group_of(g, names[0]), group_p);  // joins its class's group
    EXPECT_EQ(group_of(g, names[2]), 0u);       // B is at top level
    EXPECT_EQ(group_of(g, names[3]), group_p);  // hangs on note N1

    // Describes an expected connector by note index and the name of the other node. In these rows
    // the anchor pass starts at the note, and the target pass starts at the target for the right
    // and bottom sides. A right-hand note has minimum length 0, a bottom one 2.
    struct Connector {
        std::size_t note;
        std::string other;
        bool from_note;
        std::int32_t min_length;
    };
    // Relation edge first, then the target pass, then the anchor pass.
    const Connector expected[] = {
        {0, "A", false, 0},  {3, names[0], false, 2}, {2, "B", true, 0},
        {4, "A", true, 1},   {4, names[0], true, 1},
    };
    ASSERT_EQ(g.edges.size(), 1u + std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        const Connector& c = expected[k];
        // The offset skips edge 0, which is the relation between A and B.
        const DiagramEdge& e = g.edges[k + 1];
        const std::uint32_t note = node_named(g, names[c.note]).id;
        const std::uint32_t other = node_named(g, c.other).id;
        EXPECT_EQ(e.from, c.from_note ? note : other) << k;
        EXPECT_EQ(e.to, c.from_note ? other : note) << k;
        EXPECT_EQ(e.min_length, c.min_length) << k;
        // A connector is dashed and has no head, unlike a relation with the default kind.
        EXPECT_EQ(e.line_style, model::LineStyle::Dashed) << k;
        EXPECT_EQ(e.arrow_end, model::Arrowhead::None) << k;
    }
}

TEST(ClassGraph, ANoteNamingItselfGetsNoConnector) {
    ClassDiagramModel m = with_classes({"A"});
    m.notes = {note_on("Self", NoteSide::Left), note_on("A", NoteSide::Right)};
    m.notes[0].alias = "Self";
    // Note 0 can meet itself in two ways: by its alias as target and by its full node name as
    // anchor. Both must be dropped while the anchor to A is kept.
    m.notes[0].anchors = {"__note_alias_Self", "A"};
    m.notes[1].alias = "Other";
    // Here the alias serves as the anchor, so the anchor pass has to resolve aliases before it
    // compares the two ends.
    m.notes[1].anchors = {"Other"};
    const DiagramGraph g = build_class_graph(m);
    ASSERT_EQ(g.edges.size(), 2u);  // note 1 to A, then note 0 to A
    for (const DiagramEdge& e : g.edges) EXPECT_NE(e.from, e.to);
    EXPECT_EQ(g.edges[1].from, node_named(g, "__note_alias_Self").id);
    EXPECT_EQ(g.edges[1].to, 1u);
}

TEST(ClassGraph, NoteOnAPackageNodeJoinsTheEnclosingGroup) {
    ClassDiagramModel m = with_classes({"A"});
    m.namespaces = {package("p", "", {"A"}), package("e", "p"), package("top")};
    // A package without content is a node and can be a note's target by its node name. The note
    // then joins the group around that node: p for e, and top level for "top".
    m.notes = {note_on("__pkg__e", NoteSide::Left), note_on("__pkg__top", NoteSide::Left)};
    const DiagramGraph g = build_class_graph(m);
    const std::vector<std::string> names = note_node_names(m.notes);
    EXPECT_EQ(group_of(g, names[0]), group_id(g, "__pkg__p"));
    EXPECT_EQ(group_of(g, names[1]), 0u);
}

// A relation may name a member at either end, and the edge is then pinned to the height of that
// member's row. Without a usable row the port stays unset.
TEST(ClassGraph, MemberAnchorsPinRelationEnds) {
    ClassDiagramModel m = with_classes({"A", "B", "Fig"});
    // "dup" occurs twice, so the name does not tell which row is meant and must give no port.
    m.classes[0].members = {field("id"), field("run", true), field("dup"), field("dup")};
    m.classes[1].stereotype = "entity";
    m.classes[1].members = {field("key")};
    m.classes[2].figure = ClassFigure::Circle;
    // A circle has no member rows, so "x" cannot be used even though the class has such a field.
    m.classes[2].members = {field("x")};
    const auto with_members = [](ClassRelation r, std::string from, std::string to) {
        r.member_from = std::move(from);
        r.member_to = std::move(to);
        return r;
    };
    m.relations = {with_members(relation("A", "B"), "id", "key"), with_members(relation("A", "B"), "run", "none"),
                   with_members(relation("A", "Fig"), "dup", "x"), with_members(relation("A", "B"), "", "")};
    // The binding takes the last relation of A and B: it ends at the junction.
    m.relations.push_back(with_members(relation("A", "B"), "", "key"));
    // The binding claims relation 4, whose edge then stops at the junction instead of B. Its
    // target port for "key" must be dropped with it.
    m.assoc_bindings = {{"A", "B", "Fig", "--"}};
    const DiagramGraph g = build_class_graph(m);
    ASSERT_EQ(g.edges.size(), 7u);  // five relations, two links of the point
    // Worked offsets: "id" is the first row, 32 + 4 + 9 = 45. "key" is also first, but B has a
    // stereotype line, so 45 + 14 = 59. "run" follows three field rows, 32 + 4 + 54 + 6 + 9 = 105.
    // The name "none" matches no member and gives no port.
    struct Case {
        std::optional<float> source;
        std::optional<float> target;
    };
    // Header 32, padding 4, rows of 18 (offset at mid row); methods 6 below
    // the last field row; a stereotype line adds 14.
    const Case cases[] = {
        {45.0f, 14.0f + 45.0f}, {32.0f + 4.0f + 3 * 18.0f + 6.0f + 9.0f, std::nullopt},
        {std::nullopt, std::nullopt}, {std::nullopt, std::nullopt}, {std::nullopt, std::nullopt},
    };
    for (std::size_t r = 0; r < std::size(cases); ++r) {
        const DiagramEdge& e = g.edges[r];
        SCOPED_TRACE(r);
        // Asserted so that a missing port ends the test before the offset is read.
        ASSERT_EQ(e.source_port.has_value(), cases[r].source.has_value());
        if (e.source_port) {
            EXPECT_EQ(e.source_port->axis, PortAxis::left_right);
            EXPECT_FLOAT_EQ(e.source_port->offset, *cases[r].source);
        }
        ASSERT_EQ(e.target_port.has_value(), cases[r].target.has_value());
        if (e.target_port) {
            EXPECT_FLOAT_EQ(e.target_port->offset, *cases[r].target);
        }
    }
    EXPECT_EQ(g.find_node(g.edges[4].to)->name, "__assoc_point_0");
}

// Lists the rows a relation may be attached to. A row qualifies when it belongs to a boxed class,
// is structured, and has a name that is neither empty nor repeated.
TEST(MemberAnchors, UniqueStructuredNamesOfBoxedClasses) {
    ClassInfo c("A");
    structure::ClassMemberRaw raw;
    raw.text = "raw line";
    // Field b and method b share a name, so both are left out, as are the raw line and the unnamed
    // field. They still take up rows and push the later ones down, leaving two anchors from six
    // members.
    c.members = {field("a"), field(""), raw, field("b"), field("b", true), field("m", true)};
    std::get<structure::ClassMemberStructured>(c.members[0]).id = "m-a";
    std::get<structure::ClassMemberStructured>(c.members[5]).params = "key";
    std::get<structure::ClassMemberStructured>(c.members[5]).parameter_list = false;
    const std::vector<MemberAnchor> rows = member_anchors(c, MemberRowMetrics{});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "a");
    EXPECT_EQ(rows[0].id, "m-a");
    EXPECT_EQ(rows[0].label, "a");
    // Half of the first row below the header and padding: 32 + 4 + 9 = 45.
    EXPECT_FLOAT_EQ(rows[0].center_y, 45.0f);
    EXPECT_EQ(rows[1].name, "m");
    // The parameters stand in the label even when the row hides them.
    EXPECT_EQ(rows[1].label, "m(key)");
    // Fields a, "", raw, b: 4 rows; methods 6 below them; m is the second
    // method row.
    EXPECT_FLOAT_EQ(rows[1].center_y, 32.0f + 4.0f + 4 * 18.0f + 6.0f + 18.0f + 9.0f);
    // The members are unchanged; the figure alone makes the list empty, since a lollipop draws no
    // member rows.
    c.figure = ClassFigure::Lollipop;
    EXPECT_TRUE(member_anchors(c, MemberRowMetrics{}).empty());
}

TEST(ClassGraph, DuplicateClassIdsKeepTheFirstRows) {
    ClassDiagramModel m = with_classes({"A", "A"});
    m.classes[0].members = {field("x")};
    // Field x is in the second row here, at 63, but in the first row of the first class, at 45. An
    // expected offset of 45 for x shows which class was used.
    m.classes[1].members = {field("y"), field("x")};
    ClassRelation r = relation("A", "A");
    r.member_from = "x";
    r.member_to = "y";
    m.relations = {r};
    const DiagramGraph g = build_class_graph(m);
    ASSERT_EQ(g.nodes.size(), 2u);
    // A repeated id still gives its own node, so node positions keep matching class positions.
    EXPECT_EQ(g.nodes[1].name, "A");
    ASSERT_EQ(g.edges.size(), 1u);
    ASSERT_TRUE(g.edges[0].source_port && g.edges[0].target_port);
    EXPECT_FLOAT_EQ(g.edges[0].source_port->offset, 45.0f);  // the first class's x
    EXPECT_FLOAT_EQ(g.edges[0].target_port->offset, 45.0f);  // y only in the second
}

// Bindings are handled in order. One takes the last relation between its two classes, in either
// direction, that no earlier binding has taken. If none is left, the point stands unbound between
// the ends as the binding gives them.
TEST(AssociationPoints, BindingsClaimTheLastFreeRelation) {
    ClassDiagramModel m = with_classes({"A", "B", "C"});
    ClassRelation zero = relation("B", "A");
    zero.min_length = 0;
    ClassRelation two = relation("A", "B");
    two.min_length = 2;
    m.relations = {zero, two, relation("A", "C")};
    // Binding 0 takes relation 1, the later of the two between A and B. Binding 1 names the
    // unknown X and makes no point. Binding 2 takes relation 0, and binding 3 finds no free one.
    m.assoc_bindings = {{"A", "B", "C", "-"}, {"A", "X", "C", ".."}, {"A", "B", "C", ""}, {"B", "A", "C", ".."}};
    const std::vector<AssociationPoint> points = collect_association_points(m);
    ASSERT_EQ(points.size(), 3u);
    struct Case {
        const char* name;
        bool bound;
        std::uint64_t relation;
        const char* a;
        const char* b;
        std::int32_t legs;
        std::int32_t link;
        std::uint8_t style;
    };
    // The second point takes its ends from relation 0, so they read B and A although the binding
    // says A and B. Legs copy the relation's minimum length, and the unbound point uses 1. The
    // class link has length 1 in the row where the legs have 0. Style 0 comes from "-" and style 1
    // from ".." and from an empty text.
    const Case cases[] = {
        {"__assoc_point_0", true, 1, "A", "B", 2, 0, 0},
        {"__assoc_point_2", true, 0, "B", "A", 0, 1, 1},
        {"__assoc_point_3", false, 0, "B", "A", 1, 0, 1},
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        const AssociationPoint& p = points[i];
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.bound, c.bound);
        EXPECT_EQ(p.relation_index, c.relation);
        EXPECT_EQ(p.end_a, c.a);
        EXPECT_EQ(p.end_b, c.b);
        EXPECT_EQ(p.assoc_class, "C");
        EXPECT_EQ(p.min_length, c.legs);
        EXPECT_EQ(p.class_link_min_length, c.link);
        EXPECT_EQ(p.class_link_style, c.style);
    }
    // Without bindings there are no points, whatever classes the model has.
    EXPECT_TRUE(collect_association_points(with_classes({"A"})).empty());
}

TEST(AssociationPoints, SegmentsAndEdgesInTheGraph) {
    ClassDiagramModel m = with_classes({"A", "B", "C"});
    m.relations = {relation("A", "B")};
    // The first binding finds the relation between A and B; the second has no relation between B
    // and C and stays unbound.
    m.assoc_bindings = {{"A", "B", "C", "--"}, {"B", "C", "A", ".."}};
    const std::vector<AssociationPoint> points = collect_association_points(m);
    ASSERT_EQ(points.size(), 2u);
    // A bound point adds two segments, because the relation's own edge already serves as the first
    // leg. An unbound point needs three: two legs and the link to the association class.
    const auto bound = association_segments(points[0]);
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound[0].kind, AssociationSegmentKind::SecondLeg);
    const auto free = association_segments(points[1]);
    ASSERT_EQ(free.size(), 3u);
    EXPECT_EQ(free[0].first, "B");
    EXPECT_EQ(free[0].second, "__assoc_point_1");
    // The last segment runs from the point to the association class and has the dotted style of
    // the binding's "..".
    EXPECT_EQ(free[2].second, "A");
    EXPECT_EQ(free[2].line_style, 1);
    EXPECT_EQ(free[2].min_length, 0);

    const DiagramGraph g = build_class_graph(m);
    // The relation to the junction, then 2 + 3 plain links.
    ASSERT_EQ(g.edges.size(), 6u);
    for (std::size_t k = 1; k < g.edges.size(); ++k) EXPECT_EQ(g.edges[k].arrow_end, model::Arrowhead::None) << k;
    // The relation keeps its arrowhead even though it now ends at the junction; the added links
    // have none.
    EXPECT_EQ(g.edges[0].arrow_end, model::Arrowhead::Filled);
    EXPECT_EQ(g.edges[5].line_style, model::LineStyle::Dashed);
    EXPECT_EQ(g.edges[5].min_length, 0);

    // Finds the edges of each point again from the model and the finished graph. With six edges,
    // the first point has 0, 1 and 2 and the second has 3, 4 and 5.
    const std::vector<AssociationPointEdges> edges = association_point_edges(m, g);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].junction, node_named(g, "__assoc_point_0").id);
    EXPECT_EQ(edges[0].in_edge, g.edges[0].id);
    EXPECT_EQ(edges[0].out_edge, g.edges[1].id);
    EXPECT_EQ(edges[0].class_edge, g.edges[2].id);
    EXPECT_EQ(edges[1].in_edge, g.edges[3].id);  // an unbound point's first leg
    EXPECT_EQ(edges[1].class_link_style, 1);

    // Works on a copy with elements missing. A point whose junction is gone is left out entirely,
    // while a point that lost one edge stays and has id 0 for that edge.
    DiagramGraph partial = g;
    partial.remove_node(node_named(g, "__assoc_point_0").id);
    partial.remove_edge(g.edges[4].id);
    const std::vector<AssociationPointEdges> left = association_point_edges(m, partial);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].out_edge, 0u);
}

TEST(AssociationLinks, SegmentsToMissingNodesDrawNothing) {
    DiagramGraph g;
    DiagramNode a;
    a.name = "A";
    g.add_node(std::move(a));
    DiagramNode point;
    point.name = "__assoc_point_0";
    g.add_node(std::move(point));
    // An unbound point by default, so three segments are due. The second leg leads to "Missing"
    // and is skipped without creating a node; the first leg and the class link remain.
    AssociationPoint p;
    p.name = "__assoc_point_0";
    p.end_a = "A";
    p.end_b = "Missing";
    p.assoc_class = "A";
    add_association_links(g, std::span(&p, 1));
    ASSERT_EQ(g.edges.size(), 2u);  // first leg and class link
    EXPECT_EQ(g.edges[0].from, 1u);
    EXPECT_EQ(g.edges[1].from, 2u);
}

// note_keys computes the keys for the whole list at once and note_key computes one alone. Both
// must number repeated notes in the same way, or a note would get different names depending on the
// caller.
TEST(NoteKeys, OnePassAgreesWithEachKey) {
    std::vector<ClassNote> notes{note_on("Order", NoteSide::Left), note_on("Order", NoteSide::Left)};
    ClassNote member = note_on("Order", NoteSide::Left);
    // The member is part of what the note is attached to, so this entry mixes a member note into a
    // run of notes on the class itself.
    member.member = "total";
    notes.push_back(member);
    ClassNote aliased = note_on("Order", NoteSide::Left);
    aliased.alias = "N1";
    notes.push_back(aliased);
    notes.push_back(note_on("Order", NoteSide::Left));
    ClassNote link;
    link.link = "r1";
    notes.push_back(link);
    notes.push_back(ClassNote{});
    notes.push_back(link);
    notes.push_back(note_on("Order", NoteSide::Floating));
    ClassNote both = note_on("Order", NoteSide::Left);
    both.link = "r2";  // counted as a link and on its target
    notes.push_back(both);
    // A side outside the usual values must not make the two functions disagree.
    notes.push_back(note_on("Order", static_cast<NoteSide>(9)));
    notes.push_back(note_on("order", NoteSide::Left));
    ClassNote split = note_on("Or", NoteSide::Left);
    // "Or" and "der" join to "Order". The entry would expose a key or counter that glued target
    // and member together without telling them apart.
    split.member = "der";
    notes.push_back(split);
    notes.push_back(note_on("Order", NoteSide::Left));
    const std::vector<std::string> keys = note_keys(notes);
    ASSERT_EQ(keys.size(), notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(keys[i], note_key(notes[i], i, notes)) << i;
    // The number is the count of earlier notes in the same series, so the second note on the left
    // of Order gets "#1". Link notes have their own count from 0, and a note with nothing to
    // attach to uses its place in the list.
    EXPECT_EQ(keys[1], "__note_of_Order\x1f" "left#1");
    EXPECT_EQ(keys[5], "__note_link_0");
    EXPECT_EQ(keys[6], "__note_6");
    EXPECT_EQ(keys[9], "__note_of_Order\x1f" "left#4");

    // A note's own id replaces the derived key in its node name. The names of the other notes must
    // not shift because of it.
    notes[6].id = "mine";
    const std::vector<std::string> names = note_node_names(notes);
    EXPECT_EQ(names[6], "__note_mine");
    EXPECT_EQ(names[5], "__note_link_0");
    EXPECT_EQ(note_node_name(notes[6], 6, notes), "__note_mine");
    for (const std::string& name : names) EXPECT_TRUE(is_note_node_id(name)) << name;
    EXPECT_TRUE(note_keys({}).empty());
}

// Models as stored documents may hold them: names that clash, packages that
// parent each other, notes hanging on notes, bindings of any three names.
ClassDiagramModel random_model(std::mt19937& random) {
    // A small pool makes clashes frequent. It holds an empty name and "__pkg__P", which is also
    // the node name made for a package P.
    const char* names[] = {"A", "B", "C", "", "P", "Q", "N", "__pkg__P"};
    const auto pick = [&]() { return std::string(names[random() % std::size(names)]); };
    // Gives a number from 0 to the given limit, both included, so lists may also be empty.
    const auto count = [&](unsigned most) { return static_cast<int>(random() % (most + 1)); };
    ClassDiagramModel m;
    for (int i = count(4); i > 0; --i) m.classes.emplace_back(pick());
    for (int i = count(4); i > 0; --i) {
        ClassNamespace p = package(pick(), pick());
        for (int k = count(2); k > 0; --k) p.class_ids.push_back(pick());
        m.namespaces.push_back(std::move(p));
    }
    for (int i = count(5); i > 0; --i) m.relations.push_back(relation(pick(), pick()));
    for (int i = count(4); i > 0; --i) {
        ClassNote note = note_on(pick(), static_cast<NoteSide>(random() % 6));
        note.alias = pick();
        if (random() % 3 == 0) note.link = "r";
        for (int k = count(2); k > 0; --k) note.anchors.push_back(pick());
        m.notes.push_back(std::move(note));
    }
    // The fourth value is the link text, here drawn from the same pool, so it is not a line at
    // all.
    for (int i = count(2); i > 0; --i) m.assoc_bindings.push_back({pick(), pick(), pick(), pick()});
    if (random() % 2 == 0) m.mainframe = "frame";
    return m;
}

// Checks rules that must hold for any model instead of exact output: classes come first, edges
// join existing nodes, relations keep their order, and groups form no loops.
TEST(ClassGraph, AnyModelGivesAConsistentGraph) {
    // A fixed seed repeats the same number sequence on each run, and the traced round number finds
    // the failing model. Function arguments may be evaluated in a different order by another
    // compiler, so the models can differ there.
    std::mt19937 random(60);
    for (int round = 0; round < 400; ++round) {
        const ClassDiagramModel m = random_model(random);
        RelationByEdge relation_by_edge;
        const DiagramGraph g = build_class_graph(m, &relation_by_edge);
        SCOPED_TRACE(round);
        ASSERT_GE(g.nodes.size(), m.classes.size());
        for (std::size_t k = 0; k < m.classes.size(); ++k) {
            // Classes keep their positions as ids even when their names are empty or repeated;
            // code that maps a class index to a node id depends on this.
            EXPECT_EQ(g.nodes[k].id, k + 1);
            EXPECT_EQ(g.nodes[k].name, m.classes[k].id);
        }
        // The lowest relation index the next relation edge may have.
        std::size_t last_relation = 0;
        for (const DiagramEdge& e : g.edges) {
            ASSERT_NE(g.find_node(e.from), nullptr);
            ASSERT_NE(g.find_node(e.to), nullptr);
            const auto drawn = relation_by_edge.find(e.id);
            // An edge missing from the map comes from a note or an association point. Such an edge
            // must not start and end at the same node, whereas a relation from a class to itself
            // is valid.
            if (drawn == relation_by_edge.end()) {
                EXPECT_NE(e.from, e.to) << "only a relation may loop";
                continue;
            }
            ASSERT_LT(drawn->second, m.relations.size());
            EXPECT_GE(drawn->second, last_relation);
            // Adding one makes the order strict, so no relation may be drawn twice.
            last_relation = drawn->second + 1;
            // Just the from end is compared, since a binding may have moved the other end to a
            // junction. The start is the class itself or the node that represents a package of
            // that name. The package is looked up when the first comparison fails, so a plain
            // class never reaches the dereference.
            const std::string& from = m.relations[drawn->second].from;
            const std::string& source = g.find_node(e.from)->name;
            EXPECT_TRUE(source == from || source == package_group_name(*find_namespace(m, from))) << source;
        }
        for (const DiagramSubgraph& group : g.subgraphs) {
            for (const std::uint32_t member : group.members) EXPECT_NE(g.find_node(member), nullptr);
            std::uint32_t at = group.parent_id;
            // Climbs to the top level, where the parent is 0. A chain without a loop has fewer
            // steps than there are groups, so reaching that count proves a loop and keeps the test
            // from running forever.
            for (std::size_t steps = 0; at != 0; ++steps) {
                ASSERT_LT(steps, g.subgraphs.size()) << "parent loop at " << group.name;
                // Catches a loop through the starting group early and with its name; the step
                // limit covers loops that lie further up.
                ASSERT_NE(at, group.id) << group.name;
                at = g.find_subgraph(at)->parent_id;
            }
        }
    }
}

}  // namespace
}  // namespace diagram::classdiag
