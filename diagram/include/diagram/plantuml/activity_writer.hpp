#pragma once

// Writes an activity graph as PlantUML activity statements: actions, arrows,
// notes, lanes and the if, switch, while, repeat, fork, split and container
// blocks, each keyed so that a rewrite keeps the user's comments and order.

#include "diagram/graph.hpp"
#include "diagram/plantuml/activity_graph_queries.hpp"
#include "diagram/plantuml/activity_structure_index.hpp"
#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/kept_directive.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/write_result.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace diagram::plantuml {

using StatementList = std::vector<text::Statement>;

// Statement kinds of the activity writer.
namespace activity_kind {
inline constexpr std::uint8_t action = 1;     // actions, labels, gotos, connectors
inline constexpr std::uint8_t arrow = 3;
inline constexpr std::uint8_t opener = 4;     // if, switch, while, repeat, fork, split, containers
inline constexpr std::uint8_t middle = 5;     // elseif, else, case, default, fork again, split again
inline constexpr std::uint8_t directive = 7;
inline constexpr std::uint8_t control = 8;    // break and lane statements
inline constexpr std::uint8_t note = 9;
inline constexpr std::uint8_t terminal = 12;  // start, stop, end, kill, detach
}  // namespace activity_kind

// Blocks nested deeper than this are written from the top level instead.
inline constexpr std::uint32_t kActivityBlockDepthLimit = 64;

inline constexpr std::string_view kDirectionLossMessage = "the activity grammar has no direction statement";
inline constexpr std::string_view kUnpairedParenthesisMessage =
    "a parenthesis without its partner is left out of a text written between parentheses";
inline constexpr std::string_view kConnectorApostropheMessage =
    "an apostrophe in a connector would start a comment and is left out";
inline constexpr std::string_view kJoinSpecBraceMessage =
    "a \"}\" inside the text after \"end fork\" would end it early and is left out";
inline constexpr std::string_view kBlockDepthLossMessage =
    "the block is nested too deeply and is written after the enclosing flow";

// Where the next statement of the text follows.
struct FlowPosition {
    std::string after;  // node whose statement comes last; empty at the start
    bool in_sequence = true;  // false where a statement would open a loop body or a fork branch

    bool operator==(const FlowPosition&) const = default;
};

struct ActivityWriteContext;

// The graph being written and the list that receives the warnings.
struct ActivityWriter {
    const DiagramGraph* graph = nullptr;
    std::vector<text::WriteNote>* warnings = nullptr;

    // Block writers: the node after the block, or 0 to let the walk choose.
    std::uint32_t write_if_block(ActivityWriteContext& context, StatementList& out, std::uint32_t node_id,
                                 std::uint32_t stop_id, StatementList&& leading) const;
    std::uint32_t write_switch_block(ActivityWriteContext& context, StatementList& out, std::uint32_t node_id,
                                     std::uint32_t stop_id, StatementList&& leading) const;
    std::uint32_t write_while_block(ActivityWriteContext& context, StatementList& out, std::uint32_t node_id,
                                    std::uint32_t stop_id, StatementList&& leading) const;
    std::uint32_t write_repeat_block(ActivityWriteContext& context, StatementList& out, std::uint32_t node_id,
                                     std::uint32_t stop_id, StatementList&& leading) const;
    std::uint32_t write_fork_block(ActivityWriteContext& context, StatementList& out, std::uint32_t node_id,
                                   std::uint32_t stop_id, StatementList&& leading) const;
    std::uint32_t write_split_block(ActivityWriteContext& context, StatementList& out, std::uint32_t node_id,
                                    std::uint32_t stop_id, StatementList&& leading) const;
    std::uint32_t write_container_block(ActivityWriteContext& context, StatementList& out,
                                        const DiagramSubgraph& subgraph, std::string_view keyword, bool group,
                                        std::uint32_t stop_id) const;

    void warn(std::string key, std::string message) const;
    // The one-line escaping; a line break it had to turn into a space is
    // noted under `key`.
    std::string line(std::string_view text, std::string_view key) const;
    // As line, for a text between "(" and ")": parentheses that do not pair
    // up would end the text early or swallow the ")", and are left out.
    std::string paren_text(std::string_view text, std::string_view key) const;
};

// The state of one writer run.
struct ActivityWriteContext {
    explicit ActivityWriteContext(const ActivityWriter& writer);

    ActivityStructureIndex structure;
    std::unordered_set<std::uint32_t> written_nodes;
    std::uint32_t current_lane = 0;
    std::uint32_t repeat_guard = 0;
    std::unordered_set<std::uint32_t> open_groups;
    std::unordered_map<std::string, std::uint32_t> lane_name_uses;
    std::unordered_set<const DiagramEdge*> written_edges;
    FlowPosition position;
    FlowPosition last_written;
    std::uint64_t write_counter = 0;
    std::unordered_map<std::string, FlowPosition>* flow_positions = nullptr;
    std::vector<text::WriteNote>* warnings = nullptr;  // the writer's

