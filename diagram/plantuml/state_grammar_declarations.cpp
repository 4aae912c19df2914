// Keyword statements: "state" and "frame" declarations with their label,
// colours, border, stereotypes, description and body, and the short
// class, style, click, direction and classdef statements.

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/statediag/state_heads.hpp"
#include "diagram/statediag/state_lexer.hpp"
#include "diagram/statediag/state_tokens.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "state_grammar_context.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml::state_grammar {
namespace {

// Reads the statements that begin with a keyword, which dispatch_state_keyword picks for
// parse_body. A state or frame declaration settles its name and label, enters the state in the
// builder, and leaves colours, borders, stereotypes and the description or body to
// read_declaration_tail. Class, style and click statements are queued as PendingAttribute entries
// for finish, so they may stand ahead of the states they name. The readers share one cursor and
// token stream; a token read too far is pushed back for the next reader.
bool is_name_or_quoted(const Token& token) noexcept {
    return token.kind == TokenKind::Keyword || token.kind == TokenKind::Identifier ||
           token.kind == TokenKind::QuotedString;
}

bool is_line_end(const Token& token) noexcept {
    return token.kind == TokenKind::Newline || token.kind == TokenKind::End;
}

// Each mark is removed on its own, so text with just one of them is accepted. "<<choice>>" gives
// "choice".
std::string_view without_stereotype_marks(std::string_view text) noexcept {
    if (text.starts_with("<<")) text.remove_prefix(2);
    if (text.ends_with(">>")) text.remove_suffix(2);
    return text;
}

// The rest of the line up to a "%%" comment, without a CR.
std::string_view argument_text(StateCursor& cursor) {
    std::string_view rest = cursor.line_rest();
    // Text is cut only at the back, so the view still begins at the cursor. Callers advance by its
    // size and land on the comment, the CR or the line end.
    if (const std::size_t comment = rest.find("%%"); comment != std::string_view::npos) rest = rest.substr(0, comment);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
}

}  // namespace

// False means the keyword has no reader here and nothing more was consumed; parse_body then tries
// the word as a state reference.
bool StateGrammar::dispatch_state_keyword(const Token& token) {
    const std::string_view keyword = token.keyword;
    const std::int32_t line = token.line;
    if (keyword == "state") {
        read_state_declaration(token, false);
    } else if (keyword == "frame") {
        read_state_declaration(token, true);
    } else if (keyword == "class") {
        read_class_statement(line);
    } else if (keyword == "style") {
        read_style_statement(line);
    } else if (keyword == "click") {
        read_click_statement(line);
    } else if (keyword == "note") {
        read_note_statement(token);
    } else if (keyword == "direction") {
        read_direction_statement(line);
    } else if (keyword == "classdef") {
        read_classdef_statement(line);
    } else {
        return false;
    }
    return true;
}

void StateGrammar::read_state_declaration(const Token& token, bool frame) {
    const std::int32_t line = token.line;
    const Token first = next_token();
    // Keywords are accepted as names, so "state note" declares a state called note.
    if (!is_name_or_quoted(first)) {
        report_unread_statement(first);
        return;
    }
    std::string name(first.text);
    std::string label;
    Token t = next_token();
    if (t.kind == TokenKind::Keyword && t.keyword == "as") {
        const Token other = next_token();
        // Both orders give the same result. In "state L as "Long name"" the quoted text is the
        // label and L stays the name; in "state "Long name" as L" the first text moves to the
        // label and L becomes the name.
        if (other.kind == TokenKind::QuotedString) {
            label = std::string(other.text);
        } else if (other.kind == TokenKind::Keyword || other.kind == TokenKind::Identifier) {
            label = std::move(name);
            name = std::string(other.text);
        } else {
            report_unread_statement(other);
            return;
        }
        // From here t is the first token behind the name part, with or without "as".
        t = next_token();
    }
    const std::string id = context_.resolve_qualified_name(name, line, true);
    StateInfo& state = context_.state(id, line);
    state.declared = true;
    // A repeated declaration without a label leaves the earlier label in place.
    if (!label.empty()) state.label = diagram::plantuml::unescape_line_text(label);
    if (frame) state.framed = true;
    context_.place_in_current_block(id, true, line);
    record_line(line, text::escape_leading_marker(id));
    // The token already read ahead belongs to the tail, which has to see it first.
    tokens_.push_back(t);
    const bool opened = read_declaration_tail(id, frame, line);
    // A declaration that opened a body does not become the recent state. Otherwise the note result
    // is reset along with the id, so a note from an earlier state does not carry over.
    if (!opened) recent_ = RecentState{id, {}};
}

