/*
 * Checks the graph, the containers and the diagnostics that parse_activity makes from
 * conditionals, loops, concurrent blocks and frames. A test hands body lines to read_body, which
 * wraps them into a document, and the dump functions turn the result into text that is compared
 * whole or by its beginning. Two parameterised fixtures carry the larger tables: one compares the
 * edges of a block, the other nests a block one level too deep. The numbers in the expected names
 * come from one count shared by nodes and containers, so an additional node made early in a text
 * shifts the names after it.
 */
#include "diagram/plantuml/activity_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/activity_names.hpp"

namespace {

using diagram::ActivityRole;
using diagram::DiagramGraph;
using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::plantuml::ActivityParseResult;
using diagram::parser::plantuml::parse_activity;

// The body lines of a document: line n of the body is line n + 1 of the text.
ActivityParseResult read_body(std::string_view body) {
    // The body has to bring its own final newline, or @enduml would be glued to its last
    // statement.
    return parse_activity("@startuml\n" + std::string(body) + "@enduml\n");
}

// An edge or member that points at no node is printed as "#" and its id, so a dangling reference
// shows up in the comparison instead of crashing the dump.
std::string name_of(const DiagramGraph& graph, std::uint32_t id) {
    const diagram::DiagramNode* node = graph.find_node(id);
    return node != nullptr ? node->name : "#" + std::to_string(id);
}

// One line per edge: "from -> to [branch] "label"".
std::string dump_edges(const DiagramGraph& graph) {
    std::string out;
    // Edges are printed in the order the graph stores them, so an expected string pins that order
    // as well as the edges themselves.
    for (const diagram::DiagramEdge& edge : graph.edges) {
        out += name_of(graph, edge.from) + " -> " + name_of(graph, edge.to);
        if (edge.has_branch()) out += " [" + std::string(diagram::edge_branch_name(edge.branch())) + "]";
        // An empty label prints nothing, while a label made of blanks is kept: "( yes )" comes out
        // as " yes " with both blanks.
        if (!edge.label.empty()) out += " \"" + edge.label + "\"";
        out += "\n";
    }
    return out;
}

// One line per node: "name role "label"".
std::string dump_nodes(const DiagramGraph& graph) {
    std::string out;
    for (const diagram::DiagramNode& node : graph.nodes) {
        out += node.name;
        // A node without a role prints only its name and label, as in: action_2 "x".
        if (node.activity_role() != ActivityRole::None) {
            out += " " + std::string(diagram::activity_role_name(node.activity_role()));
        }
        if (!node.label.empty()) out += " \"" + node.label + "\"";
        out += "\n";
    }
    return out;
}

// One line per subgraph: "name role "label" parent: members".
std::string dump_subgraphs(const DiagramGraph& graph) {
    std::string out;
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        out += subgraph.name + " " + std::string(diagram::activity_role_name(subgraph.activity_role()));
        out += " \"" + subgraph.label + "\"";
        // A parent id that finds no subgraph means a top-level container, and the " in " part is
        // left out.
        if (const diagram::DiagramSubgraph* parent = graph.find_subgraph(subgraph.parent_id)) {
            out += " in " + parent->name;
        }
        out += ":";
        for (std::uint32_t member : subgraph.members) out += " " + name_of(graph, member);
        out += "\n";
    }
    return out;
}

std::string dump_diagnostics(const ActivityParseResult& read) {
    std::string out;
    for (const ParseError& e : read.result.diagnostics) {
        // The form is line:column-end_line, then the message and the kind in brackets. Lines count
        // from @startuml, so a diagnostic on the first body line starts with "2:".
        out += std::to_string(e.line) + ":" + std::to_string(e.column) + "-" + std::to_string(e.end_line) + " " +
               e.message + " (" + std::string(diagram::parser::parse_error_kind_name(e.kind)) + ")\n";
    }
    return out;
}

bool has_key(const ActivityParseResult& read, std::string_view key) {
    const auto& spans = read.result.statement_keys.spans;
    // Only the presence of the key is tested; the lines its span covers are not looked at.
    return std::any_of(spans.begin(), spans.end(), [&](const auto& span) { return span.key == key; });
}

// The returned reference points into the graph held by the argument, so the parse result must be
// kept in a variable for as long as the node is used.
const diagram::DiagramNode& node_named(const ActivityParseResult& read, std::string_view name) {
    const diagram::DiagramNode* node = read.result.graph.find_node_by_name(name);
    EXPECT_NE(node, nullptr) << name;
    // A missing name is recorded as a failure, yet the caller still needs something to refer to.
    // The empty node is static so that the reference stays valid after the return; a fatal ASSERT
    // cannot be used in a function that returns a value.
    static const diagram::DiagramNode none;
    return node != nullptr ? *node : none;
}

// Repeats the opener depth times, then puts the inner line, then the closer depth times, each
// followed by a newline. An opener may itself span lines: "switch (s)\ncase (a)" takes two lines
// per level, which moves the lines that diagnostics report.
std::string nested(std::string_view open, std::string_view close, int depth, std::string_view inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += std::string(open) + "\n";
    text += std::string(inner) + "\n";
    for (int i = 0; i < depth; ++i) text += std::string(close) + "\n";
    return text;
}

// One row of the block tables: body lines in, the exact output of dump_edges out. The text must
// end in a newline because read_body adds none.
struct GraphCase {
    const char* name;
    const char* text;
    const char* edges;
};