    // Built once per run, so that no writer scans the whole graph.
    // Per target id, the edges that end there, in edge order.
    std::unordered_map<std::uint32_t, std::vector<const DiagramEdge*>> in_edges;
    // Per innermost enclosing subgraph (0: none), the notes without anchor.
    std::unordered_map<std::uint32_t, std::vector<const DiagramNode*>> floating_notes;
    // Per subgraph, its entry node, found on first use.
    std::unordered_map<std::uint32_t, std::uint32_t> entry_of_group;
    // Blocks open around the statement being written.
    std::uint32_t block_depth = 0;
};

// The whole document: frame, directives of kind 1, body and decorations;
// the kept statements of `placements` are put back last.
text::TextDocument write_activity_text(const DiagramGraph& graph, const text::KeptDirective* directives,
                                       std::size_t directive_count, const text::StatementPlace* placements,
                                       std::size_t placement_count);

// Per node name, the position at which the body walk first reached it.
std::unordered_map<std::string, FlowPosition> collect_activity_statements(const DiagramGraph& graph);

// ---- the walk ----

void write_activity_body(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& body);
std::uint32_t write_activity_node(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                                  std::uint32_t node_id, std::uint32_t stop_id);
void write_activity_chain(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                          std::uint32_t start_id, std::uint32_t stop_id, const FlowPosition& position);
std::uint32_t write_node_statement(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                                   const DiagramNode& node, std::uint32_t stop_id);
void write_terminal_statement(const ActivityWriteContext& context, StatementList& out, const DiagramNode& node,
                              ActivityRole role);
// Empty for roles without a keyword and for values outside the table.
std::string_view activity_terminal_keyword(ActivityRole role) noexcept;
std::string_view activity_container_keyword(ActivityRole role) noexcept;
ActivityRole terminal_role_of_shape(model::NodeShape shape) noexcept;

// ---- lanes ----

void write_swimlane_switch(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                           std::uint32_t node_id);

// ---- keys and texts ----

std::string node_statement_key(const DiagramNode& node);
std::string subgraph_statement_key(const DiagramSubgraph& subgraph);
std::string node_control_key(const DiagramNode& node, std::string_view word);
// One line: line feeds as backslash-n, backslashes doubled, tabs as
// backslash-t; a line break kept inside a <latex> or <math> span as a space.
std::string escaped_line(std::string_view text);
std::string label_name_text(std::string_view text);
std::string single_line(std::string_view text);
// The text without the "(" and ")" that do not pair up; `changed` tells
// whether any was left out.
std::string paired_parentheses(std::string_view text, bool& changed);
std::string quoted_escaped_text(std::string_view text);
void set_closing_text(StatementList& list, std::string&& text);
bool edge_has_arrow_style(const DiagramEdge& edge) noexcept;
std::string keyword_with_text(std::string_view word, std::string_view text);
std::string branch_key(const DiagramNode& node, std::string_view word, std::uint64_t number);
text::Statement middle_statement(std::string key, std::string text);
// "#" + fill, and "-", "|", "/" or "\" + the second colour when it is set.
std::string fill_color_text(const DiagramSubgraph& subgraph);

// ---- actions, arrows and style ----

void append_stereotype(std::string& text, std::string_view item);
void append_style_tags(std::string& text, const DiagramNode& node, bool with_fill);
void apply_node_style(std::string& text, const DiagramNode& node);
void append_style_tags_against(std::string& text, const DiagramNode& node, const DiagramNode& other);
void write_action(ActivityWriteContext& context, StatementList& out, const DiagramNode& node,
                  StatementList&& leading);
void write_arrow(StatementList& out, const DiagramEdge& edge, std::string_view label);
StatementList arrow_statements_before(const ActivityWriteContext& context, std::uint32_t node_id);
void write_plain_arrow(StatementList& out, const DiagramEdge* edge);
void write_labelled_arrow(StatementList& out, const DiagramEdge* edge);
void write_styled_statement(StatementList& out, const DiagramNode& node, std::string_view text,
                            StatementList&& leading);

// ---- notes ----

std::string_view note_prefix(const DiagramNode& note) noexcept;
void write_note(ActivityWriteContext& context, StatementList& out, const DiagramNode& note, std::string_view prefix);
void write_attached_notes(ActivityWriteContext& context, StatementList& out, const std::string& name);
void write_floating_notes(ActivityWriteContext& context, StatementList& out, std::uint32_t group);

// ---- breaks, back edges, written-edge arrows, the repeat-while line ----

void write_break_after(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                       std::uint32_t node_id);
void report_unresolved_back_edges(const ActivityWriter& writer, ActivityWriteContext& context,
                                  std::uint32_t node_id);
void write_arrows_from_written(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                               std::uint32_t target_id, std::uint32_t excluded_id, EdgeBranch branch);
void mark_and_write_arrow(ActivityWriteContext& context, StatementList& out, const DiagramEdge& edge);
void write_repeat_while(StatementList& list, const DiagramNode& condition, const DiagramNode* reference,
                        const DiagramEdge* back_edge, const std::string& exit_label,
                        std::vector<text::WriteNote>* notes = nullptr);
void record_unnamed_write(ActivityWriteContext& context);

// ---- blocks ----

void write_again_branches(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                          const DiagramNode& node, std::uint32_t join_id, std::string_view word);
void write_backward_chain(const ActivityWriter& writer, ActivityWriteContext& context, StatementList& out,
                          const DiagramEdge* edge);

}  // namespace diagram::plantuml
