/*
 * Reads the body of each kind of statement and turns it into model entries, statement keys and
 * diagnostics. Names go through read_participant_name, which takes one token too many and hands it
 * back; the handlers pass that token on to decide what follows. Participants enter the model
 * through declare_participant or ensure_participant, and both rely on new_participant to keep the
 * index and the vector in step. Places in the diagram are given as a message index, refined by a
 * shared order number for what lies between two messages. Fragments and boxes stay on their stacks
 * from the opening statement until parse_end moves them into the model.
 */
#include "sequence_parser.hpp"

#include "diagram/mermaid/statement_text.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/sequence/mermaid_boxes.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <algorithm>

namespace diagram::parser::sequence {

namespace {

namespace seq = diagram::sequence;

std::string decode(std::string_view text) { return decode_label_text(text, LabelTextMode::plain); }

// Tests a token that has already been taken: when true, nothing of the statement is left, so no
// warning about unread text is due.
bool ends_statement(const SequenceToken& t) noexcept { return t.ends_line() || t.kind == TokenKind::semicolon; }

// Without a blank the search gives npos and substr returns the whole text. "red bold" gives "red",
// and text that starts with a blank gives an empty word.
std::string_view first_word_of(std::string_view text) noexcept { return text.substr(0, text.find_first_of(" \t")); }

}  // namespace

// Title and accessibility ------------------------------------------------------

void SequenceParser::parse_title(const SequenceToken& keyword) {
    // The colon is optional. It is only peeked at, so that without one the title's first
    // characters are still there for rest_of_line.
    if (peek_nonblank() == ':') next_token();
    const std::string_view rest = rest_of_line();
    // The text after the colon has been taken directly, so the lexer's text flag is cleared;
    // otherwise the next token could be read as free text.
    in_text = false;
    result.model.title = decode(rest);
    keys.record(keyword.line, "@title");
}

void SequenceParser::parse_acc_title(const SequenceToken& keyword) {
    if (peek_nonblank() == ':') next_token();
    const std::string_view rest = rest_of_line();
    in_text = false;
    result.model.acc_title = decode_trimmed_label(rest);
    // Title and description are recorded under the same key.
    keys.record(keyword.line, "@acc");
}

// Accepts a braced block, which may span lines, or a colon with text on one line. With neither,
// the description stays as it was and the key is still recorded.
void SequenceParser::parse_acc_descr(const SequenceToken& keyword) {
    const char next = peek_nonblank();
    if (next == '{') {
        cursor.skip_blanks();
        cursor.advance();
        // The block is read from the text by position, which leaves the cursor behind. Walking it
        // forward to the block's end keeps cursor.line usable for the span recorded below.
        const BraceBlock block = read_brace_block(text(), cursor.pos);
        while (cursor.pos < block.end && !cursor.at_end()) cursor.advance();
        result.model.acc_descr = block.text;
        if (!block.closed) {
            // The block ran to the end of the text: say which lines it took.
            const auto last = static_cast<std::int32_t>(std::max<std::size_t>(lines_.line_count(), 1));
            // The span is capped at the last line, and that last line is at least 1 even when the
            // index counts none.
            keys.record_span(keyword.line, std::min(cursor.line, last), "@acc");
            result.diagnostics.push_back(make_swallowed_block_warning(
                keyword.line, last, "accDescr { has no closing '}'; the rest of the text became the description",
                line_text(keyword.line)));
            // The block took everything up to the end, so the ordinary span below must not be
            // recorded as well.
            return;
        }
        keys.record_span(keyword.line, cursor.line, "@acc");
        return;
    }
    if (next == ':') {
        next_token();
        const std::string_view rest = rest_of_line();
        in_text = false;
        result.model.acc_descr = decode_trimmed_label(rest);
    }
    keys.record(keyword.line, "@acc");
}

// Numbering ------------------------------------------------------------------

void SequenceParser::parse_autonumber(const SequenceToken& keyword) {
    const std::string arguments(rest_of_line());
    skip_line_silently();
    const std::vector<seq::ArgumentWord> words = seq::split_argument_words(arguments);
    seq::AutonumberDirective directive;
    // The default for a bare `autonumber`; the argument reader changes it only when it finds
    // something usable.
    directive.kind = seq::AutonumberKind::resume;
    // Only an unquoted first word switches numbering off, in any letter case. A quoted "off" is a
    // format like any other quoted word, and words after a bare `off` are ignored without a
    // warning.
    if (!words.empty() && !words[0].quoted && iequals_ascii(words[0].text, "off")) {
        directive.kind = seq::AutonumberKind::off;
    } else {
        read_autonumber_arguments(keyword, words.data(), words.size(), directive);
    }
    // The index the next message will get: after three messages it is 3, so the directive stands
    // before message 3.
    directive.after_msg_idx = message_count();
    directive.order = take_order();
    result.model.autonumber_directives.push_back(std::move(directive));
}

// Sorts words by form, not by place: the first number is the counter, the second the step, further
// numbers are dropped, and the last quoted word is the format. `10 5 "x"` gives counter "10", step
// 5, format "x" and kind start.
void SequenceParser::read_autonumber_arguments(const SequenceToken& keyword, const seq::ArgumentWord* words,
                                               std::size_t count, seq::AutonumberDirective& directive) {
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const seq::ArgumentWord& w = words[i];
        if (w.quoted) {
            directive.format = std::string(w.text);
            continue;
        }
        if (const std::optional<std::int32_t> value = seq::parse_sequence_int(w.text)) {
            // The counter keeps its written text while the step is stored as a value.
            if (numbers == 0) directive.counter = std::string(w.text);
            if (numbers == 1) directive.step = *value;
            ++numbers;
            continue;
        }
        // A bad word is reported but does not stop the reading: `x 5` warns about x and still
        // takes 5 as the counter.
        warn(keyword, "Invalid autonumber argument: '" + std::string(w.text) + "'", ParseErrorKind::PartiallyRead);
    }
    // Nothing usable was found, so the directive keeps the kind its caller set. A step can't be
    // lost here, as it needs two numbers.
    if (numbers == 0 && directive.format.empty()) return;
    directive.kind = seq::AutonumberKind::start;
    // Counter zero means "go on", not "start at 0": `0` resumes with step 1, `0 5` resumes with
    // step 5, and `0 0` resumes with no step set. A counter that doesn't parse yields an empty
    // optional, which is not equal to 0, so a directive with only a format stays a start.
    if (seq::parse_sequence_int(directive.counter) == 0) {
        directive.kind = seq::AutonumberKind::resume;
        directive.counter.clear();
        if (!directive.step) {
            directive.step = 1;
        } else if (*directive.step == 0) {
            directive.step.reset();
        }
    } else if (directive.step && *directive.step == 0) {
        // A zero step after a real counter, as in `10 0`, also resumes without a step. The counter
        // text is not cleared in this case.
        directive.kind = seq::AutonumberKind::resume;
        directive.step.reset();
    }
}