// GoogleTest finds this overload through the namespace of the argument, so it must stay beside the
// struct. It makes a failing row show its name instead of the raw bytes of the struct.
void PrintTo(const GraphCase& c, std::ostream* os) { *os << c.name; }

// Holds no state; it only ties the Conditionals, Loops, Concurrent and Frames tables to the one
// test body below.
class ActivityBlockGraphs : public ::testing::TestWithParam<GraphCase> {};

// Closing nodes take their number when the block opens if it is a conditional or a concurrent
// block: "if (a)" makes if_0 and merge_1, so the first action inside is action_2. The exit merge
// of a while loop is numbered after the body instead. It vanishes when merges are simplified but
// leaves a gap: while_0, action_1, then action_3 for the statement after the loop.
TEST_P(ActivityBlockGraphs, EdgesOfTheBlock) {
    const GraphCase& c = GetParam();
    const ActivityParseResult read = read_body(c.text);
    // Empty branches show how edges are made: an if without statements has a yes and a no edge to
    // its merge node, which differ by branch, while two empty fork branches would give the same
    // edge twice and leave just one. The node dump is added to a failure because a shifted number
    // is easiest to see there.
    EXPECT_EQ(dump_edges(read.result.graph), c.edges) << dump_nodes(read.result.graph);
    // A row must also read without diagnostics, so text that is expected to give a note or a
    // warning belongs in one of the separate tests.
    EXPECT_EQ(dump_diagnostics(read), "");
}

// Conditional blocks: branch labels and roles, empty branches straight to
// the merge node, ended branches without an edge. The graphs are those of a
// whole reading, merges simplified.
INSTANTIATE_TEST_SUITE_P(
    Conditionals, ActivityBlockGraphs,
    ::testing::Values(
        GraphCase{"if_first_statement", "if (a) then (yes)\n:x;\nendif\n",
                  "if_0 -> action_2 [yes] \"yes\"\naction_2 -> merge_1\nif_0 -> merge_1 [no]\n"},
        GraphCase{"if_empty_then", "if (a)\nendif\n", "if_0 -> merge_1 [yes]\nif_0 -> merge_1 [no]\n"},
        GraphCase{"if_blank_label", "if ( a ) then ( yes )\nendif\n",
                  "if_0 -> merge_1 [yes] \" yes \"\nif_0 -> merge_1 [no]\n"},
        GraphCase{"if_else",
                  "if (c) then (yes)\n:x;\nelse (no)\n:y;\nendif\n",
                  "if_0 -> action_2 [yes] \"yes\"\naction_2 -> merge_1\nif_0 -> action_3 [no] \"no\"\n"
                  "action_3 -> merge_1\n"},
        GraphCase{"if_is_label", "if (x) is (red) then\n:a;\nendif\n",
                  "if_0 -> action_2 [yes] \"red\"\naction_2 -> merge_1\nif_0 -> merge_1 [no]\n"},
        GraphCase{"if_equals_label", "if (x) equals (1)\n:a;\nendif\n",
                  "if_0 -> action_2 [yes] \"1\"\naction_2 -> merge_1\nif_0 -> merge_1 [no]\n"},
        GraphCase{"elseif_chain",
                  "if (a) then (yes)\n:x;\n(no) elseif (b) then (yes)\n:y;\nelse (nothing)\nendif\n",
                  "if_0 -> action_2 [yes] \"yes\"\naction_2 -> merge_1\nif_0 -> if_3 [no] \"no\"\n"
                  "if_3 -> action_4 [yes] \"yes\"\naction_4 -> merge_1\nif_3 -> merge_1 [no] \"nothing\"\n"},
        GraphCase{"else_if_reads_as_elseif", "if (a)\n:x;\nelse if (b)\n:y;\nendif\n",
                  "if_0 -> action_2 [yes]\naction_2 -> merge_1\nif_0 -> if_3 [no]\nif_3 -> action_4 [yes]\n"
                  "action_4 -> merge_1\nif_3 -> merge_1 [no]\n"},
        GraphCase{"both_branches_stop", "if (a) then\nstop\nelse\nstop\nendif\n",
                  "if_0 -> stop_2 [yes]\nif_0 -> stop_3 [no]\n"},
        GraphCase{"nested_first_statement",
                  "if (a) then (yes)\nif (b) then (in)\n:x;\nendif\nendif\n",
                  "if_0 -> if_2 [yes] \"yes\"\nif_2 -> action_4 [yes] \"in\"\naction_4 -> merge_1\n"
                  "if_2 -> merge_1 [no]\nif_0 -> merge_1 [no]\n"},
        GraphCase{"upper_case_words", "IF (x) THEN (yes)\n:a;\nENDIF\n",
                  "if_0 -> action_2 [yes] \"yes\"\naction_2 -> merge_1\nif_0 -> merge_1 [no]\n"},
        GraphCase{"arrow_ends_branch", "if (a) then\n:x;\n-> done;\nendif\n",
                  "if_0 -> action_2 [yes]\naction_2 -> merge_1 \"done\"\nif_0 -> merge_1 [no]\n"},
        GraphCase{"switch_cases",
                  "switch (x)\ncase (a)\n:p;\ncase (b)\nendswitch\n",
                  "switch_0 -> action_2 [case] \"a\"\naction_2 -> merge_1\nswitch_0 -> merge_1 [case] \"b\"\n"},
        GraphCase{"switch_default_any_case", "switch (x)\ncase (a)\n:p;\nDefault\n:q;\nENDSWITCH\n",
                  "switch_0 -> action_2 [case] \"a\"\naction_2 -> merge_1\nswitch_0 -> action_3 [case] \"default\"\n"
                  "action_3 -> merge_1\n"},
        GraphCase{"switch_without_cases", "switch (x)\nendswitch\n", ""},
        GraphCase{"switch_case_stops", "switch (x)\ncase (a)\nstop\nendswitch\n", "switch_0 -> stop_2 [case] \"a\"\n"},
        GraphCase{"unlabelled_cases_count_across_switches",
                  "switch (x)\ncase\n:p;\nendswitch\nswitch (y)\ncase ()\n:q;\nendswitch\n",
                  "switch_0 -> action_2 [case] \"case1\"\naction_2 -> merge_1\nmerge_1 -> switch_3\n"
                  "switch_3 -> action_5 [case] \"case2\"\naction_5 -> merge_4\n"}));

