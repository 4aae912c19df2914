#pragma once

// Working state of one PlantUML state reading, shared by the statement
// readers of the state_grammar*.cpp files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/plantuml/state_arrow.hpp"
#include "diagram/parser/included_content.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/statediag/state_builder.hpp"
#include "diagram/statediag/state_lexer.hpp"
#include "diagram/statediag/state_model.hpp"
#include "diagram/statediag/state_statement_readers.hpp"
#include "diagram/style/style_definition.hpp"

namespace diagram::parser::plantuml::state_grammar {

using diagram::parser::statediag::Endpoint;
using diagram::parser::statediag::StateCursor;
using diagram::parser::statediag::Token;
using diagram::parser::statediag::TokenKind;
using diagram::parser::statediag::TokenStream;
using diagram::statediag::StateDiagramModel;
using diagram::statediag::StateInfo;

// A class definition read from a directive comment, applied at the end.
struct PendingClassDefinition {
    std::string name;
    StyleDefinition style;
    std::int32_t line = 0;
};

struct PendingClassAssignment {
    std::string state;
    std::string class_name;
};

// A class, style or click statement, applied once every state is read.
struct PendingAttribute {
    enum class Kind : std::uint8_t { Class, Style, Click } kind = Kind::Class;
    std::vector<std::string> targets;
    std::vector<std::string> classes;
    StyleDefinition style;
    std::string url;
    std::string tooltip;
    bool claimed = false;
};

// The last state declared without a body: a positioned note without "of"
// hangs on it.
struct RecentState {
    std::string id;
    parser::statediag::NoteResult note;
};

// The end marks written before an arrow ("x-->", "o <--").
struct ArrowMarks {
    bool cross = false;
    bool circle = false;
};

// An arrow as written, taken apart.
// The state arrow a lexer token of kind Arrow starts.
StateArrow scan_arrow_at(std::string_view text, const Token& token) noexcept;

class StateGrammar {
public:
    StateGrammar(std::string_view text, std::span<const std::int32_t> claims, StateDiagramModel& reading);
    StateGrammar(const StateGrammar&) = delete;
    StateGrammar& operator=(const StateGrammar&) = delete;

    // False when no "@start..." word stands at a line start.
    bool walk_document();

    // Document walk and body.
    bool parse_body();
    void read_composite_body(const std::string& name, bool frame, std::int32_t line);
    void handle_comment(const Token& token, bool report_unterminated);
    void report_unread_statement(const Token& token);
    void report_if_unrecognised(const Token& token, std::size_t first_new);
    bool claim_line(std::int32_t line);
    Token next_token();
    void skip_rest_of_line();
    void add_state_description(const std::string& id);
    void apply_border_spec(StateInfo& state, std::string_view spec, const Token& token);
    void finish();

    // References and transitions.
    void read_state_line(const Token& first);
    std::optional<Endpoint> read_state_reference(const Token& first);
    std::optional<Token> read_arrow(const Token& token, ArrowMarks& marks);
    void read_transition(const Endpoint& source, std::int32_t line, ArrowMarks marks, const Token& arrow);

    // Keyword statements and declarations.
    bool dispatch_state_keyword(const Token& token);
    void read_state_declaration(const Token& token, bool frame);
    bool read_declaration_tail(const std::string& id, bool frame, std::int32_t line);
    void apply_state_stereotypes(const std::string& id, const std::vector<std::string>& texts, const Token& ending);
    void annotate_state(const std::string& id, std::string_view text, std::int32_t line);
    void read_state_style_spec(const std::string& id, std::string_view spec, const Token& token);
    bool apply_state_style_spec(StateInfo& state, const InlineStyleSpec& spec);
    void read_class_statement(std::int32_t line);
    void read_style_statement(std::int32_t line);
    void read_click_statement(std::int32_t line);
    void read_direction_statement(std::int32_t line);
    void read_classdef_statement(std::int32_t line);

    // Notes.
    void read_note_statement(const Token& token);
    void read_link_note(NoteSide position, std::int32_t line);

    // Whole-line statements.
    bool read_line_statement();
    bool read_directive_comment(std::string_view text, std::int32_t line);
    bool read_decoration(std::string_view text, std::int32_t line);
    bool read_kept_setting(std::string_view text, std::int32_t line);
    bool read_title(std::string_view text, std::int32_t line);
    bool read_bang_or_url_line(std::string_view text, std::int32_t line);
    std::string_view document_view() const noexcept;
    // The lines of a brace block this line opens, appended to the
    // statement; their number.
    std::int32_t append_brace_continuation(std::string_view text, std::int32_t line, std::string& statement);

private:
    bool at_line_start() const noexcept;
    std::string_view line_text(std::int32_t line) const noexcept { return context_.line_text(line); }
    // The offset where the line after the cursor's line starts.
    std::size_t next_line_offset() const noexcept;
    // The cursor moves to the start of the line after `line`.
    void skip_lines_through(std::int32_t line);
    void record_line(std::int32_t line, std::string_view key);
    void warn_partially_read(const Token& token);
    void find_body_end(std::int32_t start_line);
    std::int32_t last_content_line() const noexcept { return last_content_line_; }

    std::string_view text_;
    StateDiagramModel* reading_;
    parser::LineClaims claims_;
    StateCursor lexer_;
    TokenStream tokens_;
    diagram::statediag::StateModelBuilder context_;
    std::vector<PendingClassDefinition> class_definitions_;
    std::vector<PendingClassAssignment> class_assignments_;
    std::vector<PendingAttribute> attributes_;
    RecentState recent_;
    bool done_ = false;
    std::size_t body_end_ = 0;
    std::int32_t last_content_line_ = 0;
};

}  // namespace diagram::parser::plantuml::state_grammar
