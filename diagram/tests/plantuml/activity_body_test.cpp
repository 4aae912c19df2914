/*
 * Runs the readers of activity-diagram bodies over short texts and checks where each body stops,
 * what it leaves unread and which nodes and edges it adds. Many tests share a helper that skips
 * the opening line, calls one reader and copies the outcome out of the parse context. Tests that
 * look at edges, containers, loop entries or jumps hold their own context and call its methods
 * directly, since those results live in the context and not in the returned state. One table
 * covers how the first token of a statement is classified after a deprecated prefix.
 */
#include "diagram/plantuml/activity_grammar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace ag = diagram::parser::plantuml::activity_grammar;
using diagram::EdgeBranch;
using diagram::parser::plantuml::TokenKind;

// A body opened on line 1; what follows is the body's text.
struct BodyRun {
    // The closer in this state stays empty when the text ran out before a closing word, which is
    // how the tests recognise an unclosed body.
    ag::BodyState state;
    std::string next;  // the next token's text after the body
    // Counts the whole graph. No caller adds a node before its body, so the number is what the
    // body alone produced.
    int nodes = 0;
    std::vector<std::string> messages;
};

// The reader passed as open must start on the body's first line, so the opening line is consumed
// before the call. Peeking comes after it, because the next token shows whether the reader
// consumed its closer, and perhaps the rest of that line, or left it in place.
template <typename Open>
BodyRun run_body(std::string_view text, Open open) {
    ag::ParseContext context(text);
    context.current_line = 1;
    context.scanner.rest_of_line_view();  // the opening line
    BodyRun run;
    run.state = open(context);
    const auto next = context.peek_token();
    // The marker keeps the end of the text apart from a token with little or no text. Token text
    // is copied into a string because the context is gone once this function returns.
    run.next = next.kind == TokenKind::end_of_text ? "<end>" : std::string(next.text);
    run.nodes = static_cast<int>(context.result.graph.nodes.size());
    for (const auto& e : context.result.diagnostics) run.messages.push_back(e.message);
    return run;
}

