// The entries of the activity writer, the walk over the flow and the lane
// statements.

#include "diagram/plantuml/activity_writer.hpp"

#include "diagram/diagram_type.hpp"
#include "diagram/plantuml/link_style_text.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"

#include <array>
#include <utility>

namespace diagram::plantuml {

namespace {

using text::Statement;

// Pairs the keyword that forms a whole statement with the keyword that opens a braced block. An
// empty view means the role has no such keyword, and callers test for that instead of asking about
// the role itself.
struct RoleKeywords {
    std::string_view terminal;
    std::string_view container;
};

// One row per activity role, in role order.
constexpr std::array<RoleKeywords, 24> kRoleKeywords{{
    {},                  // none
    {},                  // swimlane
    {},                  // group: written as "group" by the node writer
    {},                  // repeat-cond
    {},                  // merge
    {},                  // join
    {},                  // split-join
    {{}, "partition"},   // partition
    {},                  // if-cond
    {},                  // fork
    {},                  // split
    {},                  // while-cond
    {},                  // switch-cond
    {"kill", {}},        // kill
    {"detach", {}},      // detach
    {{}, "package"},     // package
    {{}, "card"},        // card
    {{}, "rectangle"},   // rect-container
    {"end", {}},         // end-flow
    {},                  // label anchor
    {"start", {}},       // start
    {"stop", {}},        // stop
    {},                  // repeat-entry
    {},                  // goto
}};

// The enum value is the row number, so the table has to follow the numeric order of ActivityRole:
// Kill must be 13 to reach the "kill" row. A value past the last row falls back to row 0, whose
// two views are empty, and so reads as a role without keywords.
const RoleKeywords& role_keywords(ActivityRole role) noexcept {
    const auto index = static_cast<std::size_t>(role);
    return index < kRoleKeywords.size() ? kRoleKeywords[index] : kRoleKeywords[0];
}

// Has to agree with the switch in write_block_of_role. A role accepted here without a case there
// would get 0 back, and the walk would go on without writing a statement for the node.
bool is_block_role(ActivityRole role) noexcept {
    switch (role) {
        case ActivityRole::IfCond:
        case ActivityRole::Fork:
        case ActivityRole::Split:
        case ActivityRole::WhileCond:
        case ActivityRole::SwitchCond:
        case ActivityRole::RepeatCond:
            return true;
        default:
            return false;
    }
}

// These nodes are marked as written but produce no line of their own, since the block that ends at
// them writes the closing text. The chain also leaves its flow position unchanged when it passes
// one.
bool claims_without_statement(ActivityRole role) noexcept {
    return role == ActivityRole::Merge || role == ActivityRole::Join || role == ActivityRole::SplitJoin;
}

// A block left for the top level: the node is given back to the walk, whose
// second pass writes it with a fresh depth.
bool refuse_deeper_block(const ActivityWriter& writer, ActivityWriteContext& context, const DiagramNode& node) {
    // The erase undoes the claim that write_activity_node made before any block was considered.
    // Without it the node would count as written and the second pass would skip it. Callers return
    // 0 after a refusal, which ends the current chain.
    if (context.block_depth < kActivityBlockDepthLimit) return false;
    context.written_nodes.erase(node.id);
    writer.warn(node_statement_key(node), std::string(kBlockDepthLossMessage));
    return true;
}

// Counts one open block for the lifetime of the guard.
struct BlockDepth {
    // The count is raised here and lowered in the destructor, so each early return inside a block
    // writer still leaves it balanced.
    explicit BlockDepth(ActivityWriteContext& context_) : context(context_) { ++context.block_depth; }
    ~BlockDepth() { --context.block_depth; }
    // A copy would lower the count a second time when it is destroyed.
    BlockDepth(const BlockDepth&) = delete;
    BlockDepth& operator=(const BlockDepth&) = delete;
    ActivityWriteContext& context;
};

// Returns the id of the node to write after the block, or 0 when the block writer found none. The
// leading arrows are moved into the block's opening statement.
std::uint32_t write_block_of_role(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                                  std::uint32_t id, ActivityRole role, std::uint32_t stop_id,
                                  StatementList&& leading) {
    // Lives until the chosen block writer has returned, so blocks nested in its branches see the
    // raised depth.
    const BlockDepth depth(context);
    switch (role) {
        case ActivityRole::RepeatCond: return writer.write_repeat_block(context, out, id, stop_id, std::move(leading));
        case ActivityRole::IfCond: return writer.write_if_block(context, out, id, stop_id, std::move(leading));
        case ActivityRole::Fork: return writer.write_fork_block(context, out, id, stop_id, std::move(leading));
        case ActivityRole::Split: return writer.write_split_block(context, out, id, stop_id, std::move(leading));
        case ActivityRole::WhileCond: return writer.write_while_block(context, out, id, stop_id, std::move(leading));
        case ActivityRole::SwitchCond: return writer.write_switch_block(context, out, id, stop_id, std::move(leading));
        default: return 0;
    }
}

void write_label_statement(ActivityWriteContext& context, StatementList& out, const DiagramNode& node) {
    Statement s(activity_kind::action, node_statement_key(node), "label " + label_name_text(node.label));
    s.leading = arrow_statements_before(context, node.id);
    out.push_back(std::move(s));
}

void write_goto_statement(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                          const DiagramNode& node) {
    // The node's own label is only the fallback. When a Goto edge leads to an existing node, that
    // node's current label is used, so the jump still names its target after the target has been
    // relabelled.
    std::string_view label = node.label;
    if (const DiagramEdge* edge = find_out_edge_by_branch(context.structure, node.id, EdgeBranch::Goto)) {
        if (const DiagramNode* target = writer.graph->find_node(edge->to)) label = target->label;
    }
    Statement s(activity_kind::action, node_statement_key(node), "goto " + label_name_text(label));
    s.leading = arrow_statements_before(context, node.id);
    out.push_back(std::move(s));
}

void write_connector_statement(ActivityWriteContext& context, StatementList& out, const DiagramNode& node) {
    auto note = [&](std::string_view message) {
        if (context.warnings == nullptr) return;
        text::WriteNote n;
        n.subject = node_statement_key(node);
        n.message = std::string(message);
        context.warnings->push_back(std::move(n));
    };
    bool changed = false;
    // Line breaks are dealt with before the parentheses are paired, because the result is placed
    // inside one pair of parentheses on a single line.
    std::string inner = paired_parentheses(single_line(node.label), changed);
    if (changed) note(kUnpairedParenthesisMessage);
    // An apostrophe inside "(...)" reads as the start of a comment.
    if (std::erase(inner, '\'') > 0) note(kConnectorApostropheMessage);
    std::string text = "(" + inner + ")";
    // The fill goes in front of the opening parenthesis with a colon between them. A fill with
    // zero alpha counts as no fill and leaves just "(A)".
    if (node.fill.a > 0.0f) text.insert(0, color_to_hex(node.fill, false) + ":");
    Statement s(activity_kind::action, node_statement_key(node), std::move(text));
    s.leading = arrow_statements_before(context, node.id);
    out.push_back(std::move(s));
}

// Lane labels stand between bars: "|", line breaks and outer blanks cannot.
std::string lane_text(std::string_view label) {
    // Forbidden characters are dropped first and blanks trimmed afterwards, so blanks that a
    // removed pipe or line break had shielded go too. For " A|B " the copy is " AB " and the
    // result "AB". Nothing is put in place of a removed break, so two lines are joined without a
    // space.
    std::string cleaned;
    cleaned.reserve(label.size());
    for (const char c : label) {
        if (c != '|' && c != '\r' && c != '\n') cleaned.push_back(c);
    }
    const std::size_t first = cleaned.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = cleaned.find_last_not_of(" \t");
    return cleaned.substr(first, last - first + 1);
}

void append_lane_name(const ActivityWriter& writer, const DiagramSubgraph& lane, std::string_view name,
                      std::string& text) {
    // The caller has already written the opening pipe, and this adds the name and the closing one.
    // The comparison is exact, so trimming an outer blank is enough to raise the warning.
    const std::string cleaned = lane_text(name);
    if (cleaned != name)
        writer.warn(lane.name, "Lane name '" + std::string(name) + "' cannot be written between pipes");
    text += cleaned;
    text += '|';
}

// Looks up the entry node once per group and keeps the answer, including 0 for a group without
// one. The walk asks this for each enclosing group of each node, so the search would otherwise be
// repeated many times.
std::uint32_t group_entry_id(const ActivityWriter& writer, ActivityWriteContext& context, std::uint32_t group_id) {
    const auto [it, added] = context.entry_of_group.try_emplace(group_id, 0);
    if (added) it->second = subgraph_entry_node_id(*writer.graph, context.structure, group_id);
    return it->second;
}

// Notes without an anchor are stored under the empty name. Each is filed under the last id in its
// list of enclosing groups, or under 0 when it has none; write_activity_text asks for 0 and
// write_container_block for its own group id.
void fill_floating_notes(ActivityWriteContext& context) {
    const auto it = context.structure.notes_by_anchor.find(std::string());
    if (it == context.structure.notes_by_anchor.end()) return;
    for (const DiagramNode* note : it->second) {
        if (note == nullptr) continue;
        const std::vector<std::uint32_t>& groups = enclosing_subgraph_ids(context.structure, note->id);
        context.floating_notes[groups.empty() ? 0u : groups.back()].push_back(note);
    }
}

}  // namespace

// Does nothing without a warning list. The method can be const because it changes the list behind
// the pointer, not the writer.
void ActivityWriter::warn(std::string key, std::string message) const {
    if (warnings == nullptr) return;
    text::WriteNote note;
    note.subject = std::move(key);
    note.message = std::move(message);
    note.code = text::WriteNoteCode::NotationLoss;
    warnings->push_back(std::move(note));
}

// With a warning list, the text goes through the variant that can report a loss under the key;
// without one, it is only escaped.
std::string ActivityWriter::line(std::string_view text, std::string_view key) const {
    return warnings != nullptr ? one_line_text(text, key, *warnings) : escaped_line(text);
}

// Meant for text that will stand inside "(...)", such as conditions and branch labels. An
// unmatched parenthesis there would change where the bracketed text ends, so it is paired up and
// the change is reported.
std::string ActivityWriter::paren_text(std::string_view text, std::string_view key) const {
    bool changed = false;
    std::string paired = paired_parentheses(line(text, key), changed);
    if (changed) warn(std::string(key), std::string(kUnpairedParenthesisMessage));
    return paired;
}

// The graph must not be null, and it must outlive the context unchanged: the edge lists hold
// pointers into graph.edges, which adding an edge could move.
ActivityWriteContext::ActivityWriteContext(const ActivityWriter& writer)
    : structure(build_activity_structure_index(*writer.graph)), warnings(writer.warnings) {
    const DiagramGraph& graph = *writer.graph;
    in_edges.reserve(graph.nodes.size());
    for (const DiagramEdge& edge : graph.edges) in_edges[edge.to].push_back(&edge);
    // Reads the structure index, which the initializer list has already built by this point.
    fill_floating_notes(*this);
}

std::string_view activity_terminal_keyword(ActivityRole role) noexcept { return role_keywords(role).terminal; }

// An empty result makes write_activity_node pass over the group. The Group role also has an empty
// entry here and is tested for separately.
std::string_view activity_container_keyword(ActivityRole role) noexcept { return role_keywords(role).container; }

// Lets a node without a terminal role still become "start" or "stop" through its shape. It is
// consulted only after the role checks in write_node_statement, so an explicit role wins over the
// shape.
ActivityRole terminal_role_of_shape(model::NodeShape shape) noexcept {
    if (shape == model::NodeShape::Circle) return ActivityRole::Start;
    if (shape == model::NodeShape::DoubleCircle) return ActivityRole::Stop;
    return ActivityRole::None;
}

// ---- the walk ----

void write_activity_body(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& body) {
    const DiagramGraph& graph = *writer.graph;
    // The first pass starts a chain at each unwritten node that no counted edge enters. Such a
    // chain follows the flow and opens blocks as it meets them, so it usually claims many later
    // nodes of this loop.
    for (const DiagramNode& node : graph.nodes) {
        if (node.is_note() || context.written_nodes.contains(node.id)) continue;
        const auto degree = context.structure.in_degree.find(node.id);
        if (degree != context.structure.in_degree.end() && degree->second != 0) continue;
        write_activity_chain(writer, context, body, node.id, 0, FlowPosition{});
    }
    // The second pass picks up what no chain reached, such as a ring in which each node has an
    // incoming edge, or a block refused for its depth. The returned successor is ignored because
    // the loop itself visits the remaining nodes.
    for (const DiagramNode& node : graph.nodes) {
        if (context.written_nodes.contains(node.id) || node.is_note()) continue;
        // A merge or join left over here has no block to close, so it is only marked as written.
        if (node.activity_role() == ActivityRole::Merge || node.activity_role() == ActivityRole::Join) {
            context.written_nodes.insert(node.id);
            continue;
        }
        write_activity_node(writer, context, body, node.id, 0);
    }
}

void write_activity_chain(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                          std::uint32_t start_id, std::uint32_t stop_id, const FlowPosition& position) {
    // The position belongs to one chain. The caller's value is put aside here and restored at the
    // end, so a nested branch cannot disturb the position of the chain around it.
    FlowPosition saved = std::move(context.position);
    context.position = position;
    std::uint32_t current = start_id;
    // A chain ends at the stop node, at the end of the flow or at a node already written. The last
    // test is what stops it on a cycle.
    while (current != 0 && current != stop_id && !context.written_nodes.contains(current)) {
        const DiagramNode* node = writer.graph->find_node(current);
        if (node == nullptr) break;
        // Only the first position recorded for a name is kept. A node that opens a container or a
        // repeat is visited again by the chain inside that block, and the position from the outer
        // chain must survive that visit.
        if (context.flow_positions != nullptr) context.flow_positions->try_emplace(node->name, context.position);
        // Each finished chain raises this counter, so an unchanged value after the call shows that
        // no nested chain ran and that last_written is left over from something earlier.
        const std::uint64_t counter = context.write_counter;
        const std::uint32_t next = write_activity_node(writer, context, out, current, stop_id);
        const ActivityRole role = node->activity_role();
        if (role == ActivityRole::Kill || role == ActivityRole::Detach || node->is_note() ||
            claims_without_statement(role)) {
            // the position stays
        } else if (role == ActivityRole::IfCond || role == ActivityRole::Fork || context.write_counter == counter) {
            context.position = FlowPosition{node->name, true};
        } else if (context.last_written.in_sequence && !context.last_written.after.empty()) {
            context.position = context.last_written;
        } else {
            context.position = FlowPosition{node->name, true};
        }
        current = next;
    }
    // Published before the old position is restored, since the code that started this chain reads
    // last_written to learn where it ended.
    context.last_written = std::move(context.position);
    context.position = std::move(saved);
    ++context.write_counter;
}

std::uint32_t write_activity_node(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                                  std::uint32_t node_id, std::uint32_t stop_id) {
    const DiagramNode* node = writer.graph->find_node(node_id);
    // Inserting the id is both the test and the claim: a second visit finds it present and returns
    // 0. A missing node is rejected first, so its id never enters the set.
    if (node == nullptr || !context.written_nodes.insert(node_id).second) return 0;
    if (node->is_note() || claims_without_statement(node->activity_role())) return 0;
    // Written before any container is opened, so the lane line lands in the outer list and not
    // inside the braces.
    write_swimlane_switch(writer, context, out, node_id);
    // Opens at most one group per call. If two nested groups share this entry node, the outer one
    // is opened first when the list names it first; the chain inside it then comes back here,
    // finds it in open_groups and opens the next.
    for (const std::uint32_t group_id : enclosing_subgraph_ids(context.structure, node_id)) {
        const DiagramSubgraph* group = writer.graph->find_subgraph(group_id);
        if (group == nullptr || context.open_groups.contains(group_id)) continue;
        if (group_entry_id(writer, context, group_id) != node_id) continue;
        const ActivityRole role = group->activity_role();
        const std::string_view keyword = activity_container_keyword(role);
        const bool is_group = role == ActivityRole::Group;
        if (keyword.empty() && !is_group) continue;
        if (refuse_deeper_block(writer, context, *node)) return 0;
        // The claim is given back because the chain inside the container starts at this same node
        // and would stop at once if it were already written.
        context.written_nodes.erase(node_id);
        const BlockDepth depth(context);
        return writer.write_container_block(context, out, *group, is_group ? std::string_view("group") : keyword,
                                            is_group, stop_id);
    }
    const std::uint32_t next = write_node_statement(writer, context, out, *node, stop_id);
    write_attached_notes(context, out, node->name);
    return next;
}

std::uint32_t write_node_statement(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                                   const DiagramNode& node, std::uint32_t stop_id) {
    const std::uint32_t id = node.id;
    const ActivityRole role = node.activity_role();
    const ActivityStructureIndex& index = context.structure;
    StatementList leading;
    if (role == ActivityRole::IfCond || role == ActivityRole::Fork || role == ActivityRole::Split ||
        role == ActivityRole::WhileCond || role == ActivityRole::SwitchCond)
        leading = arrow_statements_before(context, id);
    const auto repeat = index.repeat_of_start.find(id);
    const bool repeat_head = repeat != index.repeat_of_start.end();
    // While a repeat body is being written, repeat_guard holds its first node. That node is then
    // written as an ordinary statement; without the guard it would open the same repeat again
    // inside itself.
    if (id != context.repeat_guard && repeat_head) {
        if (refuse_deeper_block(writer, context, node)) return 0;
        // The repeat writer decides when the start node is claimed, either on the "repeat" line or
        // by the chain through the body.
        context.written_nodes.erase(id);
        return write_block_of_role(writer, context, out, repeat->second, ActivityRole::RepeatCond, stop_id,
                                   std::move(leading));
    }
    if (is_block_role(role)) {
        if (refuse_deeper_block(writer, context, node)) return 0;
        const std::uint32_t next = write_block_of_role(writer, context, out, id, role, stop_id, std::move(leading));
        // A 0 means the block named no continuation, for example an if without a merge. Control
        // then falls through to the search for an unwritten successor of the opening node itself.
        if (next != 0) return next;
    } else if (!activity_terminal_keyword(role).empty()) {
        write_terminal_statement(context, out, node, role);
    } else if (role == ActivityRole::LabelAnchor) {
        write_label_statement(context, out, node);
        write_break_after(writer, context, out, id);
    } else if (role == ActivityRole::Goto) {
        write_goto_statement(writer, context, out, node);
    } else if (node.shape == model::NodeShape::Connector) {
        write_connector_statement(context, out, node);
        write_break_after(writer, context, out, id);
    } else if (const ActivityRole terminal = terminal_role_of_shape(node.shape); terminal != ActivityRole::None) {
        write_terminal_statement(context, out, node, terminal);
    } else {
        // A repeat head reaches this point only under the guard, after write_repeat_block has put
        // its incoming arrows on the "repeat" statement. The empty list keeps them from being
        // written twice.
        write_action(context, out, node, repeat_head ? StatementList{} : arrow_statements_before(context, id));
        write_break_after(writer, context, out, id);
        report_unresolved_back_edges(writer, context, id);
    }
    return next_unwritten_successor(index, id, stop_id, context.written_nodes);
}

void write_terminal_statement(const ActivityWriteContext& context, StatementList& out, const DiagramNode& node,
                              ActivityRole role) {
    const std::string_view keyword = activity_terminal_keyword(role);
    if (keyword.empty()) return;
    write_styled_statement(out, node, keyword, arrow_statements_before(context, node.id));
}

// ---- lanes ----

void write_swimlane_switch(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                           std::uint32_t node_id) {
    const auto found = context.structure.lane_of.find(node_id);
    // The current lane is kept across blocks, so a lane line appears only when the next node's
    // lane differs from the last one written.
    if (found == context.structure.lane_of.end() || found->second == context.current_lane) return;
    const DiagramSubgraph* lane = writer.graph->find_subgraph(found->second);
    if (lane == nullptr) return;
    context.current_lane = found->second;
    // Uses are counted by label, not by id, so two lanes with the same label share one count.
    const std::uint32_t uses = ++context.lane_name_uses[lane->label];
    const std::string_view alias = lane->lane_alias();
    std::string text = "|";
    // With an alias, the color is given on the first use only; without one, it is repeated on each
    // use.
    if ((uses == 1 || alias.empty()) && lane->fill.a > 0.0f) {
        text += fill_color_text(*lane);
        text += '|';
    }
    if (!alias.empty()) {
        append_lane_name(writer, *lane, alias, text);
        // The label follows the alias only once. Alias "s" with label "Sales" and no fill gives
        // "|s|Sales" first and "|s|" afterwards.
        if (uses == 1) text += writer.line(lane->label, lane->name);
    } else {
        append_lane_name(writer, *lane, lane->label, text);
    }
    std::string key = text::lane_key(lane->label);
    // Keeps the keys of repeated lane lines apart: the second use ends in "#2", the third in "#3".
    if (uses > 1) key += "#" + std::to_string(uses);
    out.emplace_back(activity_kind::control, std::move(key), std::move(text));
}

// ---- entries ----

text::TextDocument write_activity_text(const DiagramGraph& graph, const text::KeptDirective* directives,
                                       std::size_t directive_count, const text::StatementPlace* placements,
                                       std::size_t placement_count) {
    text::TextDocument plan;
    auto part = [&plan](text::DocumentPart p) -> StatementList& { return text::statements_of_part(plan.parts, p); };
    // The direction has no statement in this output, so any value other than the default is
    // reported as a loss.
    if (graph.direction != activity_default_direction()) {
        text::WriteNote note;
        note.subject = "@direction";
        note.message = std::string(kDirectionLossMessage);
        plan.notes.push_back(std::move(note));
    }
    note_unspelled_arrow_copies(graph, activity_arrow_style_text, plan.notes);
    {
        const ActivityWriter writer{&graph, &plan.notes};
        ActivityWriteContext context(writer);
        StatementList& body = part(text::document_part::body);
        // Notes that belong to no group come before the flow; those of a group are written when
        // its container opens.
        write_floating_notes(context, body, 0);
        write_activity_body(writer, context, body);
        // The walk never writes a note as a flow node, so each note is offered to write_note here,
        // once the flow is complete.
        for (const DiagramNode& node : graph.nodes) {
            if (node.is_note()) write_note(context, body, node, "floating ");
        }
    }
    part(text::document_part::header).push_back(startuml_statement(DiagramType::PlantumlActivity));
    if (!graph.title.empty()) part(text::document_part::title).push_back(title_statement(graph.title, &plan.notes));
    for (std::size_t i = 0; i < directive_count; ++i) {
        const text::KeptDirective& d = directives[i];
        if (d.kind != 1) continue;
        part(text::document_part::settings)
            .push_back(text::make_multiline_statement(activity_kind::directive, text::directive_key(d.name), d.text));
    }
    // Assigns the whole list, so anything placed in this part earlier would be replaced.
    part(text::document_part::decorations) =
        decoration_statements(graph.header, graph.footer, graph.caption, graph.legend, graph.legend_placement,
                              &plan.notes);
    part(text::document_part::closing).push_back(append_enduml());
    // Runs last because it works on the finished plan, after each part has received its
    // statements.
    text::restore_statement_places(plan, placements, placement_count);
    return plan;
}

// Runs the same walk as write_activity_text but keeps only the positions, keyed by node name.
// Sharing the walk keeps them in line with the order of the written text. A node that the second
// pass writes directly, outside any chain, gets no entry of its own.
std::unordered_map<std::string, FlowPosition> collect_activity_statements(const DiagramGraph& graph) {
    std::vector<text::WriteNote> scratch_notes;
    std::unordered_map<std::string, FlowPosition> positions;
    const ActivityWriter writer{&graph, &scratch_notes};
    ActivityWriteContext context(writer);
    context.flow_positions = &positions;
    StatementList scratch;
    write_activity_body(writer, context, scratch);
    return positions;
}

}  // namespace diagram::plantuml
