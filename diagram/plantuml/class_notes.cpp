// Notes of a class diagram: on a class or a member, on the last relation,
// on the thing declared just before, or floating under a name of their own.

#include "diagram/plantuml/class_grammar.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/note_position.hpp"
#include "diagram/plantuml/titles.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using classdiag::ClassNote;

// Words such as "on", "of" or "left" may arrive as either kind of token, so every word test in the
// note forms goes through this check.
bool is_word_like(const Token& t) noexcept { return t.kind == TokenKind::word || t.kind == TokenKind::keyword; }

bool is_word(const Token& t, std::string_view word) noexcept {
    return is_word_like(t) && diagram::parser::iequals_ascii(t.text, word);
}

bool ends_statement(const Token& t) noexcept {
    return t.kind == TokenKind::line_end || t.kind == TokenKind::end_of_text || t.kind == TokenKind::end_uml;
}

// Accepts the four side names in any letter case. The lower-case literal is handed on instead of
// the token's own text, so "LEFT" and "left" give the same side.
std::optional<NoteSide> position_word(const Token& t) {
    if (!is_word_like(t)) return std::nullopt;
    for (std::string_view word : {"left", "right", "top", "bottom"}) {
        if (diagram::parser::iequals_ascii(t.text, word)) return parse_note_position(word);
    }
    return std::nullopt;
}

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// Stops at a line break, so a statement never runs on into the next line by way of its blanks.
void skip_blanks(diagram::parser::Cursor& cursor) {
    while (!cursor.at_end() && is_blank(cursor.peek())) cursor.advance();
}

// At a quote: the text up to the same quote on this line, the cursor past
// it; none, the cursor at the line end, when the line holds no second quote.
std::optional<std::string> read_quoted_on_line(char quote, diagram::parser::Cursor& cursor) {
    const std::string_view text = cursor.text();
    const std::size_t open = cursor.pos;
    // A quote found beyond this line does not count as the closing one. With the text "hi" in
    // quotes at position 0, open is 0 and close is 3; two characters are returned and the cursor
    // stands at 4. Escapes are left for the caller to resolve.
    std::size_t line_end = text.find('\n', open);
    if (line_end == std::string_view::npos) line_end = text.size();
    const std::size_t close = text.find(quote, open + 1);
    if (close == std::string_view::npos || close >= line_end) {
        while (!cursor.at_end() && cursor.peek() != '\n') cursor.advance();
        return std::nullopt;
    }
    while (cursor.pos <= close) cursor.advance();
    return std::string(text.substr(open + 1, close - open - 1));
}

// "#" and a colour after it, normalised; otherwise the token goes back.
std::string read_colour(ClassGrammarState& state) {
    const Token t = state.reader.next();
    if (t.kind != TokenKind::hash) {
        state.reader.push_back(t);
        return {};
    }
    return state.scanner.read_fill_color();
}

// The alias comes before the colour, as in "as N1 #red". Both are optional, and a missing one
// leaves its field empty.
void read_note_alias(ClassNote& note, ClassGrammarState& state) {
    const AliasClause alias = read_alias_clause(state.reader, state.scanner.name_class());
    if (alias.name) note.alias = *alias.name;
    note.fill = read_colour(state);
}

// A colon ends a name, so the same scan serves "Foo::bar" and "Foo: text"; the caller then looks
// for a second colon. The other stop bytes begin a quoted part, a colour, a body or a stereotype.
bool is_name_byte(char c) noexcept {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '{' && c != '<' && c != '"' && c != '#' &&
           c != ':';
}

std::string_view read_name(diagram::parser::Cursor& cursor) {
    const std::size_t at = cursor.pos;
    while (!cursor.at_end() && is_name_byte(cursor.peek())) cursor.advance();
    return cursor.text().substr(at, cursor.pos - at);
}

bool at_double_colon(const diagram::parser::Cursor& cursor) {
    const std::string_view text = cursor.text();
    return cursor.pos + 1 < text.size() && text[cursor.pos] == ':' && text[cursor.pos + 1] == ':';
}

// The class after "of", and a member after "::".
bool read_target(ClassNote& note, ClassGrammarState& state) {
    // Names are read from raw text, so tokens still held by the reader must first go back to the
    // cursor. Without this the scan would start too far along.
    state.reader.rewind_pending();
    diagram::parser::Cursor& cursor = state.scanner.cursor();
    skip_blanks(cursor);
    if (!cursor.at_end() && cursor.peek() == '"') {
        const std::optional<std::string> quoted = read_quoted_on_line('"', cursor);
        // An empty or unclosed name gives false with the cursor already moved; the caller has to
        // rewind to its mark.
        if (!quoted || quoted->empty()) return false;
        note.target = *quoted;
        return true;
    }
    const std::string_view name = read_name(cursor);
    if (name.empty()) return false;
    note.target = std::string(name);
    if (!at_double_colon(cursor)) return true;
    cursor.advance();
    cursor.advance();
    if (!cursor.at_end() && cursor.peek() == '"') {
        // A member whose quote is not closed stays empty, and the note then belongs to the class
        // as a whole.
        if (const std::optional<std::string> quoted = read_quoted_on_line('"', cursor)) note.member = *quoted;
        return true;
    }
    std::string member(read_name(cursor));
    // A colon ends each name, so longer member paths are joined again here: "Foo::a::b" gives the
    // target "Foo" and the member "a::b".
    while (at_double_colon(cursor)) {
        cursor.advance();
        cursor.advance();
        member += "::";
        member += read_name(cursor);
    }
    note.member = std::move(member);
    return true;
}

