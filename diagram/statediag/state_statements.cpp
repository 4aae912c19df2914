// The statement loop of the Mermaid state reader: dispatch by first token,
// the short statements, `state` statements, state references, descriptions
// and transitions.

#include <algorithm>
#include <charconv>

#include "diagram/parser/cursor.hpp"
#include "diagram/mermaid/markdown_label_canonical.hpp"
#include "diagram/mermaid/statement_text.hpp"
#include "diagram/statediag/state_heads.hpp"
#include "diagram/statediag/state_statement_readers.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "state_reader_context.hpp"

namespace diagram::parser::statediag::reading {
namespace {

// The end of the text counts as a line end too, since the last statement may have no line feed
// after it.
bool is_line_end(const Token& token) noexcept {
    return token.kind == TokenKind::Newline || token.kind == TokenKind::End;
}

std::string decimal(std::size_t n) {
    // The digits of a 64-bit `size_t` number at most 20, so 24 bytes suffice and the error code
    // needs no check. `to_chars` writes no terminator, so the length comes from the returned
    // pointer.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}

// The rest of the line without a carriage return before its line feed.
std::string_view rest_without_cr(std::string_view rest) noexcept {
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
}

// The rest of a `state` line before a "%%" comment (one inside the quotes of
// a description belongs to it), so the comment is kept, not read as a name.
std::string_view without_comment(std::string_view rest) noexcept {
    // The search for "%%" starts at the closing quote. In `"50%% done" as A %% note` that quote is
    // at 10, so the match is the "%%" at 17 and not the one at 3. With no closing quote the search
    // starts at the end, finds nothing and keeps the whole rest.
    std::size_t from = 0;
    if (rest.starts_with('"')) {
        const std::size_t close = rest.find('"', 1);
        from = close == std::string_view::npos ? rest.size() : close;
    }
    const std::size_t comment = rest.find("%%", from);
    return comment == std::string_view::npos ? rest : rest.substr(0, comment);
}

}  // namespace

// A newline token taken from the stream already leaves it on the next line, so finishing again
// there would work on the following statement.
void ParseContext::finish_line(const Token& last) {
    if (!is_line_end(last)) finish_statement(tokens_, *builder_);
}

// A composite body comes back here through parse_state_statement and parse_composite_body. The
// nested call shares the same stream and takes its own closing brace, so the outer loop goes on
// right after the block.
bool ParseContext::parse_block() {
    while (true) {
        const Token token = tokens_.next();
        // The guard must be a named local: it lasts for the whole iteration, nested blocks
        // included, while a temporary would be gone before the statement is read.
        const auto guard = builder_->line_owner_guard(token.line);
        // Done ahead of the switch, because the CloseBrace case leaves the function.
        if (token.kind == TokenKind::CloseBrace) builder_->close_block_line(token.line);
        switch (token.kind) {
            case TokenKind::CloseBrace: return false;
            case TokenKind::End: return true;
            case TokenKind::Newline: break;
            case TokenKind::Comment: builder_->record_comment(token, StateLexMode::Mermaid); break;
            case TokenKind::DoubleDash:
                builder_->start_region(diagram::statediag::RegionAxis::None);
                // The key is asked for after start_region, so the divider line is recorded under
                // the region current from then on, not the one before it.
                record_line(token.line, builder_->current_region_key());
                finish_statement(tokens_, *builder_);
                break;
            case TokenKind::DirectionLine:
                if (const auto phrase = diagram::statediag::find_direction_phrase(token.text)) {
                    parse_direction(phrase->direction, phrase->exact, token.line);
                }
                break;
            case TokenKind::Keyword:
                // A keyword further along a statement is an ordinary word and may name a state, so
                // it is read as a reference.
                if (token.starts_statement) {
                    dispatch_keyword(token);
                    break;
                }
                parse_state_reference(token);
                break;
            default: parse_state_reference(token); break;
        }
    }
}

// Keywords are compared in lower case. One with no reader of its own falls through to the last
// branch and is read as the name of a state.
void ParseContext::dispatch_keyword(const Token& token) {
    const std::string_view keyword = token.keyword;
    if (keyword == "hide" || keyword == "scale") {
        model_->diagnostics.push_back(
            make_unrecognised_statement_warning(token.line, token.column, line_text(token.line)));
        // Without this the words after `hide` or `scale` would go back to the loop and be read as
        // state names.
        finish_statement(tokens_, *builder_);
    } else if (keyword == "note") {
        parse_note_statement(token.line);
    } else if (keyword == "class") {
        parse_class_statement(token.line);
    } else if (keyword == "style") {
        parse_style_statement(token.line);
    } else if (keyword == "click") {
        parse_click_statement(token.line);
    } else if (keyword == "state") {
        parse_state_statement(token);
    } else if (keyword == "classdef") {
        parse_class_def(token);
    } else if (keyword == "acctitle" || keyword == "accdescr") {
        parse_accessibility(token);
    } else {
        parse_state_reference(token);
    }
}

void ParseContext::parse_accessibility(const Token& token) {
    const bool title = token.keyword == "acctitle";
    // The text readers below take characters straight from the lexer, so the token that introduces
    // the text is read from the lexer as well, not from the stream's pushed-back token.
    const Token next = next_raw_significant();
    // A brace block is read for the description alone; a title followed by a brace stores nothing
    // and has its line finished below.
    if (next.kind == TokenKind::OpenBrace && !title) {
        model_->acc_description = read_acc_descr_block(*lexer_);
        // The lexer's line is read after the block, when it stands where the block ended, so the
        // record covers the statement from its first line to its last.
        builder_->record_multiline_statement(token.line, lexer_->line(), "@acc");
    } else if (next.kind == TokenKind::Colon) {
        std::string text = parser::decode_trimmed_label(read_text_to_line_end(*lexer_));
        (title ? model_->acc_title : model_->acc_description) = std::move(text);
        record_line(token.line, "@acc");
    }
    finish_line(next);
}

void ParseContext::parse_class_def(const Token& token) {
    lexer_->skip_spacing();
    const std::string_view rest = rest_without_cr(lexer_->line_rest());
    const std::size_t name = token_length(rest, 0, TokenClass::Identifier);
    // A name must be followed by something on the line: `hot fill:red` passes with 3 < 12, a bare
    // `hot` does not. The carriage return had to go first, or `hot` plus that character would pass
    // with 3 < 4.
    if (name > 0 && name < rest.size() && diagram::statediag::is_identifier(rest.substr(0, name))) {
        parse_class_def_statement(*lexer_, *builder_, token.line);
        return;
    }
    lexer_->advance_by(rest.size());
    warn(token.line, ParseErrorKind::Unrecognised, "mermaid.js cannot lex this statement");
}

void ParseContext::parse_direction(Direction direction, bool whole_line, std::int32_t line) {
    builder_->set_direction(direction);
    // At the root the line gets the "@direction" key. Inside a composite it is merely noted as
    // read, since the one key could not tell the blocks apart.
    if (builder_->at_root()) record_line(line, "@direction");
    builder_->note_read_line(line);
    if (!whole_line) warn(line, ParseErrorKind::PartiallyRead, "mermaid.js reads the whole line as `direction`");
}

void ParseContext::parse_composite_body(const std::string& name, std::int32_t line) {
    // A block refused for depth is still read to its own closing brace; its
    // states stand in the innermost block that was opened.
    builder_->open_composite(name, 0, line);
    // Entering and leaving stay paired even when the builder refuses the block, because
    // parse_state_statement asks the lexer whether it is in a block and passes that on to the head
    // reader.
    lexer_->enter_block();
    const bool ended = parse_block();
    lexer_->leave_block();
    builder_->close_composite(ended);
}

void ParseContext::parse_state_reference(const Token& token) {
    const std::optional<Endpoint> endpoint = endpoint_of(token);
    if (!endpoint) {
        model_->diagnostics.push_back(
            make_unread_statement_warning(token.line, token.column, true, line_text(token.line)));
        finish_line(token);
        return;
    }
    // A note link can begin with the same token as a state, so it is tried first; when it reports
    // true, the statement is done and must not be read again as a reference.
    if (parse_note_link(tokens_, *builder_, token)) return;
    parse_state_or_transition(*endpoint, token);
}

// --- state statements ---

void ParseContext::parse_state_statement(const Token& token) {
    using diagram::statediag::StateHeadKind;
    const std::int32_t line = token.line;
    lexer_->skip_spacing();
    const bool in_block = lexer_->in_block();
    // The head is read from the characters of the line, not from tokens. The lexer then moves past
    // the head alone, so a comment cut off here is still ahead of it and is kept by
    // next_raw_significant.
    const std::string_view rest = without_comment(lexer_->line_rest());
    const diagram::statediag::StateHead head = diagram::statediag::lex_state_head(rest, in_block);
    lexer_->advance_by(head.end);

    switch (head.kind) {
        case StateHeadKind::Marker: {
            // This check precedes any change to the builder, so the refused line neither creates
            // the state nor alters its kind.
            if (builder_->has_composite(head.name)) {
                ParseError error;
                error.line = line;
                error.column = 0;
                error.end_line = 0;
                error.severity = Severity::Error;
                error.kind = ParseErrorKind::Syntax;
                error.message = "State '" + head.name + "' declared as compound and annotation (<<" +
                                std::string(head.marker_kind) + ">>) simultaneously";
                model_->diagnostics.push_back(std::move(error));
                return;
            }
            // Looked up before the call to `state`, which makes a missing state; afterwards the
            // two cases could not be told apart.
            const bool existed = builder_->find_state(head.name) != nullptr;
            StateInfo& state = builder_->state(head.name, line);
            if (!existed) {
                state.stereotype = std::string(head.marker_kind);
                state.kind = stereotype_kind(head.marker_kind, StateLexMode::Mermaid);
            } else {
                model_->diagnostics.push_back(make_note_diagnostic(
                    line, 0,
                    "a stereotype after the first mention of a state keeps it a plain state, as mermaid.js draws it"));
            }
            builder_->place_in_current_block(head.name, false, line);
            record_line(line, text::escape_leading_marker(head.name));
            return;
        }
        case StateHeadKind::Direction: parse_direction(head.direction, head.direction_exact, line); return;
        case StateHeadKind::Described:
            if (head.name.empty()) {
                warn(line, ParseErrorKind::Unrecognised, "mermaid.js cannot lex this statement");
                return;
            }
            // The quoted form replaces the label even when the state already has one. Adding the
            // name to described_ makes a later `A : text` go to the description and leaves this
            // label alone.
            set_state_description(head.name, head.description, line, line);
            described_.insert(head.name);
            builder_->place_in_current_block(head.name, false, line);
            record_line(line, text::escape_leading_marker(head.name));
            if (head.label) append_more_description(builder_->state(head.name, line), *head.label);
            break;
        case StateHeadKind::CompositeOpen:
            // The state is placed while the enclosing block is still current. Placing it after
            // open_composite would make it a member of itself.
            builder_->state(head.name, line);
            builder_->place_in_current_block(head.name, false, line);
            record_line(line, text::escape_leading_marker(head.name));
            break;
        case StateHeadKind::Words:
            warn(line, ParseErrorKind::Unrecognised,
                 "mermaid.js draws nothing of `state` without a block, an alias or a fork, join or choice");
            return;
        case StateHeadKind::Nothing:
            warn(line, ParseErrorKind::Unrecognised, "mermaid.js cannot lex this statement");
            return;
    }

    if (head.has_extra) {
        warn(line, ParseErrorKind::PartiallyRead, "mermaid.js draws nothing of a part of this `state` line");
    }
    const Token next = next_raw_significant();
    // A described state may open a block too, as in `state "Text" as A {`. Without a brace the
    // token read ahead goes back to the stream, so the loop reads it as the next statement.
    if (next.kind == TokenKind::OpenBrace) {
        parse_composite_body(head.name, line);
    } else if (head.kind == StateHeadKind::Described) {
        push_back_unless_line_end(next);
    }
}

void ParseContext::set_state_description(const std::string& name, std::string_view raw, std::int32_t creation_line,
                                         std::int32_t line) {
    mermaid::CanonicalLabel decoded = mermaid::unescape_label_text(raw, LabelTextMode::markdown);
    StateInfo& state = builder_->state(name, creation_line);
    // A text equal to the id is stored as an empty label: for state `A`, the text "A" gives "" and
    // "Start" gives "Start".
    state.label = decoded.text == name ? std::string() : std::move(decoded.text);
    // The raw text is kept beside the decoded label so that settle_labels can work from what was
    // written. A second quoted description overwrites the record, as it does the label.
    descriptions_[name] = DescriptionRecord{std::string(raw), line, decoded.reads_back};
}

void ParseContext::append_more_description(StateInfo& state, std::string_view raw) {
    // Texts are joined with a line feed between them and none in front: "one", then "two", gives
    // "one\ntwo".
    if (!state.description.empty()) state.description += '\n';
    state.description += decode_label_text(raw, LabelTextMode::html);
}

// --- references and transitions ---

void ParseContext::parse_state_or_transition(const Endpoint& endpoint, const Token& first) {
    const std::int32_t line = first.line;
    const Token next = next_significant();

    if (endpoint.kind != EndpointKind::Named) {
        if (next.kind != TokenKind::Arrow) {
            const std::string_view text = line_text(line);
            ParseError error;
            error.line = line;
            error.column = first.column;
            error.end_line = line;
            error.severity = Severity::Warning;
            error.message = message_with_excerpt("mermaid.js draws nothing of a `[*]` without an arrow", text);
            // The line counts as unrecognised when `[*]` is its first text and nothing follows;
            // with other content on the line the rest may still be read, so it counts as partially
            // read.
            const bool alone = is_line_end(next) && first.column == first_text_column(text);
            error.kind = alone ? ParseErrorKind::Unrecognised : ParseErrorKind::PartiallyRead;
            model_->diagnostics.push_back(std::move(error));
            push_back_unless_line_end(next);
            return;
        }
        // No source id is passed: the start state is made in parse_transition once a target is
        // known.
        parse_transition(endpoint, std::nullopt, next, line);
        return;
    }

    const std::string source = builder_->resolve_endpoint(endpoint, true, line);
    builder_->place_in_current_block(source, false, line);
    const Token after = read_class_shorthand(source, next);
    if (after.kind == TokenKind::Colon) {
        const std::string text = read_label_text(*lexer_);
        // The insertion succeeds the first time a state is described. `A : one` and then `A : two`
        // give the label "one" and the description "two".
        if (described_.insert(source).second) {
            set_state_description(source, text, 0, line);
        } else {
            append_more_description(builder_->state(source, 0), text);
        }
        record_line(line, text::escape_leading_marker(source));
    } else if (after.kind == TokenKind::Arrow) {
        parse_transition(endpoint, source, after, line);
    } else {
        record_line(line, text::escape_leading_marker(source));
        // The token goes back to the stream, so `A B` on one line is read as two state references.
        push_back_unless_line_end(after);
    }
}

void ParseContext::parse_transition(const Endpoint& first, std::optional<std::string> source, const Token& arrow,
                                    std::int32_t line) {
    // The Mermaid arrow "-->" always points forward.
    const Token target_token = next_significant();
    const std::optional<Endpoint> second = endpoint_of(target_token);
    if (!second) {
        // Nothing to point at: say so on the line rather than drop the arrow
        // silently. A start or end state exists only through an arrow, so an
        // arrow read in part makes none.
        if (!source && first.kind == EndpointKind::Named) {
            source = builder_->resolve_endpoint(first, true, line);
            builder_->place_in_current_block(*source, false, line);
        }
        add_partially_read_warning(model_->diagnostics, line, arrow.column, line_text(line));
        finish_line(target_token);
        return;
    }
    if (!source) {
        // Resolved before the target, so the states enter the model in the order in which the
        // arrow names them. The flag is true for the source side and false for the target, which
        // lets `[*]` become a start or an end state.
        source = builder_->resolve_endpoint(first, true, line);
        builder_->place_in_current_block(*source, false, line);
    }
    const std::string target = builder_->resolve_endpoint(*second, false, line);
    builder_->place_in_current_block(target, false, line);

    diagram::statediag::Transition transition;
    transition.from = *source;
    transition.to = target;
    // The shorthand comes before the label, as in `A --> B:::hot : text`, so it is read first and
    // the token after it decides whether there is a label.
    const Token after = read_class_shorthand(target, next_significant());
    if (after.kind == TokenKind::Colon) {
        mermaid::CanonicalLabel label =
            mermaid::unescape_label_text(read_label_text(*lexer_), LabelTextMode::markdown_variant_2);
        if (!label.reads_back) model_->diagnostics.push_back(make_markdown_rewrite_warning(line));
        transition.label = std::move(label.text);
    } else {
        push_back_unless_line_end(after);
    }
    const std::size_t index = builder_->add_transition(std::move(transition), line);
    // The key is the index in decimal, in the form add_relations uses for a transition without a
    // relationship_id, so the line and the planned relation can be matched.
    record_line(line, text::relation_key(decimal(index)));
}

// Hands back the first token it did not use: the given token when there is no `:::`, the line end
// when `:::` has no name, otherwise the token after the name. The caller must go on with that
// token.
Token ParseContext::read_class_shorthand(const std::string& id, Token token) {
    if (token.kind != TokenKind::TripleColon) return token;
    const Token name = next_significant();
    if (is_line_end(name)) return name;
    if (is_word_token(name)) {
        StateInfo& state = builder_->state(id, 0);
        // Classes from a claimed line go to a separate list, so that included ones stay apart from
        // those written in the diagram itself. A repeat is dropped within the chosen list.
        auto& classes = is_claimed(name.line) ? state.included_css_classes : state.css_classes;
        if (std::find(classes.begin(), classes.end(), name.text) == classes.end()) classes.emplace_back(name.text);
    }
    return next_significant();
}

}  // namespace diagram::parser::statediag::reading
