// The entry of the PlantUML state grammar: the document frame, the body
// walk, comments, the warnings for unread statements and the finishing step.

#include "diagram/plantuml/state_grammar.hpp"

#include <algorithm>
#include <array>
#include <mutex>

#include "diagram/parser/line_index.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/preprocess.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/plantuml/class_markers.hpp"
#include "diagram/plantuml/state_markers.hpp"
#include "diagram/statediag/state_tokens.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/trivia.hpp"
#include "state_grammar_context.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml::state_grammar {
namespace {

using diagram::parser::statediag::StateLexMode;

// Turns PlantUML state diagram text into a StateDiagramModel. parse_state_diagram sets up a
// StateGrammar, whose walk_document looks for the start marker and hands over to parse_body; that
// loop tries whole-line statements first, then reads tokens, and recurses through
// read_composite_body for nested blocks. The statement readers share one cursor, one token stream
// with pushed-back tokens and one model builder, so each must leave the cursor where the next read
// should begin. Class, style and click statements are queued and applied by finish, once the
// builder has finished.
diagram::statediag::StateBuilderOptions plantuml_options() {
    diagram::statediag::StateBuilderOptions options;
    options.explicit_placement_mode = true;
    options.drop_empty_composites = true;
    options.nesting_separator = ".";
    return options;
}

// Line comments the grammar reads itself or the writer writes again.
bool is_marker_comment(std::string_view body) {
    namespace pu = diagram::plantuml;
    // Each marker is compared without its first character, so body has to start just after that
    // character. A marker must not be empty, because substr(1) would throw on it.
    for (std::string_view marker : {pu::kStateClassDefMarker, pu::kStateClassMarker, pu::kStateClickMarker,
                                    pu::kClassDefMarker, pu::kClassMarker}) {
        if (body.starts_with(marker.substr(1))) return true;
    }
    return parse_diagram_directive(body).has_value();
}

bool is_line_end(const Token& token) noexcept {
    return token.kind == TokenKind::Newline || token.kind == TokenKind::End;
}

}  // namespace

// The text is held as a view and the model by pointer, so both must outlive the grammar. tokens_
// is built from lexer_, which therefore has to stay declared ahead of it in the class.
StateGrammar::StateGrammar(std::string_view text, std::span<const std::int32_t> claims, StateDiagramModel& reading)
    : text_(text),
      reading_(&reading),
      claims_(claims),
      lexer_(text, StateLexMode::PlantUml),
      tokens_(lexer_),
      context_(reading, text, plantuml_options()),
      last_content_line_(diagram::parser::plantuml::last_content_line(parser::LineIndex(text))) {}

Token StateGrammar::next_token() { return tokens_.next(); }

void StateGrammar::skip_rest_of_line() { parser::statediag::finish_statement(tokens_, context_); }

// Steps back from the cursor over blanks, tabs and CRs until a newline or the start of the text.
// In "a\n  b" with the cursor at offset 4, it passes two blanks, meets the newline at offset 1 and
// answers true.
bool StateGrammar::at_line_start() const noexcept {
    const std::size_t pos = lexer_.position();
    std::size_t at = pos;
    while (at > 0) {
        const char c = text_[at - 1];
        if (c == '\n') return true;
        if (c != ' ' && c != '\t' && c != '\r') return false;
        --at;
    }
    return true;
}

// On a last line without a newline the result is the text size, which callers can use as an end
// offset.
std::size_t StateGrammar::next_line_offset() const noexcept {
    const std::size_t feed = text_.find('\n', lexer_.position());
    return feed == std::string_view::npos ? text_.size() : feed + 1;
}

void StateGrammar::skip_lines_through(std::int32_t line) {
    // Each turn moves past one newline or to the end of the text, so the loop also stops when line
    // lies beyond the last line.
    while (!lexer_.at_end() && lexer_.line() <= line) {
        const std::size_t feed = text_.find('\n', lexer_.position());
        const std::size_t target = feed == std::string_view::npos ? text_.size() : feed + 1;
        lexer_.advance_by(target - lexer_.position());
    }
}

void StateGrammar::record_line(std::int32_t line, std::string_view key) {
    context_.record_statement(line, line, key, false);
}

void StateGrammar::warn_partially_read(const Token& token) {
    reading_->diagnostics.push_back(make_partially_read_warning(token.line, token.column, line_text(token.line)));
}

// A claimed line is added to included_lines on each successful call, so a statement should ask
// once and keep the answer.
bool StateGrammar::claim_line(std::int32_t line) {
    if (!claims_.is_claimed(line)) return false;
    reading_->included_lines.push_back(line);
    return true;
}