// Boxes ------------------------------------------------------------------------

void SequenceParser::parse_box(const SequenceToken& keyword) {
    // parse_end closes fragments before boxes, which is only right while every open fragment lies
    // inside the open boxes. Allowing a box within a loop would let the box's `end` close the
    // loop.
    if (!open_fragments.empty()) {
        warn(keyword, "'box' cannot be opened inside a fragment (loop/alt/par/etc)", ParseErrorKind::PartiallyRead);
        skip_line_silently();
        return;
    }
    const seq::BoxSpec spec = seq::parse_mermaid_box_spec(rest_of_line());
    if (spec.title_rewritten) {
        result.diagnostics.push_back(make_note_diagnostic(
            keyword.line, keyword.column, "mermaid.js sanitizes this box title as HTML and draws `" + spec.title + "`"));
    }
    // Raised before use, so the first box is number 1 and 0 stays free for participants outside a
    // box.
    ++box_count;
    open_boxes.push_back({spec.title, seq::normalize_mermaid_color(spec.color), box_count, keyword.line, keyword.column});
    // Keyed by number and not by title, so boxes with equal or empty titles stay apart.
    keys.open_scope(keyword.line, text::box_key(std::to_string(box_count)));
}

// Declarations -----------------------------------------------------------------

std::pair<std::string, SequenceToken> SequenceParser::read_participant_name(std::string_view first_word) {
    // Joins words with one blank each, whatever the spacing in the source, until a token that is
    // no word or is reserved. That stopping token is already consumed, so it is returned with the
    // name; a caller that drops it loses a colon, an arrow or the line end.
    std::string name(first_word);
    SequenceToken t = next_token();
    // Only the words after the first are checked against the reserved ones; the first was accepted
    // by the caller.
    while (t.is_word() && !seq::is_reserved_word(t.text)) {
        name.push_back(' ');
        name.append(t.text);
        t = next_token();
    }
    return {std::move(name), t};
}

ParticipantDeclaration SequenceParser::read_declaration(std::string_view first_word) {
    auto [name, after] = read_participant_name(first_word);
    return finish_declaration(std::move(name), after);
}

// Chooses by the token after the name: `as` leads to an alias with an optional color, a hash to a
// color alone, and an end to nothing more.
ParticipantDeclaration SequenceParser::finish_declaration(std::string name, const SequenceToken& after) {
    ParticipantDeclaration d;
    d.name = std::move(name);
    if (after.kind == TokenKind::as) {
        std::tie(d.label, d.color) = read_alias_and_color();
    } else if (after.kind == TokenKind::hash) {
        d.color = read_hash_color(after);
    } else if (!ends_statement(after)) {
        // Only noted, not reported, because parse_participant may still manage to read the whole
        // line another way.
        d.unread_column = after.column;
    }
    return d;
}

