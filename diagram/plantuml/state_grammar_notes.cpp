// "note" statements: notes beside a state, floating notes, notes written
// as a quoted text with an alias, and notes on the last transition.

#include <charconv>

#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/statediag/state_statement_readers.hpp"
#include "diagram/statediag/state_tokens.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "state_grammar_context.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml::state_grammar {
namespace {

using parser::statediag::NoteResult;
using parser::statediag::NoteTextConverters;

std::string block_note_text(std::string_view body) {
    std::string text = diagram::plantuml::unescape_tabs(trim_lines_joined(body));
    drop_trailing_line_feeds(text);
    return text;
}

// A text on the note's line, and the body of a block closed by "end note".
const NoteTextConverters kPlantumlNoteDecoders{
    [](std::string_view text) { return diagram::plantuml::unescape_line_text(text); },
    [](std::string_view text) { return block_note_text(text); },
};

// "left" and "right" arrive as keywords, but "top" and "bottom" as plain identifiers, so the two
// pairs are compared through different token fields. An empty result means that the token names no
// side.
std::optional<NoteSide> position_of(const Token& token) noexcept {
    if (token.kind == TokenKind::Keyword && token.keyword == "left") return NoteSide::Left;
    if (token.kind == TokenKind::Keyword && token.keyword == "right") return NoteSide::Right;
    if (token.kind == TokenKind::Identifier && token.text == "top") return NoteSide::Top;
    if (token.kind == TokenKind::Identifier && token.text == "bottom") return NoteSide::Bottom;
    return std::nullopt;
}

bool is_keyword(const Token& token, std::string_view word) noexcept {
    return token.kind == TokenKind::Keyword && token.keyword == word;
}

}  // namespace

// Chooses the form of note from the token after the note word: a side or nothing before "on link",
// "as" for a note with an alias, a text token for a quoted note, and anything else as a positioned
// note. Link notes return early and are recorded by read_link_note; the other forms share the
// recording at the end, which is skipped if parsing failed.
void StateGrammar::read_note_statement(const Token& token) {
    const std::int32_t line = token.line;
    const Token t = next_token();
    NoteResult result;
    const std::optional<NoteSide> position = position_of(t);
    bool on_link = false;
    NoteSide link_position = NoteSide::Floating;
    if (position) {
        // The "on" is only peeked at, so that a plain "note left" keeps its following tokens for
        // the positioned form. Peeking goes straight to the lexer and would look past a token that
        // was pushed back, hence the first test.
        if (!tokens_.has_pushed_back() && is_keyword(parser::statediag::peek_token(lexer_), "on")) {
            next_token();
            on_link = true;
            link_position = *position;
        }
    } else if (is_keyword(t, "on")) {
        on_link = true;
    }
    if (on_link) {
        const Token link = next_token();
        if (is_keyword(link, "link")) {
            read_link_note(link_position, line);
        } else {
            // Put back before reporting, because the token taken in place of "link" may be the
            // line end.
            tokens_.push_back(link);
            report_unread_statement(token);
        }
        return;
    }
    if (is_keyword(t, "as")) {
        result = parser::statediag::parse_alias_note(lexer_, context_, kPlantumlNoteDecoders);
    } else if (!position && parser::statediag::is_note_text_token(t)) {
        result = parser::statediag::parse_quoted_note(lexer_, context_, t, kPlantumlNoteDecoders.single_line);
    } else {
        // Has to be looked up before the parser below consumes the word. It separates a note that
        // names its state from one that relies on what came just before.
        const bool has_of = is_keyword(parser::statediag::peek_token(lexer_), "of");
        parser::statediag::PendingNoteTarget pending;
        // A note without "of" falls back on the most recent state, or on the most recent note if
        // there is one.
        pending.state_id = recent_.id;
        if (recent_.note.ok) pending.anchor = recent_.note.index;
        result = parser::statediag::parse_positioned_note(lexer_, context_, t, kPlantumlNoteDecoders, pending);
        if (!has_of && result.ok) {
            // The note just read replaces the state as the thing last mentioned, so a further note
            // without "of" is offered this note as its anchor.
            recent_.id.clear();
            recent_.note = result;
        }
        // The state a note stands beside exists, as one a transition names.
        if (result.ok && has_of) {
            const std::string target = reading_->notes[result.index].target;
            if (!target.empty() && context_.find_state(target) == nullptr) {
                context_.state(target, line);
                context_.place_in_current_block(target, false, line);
            }
        }
    }
    if (!result.ok) return;
    const std::int32_t last = lexer_.line() > line ? lexer_.line() - 1 : line;
    context_.record_multiline_statement(line, last,
                                        text::escape_leading_marker(diagram::statediag::note_id(result.index)));
}

// Reads an optional colour, then either the text after a colon or a block that starts on the next
// line, and attaches the result to the last transition. Any other token gives a warning, drops the
// rest of the line and attaches nothing.
void StateGrammar::read_link_note(NoteSide position, std::int32_t line) {
    Token t = next_token();
    diagram::statediag::LinkNote note;
    note.position = position;
    if (t.kind == TokenKind::Color) {
        note.color = canonical_inline_style_text(t.text);
        t = next_token();
    }
    std::int32_t last = line;
    if (t.kind == TokenKind::Colon) {
        note.text = diagram::plantuml::unescape_line_text(parser::statediag::read_text_to_line_end(lexer_));
    } else if (t.kind == TokenKind::Newline || t.kind == TokenKind::End) {
        const std::string body = t.kind == TokenKind::End ? std::string() : parser::statediag::note_block_text(lexer_);
        note.text = block_note_text(body);
        // The cursor stands on the line after the block, unless the text
        // ended without a line end.
        const bool ended_mid_line = lexer_.at_end() && !text_.empty() && text_.back() != '\n';
        // The lower bound keeps the range from ending before the line it starts on.
        last = std::max(line, ended_mid_line ? lexer_.line() : lexer_.line() - 1);
    } else {
        warn_partially_read(t);
        skip_rest_of_line();
        return;
    }
    const auto [index, has_link] = context_.last_transition_info();
    if (!context_.attach_link_note(std::move(note), line, last)) {
        // With no transition to take the note, the lines it covered are reported one by one, so a
        // block of three lines gives three warnings.
        for (std::int32_t at = line; at <= last; ++at) {
            const std::string_view text = line_text(at);
            reading_->diagnostics.push_back(
                make_unrecognised_statement_warning(at, parser::statediag::first_text_column(text), text));
        }
        return;
    }
    // Filed under the key of the transition, not under one of its own, so the note's lines belong
    // to the same entry as the arrow. The index must match the one used when the transition was
    // recorded.
    if (has_link) context_.record_multiline_statement(line, last, text::relation_key(util::decimal_text(index)));
}

}  // namespace diagram::parser::plantuml::state_grammar