// Sets body_end_ to the offset of the first line after start_line that begins with "@end" behind
// optional blanks, or to the text size when there is none. For "@startuml\nA\n@enduml" and
// start_line 1, the third line starts at offset 12, so body_end_ becomes 12.
void StateGrammar::find_body_end(std::int32_t start_line) {
    body_end_ = text_.size();
    std::size_t at = 0;
    std::int32_t line = 1;
    while (at < text_.size()) {
        std::size_t feed = text_.find('\n', at);
        // A last line without a newline ends at the text size; the step to feed + 1 below then
        // leaves the loop.
        if (feed == std::string_view::npos) feed = text_.size();
        if (line > start_line) {
            const std::string_view rest = text_.substr(at, feed - at);
            const std::size_t lead = rest.find_first_not_of(" \t\r\n");
            if (lead != std::string_view::npos && rest.substr(lead).size() >= 4 && rest.substr(lead).starts_with("@end")) {
                body_end_ = at;
                return;
            }
        }
        at = feed + 1;
        ++line;
    }
}

// The view runs from offset 0, so it includes text ahead of the start marker. Until find_body_end
// has run, body_end_ is 0 and the view is empty.
std::string_view StateGrammar::document_view() const noexcept {
    return text_.substr(0, std::min(body_end_, text_.size()));
}

bool StateGrammar::walk_document() {
    std::int32_t start_line = 0;
    // Lines count from 1, so 0 can stand for "no start marker yet". Comments ahead of the marker
    // are kept, while other tokens there are dropped.
    while (start_line == 0) {
        const Token token = next_token();
        switch (token.kind) {
            case TokenKind::Comment: handle_comment(token, false); break;
            case TokenKind::End: return false;
            case TokenKind::DiagramMarker:
                if (token.text.size() > 5 && token.text.starts_with("@start")) start_line = token.line;
                break;
            default: break;
        }
    }
    record_line(start_line, "@prologue");
    // Has to run before the body is parsed, because document_view depends on body_end_.
    find_body_end(start_line);
    parse_body();
    // Behind the end marker just comments are still collected. An unterminated one is not reported
    // here, unlike inside the body.
    while (true) {
        const Token token = next_token();
        if (token.kind == TokenKind::End) break;
        if (token.kind == TokenKind::Comment) handle_comment(token, false);
    }
    context_.finish();
    // Queued attributes look their states up at this point, so the whole body must have been read
    // before.
    finish();
    // The last kept setting text that sets the edge label style decides.
    reading_->edge_labels_as_nodes = false;
    for (const std::string& directive : reading_->directives) {
        const std::vector<std::string_view> values =
            diagram::plantuml::find_skinparam_values(directive, "stateDiagramEdgeLabelStyle");
        // Within one directive the last value counts too. A value other than "node", compared
        // without regard to ASCII case, sets the flag back to false.
        if (!values.empty()) reading_->edge_labels_as_nodes = iequals_ascii(values.back(), "node");
    }
    // The builder's finish left the statement keys in one stable sort by
    // first line; nothing is recorded after it.
    return true;
}

// Returns false when a "}" closed this body and true when the text or the frame ended. done_ is
// shared by the nested calls, so an end met in an inner body also stops the loops around it.
bool StateGrammar::parse_body() {
    if (done_) return true;
    while (!done_) {
        // A pushed-back token means the cursor is already past something not yet handled, so a
        // whole-line read from there would skip it.
        if (!tokens_.has_pushed_back() && at_line_start() && read_line_statement()) continue;
        const Token token = next_token();
        const auto guard = context_.line_owner_guard(token.line);
        switch (token.kind) {
            case TokenKind::Keyword:
                // A keyword can also serve as a state name. The kind of the token after it
                // decides, and in that case the word goes to the state reference path below.
                if (parser::statediag::continues_state_statement(token, tokens_.peek_kind())) break;
                if (dispatch_state_keyword(token)) continue;
                break;
            case TokenKind::CloseBrace:
                // Inside a block the brace ends this call, and read_composite_body closes the
                // composite. At the root there is nothing to close, so the brace is reported and
                // reading goes on.
                if (!context_.at_root()) {
                    context_.close_block_line(token.line);
                    return false;
                }
                reading_->diagnostics.push_back(
                    make_unmatched_delimiter_warning(token.line, token.column, line_text(token.line)));
                continue;
            case TokenKind::DoubleDash:
            case TokenKind::DoubleBar: {
                context_.start_region(token.kind == TokenKind::DoubleDash ? diagram::statediag::RegionAxis::Stacked
                                                                           : diagram::statediag::RegionAxis::SideBySide);
                // The key is asked for after start_region, so that it belongs to the region just
                // begun. An empty key is not recorded.
                const std::string key = context_.current_region_key();
                if (!key.empty()) record_line(token.line, key);
                skip_rest_of_line();
                continue;
            }
            case TokenKind::Comment: handle_comment(token, true); continue;
            case TokenKind::Newline: continue;
            case TokenKind::End: done_ = true; return true;
            case TokenKind::DiagramMarker:
                // Another start marker inside the body is marked as read and otherwise ignored, so
                // it opens no second document.
                if (token.text.size() > 5 && token.text.starts_with("@start")) {
                    context_.note_read_line(token.line);
                    continue;
                }
                if (token.text.size() >= 4 && token.text.starts_with("@end")) {
                    done_ = true;
                    context_.record_statement(token.line, token.line, "@epilogue", true);
                    return true;
                }
                break;
            default: break;
        }
        // Read as a state reference.
        if (parser::statediag::endpoint_of(token)) {
            // Remembers where this statement's own diagnostics begin, so that
            // report_if_unrecognised does not count older ones.
            const std::size_t first_new = reading_->diagnostics.size();
            read_state_line(token);
            report_if_unrecognised(token, first_new);
        } else {
            report_unread_statement(token);
        }
    }
    return true;
}