// Loops: the yes edge into the body, the back edge, the no exit and the
// breaks. The exit merge nodes are gone once the merges are simplified.
INSTANTIATE_TEST_SUITE_P(
    Loops, ActivityBlockGraphs,
    ::testing::Values(
        GraphCase{"while_labels", "while (more?) is (yes)\n:a;\nendwhile (no)\n:after;\n",
                  "while_0 -> action_1 [yes] \"yes\"\naction_1 -> while_0 [back_edge]\n"
                  "while_0 -> action_3 [no] \"no\"\n"},
        GraphCase{"while_empty_body", "while (c)\nendwhile\n:after;\n", "while_0 -> action_2 [no]\n"},
        GraphCase{"while_body_stops", "while (c)\n:a;\nstop\nendwhile\n:after;\n",
                  "while_0 -> action_1 [yes]\naction_1 -> stop_2\nwhile_0 -> action_4 [no]\n"},
        GraphCase{"while_arrow_labels_back_edge", "while (c)\n:a;\n-> again;\nendwhile\n:after;\n",
                  "while_0 -> action_1 [yes]\naction_1 -> while_0 [back_edge] \"again\"\nwhile_0 -> action_3 [no]\n"},
        GraphCase{"while_break",
                  "while (c)\n:a;\nif (x) then\nbreak\nendif\n:b;\nendwhile\n:after;\n",
                  "while_0 -> action_1 [yes]\naction_1 -> if_2\nif_2 -> merge_3 [no]\nmerge_3 -> action_4\n"
                  "action_4 -> while_0 [back_edge]\nif_2 -> action_6 [break]\nwhile_0 -> action_6 [no]\n"},
        GraphCase{"while_backward_steps", "while (c)\n:a;\nbackward :b1;\nbackward :b2;\nendwhile\n:after;\n",
                  "while_0 -> action_1 [yes]\naction_1 -> action_2\naction_2 -> action_3\n"
                  "action_3 -> while_0 [back_edge]\nwhile_0 -> action_5 [no]\n"},
        GraphCase{"repeat_labels", "repeat\n:a;\nrepeat while (more?) is (yes) not (no)\n:after;\n",
                  "repeat_entry_0 -> action_1\naction_1 -> repeat_2\nrepeat_2 -> repeat_entry_0 [back_edge] \"yes\"\n"
                  "repeat_2 -> action_4 [no] \"no\"\n"},
        GraphCase{"repeat_action_entry", "repeat :read;\n:b;\nrepeatwhile (x)\n:after;\n",
                  "action_0 -> action_1\naction_1 -> repeat_2\nrepeat_2 -> action_0 [back_edge]\n"
                  "repeat_2 -> action_4 [no]\n"},
        GraphCase{"repeat_arrow_label", "repeat\n:a;\nrepeat while (x) -> done\n:after;\n",
                  "repeat_entry_0 -> action_1\naction_1 -> repeat_2\nrepeat_2 -> repeat_entry_0 [back_edge]\n"
                  "repeat_2 -> action_4 [no] \"done\"\n"},
        GraphCase{"repeat_empty_body", "repeat\nrepeat while (x)\n:after;\n",
                  "repeat_entry_0 -> repeat_1\nrepeat_1 -> repeat_entry_0 [back_edge]\nrepeat_1 -> action_3 [no]\n"},
        GraphCase{"repeat_nested", "repeat\nrepeat\n:a;\nrepeat while (i)\nrepeat while (o)\n:after;\n",
                  "repeat_entry_0 -> repeat_entry_1\nrepeat_entry_1 -> action_2\naction_2 -> repeat_3\n"
                  "repeat_3 -> repeat_entry_1 [back_edge]\nrepeat_3 -> repeat_5 [no]\n"
                  "repeat_5 -> repeat_entry_0 [back_edge]\nrepeat_5 -> action_7 [no]\n"},
        GraphCase{"repeat_break", "repeat\n:a;\nif (x) then\nbreak\nendif\nrepeat while (c)\n:after;\n",
                  "repeat_entry_0 -> action_1\naction_1 -> if_2\nif_2 -> merge_3 [no]\nmerge_3 -> repeat_4\n"
                  "repeat_4 -> repeat_entry_0 [back_edge]\nif_2 -> merge_5 [break]\nrepeat_4 -> merge_5 [no]\n"
                  "merge_5 -> action_6\n"},
        GraphCase{"repeat_backward_step", "repeat\n:a;\nbackward :b;\nrepeat while (x) is (again)\n:after;\n",
                  "repeat_entry_0 -> action_1\naction_1 -> repeat_3\nrepeat_3 -> action_2 [back_edge] \"again\"\n"
                  "action_2 -> repeat_entry_0\nrepeat_3 -> action_5 [no]\n"}));

