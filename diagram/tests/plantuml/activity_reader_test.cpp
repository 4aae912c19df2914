#include "diagram/plantuml/activity_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::ActivityRole;
using diagram::DiagramEdge;
using diagram::DiagramGraph;
using diagram::DiagramNode;
using diagram::EdgeBranch;
using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;

// The body must end in a newline, because the closing tag is appended directly: a body of "stop"
// would give the single line "stop@enduml".
std::string doc(std::string_view body) { return "@startuml\n" + std::string(body) + "@enduml\n"; }

std::vector<std::string> node_names(const DiagramGraph& graph) {
    std::vector<std::string> out;
    for (const DiagramNode& n : graph.nodes) out.push_back(n.name);
    return out;
}

// Returns the first match in node order, so a repeated label hides the later nodes. The pointer
// refers into the graph, whose owner must outlive it.
const DiagramNode* node_labelled(const DiagramGraph& graph, std::string_view label) {
    for (const DiagramNode& n : graph.nodes) {
        if (n.label == label) return &n;
    }
    return nullptr;
}

// Direction matters, and the first matching edge wins if several join the same pair. Null means
// either that a name is unknown or that no such edge exists, so a null result alone does not prove
// that both nodes were made.
const DiagramEdge* edge_between(const DiagramGraph& graph, std::string_view from, std::string_view to) {
    const DiagramNode* a = graph.find_node_by_name(from);
    const DiagramNode* b = graph.find_node_by_name(to);
    if (a == nullptr || b == nullptr) return nullptr;
    for (const DiagramEdge& e : graph.edges) {
        if (e.from == a->id && e.to == b->id) return &e;
    }
    return nullptr;
}

// Matches by substring, so a test can give just the stable part of a message. The pointers refer
// into the diagnostics of r, so r has to be a named variable that outlives the returned vector.
// Report order is kept, which makes element 0 the earliest report.
std::vector<const ParseError*> with_message(const pu::ActivityParseResult& r, std::string_view text) {
    std::vector<const ParseError*> out;
    for (const ParseError& e : r.result.diagnostics) {
        if (e.message.find(text) != std::string::npos) out.push_back(&e);
    }
    return out;
}

std::vector<std::string> span_keys(const pu::ActivityParseResult& r) {
    std::vector<std::string> out;
    for (const auto& s : r.result.statement_keys.spans) out.push_back(s.key);
    return out;
}

TEST(ActivityReader, NamesCountAcrossPrefixesAndTheFlowLinksInOrder) {
    const auto r = pu::parse_activity(doc("start\n:a;\nstop\n"));
    EXPECT_EQ(node_names(r.result.graph), (std::vector<std::string>{"start_0", "action_1", "stop_2"}));
    ASSERT_NE(edge_between(r.result.graph, "start_0", "action_1"), nullptr);
    ASSERT_NE(edge_between(r.result.graph, "action_1", "stop_2"), nullptr);
    EXPECT_EQ(r.result.graph.find_node_by_name("stop_2")->activity_role(), ActivityRole::Stop);
    EXPECT_EQ(r.result.graph.find_node_by_name("action_1")->label, "a");
    EXPECT_FALSE(diagram::parser::has_error_diagnostic(r.result.diagnostics));
    EXPECT_TRUE(r.result.diagnostics.empty());
    // Each statement's line maps to its node; "@enduml" closes the document.
    EXPECT_EQ(r.result.element_lines.at(2), "action_1");
    // Spans are compared in order, with the opening and closing tags adding a key of their own at
    // either end of the statements.
    EXPECT_EQ(span_keys(r), (std::vector<std::string>{"@prologue", "start_0", "action_1", "stop_2", "@epilogue"}));
}

