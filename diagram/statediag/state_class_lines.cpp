// class, style, click and classDef statements. A class, style or click on a
// state not declared yet is kept and applied once the whole text is read.

#include "diagram/statediag/state_heads.hpp"
#include "diagram/statediag/state_statement_readers.hpp"
#include "diagram/style/style_definition.hpp"
#include "diagram/text/statement_keys.hpp"
#include "state_reader_context.hpp"
#include "util/text.hpp"

#include <algorithm>

namespace diagram::parser::statediag {
namespace {

using diagram::statediag::StateModelBuilder;

// End counts as well as Newline, so a last line without a line feed still closes its statement.
bool is_line_end(const Token& token) noexcept {
    return token.kind == TokenKind::Newline || token.kind == TokenKind::End;
}

bool is_link_text(const Token& token) noexcept {
    return token.kind == TokenKind::Identifier || token.kind == TokenKind::QuotedString;
}

// Ends a statement whose last token read was the given one. When that token was already the line
// end, the cursor stands past it, and calling finish_statement then would start on the following
// line.
void finish_after(StateCursor& cursor, StateModelBuilder& builder, const Token& token) {
    if (!is_line_end(token)) finish_statement(cursor, builder);
}

// The rest of the line up to a "%%" comment, which stays for the lexer.
std::string_view argument_text(StateCursor& cursor) {
    std::string_view rest = cursor.line_rest();
    if (const std::size_t comment = rest.find("%%"); comment != std::string_view::npos) rest = rest.substr(0, comment);
    // On a CRLF line the carriage return is not part of the argument. After a cut at "%%" it is
    // already gone with the comment.
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
}

}  // namespace

// Reads a state, an optional href keyword, a link and an optional tooltip. On every failing path
// finish_after has dealt with the rest of the line before nullopt is returned, so the caller has
// nothing left to skip.
std::optional<ClickStatement> read_click_statement(StateCursor& cursor, StateModelBuilder& builder) {
    const Token state = next_token(cursor);
    if (!is_word_token(state)) {
        finish_after(cursor, builder, state);
        return std::nullopt;
    }
    Token link = next_token(cursor);
    if (link.kind == TokenKind::Keyword) {
        // Href is the one keyword allowed between the state and its link; any other keyword drops
        // the whole statement.
        if (link.keyword != "href") {
            finish_after(cursor, builder, link);
            return std::nullopt;
        }
        link = next_token(cursor);
    }
    if (!is_link_text(link)) {
        finish_after(cursor, builder, link);
        return std::nullopt;
    }
    ClickStatement click;
    // The name is resolved only once a link has been read, so a click without one does not reach
    // the name lookup.
    click.state_id = builder.resolve_qualified_name(state.text, state.line, false);
    click.url = std::string(link.text);
    const Token tooltip = next_token(cursor);
    if (is_link_text(tooltip)) {
        click.tooltip = std::string(tooltip.text);
        // The tooltip token is an identifier or a quoted string, so it cannot have been the line
        // end and no test is needed here.
        finish_statement(cursor, builder);
    } else {
        finish_after(cursor, builder, tooltip);
    }
    return click;
}

void parse_class_def_statement(StateCursor& cursor, StateModelBuilder& builder, std::int32_t line) {
    const Token name = next_token(cursor);
    if (!is_word_token(name)) {
        finish_after(cursor, builder, name);
        return;
    }
    // A repeated classDef lands on the same entry: its declarations are laid over the style
    // already there, and the line moves to the later statement.
    diagram::statediag::ClassDef& def = builder.model().class_defs[std::string(name.text)];
    def.name = std::string(name.text);
    def.style.overlay(diagram::parse_style_declarations(read_text_to_line_end(cursor)));
    def.line = name.line;
    builder.record_statement(line, line, text::class_def_key(name.text), false);
}

namespace reading {

void ParseContext::parse_class_statement(std::int32_t line) {
    // split_class_arguments wants an id character at the very start, so a leading space left in
    // place would make it reject the statement.
    lexer_->skip_spacing();
    const std::string_view rest = argument_text(*lexer_);
    const auto args = diagram::statediag::split_class_arguments(rest);
    // Moving on before the check means a rejected statement is consumed too and is not read again
    // as something else.
    lexer_->advance_by(rest.size());
    // A statement with ids but no class name is refused here. That keeps classes non-empty, which
    // apply_to_state relies on when it takes the front one for its key.
    if (!args || args->words.empty()) {
        warn(line, ParseErrorKind::Unrecognised, "mermaid.js cannot lex this statement");
        return;
    }
    StateAttributeRecord record;
    record.kind = AttributeKind::Class;
    record.line = line;
    record.claimed = is_claimed(line);
    record.targets = args->ids;
    record.classes = args->words;
    // A claimed line is noted here, once per statement, because apply_to_state records only
    // unclaimed ones.
    if (record.claimed) model_->included_lines.push_back(line);
    apply_state_attribute(std::move(record));
}

void ParseContext::parse_style_statement(std::int32_t line) {
    lexer_->skip_spacing();
    const std::string_view rest = argument_text(*lexer_);
    const auto args = diagram::statediag::split_style_arguments(rest);
    // As with class, the argument is consumed whether or not it could be split.
    lexer_->advance_by(rest.size());
    if (!args) {
        warn(line, ParseErrorKind::Unrecognised, "mermaid.js cannot lex this statement");
        return;
    }
    StateAttributeRecord record;
    record.kind = AttributeKind::Style;
    record.line = line;
    record.claimed = is_claimed(line);
    record.targets = args->ids;
    record.style = diagram::parse_style_declarations(args->rest);
    if (record.claimed) model_->included_lines.push_back(line);
    apply_state_attribute(std::move(record));
}

void ParseContext::parse_click_statement(std::int32_t line) {
    std::optional<ClickStatement> click = read_click_statement(*lexer_, *builder_);
    if (!click) return;
    StateAttributeRecord record;
    record.kind = AttributeKind::Click;
    record.line = line;
    // The id is copied into the targets before the next line moves it away; swapping the two would
    // leave an empty target.
    record.targets = {click->state_id};
    record.click_state = std::move(click->state_id);
    record.click_action = std::move(click->url);
    record.click_tooltip = std::move(click->tooltip);
    apply_state_attribute(std::move(record));
}

// Applies the record to one state and returns false, changing nothing, when the state does not
// exist yet. Values are copied out of the record, not moved, because the same record may serve
// several targets.
bool ParseContext::apply_to_state(StateAttributeRecord& record, const std::string& name, bool deferred_pass) {
    StateInfo* state = builder_->find_state(name);
    if (state == nullptr) return false;
    switch (record.kind) {
        case AttributeKind::Style:
            // A style given while reading wins over one kept for later.
            if (!deferred_pass) styled_.insert(state->id);
            // Say "style A" comes before A exists and is kept, and a second "style A" comes after:
            // the second is applied at once and puts A in styled_, so the kept one is skipped at
            // the end. The deferred pass adds nothing to styled_, so among several kept styles the
            // last one stays.
            if (!deferred_pass || !styled_.contains(state->id)) {
                (record.claimed ? state->included_style : state->style) = record.style;
            }
            break;
        case AttributeKind::Click:
            if (!deferred_pass) clicked_.insert(state->id);
            if (!deferred_pass || !clicked_.contains(state->id)) {
                state->link_url = record.click_action;
                state->link_tooltip = record.click_tooltip;
            }
            break;
        case AttributeKind::Class: {
            // A class given twice is the class once.
            auto& classes = record.claimed ? state->included_css_classes : state->css_classes;
            // Inside this loop name is a class and hides the state name of the parameter, which is
            // what the keys below use.
            for (const std::string& name : record.classes)
                if (std::find(classes.begin(), classes.end(), name) == classes.end()) classes.push_back(name);
            break;
        }
    }
    // A statement is recorded once, under the first target that could be applied. For "class a,b
    // hot" with only b declared so far, the key is built from b, and a adds no second record when
    // it is applied later.
    if (!record.recorded && !record.claimed) {
        switch (record.kind) {
            case AttributeKind::Style: record_line(record.line, text::style_key(name)); break;
            case AttributeKind::Click: record_line(record.line, text::click_key(name)); break;
            case AttributeKind::Class: record_line(record.line, text::class_key(name, record.classes.front())); break;
        }
    }
    // Set for claimed records too, since apply_deferred reads it to tell whether at least one
    // target was found.
    record.recorded = true;
    return true;
}

// Applies the record to the targets that exist and keeps it for the others only. The recorded flag
// travels with the kept record, so the later pass knows what has already happened.
void ParseContext::apply_state_attribute(StateAttributeRecord record) {
    std::vector<std::string> missing;
    for (const std::string& name : record.targets) {
        if (!apply_to_state(record, name, false)) missing.push_back(name);
    }
    if (missing.empty()) return;
    record.targets = std::move(missing);
    deferred_.push_back(std::move(record));
}

// Must run after the last statement has been read; earlier, it would warn about states that are
// still to be declared and then forget their attributes.
void ParseContext::apply_deferred() {
    for (StateAttributeRecord& record : deferred_) {
        bool missing = false;
        for (const std::string& name : record.targets) {
            if (!apply_to_state(record, name, true)) missing = true;
        }
        if (missing) {
            // With "style a,b" and only b ever declared the statement counts as partially read;
            // with neither declared it is unrecognised.
            warn(record.line, record.recorded ? ParseErrorKind::PartiallyRead : ParseErrorKind::Unrecognised,
                 "mermaid.js draws nothing of a class, style or click on a state no statement names");
        }
    }
    deferred_.clear();
}

}  // namespace reading
}  // namespace diagram::parser::statediag
