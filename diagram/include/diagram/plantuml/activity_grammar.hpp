#pragma once

// Working state of one reading of new-syntax PlantUML activity text: the
// parse context that every statement handler and block parser works on, the
// records of one statement sequence, and the handlers of the keyword tables.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "diagram/graph.hpp"
#include "diagram/graph_codes.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "diagram/plantuml/action_text.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/plantuml/scanner.hpp"

namespace diagram::parser::plantuml::activity_grammar {

using diagram::ActivityRole;
using diagram::EdgeBranch;
using NodeId = std::uint32_t;
using SubgraphId = std::uint32_t;

// Open blocks of one kind; the ninth is refused by its parser.
inline constexpr int kMaxBlockNesting = 8;

// Words that a statement may start with, for the scanner and the highlighter.
std::span<const std::string_view> scanner_keywords();
// Read as plain words by the grammar; highlighted with the keywords.
std::span<const std::string_view> continuation_keywords();
// The words that stop the continuation of an arrow label, compared exactly.
std::span<const std::string_view> statement_start_keywords();

// One exit of a loop left by "break": the node it leaves from and its label.
struct BreakExit {
    NodeId node = 0;
    std::string label;
};
using BreakList = std::vector<BreakExit>;

// A label anchor or a goto; both lists share one sequence.
struct JumpRecord {
    NodeId node = 0;
    std::string name;
    std::uint32_t sequence = 0;
    int line = 0;    // 0 for labels
    int column = 0;  // 0 for labels
};

// An arrow statement waiting for the next flow edge.
struct PendingArrow {
    std::string label;
    diagram::plantuml::ArrowStyleSet style;
    float thickness = 0.0f;  // 0: not set
    bool present = false;
    int first_line = 0;
    int last_line = 0;
};

// How one statement sequence is read: the document, or a block body.
struct BodySpec {
    NodeId entry_from = 0;
    std::string entry_label;
    EdgeBranch entry_branch = EdgeBranch::None;
    // "(text)" followed by "elseif" ends the body.
    bool paren_closes = false;
    // "backward" actions are collected instead of linked.
    bool collect_backward = false;
    // A "#colour" prefix may start a coloured connector.
    bool allows_colored_connector = false;
    std::vector<std::string_view> closers;
    // Words that end the body after "end" ("end group").
    std::vector<std::string_view> end_names;
    bool brace_closes = false;
    bool default_closes = false;
    // The closing keyword is left unread for the caller.
    bool leave_closer = false;
    // The rest of the closing line is read as the end of the statement.
    bool finish_closer_line = false;
    // This keyword followed by the word "again" ends the body.
    std::string_view again_keyword;
    std::string entry_tail_name;
    bool has_entry_tail_name = true;
};

// The flow cursor of one sequence; for a block body also what ended it.
struct BodyState {
    NodeId current = 0;
    bool flow_ended = false;
    bool entry_label_used = false;
    int count = 0;
    std::vector<NodeId> backward_nodes;
    // A closer, "}", "default", "again", "end" or "elseif"; empty when the text ended first.
    std::string_view closer;
    std::string else_label;
    // The flow's last node by name: what a following note attaches to.
    std::string tail_name;
    bool has_tail_name = true;
};

// A tail name left by a block for the body that holds it.
struct TailName {
    std::string name;
    bool has_name = true;
};

// The colour text after "#": fill, gradient, and whether it held
// nothing but fill colours.
struct ColorSpec {
    glm::vec4 fill{0.0f};
    glm::vec4 second{0.0f};
    GradientKind gradient = GradientKind::none;
    bool has_color = false;
    bool clean = false;
};

// A deprecated "#colour:" or "<<stereotype>>:" prefix waiting for its node.
struct PendingPrefix {
    std::string_view text;
    int line = 0;
};

// ":text;" with what follows the ";".
struct ActionStatement {
    std::string text;
    std::vector<std::string> stereotypes;
    std::string link;
};

// How stereotypes of a node are applied: 0 colours and shape words, 1
// colours with other items kept, 2 kept as written.
enum class StereotypeMode : std::uint8_t { shapes = 0, colors = 1, raw = 2 };

// Open blocks per kind; each parser counts its own against kMaxBlockNesting.
struct BlockNesting {
    int if_blocks = 0;
    int while_blocks = 0;
    int repeat_blocks = 0;
    int switch_blocks = 0;
    int fork_blocks = 0;
    int split_blocks = 0;
    int group_blocks = 0;
    int container_blocks = 0;
};

// The line of a container and the node count when it opened.
struct OpenContainer {
    SubgraphId id = 0;
    std::size_t node_count = 0;
};

class ParseContext;

using StatementHandler = void (*)(ParseContext&, const BodySpec&, BodyState&, const Token&);
// Returns the node the flow goes on from after the block; 0 when it does not.
using BlockHandler = NodeId (*)(ParseContext&, NodeId current, const std::string& entry_label,
                                EdgeBranch entry_branch);

struct BlockOpened {
    bool is_block = false;
    NodeId exit = 0;
};

class ParseContext {
public:
    explicit ParseContext(std::string_view text);
    ParseContext(const ParseContext&) = delete;
    ParseContext& operator=(const ParseContext&) = delete;

