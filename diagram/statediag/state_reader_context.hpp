#pragma once

// Working state of one Mermaid state read, shared by the statement readers
// of state_reader.cpp, state_statements.cpp, state_notes.cpp and
// state_class_lines.cpp.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagram/parser/parse_error.hpp"
#include "diagram/statediag/state_builder.hpp"
#include "diagram/statediag/state_lexer.hpp"
#include "diagram/statediag/state_model.hpp"
#include "diagram/statediag/state_tokens.hpp"
#include "diagram/style/style_definition.hpp"

namespace diagram::parser::statediag::reading {

using diagram::statediag::StateDiagramModel;
using diagram::statediag::StateInfo;
using diagram::statediag::StateModelBuilder;

// The first description of a state as written.
struct DescriptionRecord {
    std::string raw;
    std::int32_t line = 0;
    bool round_trips = true;
};

enum class AttributeKind : std::uint8_t { Class = 0, Style = 1, Click = 2 };

// A class, style or click statement, kept until every state it names exists.
struct StateAttributeRecord {
    AttributeKind kind = AttributeKind::Class;
    std::int32_t line = 0;
    bool claimed = false;  // the caller claims the line: included fields
    std::vector<std::string> targets;
    std::vector<std::string> classes;
    StyleDefinition style;
    std::string click_state;
    std::string click_action;
    std::string click_tooltip;
    bool recorded = false;  // a key was recorded or a target was found
};

class ParseContext {
public:
    ParseContext(StateModelBuilder& builder, StateCursor& lexer, std::span<const std::int32_t> line_claims);

    // Statements until the end of the text (true) or a closing brace (false).
    bool parse_block();
    // The applying of class, style and click statements kept for later.
    void apply_deferred();
    // Descriptions settled once composites are known.
    void settle_labels();

    void warn(std::int32_t line, ParseErrorKind kind, std::string_view message);

private:
    void dispatch_keyword(const Token& token);
    void parse_state_reference(const Token& token);
    void parse_accessibility(const Token& token);
    void parse_class_def(const Token& token);
    void parse_direction(Direction direction, bool whole_line, std::int32_t line);
    void parse_composite_body(const std::string& name, std::int32_t line);

    void parse_state_statement(const Token& token);
    void set_state_description(const std::string& name, std::string_view raw, std::int32_t creation_line,
                               std::int32_t line);
    void append_more_description(StateInfo& state, std::string_view raw);

    void parse_state_or_transition(const Endpoint& endpoint, const Token& first);
    void parse_transition(const Endpoint& first, std::optional<std::string> source, const Token& arrow,
                          std::int32_t line);
    Token read_class_shorthand(const std::string& id, Token token);

    void parse_note_statement(std::int32_t line);

    void parse_class_statement(std::int32_t line);
    void parse_style_statement(std::int32_t line);
    void parse_click_statement(std::int32_t line);
    void apply_state_attribute(StateAttributeRecord record);
    bool apply_to_state(StateAttributeRecord& record, const std::string& name, bool deferred_pass);

    // The next token of the stream that is not a comment; comments are kept.
    Token next_significant();
    // The same, read from the lexer past any pushed-back token.
    Token next_raw_significant();
    void push_back_unless_line_end(const Token& token);
    // finish_statement, unless the token already ended the line.
    void finish_line(const Token& last);
    std::string_view line_text(std::int32_t line) const noexcept { return builder_->line_text(line); }
    void record_line(std::int32_t line, const std::string& key);
    bool is_claimed(std::int32_t line) const noexcept;

    StateModelBuilder* builder_;
    StateCursor* lexer_;
    TokenStream tokens_;
    StateDiagramModel* model_;
    std::span<const std::int32_t> line_claims_;
    std::unordered_set<std::string> described_;
    std::unordered_map<std::string, DescriptionRecord> descriptions_;
    std::vector<StateAttributeRecord> deferred_;
    std::unordered_set<std::string> styled_;
    std::unordered_set<std::string> clicked_;
};

}  // namespace diagram::parser::statediag::reading