TEST(ActivityReader, LinkOutOfAFlowEndIsInvisibleAndKeepsThePendingArrow) {
    const auto r = pu::parse_activity(doc(":a;\nstop\n-> later;\n:b;\n:c;\n"));
    const DiagramGraph& g = r.result.graph;
    // The arrow after "stop" has nothing to label: it is reported and dropped.
    EXPECT_EQ(with_message(r, "unrecognised statement: -> later;").size(), 1u);
    // The edge after a stop still exists in the graph; its style, branch kind and missing
    // arrowhead are what mark it as not being a real flow.
    const DiagramEdge* out = edge_between(g, "stop_1", "action_2");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->line_style, model::LineStyle::Invisible);
    EXPECT_EQ(out->branch(), EdgeBranch::Unlinked);
    EXPECT_EQ(out->arrow_end, model::Arrowhead::None);
    EXPECT_TRUE(out->label.empty());

    // Here the arrow comes before the stop, so it has a link to label. The stop takes number 1 and
    // ":b;" number 2.
    const auto kept = pu::parse_activity(doc(":a;\n-> yes;\nstop\n:b;\n"));
    // A link out of stop does not take the arrow; the arrow went to a -> stop.
    EXPECT_EQ(edge_between(kept.result.graph, "action_0", "stop_1")->label, "yes");
    EXPECT_TRUE(edge_between(kept.result.graph, "stop_1", "action_2")->label.empty());
    // These line numbers count from one, unlike the element_lines index: "-> yes;" is the third
    // line, after the opening tag and ":a;".
    EXPECT_EQ(kept.arrow_style_lines, (std::vector<int>{3}));
}

TEST(ActivityReader, ArrowLabelsStylesAndContinuations) {
    struct Case {
        const char* body;
        const char* label;
        model::LineStyle style;
        // Compared with the edge's width, where 0 is expected whenever the source gives no
        // thickness.
        float thickness;
    };
    // A label may run over several lines until one ends in ";", and extra semicolons and trailing
    // spaces are cut from it. Without a ";" the label must stop before ":b;", or the second action
    // would be lost. Thickness comes from a block comment on the arrow's line, so 2.5 there must
    // reach the edge unchanged.
    const Case cases[] = {
        {":a;\n-> yes;\n:b;\n", "yes", model::LineStyle::Solid, 0.0f},
        {":a;\n-> a;;  \n:b;\n", "a", model::LineStyle::Solid, 0.0f},
        {":a;\n-[#red,dashed]-> b;\n:b;\n", "b", model::LineStyle::Dashed, 0.0f},
        {":a;\n-> yes\nstill the label;\n:b;\n", "yes\nstill the label", model::LineStyle::Solid, 0.0f},
        {":a;\n-> yes\n:b;\n", "yes", model::LineStyle::Solid, 0.0f},
        {":a;\n-> x; /'!korx thickness=2.5'/\n:b;\n", "x", model::LineStyle::Solid, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = pu::parse_activity(doc(c.body));
        // Both names hold in every case because arrows and their continuation lines take no
        // number. A continuation read as a statement would break this lookup.
        const DiagramEdge* e = edge_between(r.result.graph, "action_0", "action_1");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->label, c.label);
        EXPECT_EQ(e->line_style, c.style);
        EXPECT_FLOAT_EQ(e->width, c.thickness);
    }
}

TEST(ActivityReader, TwoArrowsInARowWarnOnTheFirstAndTheSecondWins) {
    const auto r = pu::parse_activity(doc(":a;\n-> one;\n-> two;\n:b;\n"));
    const auto warned = with_message(r, "statement not fully read");
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0]->line, 3);
    EXPECT_EQ(edge_between(r.result.graph, "action_0", "action_1")->label, "two");
}

TEST(ActivityReader, GotosFindTheirLabels) {
    struct Case {
        const char* body;
        const char* from;
        const char* to;
        model::LineStyle style;
    };
    // Labels and gotos are nodes too and use up numbers: in the first case the label is 0, ":x;"
    // is 1 and the goto is 2.
    const Case cases[] = {
        // A label before the goto: a solid edge back.
        {"label a\n:x;\ngoto a\n", "goto_2", "label_0", model::LineStyle::Solid},
        // No label before: the first one after, invisible.
        {"goto b\n:x;\nlabel b\n", "goto_0", "label_2", model::LineStyle::Invisible},
        // Two labels before: the later one.
        {"label l\nlabel l\ngoto l\n", "goto_2", "label_1", model::LineStyle::Solid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = pu::parse_activity(doc(c.body));
        const DiagramEdge* e = edge_between(r.result.graph, c.from, c.to);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->line_style, c.style);
        // Backward and forward jumps share the same branch kind, so only the line style tells them
        // apart.
        EXPECT_EQ(e->branch(), EdgeBranch::Goto);
        EXPECT_TRUE(with_message(r, "goto:").empty());
    }
}