TEST(ActivityBody, BranchBodiesEndAtTheirClosers) {
    struct Case {
        const char* text;
        const char* closer;
        const char* next;
        const char* else_label;
        int nodes;
    };
    // A branch reader consumes the closing word but nothing after it: "endif (x)" leaves "(" as
    // the next token. A label in front of the closer, "(no) elseif", lands in else_label. A line
    // holding only "(x)" adds a node of its own, so that case counts two. "ENDIF" is matched in
    // any case and reported in lower case.
    const Case cases[] = {
        {"if\n:a;\nelse\n", "else", "\n", "", 1},
        {"if\n:a;\nendif (x)\n", "endif", "(", "", 1},
        {"if\n:a;\n(no) elseif (b) then\n", "elseif", "(", "no", 1},
        {"if\n(x)\n:a;\nendif\n", "endif", "\n", "", 2},
        {"if\n:a;\nENDIF\n", "endif", "\n", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BodyRun r = run_body(c.text, [](ag::ParseContext& ctx) {
            return ag::read_branch_body(ctx, 0, "yes", EdgeBranch::Yes, "owner");
        });
        EXPECT_EQ(r.state.closer, c.closer);
        EXPECT_EQ(r.next, c.next);
        EXPECT_EQ(r.state.else_label, c.else_label);
        EXPECT_EQ(r.nodes, c.nodes);
    }
}

TEST(ActivityBody, TheElseBodyEndsOnlyAtEndif) {
    // The inner "else" must not close this body: reading goes on past it, so both a and b are
    // counted before "endif" ends it.
    const BodyRun r = run_body("else\n:a;\nelse\n:b;\nendif\n", [](ag::ParseContext& ctx) {
        return ag::read_else_body(ctx, 0, "", "owner");
    });
    EXPECT_EQ(r.state.closer, "endif");
    EXPECT_EQ(r.nodes, 2);
}

TEST(ActivityBody, GroupBodiesEndAtEndgroupEndGroupAndBrace) {
    // Unlike a branch body, a group body takes the whole closing line with it. After "endgroup
    // trailing" or "} x" the next token is the ":" of ":z;", and z is not among the counted nodes.
    for (const char* text : {"group\n:a;\nendgroup trailing\n:z;\n", "group\n:a;\nEND GROUP\n:z;\n",
                             "group\n:a;\n} x\n:z;\n"}) {
        SCOPED_TRACE(text);
        const BodyRun r = run_body(text, [](ag::ParseContext& ctx) {
            return ag::read_group_body(ctx, 0, "", EdgeBranch::None);
        });
        EXPECT_FALSE(r.state.closer.empty());
        EXPECT_EQ(r.next, ":");
        EXPECT_EQ(r.nodes, 1);
    }
    // A bare "end" is the end statement of the body.
    const BodyRun bare = run_body("group\n:a;\nend\n}\n", [](ag::ParseContext& ctx) {
        return ag::read_group_body(ctx, 0, "", EdgeBranch::None);
    });
    EXPECT_EQ(bare.state.closer, "}");
    EXPECT_EQ(bare.nodes, 2);
}

TEST(ActivityBody, LoopBodiesLeaveTheirCloserUnread) {
    // The "default" line does not end this body, whose last argument is false. The switch case
    // further down passes true and does stop at such a line.
    const BodyRun w = run_body("while\n:a;\ndefault\nendwhile\n", [](ag::ParseContext& ctx) {
        return ag::read_loop_body(ctx, 0, "", EdgeBranch::Yes, "", false, "endwhile", {}, false);
    });
    EXPECT_EQ(w.state.closer, "endwhile");
    EXPECT_EQ(w.next, "endwhile");

    const BodyRun repeat = run_body("repeat\n:a;\nrepeat\n", [](ag::ParseContext& ctx) {
        return ag::read_loop_body(ctx, 0, "", EdgeBranch::None, "", true, "repeat", "repeatwhile", false);
    });
    // "repeat" not followed by "while" is no closer here; the stand-in block reader takes it.
    EXPECT_TRUE(repeat.state.closer.empty());

    // Here "while" follows "repeat", so the pair closes the body. Both words stay unread, and the
    // caller can still parse the condition after them.
    const BodyRun until = run_body("repeat\n:a;\nrepeat while (x)\n", [](ag::ParseContext& ctx) {
        return ag::read_loop_body(ctx, 0, "", EdgeBranch::None, "", true, "repeat", "repeatwhile", false);
    });
    EXPECT_EQ(until.state.closer, "repeat");
    EXPECT_EQ(until.next, "repeat");

    const BodyRun cases = run_body("case\n:a;\nDefault\n", [](ag::ParseContext& ctx) {
        return ag::read_loop_body(ctx, 0, "", EdgeBranch::Case, "", true, "case", "endswitch", true);
    });
    // The closer is normalised to lower case, while the unread token keeps the spelling of the
    // source.
    EXPECT_EQ(cases.state.closer, "default");
    EXPECT_EQ(cases.next, "Default");
}

TEST(ActivityBody, ABodyOpenAtTheEndIsReportedOnceAtItsOpeningLine) {
    const BodyRun r = run_body("group Open\n:a;\n", [](ag::ParseContext& ctx) {
        return ag::read_group_body(ctx, 0, "", EdgeBranch::None);
    });
    EXPECT_TRUE(r.state.closer.empty());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "block is not closed: group Open");

    // This part needs the recorded statement spans, which the helper does not hand back, so it
    // sets up the context itself.
    ag::ParseContext context("group\n:a;\n@enduml\n:b;\n");
    context.current_line = 1;
    context.scanner.rest_of_line_view();
    const ag::BodyState state = ag::read_group_body(context, 0, "", EdgeBranch::None);
    EXPECT_TRUE(state.closer.empty());
    const auto& spans = context.result.statement_keys.spans;
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.back().key, "@epilogue");
    EXPECT_EQ(spans.back().first_line, 3);
    EXPECT_EQ(context.result.graph.nodes.size(), 1u);
}

