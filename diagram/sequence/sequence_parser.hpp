/*
 * Declares a parser that is its own lexer: it inherits the cursor and the token functions, so a
 * handler receives the statement's first token and pulls the rest from the same stream. Handlers
 * write into one shared result, while blocks and activations not yet closed wait on stacks beside
 * it. The small structs carry half-read pieces between helpers, often with a token that has
 * already been taken and can't be read again. Call run before take_result, and take the result
 * once, because it is moved out.
 */
#pragma once

// The reader of Mermaid sequence text: state of one reading and its handlers.

#include "diagram/parser/line_index.hpp"
#include "diagram/parser/statement_key_recorder.hpp"
#include "diagram/sequence/sequence_completion.hpp"
#include "diagram/sequence/sequence_lexer.hpp"
#include "diagram/sequence/sequence_reader.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace diagram::parser::sequence {

// What a declaration line gave, before it touches the model. An empty label or color means "not
// given", and a repeated declaration then leaves the earlier value alone.
struct ParticipantDeclaration {
    std::string name;
    std::string label;
    std::string color;
    std::int32_t unread_column = 0;  // first token not read; 0 when read to the end
};

struct MetadataPair {
    std::string key;
    std::string value;
};

// Decides what declare_participant does: creation is refused for a name that is already known, and
// reference registers the name without recording a statement key for it.
enum class IntroductionMode : std::uint8_t { declaration = 0, creation = 1, reference = 2 };

// A fragment whose `end` has not been read. The section fields describe the section now running;
// they are turned into a finished section at the next divider or at `end`, then overwritten or
// dropped.
struct OpenFragment {
    diagram::sequence::FragmentInfo fragment;
    std::int32_t section_start = 0;
    std::int32_t section_order = 0;
    std::string section_condition;
    std::int32_t line = 0;
    std::int32_t column = 0;
};

// A box whose `end` has not been read. Its number starts at 1, since participants carry it as
// box_key, where 0 means "in no box".
struct OpenBox {
    std::string title;
    std::string color;
    std::int32_t number = 0;
    std::int32_t line = 0;
    std::int32_t column = 0;
};

// When ok is false, the warning has been given and the line skipped, so the caller just returns.
struct NoteHead {
    bool ok = false;
    diagram::sequence::NotePosition position = diagram::sequence::NotePosition::left;
    std::vector<std::string> participants;
};

// pending is the token that stopped the name. It has already left the lexer, so the caller must
// use it before asking for another.
struct NoteTarget {
    bool ok = false;
    std::string name;
    std::optional<SequenceToken> pending;
};

struct NoteParticipantList {
    std::vector<std::string> names;
    SequenceToken end;
};

std::vector<MetadataPair> parse_metadata_pairs(std::string_view text);
std::string_view find_metadata_value(const std::vector<MetadataPair>& pairs, std::string_view key);
diagram::sequence::FragmentSection make_fragment_section(const OpenFragment& open, std::int32_t last_message);

class SequenceParser : public SequenceLexer {
public:
    SequenceParser(std::string_view text, int skip_lines);
    // keys is built with the address of this object's placements, so a member-wise copy would be
    // tied to the other parser's list.
    SequenceParser(const SequenceParser&) = delete;
    SequenceParser& operator=(const SequenceParser&) = delete;

    void run(std::string_view fallback_title);
    SequenceParseResult take_result() { return std::move(result); }

    using Handler = void (SequenceParser::*)(const SequenceToken&);

    // Statement handlers.
    void parse_box(const SequenceToken& keyword);
    void parse_create(const SequenceToken& keyword);
    void parse_destroy(const SequenceToken& keyword);
    void parse_participant_details(const SequenceToken& keyword);
    void parse_title(const SequenceToken& keyword);
    void parse_acc_title(const SequenceToken& keyword);
    void parse_acc_descr(const SequenceToken& keyword);
    void parse_autonumber(const SequenceToken& keyword);
    void parse_note(const SequenceToken& keyword);
    void parse_fragment(const SequenceToken& keyword);
    void parse_fragment_section(const SequenceToken& keyword);
    void parse_end(const SequenceToken& keyword);
    void parse_activate(const SequenceToken& keyword);
    void parse_deactivate(const SequenceToken& keyword);
    void parse_participant(const SequenceToken& keyword);
    void parse_message(const SequenceToken& first);
    void parse_divider(const SequenceToken& divider);

private:
    bool read_header();
    void read_statements();
    void dispatch_statement(const SequenceToken& first);
    void read_comment(const SequenceToken& comment);
    void read_unread_statement(const SequenceToken& first);
    void close_open_blocks();
    void assemble(std::string_view fallback_title, const FrontMatter& front);
    void hand_over_keys();