    // The statement loop, the goto resolution and the document checks; once per context.
    diagram::parser::ParseResult run();

    // --- tokens and statement readers ---
    // Every read that may meet "@enduml" goes through here.
    Token next_token();
    Token peek_token();
    Token read_statement_start();
    int statement_end_line() const noexcept;
    // A keyword, word or quoted text, consumed; empty and nothing consumed otherwise.
    std::string read_name_argument();
    // After "#": a clean fill-only colour, or alpha 0 with the scanner put back.
    glm::vec4 read_color_prefix();
    void finish_statement();
    void reject_statement(const Token& token);
    void warn_unread_statement(const Token& token);
    std::string read_rest_of_line();
    std::string read_rest_label();
    // After "(": the text up to the balancing ")" on the line.
    std::string_view read_parenthesized();
    std::string read_paren_label();  // optional "(...)", trimmed and decoded
    std::string read_paren_text();   // optional "(...)", decoded, not trimmed
    std::string read_connector_name();
    std::string read_braced_text();
    // Warns when the colour text is not clean (at the line and column where it began).
    ColorSpec read_color_spec_until(std::string_view stop_characters);
    glm::vec4 read_inline_color();

    // --- dispatch ---
    void dispatch_statement(const BodySpec& spec, BodyState& state, const Token& token);
    BlockOpened try_block_statement(std::string_view keyword, NodeId current, const std::string& entry_label,
                                    EdgeBranch entry_branch);
    // Reads one body up to one of the closers its BodySpec names.
    BodyState read_body(const BodySpec& spec);

    // --- nodes and placements ---
    std::string fresh_node_name(std::string_view prefix);
    void init_activity_node(diagram::DiagramNode& node) const;
    NodeId add_statement_node(diagram::DiagramNode&& node);
    void add_placement(int first_line, int last_line, const std::string& key);
    void place_statement(int line, const std::string& key);
    void place_node_statement(NodeId node);
    void open_placement_scope(int line, const std::string& key);
    void reopen_placement_scope(int line, const std::string& key);
    void add_closing_placement(int line, const std::string& key);
    void close_placement_scope(int line);
    void place_block_statement(int first_line, const std::string& key);
    void place_new_directives(int line, std::size_t count_before);
    void place_lane_statement(int line);
    void truncate_placement_stack(std::size_t depth);
    std::string node_key(NodeId node) const;
    std::string subgraph_key(SubgraphId subgraph) const;
    std::string control_key(NodeId node, std::string_view part) const;
    // A copy of the subgraph's name; empty when none has the id.
    std::string subgraph_name(SubgraphId subgraph) const;

    // --- node makers ---
    NodeId add_action_node(std::string label);
    NodeId add_action_from_statement(ActionStatement&& action, StereotypeMode mode);
    NodeId read_bullet_action(const Token& marker);
    NodeId add_connector_node(std::string name, NodeId from, glm::vec4 color);
    bool read_colored_connector(BodyState& state, glm::vec4 color);
    NodeId add_label_node(std::string name);
    NodeId add_goto_node(std::string target, const Token& goto_token);
    std::pair<NodeId, std::string> add_merge_node();
    NodeId add_repeat_entry_node();
    // kind: Kill, Detach, or None for "stop" and "end" (told apart by keyword).
    NodeId add_terminal_node(ActivityRole kind, std::string_view keyword, NodeId from, const std::string& label,
                             EdgeBranch branch);
    NodeId add_start_node();
    void read_link_statement(const Token& link_token);