// Calls parse_body, which calls back here for inner blocks, so brace depth is also call depth.
// enter_block and leave_block must stay paired around that call. ended is true when the document
// stopped before the closing brace.
void StateGrammar::read_composite_body(const std::string& name, bool frame, std::int32_t line) {
    // A body refused for depth is still read to its own "}", so that brace
    // closes it and not the body around it; its states stand in the
    // innermost body that was opened.
    context_.open_composite(name, frame ? 1 : 0, line);
    lexer_.enter_block();
    const bool ended = parse_body();
    lexer_.leave_block();
    context_.close_composite(ended);
}

void StateGrammar::handle_comment(const Token& token, bool report_unterminated) {
    if (token.block_comment) {
        if (token.unterminated) {
            if (report_unterminated) {
                // The warning covers the lines up to the last one with content; the maximum keeps
                // its end from falling before the line where the comment opens.
                reading_->diagnostics.push_back(make_swallowed_block_warning(
                    token.line, std::max(token.line, last_content_line()), "unterminated block comment",
                    line_text(token.line)));
            }
            return;
        }
        std::string_view body = token.text;
        if (body.starts_with("/'")) body.remove_prefix(2);
        if (body.ends_with("'/")) body.remove_suffix(2);
        for (text::TriviaLine& line : text::split_trivia_lines(token.line, body)) {
            reading_->comments.push_back(std::move(line));
        }
        return;
    }
    // A marker comment is dropped here, so that it is not also kept as an ordinary comment.
    if (is_marker_comment(token.text)) return;
    context_.record_comment(token, StateLexMode::PlantUml);
}

void StateGrammar::report_unread_statement(const Token& token) {
    reading_->diagnostics.push_back(
        make_unread_statement_warning(token.line, token.column, true, line_text(token.line)));
    // When the token is itself the line end, skipping again would swallow the following line.
    if (!is_line_end(token)) skip_rest_of_line();
}

// Adds a warning only if the line has left no other trace: it is not accounted for by the builder,
// not claimed, and has no diagnostic at index first_new or later.
void StateGrammar::report_if_unrecognised(const Token& token, std::size_t first_new) {
    const std::int32_t line = token.line;
    if (context_.is_line_accounted(line) || claims_.is_claimed(line)) return;
    for (std::size_t i = first_new; i < reading_->diagnostics.size(); ++i) {
        if (reading_->diagnostics[i].line == line) return;
    }
    reading_->diagnostics.push_back(make_unrecognised_statement_warning(line, token.column, line_text(line)));
}

// Reads straight from the cursor, so the colon must be the last token taken. Repeated descriptions
// are joined by newlines: "one" followed by "two" is stored as "one\ntwo".
void StateGrammar::add_state_description(const std::string& id) {
    const std::string raw = parser::statediag::read_text_to_line_end(lexer_);
    std::string decoded = diagram::plantuml::unescape_line_text(raw);
    StateInfo& state = context_.state(id, 0);
    state.declared = true;
    if (!state.description.empty()) state.description += '\n';
    state.description += decoded;
}

// Overwrites colour, pattern and boldness together, so a spec without a line style resets the
// pattern to solid. Unknown items raise a warning, but the parts that were understood still apply.
void StateGrammar::apply_border_spec(StateInfo& state, std::string_view spec, const Token& token) {
    const diagram::plantuml::StateBorderSpec border = parse_state_border_spec(spec);
    state.stroke = border.color;
    state.stroke_pattern = border.line == 1   ? model::StrokePattern::Dashed
                           : border.line == 2 ? model::StrokePattern::Dotted
                                              : model::StrokePattern::Solid;
    state.border_bold = border.bold;
    if (!border.unknown_items.empty()) warn_partially_read(token);
}