// The first '#' splits the rest of the line. `Bob #red x` gives alias "Bob" and color "#red", and
// x is dropped. A '#' followed by a blank or by nothing sets no color, yet the alias still ends
// there.
std::pair<std::string, std::string> SequenceParser::read_alias_and_color() {
    const std::string_view rest = rest_of_line();
    std::string_view alias = rest;
    std::string color;
    if (const std::size_t h = rest.find('#'); h != std::string_view::npos) {
        const std::string_view word = first_word_of(rest.substr(h + 1));
        if (!word.empty()) color = "#" + std::string(word);
        alias = rest.substr(0, h);
    }
    alias = util::trim_ascii(alias);
    // Quotes go only when one pair encloses the whole alias; `"A" or "B"` keeps all of its quotes.
    // The size check stops a single quote from counting as both ends, which would also make size()
    // - 2 wrap around.
    if (alias.size() >= 2 && alias.front() == '"' && alias.back() == '"' &&
        alias.substr(1, alias.size() - 2).find('"') == std::string_view::npos) {
        alias = alias.substr(1, alias.size() - 2);
    }
    // Decoded after the quotes are stripped, so a quote that comes out of decoding remains part of
    // the label.
    return {decode(alias), std::move(color)};
}

// The hash token has already been consumed, so the '#' is put back in front of the word. No word
// means no color.
std::string SequenceParser::read_hash_color(const SequenceToken& hash) {
    if (hash.kind != TokenKind::hash) return {};
    const std::string_view word = first_word_of(rest_of_line());
    return word.empty() ? std::string() : "#" + std::string(word);
}

// Must be asked right after the first name token: read_participant_name would already have taken
// the next one. The bound on at + 1 keeps both character reads inside the text.
bool SequenceParser::at_metadata_block() const noexcept {
    const std::size_t at = skip_blanks_from(text(), cursor.pos);
    return at + 1 < text().size() && text()[at] == '@' && text()[at + 1] == '{';
}

// Returns what lies between the braces. The block ends at the first '}', quoted or not, or at the
// line end. In the second case the newline is left unread, so the lexer still sees the line
// finish.
std::string SequenceParser::read_metadata_block() {
    cursor.skip_blanks();
    if (cursor.peek() == '@') cursor.advance();
    if (cursor.peek() == '{') cursor.advance();
    const std::size_t from = cursor.pos;
    while (!cursor.at_end() && cursor.peek() != '}' && cursor.peek() != '\n') cursor.advance();
    const std::size_t to = cursor.pos;
    if (cursor.peek() == '}') cursor.advance();
    return std::string(text().substr(from, to - from));
}

// Splits at commas, then at the first colon of each piece: `"type": "actor", "alias": "A:B"` gives
// type = actor and alias = A:B. Quotes don't protect a comma. Pieces without a colon or with an
// empty key are skipped, while an empty value is kept.
std::vector<MetadataPair> parse_metadata_pairs(std::string_view text) {
    std::vector<MetadataPair> pairs;
    std::size_t begin = 0;
    // The last piece sets begin to size + 1, which ends the loop. begin can equal the size for an
    // empty text or after a trailing comma; substr is still valid there and gives an empty piece.
    while (begin <= text.size()) {
        std::size_t comma = text.find(',', begin);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view piece = text.substr(begin, comma - begin);
        begin = comma + 1;
        const std::size_t colon = piece.find(':');
        if (piece.empty() || colon == std::string_view::npos) continue;
        std::string key(strip_double_quotes(util::trim_ascii(piece.substr(0, colon))));
        if (key.empty()) continue;
        pairs.push_back({std::move(key), std::string(strip_double_quotes(util::trim_ascii(piece.substr(colon + 1))))});
    }
    return pairs;
}

// The first of several equal keys wins. The view points into pairs and must not outlive it; an
// empty result stands for a missing key as well as for an empty value.
std::string_view find_metadata_value(const std::vector<MetadataPair>& pairs, std::string_view key) {
    for (const MetadataPair& p : pairs)
        if (p.key == key) return p.value;
    return {};
}

void SequenceParser::read_metadata_declaration(ParticipantDeclaration& declaration, seq::ParticipantKind& kind) {
    const std::vector<MetadataPair> pairs = parse_metadata_pairs(read_metadata_block());
    // Without a type, the kind passed in by the caller stands.
    if (const std::string_view type = find_metadata_value(pairs, "type"); !type.empty()) {
        kind = seq::participant_kind_from_word(type);
    }
    if (const std::string_view alias = find_metadata_value(pairs, "alias"); !alias.empty()) {
        declaration.label = std::string(alias);
    }
    const SequenceToken after = next_token();
    ParticipantDeclaration rest = finish_declaration(declaration.name, after);
    // What follows the block outranks the block: with an alias of X inside and `as Y` after it,
    // the label becomes Y. Parts not given after the block leave the block's values in place.
    if (!rest.label.empty()) declaration.label = std::move(rest.label);
    if (!rest.color.empty()) declaration.color = std::move(rest.color);
    declaration.unread_column = rest.unread_column;
}

