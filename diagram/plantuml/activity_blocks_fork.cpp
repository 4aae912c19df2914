// The concurrent blocks of the activity grammar, "fork" and "split": every
// branch starts at the opening node and ends at one join node, which is made
// before the first branch.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "activity_blocks.hpp"
#include "diagram/parser/line_utils.hpp"

namespace diagram::parser::plantuml::activity_grammar {

namespace {

// Everything in which "fork" and "split" differ.
struct ConcurrentBlockKind {
    // Names the counter inside the context's nesting, so that one parser serves both blocks while
    // forks and splits are counted apart.
    int BlockNesting::*counter;
    std::string_view keyword;  // also the again word and an end word
    std::string_view end_keyword;
    ActivityRole opening_role;
    std::string_view opening_prefix;
    ActivityRole join_role;
    std::string_view join_prefix;
    // Also decides what is read after the closing words: braced text for the join when true,
    // stereotypes when false.
    bool end_merge_allowed;
    // The block leaves its opening node as the tail name; else its last branch's.
    bool anchor_at_opening;
};

constexpr ConcurrentBlockKind fork_block_kind{
    &BlockNesting::fork_blocks, "fork", "endfork", ActivityRole::Fork, "fork", ActivityRole::Join, "join", true, true,
};
constexpr ConcurrentBlockKind split_block_kind{
    &BlockNesting::split_blocks, "split", "endsplit", ActivityRole::Split,      "split",
    ActivityRole::SplitJoin,     "split-join", false, false,
};

// The end of one branch into the join node. Of the branches that made no
// node, only the first gets an edge; the branch's own arrow styles it.
void join_concurrent_branch(ParseContext& context, const BodyState& state, PendingArrow& arrow, NodeId opening,
                            NodeId join, bool& direct_edge) {
    // A branch whose flow ended, or that has no current node, gets no edge to the join.
    if (state.flow_ended || state.current == 0) return;
    // A branch still standing at the opening node made no node. The flag is shared by the branches
    // of a block: with three branches of which two are empty, the opening gets one direct edge to
    // the join, not two.
    if (state.current == opening) {
        if (direct_edge) return;
        direct_edge = true;
    }
    diagram::DiagramEdge edge;
    edge.from = state.current;
    edge.to = join;
    if (arrow.present) {
        context.apply_arrow_style(edge, arrow, std::string());
        context.record_style_lines(arrow);
    }
    context.graph().add_edge(std::move(edge));
}

// Adds the opening and the join, then reads one body per pass of the loop, each hanging from the
// opening. The join is returned as the node the flow goes on from, even when no branch reached it.
NodeId parse_concurrent_statement(ParseContext& context, NodeId current, const std::string& entry_label,
                                  EdgeBranch entry_branch, const ConcurrentBlockKind& kind) {
    BlockNestingGuard nesting(context, context.nesting.*kind.counter);
    if (!nesting.enter()) {
        reject_block_statement(context);
        return current;
    }
    const int line = context.current_line;
    const std::size_t depth = context.placement_stack.size();

    diagram::DiagramNode node = make_block_node(context, kind.opening_prefix, kind.opening_role, std::string());
    read_block_decorations(context, node);
    const NodeId opening = context.add_statement_node(std::move(node));
    const std::string opening_name = node_name_of(context, opening);
    // A current node of 0 means there is nothing to link from.
    if (current != 0) context.add_link(current, opening, entry_label, entry_branch);
    context.open_placement_scope(line, context.node_key(opening));

    const NodeId join =
        context.add_statement_node(make_block_node(context, kind.join_prefix, kind.join_role, std::string()));
    // The opening was moved into the graph before the join existed, so the join's name is filled
    // in through a lookup.
    if (diagram::DiagramNode* found = context.graph().find_node_mut(opening)) {
        found->ensure_activity_info().join_id = node_name_of(context, join);
    }

    // Starts at 1 for the branch after the opening line, so the first "again" reopens the scope
    // under "again2".
    int branch_number = 1;
    bool direct_edge = false;
    bool end_merge = false;
    std::string join_spec;
    std::vector<std::string> join_decorations;
    BodyState last;
    for (;;) {
        BodySpec spec;
        spec.entry_from = opening;
        spec.allows_colored_connector = true;
        spec.closers = {kind.end_keyword};
        spec.end_names = {kind.keyword};
        if (kind.end_merge_allowed) spec.end_names.push_back("merge");
        // The closing words stay in the scanner, which is why the code after the body reads them
        // itself.
        spec.leave_closer = true;
        spec.again_keyword = kind.keyword;
        spec.entry_tail_name = opening_name;
        spec.has_entry_tail_name = false;
        last = context.read_body(spec);
        context.mark_lone_jump(last);
        // The arrow left over at the end of a branch belongs to that branch's edge into the join.
        // It is taken out and the pending one is reset, so it cannot style the next branch or the
        // statement after the block.
        PendingArrow arrow = std::move(context.pending_arrow);
        context.pending_arrow = PendingArrow{};
        join_concurrent_branch(context, last, arrow, opening, join, direct_edge);

        if (last.closer == "again") {
            // Two tokens are left to read here, the block's keyword and "again".
            const Token keyword = context.next_token();
            context.next_token();  // "again"
            context.current_line = keyword.line;
            context.finish_statement();
            ++branch_number;
            context.reopen_placement_scope(keyword.line,
                                           context.control_key(opening, "again" + std::to_string(branch_number)));
            continue;
        }
        if (last.closer.empty()) break;  // the text ended first
        const Token first = context.next_token();
        context.current_line = first.line;
        // The spelling in two words leaves a second one to read: "end merge" in any case sets the
        // flag for a fork, "end fork" leaves it false. "endfork" is a single token and skips this
        // step.
        if (last.closer == "end") {
            const Token word = context.next_token();
            end_merge = kind.end_merge_allowed && diagram::parser::iequals_ascii(word.text, "merge");
        }
        if (kind.end_merge_allowed) {
            join_spec = context.read_braced_text();
            context.finish_statement();
        } else {
            join_decorations = read_statement_stereotypes(context);
        }
        context.close_placement_scope(first.line);
        break;
    }

    context.truncate_placement_stack(depth);
    if (diagram::DiagramNode* found = context.graph().find_node_mut(join)) {
        // With "end merge" the join takes the shape of a merge; the flag stored below records the
        // choice.
        set_role_shape(*found, end_merge ? ActivityRole::Merge : kind.join_role);
        diagram::ActivityNodeInfo& info = found->ensure_activity_info();
        info.join_spec = std::move(join_spec);
        info.end_merge = end_merge;
        if (!join_decorations.empty()) context.apply_node_stereotypes(*found, join_decorations, StereotypeMode::colors);
    }
    // The join was added before the branches were read, and a branch may have changed the lane
    // since, so it is moved to the lane that is current at the end.
    context.move_to_current_lane(join);
    nesting.release();
    context.pending_tail_name =
        kind.anchor_at_opening ? TailName{opening_name, true} : body_tail_name(last, opening_name);
    return join;
}

}  // namespace

NodeId parse_fork_statement(ParseContext& context, NodeId current, const std::string& entry_label,
                            EdgeBranch entry_branch) {
    return parse_concurrent_statement(context, current, entry_label, entry_branch, fork_block_kind);
}

NodeId parse_split_statement(ParseContext& context, NodeId current, const std::string& entry_label,
                             EdgeBranch entry_branch) {
    return parse_concurrent_statement(context, current, entry_label, entry_branch, split_block_kind);
}

}  // namespace diagram::parser::plantuml::activity_grammar