TEST(ActivityReader, AGotoWithoutItsLabelGetsANoteAtItsPlace) {
    // The label and the goto differ only in the case of one letter, so this also fixes that label
    // names are matched case-sensitively.
    const auto r = pu::parse_activity(doc("label loop\n:x;\n  goto Loop\n"));
    const auto notes = with_message(r, "goto: no label 'Loop'; the arrow ends here");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->line, 4);
    // Columns count from one and point at the statement itself: two leading spaces put "goto" at
    // column 3.
    EXPECT_EQ(notes[0]->column, 3);
    EXPECT_EQ(notes[0]->kind, ParseErrorKind::Note);
    const DiagramNode* g = r.result.graph.find_node_by_name("goto_2");
    ASSERT_NE(g, nullptr);
    // The goto node is kept although its target is missing, but no edge may leave it.
    for (const DiagramEdge& e : r.result.graph.edges) EXPECT_NE(e.from, g->id);
}

TEST(ActivityReader, SwimlanesAreMadeOnceAndCountTheirStatements) {
    // The third lane line returns to the first lane with a colour added. It must find the existing
    // lane by name, giving two lanes for three lane statements.
    const auto r = pu::parse_activity(doc("|Cook|\n:a;\n|#AntiqueWhite|Wash|\n:b;\n|#red|Cook|\n:c;\n"));
    const DiagramGraph& g = r.result.graph;
    ASSERT_EQ(g.subgraphs.size(), 2u);
    const auto& cook = g.subgraphs[0];
    EXPECT_EQ(cook.name, "swimlane:Cook");
    EXPECT_EQ(cook.activity_role(), ActivityRole::Swimlane);
    // The two members are ":a;" and ":c;", gathered from both visits to the lane.
    EXPECT_EQ(cook.members.size(), 2u);
    // The later colour does not recolour the lane.
    EXPECT_EQ(cook.fill.a, 0.0f);
    // An alpha of zero stands for no colour set, so a positive value shows that the colour on a
    // lane's first statement is applied.
    EXPECT_GT(g.subgraphs[1].fill.a, 0.0f);
    const auto keys = span_keys(r);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "@lane:Cook"), keys.end());
    // The lane is made once, yet each of its statements needs a distinct span key; the second
    // visit gets the suffix "#2".
    EXPECT_NE(std::find(keys.begin(), keys.end(), "@lane:Cook#2"), keys.end());
}

TEST(ActivityReader, LaneAliasesAndBadLaneStatements) {
    // The text between the bars is the alias and the text after them the label. The later "|c|"
    // must resolve through the alias to the first lane, which then holds ":a;" and ":d;".
    const auto aliased = pu::parse_activity(doc("|c| Cook\n:a;\n|x|\n:b;\n|c|\n:d;\n"));
    const auto& lanes = aliased.result.graph.subgraphs;
    ASSERT_EQ(lanes.size(), 2u);
    EXPECT_EQ(lanes[0].label, "Cook");
    EXPECT_EQ(lanes[0].lane_alias(), "c");
    EXPECT_EQ(lanes[0].members.size(), 2u);

    // A lane line without its closing bar is reported and makes no lane, rather than one with a
    // guessed name.
    const auto open = pu::parse_activity(doc("|Cook\n:a;\n"));
    const auto warned = with_message(open, "malformed swimlane declaration: missing closing '|' for lane 'Cook'");
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0]->line, 2);
    EXPECT_TRUE(open.result.graph.subgraphs.empty());

    // Two bars with nothing between them name no lane, so the line is reported as unread instead
    // of creating an unnamed one.
    const auto empty = pu::parse_activity(doc("||\n:a;\n"));
    EXPECT_EQ(with_message(empty, "unrecognised statement").size(), 1u);
    EXPECT_TRUE(empty.result.graph.subgraphs.empty());
}

