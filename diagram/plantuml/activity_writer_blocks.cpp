// The block writers of the activity writer: if and switch, while and
// repeat, fork and split, and the container blocks.

#include "diagram/plantuml/activity_writer.hpp"

#include "diagram/text/label_text.hpp"

#include <utility>

namespace diagram::plantuml {

namespace {

using text::Statement;

// The merge or join node that closes a block. A name that leads to a node of
// another kind (a canvas edit can leave one) closes nothing: that node keeps
// its own statement.
const DiagramNode* closing_node(const DiagramGraph& graph, std::string_view name) {
    // Callers turn a null result into the id 0. The branches then have no stop node and run until
    // their own flow ends, and the block names no continuation.
    const DiagramNode* node = name.empty() ? nullptr : graph.find_node_by_name(name);
    if (node == nullptr) return nullptr;
    const ActivityRole role = node->activity_role();
    const bool closes = role == ActivityRole::Merge || role == ActivityRole::Join || role == ActivityRole::SplitJoin;
    return closes ? node : nullptr;
}

void append_break(StatementList& out, const DiagramNode& node) {
    out.emplace_back(activity_kind::control, node_control_key(node, "break"), "break");
}

// Builds the first statement of a block without its closing line, which the callers add once the
// branches are written.
Statement opener(const DiagramNode& node, std::string text, StatementList&& leading) {
    Statement s(activity_kind::opener, node_statement_key(node), std::move(text));
    s.leading = std::move(leading);
    s.opens_block = true;
    return s;
}

// A branch body: the chain from the target to the merge, then the labelled
// arrows into the merge from nodes already written.
void write_branch_to_merge(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                           const DiagramEdge& edge, std::uint32_t merge_id, std::uint32_t excluded,
                           const FlowPosition& position) {
    // A branch that goes straight to the merge has no nodes to write. Id 0 means there is no merge
    // and must not count as a match.
    if (edge.to == merge_id && merge_id != 0) return;
    write_activity_chain(writer, context, out, edge.to, merge_id, position);
    write_arrows_from_written(writer, context, out, merge_id, excluded, EdgeBranch::None);
}

// The closing line of an if or switch, with the merge's style against the opener.
std::string closing_with_merge_style(std::string_view word, const DiagramNode* merge, const DiagramNode& opener_node) {
    std::string text(word);
    if (merge != nullptr) append_style_tags_against(text, *merge, opener_node);
    return text;
}

// The merge gets no statement, so it is claimed here before the search moves past it. A result of
// 0 sends write_node_statement on to look for a successor of the opening node.
std::uint32_t after_merge(ActivityWriteContext& context, std::uint32_t merge_id, std::uint32_t stop_id) {
    if (merge_id == 0) return 0;
    context.written_nodes.insert(merge_id);
    return next_unwritten_successor(context.structure, merge_id, stop_id, context.written_nodes);
}

// keyword_with_text, with a kept line break noted under the key.
std::string keyword_with_line(const ActivityWriter& writer, std::string_view word, std::string_view text,
                              std::string_view key) {
    // "then" with the label "yes" gives "then (yes)"; an empty label leaves the bare word, without
    // empty parentheses.
    std::string out(word);
    if (!text.empty()) out += " (" + writer.paren_text(text, key) + ")";
    return out;
}

// The target must be an unwritten if condition that is flagged as elseif and names the same merge
// as the first condition. An if with a merge of its own fails the last test and is written as a
// nested block in the else branch.
bool continues_as_elseif(const ActivityWriteContext& context, const DiagramNode* target, std::string_view merge_name) {
    if (target == nullptr || context.written_nodes.contains(target->id)) return false;
    const ActivityNodeInfo* info = target->activity_info();
    return info != nullptr && info->role == ActivityRole::IfCond && info->elseif && info->merge_id == merge_name;
}

}  // namespace

// ---- if and switch ----

std::uint32_t ActivityWriter::write_if_block(ActivityWriteContext& context, StatementList& out, std::uint32_t node_id,
                                             std::uint32_t stop_id, StatementList&& leading) const {
    // Writes the whole if/elseif/else ladder as sibling statements in one list: the opener, then
    // one middle statement per further branch, each with its own body. A condition labelled "ok?"
    // with a yes edge labelled "yes" opens with "if (ok?) then (yes)".
    const DiagramNode* first = graph->find_node(node_id);
    if (first == nullptr) return 0;
    const std::string_view merge_name = first->activity_text();
    const DiagramNode* merge = closing_node(*graph, merge_name);
    const std::uint32_t merge_id = merge != nullptr ? merge->id : 0;
    // Each branch starts from the position after the first condition, including those under an
    // elseif.
    const FlowPosition position{first->name, true};
    const ActivityStructureIndex& index = context.structure;

    const DiagramNode* condition = first;
    // Null marks the first round. Later it holds the no edge that led to the current condition,
    // whose label and arrow still have to be written.
    const DiagramEdge* previous_no = nullptr;
    // Each round writes one condition; an elseif chain has at most one round per node.
    for (std::size_t round = 0; round <= graph->nodes.size(); ++round) {
        const DiagramEdge* yes = find_out_edge_by_branch(index, condition->id, EdgeBranch::Yes);
        const DiagramEdge* no = find_out_edge_by_branch(index, condition->id, EdgeBranch::No);
        const DiagramEdge* brk = find_out_edge_by_branch(index, condition->id, EdgeBranch::Break);
        const std::string_view branch_label = yes != nullptr ? std::string_view(yes->label)
                                              : brk != nullptr ? std::string_view(brk->label)
                                                               : std::string_view{};
        const std::string key = node_statement_key(*condition);
        const std::string then = keyword_with_line(*this, "then", branch_label, key);
        if (previous_no == nullptr) {
            std::string text = "if (" + paren_text(condition->label, key) + ") " + then;
            apply_node_style(text, *condition);
            out.push_back(opener(*condition, std::move(text), std::move(leading)));
        } else {
            // The last statement is still the previous condition, so the arrow goes to the end of
            // its body, before the elseif is added.
            write_plain_arrow(out.back().body, previous_no);
            std::string text;
            // The label of the no edge stands in front of the keyword, as in "(no) elseif (b?)
            // then (yes)".
            if (!previous_no->label.empty()) text = "(" + paren_text(previous_no->label, key) + ") ";
            text += "elseif (" + paren_text(condition->label, key) + ") " + then;
            apply_node_style(text, *condition);
            out.push_back(middle_statement(node_statement_key(*condition), std::move(text)));
            // The first condition was claimed by write_activity_node, but an elseif condition is
            // never passed to it. Unclaimed, it would be written a second time by a later chain or
            // pass.
            context.written_nodes.insert(condition->id);
        }
        // Taken after the push, because the reference is good only until the next statement is
        // added to this list. The nested chain writes into the body and leaves the list itself
        // alone.
        StatementList& yes_body = out.back().body;
        write_plain_arrow(yes_body, yes);
        if (yes == nullptr) {
            if (brk != nullptr) append_break(yes_body, *condition);
        } else {
            write_branch_to_merge(*this, context, yes_body, *yes, merge_id, condition->id, position);
        }
        if (no == nullptr) break;
        const DiagramNode* target = graph->find_node(no->to);
        if (continues_as_elseif(context, target, merge_name)) {
            condition = target;
            previous_no = no;
            continue;
        }
        // A plain edge into the merge says nothing that a missing else would not, so the line is
        // left out. A label or an arrow style would be lost that way, so either one keeps the
        // else.
        if (no->to == merge_id && merge_id != 0 && no->label.empty() && !edge_has_arrow_style(*no)) break;
        out.push_back(middle_statement(node_control_key(*condition, "no"),
                                       keyword_with_line(*this, "else", no->label, key)));
        StatementList& else_body = out.back().body;
        write_plain_arrow(else_body, no);
        write_branch_to_merge(*this, context, else_body, *no, merge_id, condition->id, position);
        break;
    }
    // The merge's style is compared with the first condition, which opened the block, even when
    // the ladder ended on an elseif.
    set_closing_text(out, closing_with_merge_style("endif", merge, *first));
    return after_merge(context, merge_id, stop_id);
}

std::uint32_t ActivityWriter::write_switch_block(ActivityWriteContext& context, StatementList& out,
                                                 std::uint32_t node_id, std::uint32_t stop_id,
                                                 StatementList&& leading) const {
    // Cases are written in the order of the outgoing edges, each as a middle statement after the
    // opener. The merge named by the node is where each case chain stops.
    const DiagramNode* node = graph->find_node(node_id);
    if (node == nullptr) return 0;
    const DiagramNode* merge = closing_node(*graph, node->activity_text());
    const std::uint32_t merge_id = merge != nullptr ? merge->id : 0;
    const FlowPosition position{node->name, true};
    const std::string key = node_statement_key(*node);
    std::string text = "switch (" + paren_text(node->label, key) + ")";
    apply_node_style(text, *node);
    out.push_back(opener(*node, std::move(text), std::move(leading)));
    // Counts only the edges written as cases, so skipped edges leave no gaps in the statement
    // keys.
    std::uint64_t number = 0;
    const auto edges = context.structure.out_edges.find(node_id);
    if (edges != context.structure.out_edges.end()) {
        for (const DiagramEdge* edge : edges->second) {
            const EdgeBranch branch = edge->branch();
            if (branch != EdgeBranch::Case && branch != EdgeBranch::Break) continue;
            ++number;
            // Only the exact label "default" becomes the bare keyword; a label "1" gives "case
            // (1)".
            std::string case_text = edge->label == "default" ? std::string("default")
                                                             : "case (" + paren_text(edge->label, key) + ")";
            out.push_back(middle_statement(branch_key(*node, "case", number), std::move(case_text)));
            StatementList& body = out.back().body;
            // Notes attached to the switch go at the top of the first case body, ahead of that
            // case's own statements.
            if (number == 1) write_attached_notes(context, body, node->name);
            if (branch == EdgeBranch::Break) {
                append_break(body, *node);
                // No chain runs for this case, so the write is recorded here by hand. The same is
                // done below for a case that leads straight to the merge.
                record_unnamed_write(context);
                continue;
            }
            write_plain_arrow(body, edge);
            if (edge->to == merge_id && merge_id != 0) {
                record_unnamed_write(context);
                continue;
            }
            // Stops at the merge so that the flow after the switch is not pulled into a case. The
            // arrows from written nodes into the merge are added after the chain has claimed its
            // nodes.
            write_activity_chain(*this, context, body, edge->to, merge_id, position);
            write_arrows_from_written(*this, context, body, merge_id, node_id, EdgeBranch::None);
        }
    }
    set_closing_text(out, closing_with_merge_style("endswitch", merge, *node));
    return after_merge(context, merge_id, stop_id);
}

// ---- while and repeat ----

std::uint32_t ActivityWriter::write_while_block(ActivityWriteContext& context, StatementList& out,
                                                std::uint32_t node_id, std::uint32_t stop_id,
                                                StatementList&& leading) const {
    // The condition opens the block and is also the stop node of its body. With the labels
    // "more?", "yes" and "no", the result is "while (more?) is (yes)" closed by "endwhile (no)".
    const DiagramNode* node = graph->find_node(node_id);
    if (node == nullptr) return 0;
    const ActivityStructureIndex& index = context.structure;
    const DiagramEdge* yes = find_out_edge_by_branch(index, node_id, EdgeBranch::Yes);
    const DiagramEdge* brk = find_out_edge_by_branch(index, node_id, EdgeBranch::Break);
    const DiagramEdge* exit = find_loop_exit_edge(*graph, index, node_id);
    const std::string_view branch_label = yes != nullptr ? std::string_view(yes->label)
                                          : brk != nullptr ? std::string_view(brk->label)
                                                           : std::string_view{};
    // The exit edge decides the label when there is one, even if that label is empty. The label
    // stored on the node is used only when no exit edge exists.
    const std::string_view exit_label = exit != nullptr ? std::string_view(exit->label) : node->loop_exit_label();
    const std::string key = node_statement_key(*node);
    std::string text = "while (" + paren_text(node->label, key) + ")";
    if (!branch_label.empty()) text += " is (" + paren_text(branch_label, key) + ")";
    apply_node_style(text, *node);
    Statement block = opener(*node, std::move(text), std::move(leading));
    write_plain_arrow(block.body, yes);
    if (yes != nullptr) {
        // The body ends when the flow comes back to the condition. The false flag marks a position
        // at the start of the loop body and not one that follows the condition in sequence.
        write_activity_chain(*this, context, block.body, yes->to, node_id, FlowPosition{node->name, false});
        write_arrows_from_written(*this, context, block.body, node_id, node_id, EdgeBranch::BackEdge);
    } else if (brk != nullptr) {
        append_break(block.body, *node);
    }
    block.closing = "endwhile";
    if (!exit_label.empty()) block.closing += " (" + paren_text(exit_label, key) + ")";
    out.push_back(std::move(block));
    // Without an exit edge there is nothing to name as the continuation, and write_node_statement
    // falls back to its own successor search.
    if (exit == nullptr) return 0;
    // The exit arrow belongs after "endwhile", so it goes into the outer list once the block has
    // been added.
    mark_and_write_arrow(context, out, *exit);
    return edge_continuation_id(*graph, index, *exit, stop_id, context.written_nodes);
}

std::uint32_t ActivityWriter::write_repeat_block(ActivityWriteContext& context, StatementList& out,
                                                 std::uint32_t node_id, std::uint32_t stop_id,
                                                 StatementList&& leading) const {
    // The id given is that of the condition at the end of the loop, although the walk usually
    // arrives at the start of the body. The start is therefore found again by following the back
    // edge from the condition.
    const DiagramNode* condition = graph->find_node(node_id);
    if (condition == nullptr) return 0;
    const ActivityStructureIndex& index = context.structure;
    const DiagramEdge* back = find_repeat_back_edge(*graph, index, node_id);
    const DiagramEdge* exit = find_loop_exit_edge(*graph, index, node_id);
    // The back edge can pass through backward actions before it reaches the body, so those are
    // skipped to find the real first node. Without a back edge there is no entry, and the block
    // keeps an empty chain.
    const DiagramNode* entry =
        back != nullptr ? graph->find_node(skip_backward_steps(*graph, index, back->to)) : nullptr;

    // The statement is keyed by the entry node when there is one, because the "repeat" line stands
    // at the start of the loop; the condition lends its key only as a fallback.
    Statement block(activity_kind::opener, node_statement_key(entry != nullptr ? *entry : *condition), "repeat");
    block.opens_block = true;
    block.leading = std::move(leading);
    std::uint32_t body_start = 0;
    FlowPosition position{entry != nullptr ? entry->name : condition->name, false};
    if (entry != nullptr) {
        for (Statement& arrow : arrow_statements_before(context, entry->id)) block.leading.push_back(std::move(arrow));
        // By default the entry is an ordinary node and the body starts with it. The two cases
        // below use it up on the "repeat" line and move the start on to its successor.
        body_start = entry->id;
        const ActivityNodeInfo* info = entry->activity_info();
        if (info != nullptr && info->repeat_start) {
            // A start action is written on the opening line itself, so an entry labelled "A" gives
            // "repeat :A;". It is claimed at once so that the body does not write it again.
            block.text = "repeat :" + line(entry->label, block.key) + ";";
            apply_node_style(block.text, *entry);
            context.written_nodes.insert(entry->id);
            write_attached_notes(context, block.body, entry->name);
            // The start action is a real step, so the next node follows it in sequence.
            position.in_sequence = true;
            body_start = next_unwritten_successor(index, entry->id, node_id, context.written_nodes);
        } else if (info != nullptr && info->role == ActivityRole::RepeatEntry) {
            // Only the entry's style reaches the line; the text stays the plain "repeat".
            apply_node_style(block.text, *entry);
            context.written_nodes.insert(entry->id);
            // Its notes follow the "repeat" line, where they were read.
            write_attached_notes(context, block.body, entry->name);
            body_start = next_unwritten_successor(index, entry->id, node_id, context.written_nodes);
        }
    }
    if (body_start != 0) {
        // Saved and restored because a repeat nested in this body sets its own guard. Here
        // body_start is not 0 only if an entry was found, so the entry can be read without a
        // further test.
        const std::uint32_t saved_guard = context.repeat_guard;
        context.repeat_guard = entry->id;
        write_activity_chain(*this, context, block.body, body_start, node_id, position);
        context.repeat_guard = saved_guard;
    }
    // Order matters here: the arrows into the condition come after the chain that writes their
    // source nodes, and the backward actions are added after them, at the end of the body.
    write_arrows_from_written(*this, context, block.body, node_id, 0, EdgeBranch::None);
    write_backward_chain(*this, context, block.body, back);
    out.push_back(std::move(block));
    const std::string exit_label(exit != nullptr ? std::string_view(exit->label) : condition->loop_exit_label());
    write_repeat_while(out, *condition, entry, back, exit_label, warnings);
    // The chain stopped just before the condition, so when the walk entered through the start
    // nobody has claimed it yet. Without this line, the second pass would write the repeat again.
    context.written_nodes.insert(node_id);
    if (exit == nullptr) return 0;
    mark_and_write_arrow(context, out, *exit);
    return edge_continuation_id(*graph, index, *exit, stop_id, context.written_nodes);
}

void write_backward_chain(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                          const DiagramEdge* edge) {
    if (edge == nullptr) return;
    // A ring of backward actions ends where it comes back to itself.
    std::unordered_set<std::uint32_t> seen;
    // Follows the back edge only while it meets unwritten backward actions. The first other node,
    // normally the start of the body, ends the run and is left untouched.
    std::uint32_t id = edge->to;
    while (id != 0 && seen.insert(id).second && !context.written_nodes.contains(id)) {
        const DiagramNode* node = writer.graph->find_node(id);
        if (node == nullptr) break;
        const ActivityNodeInfo* info = node->activity_info();
        if (info == nullptr || !info->backward) break;
        write_action(context, out, *node, {});
        context.written_nodes.insert(id);
        id = plain_successor_id(context.structure, id);
    }
}

// ---- fork and split ----

void write_again_branches(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                          const DiagramNode& node, std::uint32_t join_id, std::string_view word) {
    const auto edges = context.structure.out_edges.find(node.id);
    // The first branch goes into the body of the last statement in the list, so the caller must
    // have added the opener already.
    if (edges == context.structure.out_edges.end() || out.empty()) return;
    // The edges into the join that close a branch, each used once.
    std::vector<const DiagramEdge*> ends;
    if (join_id != 0) {
        if (const auto in = context.in_edges.find(join_id); in != context.in_edges.end()) {
            for (const DiagramEdge* edge : in->second) {
                // An edge straight from the fork or split is left out, since the loop over the
                // branches handles it as an empty branch.
                if (edge->from != node.id && edge->branch() == EdgeBranch::None) ends.push_back(edge);
            }
        }
    }
    std::vector<bool> used(ends.size(), false);
    std::size_t unused = ends.size();
    std::uint64_t number = 0;
    for (const DiagramEdge* edge : edges->second) {
        ++number;
        // The first branch uses the body of the opener, and only from the second on is an "again"
        // line needed. Three outgoing edges give one opener and two such lines.
        if (number >= 2)
            out.push_back(middle_statement(branch_key(node, "again", number), std::string(word) + " again"));
        StatementList& body = out.back().body;
        // A branch without nodes still keeps its place, holding at most the arrow into the join.
        if (edge->to == join_id && join_id != 0) {
            write_labelled_arrow(body, edge);
            record_unnamed_write(context);
            continue;
        }
        write_activity_chain(writer, context, body, edge->to, join_id, FlowPosition{node.name, false});
        if (unused == 0) continue;
        // Finds the arrows that belong to the branch just written by looking for sources that are
        // now claimed. With A and B in separate branches, only A is written after the first, so
        // its arrow goes there; after the second, B matches and A is already used.
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (used[i] || !context.written_nodes.contains(ends[i]->from)) continue;
            write_labelled_arrow(body, ends[i]);
            used[i] = true;
            --unused;
        }
    }
}