// Second attempt at a name the tokens broke apart, cut straight from the source line: "Data / Log
// as DL" gives name "Data / Log" and label "DL". It answers nullopt when the text could be other
// syntax, and the caller then keeps its token reading.
std::optional<ParticipantDeclaration> SequenceParser::read_declaration_from_line(const SequenceToken& name) const {
    const std::string_view line = line_text(name.line);
    // Columns count from 1 and offsets from 0. The max keeps column 0 from becoming -1 and, after
    // the cast, a huge offset.
    const auto start = static_cast<std::size_t>(std::max(name.column - 1, 0));
    if (start >= line.size()) return std::nullopt;
    const std::string_view s = line.substr(start);
    std::string_view name_part = s;
    std::string_view alias;
    if (const std::size_t k = s.find(" as "); k != std::string_view::npos) {
        name_part = s.substr(0, k);
        // 4 is the length of " as "; the search takes its first occurrence, so later ones belong
        // to the alias.
        alias = util::trim_ascii(s.substr(k + 4));
    }
    // A '#' would start a color and a ';' would end the statement. Neither is handled here, so
    // such lines are left to the token reading.
    if (name_part.find_first_of("#;") != std::string_view::npos) return std::nullopt;
    const std::string_view trimmed = util::trim_ascii(name_part);
    if (trimmed.empty() || trimmed.find_first_of(",-:<>") != std::string_view::npos) return std::nullopt;
    if (alias.find_first_of("#;") != std::string_view::npos) return std::nullopt;
    // unread_column stays 0, which tells the caller that nothing is left to warn about.
    ParticipantDeclaration d;
    d.name = std::string(trimmed);
    d.label = std::string(alias);
    return d;
}

void SequenceParser::parse_participant(const SequenceToken& keyword) {
    seq::ParticipantKind kind = seq::participant_kind_from_word(keyword.keyword);
    const SequenceToken name = next_token();
    if (!name.is_word()) {
        warn(keyword, "Expected participant name after '" + std::string(keyword.text) + "'",
             ParseErrorKind::Unrecognised);
        // The token in name has been taken already, so it is passed along; if it was the line end,
        // skipping on from the cursor would run into the next line.
        skip_rest_of_line_from(name);
        return;
    }
    ParticipantDeclaration d;
    d.name = std::string(name.text);
    // Checked before read_declaration, which would consume the token after the name.
    if (at_metadata_block()) {
        read_metadata_declaration(d, kind);
    } else {
        d = read_declaration(name.text);
        // The raw line is tried only when the token reading left something over and the first word
        // is not a reserved one.
        if (d.unread_column > 0 && !seq::is_reserved_word(name.text)) {
            if (std::optional<ParticipantDeclaration> from_line = read_declaration_from_line(name)) {
                d = *std::move(from_line);
                // The tokens stopped in mid-line, but the new declaration covers all of it, so the
                // rest goes without a warning.
                skip_line_silently();
            }
        }
    }
    // Done before the warning, so a line with unread text at its end still declares its
    // participant.
    declare_participant(d, kind, keyword, IntroductionMode::declaration);
    if (d.unread_column != 0) {
        add_partially_read_warning(result.diagnostics, covered, keyword.line, d.unread_column, line_text(keyword.line));
        skip_rest_of_line();
    }
}

// Creation, destruction and details -------------------------------------------

void SequenceParser::parse_create(const SequenceToken& keyword) {
    // The kind word is optional: `create Bob` makes a plain participant, while `create actor Bob`
    // takes its kind from the word actor.
    seq::ParticipantKind kind = seq::ParticipantKind::participant;
    SequenceToken t = next_token();
    if (t.kind == TokenKind::keyword && seq::is_participant_keyword(t.keyword)) {
        kind = seq::participant_kind_from_word(t.keyword);
        t = next_token();
    }
    if (!t.is_word()) {
        warn(keyword, "Expected participant name after 'create'", ParseErrorKind::Unrecognised);
        skip_rest_of_line_from(t);
        return;
    }
    ParticipantDeclaration d;
    d.name = std::string(t.text);
    if (at_metadata_block()) {
        read_metadata_declaration(d, kind);
    } else {
        d = read_declaration(t.text);
    }
    // The creation mode ties the participant to the next message and refuses a name that is
    // already known.
    declare_participant(d, kind, keyword, IntroductionMode::creation);
    if (d.unread_column != 0) {
        add_partially_read_warning(result.diagnostics, covered, keyword.line, d.unread_column, line_text(keyword.line));
        skip_rest_of_line();
    }
}

void SequenceParser::parse_destroy(const SequenceToken& keyword) {
    const SequenceToken t = next_token();
    if (!t.is_word()) {
        warn(keyword, "Expected participant id after 'destroy'", ParseErrorKind::Unrecognised);
        skip_rest_of_line_from(t);
        return;
    }
    auto [name, after] = read_participant_name(t.text);
    // Only a lookup: destroying an unknown name warns and does not add a participant.
    const auto found = participant_index.find(name);
    if (found == participant_index.end()) {
        warn(t, "destroy: unknown participant '" + name + "'", ParseErrorKind::Unrecognised);
    } else {
        // After three messages this is 4, one past index 3 of the next message, whereas created_at
        // would be 3 at the same place. Code that compares the two must allow for the difference.
        result.model.participants[found->second].destroyed_at = message_count() + 1;
    }
    skip_rest_of_line_from(after);
}