    // Line finishers: the first token that is not read gets a warning; a ';'
    // before it ends the statement.
    void skip_rest_of_line();
    void skip_rest_of_line_from(const SequenceToken& read);
    void skip_line_silently();

    std::pair<std::string, SequenceToken> read_participant_name(std::string_view first_word);
    ParticipantDeclaration read_declaration(std::string_view first_word);
    ParticipantDeclaration finish_declaration(std::string name, const SequenceToken& after);
    std::pair<std::string, std::string> read_alias_and_color();
    std::string read_hash_color(const SequenceToken& hash);
    // Looks ahead in the text and leaves the cursor where it is.
    bool at_metadata_block() const noexcept;
    std::string read_metadata_block();
    // The block after a name, then what follows it, into the declaration.
    void read_metadata_declaration(ParticipantDeclaration& declaration, diagram::sequence::ParticipantKind& kind);
    // Works on the raw line and moves no cursor, so a caller that accepts the answer must skip the
    // line itself.
    std::optional<ParticipantDeclaration> read_declaration_from_line(const SequenceToken& name) const;

    void declare_participant(const ParticipantDeclaration& declaration, diagram::sequence::ParticipantKind kind,
                             const SequenceToken& statement, IntroductionMode mode);
    // The pointer leads into the model's participant vector; adding another participant may
    // invalidate it.
    diagram::sequence::ParticipantInfo* ensure_participant(const std::string& name, std::int32_t introduction_line);
    diagram::sequence::ParticipantInfo& new_participant(const std::string& name);

    void read_autonumber_arguments(const SequenceToken& keyword, const diagram::sequence::ArgumentWord* words,
                                   std::size_t count, diagram::sequence::AutonumberDirective& directive);
    void read_activation(const SequenceToken& keyword, bool opens);
    void push_activation(const std::string& name, std::int32_t start, std::int32_t line, std::int32_t order);
    void pop_activation(const std::string& name, std::int32_t end, std::int32_t order);

    NoteHead read_note_head(const SequenceToken& keyword, const SequenceToken& position_word);
    NoteTarget read_note_target(const SequenceToken& keyword, std::string_view word);
    NoteParticipantList read_note_participant_list();
    void add_note(diagram::sequence::NoteInfo note, bool skip_line);

    void warn(const SequenceToken& at, std::string message, ParseErrorKind kind);
    std::string_view line_text(std::int32_t line) const noexcept;
    std::int32_t message_count() const noexcept { return static_cast<std::int32_t>(result.model.messages.size()); }
    // One counter serves notes, dividers, fragments, activations and numbering directives, so
    // items between the same two messages can be put back in source order.
    std::int32_t take_order() noexcept { return next_order++; }

    LineIndex lines_;
    SequenceParseResult result;
    // Name -> index in the model's participants.
    std::unordered_map<std::string, std::size_t> participant_index;
    std::int32_t next_order = 1;  // 0 stands for "not recorded"
    std::vector<text::StatementSpan> placements;
    StatementKeyRecorder keys{&placements};
    CoveredLines covered;
    // Per participant, a stack with the innermost activation last. A name is erased when its stack
    // empties, so a name found here has at least one entry.
    diagram::sequence::OpenActivations open_activations;
    // Source lines of the open activations, pushed and popped in step with open_activations.
    std::unordered_map<std::string, std::vector<std::int32_t>> activation_lines;
    std::vector<OpenFragment> open_fragments;
    std::vector<OpenBox> open_boxes;
    // Raised for each opened box and not lowered when one closes, so numbers are not reused.
    std::int32_t box_count = 0;
};

}  // namespace diagram::parser::sequence