// Accepts colours, line styles and stereotypes in any order until another token ends the run.
// Returns true only if a body was read.
bool StateGrammar::read_declaration_tail(const std::string& id, bool frame, std::int32_t line) {
    std::vector<std::string> stereotypes;
    while (true) {
        const Token token = next_token();
        if (token.kind == TokenKind::Color) {
            read_state_style_spec(id, token.text, token);
            continue;
        }
        if (token.kind == TokenKind::LineStyle) {
            apply_border_spec(context_.state(id, 0), token.text, token);
            continue;
        }
        if (token.kind == TokenKind::Bracketed && token.text.starts_with("<<")) {
            stereotypes.emplace_back(without_stereotype_marks(token.text));
            continue;
        }
        // Stereotypes wait until the run ends, so a colour inside one is applied after a plain
        // colour on the same line. They must also come before the body is opened: annotate_state
        // refuses a state that is already a composite, and would otherwise object to this line's
        // own brace.
        if (!stereotypes.empty()) apply_state_stereotypes(id, stereotypes, token);
        switch (token.kind) {
            case TokenKind::Newline: return false;
            // The end goes back to the stream, so that parse_body meets it and finishes the
            // document.
            case TokenKind::End: tokens_.push_back(token); return false;
            case TokenKind::Colon: add_state_description(id); return false;
            case TokenKind::OpenBrace: read_composite_body(id, frame, line); return true;
            default:
                // The state and what was read so far are kept; just the remainder of the line is
                // given up.
                warn_partially_read(token);
                skip_rest_of_line();
                return false;
        }
    }
}

void StateGrammar::apply_state_stereotypes(const std::string& id, const std::vector<std::string>& texts,
                                           const Token& ending) {
    std::vector<std::string> kept;
    for (const std::string& text : texts) {
        StateInfo& state = context_.state(id, 0);
        // The longest prefix is tested first, because "###" also starts with "##" and "#".
        // "###red" sets the text colour to red, "##" leads to a border spec and a single "#" to a
        // style spec.
        if (text.size() >= 3 && text.starts_with("###")) {
            InlineStyleSpec spec;
            spec.text = text.substr(3);
            if (spec.text.empty() || !apply_state_style_spec(state, spec)) warn_partially_read(ending);
        } else if (text.starts_with("##")) {
            apply_border_spec(state, text, ending);
        } else if (text.starts_with('#')) {
            read_state_style_spec(id, text, ending);
        } else {
            kept.push_back(text);
        }
    }
    if (kept.empty()) return;
    // The first plain stereotype decides the kind, and the others are stored as extras. From
    // "choice", "a" and "b", choice goes to annotate_state while a and b go to stereotypes.
    annotate_state(id, kept.front(), ending.line);
    StateInfo& state = context_.state(id, 0);
    // Replaces the earlier extras, so a single plain stereotype leaves the list empty.
    state.stereotypes.assign(kept.begin() + 1, kept.end());
}

void StateGrammar::annotate_state(const std::string& id, std::string_view text, std::int32_t line) {
    // A state counts as compound if it has a composite or if its body is the block being read. The
    // scope is asked for only inside a block. On a conflict the error is recorded and stereotype
    // and kind keep their former values.
    if (context_.has_composite(id) || (!context_.at_root() && context_.current_scope().id == id)) {
        ParseError error;
        error.line = line;
        error.column = 0;
        error.end_line = 0;
        error.severity = Severity::Error;
        error.kind = ParseErrorKind::Syntax;
        error.message = "State '" + id + "' declared as compound and annotation (<<" + std::string(text) +
                        ">>) simultaneously";
        reading_->diagnostics.push_back(std::move(error));
        return;
    }
    StateInfo& state = context_.state(id, 0);
    state.stereotype = std::string(text);
    state.kind = parser::statediag::stereotype_kind(text, parser::statediag::StateLexMode::PlantUml);
}

void StateGrammar::read_state_style_spec(const std::string& id, std::string_view spec, const Token& token) {
    if (!apply_state_style_spec(context_.state(id, 0), parse_inline_style_spec(spec))) warn_partially_read(token);
}

// Empty parts of the spec leave the state's values alone, so several specs can add up. False means
// that extras were left over; the known parts have been applied even then.
bool StateGrammar::apply_state_style_spec(StateInfo& state, const InlineStyleSpec& spec) {
    if (!spec.color.empty()) state.fill = canonical_fill_text(spec.color);
    // Runs after the plain colour and writes the same field, so the background colour wins when
    // both are given.
    if (!spec.back.empty()) state.fill = canonical_fill_text(spec.back);
    if (!spec.line.empty()) state.stroke = parse_inline_color_spec(ensure_hash_prefix(spec.line));
    const LineStroke stroke = line_style_stroke(spec.line_style);
    // Other dash values keep the pattern set earlier, in contrast to apply_border_spec, which
    // falls back to solid.
    if (stroke.dash == 1) state.stroke_pattern = model::StrokePattern::Dashed;
    if (stroke.dash == 2) state.stroke_pattern = model::StrokePattern::Dotted;
    if (stroke.bold) state.border_bold = true;
    if (!spec.text.empty()) {
        // The style is created on demand, and an existing one keeps its other values.
        if (!state.style) state.style.emplace();
        state.style->color = canonical_color_lower(spec.text);
    }
    return spec.extras.empty();
}