// The lines after the statement up to "end note", or none with a warning.
// The token in hand ends the statement's line; "@enduml" stays for the loop.
std::optional<std::string> read_note_body(const Token& first, const Token& in_hand, ClassGrammarState& state) {
    if (in_hand.kind == TokenKind::end_uml || in_hand.kind == TokenKind::end_of_text) {
        state.reader.push_back(in_hand);
    } else {
        // The line end goes back to the cursor before the block is collected. The collector starts
        // at the line after the cursor, so with the line end already consumed the first line of
        // the note would be lost.
        state.reader.push_back(in_hand);
        state.reader.rewind_pending();
        const BlockLines block = collect_block_from_next_line(state.scanner.cursor(), first.line, "note");
        if (block.found) return join_and_unescape_lines(block.lines);
    }
    state.result.diagnostics.push_back(report_unclosed_block(first.line, "note", state.scanner.line_text(first.line)));
    return std::nullopt;
}

// The target of a note that names none. The last remembered note wins if it has an alias and the
// number of classes has not changed since; otherwise the last class is taken. After "class A" and
// a note N1, the next such note goes to N1, but with "class B" in between it goes to B. With no
// class at all there is no target.
std::optional<std::string> implicit_target(const ClassGrammarState& state) {
    const auto& model = state.result.model;
    if (state.last_note && state.last_note->classes_when_set == model.classes.size() &&
        state.last_note->index < model.notes.size()) {
        // A note without a name of its own leaves the last class in place.
        const std::string& alias = model.notes[state.last_note->index].alias;
        if (!alias.empty()) return alias;
    }
    if (model.classes.empty()) return std::nullopt;
    return model.classes.back().id;
}

void add_unrecognised(const Token& first, ClassGrammarState& state) {
    state.result.diagnostics.push_back(
        make_unrecognised_statement_warning(first.line, 1, state.scanner.line_text(first.line)));
}

// A note whose body was never closed is dropped here. The note count then stays the same, which is
// how complete_note_statement learns that there is nothing to record.
void append_if_text(ClassNote&& note, bool has_text, ClassGrammarState& state) {
    if (has_text) state.result.model.notes.push_back(std::move(note));
}

// Resolves targets, records the span and remembers a new note.
void complete_note_statement(const Token& first, std::size_t notes_before, bool on_link,
                             const std::optional<std::string>& implicit, ClassGrammarState& state) {
    auto& notes = state.result.model.notes;
    // Only notes added by this statement are looked at. An implicit target is already an id or an
    // alias, and looking it up again from the current package could lead to something else. A
    // target that cannot be resolved stays as written.
    for (std::size_t i = notes_before; i < notes.size(); ++i) {
        ClassNote& note = notes[i];
        if (note.target.empty() || (implicit && note.target == *implicit)) continue;
        if (std::optional<std::string> resolved = resolve_class_reference(state, note.target)) {
            note.target = std::move(*resolved);
        }
    }
    if (notes.size() == notes_before) return;
    const std::size_t index = notes.size() - 1;
    // Reading last_relation is sound here: read_link_note adds a note only after checking it, and
    // without a new note the function has already returned.
    const std::string key = on_link ? text::relation_key(util::decimal_text(*state.last_relation))
                                    : text::escape_leading_marker(classdiag::note_key(notes[index], index, notes));
    record_block_spans(state, first.line, std::max<std::int32_t>(first.line, state.scanner.last_consumed_line()), key);
    // Notes on a relation are not remembered, so a later note without a target cannot attach to
    // one.
    if (!on_link) state.last_note = LastNote{index, state.result.model.classes.size()};
}

void read_link_note(const Token& first, std::optional<NoteSide> side, ClassGrammarState& state) {
    if (!state.last_relation || *state.last_relation >= state.result.model.relations.size()) {
        add_unrecognised(first, state);
        return;
    }
    ClassNote note;
    note.link = state.result.model.relations[*state.last_relation].import_name;
    if (side) note.position = *side;
    note.fill = read_colour(state);
    // Words between "link" and the colon or line end are skipped without a warning. A colon makes
    // a one-line note, even with nothing after it; a line end starts a block.
    for (;;) {
        const Token t = state.reader.next();
        if (t.kind == TokenKind::colon) {
            note.text = diagram::plantuml::unescape_line_text(state.scanner.rest_of_line());
            append_if_text(std::move(note), true, state);
            return;
        }
        if (ends_statement(t)) {
            std::optional<std::string> body = read_note_body(first, t, state);
            if (body) note.text = std::move(*body);
            // Moving the string out of the optional leaves it engaged, so has_value() still tells
            // whether a body was found.
            append_if_text(std::move(note), body.has_value(), state);
            return;
        }
    }
}

}  // namespace