// Attaches a metadata entry to a participant. The body is what follows the colon, or everything
// from the first token after the id when that token is no colon.
void SequenceParser::parse_participant_details(const SequenceToken& keyword) {
    const SequenceToken t = next_token();
    if (!t.is_word()) {
        warn(keyword, "Expected participant id after '" + std::string(keyword.keyword) + "'",
             ParseErrorKind::Unrecognised);
        skip_rest_of_line_from(t);
        return;
    }
    auto [id, after] = read_participant_name(t.text);
    std::string body;
    if (after.kind == TokenKind::colon) {
        body = std::string(rest_of_line());
    } else if (!ends_statement(after)) {
        // The token after the id is already consumed, so its start is worked out again from line
        // and column: a line at offset 40 and column 9 give 48.
        const std::size_t from = lines_.offset_of_line(static_cast<std::size_t>(after.line)) +
                                 static_cast<std::size_t>(std::max(after.column - 1, 0));
        // Called only to move the cursor to the end of the body; the text is cut out below from
        // the saved start.
        rest_of_line();
        if (from < cursor.pos) body = std::string(util::trim_ascii(text().substr(from, cursor.pos - from)));
        if (!body.empty() && body.front() == ':') body = std::string(util::trim_ascii(std::string_view(body).substr(1)));
    }
    in_text = false;
    // An unknown id is added in reference mode, which notes the line that introduced it but
    // records no key under its bare name. This statement gets the member key below instead.
    if (!participant_index.contains(id)) {
        ParticipantDeclaration d;
        d.name = id;
        declare_participant(d, seq::ParticipantKind::participant, keyword, IntroductionMode::reference);
    }
    // The participant exists by now, so this is a lookup, and the -1 asks for no introduction.
    seq::ParticipantInfo* p = ensure_participant(id, -1);
    const auto kind = seq::metadata_kind_from_keyword(keyword.keyword).value_or(seq::ParticipantMetadataKind::link);
    p->metadata.push_back({kind, std::move(body)});
    // Numbered after the push, so the first entry of a participant is "m1" and the second "m2".
    keys.record(keyword.line, text::member_key(id, "m" + std::to_string(p->metadata.size())));
}

// Registry ---------------------------------------------------------------------

seq::ParticipantInfo& SequenceParser::new_participant(const std::string& name) {
    // The name must not be known yet: emplace would keep the old index while a second, unreachable
    // entry joined the vector. The index is taken before emplace_back, when size() is still the
    // position the new entry gets.
    participant_index.emplace(name, result.model.participants.size());
    seq::ParticipantInfo& p = result.model.participants.emplace_back();
    p.id = name;
    // Whoever is first seen while a box is open joins the innermost one, even when only a message
    // or a note mentions the name.
    if (!open_boxes.empty()) {
        p.box_id = open_boxes.back().title;
        p.box_key = open_boxes.back().number;
    }
    return p;
}

void SequenceParser::declare_participant(const ParticipantDeclaration& declaration, seq::ParticipantKind kind,
                                         const SequenceToken& statement, IntroductionMode mode) {
    const auto found = participant_index.find(declaration.name);
    if (found == participant_index.end()) {
        seq::ParticipantInfo& p = new_participant(declaration.name);
        p.name = declaration.label;
        p.color = declaration.color;
        p.kind = kind;
        // The index of the next message: with three messages read, the participant appears at 3.
        if (mode == IntroductionMode::creation) p.created_at = message_count();
        // Kept only for declarations ahead of the first message. next_order - 1 is the last number
        // given out: after one note it is 1, and with nothing before it 0.
        if (mode == IntroductionMode::declaration && message_count() == 0) p.declared_after_order = next_order - 1;
    } else if (mode == IntroductionMode::creation) {
        warn(statement, "Duplicate 'create' for participant '" + declaration.name + "'", ParseErrorKind::PartiallyRead);
        // The existing participant is left as it is, and neither an introduction nor a key is
        // recorded.
        return;
    } else {
        seq::ParticipantInfo& p = result.model.participants[found->second];
        // A repeated line without a label changes neither name nor kind: `participant B` after
        // `actor B` leaves an actor, while `participant B as Bob` changes both.
        if (!declaration.label.empty()) {
            p.name = declaration.label;
            p.kind = kind;
        }
        if (!declaration.color.empty()) p.color = declaration.color;
        // The first box keeps its participant; a later declaration in another box doesn't move it.
        if (p.box_key == 0 && !open_boxes.empty()) {
            p.box_id = open_boxes.back().title;
            p.box_key = open_boxes.back().number;
        }
    }
    // Token lines count from 1, introductions from 0. try_emplace keeps the first name noted for a
    // line.
    result.introductions.try_emplace(statement.line - 1, declaration.name);
    if (mode != IntroductionMode::reference) {
        keys.record(statement.line, text::escape_leading_marker(declaration.name));
    }
}