TEST(ActivityBody, TheFirstLinkCarriesTheEntryLabelOnly) {
    ag::ParseContext context("x\n:a;\n:b;\nendif\n");
    context.current_line = 1;
    context.scanner.rest_of_line_view();
    // A real entry node is needed here, because the test is about the edge that leads from it into
    // the body.
    diagram::DiagramNode entry;
    context.init_activity_node(entry);
    entry.name = "if_0";
    const ag::NodeId from = context.add_statement_node(std::move(entry));
    const ag::BodyState state = ag::read_branch_body(context, from, "yes", EdgeBranch::Yes, "if_0");
    EXPECT_EQ(state.count, 2);
    const auto& edges = context.result.graph.edges;
    ASSERT_EQ(edges.size(), 2u);
    // Two edges are expected: if_0 to a with the label and branch passed in, then a to b with
    // neither. If the entry label were not dropped after the first link, "yes" would show up on
    // both.
    EXPECT_EQ(edges[0].label, "yes");
    EXPECT_EQ(edges[0].branch(), EdgeBranch::Yes);
    EXPECT_TRUE(edges[1].label.empty());
    EXPECT_EQ(edges[1].branch(), EdgeBranch::None);
    // Action names are numbered from 0, so the second action, b, is the tail of the body.
    EXPECT_EQ(state.tail_name, "action_1");
}

TEST(ActivityBody, ContainersTakeTheirNodesAndNotesFollowTheirTargets) {
    // The text is never read in this test; nodes and containers are added through the context's
    // own methods.
    ag::ParseContext context(":a;\n:b;\n");
    diagram::DiagramSubgraph outer;
    outer.name = "outer";
    diagram::DiagramSubgraph inner;
    inner.name = "inner";
    const ag::SubgraphId outer_id = context.graph().add_subgraph(std::move(outer));
    const ag::SubgraphId inner_id = context.graph().add_subgraph(std::move(inner));
    const ag::OpenContainer o = context.push_container(outer_id);
    // Opening a container while another is open makes the outer one its parent. Containers are
    // closed in the reverse order, inner before outer.
    const ag::OpenContainer i = context.push_container(inner_id);
    EXPECT_EQ(context.graph().find_subgraph(inner_id)->parent_id, outer_id);
    const ag::NodeId a = context.add_action_node("a");
    context.close_container(i);
    const ag::NodeId b = context.add_action_node("b");
    context.close_container(o);
    // A node joins only the innermost container open when it is added. So a belongs to inner, and
    // b, added after inner closed, to outer; outer does not list a as well.
    EXPECT_EQ(context.graph().find_subgraph(inner_id)->members, (std::vector<std::uint32_t>{a}));
    EXPECT_EQ(context.graph().find_subgraph(outer_id)->members, (std::vector<std::uint32_t>{b}));
    EXPECT_TRUE(context.container_stack.empty());

    diagram::DiagramNode note;
    context.init_activity_node(note);
    note.name = "note_9";
    note.ensure_note_info();
    const ag::NodeId n = context.add_statement_node(std::move(note));
    // No container is open any more, so the note joined none when it was added. It is put into the
    // one that holds its target, action_0, which is the name given to a.
    context.join_target_container(n, "action_0");
    EXPECT_EQ(context.graph().find_subgraph(inner_id)->members, (std::vector<std::uint32_t>{a, n}));
}

TEST(ActivityBody, LoneJumpsAreMarkedOnlyForOneNodeBodies) {
    ag::ParseContext context("");
    const ag::NodeId label = context.add_label_node("l");
    ag::BodyState state;
    state.current = label;
    state.count = 1;
    context.mark_lone_jump(state);
    EXPECT_TRUE(context.lone_jumps.contains(label));
    const ag::NodeId action = context.add_action_node("x");
    // The count stays 1, so the kind of node alone makes the difference: a label is marked, an
    // ordinary action is not.
    state.current = action;
    context.mark_lone_jump(state);
    EXPECT_FALSE(context.lone_jumps.contains(action));
}

}  // namespace

