#include "diagram/plantuml/activity_styles.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using diagram::ActivityRole;
using diagram::DiagramGraph;
using diagram::DiagramNode;
using diagram::ResolvedStyle;

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
// The colour name green means 0, 128, 0 here, as in CSS, not full green.
const glm::vec4 kGreen{0.0f, 128.0f / 255.0f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Role and shape are set separately because the styling can change the shape of a condition or
// merge while its role stays.
DiagramNode activity_node(std::string name, ActivityRole role, model::NodeShape shape = model::NodeShape::RoundedRect) {
    DiagramNode node;
    node.name = std::move(name);
    node.shape = shape;
    node.ensure_activity_info().role = role;
    return node;
}

// start, action "a", stop, fork bar, if condition, merge, note, tagged action.
DiagramGraph sample_graph() {
    DiagramGraph graph;
    graph.add_node(activity_node("start", ActivityRole::Start, model::NodeShape::Circle));
    graph.add_node(activity_node("a", ActivityRole::None));
    graph.add_node(activity_node("stop", ActivityRole::Stop, model::NodeShape::DoubleCircle));
    graph.add_node(activity_node("fork", ActivityRole::Fork, model::NodeShape::Bar));
    graph.add_node(activity_node("if", ActivityRole::IfCond, model::NodeShape::Hexagon));
    graph.add_node(activity_node("merge", ActivityRole::Merge, model::NodeShape::Diamond));
    DiagramNode note;
    note.name = "note";
    note.ensure_note_info();
    graph.add_node(std::move(note));
    DiagramNode tagged = activity_node("tagged", ActivityRole::None);
    // The order is part of the test data: a later stereotype in this list overrides an earlier
    // one.
    tagged.ensure_activity_info().stereotypes = {"other", "important"};
    graph.add_node(std::move(tagged));
    diagram::DiagramEdge edge;
    // Node ids count from 1 in the order of adding, so this edge runs from start to a.
    edge.from = 1;
    edge.to = 2;
    graph.add_edge(std::move(edge));
    diagram::DiagramSubgraph partition;
    partition.name = "p";
    graph.add_subgraph(std::move(partition));
    return graph;
}

// The graph is taken by value, so the caller's copy stays unstyled, and the default argument
// builds a new sample graph for each call.
DiagramGraph styled(const std::vector<std::string>& statements, DiagramGraph graph = sample_graph()) {
    diagram::plantuml::apply_activity_style_statements(graph, statements);
    return graph;
}

// The name must exist in the graph, and the reference is valid only while that graph lives.
const ResolvedStyle& style_of(const DiagramGraph& graph, std::string_view name) {
    return graph.find_node_by_name(name)->style;
}

TEST(ActivityStyles, NothingToApplyChangesNothing) {
    DiagramGraph graph = sample_graph();
    // Own colours are set to show that they are not even copied into the resolved style when no
    // statement concerns activity styles.
    graph.nodes[1].fill = kRed;
    graph.edges[0].color = kRed;
    const DiagramGraph after = styled({"skinparam shadowing false", "title x", "!pragma other on"}, graph);
    for (const DiagramNode& node : after.nodes) EXPECT_EQ(node.style, ResolvedStyle()) << node.name;
    EXPECT_EQ(after.edges[0].style, ResolvedStyle());
    EXPECT_EQ(after.nodes[4].shape, model::NodeShape::Hexagon);
}

TEST(ActivityStyles, SkinparamSettingsReachTheirElements) {
    struct Case {
        const char* name;
        std::vector<std::string> statements;
        std::vector<std::string> filled;  // nodes whose fill becomes the colour
        // For cases with an empty list this is the colour that must not turn up on a node.
        glm::vec4 colour;
    };
    // A block has to be spread over several lines in skinparam, while a style section may also
    // stand on one line. A colour directly under activityDiagram reaches all eight nodes; a
    // selector inside it narrows that to its element, and the same selector under componentDiagram
    // reaches nothing.
    const std::vector<Case> cases = {
        {"block", {"skinparam activity {\n  StartColor green\n}"}, {"start"}, kGreen},
        {"block, case ignored", {"SKINPARAM Activity {\nstartcolor green\n}\nEndColor red"}, {"start"}, kGreen},
        {"one line block is no colour", {"skinparam activity { StartColor green }"}, {}, kGreen},
        {"end colour", {"skinparam activityEndColor red"}, {"stop"}, kRed},
        {"bar colour", {"skinparam activityBarColor #0000FF"}, {"fork"}, kBlue},
        {"background", {"skinparam activityBackgroundColor red"}, {"a", "tagged"}, kRed},
        {"stereotype", {"skinparam activityBackgroundColor<<important>> Yellow"}, {"tagged"}, kYellow},
        {"stereotype without close", {"skinparam activityBackgroundColor<<important Yellow"}, {}, kYellow},
        {"diamond element", {"<style>\nactivityDiagram {\n  diamond {\n    BackgroundColor red;\n  }\n}\n</style>"},
         {"if", "merge"}, kRed},
        {"note element", {"<style>\nactivityDiagram { note { BackgroundColor red } }\n</style>"}, {"note"}, kRed},
        {"other outer selector", {"<style>\ncomponentDiagram {\n  activity {\n    BackgroundColor red\n  }\n}\n</style>"},
         {}, kRed},
        {"base", {"<style>\nactivityDiagram {\nBackgroundColor red\n}\n</style>"},
         {"start", "a", "stop", "fork", "if", "merge", "note", "tagged"}, kRed},
    };
    for (const Case& c : cases) {
        const DiagramGraph graph = styled(c.statements);
        for (const DiagramNode& node : graph.nodes) {
            const bool expected = std::find(c.filled.begin(), c.filled.end(), node.name) != c.filled.end();
            // Nodes outside the list are checked too, so a colour that spreads too far fails. The
            // optional is tested before it is read.
            EXPECT_EQ(node.style.fill.has_value() && *node.style.fill == c.colour, expected) << c.name << " " << node.name;
        }
    }
}

TEST(ActivityStyles, OwnSettingsWin) {
    DiagramGraph graph = sample_graph();
    DiagramNode& tagged = *graph.find_node_by_name_mut("tagged");
    // The fill is set on the node and the stroke in its resolved style: two different places, and
    // both must outrank the stereotype colours below.
    tagged.fill = kBlue;
    tagged.style.stroke = kGreen;
    graph.edges[0].color = kBlue;
    graph.subgraphs[0].fill = kBlue;
    // The statements aim at exactly the four values set above: the fill through one stereotype,
    // the border through the other, and the arrow and partition colours through a style block.
    const DiagramGraph after = styled({"skinparam activityBackgroundColor<<important>> Yellow",
                                       "skinparam activityBorderColor<<other>> red",
                                       "<style>\nactivityDiagram {\n arrow { LineColor red }\n partition { "
                                       "BackgroundColor red }\n}\n</style>"},
                                      graph);
    const ResolvedStyle& style = style_of(after, "tagged");
    EXPECT_EQ(style.fill, kBlue);
    EXPECT_EQ(style.stroke, kGreen);  // its own style beats the stereotype
    EXPECT_EQ(after.edges[0].style.stroke, kBlue);
    EXPECT_EQ(after.subgraphs[0].style.fill, kBlue);
}

TEST(ActivityStyles, LaterStereotypesOverlayEarlierOnes) {
    // The red statement comes last, so if statement order decided, the fill would be red.
    const DiagramGraph after = styled({"skinparam activityBackgroundColor<<important>> Yellow",
                                       "skinparam activityBackgroundColor<<other>> red"});
    EXPECT_EQ(style_of(after, "tagged").fill, kYellow);  // "important" comes second in the node's list
}

TEST(ActivityStyles, ConditionShapes) {
    DiagramGraph graph = sample_graph();
    graph.add_node(activity_node("while", ActivityRole::WhileCond, model::NodeShape::Hexagon));
    graph.add_node(activity_node("repeat", ActivityRole::RepeatCond, model::NodeShape::Hexagon));
    graph.add_node(activity_node("switch", ActivityRole::SwitchCond, model::NodeShape::Hexagon));
    // The four kinds of condition start as hexagons and the merge as a diamond, so each shape
    // checked below is a real change.
    const DiagramGraph after = styled({"skinparam conditionStyle InsideDiamond", "skinparam ConditionEndStyle hline",
                                       "<style>\nactivityDiagram { diamond { FontColor red } bar { FontColor "
                                       "#0000ff } }\n</style>"},
                                      graph);
    for (std::string_view name : {"if", "while", "repeat", "switch"}) {
        EXPECT_EQ(after.find_node_by_name(name)->shape, model::NodeShape::Diamond) << name;
    }
    const DiagramNode& merge = *after.find_node_by_name("merge");
    EXPECT_EQ(merge.shape, model::NodeShape::Bar);
    EXPECT_EQ(merge.style.color, kRed);  // a merge bar keeps the "diamond" element
    EXPECT_EQ(style_of(after, "fork").color, kBlue);
    // An unknown condition style is ignored and the hexagon stays.
    const DiagramGraph plain = styled({"skinparam conditionStyle foo"});
    EXPECT_EQ(plain.find_node_by_name("if")->shape, model::NodeShape::Hexagon);
}

TEST(ActivityStyles, Properties) {
    struct Case {
        const char* property;
        const char* value;
        ResolvedStyle expected;
    };
    ResolvedStyle size;
    size.font.size = 12;
    ResolvedStyle thick;
    thick.stroke_width = 1.5f;
    ResolvedStyle clear;
    // Transparent is a value that is set, four zeros, and differs from a stroke that was not
    // given.
    clear.stroke = glm::vec4(0.0f);
    ResolvedStyle mono;
    mono.font.family = ui2::text::FontRole::monospace;
    ResolvedStyle text_colour;
    text_colour.color = kRed;
    ResolvedStyle line_colour;
    line_colour.stroke = kRed;
    // Property names ignore case, a unit after the number is dropped and 11.6 is rounded to 12.
    // Size 0 and values that cannot be read leave the field unset, as does a property that has no
    // field here. Border and line colour both end up in stroke.
    const std::vector<Case> cases = {
        {"FontSize", "12px", size},       {"fontsize", "+11.6", size},        {"FontSize", "0", {}},
        {"FontSize", "abc", {}},          {"LineThickness", "1.5", thick},    {"LineThickness", "x", {}},
        {"BorderColor", "transparent", clear}, {"FontName", "Courier", mono}, {"FontName", "NoSuchFont", {}},
        {"FontColor", "red", text_colour}, {"LineColor", "#FF0000", line_colour}, {"BackgroundColor", "nocolour", {}},
        {"Shadowing", "red", {}},
    };
    for (const Case& c : cases) {
        // A new style for each case keeps one property from hiding the failure of another.
        ResolvedStyle style;
        diagram::plantuml::apply_style_property(style, c.property, c.value);
        EXPECT_EQ(style, c.expected) << c.property << " " << c.value;
    }
    // An unreadable size or font unsets an earlier one.
    ResolvedStyle style = size;
    // Size and font family are both set first, so the comparison with an empty style proves that
    // both were cleared.
    style.font.family = ui2::text::FontRole::monospace;
    diagram::plantuml::apply_style_property(style, "FontSize", "abc");
    diagram::plantuml::apply_style_property(style, "FontName", "NoSuchFont");
    EXPECT_EQ(style, ResolvedStyle());
}

TEST(ActivityStyles, VerticalIfAndCanvas) {
    DiagramGraph graph = sample_graph();
    diagram::plantuml::apply_activity_style_statements(graph, std::vector<std::string>{"!pragma useVerticalIf on"});
    EXPECT_EQ(graph.vertical_if, 1);
    EXPECT_EQ(graph.nodes[1].style, ResolvedStyle());
    // The same graph is used again, so the value must go from 1 back to 0, and the statement is
    // recognised in other letter case.
    diagram::plantuml::apply_activity_style_statements(graph, std::vector<std::string>{"!PRAGMA useverticalif off"});
    EXPECT_EQ(graph.vertical_if, 0);
    const DiagramGraph canvas = styled({"<style>\ndocument {\n  BackgroundColor #EEEEEE\n}\n</style>"});
    ASSERT_TRUE(canvas.background_color.has_value());
    // Hex EE is 14 * 16 + 14 = 238, scaled to the range 0 to 1.
    EXPECT_FLOAT_EQ(canvas.background_color->r, 238.0f / 255.0f);
    // The closing style tag is absent on purpose: the section is still read up to the end of the
    // text.
    const DiagramGraph nested = styled({"<style>\nactivityDiagram {\n  activity {\n    FontColor red\n  }\n}\n"});
    EXPECT_EQ(style_of(nested, "a").color, kRed);
    EXPECT_FALSE(style_of(nested, "start").color.has_value());
}

}  // namespace