// Concurrent blocks: every branch from the opening node into the join node.
INSTANTIATE_TEST_SUITE_P(
    Concurrent, ActivityBlockGraphs,
    ::testing::Values(
        GraphCase{"fork_two_branches", "fork\n:a;\nfork again\n:b;\nend fork\n",
                  "fork_0 -> action_2\naction_2 -> join_1\nfork_0 -> action_3\naction_3 -> join_1\n"},
        GraphCase{"fork_empty_branches_one_edge", "fork\nfork again\nend fork\n", "fork_0 -> join_1\n"},
        GraphCase{"fork_words_any_case", "fork\n:a;\nFORK AGAIN\n:b;\nfork Again\nendfork\n",
                  "fork_0 -> action_2\naction_2 -> join_1\nfork_0 -> action_3\naction_3 -> join_1\n"
                  "fork_0 -> join_1\n"},
        GraphCase{"fork_branch_arrow_stays_in_branch", "fork\n:a;\n-> left;\nfork again\n:b;\nend fork\n",
                  "fork_0 -> action_2\naction_2 -> join_1 \"left\"\nfork_0 -> action_3\naction_3 -> join_1\n"},
        GraphCase{"fork_branch_stops", "fork\n:a;\nstop\nfork again\n:b;\nend merge\n",
                  "fork_0 -> action_2\naction_2 -> stop_3\nfork_0 -> action_4\naction_4 -> join_1\n"},
        GraphCase{"split_branches", "split\n:a;\nsplit again\n:b;\nend split\n",
                  "split_0 -> action_2\naction_2 -> split-join_1\nsplit_0 -> action_3\naction_3 -> split-join_1\n"},
        GraphCase{"fork_in_if_branch", "if (a) then (yes)\nfork\n:x;\nend fork\nendif\n",
                  "if_0 -> fork_2 [yes] \"yes\"\nfork_2 -> action_4\naction_4 -> join_3\njoin_3 -> merge_1\n"
                  "if_0 -> merge_1 [no]\n"}));

// Frames: the flow runs through them.
INSTANTIATE_TEST_SUITE_P(
    Frames, ActivityBlockGraphs,
    ::testing::Values(
        GraphCase{"partition_flow", ":before;\npartition Checkout {\n:a;\n:b;\n}\n:after;\n",
                  "action_0 -> action_2\naction_2 -> action_3\naction_3 -> action_4\n"},
        GraphCase{"empty_partition_keeps_flow", ":before;\npartition Empty {\n}\n:after;\n", "action_0 -> action_2\n"},
        GraphCase{"group_flow", ":before;\ngroup Steps {\n:a;\n}\n:after;\n",
                  "action_0 -> action_2\naction_2 -> action_3\n"},
        GraphCase{"partition_carries_branch_label", "if (a) then (yes)\npartition P {\n:x;\n}\nendif\n",
                  "if_0 -> action_3 [yes] \"yes\"\naction_3 -> merge_1\nif_0 -> merge_1 [no]\n"}));

// An elseif makes a condition node of its own but no second merge node: both conditions name
// merge_1, and the elseif flag is what tells them apart. Blanks around the condition text are
// trimmed, so "( a )" gives the label "a".
TEST(ActivityBlocks, ConditionNodesAndMergeNames) {
    const ActivityParseResult read = read_body("if ( a ) then\n:x;\nelseif (b)\n:y;\nendif\n");
    EXPECT_EQ(dump_nodes(read.result.graph),
              "if_0 if-cond \"a\"\nmerge_1 merge\naction_2 \"x\"\nif_3 if-cond \"b\"\naction_4 \"y\"\n");
    for (const char* name : {"if_0", "if_3"}) {
        const diagram::ActivityNodeInfo* info = node_named(read, name).activity_info();
        // The pointer is read right after this, so a null one has to end the test here.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->merge_id, "merge_1") << name;
    }
    EXPECT_FALSE(node_named(read, "if_0").activity_info()->elseif);
    EXPECT_TRUE(node_named(read, "if_3").activity_info()->elseif);
}

// Once else has been read, a later elseif opens no further branch. The node dump proves it: there
// is no second condition, and the actions before it are untouched.
TEST(ActivityBlocks, ElseIfAfterElseIsABodyStatement) {
    const ActivityParseResult read = read_body("if (a)\nelse\n:x;\nelseif (b)\nendif\n");
    EXPECT_EQ(dump_nodes(read.result.graph), "if_0 if-cond \"a\"\nmerge_1 merge\naction_2 \"x\"\n");
    EXPECT_EQ(dump_diagnostics(read).rfind("5:", 0), 0u) << dump_diagnostics(read);
}

