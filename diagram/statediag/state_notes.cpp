// Note statements: the three note forms, their text readers and the
// recovery of an unreadable note.

#include "diagram/mermaid/markdown_label_canonical.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/statediag/state_heads.hpp"
#include "diagram/statediag/state_statement_readers.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "state_reader_context.hpp"
#include "util/text.hpp"
#include "util/unicode.hpp"

namespace diagram::parser::statediag {
namespace {

using diagram::statediag::StateModelBuilder;
using diagram::statediag::StateNote;

bool is_line_end(const Token& token) noexcept {
    return token.kind == TokenKind::Newline || token.kind == TokenKind::End;
}

std::string_view without_cr(std::string_view rest) noexcept {
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
}

// Brings a line to one comparable form: "  End \t NOTE\r" becomes "end note". The carriage return
// goes first, so blanks in front of it are trimmed as well.
std::string lower_blanks_collapsed(std::string_view line) {
    std::string out;
    bool blank = false;
    for (char c : trim_blanks(without_cr(line))) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        // A run of blanks is written out as one space, and only once another character follows it.
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// Lines from `offset` to one that closes a note: the number of lines up to
// and including it, and the offset after it. None when a line starting
// "@start"/"@end" or the end of the text comes first.
std::optional<std::pair<std::int32_t, std::size_t>> find_note_close(std::string_view text, std::size_t offset) {
    std::int32_t count = 0;
    while (offset < text.size()) {
        const std::size_t feed = text.find('\n', offset);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        const std::string_view line = text.substr(offset, end - offset);
        // On a last line without a line feed this is the text size, which ends the loop.
        const std::size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
        ++count;
        const std::string folded = lower_blanks_collapsed(line);
        if (folded == "end note" || folded == "endnote") return std::pair{count, next};
        const std::string_view lead = trim_blanks(line);
        if (lead.starts_with("@start") || lead.starts_with("@end")) return std::nullopt;
        offset = next;
    }
    return std::nullopt;
}

// The column is 1-based and a tab counts as one: two leading blanks give 3.
std::int32_t leading_blank_column(std::string_view line) noexcept {
    std::int32_t column = 1;
    for (char c : line) {
        if (c != ' ' && c != '\t') break;
        ++column;
    }
    return column;
}

}  // namespace

// "top" and "bottom" arrive as identifiers, yet they name a side. Shutting them out here sends
// them on to parse_positioned_note instead of having them read as note text.
bool is_note_text_token(const Token& token) noexcept {
    if (token.kind == TokenKind::QuotedString) return true;
    return token.kind == TokenKind::Identifier && token.text != "top" && token.text != "bottom";
}

// Reads the text of a one-line note, with the cursor just past the colon. The end is searched from
// the cursor, but with a start given the text is cut from there, which lies before the colon. For
// "A: hi" the start is just after "A", the two skipped characters are the colon and the blank, and
// the text is "hi".
std::string note_line_text(StateCursor& cursor, std::optional<std::size_t> start) {
    const std::string_view text = cursor.text();
    const std::size_t from = cursor.position();
    std::size_t stop = from;
    while (stop < text.size()) {
        const char c = text[stop];
        if (c == '\n' || c == ':' || c == ';') break;
        if (c == '#') {
            // An entity code such as "#35;" is stepped over as a whole, so that its semicolon does
            // not end the text. A length of 0 means that the "#" is plain text.
            if (const std::size_t code = mermaid::entity_code_length(text, stop)) {
                stop += code;
                continue;
            }
        }
        ++stop;
    }
    std::size_t begin = from;
    if (start) {
        // Two characters past the end of the target name; a four-byte
        // sequence counts as two.
        begin = std::min(*start, stop);
        for (int chars = 0; chars < 2 && begin < stop;) {
            const std::size_t len = util::utf8_sequence_length(static_cast<unsigned char>(text[begin]));
            chars += len == 4 ? 2 : 1;
            begin = std::min(begin + len, stop);
        }
    }
    // Advances up to the terminator but not over it, leaving the newline, colon or semicolon for
    // whoever reads next.
    cursor.advance_by(stop - from);
    return std::string(diagram::statediag::trim_space(text.substr(begin, stop - begin)));
}

// Collects lines until one that reads "end note" in any letter case, or until the text ends. The
// closing line is consumed but not added. Lines are joined with a single line feed whatever their
// original break, and the result has none after the last line.
std::string note_block_text(StateCursor& cursor) {
    std::string body;
    bool first = true;
    while (!cursor.at_end()) {
        const std::string_view rest = cursor.text().substr(cursor.position());
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, end);
        std::size_t take = line.size();
        // Takes "\r\n" as one break, and a lone "\r" or "\n" as one too. An empty line still
        // advances the cursor by at least one, so the loop makes progress.
        if (take < rest.size() && rest[take] == '\r') ++take;
        if (take < rest.size() && rest[take] == '\n') ++take;
        cursor.advance_by(take);
        if (parser::iequals_ascii(util::trim_ascii(line), "end note")) break;
        // Tracked by a flag and not by testing for an empty body, so a blank first line still
        // leaves its line feed in the text.
        if (!first) body += '\n';
        body.append(line);
        first = false;
    }
    return body;
}

// Recovers from a note that could not be read: it consumes what belongs to the note and adds one
// warning for each of its lines, so the lines of its block are not parsed as statements. The token
// passed in is the last one the caller read.
void report_unread_note(StateCursor& cursor, StateModelBuilder& builder, const Token& token) {
    const std::int32_t first = token.line;
    bool inline_text = false;
    if (!is_line_end(token)) {
        Token current = token;
        while (!is_line_end(current)) {
            // A colon means that the text sits on this line, so there is no block to look for
            // afterwards.
            if (current.kind == TokenKind::Colon) {
                read_text_to_line_end(cursor);
                inline_text = true;
            }
            current = next_token(cursor);
        }
    }
    std::int32_t last = first;
    if (!inline_text) {
        if (const auto close = find_note_close(cursor.text(), cursor.position())) {
            last = first + close->first;
            cursor.advance_by(close->second - cursor.position());
        }
    }
    auto& diagnostics = builder.model().diagnostics;
    for (std::int32_t line = first; line <= last; ++line) {
        const std::string_view text = builder.line_text(line);
        diagnostics.push_back(make_unrecognised_statement_warning(line, leading_blank_column(text), text));
    }
}

// The token after the note's head picks the form: a colon starts one-line text, a line end starts
// a block, and anything else is reported here. Callers therefore just return on an empty result,
// without a second report.
std::optional<NoteBody> read_note_body(StateCursor& cursor, StateModelBuilder& builder,
                                       const NoteTextConverters& converters, const Token& first,
                                       std::optional<std::size_t> line_start) {
    NoteBody body;
    if (first.kind == TokenKind::Colon) {
        body.text = converters.single_line(note_line_text(cursor, line_start));
        return body;
    }
    if (is_line_end(first)) {
        // At the end of the text there is no block left to read, so the note gets an empty text
        // instead of being reported.
        body.text = converters.block(first.kind == TokenKind::End ? std::string() : note_block_text(cursor));
        return body;
    }
    report_unread_note(cursor, builder, first);
    return std::nullopt;
}

// Reads "note left of A" and its variants from the side word onwards. The target comes from "of"
// or, failing that, from the pending target the caller supplies. With an empty one, as
// parse_note_statement passes, a note without "of" is reported as unread.
NoteResult parse_positioned_note(StateCursor& cursor, StateModelBuilder& builder, const Token& position,
                                 const NoteTextConverters& converters, const PendingNoteTarget& pending) {
    if (!is_word_token(position)) {
        report_unread_note(cursor, builder, position);
        return {};
    }
    StateNote note;
    const Token next = next_token(cursor);
    Token body_first = next;
    std::optional<std::size_t> line_start;
    if (next.kind == TokenKind::Keyword && next.keyword == "of") {
        const Token target = next_reference_token(cursor);
        if (!is_word_token(target)) {
            report_unread_note(cursor, builder, target);
            return {};
        }
        // Taken before the next token is read. It marks the end of the target name, from which
        // note_line_text measures where the text begins.
        line_start = cursor.reference_end;
        body_first = next_token(cursor);
        note.target = builder.resolve_qualified_name(target.text, target.line, false);
    } else if (pending.state_id.empty() && !pending.anchor) {
        report_unread_note(cursor, builder, next);
        return {};
    } else {
        note.target = pending.state_id;
        note.anchor = pending.anchor;
    }
    // Without "of", the token already read as next is the first token of the body, which is why
    // body_first starts out as that token.
    std::optional<NoteBody> body = read_note_body(cursor, builder, converters, body_first, line_start);
    if (!body) return {};
    if (position.kind == TokenKind::Keyword && position.keyword == "left") {
        note.position = NoteSide::Left;
    } else if (position.text == "top") {
        note.position = NoteSide::Top;
    } else if (position.text == "bottom") {
        note.position = NoteSide::Bottom;
    } else {
        // Any side word other than left, top and bottom ends up here, "right" included.
        note.position = NoteSide::Right;
    }
    note.text = std::move(body->text);
    note.color = std::move(body->color);
    return {builder.add_note(std::move(note)), true};
}

// Reads a floating note that has an alias and takes its text from a line or a block. Nothing is
// added to the model until both alias and body have been read, so a failed note leaves no entry
// behind.
NoteResult parse_alias_note(StateCursor& cursor, StateModelBuilder& builder, const NoteTextConverters& converters) {
    const Token alias = next_token(cursor);
    if (!is_word_token(alias)) {
        report_unread_note(cursor, builder, alias);
        return {};
    }
    // No target name precedes the text: it starts after the ":".
    std::optional<NoteBody> body = read_note_body(cursor, builder, converters, next_token(cursor), std::nullopt);
    if (!body) return {};
    StateNote note;
    note.position = NoteSide::Floating;
    note.alias = std::string(alias.text);
    note.text = std::move(body->text);
    note.color = std::move(body->color);
    const std::size_t index = builder.add_note(std::move(note));
    // Registration needs the index that add_note returns, so the note has to be added first.
    builder.register_note_alias(alias.text, index);
    return {index, true};
}

// Reads a floating note whose quoted text comes before "as" and the alias. The text is converted
// before the rest is checked, so a warning raised by the converter comes ahead of those for an
// unread note.
NoteResult parse_quoted_note(StateCursor& cursor, StateModelBuilder& builder, const Token& text,
                             const NoteTextConverter& single_line) {
    std::string note_text = single_line(text.text);
    const Token as = next_token(cursor);
    if (as.kind != TokenKind::Keyword || as.keyword != "as") {
        report_unread_note(cursor, builder, as);
        return {};
    }
    const Token alias = next_token(cursor);
    if (!is_word_token(alias)) {
        report_unread_note(cursor, builder, alias);
        return {};
    }
    StateNote note;
    note.position = NoteSide::Floating;
    note.alias = std::string(alias.text);
    note.text = std::move(note_text);
    const std::size_t index = builder.add_note(std::move(note));
    builder.register_note_alias(alias.text, index);
    // The alias is the last part of this form, so the statement is closed here. The other two
    // forms leave the rest of the note to read_note_body.
    finish_statement(cursor, builder);
    return {index, true};
}

namespace reading {

// Chooses the reader from the token after the note keyword, then records the lines the note
// covers. The converters are built here so that each rewrite warning lands on the line where the
// note starts, even when the text is a block further down.
void ParseContext::parse_note_statement(std::int32_t line) {
    const NoteTextConverter line_decoder = [this, line](std::string_view text) {
        mermaid::CanonicalLabel decoded = mermaid::unescape_label_text(text, LabelTextMode::markdown_string);
        if (!decoded.reads_back) model_->diagnostics.push_back(make_markdown_rewrite_warning(line));
        return std::move(decoded.text);
    };
    const NoteTextConverters converters{
        line_decoder,
        [line_decoder](std::string_view text) { return line_decoder(trim_and_normalize_line_breaks(text)); },
    };

    // The note readers work on the lexer itself, so this token is fetched from there too, unless
    // one has been pushed back.
    const Token next = next_raw_significant();
    NoteResult result;
    if (next.kind == TokenKind::Keyword && next.keyword == "as") {
        result = parse_alias_note(*lexer_, *builder_, converters);
    } else if (is_note_text_token(next)) {
        result = parse_quoted_note(*lexer_, *builder_, next, line_decoder);
    } else {
        result = parse_positioned_note(*lexer_, *builder_, next, converters, {});
        if (result.ok) {
            // Copied out of the notes list, so that the name stays independent of it while the
            // builder calls work on the same model. Floating notes have no target and skip this
            // step.
            const std::string target = model_->notes[result.index].target;
            builder_->state(target, line);
            builder_->place_in_current_block(target, false, line);
        }
    }
    // The reader that failed has already added its warnings, so no statement is recorded for the
    // note.
    if (!result.ok) return;
    const std::int32_t last = lexer_->line() > line ? lexer_->line() - 1 : line;
    builder_->record_multiline_statement(line, last, text::escape_leading_marker(diagram::statediag::note_id(result.index)));
}

}  // namespace reading
}  // namespace diagram::parser::statediag