void StateGrammar::finish() {
    for (PendingClassDefinition& definition : class_definitions_) {
        // A definition already in the model wins, and among queued definitions of one name the
        // first wins.
        if (reading_->class_defs.contains(definition.name)) continue;
        diagram::statediag::ClassDef def;
        def.name = definition.name;
        // The style is moved out of the queue, so finish is meant to run once.
        def.style = std::move(definition.style);
        def.line = definition.line;
        reading_->class_defs.emplace(definition.name, std::move(def));
    }
    for (const PendingAttribute& attribute : attributes_) {
        for (const std::string& target : attribute.targets) {
            StateInfo* state = context_.find_state(target);
            // An attribute creates no state; a target that cannot be found is passed over.
            if (state == nullptr) continue;
            switch (attribute.kind) {
                case PendingAttribute::Kind::Class: {
                    // Classes from claimed lines go to a separate list, so that they stay apart
                    // from those written in the diagram itself. Statements add up in the order
                    // they were read.
                    auto& classes = attribute.claimed ? state->included_css_classes : state->css_classes;
                    classes.insert(classes.end(), attribute.classes.begin(), attribute.classes.end());
                    break;
                }
                // A later style statement replaces an earlier one for the same state and the same
                // claimed setting; the two styles are not merged. Click values below are replaced
                // likewise.
                case PendingAttribute::Kind::Style:
                    (attribute.claimed ? state->included_style : state->style) = attribute.style;
                    break;
                case PendingAttribute::Kind::Click:
                    state->link_url = attribute.url;
                    state->link_tooltip = attribute.tooltip;
                    break;
            }
        }
    }
    for (const PendingClassAssignment& assignment : class_assignments_) {
        StateInfo* state = context_.find_state(assignment.state);
        if (state == nullptr) continue;
        // These assignments come after the class statements, so a class already given by one of
        // those is not added twice.
        if (std::find(state->css_classes.begin(), state->css_classes.end(), assignment.class_name) ==
            state->css_classes.end()) {
            state->css_classes.push_back(assignment.class_name);
        }
    }
}

StateDiagramModel parse_state_diagram(std::string_view text, std::span<const std::int32_t> claims) {
    StateDiagramModel reading;
    {
        // The inner scope destroys the grammar, which points at reading, before the model is
        // worked on further and returned.
        StateGrammar grammar(text, claims, reading);
        if (!grammar.walk_document()) {
            // A fresh model is returned, so comments and diagnostics gathered while looking for
            // the marker are discarded.
            StateDiagramModel empty;
            ParseError error;
            error.line = 0;
            error.column = 0;
            error.end_line = 0;
            error.severity = Severity::Error;
            error.kind = ParseErrorKind::Syntax;
            error.message = "missing @startuml";
            empty.diagnostics.push_back(std::move(error));
            return empty;
        }
    }
    preprocess_lines(text, reading.diagnostics);
    // The number of states is final only now, and each note receives the same total.
    for (diagram::statediag::StateNote& note : reading.notes) note.state_count = reading.states.size();
    return reading;
}

std::span<const std::string_view> statement_keywords() {
    // Built once on first use and kept for the life of the program, so the returned span stays
    // valid. Repeated words would be dropped, with the first place kept.
    static const std::vector<std::string_view> words = [] {
        const std::array<std::string_view, 18> all{
            "skinparam", "hide", "show", "!theme", "!pragma", "!option", "allowmixing", "sprite", "!include",
            "header", "footer", "caption", "legend", "title", "url", "json", "mainframe", "scale",
        };
        std::vector<std::string_view> unique;
        for (std::string_view word : all) {
            if (std::find(unique.begin(), unique.end(), word) == unique.end()) unique.push_back(word);
        }
        return unique;
    }();
    return words;
}

// Trims line by line and keeps the line count. " a \n b" gives "a\nb", or " a\n b" when leading
// blanks are kept.
std::string join_trimmed_lines(std::string_view text, bool keep_leading_blanks) {
    std::string out;
    std::size_t at = 0;
    bool first = true;
    // The comparison includes the text size, so that a trailing newline still yields its empty
    // last line: "a\n" stays "a\n". Empty text gives one empty piece and so an empty result.
    while (at <= text.size()) {
        const std::size_t feed = std::min(text.find('\n', at), text.size());
        const std::string_view piece = text.substr(at, feed - at);
        if (!first) out += '\n';
        out += keep_leading_blanks ? util::trim_ascii_right(piece) : util::trim_ascii(piece);
        first = false;
        at = feed + 1;
    }
    return out;
}

std::string trim_lines_joined(std::string_view text) { return join_trimmed_lines(text, false); }

}  // namespace diagram::parser::plantuml::state_grammar