namespace {

std::uint32_t write_concurrent_block(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                                     std::uint32_t node_id, std::uint32_t stop_id, StatementList&& leading,
                                     bool fork) {
    const DiagramNode* node = writer.graph->find_node(node_id);
    if (node == nullptr) return 0;
    // Both fork and split name their closing node through the join id, whereas an if or a switch
    // reads it from the activity text.
    const DiagramNode* join = closing_node(*writer.graph, node->join_id_text());
    const std::uint32_t join_id = join != nullptr ? join->id : 0;
    const std::string_view word = fork ? "fork" : "split";
    std::string text(word);
    apply_node_style(text, *node);
    out.push_back(opener(*node, std::move(text), std::move(leading)));
    write_again_branches(writer, context, out, *node, join_id, word);
    std::string closing;
    const ActivityNodeInfo* join_info = join != nullptr ? join->activity_info() : nullptr;
    if (fork) {
        // The join decides the closing words, so a fork whose join was not found ends with "end
        // fork".
        closing = join_info != nullptr && join_info->end_merge ? "end merge" : "end fork";
        if (join_info != nullptr && !join_info->join_spec.empty()) {
            std::string spec = strip_line_breaks(join_info->join_spec);
            // A closing brace inside the specification would end it early, so it is removed and
            // reported. A specification "or" gives "end fork {or}".
            if (std::erase(spec, '}') != 0) writer.warn(node_statement_key(*join), std::string(kJoinSpecBraceMessage));
            closing += " {" + spec + "}";
        }
    } else {
        closing = "end split";
        // The join's style is applied to the closing line of a split only.
        if (join != nullptr) apply_node_style(closing, *join);
    }
    set_closing_text(out, std::move(closing));
    if (join_id == 0) return 0;
    // The closing line already stands for the join, so it is claimed before the search for what
    // follows it.
    context.written_nodes.insert(join_id);
    return next_unwritten_successor(context.structure, join_id, stop_id, context.written_nodes);
}

}  // namespace

