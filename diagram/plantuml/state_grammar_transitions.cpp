// Lines that begin with a state reference: transitions, a state alone, a
// description line and the link of a floating note.

#include <charconv>

#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/plantuml/state_arrow.hpp"
#include "diagram/statediag/state_tokens.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "state_grammar_context.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml::state_grammar {
namespace {

using parser::statediag::EndpointKind;

bool is_line_end(const Token& token) noexcept {
    return token.kind == TokenKind::Newline || token.kind == TokenKind::End;
}

}  // namespace

// Turns the token back into an offset by pointer difference, so the token must view the same
// buffer as the text: in "A -> B" the arrow token gives offset 2. An empty token, or one pointing
// outside the text, yields a shape that is not found.
StateArrow scan_arrow_at(std::string_view text, const Token& token) noexcept {
    if (token.text.empty() || token.text.data() < text.data() || token.text.data() > text.data() + text.size()) {
        return {};
    }
    return match_state_arrow(text, static_cast<std::size_t>(token.text.data() - text.data()));
}

// Joins a state name and a history token written directly behind it into one endpoint that carries
// the name as its owner. Anything else is returned as endpoint_of gave it, including the empty
// result for a token that is no state.
std::optional<Endpoint> StateGrammar::read_state_reference(const Token& first) {
    std::optional<Endpoint> endpoint = parser::statediag::endpoint_of(first);
    if (!endpoint || endpoint->kind != EndpointKind::Named || tokens_.has_pushed_back()) return endpoint;
    const Token next = parser::statediag::peek_token(lexer_);
    // The two must touch on the same line: a name of 6 characters at column 3 needs the history
    // token at column 9. With a blank between them, the history token is left unread.
    if ((next.kind == TokenKind::History || next.kind == TokenKind::DeepHistory) && next.line == first.line &&
        next.column == first.column + static_cast<std::int32_t>(first.text.size())) {
        next_token();
        return Endpoint{next.kind == TokenKind::History ? EndpointKind::History : EndpointKind::DeepHistory, {},
                        first.text};
    }
    return endpoint;
}

// Accepts a plain arrow, or an "x" or "o" that the lexer read as an identifier in front of one. It
// only peeks until the combination is certain, so an empty result consumes nothing and the caller
// can treat the letter as ordinary text.
std::optional<Token> StateGrammar::read_arrow(const Token& token, ArrowMarks& marks) {
    if (token.kind == TokenKind::Arrow) return token;
    if (token.kind != TokenKind::Identifier || (token.text != "x" && token.text != "o") || tokens_.has_pushed_back()) {
        return std::nullopt;
    }
    const Token next = parser::statediag::peek_token(lexer_);
    if (next.kind != TokenKind::Arrow || next.line != token.line) return std::nullopt;
    const StateArrow shape = scan_arrow_at(text_, next);
    if (!shape.found) return std::nullopt;
    const bool adjacent = next.column == token.column + 1;
    // An "x" counts if it touches an arrow that is not reversed: at column 3 it needs the arrow at
    // column 4. An "o" counts in the opposite case, with a gap before a reversed arrow.
    if (token.text == "x") {
        if (!adjacent || shape.reversed) return std::nullopt;
        marks.cross = true;
    } else {
        if (adjacent || !shape.reversed) return std::nullopt;
        marks.circle = true;
    }
    return next_token();
}

// Reads in order of precedence: the link of a floating note, a transition, a description after a
// colon, and last a state standing alone. The note link is tried first because such a line also
// begins with a name and would otherwise be taken for a state.
void StateGrammar::read_state_line(const Token& first) {
    if (parser::statediag::parse_note_link(tokens_, context_, first)) {
        // The state the note is linked to exists, as one a transition names.
        for (auto note = reading_->notes.rbegin(); note != reading_->notes.rend(); ++note) {
            if (note->alias != first.text) continue;
            if (!note->target.empty() && context_.find_state(note->target) == nullptr) {
                context_.state(note->target, first.line);
                context_.place_in_current_block(note->target, false, first.line);
            }
            break;
        }
        return;
    }
    const std::int32_t line = first.line;
    const std::optional<Endpoint> source = read_state_reference(first);
    if (!source) {
        report_unread_statement(first);
        return;
    }
    const Token next = next_token();
    ArrowMarks marks;
    if (const std::optional<Token> arrow = read_arrow(next, marks)) {
        read_transition(*source, line, marks, *arrow);
        return;
    }
    const std::string id = context_.resolve_endpoint(*source, true, line);
    if (next.kind == TokenKind::Colon && source->kind == EndpointKind::Named) {
        // A description may name the block it is written in; that state must not be placed inside
        // itself.
        if (id != context_.current_scope().id) context_.place_in_current_block(id, true, line);
        add_state_description(id);
        record_line(line, text::escape_leading_marker(id));
        return;
    }
    context_.place_in_current_block(id, false, line);
    record_line(line, text::escape_leading_marker(id));
    if (next.kind == TokenKind::Newline) return;
    if (next.kind == TokenKind::End) {
        // The end token is handed back so that the next read meets it again. A newline needs no
        // such care.
        tokens_.push_back(next);
        return;
    }
    // The state is already placed and recorded by now, so leftover text costs a warning but not
    // the state.
    warn_partially_read(next);
    skip_rest_of_line();
}

