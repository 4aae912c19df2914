// The frame every block parser of the activity grammar shares.

#include "activity_blocks.hpp"

#include <utility>

#include "diagram/activity_names.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/parser/parse_error.hpp"

namespace diagram::parser::plantuml::activity_grammar {

bool is_plain_word(const Token& token, std::string_view word) noexcept {
    // The kind is tested as well, so a token of another kind with the same letters does not match.
    return token.kind == TokenKind::word && diagram::parser::iequals_ascii(token.text, word);
}

// A guard counts once however often this is called. At the limit it returns false with both
// counters untouched, so release() then has nothing to undo.
bool BlockNestingGuard::enter() noexcept {
    if (entered_) return true;
    if (counter_ >= kMaxBlockNesting) return false;
    ++counter_;
    ++context_.block_depth;
    entered_ = true;
    return true;
}

// On false the warning has been added and the statement finished, so the caller only has to back
// out.
bool BlockNestingGuard::enter_or_warn(std::string_view message) {
    if (enter()) return true;
    // The warning covers its own line only, like every other diagnostic.
    const int line = context_.peek_token().line;
    ParseError error;
    error.line = line;
    error.column = 0;
    error.end_line = line;
    error.message = std::string(message);
    error.severity = Severity::Warning;
    error.kind = ParseErrorKind::PartiallyRead;
    context_.diagnostics().push_back(std::move(error));
    context_.finish_statement();
    return false;
}

void BlockNestingGuard::release() noexcept {
    // entered_ makes a second release, or one without a successful enter(), do nothing; counter_
    // and block_depth therefore move in step.
    if (!entered_) return;
    --counter_;
    --context_.block_depth;
    entered_ = false;
}

void link_with_branch(ParseContext& context, NodeId from, NodeId to, EdgeBranch branch) {
    diagram::DiagramEdge edge;
    edge.from = from;
    edge.to = to;
    // An edge without a branch gets no activity info from here.
    if (branch != EdgeBranch::None) edge.ensure_activity_info().branch = branch;
    context.graph().add_edge(std::move(edge));
}

void link_with_pending_arrow(ParseContext& context, NodeId from, NodeId to) {
    diagram::DiagramEdge edge;
    edge.from = from;
    edge.to = to;
    // This must come before add_edge, which takes the edge by move.
    context.label_edge(edge, std::string());
    context.graph().add_edge(std::move(edge));
}

// Closes the innermost loop: its collected breaks each become an edge to exit. The loop must have
// pushed its own list, or this would take the one of the loop around it.
void resolve_pending_breaks(ParseContext& context, NodeId exit) {
    if (context.loop_stack.empty()) return;
    // Moved out before pop_back(), which destroys the element.
    BreakList breaks = std::move(context.loop_stack.back());
    context.loop_stack.pop_back();
    for (BreakExit& exit_of_break : breaks) {
        diagram::DiagramEdge edge;
        edge.from = exit_of_break.node;
        edge.to = exit;
        edge.label = std::move(exit_of_break.label);
        edge.ensure_activity_info().branch = EdgeBranch::Break;
        context.graph().add_edge(std::move(edge));
    }
}

// Ties the end of a branch to the merge node. A flow that has ended gets no edge. If the body made
// a node, the edge starts at the last one; an empty body is joined from hanging itself, and only
// then do label and branch go on this edge.
void join_branch_end(ParseContext& context, const BodyState& state, NodeId hanging, NodeId merge,
                     const std::string& label, EdgeBranch branch) {
    if (state.flow_ended) return;
    if (body_made_node(state, hanging)) {
        link_with_pending_arrow(context, state.current, merge);
    } else {
        context.add_link(hanging, merge, label, branch);
    }
}

void reject_block_statement(ParseContext& context) {
    const int line = context.current_line;
    add_error_once_per_line(context.last_diagnostic_line, context.diagnostics(),
                            make_unrecognised_statement_warning(line, 0, context.scanner.line_text(line)));
    // If the scanner has already moved on, finishing here would act on a later line.
    if (context.scanner.line() == line) context.finish_statement();
}

void set_role_shape(diagram::DiagramNode& node, ActivityRole role) {
    // A role without a shape leaves the node's shape as it was.
    if (auto shape = diagram::activity_shape_of_role(role)) node.shape = shape->shape;
}

// Only prepares the node; adding it to the graph is left to the caller. The fields are set after
// init_activity_node so that they stand over what it fills in.
diagram::DiagramNode make_block_node(ParseContext& context, std::string_view prefix, ActivityRole role,
                                     std::string label) {
    diagram::DiagramNode node;
    context.init_activity_node(node);
    node.name = context.fresh_node_name(prefix);
    node.label = std::move(label);
    node.ensure_activity_info().role = role;
    set_role_shape(node, role);
    return node;
}

void read_block_decorations(ParseContext& context, diagram::DiagramNode& node) {
    const std::vector<std::string> items = read_statement_stereotypes(context);
    if (!items.empty()) context.apply_node_stereotypes(node, items, StereotypeMode::colors);
}

void read_block_decorations(ParseContext& context, NodeId node) {
    // Read before the node is looked up, so the stereotypes are read even if the node does not
    // exist.
    const std::vector<std::string> items = read_statement_stereotypes(context);
    if (items.empty()) return;
    if (diagram::DiagramNode* target = context.graph().find_node_mut(node)) {
        context.apply_node_stereotypes(*target, items, StereotypeMode::colors);
    }
}

// Copies the fill, second colour and gradient of from to node. An alpha of 0 stands for no fill:
// such a source gives nothing, and a target with a fill of its own keeps it.
void inherit_fill(ParseContext& context, NodeId node, NodeId from) {
    diagram::DiagramGraph& graph = context.graph();
    const diagram::DiagramNode* source = graph.find_node(from);
    if (source == nullptr || source->fill.a <= 0.0f) return;
    // The values are copied before find_node_mut, so source is not needed once the graph has been
    // asked for a mutable node.
    const glm::vec4 fill = source->fill;
    std::string second;
    diagram::Gradient gradient = diagram::Gradient::None;
    if (const diagram::ActivityNodeInfo* info = source->activity_info()) {
        second = info->fill2;
        gradient = info->gradient;
    }
    diagram::DiagramNode* target = graph.find_node_mut(node);
    if (target == nullptr || target->fill.a > 0.0f) return;
    target->fill = fill;
    diagram::ActivityNodeInfo& info = target->ensure_activity_info();
    info.fill2 = std::move(second);
    info.gradient = gradient;
}

std::string node_name_of(ParseContext& context, NodeId node) {
    const diagram::DiagramNode* found = context.graph().find_node(node);
    return found != nullptr ? found->name : std::string();
}

// An empty tail_name means no closed block to report; otherwise has_tail_name is passed along as
// it is.
std::optional<TailName> last_closed_block_of(const BodyState& state) {
    if (state.tail_name.empty()) return std::nullopt;
    return TailName{state.tail_name, state.has_tail_name};
}

}  // namespace diagram::parser::plantuml::activity_grammar