TEST(ActivityReader, StereotypesChooseShapesAndColours) {
    struct Case {
        const char* body;
        model::NodeShape shape;
        std::vector<std::string> stereotypes;
        // This flag and the two after it say whether the colour is set, tested as alpha above
        // zero; the colour values themselves are not compared.
        bool fill;
        bool stroke;
        bool text;
    };
    // Words kept as stereotypes and colour specifications are separate: "#pink;line:red" sets fill
    // and stroke and leaves the list empty, while "###blue" sets the text colour. A colour name
    // that does not resolve stays in the list as written. On a bullet item "input" is kept but
    // does not change the shape, as it does on a ":a;" action.
    const Case cases[] = {
        {":a; <<input>>\n", model::NodeShape::Parallelogram, {"input"}, false, false, false},
        {":a; <<input>> <<output>>\n", model::NodeShape::Parallelogram, {"input", "output"}, false, false, false},
        {":a; <<Send-Signal>>\n", model::NodeShape::RoundedRect, {"Send-Signal"}, false, false, false},
        {":a; <<#pink;line:red>>\n", model::NodeShape::RoundedRect, {}, true, true, false},
        {":a; <<###blue>>\n", model::NodeShape::RoundedRect, {}, false, false, true},
        {":a; <<###nocolour>>\n", model::NodeShape::RoundedRect, {"###nocolour"}, false, false, false},
        {"* item <<input>>\n", model::NodeShape::RoundedRect, {"input"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = pu::parse_activity(doc(c.body));
        ASSERT_EQ(r.result.graph.nodes.size(), 1u);
        const DiagramNode& n = r.result.graph.nodes[0];
        EXPECT_EQ(n.shape, c.shape);
        const auto* info = n.activity_info();
        // A node without activity info counts as having no stereotypes, so the empty cases do not
        // depend on whether the info is present.
        const std::vector<std::string> got = info ? info->stereotypes : std::vector<std::string>{};
        EXPECT_EQ(got, c.stereotypes);
        EXPECT_EQ(n.fill.a > 0.0f, c.fill);
        EXPECT_EQ(n.stroke.a > 0.0f, c.stroke);
        EXPECT_EQ(n.text_color.a > 0.0f, c.text);
    }
}

TEST(ActivityReader, DeprecatedPrefixIsKeptOnItsNode) {
    const auto r = pu::parse_activity(doc("#red:some text;\n<<task>>:other;\n"));
    // One report per prefixed statement; the prefix is still stored on the node and left out of
    // the label.
    EXPECT_EQ(with_message(r, "deprecated Activity statement prefix").size(), 2u);
    ASSERT_EQ(r.result.graph.nodes.size(), 2u);
    EXPECT_EQ(r.result.graph.nodes[0].label, "some text");
    EXPECT_EQ(r.result.graph.nodes[0].activity_info()->statement_prefix, "#red");
    EXPECT_EQ(r.result.graph.nodes[1].activity_info()->statement_prefix, "<<task>>");
}

TEST(ActivityReader, ActionTexts) {
    struct Case {
        const char* body;
        const char* text;
        bool unterminated;
    };
    // A ";" closes an action only at the end of a line, so "a; b" followed by "c;" is one text.
    // The two characters "\n" become a line break in a one-line action but stay as written when
    // the action spans lines. Comment lines inside the text are dropped. If no closing ";"
    // follows, the text is cut at the inner one and the action is reported.
    const Case cases[] = {
        {":;\n", "", false},
        {":Hello;\n", "Hello", false},
        {":a\nb;\n", "a\nb", false},
        {":a\\nb\nc;\n", "a\\nb\nc", false},
        {":one\\ntwo;\n", "one\ntwo", false},
        {":a; b\nc;\n", "a; b\nc", false},
        {":a\n' inside\nb;\n", "a\nb", false},
        {":a; b\n", "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = pu::parse_activity(doc(c.body));
        ASSERT_FALSE(r.result.graph.nodes.empty());
        EXPECT_EQ(r.result.graph.nodes[0].label, c.text);
        EXPECT_EQ(with_message(r, "unterminated action (missing ';')").size(), c.unterminated ? 1u : 0u);
    }
}

TEST(ActivityReader, UnterminatedActionsDoNotHideLaterTerminators) {
    // Searches answered from the last search must agree with a fresh search.
    const auto r = pu::parse_activity(doc(":a\n:b\n:c;\n:d;\n"));
    ASSERT_EQ(r.result.graph.nodes.size(), 2u);
    // The first action runs to the first line that ends in ";", so ":b" and ":c" become part of
    // its text and only ":d;" starts a new node.
    EXPECT_EQ(r.result.graph.nodes[0].label, "a\n:b\n:c");
    EXPECT_EQ(r.result.graph.nodes[1].label, "d");

    // The search for a ";" must stop at the closing tag. If it went on to ":c;", the first two
    // actions would seem to be closed; instead each one is reported.
    const auto open = pu::parse_activity(doc(":a\n:b\n@enduml\n:c;\n"));
    EXPECT_EQ(with_message(open, "unterminated action").size(), 2u);
}

TEST(ActivityReader, Notes) {
    const auto attached = pu::parse_activity(doc(":a;\nnote right: hi\n"));
    ASSERT_EQ(attached.result.graph.nodes.size(), 2u);
    const DiagramNode& note = attached.result.graph.nodes[1];
    ASSERT_TRUE(note.is_note());
    EXPECT_EQ(note.label, "hi");
    EXPECT_EQ(note.note_info()->side, diagram::NoteSide::Right);
    // Anchors hold node names, so an attached note refers to the statement before it by its
    // generated name.
    EXPECT_EQ(note.note_info()->anchors, (std::vector<std::string>{"action_0"}));
    EXPECT_TRUE(attached.result.diagnostics.empty());

    // With nothing before it to attach to, the note is read as floating, with a message and no
    // anchor. It still becomes node 0, ahead of the action.
    const auto first = pu::parse_activity(doc("note left\nfirst\nsecond\nend note\n:a;\n"));
    EXPECT_EQ(with_message(first, "a note before every statement without `floating` is written floating").size(), 1u);
    ASSERT_FALSE(first.result.graph.nodes.empty());
    EXPECT_EQ(first.result.graph.nodes[0].label, "first\nsecond");
    EXPECT_TRUE(first.result.graph.nodes[0].note_info()->anchors.empty());
    // Blank lines ending a block are no text: a written block cannot end in one.
    const auto blank = pu::parse_activity(doc(":a;\nnote right\n\nx\n\n\nend note\n"));
    ASSERT_EQ(blank.result.graph.nodes.size(), 2u);
    EXPECT_EQ(blank.result.graph.nodes[1].label, "\nx");

    // A note block that is never closed makes no node, leaving only the action, but it must be
    // reported.
    const auto open = pu::parse_activity(doc(":a;\nnote right\ntext\n"));
    EXPECT_EQ(open.result.graph.nodes.size(), 1u);
    EXPECT_FALSE(with_message(open, "note").empty());

    const auto floating = pu::parse_activity(doc(":a;\nfloating note left: x\n"));
    ASSERT_EQ(floating.result.graph.nodes.size(), 2u);
    // A floating note has no anchor; its place in the sequence is kept by naming the statement it
    // follows.
    EXPECT_EQ(floating.result.graph.nodes[1].note_info()->after, "action_0");
    EXPECT_TRUE(floating.result.graph.nodes[1].note_info()->anchors.empty());

    // "kill" keeps the tail at the action, "stop" moves it to the stop node.
    const auto killed = pu::parse_activity(doc(":a;\nkill\nnote right: k\n"));
    EXPECT_EQ(killed.result.graph.nodes.back().note_info()->anchors, (std::vector<std::string>{"action_0"}));
    const auto stopped = pu::parse_activity(doc(":a;\nstop\nnote right: s\n"));
    EXPECT_EQ(stopped.result.graph.nodes.back().note_info()->anchors, (std::vector<std::string>{"stop_1"}));
}

TEST(ActivityReader, StatementsThatDoNotRead) {
    struct Case {
        const char* body;
        const char* message;
        int line;
    };
    // Each body is a single line outside any block, so a delimiter such as "endif" or "fork again"
    // has nothing to match, and a bare keyword lacks its operand.
    const Case cases[] = {
        {"endif\n", "unmatched block delimiter", 2},
        {"case (a)\n", "case outside switch", 2},
        {"goto\n", "unrecognised statement", 2},
        {"label\n", "unrecognised statement", 2},
        {"break\n", "unrecognised statement", 2},
        {"()\n", "unrecognised statement", 2},
        {"link\n", "unrecognised statement", 2},
        {"] x y\n", "unrecognised statement", 2},
        {"fork again\n", "unrecognised statement", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = pu::parse_activity(doc(c.body));
        const auto found = with_message(r, c.message);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0]->line, c.line);
        // An unread line must not leave a half-made node behind.
        EXPECT_TRUE(r.result.graph.nodes.empty());
        // One unread warning per line, however many tokens it holds.
        int on_line = 0;
        for (const ParseError& e : r.result.diagnostics) {
            // Unrewritable entries are not counted, so one may stand beside the warning on the
            // same line without failing the check.
            if (e.line == c.line && e.kind != ParseErrorKind::Unrewritable) ++on_line;
        }
        EXPECT_EQ(on_line, 1);
    }
}

TEST(ActivityReader, ConnectorsAndBulletActions) {
    // Connectors and bullet items share the action numbering. The bullet marker is cut from the
    // label and kept on the node. Only one dash of "-- more" is taken as the marker, so the label
    // still starts with "- ".
    const auto r = pu::parse_activity(doc(":a;\n(A)\n#pink:(B)\n* buy milk\n-- more\n"));
    const DiagramGraph& g = r.result.graph;
    ASSERT_EQ(node_names(g), (std::vector<std::string>{"action_0", "connector_1", "connector_2", "action_3", "action_4"}));
    EXPECT_EQ(g.nodes[1].label, "A");
    EXPECT_EQ(g.nodes[1].shape, model::NodeShape::Connector);
    EXPECT_GT(g.nodes[2].fill.a, 0.0f);
    EXPECT_NE(edge_between(g, "connector_1", "connector_2"), nullptr);
    EXPECT_EQ(g.nodes[3].label, "buy milk");
    EXPECT_EQ(g.nodes[3].activity_info()->list_marker, "*");
    EXPECT_EQ(g.nodes[4].label, "- more");
    EXPECT_TRUE(r.result.diagnostics.empty());
}

TEST(ActivityReader, CommentsAndDirectives) {
    const auto r = pu::parse_activity("@startuml\n' own line\n:a; ' trailing\n!define X 1\n' !korx_diagram activity\n@enduml\n");
    // Three quote marks start text in this source, but only two entries are expected here.
    EXPECT_EQ(r.result.comments.size(), 2u);
    const auto trailing = with_message(r, "a trailing ' comment does not read in PlantUML");
    ASSERT_EQ(trailing.size(), 1u);
    EXPECT_EQ(trailing[0]->line, 3);
    // Only the "!define" line is listed, so the quoted "!korx_diagram" line must not be taken for
    // a directive of this kind.
    EXPECT_EQ(r.directive_lines, (std::vector<std::string>{"!define X 1"}));
    const auto keys = span_keys(r);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "@directive:d1"), keys.end());
}