namespace {

TEST(ActivityStatementStart, DeprecatedPrefixesAndWhatFollowsThem) {
    struct Case {
        const char* text;
        TokenKind kind;
        const char* keyword;
        bool prefix;
    };
    // A keyword after the prefix counts only if the rest of the line fits it. "if (x) then" is a
    // statement but "if (x);" is action text, and "repeat x" is text while "repeat :a;" is a loop.
    // "#red:(A)" is not treated as a prefix at all, so its "#" comes back as the first token.
    const Case cases[] = {
        {"#red:some text;\n", TokenKind::colon, "", true},
        {"#red:if (x) then (yes)\n", TokenKind::keyword, "if", true},
        {"#red:if (x); <<input>>\n", TokenKind::colon, "", true},
        {"#red:repeat\n", TokenKind::keyword, "repeat", true},
        {"#red:repeat :a;\n", TokenKind::keyword, "repeat", true},
        {"#red:repeat x\n", TokenKind::colon, "", true},
        {"#red:(A)\n", TokenKind::hash, "", false},
        {"<<task>>:text;\n", TokenKind::colon, "", true},
        {"< x\n", TokenKind::word, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ag::ParseContext context(c.text);
        const auto t = context.read_statement_start();
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.keyword, c.keyword);
        EXPECT_EQ(context.pending_prefix.has_value(), c.prefix);
        // An accepted prefix is reported exactly once, and a line without one yields no message.
        EXPECT_EQ(context.result.diagnostics.size(), c.prefix ? 1u : 0u);
    }
}

TEST(ActivityBody, ANoteOpeningALoopBodyIsWrittenAfterItsBlock) {
    const BodyRun r = run_body("while\nnote right: x\nendwhile\n", [](ag::ParseContext& ctx) {
        return ag::read_loop_body(ctx, 0, "", EdgeBranch::Yes, "", false, "endwhile", {}, false);
    });
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "a note opening a loop body or a fork branch is written after its block");
    // The note is kept as a node in spite of the message.
    EXPECT_EQ(r.nodes, 1);
}

TEST(ActivityBody, BreakLeavesTheInnermostLoopAndBackwardIsCollected) {
    ag::ParseContext context("while\n:a;\nbreak\n:b;\nbackward :back;\nendwhile\n");
    context.current_line = 1;
    context.scanner.rest_of_line_view();
    // The loop's entry is pushed before its body is read, so that a break has a list to go into.
    // It is still on the stack afterwards for the caller to link.
    context.loop_stack.emplace_back();
    const ag::BodyState state =
        ag::read_loop_body(context, 0, "yes", EdgeBranch::Yes, "", false, "endwhile", {}, false);
    ASSERT_EQ(context.loop_stack.back().size(), 1u);
    // The break is recorded with the node it leaves from, which is a, the action just before it.
    EXPECT_EQ(context.loop_stack.back()[0].node, context.graph().find_node_by_name("action_0")->id);
    ASSERT_EQ(state.backward_nodes.size(), 1u);
    const auto* back = context.graph().find_node(state.backward_nodes[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->label, "back");
    EXPECT_TRUE(back->activity_info()->backward);
    // The break ended the flow; the action after it still joins, unlinked from nothing.
    EXPECT_EQ(state.closer, "endwhile");
}

TEST(ActivityGotos, AGotoAloneInABranchTakesTheFirstLabelInvisibly) {
    ag::ParseContext context("");
    const ag::NodeId first = context.add_label_node("l");
    diagram::parser::plantuml::Token at;
    at.line = 3;
    at.column = 1;
    // The jump sits between two labels of the same name, so the test can tell which of them is
    // chosen.
    const ag::NodeId jump = context.add_goto_node("l", at);
    context.add_label_node("l");
    ag::BodyState branch;
    branch.current = jump;
    branch.count = 1;
    // The branch is marked before the gotos are resolved. The single edge then runs from the jump
    // to the earlier label and is drawn invisibly.
    context.mark_lone_jump(branch);
    context.resolve_gotos();
    const auto& edges = context.result.graph.edges;
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].from, jump);
    EXPECT_EQ(edges[0].to, first);
    EXPECT_EQ(edges[0].line_style, model::LineStyle::Invisible);
}

}  // namespace