std::uint32_t ActivityWriter::write_fork_block(ActivityWriteContext& context, StatementList& out,
                                               std::uint32_t node_id, std::uint32_t stop_id,
                                               StatementList&& leading) const {
    return write_concurrent_block(*this, context, out, node_id, stop_id, std::move(leading), true);
}

std::uint32_t ActivityWriter::write_split_block(ActivityWriteContext& context, StatementList& out,
                                                std::uint32_t node_id, std::uint32_t stop_id,
                                                StatementList&& leading) const {
    return write_concurrent_block(*this, context, out, node_id, stop_id, std::move(leading), false);
}

// ---- containers ----

std::uint32_t ActivityWriter::write_container_block(ActivityWriteContext& context, StatementList& out,
                                                    const DiagramSubgraph& subgraph, std::string_view keyword,
                                                    bool group, std::uint32_t stop_id) const {
    // The caller has just given this entry node back, so the chain below can write it as the first
    // node inside the braces.
    const std::uint32_t entry = subgraph_entry_node_id(*graph, context.structure, subgraph.id);
    std::string name = subgraph.label;
    if (!group && !subgraph.link_url.empty()) {
        // A linked container writes its address and label together in double brackets. If the
        // label is empty or equals the address, only the address is written, so it does not appear
        // twice. Groups keep their plain label.
        name = subgraph.label.empty() || subgraph.label == subgraph.link_url
                   ? "[[" + subgraph.link_url + "]]"
                   : "[[" + subgraph.link_url + " " + subgraph.label + "]]";
    }
    std::string text(keyword);
    text += ' ';
    if (subgraph.style.fill.has_value() || subgraph.fill.a > 0.0f) {
        text += fill_color_text(subgraph);
        text += ' ';
    }
    text += quoted_escaped_text(name);
    text += " {";
    Statement block(activity_kind::opener, subgraph_statement_key(subgraph), std::move(text));
    block.closing = "}";
    block.opens_block = true;
    // The floating notes filed under this container come first, ahead of its flow.
    write_floating_notes(context, block.body, subgraph.id);
    if (entry == 0) {
        out.push_back(std::move(block));
        // An empty container has nothing that leads onward. Returning the stop id ends the
        // caller's chain, because the loop there tests for it.
        return stop_id;
    }
    const std::uint32_t exit = subgraph_exit_target_id(context.structure, subgraph.id);
    // Must come before the chain: the chain begins at the entry node, and write_activity_node
    // would open this same container again if it were not listed as open.
    context.open_groups.insert(subgraph.id);
    // The first node outside the container is the stop node, so the inner chain does not pull the
    // following flow into the braces. The same id is returned for the caller to carry on with.
    write_activity_chain(*this, context, block.body, entry, exit, FlowPosition{});
    context.open_groups.erase(subgraph.id);
    out.push_back(std::move(block));
    return exit;
}

}  // namespace diagram::plantuml