TEST(ActivityReader, DocumentTexts) {
    const auto r = pu::parse_activity(doc("title Cooking\nheader Page 1\nlegend top left\nx\ny\nendlegend\n:a;\n"));
    const DiagramGraph& g = r.result.graph;
    EXPECT_EQ(g.title, "Cooking");
    EXPECT_EQ(g.header, "Page 1");
    // The position words "top left" are not part of the legend; its text is the lines between the
    // opening and closing lines, joined by a line break.
    EXPECT_EQ(g.legend, "x\ny");
    // Title, header and legend become fields of the graph and have spans, but they take no node
    // and no number.
    ASSERT_EQ(g.nodes.size(), 1u);
    const auto keys = span_keys(r);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "@title"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "@setting:header"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "@legend"), keys.end());
}

TEST(ActivityReader, NothingAfterEndumlIsRead) {
    const auto r = pu::parse_activity("@startuml\n:a;\n@enduml\n:b;\n");
    EXPECT_EQ(r.result.graph.nodes.size(), 1u);
    // The closing tag follows the action on the same line here, and ":b;" must still not become a
    // node of its own.
    const auto inside = pu::parse_activity("@startuml\n:a; @enduml\n:b;\n");
    EXPECT_EQ(inside.result.graph.nodes.size(), 1u);
}