void StateGrammar::read_class_statement(std::int32_t line) {
    lexer_.skip_spacing();
    const std::string_view rest = argument_text(lexer_);
    const auto args = diagram::statediag::split_class_arguments(rest);
    // Moves past the arguments before they are checked, so that both the error path and the normal
    // path have just the comment or line end left to skip.
    lexer_.advance_by(rest.size());
    if (!args || args->words.empty() || args->ids.empty()) {
        reading_->diagnostics.push_back(make_unrecognised_statement_warning(
            line, parser::statediag::first_text_column(line_text(line)), line_text(line)));
        skip_rest_of_line();
        return;
    }
    PendingAttribute attribute;
    attribute.kind = PendingAttribute::Kind::Class;
    // A claimed line is listed by claim_line and gets no statement key of its own.
    attribute.claimed = claim_line(line);
    attribute.targets = args->ids;
    attribute.classes = args->words;
    // The key is made from the first target and the first class, which the check above guarantees
    // to exist. It has to be recorded before the attribute is moved into the queue.
    if (!attribute.claimed) record_line(line, text::class_key(attribute.targets.front(), attribute.classes.front()));
    attributes_.push_back(std::move(attribute));
    skip_rest_of_line();
}

void StateGrammar::read_style_statement(std::int32_t line) {
    lexer_.skip_spacing();
    const std::string_view rest = argument_text(lexer_);
    const auto args = diagram::statediag::split_style_arguments(rest);
    lexer_.advance_by(rest.size());
    // Only the targets are required; a statement without declarations is still queued.
    if (!args || args->ids.empty()) {
        reading_->diagnostics.push_back(make_unrecognised_statement_warning(
            line, parser::statediag::first_text_column(line_text(line)), line_text(line)));
        skip_rest_of_line();
        return;
    }
    PendingAttribute attribute;
    attribute.kind = PendingAttribute::Kind::Style;
    attribute.claimed = claim_line(line);
    attribute.targets = args->ids;
    attribute.style = diagram::parse_style_declarations(args->rest);
    if (!attribute.claimed) record_line(line, text::style_key(attribute.targets.front()));
    attributes_.push_back(std::move(attribute));
    skip_rest_of_line();
}

void StateGrammar::read_click_statement(std::int32_t line) {
    std::optional<parser::statediag::ClickStatement> click = parser::statediag::read_click_statement(lexer_, context_);
    // Without a result nothing is queued and no key is recorded.
    if (!click) return;
    PendingAttribute attribute;
    attribute.kind = PendingAttribute::Kind::Click;
    // The id is copied, because the key below still needs it, while address and tooltip can be
    // moved.
    attribute.targets = {click->state_id};
    attribute.url = std::move(click->url);
    attribute.tooltip = std::move(click->tooltip);
    record_line(line, text::click_key(click->state_id));
    attributes_.push_back(std::move(attribute));
}

void StateGrammar::read_direction_statement(std::int32_t line) {
    const Token word = next_token();
    if (is_line_end(word)) {
        // A bare "direction" is passed over without a diagnostic. An end token goes back so that
        // parse_body can stop on it; a newline is simply used up.
        if (word.kind == TokenKind::End) tokens_.push_back(word);
        return;
    }
    const std::string_view text = word.text;
    std::optional<Direction> direction;
    // TB and TD mean the same direction, and letter case does not matter.
    if (iequals_ascii(text, "TB") || iequals_ascii(text, "TD")) direction = Direction::top_bottom;
    if (iequals_ascii(text, "BT")) direction = Direction::bottom_top;
    if (iequals_ascii(text, "LR")) direction = Direction::left_right;
    if (iequals_ascii(text, "RL")) direction = Direction::right_left;
    if (direction) {
        context_.set_direction(*direction);
        // Only a direction at the root gets the "@direction" key; one inside a block is set and
        // its line noted as read.
        if (context_.at_root()) record_line(line, "@direction");
        context_.note_read_line(line);
        skip_rest_of_line();
        return;
    }
    // The word goes back first, so that the skip in report_unread_statement starts from it while
    // the warning still points at its column.
    tokens_.push_back(word);
    report_unread_statement(word);
}

void StateGrammar::read_classdef_statement(std::int32_t line) {
    // The builder reads to the line end itself.
    parser::statediag::parse_class_def_statement(lexer_, context_, line);
}

}  // namespace diagram::parser::plantuml::state_grammar