// Blocks are keyed by the name of their opening node, and inner control lines by "@ctl:", that
// name and a part for the branch. The second case is keyed case2 although it carries the label q,
// so position counts here, not the label. The second fork branch is again2.
TEST(ActivityBlocks, StatementKeysOfBlocks) {
    const ActivityParseResult read = read_body(
        "if (a)\n:x;\nelse\n:y;\nendif\n"
        "switch (s)\ncase\n:p;\ncase (q)\n:q;\nendswitch\n"
        "fork\n:f;\nfork again\n:g;\nend fork\n");
    for (const char* key : {"if_0", "@ctl:if_0/no", "switch_4", "@ctl:switch_4/case1", "@ctl:switch_4/case2",
                            "fork_8", "@ctl:fork_8/again2"}) {
        EXPECT_TRUE(has_key(read, key)) << key;
    }
    // The switch is switch_4 because the if block used up 0 to 3: its condition, its merge and two
    // actions. Its own merge node is made straight after it as number 5.
    EXPECT_EQ(node_named(read, "merge_5").activity_role(), ActivityRole::Merge);
}

// The three ways of closing a concurrent block differ in the closing node: "end fork" gives a
// join, "end merge" a node still named join_1 but drawn with the shape of a merge, and "end split"
// a split join.
TEST(ActivityBlocks, ConcurrentJoinNodes) {
    const ActivityParseResult fork_or = read_body("fork\n:a;\nfork again\n:b;\nend fork {or}\n");
    const diagram::DiagramNode& join = node_named(fork_or, "join_1");
    ASSERT_NE(join.activity_info(), nullptr);
    // The braces of "{or}" are stripped; only the word inside is kept.
    EXPECT_EQ(join.activity_info()->join_spec, "or");
    EXPECT_FALSE(join.activity_info()->end_merge);
    EXPECT_EQ(join.shape, diagram::activity_shape_of_role(ActivityRole::Join)->shape);
    // The opening node stores the name of its join, so the pair can be matched without following
    // edges.
    EXPECT_EQ(node_named(fork_or, "fork_0").activity_info()->join_id, "join_1");

    const ActivityParseResult merged = read_body("fork\n:a;\nfork again\n:b;\nend merge\n");
    const diagram::DiagramNode& merge_join = node_named(merged, "join_1");
    // The flag records which closing words were used, since the name alone does not show it.
    EXPECT_TRUE(merge_join.activity_info()->end_merge);
    EXPECT_EQ(merge_join.shape, diagram::activity_shape_of_role(ActivityRole::Merge)->shape);
    EXPECT_EQ(dump_diagnostics(merged), "");

    // Inside a split, "end merge" is no closing line.
    const ActivityParseResult split = read_body("split\n:a;\nend merge\nend split\n");
    EXPECT_EQ(node_named(split, "split-join_1").activity_role(), ActivityRole::SplitJoin);
    // The refused line must be reported, while "end split" two lines further on still closes the
    // block as usual.
    EXPECT_NE(dump_diagnostics(split), "");
}

// With "repeat :read;" the action itself is the entry of the loop. No repeat_entry node is made,
// which is why the first name is action_0 and the flag repeat_start sits on an ordinary action.
TEST(ActivityBlocks, RepeatEntryFlagsAndBackEdgeText) {
    const ActivityParseResult read = read_body("repeat :read;\n:b;\nrepeat while (more?) is (yes)\n");
    const diagram::DiagramNode& entry = node_named(read, "action_0");
    ASSERT_NE(entry.activity_info(), nullptr);
    EXPECT_TRUE(entry.activity_info()->repeat_start);
    EXPECT_EQ(entry.label, "read");
    EXPECT_EQ(node_named(read, "repeat_2").label, "more?");
    // The edge is looked up by its branch, not by position, so the test does not depend on the
    // order in which the loop links its edges.
    const auto back = std::find_if(read.result.graph.edges.begin(), read.result.graph.edges.end(),
                                   [](const auto& e) { return e.branch() == diagram::EdgeBranch::BackEdge; });
    ASSERT_NE(back, read.result.graph.edges.end());
    // The text from "is (yes)" can be read back from the edge that returns to the entry.
    EXPECT_EQ(back->repeat_is_label(), "yes");
}

// A container lists only its direct members. In the nested row Outer holds action_1 and action_4,
// while action_3 belongs to Inner alone, which names group_0 as its parent. Containers draw
// numbers from the same count as nodes, so the first action after group_0 is action_1.
TEST(ActivityBlocks, ContainersAndTheirMembers) {
    struct Case {
        const char* text;
        const char* subgraphs;
    };
    const Case cases[] = {
        {":before;\npartition Checkout {\n:a;\n:b;\n}\n", "partition_1 partition \"Checkout\": action_2 action_3\n"},
        {"partition Empty {\n}\n", "partition_0 partition \"Empty\":\n"},
        {"partition \"Two words\" {\n:a;\n}\n", "partition_0 partition \"Two words\": action_1\n"},
        {"package P {\n:a;\n}\ncard C {\n}\nrectangle R {\n}\n",
         "package_0 package \"P\": action_1\ncard_2 card \"C\":\nrectangle_3 rect-container \"R\":\n"},
        {"group Outer {\n:a;\npartition Inner {\n:b;\n}\n:c;\n}\n",
         "group_0 group \"Outer\": action_1 action_4\npartition_2 partition \"Inner\" in group_0: action_3\n"},
        {"group\n:a;\n}\n", "group_0 group \"\": action_1\n"},
    };
    for (const Case& c : cases) {
        const ActivityParseResult read = read_body(c.text);
        EXPECT_EQ(dump_subgraphs(read.result.graph), c.subgraphs) << c.text;
    }
}

