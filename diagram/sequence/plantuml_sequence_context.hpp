#pragma once

// The state of one PlantUML sequence reading and the operations its
// statement handlers share.

#include "diagram/parser/statement_key_recorder.hpp"
#include "diagram/plantuml/scanner.hpp"
#include "diagram/sequence/plantuml_arrows.hpp"
#include "diagram/sequence/plantuml_sequence_reader.hpp"
#include "diagram/sequence/sequence_completion.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace diagram::parser::plantuml::sequence_grammar {

// Blocks that end with an "end ..." line.
enum class BlockKind : std::uint8_t { note = 0, header = 1, footer = 2, title = 3, legend = 4, ref = 5 };
inline constexpr std::size_t kBlockKindCount = 6;

struct BlockBody {
    std::string text;
    bool reached_enduml = false;
};

struct ParticipantDeclaration {
    std::string name;
    std::string display;
    std::string color;
    std::string stereotype;
    std::optional<diagram::StereotypeSpot> spot;
    std::string link;
    std::int32_t order = 0;
    bool alias_given = false;
    std::string rest;
};

struct OpenFragment {
    diagram::sequence::FragmentInfo fragment;
    std::int32_t start_line = 0;
};

struct OpenBox {
    std::string title;
    std::string color;
    std::int32_t number = 0;
    std::int32_t parent = 0;
    std::int32_t line = 0;
};

struct ActivationFrame {
    std::string participant;
    std::string caller;
};

struct SequenceParseContext {
    explicit SequenceParseContext(std::string_view text);
    SequenceParseContext(const SequenceParseContext&) = delete;
    SequenceParseContext& operator=(const SequenceParseContext&) = delete;

    StatementScanner scanner;
    diagram::sequence::SequenceModel state;
    std::vector<ParseError> diagnostics;
    std::unordered_map<int, std::string> line_participants;
    std::vector<text::StatementSpan> statement_spans;
    std::vector<int> continuation_lines;
    std::vector<text::TriviaLine> trivia_lines;
    std::vector<std::string> directives;
    std::int32_t last_error_line = -1;
    bool startuml_seen = false;
    bool enduml_seen = false;
    // Name -> index in state.participants; a name is here exactly when it is there.
    std::unordered_map<std::string, std::size_t> participant_index;
    std::unordered_map<std::string, std::int32_t> participant_order;
    diagram::sequence::OpenActivations open_activations;
    std::vector<OpenFragment> open_fragments;
    std::vector<OpenBox> open_boxes;
    std::uint32_t box_count = 0;
    std::string last_sender;
    std::string last_receiver;
    std::int32_t event_counter = 0;
    bool autoactivate = false;
    StatementKeyRecorder key_recorder{&statement_spans};
    std::string pending_anchor;
    std::uint8_t parallel_marker = 0;  // 1 after "&", 2 after "/"
    std::vector<ActivationFrame> activation_stack;
    // Re-declarations leave a hole (an empty id) behind; holes are dropped at the end.
    std::size_t participant_holes = 0;

    std::int32_t message_count() const noexcept { return static_cast<std::int32_t>(state.messages.size()); }
    std::int32_t last_message_index() const noexcept { return message_count() - 1; }
    std::int32_t take_order() noexcept { return event_counter++; }

    void take_pending_into_message(diagram::sequence::MessageInfo& message);
    void mark_continuation_lines(int line);
    void keep_comment(const Token& comment);
    void report_unread_statement(const Token& token);
    void report_partially_read(const Token& statement);
    void split_block_span(std::size_t first_span, int line);
    // An end line for the kind follows (the rest of the current line, then
    // the next lines) before a line "@enduml" or the end of the text.
    bool has_block_end_ahead(BlockKind kind);
    // A line that reads "]" follows the current one before a line "@enduml".
    bool has_bracket_close_ahead();
    // "statement not fully read" unless a diagnostic other than a note covers the line.
    void add_partially_read(const Token& at);