    // --- links and flow ---
    // A link out of a flow end is an unlinked, invisible layout edge.
    std::uint32_t add_link(NodeId from, NodeId to, const std::string& label, EdgeBranch branch);
    std::uint32_t add_plain_link(NodeId from, NodeId to);
    void label_edge(diagram::DiagramEdge& edge, const std::string& label);
    void apply_arrow_style(diagram::DiagramEdge& edge, PendingArrow& arrow, const std::string& label);
    void record_style_lines(const PendingArrow& arrow);
    bool is_flow_end(NodeId node) const;
    void append_to_flow(const BodySpec& spec, BodyState& state, NodeId node);
    void remember_tail_name(BodyState& state, NodeId node);
    NodeId add_backward_action(NodeId from, bool collected, const std::string& label, EdgeBranch branch);
    // The label and branch of the next link out of the flow.
    static std::string next_link_label(const BodySpec& spec, const BodyState& state);
    static EdgeBranch next_link_branch(const BodySpec& spec, const BodyState& state);

    // --- arrows ---
    bool read_arrow_statement(const Token& first, NodeId current);
    bool read_arrow_style(PendingArrow& arrow);
    void set_pending_arrow(PendingArrow&& arrow);
    void continue_label_lines(std::string& label);

    // --- swimlanes ---
    void read_lane_statement(const Token& bar);
    std::pair<std::string, bool> read_lane_name();
    void enter_lane(const std::string& name, const ColorSpec& color);
    void enter_aliased_lane(const std::string& alias, const std::string& label, const ColorSpec& color);
    void read_swimlane_keyword(const Token& keyword);
    void move_to_current_lane(NodeId node);

    // --- notes and containers ---
    // After "note" (or "floating note"); the anchor is the body's tail name.
    void read_note(const std::string& anchor, bool has_anchor, bool floating);
    void join_target_container(NodeId note, const std::string& target);
    // Makes the open container the parent; returns the id and the node count now.
    OpenContainer push_container(SubgraphId subgraph);
    // Pops the container and gives it the nodes made since it opened.
    void close_container(const OpenContainer& container);
    // Records a label or goto that was the only node of a branch body.
    void mark_lone_jump(const BodyState& state);
    // Fill, gradient colour and separator onto the subgraph.
    void apply_container_style(diagram::DiagramSubgraph& subgraph, const ColorSpec& style) const;
    // "partition", "package", "card", "rectangle" blocks after their keyword.
    NodeId read_container_block(NodeId current, const std::string& entry_label, EdgeBranch entry_branch,
                                ActivityRole role, std::string_view keyword);

    // --- stereotypes ---
    void apply_node_stereotypes(diagram::DiagramNode& node, const std::vector<std::string>& items,
                                StereotypeMode mode);
    bool apply_color_item(diagram::DiagramNode& node, std::string_view item);

    // --- document statements ---
    bool read_document_statement(const Token& first);
    void record_comment(const Token& comment);

    // --- goto resolution ---
    void resolve_gotos();

    // --- text searches, each linear over one parse ---
    // Moves the scanner forward to an offset of the text.
    void seek_forward(std::size_t offset);
    // The ";" that ends an action starting at offset, over the following
    // lines; answers repeated searches from a cache of the last one.
    ActionTerminator find_action_end_cached(std::size_t offset);

    // The parts of the result the handlers fill.
    diagram::DiagramGraph& graph() noexcept { return result.graph; }
    std::vector<diagram::parser::ParseError>& diagnostics() noexcept { return result.diagnostics; }

    StatementScanner scanner;
    diagram::parser::ParseResult result;
    int last_diagnostic_line = -1;
    std::vector<std::string> directive_lines;
    std::vector<int> arrow_style_lines;
    std::uint32_t node_name_counter = 0;
    // Open blocks of any kind, and per kind.
    int block_depth = 0;
    BlockNesting nesting;
    // Case statements without a label so far.
    int unlabelled_cases = 0;
    bool document_started = false;
    bool enduml_seen = false;
    int enduml_line = 0;
    std::optional<TailName> pending_tail_name;
    int current_line = 0;
    SubgraphId current_lane = 0;
    std::unordered_map<std::string, SubgraphId> lane_ids;
    std::unordered_map<std::string, std::string> lane_aliases;
    std::unordered_map<std::string, int> lane_occurrences;
    PendingArrow pending_arrow;
    std::vector<BreakList> loop_stack;
    std::vector<JumpRecord> labels;
    std::vector<JumpRecord> gotos;
    std::uint32_t jump_sequence = 0;
    std::unordered_set<NodeId> lone_jumps;
    std::vector<SubgraphId> container_stack;
    std::vector<std::string> placement_stack;
    std::unordered_set<NodeId> contained_nodes;
    std::optional<PendingPrefix> pending_prefix;
    bool legacy_syntax = false;
    // The line of the "(*)" statement that chose the legacy reader.
    int legacy_line = 0;

private:
    diagram::DiagramSubgraph* subgraph_at(SubgraphId id) noexcept;
    std::optional<std::pair<std::string, std::uint32_t>> read_document_block(const Token& first);
    std::string store_document_block(const std::string& text);

