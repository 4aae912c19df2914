// The loops of the activity grammar: "while" tests before its body, "repeat"
// after it. Both end at an exit merge node that the breaks of the loop reach
// as well, and both chain the backward steps of the body into the back edge.

#include <string>
#include <utility>
#include <vector>

#include "activity_blocks.hpp"

namespace diagram::parser::plantuml::activity_grammar {

namespace {

// The label after "is", "not" or a similar keyword when that keyword comes next.
std::string read_keyword_label(ParseContext& context, std::string_view keyword) {
    // Without the keyword nothing is read, so the caller can try another form on the same token.
    if (!is_keyword_token(context.peek_token(), keyword)) return {};
    context.next_token();
    return context.read_paren_text();
}

// The "repeat while" line after its first word: condition, the yes and no
// labels and the decorations.
struct RepeatClosing {
    std::string condition;
    // Goes on the edge back into the loop; the no label goes on the edge to the exit.
    std::string yes_label;
    std::string no_label;
    std::vector<std::string> decorations;
};

RepeatClosing read_repeat_closing(ParseContext& context) {
    RepeatClosing closing;
    // The caller has read the first word. That was either "repeat", with "while" still to come, or
    // "repeatwhile" in one piece, so the word is optional here.
    if (is_keyword_token(context.peek_token(), "while")) context.next_token();
    closing.condition = context.read_paren_label();
    closing.yes_label = read_keyword_label(context, "is");
    closing.no_label = read_keyword_label(context, "not");
    // Without "not (label)" the no label may also be written as an arrow and one word, as in "->
    // done".
    if (closing.no_label.empty()) {
        // The arrow may come as one token or as "-" and ">": read it from the text.
        const Token arrow = context.peek_token();
        const std::string_view source = context.scanner.text();
        // The offset below comes from subtracting pointers, which has a meaning only when the
        // token's text lies inside the scanned source.
        const bool in_text = (arrow.kind == TokenKind::arrow || arrow.kind == TokenKind::word) &&
                             arrow.text.data() >= source.data() &&
                             arrow.text.data() < source.data() + source.size();
        const std::size_t at = in_text ? static_cast<std::size_t>(arrow.text.data() - source.data()) : 0;
        if (in_text && source.substr(at).starts_with("->")) {
            // Scanning restarts just behind the arrow, however it was split into tokens: with the
            // arrow at offset 40 it goes on at 42. The column moves by the same two characters.
            context.scanner.reset_to(ScanMark{at + 2, arrow.line, arrow.column + 2, false});
            const Token word = context.peek_token();
            if (is_word_like(word)) {
                context.next_token();
                closing.no_label = std::string(word.text);
            }
        }
    }
    closing.decorations = read_statement_stereotypes(context);
    return closing;
}

}  // namespace

// Adds the condition, reads the body, closes the circle back to the condition and makes the exit
// last. The exit is returned as the node the flow goes on from.
NodeId parse_while_statement(ParseContext& context, NodeId current, const std::string& entry_label,
                             EdgeBranch entry_branch) {
    BlockNestingGuard nesting(context, context.nesting.while_blocks);
    if (!nesting.enter_or_warn("while nesting depth limit exceeded")) return current;
    const int line = context.current_line;
    const std::size_t depth = context.placement_stack.size();

    std::string condition = context.read_paren_label();
    const std::string label = read_keyword_label(context, "is");
    diagram::DiagramNode node = make_block_node(context, "while", ActivityRole::WhileCond, std::move(condition));
    read_block_decorations(context, node);
    const NodeId while_node = context.add_statement_node(std::move(node));
    const std::string while_name = node_name_of(context, while_node);
    if (current != 0) context.add_link(current, while_node, entry_label, entry_branch);
    context.open_placement_scope(line, context.node_key(while_node));
    // Opens the list for the breaks of this loop. It must be pushed before the body is read, and
    // resolve_pending_breaks takes it off again once the exit exists.
    context.loop_stack.emplace_back();

    const BodyState body =
        read_loop_body(context, while_node, label, EdgeBranch::Yes, while_name, false, "endwhile", {}, false);
    // A body ending at A with steps B and C gives A to B, B to C and a back edge from C to the
    // condition; without steps the back edge starts at A. A body whose flow ended gets no back
    // edge, nor does an empty one without steps.
    if (body.current != 0 && body.current != while_node && !body.flow_ended) {
        NodeId last = body.current;
        for (NodeId step : body.backward_nodes) {
            context.add_plain_link(last, step);
            last = step;
        }
        context.add_link(last, while_node, std::string(), EdgeBranch::BackEdge);
    } else if (body.current == while_node && !body.flow_ended && !body.backward_nodes.empty()) {
        // Only backward steps: they are the body, so they are not left unlinked.
        NodeId last = while_node;
        for (std::size_t i = 0; i < body.backward_nodes.size(); ++i) {
            const NodeId step = body.backward_nodes[i];
            if (i == 0) {
                // The first step stands in for the body's first node, so this edge carries the yes
                // label that the body did not use.
                context.add_link(last, step, label, EdgeBranch::Yes);
            } else {
                context.add_plain_link(last, step);
            }
            last = step;
        }
        context.add_link(last, while_node, std::string(), EdgeBranch::BackEdge);
    }

    // Stays empty when the text ends before "endwhile"; the exit is made all the same.
    std::string exit_label;
    if (!body.closer.empty()) {
        // The body reader left the closing word in the scanner, so the label behind it can be read
        // here.
        const Token closer = context.next_token();
        context.current_line = closer.line;
        exit_label = context.read_paren_text();
        context.finish_statement();
        context.close_placement_scope(closer.line);
    }
    context.truncate_placement_stack(depth);

    const NodeId exit = context.add_merge_node().first;
    resolve_pending_breaks(context, exit);
    // Added even when the flow in the body ended, because the test can fail before the body runs.
    context.add_link(while_node, exit, exit_label, EdgeBranch::No);
    nesting.release();
    context.pending_tail_name = body_tail_name(body, while_name);
    return exit;
}

// Makes the entry first and the condition after the body, since the condition is read from the
// closing line. The yes edge runs back to the entry, through the backward steps when there are
// any, and the no edge leads to the returned exit.
NodeId parse_repeat_statement(ParseContext& context, NodeId current, const std::string& entry_label,
                              EdgeBranch entry_branch) {
    BlockNestingGuard nesting(context, context.nesting.repeat_blocks);
    if (!nesting.enter_or_warn("repeat nesting depth limit exceeded")) return current;
    const int line = context.current_line;
    const std::size_t depth = context.placement_stack.size();

    // The entry: an action on the "repeat" line itself, or a node of its own.
    NodeId entry = 0;
    // With an action on the line, as in "repeat :read;", that action is the entry and is marked as
    // the start of the loop; no separate entry node is made.
    if (context.peek_token().kind == TokenKind::colon) {
        context.next_token();
        entry = context.add_action_from_statement(read_action_statement(context), StereotypeMode::shapes);
        if (diagram::DiagramNode* action = context.graph().find_node_mut(entry)) {
            action->ensure_activity_info().repeat_start = true;
        }
        if (current != 0) context.add_link(current, entry, entry_label, entry_branch);
        context.finish_statement();
    } else {
        const std::vector<std::string> decorations = read_statement_stereotypes(context);
        entry = context.add_repeat_entry_node();
        if (diagram::DiagramNode* found = context.graph().find_node_mut(entry); found && !decorations.empty()) {
            context.apply_node_stereotypes(*found, decorations, StereotypeMode::colors);
        }
        if (current != 0) context.add_link(current, entry, entry_label, entry_branch);
    }
    const std::string entry_name = node_name_of(context, entry);
    const diagram::DiagramNode* entry_node = context.graph().find_node(entry);
    // Tells the body reader whether the entry is a real action. It is asked of the graph, and a
    // node that is not found counts as no action.
    const bool action_entry = entry_node != nullptr && entry_node->activity_role() != ActivityRole::RepeatEntry;
    context.open_placement_scope(line, context.node_key(entry));
    context.loop_stack.emplace_back();

    // The edge out of the entry has neither label nor branch: in this loop the yes label belongs
    // to the back edge.
    const BodyState body = read_loop_body(context, entry, std::string(), EdgeBranch::None, entry_name, action_entry,
                                          "repeat", "repeatwhile", false);
    context.mark_lone_jump(body);

    RepeatClosing closing;
    // Stays 0 when the text ends before the closing line, and the scope is then not closed on a
    // line. The condition is still made, with an empty text.
    int closing_line = 0;
    if (!body.closer.empty()) {
        const Token first = context.next_token();
        closing_line = first.line;
        context.current_line = first.line;
        closing = read_repeat_closing(context);
    }
    diagram::DiagramNode node =
        make_block_node(context, "repeat", ActivityRole::RepeatCond, std::move(closing.condition));
    if (!closing.decorations.empty()) context.apply_node_stereotypes(node, closing.decorations, StereotypeMode::colors);
    const NodeId condition = context.add_statement_node(std::move(node));
    // Comes after the decorations, so a fill from the closing line is kept and only a condition
    // without one takes the entry's.
    inherit_fill(context, condition, entry);
    if (closing_line > 0) context.close_placement_scope(closing_line);
    context.truncate_placement_stack(depth);

    // After a terminal the flow ends there; add_link makes that edge a
    // layout-only one.
    context.add_plain_link(body.current != 0 ? body.current : entry, condition);

    diagram::DiagramEdge back;
    back.from = condition;
    // With steps B and C the way back is condition to B, B to C and C to the entry; without steps
    // it is one edge to the entry. Only the edge that leaves the condition is marked as the back
    // edge and carries the label.
    back.to = body.backward_nodes.empty() ? entry : body.backward_nodes.front();
    back.label = closing.yes_label;
    diagram::EdgeActivityInfo& info = back.ensure_activity_info();
    info.branch = EdgeBranch::BackEdge;
    info.repeat_is_label = closing.yes_label;
    context.graph().add_edge(std::move(back));
    for (std::size_t i = 0; i < body.backward_nodes.size(); ++i) {
        // The last step has no successor and leads to the entry, which closes the circle.
        const NodeId next = i + 1 < body.backward_nodes.size() ? body.backward_nodes[i + 1] : entry;
        context.add_plain_link(body.backward_nodes[i], next);
    }

    const NodeId exit = context.add_merge_node().first;
    // Takes off the list pushed before the body, so it must run once for each loop, with or
    // without breaks.
    resolve_pending_breaks(context, exit);
    context.add_link(condition, exit, closing.no_label, EdgeBranch::No);
    nesting.release();
    context.pending_tail_name = body_tail_name(body, entry_name);
    return exit;
}

}  // namespace diagram::parser::plantuml::activity_grammar