// A colour goes before the name and must not end up in the label. In a quoted link the first word
// is the target and the rest the label; with a target alone, "[[docs]]", the target serves as the
// label too.
TEST(ActivityBlocks, ContainerNamesColoursAndLinks) {
    const ActivityParseResult coloured = read_body("partition #LightBlue Checkout {\n:a;\n}\n");
    ASSERT_EQ(coloured.result.graph.subgraphs.size(), 1u);
    // An alpha above zero shows that a colour was set, without tying the test to the exact shade.
    EXPECT_GT(coloured.result.graph.subgraphs[0].fill.a, 0.0f);
    EXPECT_EQ(coloured.result.graph.subgraphs[0].label, "Checkout");
    EXPECT_EQ(dump_diagnostics(coloured), "");

    const ActivityParseResult linked = read_body("partition \"[[docs Documentation]]\" {\n}\n");
    ASSERT_EQ(linked.result.graph.subgraphs.size(), 1u);
    EXPECT_EQ(linked.result.graph.subgraphs[0].link_url, "docs");
    EXPECT_EQ(linked.result.graph.subgraphs[0].label, "Documentation");

    const ActivityParseResult bare = read_body("partition \"[[docs]]\" {\n}\n");
    ASSERT_EQ(bare.result.graph.subgraphs.size(), 1u);
    EXPECT_EQ(bare.result.graph.subgraphs[0].link_url, "docs");
    EXPECT_EQ(bare.result.graph.subgraphs[0].label, "docs");
}

// Refused openers make nothing; their body lines join the enclosing flow.
TEST(ActivityBlocks, RefusedContainerLines) {
    // The rows break the opener in three ways: a second word without quotes, a colour after the
    // name instead of before it, and a missing bracket.
    for (const char* text : {"partition Foo Bar {\n:a;\n}\n", "partition Checkout #LightBlue {\n:a;\n}\n",
                             "partition Checkout\n:a;\n"}) {
        const ActivityParseResult read = read_body(text);
        EXPECT_TRUE(read.result.graph.subgraphs.empty()) << text;
        const std::string diagnostics = dump_diagnostics(read);
        // Only the beginning is compared, because the first two texts also leave a "}" behind that
        // has no container to close.
        EXPECT_EQ(diagnostics.rfind("2:0-2 unrecognised statement: partition", 0), 0u) << diagnostics;
        // The number 0 shows that the refused opener used up no number.
        EXPECT_NE(read.result.graph.find_node_by_name("action_0"), nullptr) << text;
    }
}

// A group written without brackets is still read in full, with its whole line as the title, but
// both the opening and the closing line get a note. Once the opener has its bracket, only the
// closing line is noted.
TEST(ActivityBlocks, GroupBracketNotes) {
    const ActivityParseResult read = read_body("group Payment flow\n:a;\n:b;\nend group\n");
    EXPECT_EQ(dump_subgraphs(read.result.graph), "group_0 group \"Payment flow\": action_1 action_2\n");
    EXPECT_EQ(dump_diagnostics(read),
              "2:0-2 a group opens with a bracket: write '{' after its title (note)\n"
              "5:0-5 a group closes with a bracket: write '}' instead of 'end group' (note)\n");

    const ActivityParseResult closed = read_body("group G {\n:a;\nendgroup\n");
    EXPECT_EQ(dump_diagnostics(closed), "4:0-4 a group closes with a bracket: write '}' instead of 'end group' (note)\n");
}

struct LimitCase {
    const char* name;
    const char* open;
    const char* close;
    const char* message;  // the warning for the ninth opener
    int line;             // the ninth opener's line
};

// Makes a failing row print the kind of block it nests.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ActivityNestingLimits : public ::testing::TestWithParam<LimitCase> {};

// Eight open blocks of a kind are read; the ninth is refused at its line,
// and its closer then closes the eighth.
TEST_P(ActivityNestingLimits, NinthBlockIsRefused) {
    const LimitCase& c = GetParam();
    // The limit itself has to pass without diagnostics; otherwise the check on nine levels could
    // not tell a limit of eight from a lower one.
    const ActivityParseResult eight = read_body(nested(c.open, c.close, 8, ":x;"));
    EXPECT_EQ(dump_diagnostics(eight), "");

    const ActivityParseResult nine = read_body(nested(c.open, c.close, 9, ":x;"));
    const std::string diagnostics = dump_diagnostics(nine);
    // Builds a beginning such as "10:0-10 ", a diagnostic that starts and ends on the line of the
    // ninth opener.
    const std::string at = std::to_string(c.line) + ":0-" + std::to_string(c.line) + " ";
    // Diagnostics after the first are not compared, since the surplus closer can add one of its
    // own.
    EXPECT_EQ(diagnostics.rfind(at + c.message, 0), 0u) << diagnostics;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ActivityNestingLimits,
    ::testing::Values(
        LimitCase{"if", "if (c) then", "endif", "if nesting depth limit exceeded (partially-read)", 10},
        LimitCase{"while", "while (c)", "endwhile", "while nesting depth limit exceeded (partially-read)", 10},
        LimitCase{"repeat", "repeat", "repeat while (c)", "repeat nesting depth limit exceeded (partially-read)", 10},
        LimitCase{"switch", "switch (s)\ncase (a)", "endswitch", "switch nesting depth limit exceeded (partially-read)", 18},
        LimitCase{"fork", "fork", "end fork", "unrecognised statement: fork (unrecognised)", 10},
        LimitCase{"split", "split", "end split", "unrecognised statement: split (unrecognised)", 10},
        LimitCase{"group", "group G {", "}", "unrecognised statement: group G { (unrecognised)", 10},
        LimitCase{"partition", "partition P {", "}", "unrecognised statement: partition P { (unrecognised)", 10}));