    // Lane membership: node -> lane, so a move touches one member list.
    std::unordered_map<NodeId, SubgraphId> node_lane_;
    // The container each contained node was given to.
    std::unordered_map<NodeId, SubgraphId> container_of_;
    // The last action-end search: from its start line through `stop_line`
    // no line but `found_line` holds a terminator.
    struct TerminatorCache {
        int start_line = 0;
        int stop_line = 0;  // the line of the terminator, or where the search stopped
        ActionTerminator found;
        bool valid = false;
    } terminator_cache_;
    // From this line on, label continuation finds nothing; 0 when unknown.
    int continuation_dead_line_ = 0;
};

// The rest of the statement after ":" (the ":" consumed).
ActionStatement read_action_statement(ParseContext& context);
// The rest of the line as stereotypes; warns and gives none when it is no suffix.
std::vector<std::string> read_statement_stereotypes(ParseContext& context);
// True unless the keyword is "repeat" not followed by the keyword "while".
bool is_repeat_while(ParseContext& context, std::string_view keyword);
// The state's tail name when it has a non-empty one, else the fallback.
TailName body_tail_name(const BodyState& state, std::string_view fallback);

// Body openers.
BodyState read_branch_body(ParseContext& context, NodeId from, std::string label, EdgeBranch branch,
                           std::string tail_name);
BodyState read_else_body(ParseContext& context, NodeId from, std::string label, std::string tail_name);
BodyState read_container_body(ParseContext& context, NodeId from, std::string label, EdgeBranch branch);
BodyState read_group_body(ParseContext& context, NodeId from, std::string label, EdgeBranch branch);
BodyState read_loop_body(ParseContext& context, NodeId from, std::string label, EdgeBranch branch,
                         std::string tail_name, bool has_tail_name, std::string_view first_closer,
                         std::string_view second_closer, bool default_closes);

// Simple-statement handlers.
void on_stop_statement(ParseContext&, const BodySpec&, BodyState&, const Token&);
void on_note_statement(ParseContext&, const BodySpec&, BodyState&, const Token&);
void on_break_statement(ParseContext&, const BodySpec&, BodyState&, const Token&);
void on_label_statement(ParseContext&, const BodySpec&, BodyState&, const Token&);
void on_start_statement(ParseContext&, const BodySpec&, BodyState&, const Token&);
void on_backward_statement(ParseContext&, const BodySpec&, BodyState&, const Token&);

// Container rows of the block table.
NodeId on_package_block(ParseContext&, NodeId current, const std::string& entry_label, EdgeBranch entry_branch);
NodeId on_card_block(ParseContext&, NodeId current, const std::string& entry_label, EdgeBranch entry_branch);
NodeId on_rectangle_block(ParseContext&, NodeId current, const std::string& entry_label, EdgeBranch entry_branch);

// The block parsers (activity_blocks*.cpp). Each counts its own nesting in
// `nesting` (and `block_depth`), refuses a ninth open block of its kind with
// its own message, and leaves the scanner after the block's closing line.
NodeId parse_if_statement(ParseContext&, NodeId current, const std::string& entry_label, EdgeBranch entry_branch);
NodeId parse_while_statement(ParseContext&, NodeId current, const std::string& entry_label,
                             EdgeBranch entry_branch);
NodeId parse_repeat_statement(ParseContext&, NodeId current, const std::string& entry_label,
                              EdgeBranch entry_branch);
NodeId parse_switch_statement(ParseContext&, NodeId current, const std::string& entry_label,
                              EdgeBranch entry_branch);
NodeId parse_split_statement(ParseContext&, NodeId current, const std::string& entry_label,
                             EdgeBranch entry_branch);
NodeId parse_fork_statement(ParseContext&, NodeId current, const std::string& entry_label, EdgeBranch entry_branch);
NodeId parse_partition_statement(ParseContext&, NodeId current, const std::string& entry_label,
                                 EdgeBranch entry_branch);
NodeId parse_group_statement(ParseContext&, NodeId current, const std::string& entry_label,
                             EdgeBranch entry_branch);

}  // namespace diagram::parser::plantuml::activity_grammar