// Returns the known participant or adds one with no label. A negative line means that no
// introduction is noted, as for notes.
seq::ParticipantInfo* SequenceParser::ensure_participant(const std::string& name, std::int32_t introduction_line) {
    const auto found = participant_index.find(name);
    if (found != participant_index.end()) return &result.model.participants[found->second];
    seq::ParticipantInfo& p = new_participant(name);
    if (introduction_line >= 0) result.introductions.try_emplace(introduction_line, name);
    return &p;
}

// Messages ---------------------------------------------------------------------

void SequenceParser::parse_message(const SequenceToken& first) {
    auto [from, arrow] = read_participant_name(first.text);
    if (arrow.kind != TokenKind::arrow) {
        warn(first, "Expected arrow after participant '" + from + "'", ParseErrorKind::Unrecognised);
        skip_rest_of_line_from(arrow);
        return;
    }
    const SequenceToken receiver = next_token();
    if (!receiver.is_word()) {
        warn(arrow, "Expected participant name after arrow", ParseErrorKind::Unrecognised);
        skip_rest_of_line_from(receiver);
        return;
    }
    auto [to, after] = read_participant_name(receiver.text);
    std::string label;
    // Remembers whether the token already taken ended the statement. If so, nothing more may be
    // read, or the next statement would lose its first token.
    bool complete = ends_statement(after);
    if (after.kind == TokenKind::colon) {
        const SequenceToken body = next_token();
        if (body.kind == TokenKind::text) {
            label = decode(util::trim_ascii(body.text));
        } else if (body.ends_line()) {
            // A colon with nothing after it gives an empty label, and the line end has been
            // consumed with it.
            complete = true;
        }
    }
    // The left name is registered first, so new participants keep the order in which they were
    // written, even for a reversed arrow. If both are new, the line's introduction names the left
    // one.
    ensure_participant(from, first.line - 1);
    ensure_participant(to, first.line - 1);

    const std::int32_t index = message_count();
    seq::MessageInfo& m = result.model.messages.emplace_back();
    // from and to hold the written left and right names, while the model wants sender and
    // receiver: A on the left and B on the right of a reversed arrow give sender B and receiver A.
    const bool reversed = arrow.reversed;
    m.from = reversed ? to : from;
    m.to = reversed ? from : to;
    m.label = std::move(label);
    m.arrow_style = arrow.arrow;
    m.activate_after = arrow.activate && !reversed;
    m.deactivate_after = arrow.deactivate && !reversed;
    // The markers swap together with the names, so each stays at the participant it was written
    // next to.
    m.from_marker = reversed ? arrow.head_marker : first.tail_marker;
    m.to_marker = reversed ? first.tail_marker : arrow.head_marker;
    // These use the written sides, not the swapped ones: `A->>+B` opens B at this message and
    // `B-->>-A` closes B. Order 0 is passed because the message index alone fixes the place.
    if (arrow.activate) push_activation(to, index, first.line, 0);
    if (arrow.deactivate) pop_activation(from, index, 0);

    if (complete) return;
    const SequenceToken next = next_token();
    if (ends_statement(next)) return;
    result.diagnostics.push_back(make_partially_read_warning(first.line, next.column, line_text(first.line)));
    skip_rest_of_line();
}

// Activations ------------------------------------------------------------------

void SequenceParser::parse_activate(const SequenceToken& keyword) { read_activation(keyword, true); }
void SequenceParser::parse_deactivate(const SequenceToken& keyword) { read_activation(keyword, false); }

void SequenceParser::read_activation(const SequenceToken& keyword, bool opens) {
    const SequenceToken t = next_token();
    if (!t.is_word()) {
        warn(keyword, std::string("Expected participant id after '") + (opens ? "activate" : "deactivate") + "'",
             ParseErrorKind::Unrecognised);
        skip_rest_of_line_from(t);
        return;
    }
    auto [name, after] = read_participant_name(t.text);
    const std::int32_t order = take_order();
    if (opens) {
        // Attached to the last message read: after three messages that is index 2, and before the
        // first it is -1. The order number, unlike the 0 from an arrow, places it among the notes
        // and dividers there.
        push_activation(name, message_count() - 1, keyword.line, order);
    } else {
        pop_activation(name, message_count() - 1, order);
    }
    skip_rest_of_line_from(after);
}

// Both maps must grow together, as pop_activation takes one entry from each.
void SequenceParser::push_activation(const std::string& name, std::int32_t start, std::int32_t line,
                                     std::int32_t order) {
    open_activations[name].push_back({start, {}, order});
    activation_lines[name].push_back(line);
}