TEST(ActivityReader, EndumlInsideABlockEndsTheReading) {
    const auto r = pu::parse_activity("@startuml\nif (x) then\n:a;\n@enduml\n:b;\n");
    EXPECT_EQ(node_labelled(r.result.graph, "b"), nullptr);
    EXPECT_NE(node_labelled(r.result.graph, "a"), nullptr);
    const auto open = with_message(r, "block is not closed: if (x) then");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->line, 2);
    int epilogues = 0;
    for (const auto& span : r.result.statement_keys.spans) {
        if (span.key == "@epilogue") {
            ++epilogues;
            EXPECT_EQ(span.first_line, 4);
        }
    }
    EXPECT_GE(epilogues, 1);
}

TEST(ActivityReader, ColouredConnectorsStandOnlyWhereTheSequenceAllowsThem) {
    const auto top = pu::parse_activity(doc(":a;\n#red:(B)\n"));
    ASSERT_NE(node_labelled(top.result.graph, "B"), nullptr);
    // The same line that makes a connector at the top level is refused inside an if branch, where
    // it must be reported on its own line and make no node.
    const auto in_if = pu::parse_activity(doc("if (x) then\n#red:(B)\nendif\n"));
    EXPECT_EQ(node_labelled(in_if.result.graph, "B"), nullptr);
    const auto warned = with_message(in_if, "unrecognised statement: #red:(B)");
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0]->line, 3);
}