// Resolves both ends in the order they are written, then swaps them for a reversed arrow. With "A
// <- B", A is resolved as the target and B as the source, and the stored transition runs from B to
// A. The flag passed to resolve_endpoint matters for a symbol that can mean either start or end.
void StateGrammar::read_transition(const Endpoint& source, std::int32_t line, ArrowMarks marks, const Token& arrow) {
    const StateArrow shape = scan_arrow_at(text_, arrow);
    const bool reversed = shape.found && shape.reversed;
    const Token target_token = next_token();
    const bool has_target = parser::statediag::endpoint_of(target_token).has_value();
    // A start, end or history state exists only through an arrow, so an
    // arrow read in part makes none.
    std::string from;
    if (has_target || source.kind == EndpointKind::Named) {
        from = context_.resolve_endpoint(source, !reversed, line);
        context_.place_in_current_block(from, false, line);
    }
    if (!has_target) {
        if (is_line_end(target_token)) {
            reading_->diagnostics.push_back(
                make_unread_statement_warning(arrow.line, arrow.column, true, line_text(arrow.line)));
            if (target_token.kind == TokenKind::End) tokens_.push_back(target_token);
        } else {
            // The unexpected token goes back first, so that it is still there when the statement
            // is reported and the rest of the line dealt with.
            tokens_.push_back(target_token);
            report_unread_statement(arrow);
        }
        return;
    }
    // Cannot come back empty: endpoint_of already accepted this token, and the reader returns
    // either that endpoint or a history one.
    const std::optional<Endpoint> target = read_state_reference(target_token);
    const std::string to = context_.resolve_endpoint(*target, reversed, line);
    context_.place_in_current_block(to, false, line);

    diagram::statediag::Transition transition;
    transition.from = reversed ? to : from;
    transition.to = reversed ? from : to;
    if (shape.found) {
        EdgeDirectionHint direction = shape.direction;
        // A reversed arrow without a direction word gets a left hint. This comes before the length
        // is computed, since the length depends on the direction as well as on the number of
        // dashes.
        if (shape.reversed && direction == EdgeDirectionHint::None) direction = EdgeDirectionHint::Left;
        transition.direction_hint = direction;
        transition.min_length = link_length_of_arrow(direction, shape.dash_count);
        // Styles on both sides of the direction word add up; the first wins.
        if (!shape.style_before.empty()) transition.style = parse_link_style(shape.style_before);
        if (!shape.style_after.empty()) {
            if (shape.style_before.empty()) {
                transition.style = parse_link_style(shape.style_after);
            } else {
                transition.style.fill_from(parse_link_style(shape.style_after));
            }
        }
    }
    // The mark may come from a separate letter in front of the arrow or from the arrow's own
    // shape; either is enough.
    transition.crossed_source = marks.cross || shape.cross_end;
    transition.circled_target = marks.circle || shape.circle_end;

    Token after = next_token();
    if (after.kind == TokenKind::Bracketed && after.text.starts_with("<<")) {
        // Both pairs of brackets are removed, so "<<go>>" is stored as "go". If the closing pair
        // is missing, the text after the opening one is kept whole.
        std::string_view inner = after.text.substr(2);
        if (inner.ends_with(">>")) inner.remove_suffix(2);
        transition.style.third_text = std::string(inner);
        after = next_token();
    }
    if (after.kind == TokenKind::Colon) {
        transition.label = diagram::plantuml::unescape_line_text(parser::statediag::read_text_to_line_end(lexer_));
    } else if (after.kind == TokenKind::End) {
        tokens_.push_back(after);
    } else if (after.kind != TokenKind::Newline) {
        warn_partially_read(after);
        skip_rest_of_line();
    }
    // The returned index is the number in the statement key, which is why recording has to follow
    // the add. Unread text after the target does not prevent the transition from being kept.
    const std::size_t index = context_.add_transition(std::move(transition), line);
    record_line(line, text::relation_key(util::decimal_text(index)));
}

}  // namespace diagram::parser::plantuml::state_grammar
