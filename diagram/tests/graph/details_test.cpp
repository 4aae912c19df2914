/*
 * Checks the optional details of nodes, subgraphs and edges, and the tables that turn roles and
 * branches into names and shapes. A record holds at most one kind of detail; an ensure call
 * creates that kind or switches to it, and the read accessors answer with a neutral value when
 * another kind or none is held. Most tests fill a detail through ensure and then read it back
 * through the accessors of the record, often row by row from a table.
 */
#include <gtest/gtest.h>

#include <string>

#include "diagram/activity_names.hpp"
#include "diagram/graph.hpp"
#include "graph_builders.hpp"

namespace diagram {
namespace {

// The values 1 to 23 have names and 24 has none. None is checked apart from the loop because its
// name is empty, which the assertion inside would reject. Parsing is case sensitive, and unknown
// text gives None.
TEST(ActivityNames, RolesRoundTripAndMatchExactly) {
    for (unsigned v = 1; v <= 23; ++v) {
        auto role = static_cast<ActivityRole>(v);
        std::string_view name = activity_role_name(role);
        ASSERT_FALSE(name.empty()) << v;
        EXPECT_EQ(parse_activity_role(name), role) << name;
    }
    EXPECT_EQ(parse_activity_role("repeat-entry"), ActivityRole::RepeatEntry);
    EXPECT_EQ(parse_activity_role("REPEAT-ENTRY"), ActivityRole::None);
    EXPECT_EQ(parse_activity_role(""), ActivityRole::None);
    EXPECT_EQ(activity_role_name(ActivityRole::LabelAnchor), "label_anchor");
    EXPECT_EQ(activity_role_name(static_cast<ActivityRole>(24)), "");
    EXPECT_EQ(activity_role_name(ActivityRole::None), "");
}

// Names and branches must map to each other in both directions. The underscore is part of the
// name: back_edge parses, back-edge gives None.
TEST(ActivityNames, Branches) {
    const std::pair<EdgeBranch, std::string_view> rows[] = {
        {EdgeBranch::Yes, "yes"},       {EdgeBranch::No, "no"},       {EdgeBranch::Case, "case"},
        {EdgeBranch::BackEdge, "back_edge"}, {EdgeBranch::Break, "break"}, {EdgeBranch::Goto, "goto"},
        {EdgeBranch::Unlinked, "unlinked"},
    };
    for (const auto& [branch, name] : rows) {
        EXPECT_EQ(edge_branch_name(branch), name);
        EXPECT_EQ(parse_edge_branch(name), branch);
    }
    EXPECT_EQ(parse_edge_branch("back-edge"), EdgeBranch::None);
    EXPECT_EQ(edge_branch_name(static_cast<EdgeBranch>(8)), "");
}

// The role None has a shape, a rounded rectangle without caption. That differs from Swimlane, Goto
// and unknown values, which yield no shape at all, so the result must be tested before it is read.
TEST(ActivityNames, ShapesOfRoles) {
    auto end_flow = activity_shape_of_role(ActivityRole::EndFlow);
    ASSERT_TRUE(end_flow);
    EXPECT_EQ(end_flow->shape, model::NodeShape::DoubleCircle);
    EXPECT_EQ(end_flow->caption, "end");
    auto none = activity_shape_of_role(ActivityRole::None);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->shape, model::NodeShape::RoundedRect);
    EXPECT_TRUE(none->caption.empty());
    EXPECT_TRUE(activity_shape_of_role(ActivityRole::Merge)->structural);
    EXPECT_FALSE(activity_shape_of_role(ActivityRole::Swimlane));
    EXPECT_FALSE(activity_shape_of_role(ActivityRole::Goto));
    EXPECT_FALSE(activity_shape_of_role(static_cast<ActivityRole>(40)));
}

// Asking again for the kind already held returns the same object with its contents, which the
// address comparison proves. The activity text of this node is its merge_id.
TEST(NodeDetails, EnsureSwitchesAlternativesAndDropsOldContents) {
    DiagramNode n;
    EXPECT_EQ(n.activity_info(), nullptr);
    EXPECT_EQ(n.activity_role(), ActivityRole::None);
    ActivityNodeInfo& first = n.ensure_activity_info();
    first.role = ActivityRole::IfCond;
    first.merge_id = "m";
    EXPECT_EQ(&n.ensure_activity_info(), &first);
    EXPECT_EQ(n.activity_text(), "m");

    // Switching to a note discards the activity detail, so the reference first must not be used
    // from here on. The activity accessors fall back to None, empty text and null.
    NoteInfo& note = n.ensure_note_info();
    EXPECT_TRUE(note.anchors.empty());
    EXPECT_TRUE(n.is_note());
    EXPECT_FALSE(n.is_element());
    EXPECT_EQ(n.activity_role(), ActivityRole::None);
    EXPECT_EQ(n.activity_text(), "");
    EXPECT_EQ(n.activity_info(), nullptr);
}

// The make functions wrap a finished value, as an alternative to filling a detail in place through
// ensure. A container subgraph reports the activity role None, and a crow foot that was not set
// tests as false.
TEST(NodeDetails, MadeFromValues) {
    DiagramNode n;
    NodeDetail value{std::in_place_type<UmlElementInfo>};
    std::get<UmlElementInfo>(value).element_kind = "actor";
    n.detail = make_node_detail(std::move(value));
    EXPECT_TRUE(n.is_actor_element());

    DiagramSubgraph s;
    s.detail = make_subgraph_detail(SubgraphDetail{ComponentContainerInfo{"card", "<<x>>"}});
    EXPECT_EQ(s.container_kind(), "card");
    EXPECT_EQ(s.container_stereotype(), "<<x>>");
    EXPECT_EQ(s.activity_role(), ActivityRole::None);

    DiagramEdge e;
    EdgeActivityInfo info;
    info.crow_foot_from = CrowFoot::ExactlyOne;
    e.activity_info = make_edge_activity_info(std::move(info));
    ASSERT_TRUE(e.crow_foot_from());
    EXPECT_EQ(*e.crow_foot_from(), CrowFoot::ExactlyOne);
    EXPECT_FALSE(e.crow_foot_to());
}

// The accessors treat an empty first anchor differently. first_note_anchor() returns it as it is,
// note_target_name() uses after instead, and note_anchor_node() goes on to the next anchor and
// finds the target node. The side value 9 has no name of its own and reads as floating, while a
// node that is no note gives an empty side.
TEST(NodeDetails, NotesAndAnchors) {
    DiagramGraph g;
    testing::add_named(g, "target");
    DiagramNode note;
    NoteInfo& info = note.ensure_note_info();
    info.anchors = {"", "target"};
    info.after = "later";
    info.side = static_cast<NoteSide>(9);
    EXPECT_EQ(note.first_note_anchor(), "");
    EXPECT_EQ(note.note_target_name(), "later");  // empty first anchor falls back
    EXPECT_EQ(note.note_side_name(), "floating");
    ASSERT_NE(g.note_anchor_node(note), nullptr);
    EXPECT_EQ(g.note_anchor_node(note)->name, "target");
    // The target name is reported even if no such node exists; just the node lookup gives null.
    info.anchors = {"missing"};
    EXPECT_EQ(note.note_target_name(), "missing");
    EXPECT_EQ(g.note_anchor_node(note), nullptr);
    EXPECT_EQ(DiagramNode{}.note_side_name(), "");
}

// Extension points follow the label, one on each line.
TEST(NodeDetails, DisplayLabel) {
    DiagramNode n;
    n.label = "Pay";
    EXPECT_EQ(n.display_label(), "Pay");
    n.ensure_element_info().extension_points = {"a", "b"};
    EXPECT_EQ(n.display_label(), "Pay\na\nb");
}

// A stereotype wins over the kind: it is trimmed, keeps its angle brackets and loses a leading
// part in parentheses, so "(S,#FF7700) Singleton" becomes Singleton. Without one the kind itself
// is shown, as for queue, except for component, actor and usecase, which show nothing.
TEST(NodeDetails, StereotypeLine) {
    struct Case {
        const char* kind;
        const char* stereotype;
        const char* line;
    } cases[] = {
        {"component", "", ""},     {"queue", "", "queue"},  {"actor", "", ""},
        {"usecase", "", ""},       {"", "", ""},            {"queue", "  <<svc>> ", "<<svc>>"},
        {"actor", "(S,#FF7700) Singleton", "Singleton"},
    };
    for (const Case& c : cases) {
        DiagramNode n;
        UmlElementInfo& info = n.ensure_element_info();
        info.element_kind = c.kind;
        info.stereotype = c.stereotype;
        EXPECT_EQ(n.stereotype_line(), c.line) << c.kind << " / " << c.stereotype;
    }
    EXPECT_EQ(DiagramNode{}.stereotype_line(), "");
}

// The last column tells whether the role is a jump anchor. Labels and gotos are, and they have no
// terminal kind; Merge is neither.
TEST(NodeDetails, TerminalKindsAndJumpAnchors) {
    const std::tuple<ActivityRole, TerminalKind, bool> cases[] = {
        {ActivityRole::EndFlow, TerminalKind::EndFlow, false}, {ActivityRole::Stop, TerminalKind::Stop, false},
        {ActivityRole::Start, TerminalKind::Start, false},     {ActivityRole::Kill, TerminalKind::Kill, false},
        {ActivityRole::Detach, TerminalKind::Detach, false},   {ActivityRole::Merge, TerminalKind::None, false},
        {ActivityRole::LabelAnchor, TerminalKind::None, true}, {ActivityRole::Goto, TerminalKind::None, true},
    };
    for (const auto& [role, kind, jump] : cases) {
        DiagramNode n;
        n.ensure_activity_info().role = role;
        EXPECT_EQ(terminal_kind_of(n), kind) << activity_role_name(role);
        EXPECT_EQ(is_jump_anchor(n), jump) << activity_role_name(role);
    }
    EXPECT_EQ(terminal_kind_of(DiagramNode{}), TerminalKind::None);
    EXPECT_TRUE(is_kill_or_detach(TerminalKind::Detach));
    EXPECT_FALSE(is_kill_or_detach(TerminalKind::Stop));
}

// A row sets either a role or, if container is not null, a container kind. Kinds are matched with
// case, so Package gives no frame while package does. Several inputs share a frame: Partition and
// Group, or rectangle and component.
TEST(SubgraphDetails, FrameKinds) {
    struct Case {
        ActivityRole role;
        const char* container;
        SubgraphFrame frame;
    } cases[] = {
        {ActivityRole::Swimlane, nullptr, SubgraphFrame::Swimlane},
        {ActivityRole::Partition, nullptr, SubgraphFrame::Group},
        {ActivityRole::Group, nullptr, SubgraphFrame::Group},
        {ActivityRole::Package, nullptr, SubgraphFrame::Package},
        {ActivityRole::Card, nullptr, SubgraphFrame::Card},
        {ActivityRole::RectContainer, nullptr, SubgraphFrame::Rectangle},
        {ActivityRole::Merge, nullptr, SubgraphFrame::None},
        {ActivityRole::None, "card", SubgraphFrame::Card},
        {ActivityRole::None, "cloud", SubgraphFrame::None},
        {ActivityRole::None, "rectangle", SubgraphFrame::Rectangle},
        {ActivityRole::None, "component", SubgraphFrame::Rectangle},
        {ActivityRole::None, "package", SubgraphFrame::Package},
        {ActivityRole::None, "Package", SubgraphFrame::None},
    };
    for (const Case& c : cases) {
        DiagramSubgraph s;
        if (c.container != nullptr) {
            s.ensure_container_info().container_kind = c.container;
        } else {
            s.ensure_activity_info().role = c.role;
        }
        EXPECT_EQ(s.frame_kind(), c.frame) << (c.container ? c.container : activity_role_name(c.role));
    }
    EXPECT_EQ(DiagramSubgraph{}.frame_kind(), SubgraphFrame::None);
    EXPECT_FALSE(is_not_swimlane_frame(SubgraphFrame::Swimlane));
}

// Switching to a container drops the lane alias. The copy owns its detail, so changing its kind to
// frame leaves the source at node.
TEST(SubgraphDetails, SwitchingKeepsOneAlternative) {
    DiagramSubgraph s;
    s.ensure_activity_info().lane_alias = "L";
    EXPECT_EQ(s.lane_alias(), "L");
    s.ensure_container_info().container_kind = "node";
    EXPECT_EQ(s.lane_alias(), "");
    EXPECT_EQ(s.container_kind(), "node");
    DiagramSubgraph copy = s;
    copy.ensure_container_info().container_kind = "frame";
    EXPECT_EQ(s.container_kind(), "node");
}

// An invisible edge becomes visible once one of its strokes brings a line style of its own that is
// not invisible. A stroke with has_line_style unset does not count, whatever its line_style says:
// the dashed one leaves the edge hidden.
TEST(EdgeDetails, VisibilityFollowsStrokes) {
    auto stroke = [](bool has, model::LineStyle style) {
        EdgeStroke s;
        s.has_line_style = has;
        s.line_style = style;
        return s;
    };
    struct Case {
        const char* what;
        model::LineStyle line;
        std::vector<EdgeStroke> strokes;
        bool visible;
    } cases[] = {
        {"solid", model::LineStyle::Solid, {}, true},
        {"invisible", model::LineStyle::Invisible, {}, false},
        {"invisible with inherited stroke", model::LineStyle::Invisible, {stroke(false, model::LineStyle::Dashed)}, false},
        {"invisible with own stroke", model::LineStyle::Invisible,
         {stroke(true, model::LineStyle::Invisible), stroke(true, model::LineStyle::Dotted)}, true},
    };
    for (const Case& c : cases) {
        DiagramEdge e;
        e.line_style = c.line;
        // Rows without strokes leave the edge with no detail, so is_visible() is also tested on
        // such edges.
        if (!c.strokes.empty()) e.ensure_activity_info().strokes = c.strokes;
        EXPECT_EQ(e.is_visible(), c.visible) << c.what;
    }
}

// The accessors can be called on an edge with no detail and then return None, false or empty
// values. A second ensure call returns the existing detail, so info stays valid.
TEST(EdgeDetails, AccessorsWithoutDetail) {
    DiagramEdge e;
    EXPECT_EQ(e.branch(), EdgeBranch::None);
    EXPECT_EQ(e.middle_glyph(), EdgeMiddleGlyph::None);
    EXPECT_FALSE(e.written_backwards());
    EXPECT_TRUE(e.strokes().empty());
    EXPECT_EQ(e.arrow_label(), "");
    EdgeActivityInfo& info = e.ensure_activity_info();
    info.arrow_label = "go";
    EXPECT_EQ(&e.ensure_activity_info(), &info);
    EXPECT_EQ(e.arrow_label(), "go");
}

}  // namespace
}  // namespace diagram