TEST(ActivityReader, EnvelopeChecks) {
    // Empty input must give an empty graph rather than fail.
    EXPECT_TRUE(pu::parse_activity("").result.graph.nodes.empty());
    const auto missing = pu::parse_activity("@startuml\n:a;\n");
    EXPECT_FALSE(with_message(missing, "missing @enduml").empty());
    const auto keys = span_keys(missing);
    // The epilogue span belongs to the closing tag, so without the tag there is no such key,
    // although the action before it was read.
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "@epilogue"), keys.end());
}

TEST(ActivityReader, ALegacyLineHandsTheDocumentToTheLegacyReader) {
    const auto r = pu::parse_activity(doc("(*) --> \"First\"\n\"First\" --> (*)\n"));
    EXPECT_FALSE(diagram::parser::has_error_diagnostic(r.result.diagnostics));
    // The text field is filled when the legacy reader takes the document and stays empty when it
    // refuses, which is how this test and the next tell the two outcomes apart.
    EXPECT_FALSE(r.text.empty());
    EXPECT_NE(node_labelled(r.result.graph, "First"), nullptr);
    const auto chose = with_message(r, "legacy activity syntax");
    // Both body lines use the legacy form, but the choice is reported once, at the first of them.
    ASSERT_EQ(chose.size(), 1u);
    EXPECT_EQ(chose[0]->line, 2);
}

TEST(ActivityReader, ALegacyLineTheLegacyReaderRefusesLeavesTheNewReading) {
    const auto r = pu::parse_activity(doc("start\n:a;\n(*) --> b\nif (x) then\n:c;\nendif\n"));
    EXPECT_TRUE(r.text.empty());
    EXPECT_NE(node_labelled(r.result.graph, "a"), nullptr);
    const auto reported = with_message(r, "legacy activity statement");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0]->line, 4);
    EXPECT_FALSE(diagram::parser::has_error_diagnostic(r.result.diagnostics));
}

TEST(ActivityReader, ConditionalBlocksAreResolvedAndTheirLinesKept) {
    const auto r = pu::parse_activity(doc("!if 0\n:hidden;\n!endif\n:shown;\n"));
    ASSERT_EQ(r.result.graph.nodes.size(), 1u);
    EXPECT_EQ(r.result.graph.nodes[0].label, "shown");
    std::vector<int> lines;
    for (const auto& t : r.result.trivia_lines) lines.push_back(t.line);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_NE(std::find(lines.begin(), lines.end(), 3), lines.end());
}

TEST(ActivityReader, StartAndStopStereotypes) {
    const auto r = pu::parse_activity(doc("start <<a>>\nstop [[x]]\n"));
    ASSERT_EQ(r.result.graph.nodes.size(), 2u);
    EXPECT_EQ(r.result.graph.nodes[0].activity_info()->stereotypes, (std::vector<std::string>{"a"}));
    // The stereotype after "start" is read in full, so the single warning comes from the "[[x]]"
    // after "stop", which still gives its node.
    EXPECT_EQ(with_message(r, "statement not fully read").size(), 1u);
}

}  // namespace