// The warning alone would not show that the ninth condition was left out of the graph, so the
// condition nodes are counted.
TEST(ActivityBlocks, NinthIfMakesNoNode) {
    const ActivityParseResult read = read_body(nested("if (c) then", "endif", 9, ":x;"));
    std::size_t conditions = 0;
    // The comparison adds 1 for each node that matches and 0 for the others.
    for (const auto& node : read.result.graph.nodes) conditions += node.activity_role() == ActivityRole::IfCond;
    EXPECT_EQ(conditions, 8u);
}

// Every kind up to its limit at once: the deepest nesting outside text can ask for.
TEST(ActivityBlocks, KindsNestWithinEachOther) {
    std::string text;
    // Each round opens one block of each of the eight kinds, so 64 blocks are open at the
    // innermost line. Reading them without a diagnostic shows that the limit is counted per kind
    // and not over the whole depth.
    for (int i = 0; i < 8; ++i) {
        text += "if (c) then\nwhile (w)\nrepeat\nswitch (s)\ncase (a)\nfork\nsplit\ngroup G {\npartition P {\n";
    }
    text += ":x;\n";
    // The closers run in the reverse order of the openers; a case has no closer of its own, as
    // endswitch ends it.
    for (int i = 0; i < 8; ++i) text += "}\n}\nend split\nend fork\nendswitch\nrepeat while (r)\nendwhile\nendif\n";
    const ActivityParseResult read = read_body(text);
    EXPECT_EQ(dump_diagnostics(read), "");
    // Eight groups and eight partitions.
    EXPECT_EQ(read.result.graph.subgraphs.size(), 16u);
}

TEST(ActivityBlocks, UnclosedBlocks) {
    struct Case {
        const char* text;
        const char* diagnostics;
    };
    const Case cases[] = {
        {"if (a) then\n:x;\n", "2:0-2 block is not closed: if (a) then (note)\n"},
        {":a;\nwhile (more)\n:x;\n", "3:0-3 block is not closed: while (more) (note)\n"},
        {"fork\n:x;\nfork again\n", "4:0-4 block is not closed: fork again (note)\n"},
        {"switch (s)\n", ""},
    };
    for (const Case& c : cases) {
        const ActivityParseResult read = read_body(c.text);
        EXPECT_EQ(dump_diagnostics(read), c.diagnostics) << c.text;
    }
    // The block is still finished: its closing node is made and linked.
    const ActivityParseResult open_if = read_body("if (a) then\n:x;\n");
    EXPECT_EQ(dump_edges(open_if.result.graph), "if_0 -> action_2 [yes]\naction_2 -> merge_1\nif_0 -> merge_1 [no]\n");
}

// Covers lines that are wrong only because of where they stand: a case without a switch, a
// statement before the first case, a note as the first line of a loop body or fork branch, and
// text after the label of endwhile.
TEST(ActivityBlocks, StatementsAroundBlocks) {
    struct Case {
        const char* text;
        const char* diagnostics;
    };
    const Case cases[] = {
        {"case (a)\n", "2:1-2 case outside switch"},
        {"switch (s)\n:early;\ncase (a)\nendswitch\n", "3:"},
        {"while (c)\nnote right: x\nendwhile\n", "3:1-3 a note opening a loop body or a fork branch is written after its block"},
        {"fork\nnote right: x\nend fork\n", "3:1-3 a note opening a loop body or a fork branch is written after its block"},
        {"while (c) is (yes)\n:a;\nendwhile (no) extra\n", "4:"},
    };
    for (const Case& c : cases) {
        const ActivityParseResult read = read_body(c.text);
        const std::string diagnostics = dump_diagnostics(read);
        // Rows that give just a line, such as "3:", leave the wording of the message open.
        EXPECT_EQ(diagnostics.rfind(c.diagnostics, 0), 0u) << c.text << "\n" << diagnostics;
    }
}

}  // namespace