// Closes the activation opened last: with B opened at 0 and 2, closing at 3 records 2 to 3 and
// leaves the one from 0 open. A name with nothing open is ignored without a warning.
void SequenceParser::pop_activation(const std::string& name, std::int32_t end, std::int32_t order) {
    const auto open = open_activations.find(name);
    if (open == open_activations.end()) return;
    // back() needs a stack that isn't empty, which holds because emptied stacks are erased below.
    // The entry is copied, since pop_back destroys the original.
    const seq::OpenActivation top = open->second.back();
    seq::ActivationInfo& a = result.model.activations.emplace_back();
    a.participant_id = name;
    a.start_msg_idx = top.start_msg_idx;
    a.end_msg_idx = end;
    a.start_order = top.start_order;
    a.end_order = order;
    open->second.pop_back();
    if (open->second.empty()) open_activations.erase(open);
    const auto lines = activation_lines.find(name);
    if (lines != activation_lines.end() && !lines->second.empty()) {
        lines->second.pop_back();
        if (lines->second.empty()) activation_lines.erase(lines);
    }
}

// Dividers and notes -------------------------------------------------------------

void SequenceParser::parse_divider(const SequenceToken& divider) {
    // The count places the divider ahead of the message with that index, and the order number
    // sorts it among other items in the same gap.
    result.model.dividers.push_back({decode(divider.text), message_count(), take_order()});
    skip_rest_of_line();
}

void SequenceParser::parse_note(const SequenceToken& keyword) {
    const SequenceToken position = next_token();
    if (position.kind != TokenKind::name) {
        warn(keyword, "Expected 'left', 'right', 'over' or 'across' after 'Note'", ParseErrorKind::Unrecognised);
        skip_rest_of_line_from(position);
        return;
    }
    NoteHead head = read_note_head(keyword, position);
    // read_note_head has already warned and skipped the line; reading on would eat into the next
    // statement.
    if (!head.ok) return;
    seq::NoteInfo note;
    note.position = head.position;
    note.participants = std::move(head.participants);
    const SequenceToken body = next_token();
    if (body.kind == TokenKind::text) note.text = decode(body.text);
    // An empty note has already consumed the line end, so skipping then would swallow the
    // following line.
    add_note(std::move(note), !body.ends_line());
}

// Reads up to and including the colon. The position word decides the form: one participant after
// `of`, a list of names, or no names at all.
NoteHead SequenceParser::read_note_head(const SequenceToken& keyword, const SequenceToken& position_word) {
    NoteHead head;
    const std::optional<seq::NotePosition> position = seq::note_position_from_word(position_word.text);
    if (!position) {
        warn(keyword,
             "Expected 'left', 'right', 'over' or 'across' after 'Note', got '" + std::string(position_word.text) + "'",
             ParseErrorKind::Unrecognised);
        skip_rest_of_line();
        return head;
    }
    head.position = *position;
    switch (seq::note_position_arity(*position)) {
        case seq::NoteArity::first: {
            NoteTarget target = read_note_target(keyword, position_word.text);
            if (!target.ok) return head;
            head.participants.push_back(std::move(target.name));
            // The token that ended the name is often the colon itself; asking for a new one here
            // would miss it.
            const SequenceToken t = target.pending ? *target.pending : next_token();
            if (t.kind == TokenKind::colon) {
                head.ok = true;
            } else {
                warn(keyword, "Expected ':' after the note's head", ParseErrorKind::Unrecognised);
                skip_rest_of_line_from(t);
            }
            return head;
        }
        case seq::NoteArity::all: {
            NoteParticipantList list = read_note_participant_list();
            head.participants = std::move(list.names);
            if (list.end.kind == TokenKind::colon) {
                head.ok = true;
            } else {
                warn(keyword, "Expected ':' after 'Note over'", ParseErrorKind::Unrecognised);
                skip_rest_of_line_from(list.end);
            }
            return head;
        }
        case seq::NoteArity::none: {
            const SequenceToken t = next_token();
            if (t.kind == TokenKind::colon) {
                head.ok = true;
            } else {
                warn(keyword, "Expected ':' after 'Note across'", ParseErrorKind::Unrecognised);
                skip_rest_of_line_from(t);
            }
            return head;
        }
    }
    return head;
}

NoteTarget SequenceParser::read_note_target(const SequenceToken& keyword, std::string_view word) {
    NoteTarget target;
    const SequenceToken of = next_token();
    if (!iequals_ascii(of.text, "of")) {
        warn(keyword, "Expected 'of' after 'Note " + std::string(word) + "'", ParseErrorKind::Unrecognised);
        skip_rest_of_line_from(of);
        return target;
    }
    // Set as soon as `of` is read, even if no name follows. A line end then comes back as pending,
    // and the caller reports the missing colon.
    target.ok = true;
    const SequenceToken t = next_token();
    if (t.is_word()) {
        auto [name, stop] = read_participant_name(t.text);
        target.name = std::move(name);
        target.pending = stop;
    } else if (t.ends_line()) {
        target.pending = t;
    } else {
        // Another token serves as the name by its text. Nothing is pending in this case, so the
        // caller fetches the next token.
        target.name = std::string(t.text);
    }
    return target;
}