// Tries the forms in a fixed order: on a link, quoted text, an alias alone, then a side with a
// target. Each failed attempt rewinds to the mark taken after "note", so the next form sees the
// same text. False means that no form fitted and the position is restored; true means the
// statement was consumed, even if it added no note.
bool handle_note_statement(const Token& first, ClassGrammarState& state) {
    if (first.kind != TokenKind::keyword || first.keyword != "note") return false;
    const ScanMark mark = state.scanner.mark();
    const std::size_t notes_before = state.result.model.notes.size();
    // Taken before anything is added, because the new note would otherwise influence its own
    // target.
    const std::optional<std::string> implicit = implicit_target(state);

    std::optional<NoteSide> side;
    Token t = state.reader.next();
    bool on_link = false;
    if (is_word_like(t)) {
        side = position_word(t);
        if (side) t = state.reader.next();
        // This is only a probe: if "link" does not follow, the tokens read so far are given back
        // by the rewind below.
        if (is_word(t, "on")) on_link = is_word(state.reader.next(), "link");
    }
    if (on_link) {
        read_link_note(first, side, state);
        complete_note_statement(first, notes_before, true, implicit, state);
        return true;
    }

    rewind_to(mark, state);
    skip_blanks(state.scanner.cursor());
    diagram::parser::Cursor& cursor = state.scanner.cursor();
    if (!cursor.at_end() && (cursor.peek() == '"' || cursor.peek() == '\'')) {
        const std::optional<std::string> quoted = read_quoted_on_line(cursor.peek(), cursor);
        if (quoted) {
            ClassNote note;
            note.text = diagram::plantuml::unescape_line_text(*quoted);
            read_note_alias(note, state);
            // One token of lookahead, put back so that the line end remains for the caller.
            // Anything else after the alias and colour turns the statement into a warning and the
            // note is not kept.
            const Token after = state.reader.next();
            state.reader.push_back(after);
            if (ends_statement(after)) state.result.model.notes.push_back(std::move(note));
            else add_unrecognised(first, state);
        }
        complete_note_statement(first, notes_before, false, implicit, state);
        return true;
    }
    {
        ClassNote note;
        read_note_alias(note, state);
        // Without an alias this attempt is abandoned and its local note discarded; the rewind
        // below also returns a colour that it may have read.
        if (!note.alias.empty()) {
            const Token rest = state.reader.next();
            Token line_end = rest;
            // Whatever else stands on the line is not read.
            while (!ends_statement(line_end)) line_end = state.reader.next();
            std::optional<std::string> body = read_note_body(first, line_end, state);
            if (body) note.text = std::move(*body);
            append_if_text(std::move(note), body.has_value(), state);
            complete_note_statement(first, notes_before, false, implicit, state);
            return true;
        }
    }

    rewind_to(mark, state);
    t = state.reader.next();
    side = position_word(t);
    if (!side) {
        rewind_to(mark, state);
        return false;
    }
    ClassNote note;
    note.position = *side;
    t = state.reader.next();
    if (is_word(t, "of")) {
        if (!read_target(note, state)) {
            rewind_to(mark, state);
            return false;
        }
    } else if (implicit) {
        note.target = *implicit;
        // The token after the side was not "of", so it may be the "#" of a colour, a colon or the
        // line end. It goes back for the reads that follow.
        state.reader.push_back(t);
    } else {
        rewind_to(mark, state);
        return false;
    }
    note.fill = read_colour(state);
    t = state.reader.next();
    bool has_text = false;
    if (t.kind == TokenKind::colon) {
        note.text = diagram::plantuml::unescape_line_text(state.scanner.rest_of_line());
        has_text = true;
    } else {
        // A trailing comment is no reason for a warning. Other leftovers are reported once and
        // then skipped up to the line end, and the body is still read.
        if (!ends_statement(t) && t.kind != TokenKind::comment) {
            add_partially_read_warning(state.result.diagnostics, t.line, t.column, state.scanner.line_text(t.line));
        }
        Token line_end = t;
        while (!ends_statement(line_end)) line_end = state.reader.next();
        std::optional<std::string> body = read_note_body(first, line_end, state);
        if (body) {
            note.text = std::move(*body);
            has_text = true;
        }
    }
    append_if_text(std::move(note), has_text, state);
    complete_note_statement(first, notes_before, false, implicit, state);
    return true;
}

}  // namespace diagram::parser::plantuml