namespace {

// With no statement after the loop, its exit leads nowhere: merge_2 is removed and the no edge
// goes with it. The label "no" would be lost, so the loop node itself keeps it.
TEST(ActivityBlocksMerged, FinalWhileKeepsItsExitLabel) {
    const ActivityParseResult read = read_body("while (more?) is (yes)\n:a;\nendwhile (no)\n");
    EXPECT_EQ(dump_edges(read.result.graph), "while_0 -> action_1 [yes] \"yes\"\naction_1 -> while_0 [back_edge]\n");
    EXPECT_EQ(read.result.graph.find_node_by_name("merge_2"), nullptr);
    EXPECT_EQ(node_named(read, "while_0").loop_exit_label(), "no");
}

// The fork opens in lane A and is closed after the switch to lane B, so the two ends of one block
// lie in different lanes. The join belongs to the lane in force at "end fork", not to the lane of
// its fork.
TEST(ActivityBlocks, JoinFollowsTheLaneAtTheClose) {
    const ActivityParseResult read = read_body("|A|\nfork\n:a;\nfork again\n|B|\n:b;\nend fork\n");
    const DiagramGraph& graph = read.result.graph;
    const diagram::DiagramNode& join = node_named(read, "join_1");
    const diagram::DiagramNode& fork = node_named(read, "fork_0");
    for (const diagram::DiagramSubgraph& lane : graph.subgraphs) {
        const bool has_join = std::find(lane.members.begin(), lane.members.end(), join.id) != lane.members.end();
        const bool has_fork = std::find(lane.members.begin(), lane.members.end(), fork.id) != lane.members.end();
        // Checked for both lanes, so a join listed in A as well as in B would fail.
        EXPECT_EQ(has_join, lane.label == "B") << lane.label;
        EXPECT_EQ(has_fork, lane.label == "A") << lane.label;
    }
}

// A colour on the opening line of a block also fills the node that closes it, unless the closing
// line brings a colour of its own. This holds for the merge of an if and for the closing condition
// of a repeat.
TEST(ActivityBlocks, ClosingLineDecorationsAndFills) {
    const ActivityParseResult read = read_body("if (a) then (yes) <<#FF0000>>\n:x;\nendif\n");
    const diagram::DiagramNode& condition = node_named(read, "if_0");
    EXPECT_GT(condition.fill.a, 0.0f);
    EXPECT_EQ(node_named(read, "merge_1").fill, condition.fill);
    EXPECT_EQ(dump_diagnostics(read), "");

    // A merge node with a fill of its own keeps it.
    const ActivityParseResult own = read_body("if (a) then (yes) <<#FF0000>>\n:x;\nendif <<#0000FF>>\n");
    EXPECT_GT(node_named(own, "merge_1").fill.b, 0.0f);
    // Red at exactly zero shows that the colour of the condition was replaced, not mixed in.
    EXPECT_EQ(node_named(own, "merge_1").fill.r, 0.0f);

    const ActivityParseResult repeat = read_body("repeat <<#00FF00>>\n:a;\nrepeat while (x)\n");
    EXPECT_EQ(node_named(repeat, "repeat_2").fill, node_named(repeat, "repeat_entry_0").fill);
    EXPECT_GT(node_named(repeat, "repeat_2").fill.g, 0.0f);
}

TEST(ActivityBlocks, RepeatArrowLabelOnlyWithoutNotLabel) {
    const ActivityParseResult read = read_body("repeat\n:a;\nrepeat while (x) not (n) -> done\n:after;\n");
    const std::string edges = dump_edges(read.result.graph);
    // The action is number 4 because the exit merge of the loop took 3 before it was simplified
    // away.
    EXPECT_NE(edges.find("repeat_2 -> action_4 [no] \"n\"\n"), std::string::npos) << edges;
    EXPECT_EQ(dump_diagnostics(read).rfind("4:", 0), 0u) << dump_diagnostics(read);
}

// The eight partitions take the numbers 0 to 7 and the refused one none, so the action is
// action_8.
TEST(ActivityBlocks, NinthPartitionLeavesItsNodesToTheEighth) {
    const ActivityParseResult read = read_body(nested("partition P {", "}", 9, ":x;"));
    const DiagramGraph& graph = read.result.graph;
    ASSERT_EQ(graph.subgraphs.size(), 8u);
    const diagram::DiagramNode& action = node_named(read, "action_8");
    // The last subgraph is the innermost one that was opened, and the action must be its only
    // member.
    EXPECT_EQ(graph.subgraphs.back().members, std::vector<std::uint32_t>{action.id});
    // The ninth "}" closes the eighth partition, so the last one is left over.
    EXPECT_EQ(dump_diagnostics(read),
              "10:0-10 unrecognised statement: partition P { (unrecognised)\n"
              "20:1-20 unmatched block delimiter: } (stray-delimiter)\n");
}

}  // namespace
namespace {

// Backward steps with nothing to hang on are linked where they stand, not left alone.
TEST(ActivityBlocks, BackwardStepsOutsideALoopBody) {
    // The first step follows :p; like an ordinary action. The second one opens its case, so it
    // receives the edge labelled "c" from the switch and leads on to the merge node.
    const ActivityParseResult in_case = read_body("switch (x)\ncase (a)\n:p;\nbackward :b;\ncase (c)\nbackward :d;\nendswitch\n");
    EXPECT_EQ(dump_edges(in_case.result.graph),
              "switch_0 -> action_2 [case] \"a\"\naction_2 -> action_3\naction_3 -> merge_1\n"
              "switch_0 -> action_4 [case] \"c\"\naction_4 -> merge_1\n");
    // Here the step is the whole loop body: it takes the yes edge and also starts the back edge,
    // so the loop still closes.
    const ActivityParseResult only_steps = read_body("while (c) is (yes)\nbackward :b;\nendwhile\n:after;\n");
    EXPECT_EQ(dump_edges(only_steps.result.graph),
              "while_0 -> action_1 [yes] \"yes\"\naction_1 -> while_0 [back_edge]\nwhile_0 -> action_3 [no]\n");
}

}  // namespace