    // Participant registry.
    diagram::sequence::ParticipantInfo* find_participant(const std::string& name);
    bool is_known(const std::string& name) const { return participant_index.contains(name); }
    void declare_participant(const ParticipantDeclaration& declaration, diagram::sequence::ParticipantKind kind,
                             const Token& statement);
    bool redeclare_participant(const ParticipantDeclaration& declaration, diagram::sequence::ParticipantKind kind,
                               int line);
    void add_or_merge_participant(const ParticipantDeclaration& declaration, diagram::sequence::ParticipantKind kind,
                                  int line, std::optional<std::int32_t> created_at);
    void ensure_participant(const std::string& name, int line);
    void register_endpoint_participant(const std::string& name, const std::optional<ParticipantDeclaration>& inline_decl,
                                       int line);
    void assign_current_box(diagram::sequence::ParticipantInfo& participant) const;
    // Stable by declared order; re-declaration holes dropped.
    void sort_participants_by_order();

    // Activations, boxes, fragments.
    void open_activation(const std::string& participant, std::int32_t message_index, std::string color,
                         std::int32_t order);
    void close_activation(const std::string& participant, std::int32_t end_index, std::int32_t end_order);
    void close_box(OpenBox box);
    void close_innermost_fragment();
    void close_open_blocks();

private:
    void note_line(int line, const std::string& name);
    // Per block kind, lazily: for each 1-based line the first line at or after
    // it that ends the block or reads "@enduml" (0: none), and which it is.
    struct StopTable {
        bool built = false;
        std::vector<std::int32_t> next_stop;
        std::vector<bool> is_end;
    };
    // One table per block kind, and the last one for a closing "]".
    std::array<StopTable, kBlockKindCount + 1> stops_;
    CoveredLines covered_;
    template <class IsEnd>
    bool stop_ahead(std::size_t table, IsEnd&& is_end);
};

// Shared readers (block bodies and statement endings).
std::string read_line_remainder(SequenceParseContext& ctx);
std::span<const std::string_view> block_closers(BlockKind kind) noexcept;
bool is_end_line(std::string_view trimmed, std::span<const std::string_view> closers) noexcept;
bool is_block_kind_word(std::string_view word) noexcept;
BlockBody read_block_body(SequenceParseContext& ctx, BlockKind kind);
void finish_statement(SequenceParseContext& ctx, const Token& last);
void finish_end_statement(SequenceParseContext& ctx, const Token& last);
bool report_unread_and_skip_line(SequenceParseContext& ctx, const Token& token);
bool is_name_token(const Token& token) noexcept;
std::optional<Token> read_required_name(SequenceParseContext& ctx, const Token& keyword);
std::string token_name(const Token& token);

// Participant declarations.
ParticipantDeclaration read_participant_declaration(SequenceParseContext& ctx, const Token& name);
std::string read_declaration_tail(std::string_view text, ParticipantDeclaration& declaration);
std::optional<std::string> read_bracket_block(SequenceParseContext& ctx);

// Statement handlers of the keyword table.
using SequenceStatementHandler = void (*)(SequenceParseContext&, const Token&);
void parse_title_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_autonumber_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_box_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_create_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_destroy_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_header_footer_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_caption_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_legend_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_ref_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_return_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_activate_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_autoactivate_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_deactivate_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_fragment_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_fragment_section_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_end_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_note_statement(SequenceParseContext& ctx, const Token& keyword);
void parse_participant_statement(SequenceParseContext& ctx, const Token& keyword);

// Statements reached by the first token's kind.
void parse_spacer_statement(SequenceParseContext& ctx, const Token& bar);
void parse_divider_statement(SequenceParseContext& ctx, const Token& divider);
void parse_delay_statement(SequenceParseContext& ctx, const Token& ellipsis);
// Message readers: true when "@enduml" ended the statement.
bool parse_message_statement(SequenceParseContext& ctx, const Token& first);
bool parse_edge_message_statement(SequenceParseContext& ctx, const Token& first);
bool parse_anchor_statement(SequenceParseContext& ctx, const Token& first);

struct NameList {
    std::vector<std::string> names;
    Token end;
};
NameList read_participant_list(SequenceParseContext& ctx);

struct FragmentHeader {
    std::string frame_color;
    std::string section_color;
    std::string label;
    std::string secondary_label;
};
FragmentHeader parse_fragment_header(std::string_view text);
void split_group_secondary_label(FragmentHeader& header);

bool read_autonumber_arguments(const diagram::sequence::ArgumentWord* words, std::size_t count, std::size_t index,
                               diagram::sequence::AutonumberDirective& change);

}  // namespace diagram::parser::plantuml::sequence_grammar
