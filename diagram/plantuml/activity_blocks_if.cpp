// The conditional blocks of the activity grammar: "if" with its "elseif" and
// "else" branches, and "switch" with its cases. Every branch starts at a
// condition node and flows into the one merge node of its block.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "activity_blocks.hpp"

namespace diagram::parser::plantuml::activity_grammar {

namespace {

// "then (label)", "is (label) [then]" or "equals (label) [then]"; empty
// and nothing read for anything else.
std::string read_branch_label(ParseContext& context) {
    const Token next = context.peek_token();
    if (is_keyword_token(next, "then")) {
        context.next_token();
        return context.read_paren_text();
    }
    if (is_keyword_token(next, "is") || is_keyword_token(next, "equals")) {
        context.next_token();
        std::string label = context.read_paren_text();
        // A "then" after the label is only swallowed: "is (yes) then" gives "yes". In the other
        // form the label comes after "then".
        if (is_keyword_token(context.peek_token(), "then")) context.next_token();
        return label;
    }
    return {};
}

void set_merge_name(ParseContext& context, NodeId node, const std::string& merge_name) {
    if (diagram::DiagramNode* found = context.graph().find_node_mut(node)) {
        found->ensure_activity_info().merge_id = merge_name;
    }
}

// A condition node of the block ("if" or "elseif"), decorated and added.
NodeId add_condition_node(ParseContext& context, std::string condition, const std::string& merge_name,
                          bool elseif) {
    // An elseif takes the same name prefix as an if; only the flag below tells the two apart.
    diagram::DiagramNode node = make_block_node(context, "if", ActivityRole::IfCond, std::move(condition));
    diagram::ActivityNodeInfo& info = node.ensure_activity_info();
    info.merge_id = merge_name;
    info.elseif = elseif;
    // The decorations are the rest of the line, so the condition and its label must have been read
    // before this call. They are applied while the node is still local, before it moves into the
    // graph.
    read_block_decorations(context, node);
    return context.add_statement_node(std::move(node));
}

// A case body collects its backward steps as a loop body does, but has no
// back edge to hang them on: they follow the case's flow in their order.
void link_backward_steps(ParseContext& context, BodyState& body, const std::string& case_label) {
    // When the flow has ended there is no node to hang the steps on, and they stay in the list.
    if (body.flow_ended) return;
    for (NodeId step : body.backward_nodes) {
        // With a last node A and steps B and C this adds A to B and B to C, and C becomes the
        // current node. When the body made no node, the first edge runs from the switch node to B
        // and carries the case label.
        if (body.entry_label_used) {
            context.add_plain_link(body.current, step);
        } else {
            context.add_link(body.current, step, case_label, EdgeBranch::Case);
            // Marks the label as spent, so the later join sees a body with a node of its own and
            // does not put the label on a second edge.
            body.entry_label_used = true;
        }
        body.current = step;
    }
    body.backward_nodes.clear();
}

}  // namespace

// Keeps one condition whose no edge is still owed. Each closing word settles it: an elseif
// receives the edge and becomes the owing condition, an else hangs its body from it, and "endif"
// or the end of the text sends it to the merge node. The merge node is returned.
NodeId parse_if_statement(ParseContext& context, NodeId current, const std::string& entry_label,
                          EdgeBranch entry_branch) {
    BlockNestingGuard nesting(context, context.nesting.if_blocks);
    if (!nesting.enter_or_warn("if nesting depth limit exceeded")) return current;
    const int line = context.current_line;
    // Remembered so that scopes left open by an unfinished block can be dropped at the end.
    const std::size_t depth = context.placement_stack.size();

    std::string condition = context.read_paren_label();
    std::string label = read_branch_label(context);
    // The merge name is known only once the merge node exists: it is made
    // right after the condition node so that it takes the next number.
    const NodeId if_node = add_condition_node(context, std::move(condition), std::string(), false);
    const std::string if_name = node_name_of(context, if_node);
    if (current != 0) context.add_link(current, if_node, entry_label, entry_branch);
    context.open_placement_scope(line, context.node_key(if_node));
    const auto [merge, merge_name] = context.add_merge_node();
    set_merge_name(context, if_node, merge_name);

    BodyState branch = read_branch_body(context, if_node, label, EdgeBranch::Yes, if_name);
    context.mark_lone_jump(branch);
    join_branch_end(context, branch, if_node, merge, label, EdgeBranch::Yes);

    // The condition whose no edge is still to be made.
    NodeId previous = if_node;
    std::string_view closer = branch.closer;
    // Used on the no edge only when an elseif follows; an else reads a label of its own.
    std::string handed_label = branch.else_label;
    for (;;) {
        // The closing word itself has already been read, so the next token tells "else if" from a
        // plain else. The two words are then handled as one elseif.
        if (closer == "else" && is_keyword_token(context.peek_token(), "if")) {
            context.next_token();
            closer = "elseif";
        }
        if (closer == "elseif") {
            // Kept now, because reading the body moves current_line on.
            const int elseif_line = context.current_line;
            std::string elseif_condition = context.read_paren_label();
            std::string elseif_label = read_branch_label(context);
            const NodeId elseif_node = add_condition_node(context, std::move(elseif_condition), merge_name, true);
            context.reopen_placement_scope(elseif_line, context.node_key(elseif_node));
            // For if, elseif and else this makes the no edge from the if to the elseif; the else
            // body then hangs from the elseif, not from the if.
            context.add_link(previous, elseif_node, handed_label, EdgeBranch::No);
            branch = read_branch_body(context, elseif_node, elseif_label, EdgeBranch::Yes, if_name);
            context.mark_lone_jump(branch);
            join_branch_end(context, branch, elseif_node, merge, elseif_label, EdgeBranch::Yes);
            previous = elseif_node;
            // The body result has been overwritten, so the closer and the handed label must be
            // taken from it again.
            closer = branch.closer;
            handed_label = branch.else_label;
            continue;
        }
        if (closer == "else") {
            const int else_line = context.current_line;
            std::string else_label = context.read_paren_text();
            context.finish_statement();
            // An else has no node of its own, so its scope key is built from the condition it
            // hangs from and "no".
            context.reopen_placement_scope(else_line, context.control_key(previous, "no"));
            branch = read_else_body(context, previous, else_label, if_name);
            context.mark_lone_jump(branch);
            join_branch_end(context, branch, previous, merge, else_label, EdgeBranch::No);
            closer = branch.closer;
            // Nothing may follow an else but the end of the block, so the loop stops whatever
            // closed the body.
            break;
        }
        // "endif", or the end of the text: the last condition's no edge.
        link_with_branch(context, previous, merge, EdgeBranch::No);
        break;
    }

    // Decorations on the "endif" line go to the merge node before the fill is inherited, so a fill
    // given there wins over the one of the if node.
    if (closer == "endif") read_block_decorations(context, merge);
    inherit_fill(context, merge, if_node);
    if (!closer.empty()) context.close_placement_scope(context.current_line);
    context.truncate_placement_stack(depth);
    nesting.release();
    context.pending_tail_name = TailName{if_name, true};
    return merge;
}

// Reads the lines between the cases itself and gives each case to the loop body reader. The word
// that ended a case body is still in the scanner, so the top of the loop reads it as the next case
// or the end.
NodeId parse_switch_statement(ParseContext& context, NodeId current, const std::string& entry_label,
                              EdgeBranch entry_branch) {
    BlockNestingGuard nesting(context, context.nesting.switch_blocks);
    if (!nesting.enter_or_warn("switch nesting depth limit exceeded")) return current;
    const int line = context.current_line;
    const std::size_t depth = context.placement_stack.size();

    std::string condition = context.read_paren_label();
    diagram::DiagramNode node = make_block_node(context, "switch", ActivityRole::SwitchCond, std::move(condition));
    read_block_decorations(context, node);
    const NodeId switch_node = context.add_statement_node(std::move(node));
    const std::string switch_name = node_name_of(context, switch_node);
    if (current != 0) context.add_link(current, switch_node, entry_label, entry_branch);
    context.open_placement_scope(line, context.node_key(switch_node));
    const auto [merge, merge_name] = context.add_merge_node();
    set_merge_name(context, switch_node, merge_name);

    int case_number = 0;
    // Stays empty when the block has no case; the tail name is then the switch node's.
    std::optional<BodyState> last_case;
    for (bool reading = true; reading;) {
        const Token token = context.next_token();
        // Inside this inner switch, "continue" goes on with the loop and tests the reading flag
        // again, while "break" only leaves the switch and lets the token be handled below.
        switch (token.kind) {
            case TokenKind::line_end: continue;
            case TokenKind::comment: context.record_comment(token); continue;
            case TokenKind::end_uml:
                // The diagram itself ends here, so the enclosing scopes are dropped too, not just
                // those of this block.
                context.truncate_placement_stack(0);
                context.add_closing_placement(token.line, "@epilogue");
                reading = false;
                continue;
            case TokenKind::end_of_text: reading = false; continue;
            default: break;
        }
        context.current_line = token.line;
        if (is_keyword_token(token, "endswitch")) {
            read_block_decorations(context, merge);
            context.close_placement_scope(token.line);
            break;
        }
        const bool is_default = is_plain_word(token, "default");
        if (!is_default && !is_keyword_token(token, "case")) {
            // A line that is neither a case nor the end is refused alone, and the search for the
            // next case goes on.
            context.reject_statement(token);
            continue;
        }
        std::string case_label = is_default ? std::string("default") : context.read_paren_text();
        // This counter lives in the context and runs on from one switch to the next, while
        // case_number starts again in each block and counts labelled cases too. If the second case
        // is the first without a label, it is called "case1" but its scope key uses "case2".
        if (case_label.empty()) case_label = "case" + std::to_string(++context.unlabelled_cases);
        context.finish_statement();
        ++case_number;
        context.reopen_placement_scope(token.line,
                                       context.control_key(switch_node, "case" + std::to_string(case_number)));
        // No entry is pushed on loop_stack, unlike in the real loops, so breaks in a case are left
        // to the loop around the switch.
        BodyState body = read_loop_body(context, switch_node, case_label, EdgeBranch::Case, switch_name, true, "case",
                                        "endswitch", true);
        context.mark_lone_jump(body);
        // Must come before the join, which starts from the node that this call leaves as current.
        link_backward_steps(context, body, case_label);
        join_branch_end(context, body, switch_node, merge, case_label, EdgeBranch::Case);
        // Read before the body is moved away on the next line.
        const bool text_ended = body.closer.empty();
        last_case = std::move(body);
        if (text_ended) break;
    }

    inherit_fill(context, merge, switch_node);
    context.truncate_placement_stack(depth);
    nesting.release();
    context.pending_tail_name = last_case ? body_tail_name(*last_case, switch_name) : TailName{switch_name, true};
    return merge;
}

}  // namespace diagram::parser::plantuml::activity_grammar