// Collects names up to a colon or the line end. In `A,B: hi` the comma stops A and is dropped,
// then the colon stops B and is returned as end.
NoteParticipantList SequenceParser::read_note_participant_list() {
    NoteParticipantList list;
    auto closes = [](const SequenceToken& t) { return t.kind == TokenKind::colon || t.ends_line(); };
    while (true) {
        const SequenceToken t = next_token();
        if (t.is_word()) {
            auto [name, stop] = read_participant_name(t.text);
            list.names.push_back(std::move(name));
            if (closes(stop)) {
                list.end = stop;
                return list;
            }
        } else if (t.kind == TokenKind::comma) {
            // Reached for a leading or doubled comma, which adds no empty name.
            continue;
        } else if (closes(t)) {
            list.end = t;
            return list;
        } else {
            list.names.emplace_back(t.text);
        }
    }
}

void SequenceParser::add_note(seq::NoteInfo note, bool skip_line) {
    // Names known only from a note become participants too, but without an introduction line.
    for (const std::string& name : note.participants) ensure_participant(name, -1);
    note.after_msg_idx = message_count();
    note.order = take_order();
    result.model.notes.push_back(std::move(note));
    if (skip_line) skip_rest_of_line();
}

// Fragments --------------------------------------------------------------------

void SequenceParser::parse_fragment(const SequenceToken& keyword) {
    const seq::FragmentKind kind =
        seq::fragment_kind_from_mermaid_keyword(keyword.keyword).value_or(seq::FragmentKind::loop);
    const std::string_view rest = rest_of_line();
    OpenFragment open;
    open.fragment.kind = kind;
    // The text after a rect is its color, so it is normalized as one instead of being decoded as a
    // label.
    open.fragment.condition = kind == seq::FragmentKind::rect ? seq::normalize_mermaid_color(rest) : decode(rest);
    // The first section starts at the next message. Its own condition stays empty, because the
    // opening text is stored on the fragment.
    open.section_start = message_count();
    open.section_order = take_order();
    open.line = keyword.line;
    open.column = keyword.column;
    open_fragments.push_back(std::move(open));
    keys.open_block(keyword.line);
}

void SequenceParser::parse_fragment_section(const SequenceToken& keyword) {
    // The default serves the divider word that is neither `and` nor `option`.
    seq::FragmentKind expected = seq::FragmentKind::alt;
    if (keyword.keyword == "and") expected = seq::FragmentKind::par;
    if (keyword.keyword == "option") expected = seq::FragmentKind::critical;
    // Only the innermost fragment counts: a divider for an alt is stray while a loop inside that
    // alt is still open.
    if (open_fragments.empty() || open_fragments.back().fragment.kind != expected) {
        std::string message = "'";
        message.append(keyword.keyword).append("' without matching '");
        message.append(seq::fragment_kind_name(expected)).append("' fragment");
        warn(keyword, message, ParseErrorKind::StrayDelimiter);
        skip_rest_of_line();
        return;
    }
    OpenFragment& open = open_fragments.back();
    // The last message of the section now ending. For a section without messages it lies before
    // the start: a start of 2 with two messages read gives 1.
    const std::int32_t last = message_count() - 1;
    const std::string_view rest = rest_of_line();
    // Must come before the lines below, which overwrite the start, order and condition of the
    // section being stored.
    open.fragment.sections.push_back(make_fragment_section(open, last));
    open.section_start = message_count();
    open.section_order = take_order();
    open.section_condition = decode(rest);
    keys.next_block(keyword.line);
}

void SequenceParser::parse_end(const SequenceToken& keyword) {
    // Fragments close before boxes, since parse_box lets no box open inside a fragment and the
    // fragment is therefore the inner block.
    if (!open_fragments.empty()) {
        OpenFragment& open = open_fragments.back();
        // The running section is closed here, so a fragment without dividers still ends up with
        // one section.
        open.fragment.sections.push_back(make_fragment_section(open, message_count() - 1));
        open.fragment.end_order = take_order();
        // Stored on closing, so an inner fragment comes before the one around it in the model. The
        // moved-from entry is popped at once.
        result.model.fragments.push_back(std::move(open.fragment));
        open_fragments.pop_back();
        keys.close_block(keyword.line);
    } else if (!open_boxes.empty()) {
        OpenBox& box = open_boxes.back();
        result.model.boxes.push_back(seq::make_box(std::move(box.title), std::move(box.color), box.number));
        open_boxes.pop_back();
        keys.close_block(keyword.line);
    } else {
        // With nothing open, `end` changes no state and only gives a warning.
        result.diagnostics.push_back(make_unmatched_delimiter_warning(keyword.line, keyword.column, line_text(keyword.line)));
    }
    skip_rest_of_line();
}

}  // namespace diagram::parser::sequence
