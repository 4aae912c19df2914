/*
 * Reads the sequence statements that are not messages, from titles and notes to boxes, activations
 * and fragments. Each reader starts with the scanner just behind its leading token, consumes the
 * rest of the statement and stores the outcome in the shared context. Items that belong to a point
 * in time are stamped with the current message count and, in most cases, a running order number,
 * so stamping has to follow the order of the source. Boxes, fragments and activations stay on
 * stacks in the context until a later statement closes them. Input that cannot be read is reported
 * and usually skipped to the end of its line, and an "@enduml" met on the way is passed on through
 * a flag.
 */
#include "plantuml_sequence_context.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/stereotypes.hpp"
#include "diagram/plantuml/token_stream.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <cctype>
#include <utility>

namespace diagram::parser::plantuml::sequence_grammar {

namespace seq = diagram::sequence;
using diagram::plantuml::unescape_line_text;

namespace {

constexpr bool is_space_or_tab(char c) noexcept { return c == ' ' || c == '\t'; }

std::string_view skip_space_tab(std::string_view text) noexcept {
    while (!text.empty() && is_space_or_tab(text.front())) text.remove_prefix(1);
    return text;
}

// Removes blanks only; a leading tab stays.
std::string strip_leading_spaces(std::string text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] == ' ') ++n;
    text.erase(0, n);
    return text;
}

// "#" and the normalised colour when the text reads as one; otherwise as written.
std::string normalize_color_spec(std::string_view text) {
    // Empty stays empty, so "no colour" does not turn into a lone "#".
    if (text.empty()) return {};
    return canonical_fill_text(ensure_hash_prefix(text));
}

// Reads a "#" and the colour after it; the scanner stays put when none follows.
std::string read_optional_color(StatementScanner& scanner) {
    const ScanMark mark = scanner.mark();
    const Token t = scanner.next_token();
    if (t.kind == TokenKind::hash) {
        std::string color = scanner.read_fill_color();
        if (!color.empty()) return color;
    }
    // Also reached when "#" was read but no colour came after it, so the "#" itself is given back
    // too.
    scanner.reset_to(mark);
    return {};
}

// Decoded title and colour text of a box header.
std::pair<std::string, std::string> parse_box_header(std::string_view header) {
    const std::string_view t = util::trim_ascii(header);
    // A quoted title may contain "#", since the colour text is whatever follows the closing quote.
    // The header "Team #1" #LightBlue, quoted as shown up to the 1, gives the title Team #1 and
    // the colour text #LightBlue.
    if (!t.empty() && t.front() == '"') {
        const std::size_t close = t.find('"', 1);
        if (close != std::string_view::npos) {
            return {unescape_line_text(t.substr(1, close - 1)), std::string(util::trim_ascii(t.substr(close + 1)))};
        }
    }
    // Also handles a title whose opening quote is never closed; the quote then stays part of the
    // title. The header Back end #LightBlue splits at the "#", which stays with the colour.
    const std::size_t hash = t.find('#');
    if (hash != std::string_view::npos) {
        return {unescape_line_text(util::trim_ascii(t.substr(0, hash))), std::string(util::trim_ascii(t.substr(hash)))};
    }
    return {unescape_line_text(t), {}};
}

// Accepts digits and punctuation as long as the first and last characters are digits: "10" and
// "1.2.3" pass, "1." and "1a2" do not. The casts are needed because the ctype functions are
// undefined for negative char values.
bool is_start_value(std::string_view word) noexcept {
    if (word.empty() || !std::isdigit(static_cast<unsigned char>(word.front())) ||
        !std::isdigit(static_cast<unsigned char>(word.back()))) {
        return false;
    }
    for (char c : word) {
        const auto b = static_cast<unsigned char>(c);
        if (!std::isdigit(b) && !std::ispunct(b)) return false;
    }
    return true;
}

// The single-line text of a block statement when it has one, else its body
// when an end line follows.
void read_text_or_block(SequenceParseContext& ctx, BlockKind kind, std::string& out) {
    // Text on the statement's own line takes precedence, and a block is looked for only when that
    // line is empty. With neither, the target is overwritten with an empty string, so a later
    // statement replaces an earlier one in each case.
    std::string text = unescape_line_text(ctx.scanner.rest_of_line());
    if (text.empty() && ctx.has_block_end_ahead(kind)) {
        // Leaves the opening line first, so the body starts on the line below it.
        skip_rest_of_statement(ctx.scanner);
        BlockBody body = read_block_body(ctx, kind);
        if (body.reached_enduml) ctx.enduml_seen = true;
        text = std::move(body.text);
    }
    out = std::move(text);
}

}  // namespace

// ---------------------------------------------------------------------------
// Title, header, footer, caption and legend

void parse_title_statement(SequenceParseContext& ctx, const Token& keyword) {
    std::string text = unescape_line_text(read_line_remainder(ctx));
    // Asks for the end line before reading a body. Without one, the lines below remain ordinary
    // statements and the title is empty.
    if (text.empty() && ctx.has_block_end_ahead(BlockKind::title)) {
        BlockBody body = read_block_body(ctx, BlockKind::title);
        if (body.reached_enduml) ctx.enduml_seen = true;
        text = std::move(body.text);
    }
    ctx.state.title = std::move(text);
    ctx.key_recorder.record(keyword.line, "@title");
}

void parse_header_footer_statement(SequenceParseContext& ctx, const Token& keyword) {
    // The one keyword picks the block kind, the field to fill and the key, which have to agree.
    const bool header = keyword.keyword == "header";
    read_text_or_block(ctx, header ? BlockKind::header : BlockKind::footer,
                       header ? ctx.state.header : ctx.state.footer);
    ctx.key_recorder.record(keyword.line, text::setting_key(header ? "header" : "footer"));
}

void parse_caption_statement(SequenceParseContext& ctx, const Token& keyword) {
    ctx.state.caption = unescape_line_text(ctx.scanner.rest_of_line());
    finish_statement(ctx, keyword);
    ctx.key_recorder.record(keyword.line, text::setting_key("caption"));
}

void parse_legend_statement(SequenceParseContext& ctx, const Token& keyword) {
    // The same words mean two things. With an end line ahead, "legend right" gives the placement
    // of the block below; without one, "right" is the legend text itself. Unlike in
    // read_text_or_block(), the block wins over text on the line.
    const std::string rest = ctx.scanner.rest_of_line();
    if (ctx.has_block_end_ahead(BlockKind::legend)) {
        ctx.state.legend_placement = diagram::parse_position_words(rest);
        skip_rest_of_statement(ctx.scanner);
        BlockBody body = read_block_body(ctx, BlockKind::legend);
        if (body.reached_enduml) ctx.enduml_seen = true;
        ctx.state.legend = std::move(body.text);
    } else {
        ctx.state.legend = unescape_line_text(rest);
        finish_statement(ctx, keyword);
    }
    ctx.key_recorder.record(keyword.line, "@legend");
}

// ---------------------------------------------------------------------------
// Autoactivate, autonumber, spacers

void parse_autoactivate_statement(SequenceParseContext& ctx, const Token& keyword) {
    const std::string rest = ctx.scanner.rest_of_line();
    // "off" in any case switches it off.
    const bool on = !iequals_ascii(rest, "off");
    // The context holds the setting in force now, while the model keeps each change with its
    // position.
    ctx.autoactivate = on;
    ctx.state.autoactivate_directives.push_back({on, ctx.message_count(), ctx.take_order()});
    finish_statement(ctx, keyword);
}

// Reads an optional step and an optional quoted format from index onwards, and succeeds only if no
// word is left over. The words 10 "000" give step 10 and format 000, while 10 20 fails at the
// second number. By then the step is already set in change, so the caller must drop change on
// failure.
bool read_autonumber_arguments(const seq::ArgumentWord* words, std::size_t count, std::size_t index,
                               seq::AutonumberDirective& change) {
    // No arguments at all is valid and leaves the step and format as they were.
    if (index >= count) return index == count;
    if (!words[index].quoted) {
        const std::optional<std::int32_t> step = seq::parse_sequence_int(words[index].text);
        if (!step) return false;
        change.step = *step;
        if (++index == count) return true;
        if (!words[index].quoted) return false;
    }
    change.format = std::string(words[index].text);
    return index + 1 == count;
}

void parse_autonumber_statement(SequenceParseContext& ctx, const Token& keyword) {
    const std::string rest = ctx.scanner.rest_of_line();
    const std::vector<seq::ArgumentWord> words = seq::split_argument_words(rest);
    seq::AutonumberDirective change;
    bool valid = false;
    const std::string_view first = words.empty() ? std::string_view() : words.front().text;
    // A quoted word is a format, never a command, so "stop" in quotes starts numbering with that
    // format.
    const bool keyword_first = !words.empty() && !words.front().quoted;
    if (keyword_first && iequals_ascii(first, "stop")) {
        change.kind = seq::AutonumberKind::stop;
        valid = words.size() == 1;
    } else if (keyword_first && iequals_ascii(first, "resume")) {
        change.kind = seq::AutonumberKind::resume;
        valid = read_autonumber_arguments(words.data(), words.size(), 1, change);
    } else if (keyword_first && iequals_ascii(first, "inc")) {
        change.kind = seq::AutonumberKind::increment;
        if (words.size() == 1) {
            // A bare "inc" is complete. Otherwise exactly one unquoted letter may follow as the
            // level: "inc B" is read, "inc BB" and "inc 2" are rejected.
            valid = true;
        } else if (words.size() == 2 && !words[1].quoted && words[1].text.size() == 1 &&
                   std::isalpha(static_cast<unsigned char>(words[1].text[0]))) {
            change.level = std::string(words[1].text);
            valid = true;
        }
    } else {
        change.kind = seq::AutonumberKind::start;
        if (words.empty()) {
            valid = true;
        } else if (words.front().quoted) {
            // A format without a start value begins at index 0, and the counter keeps its default.
            valid = read_autonumber_arguments(words.data(), words.size(), 0, change);
        } else if (is_start_value(first)) {
            // Kept as text, because a start value such as "1.1.1" is not a single number. Step and
            // format are then read from the second word.
            change.counter = std::string(first);
            valid = read_autonumber_arguments(words.data(), words.size(), 1, change);
        }
    }
    // Nothing has reached the context so far, so a rejected statement adds no directive and uses
    // up no order number.
    if (!valid) {
        report_unread_and_skip_line(ctx, keyword);
        return;
    }
    if (skip_rest_of_statement(ctx.scanner)) ctx.enduml_seen = true;
    change.after_msg_idx = ctx.message_count();
    change.order = ctx.take_order();
    ctx.state.autonumber_directives.push_back(std::move(change));
}

void parse_spacer_statement(SequenceParseContext& ctx, const Token&) {
    const std::string rest = ctx.scanner.rest_of_line();
    seq::SpacerInfo spacer;
    // Takes the first run of digits in the rest of the line and ignores what surrounds it, so
    // "45||" gives 45. Without digits the spacer keeps its default height.
    const std::size_t digits = rest.find_first_of("0123456789");
    if (digits != std::string::npos) {
        std::size_t end = digits;
        while (end < rest.size() && std::isdigit(static_cast<unsigned char>(rest[end]))) ++end;
        // A run of digits that parse_int() cannot take, such as one too long for its range,
        // becomes 0.
        spacer.pixels = util::parse_int(std::string_view(rest).substr(digits, end - digits)).value_or(0);
    }
    spacer.after_msg_idx = ctx.message_count();
    spacer.order = ctx.take_order();
    ctx.state.spacers.push_back(spacer);
}

// ---------------------------------------------------------------------------
// Dividers and delays

void parse_divider_statement(SequenceParseContext& ctx, const Token& divider) {
    // The divider token already carries its text, so only the remainder of the line has to be
    // skipped.
    ctx.state.dividers.push_back({unescape_line_text(divider.text), ctx.message_count(), ctx.take_order()});
    if (skip_rest_of_statement(ctx.scanner)) ctx.enduml_seen = true;
}

void parse_delay_statement(SequenceParseContext& ctx, const Token&) {
    std::string text = read_line_remainder(ctx);
    // Drops closing dots and the blanks before them, so "5 minutes ..." becomes "5 minutes". Text
    // that is only "..." becomes empty, and the delay is still added.
    if (text.size() > 2 && text.ends_with("...")) {
        text.resize(text.size() - 3);
        while (!text.empty() && text.back() == ' ') text.pop_back();
    }
    ctx.state.delays.push_back({unescape_line_text(text), ctx.message_count(), ctx.take_order()});
}

// ---------------------------------------------------------------------------
// Destroy, box, deactivate, activate, return

void parse_destroy_statement(SequenceParseContext& ctx, const Token& keyword) {
    const std::optional<Token> name = read_required_name(ctx, keyword);
    if (!name) return;
    seq::ParticipantInfo* p = ctx.find_participant(token_name(*name));
    // Unlike "activate", this does not introduce an unknown participant but reports the statement.
    if (p == nullptr) {
        report_unread_and_skip_line(ctx, keyword);
        return;
    }
    // With message_count() at 3, the participant is marked as destroyed at 3, behind the messages
    // read before this line.
    p->destroyed_at = ctx.message_count();
    finish_statement(ctx, *name);
}

void parse_box_statement(SequenceParseContext& ctx, const Token& keyword) {
    // The header is a temporary string that is gone after this line, so the pair has to own its
    // strings.
    auto [title, color_text] = parse_box_header(ctx.scanner.rest_of_line());
    if (skip_rest_of_statement(ctx.scanner)) ctx.enduml_seen = true;
    OpenBox box;
    box.title = std::move(title);
    box.color = normalize_color_spec(color_text);
    // Counted up before use, which leaves 0 free to mean "no enclosing box" in the parent field.
    box.number = static_cast<std::int32_t>(++ctx.box_count);
    // Read before the push below; afterwards back() would be the new box and it would become its
    // own parent.
    box.parent = ctx.open_boxes.empty() ? 0 : ctx.open_boxes.back().number;
    box.line = keyword.line;
    ctx.open_boxes.push_back(std::move(box));
    // Opens a key scope that "end box" closes again in parse_end_statement(), with the same number
    // as the box.
    ctx.key_recorder.open_scope(keyword.line, text::box_key(std::to_string(ctx.box_count)));
}

void parse_deactivate_statement(SequenceParseContext& ctx, const Token& keyword) {
    const std::optional<Token> name = read_required_name(ctx, keyword);
    if (!name) return;
    const std::string who = token_name(*name);
    // A name that has not been seen cannot have an activation to close, so it is reported and not
    // added.
    if (!ctx.is_known(who)) {
        report_unread_and_skip_line(ctx, keyword);
        return;
    }
    const std::int32_t order = ctx.take_order();
    ctx.close_activation(who, ctx.last_message_index(), order);
    finish_statement(ctx, *name);
}

void parse_activate_statement(SequenceParseContext& ctx, const Token& keyword) {
    const std::optional<Token> name = read_required_name(ctx, keyword);
    if (!name) return;
    std::string color = read_optional_color(ctx.scanner);
    const std::string who = token_name(*name);
    // An activation may be the first mention of a participant, so the name is added here if
    // needed.
    ctx.ensure_participant(who, keyword.line - 1);
    const std::int32_t order = ctx.take_order();
    // Tied to the last message and not to the next one, so the activation belongs to the message
    // written above it.
    ctx.open_activation(who, ctx.last_message_index(), std::move(color), order);
    finish_statement(ctx, *name);
}

namespace {

// Takes its names by value because callers pass last_receiver and last_sender, which are
// overwritten below. After A -> B, a return with no activation goes from B to A and stores those
// ends, so a second one goes from A to B.
void append_return_message(SequenceParseContext& ctx, std::string sender, std::string receiver, std::string label) {
    seq::MessageInfo m;
    m.from = std::move(sender);
    m.to = std::move(receiver);
    m.label = std::move(label);
    m.arrow_style = seq::ArrowKind::return_;
    m.is_return = true;
    ctx.take_pending_into_message(m);
    // Copied before the message is moved into the list.
    ctx.last_sender = m.from;
    ctx.last_receiver = m.to;
    ctx.state.messages.push_back(std::move(m));
}

}  // namespace

void parse_return_statement(SequenceParseContext& ctx, const Token& keyword) {
    if (ctx.activation_stack.empty()) {
        // With no activation open, a return answers the last message; with no such message there
        // is nobody to answer.
        if (ctx.last_receiver.empty()) {
            report_unread_and_skip_line(ctx, keyword);
            return;
        }
        std::string label = unescape_line_text(read_line_remainder(ctx));
        append_return_message(ctx, ctx.last_receiver, ctx.last_sender, std::move(label));
        return;
    }
    // A copy rather than a reference, so the names stay usable while the calls below change the
    // context.
    const ActivationFrame frame = ctx.activation_stack.back();
    std::string label = unescape_line_text(read_line_remainder(ctx));
    append_return_message(ctx, frame.participant, frame.caller, std::move(label));
    // Closed after the message is appended, so the activation ends at the return itself. It passes
    // 0 here, where "deactivate" takes a fresh order number.
    ctx.close_activation(frame.participant, ctx.last_message_index(), 0);
}

// ---------------------------------------------------------------------------
// Participant declarations

std::string read_declaration_tail(std::string_view text, ParticipantDeclaration& d) {
    std::string_view t = text;
    for (;;) {
        t = skip_space_tab(t);
        if (t.empty()) return {};
        if (t.starts_with("<<")) {
            const StereotypeList groups = split_stereotypes(t);
            if (groups.items.empty() || !groups.closed) return std::string(t);
            const std::size_t close = t.find(">>", 2);
            const std::string_view inner = t.substr(2, close - 2);
            const StereotypeSpotText spot = read_stereotype_spot(inner);
            std::string_view shown = inner;
            if (spot.spot && !inner.empty()) {
                // Separates the spot from the visible name: "(S,#FF0000) Service" shows what
                // follows the bracket, and a comma directly behind the bracket is dropped as well.
                const std::size_t paren = inner.find(')');
                shown = paren == std::string_view::npos ? std::string_view() : inner.substr(paren + 1);
                if (shown.starts_with(",")) shown.remove_prefix(1);
                d.spot = spot.spot;
            } else {
                // A stereotype without a spot clears the spot of one read earlier, so spot and
                // name come from the same group.
                d.spot.reset();
            }
            d.stereotype = unescape_line_text(shown);
            // Only the first of several groups is stored. The text is handed back whole, which
            // makes the caller report the declaration as partly read.
            if (groups.items.size() > 1) return std::string(t);
            t = t.substr(close + 2);
            continue;
        }
        // A lone "[" leaves through here, and parse_participant_statement() takes it as the start
        // of a display block.
        if (t.size() == 1 && t.front() != '#') return std::string(t);
        if (t.starts_with("[[")) {
            const std::size_t close = t.find("]]", 2);
            if (close == std::string_view::npos) return std::string(t);
            d.link = std::string(t.substr(2, close - 2));
            t = t.substr(close + 2);
            continue;
        }
        if (t.front() == '#') {
            // The colour runs up to the next blank or tab, whatever characters it contains.
            std::size_t end = 0;
            while (end < t.size() && !is_space_or_tab(t[end])) ++end;
            d.color = normalize_color_spec(t.substr(0, end));
            t = t.substr(end);
            continue;
        }
        // Requires a blank or tab behind the word, so "orders" or "order5" is left as unread text.
        if (t.starts_with("order") && t.size() > 5 && is_space_or_tab(t[5])) {
            std::string_view value = skip_space_tab(t.substr(5));
            std::size_t end = 0;
            while (end < value.size() && !is_space_or_tab(value[end])) ++end;
            const std::optional<std::int32_t> order = util::parse_int(value.substr(0, end));
            // Hands back the text from "order" on, not just the value, so the unread part is
            // complete.
            if (!order) return std::string(t);
            d.order = *order;
            t = value.substr(end);
            continue;
        }
        return std::string(t);
    }
}

ParticipantDeclaration read_participant_declaration(SequenceParseContext& ctx, const Token& x) {
    ParticipantDeclaration d;
    // The result then has an empty name, which parse_create_statement() checks before it records a
    // key.
    if (!is_name_token(x)) return d;
    StatementScanner& scanner = ctx.scanner;
    const ScanMark mark = scanner.mark();
    const Token as = scanner.next_token();
    std::optional<Token> y;
    if (as.kind == TokenKind::keyword && as.keyword == "as") {
        const Token next = scanner.next_token();
        if (is_name_token(next)) y = next;
    }
    // Gives back "as" together with the token after it, so an incomplete alias ends up in the
    // unread tail.
    if (!y) scanner.reset_to(mark);
    const bool x_quoted = x.kind == TokenKind::string;
    if (!y) {
        d.name = token_name(x);
        d.display = x_quoted ? unescape_line_text(x.text) : d.name;
    } else {
        d.alias_given = true;
        const bool y_quoted = y->kind == TokenKind::string;
        // The quoted side is the display text, on either side of "as": "Web Shop" as W and W as
        // "Web Shop" both give the name W. If both or neither are quoted, the second is the name,
        // so Foo as F is named F and shown as Foo.
        if (x_quoted) {
            d.name = token_name(*y);
            d.display = unescape_line_text(x.text);
        } else if (y_quoted) {
            d.name = token_name(x);
            d.display = unescape_line_text(y->text);
        } else {
            d.name = token_name(*y);
            d.display = token_name(x);
        }
    }
    d.rest = read_declaration_tail(scanner.rest_of_line(), d);
    return d;
}

// Returns the lines up to a line holding just "]", each trimmed and joined with line breaks. No
// value means there is no closing bracket, and nothing has been consumed then; an empty block
// returns an empty string.
std::optional<std::string> read_bracket_block(SequenceParseContext& ctx) {
    StatementScanner& scanner = ctx.scanner;
    if (!ctx.has_bracket_close_ahead()) return std::nullopt;
    std::string out;
    bool first = true;
    while (!scanner.at_end()) {
        const std::string_view t = util::trim_ascii(scanner.rest_of_line_view());
        if (t == "]") break;
        // Uses a flag and not out.empty(), because a blank first line must still be followed by a
        // line break.
        if (!first) out.push_back('\n');
        out.append(t);
        first = false;
    }
    return out;
}

void parse_participant_statement(SequenceParseContext& ctx, const Token& keyword) {
    const std::optional<Token> name = read_required_name(ctx, keyword);
    if (!name) return;
    const seq::ParticipantKind kind = seq::participant_kind_from_word(keyword.keyword);
    ParticipantDeclaration d = read_participant_declaration(ctx, *name);
    if (d.rest.empty()) {
        ctx.declare_participant(d, kind, keyword);
        finish_statement(ctx, *name);
        return;
    }
    // A display block is accepted only for the plain form "participant Name [", without an alias
    // and without quotes. Other declarations ending in "[" are treated as partly read.
    if (d.rest == "[" && kind == seq::ParticipantKind::participant && !d.alias_given &&
        name->kind != TokenKind::string) {
        // Moves past the header line first, so the block is read from the line below.
        finish_statement(ctx, *name);
        std::optional<std::string> block = read_bracket_block(ctx);
        if (!block) {
            report_unread_and_skip_line(ctx, keyword);
            return;
        }
        d.display = std::move(*block);
        d.rest.clear();
        ctx.declare_participant(d, kind, keyword);
        return;
    }
    // The unread tail is reported, but the participant is still declared with the attributes read
    // before it.
    ctx.report_partially_read(keyword);
    ctx.declare_participant(d, kind, keyword);
    finish_statement(ctx, *name);
}

void parse_create_statement(SequenceParseContext& ctx, const Token& keyword) {
    std::optional<Token> name = read_required_name(ctx, keyword);
    if (!name) return;
    seq::ParticipantKind kind = seq::ParticipantKind::participant;
    // In "create actor Bob" the first name is really the kind, and the name proper is the token
    // after it. Without a kind word, a plain participant is created.
    if (name->kind == TokenKind::keyword && seq::is_participant_keyword(name->keyword)) {
        kind = seq::participant_kind_from_word(name->keyword);
        const Token kind_token = *name;
        const ScanMark mark = ctx.scanner.mark();
        const Token next = ctx.scanner.next_token();
        if (!is_name_token(next)) {
            // Noted before the reset, which gives the token back.
            if (next.kind == TokenKind::end_uml) ctx.enduml_seen = true;
            ctx.scanner.reset_to(mark);
            report_unread_and_skip_line(ctx, keyword);
            return;
        }
        name = next;
        (void)kind_token;
    }
    ParticipantDeclaration d = read_participant_declaration(ctx, *name);
    if (!d.rest.empty()) ctx.report_partially_read(keyword);
    // The current message count marks where the participant comes into being, ahead of the next
    // message.
    ctx.add_or_merge_participant(d, kind, keyword.line - 1, ctx.message_count());
    finish_statement(ctx, *name);
    if (!d.name.empty()) ctx.key_recorder.record(keyword.line, text::escape_leading_marker(d.name));
}

// ---------------------------------------------------------------------------
// Ref and notes

NameList read_participant_list(SequenceParseContext& ctx) {
    NameList list;
    for (;;) {
        const Token t = ctx.scanner.next_token();
        switch (t.kind) {
            case TokenKind::end_uml:
            case TokenKind::colon:
            case TokenKind::hash:
            case TokenKind::line_end:
            case TokenKind::end_of_text: list.end = t; return list;
            default: break;
        }
        if (t.kind == TokenKind::comment) {
            // Comments inside the list are kept and do not end it.
            ctx.keep_comment(t);
            continue;
        }
        if (t.text == ",") continue;
        list.names.push_back(token_name(t));
    }
}

void parse_ref_statement(SequenceParseContext& ctx, const Token& keyword) {
    const ScanMark mark = ctx.scanner.mark();
    const Token over = ctx.scanner.next_token();
    if (over.kind != TokenKind::keyword || over.keyword != "over") {
        if (over.kind == TokenKind::end_uml) ctx.enduml_seen = true;
        ctx.scanner.reset_to(mark);
        report_unread_and_skip_line(ctx, keyword);
        return;
    }
    NameList list = read_participant_list(ctx);
    // Checked before the participants are added, so a rejected "ref" leaves none behind.
    if (list.end.kind == TokenKind::hash) {
        report_unread_and_skip_line(ctx, keyword);
        return;
    }
    for (const std::string& name : list.names) ctx.ensure_participant(name, keyword.line - 1);
    std::string text;
    if (list.end.kind == TokenKind::colon) {
        text = strip_leading_spaces(unescape_line_text(read_line_remainder(ctx)));
    } else if (list.end.kind == TokenKind::line_end) {
        // Without an end line the reference is still added, with an empty label.
        if (ctx.has_block_end_ahead(BlockKind::ref)) {
            BlockBody body = read_block_body(ctx, BlockKind::ref);
            if (body.reached_enduml) ctx.enduml_seen = true;
            text = std::move(body.text);
        }
    } else if (list.end.kind == TokenKind::end_uml) {
        ctx.enduml_seen = true;
    }
    seq::RefInfo ref;
    ref.participants = std::move(list.names);
    ref.label = std::move(text);
    ref.after_msg_idx = ctx.message_count();
    ref.order = ctx.take_order();
    ctx.state.refs.push_back(std::move(ref));
}

namespace {

// What comes before the text of a note. The token in next decides how the text follows: a colon
// means on the same line, a line end means as a block.
struct NoteHead {
    seq::NotePosition position = seq::NotePosition::right;
    std::vector<std::string> participants;
    std::string color;
    Token next;
    // Recorded rather than reported at once, so the rest of the head is still read and next can
    // show whether a block needs skipping.
    bool position_unknown = false;
};

// Leaves color untouched when there is no "#", and returns the first token behind the colour.
Token read_color_then_token(SequenceParseContext& ctx, std::string& color) {
    Token t = ctx.scanner.next_token();
    if (t.kind == TokenKind::hash) {
        color = ctx.scanner.read_fill_color();
        t = ctx.scanner.next_token();
    }
    return t;
}

NoteHead read_note_head(SequenceParseContext& ctx, const Token& position) {
    NoteHead head;
    if (const std::optional<seq::NotePosition> p = seq::note_position_from_word(position.text)) {
        head.position = *p;
    } else {
        head.position_unknown = true;
    }
    switch (seq::note_position_arity(head.position)) {
        case seq::NoteArity::all: {
            NameList list = read_participant_list(ctx);
            head.participants = std::move(list.names);
            if (list.end.kind == TokenKind::hash) {
                // The list has already consumed the "#", so the colour is read directly. A second
                // "#" colour behind it would replace the first.
                head.color = ctx.scanner.read_fill_color();
                head.next = read_color_then_token(ctx, head.color);
            } else {
                head.next = list.end;
            }
            break;
        }
        case seq::NoteArity::first: {
            Token t = ctx.scanner.next_token();
            Token follows;
            // Handles "left of A", "left A" and plain "left". A quoted "of" is a participant name,
            // so only the unquoted word is skipped.
            if (t.kind != TokenKind::string && iequals_ascii(t.text, "of")) {
                const Token s = ctx.scanner.next_token();
                if (is_name_token(s)) {
                    head.participants.push_back(token_name(s));
                    follows = ctx.scanner.next_token();
                } else {
                    // An "of" with no name behind it makes the head unreadable, although the
                    // position word itself was known.
                    head.position_unknown = true;
                    follows = s;
                }
            } else if (t.kind == TokenKind::colon || t.kind == TokenKind::line_end || t.kind == TokenKind::hash ||
                       t.kind == TokenKind::end_uml || t.kind == TokenKind::end_of_text) {
                // No participant is named, so the list stays empty and the token already read goes
                // on as the end of the head.
                follows = t;
            } else {
                head.participants.push_back(token_name(t));
                follows = ctx.scanner.next_token();
            }
            if (follows.kind == TokenKind::hash) {
                head.color = ctx.scanner.read_fill_color();
                follows = ctx.scanner.next_token();
            }
            head.next = follows;
            break;
        }
        case seq::NoteArity::none: head.next = read_color_then_token(ctx, head.color); break;
    }
    return head;
}

// Reports a note whose head cannot be read, and keeps its body from being taken for statements. An
// inline note loses its line; a block is read to its end and dropped, with one warning that covers
// the range.
void report_unread_note_head(SequenceParseContext& ctx, const Token& statement, TokenKind next) {
    if (next != TokenKind::line_end) {
        report_unread_and_skip_line(ctx, statement);
        return;
    }
    if (ctx.has_block_end_ahead(BlockKind::note)) {
        const BlockBody body = read_block_body(ctx, BlockKind::note);
        if (body.reached_enduml) ctx.enduml_seen = true;
        add_error_once_per_line(
            ctx.last_error_line, ctx.diagnostics,
            make_swallowed_block_warning(statement.line, ctx.scanner.line() - 1, "a note whose head is not read",
                                         ctx.scanner.line_text(statement.line)));
        return;
    }
    ctx.report_unread_statement(statement);
}

}  // namespace

void parse_note_statement(SequenceParseContext& ctx, const Token& keyword) {
    const seq::NoteShape shape = seq::note_shape_from_keyword(keyword.keyword);
    const std::optional<Token> position = read_required_name(ctx, keyword);
    if (!position) return;
    NoteHead head = read_note_head(ctx, *position);
    if (head.position_unknown) {
        report_unread_note_head(ctx, keyword, head.next.kind);
        return;
    }
    std::string text;
    if (head.next.kind == TokenKind::colon) {
        text = unescape_line_text(read_line_remainder(ctx));
    } else if (head.next.kind == TokenKind::line_end) {
        if (!ctx.has_block_end_ahead(BlockKind::note)) {
            // Only the head is given up here. The lines below are then read as statements of their
            // own.
            ctx.report_unread_statement(keyword);
            return;
        }
        BlockBody body = read_block_body(ctx, BlockKind::note);
        if (body.reached_enduml) ctx.enduml_seen = true;
        text = std::move(body.text);
    } else {
        if (head.next.kind == TokenKind::end_uml) ctx.enduml_seen = true;
        report_unread_and_skip_line(ctx, keyword);
        return;
    }
    // Done once the text has been read, so a rejected note adds no participants.
    for (const std::string& name : head.participants) ctx.ensure_participant(name, keyword.line - 1);
    seq::NoteInfo note;
    note.position = head.position;
    note.shape = shape;
    note.participants = std::move(head.participants);
    note.text = std::move(text);
    note.after_msg_idx = ctx.message_count();
    note.color = std::move(head.color);
    note.is_parallel = ctx.parallel_marker == 1;
    note.is_aligned = ctx.parallel_marker == 2;
    note.order = ctx.take_order();
    // Uses up the marker set by a preceding "&" or "/", so it does not carry over to the next
    // item.
    ctx.parallel_marker = 0;
    ctx.state.notes.push_back(std::move(note));
}

// ---------------------------------------------------------------------------
// Fragments and "end"

FragmentHeader parse_fragment_header(std::string_view text) {
    FragmentHeader header;
    std::string_view t = skip_space_tab(text);
    for (int taken = 0; taken < 2 && !t.empty() && t.front() == '#'; ++taken) {
        std::size_t end = 0;
        while (end < t.size() && !is_space_or_tab(t[end])) ++end;
        (taken == 0 ? header.frame_color : header.section_color) = std::string(t.substr(0, end));
        t = skip_space_tab(t.substr(end));
    }
    header.label = unescape_line_text(t);
    return header;
}

// Splits a trailing bracket off a group label. In "Checks [all pass]" the bracket opens at 7 of 17
// characters, so 17 - 7 - 2 = 8 characters become the secondary label and the label shrinks to
// "Checks".
void split_group_secondary_label(FragmentHeader& header) {
    const std::string& label = header.label;
    if (label.size() < 2 || label.back() != ']') return;
    const std::size_t open = label.rfind('[');
    if (open == std::string::npos || open == 0) return;
    std::size_t before = open;
    while (before > 0 && is_space_or_tab(label[before - 1])) --before;
    // Needs text and then a blank before the bracket, so "a[b]" stays whole.
    if (before == 0 || before == open) return;
    // Has to be copied before the resize below, because label refers to the string that is cut.
    header.secondary_label = label.substr(open + 1, label.size() - open - 2);
    header.label.resize(before);
}

void parse_fragment_statement(SequenceParseContext& ctx, const Token& keyword) {
    const seq::FragmentKind kind = seq::fragment_kind_from_plantuml_keyword(keyword.keyword).value_or(seq::FragmentKind::loop);
    FragmentHeader header = parse_fragment_header(read_line_remainder(ctx));
    if (kind == seq::FragmentKind::group) split_group_secondary_label(header);
    seq::FragmentSection section;
    // Copied here, since the same label is moved into the fragment further down.
    section.condition = header.label;
    section.start_msg_idx = ctx.message_count();
    // A placeholder until the section ends; a following "else" or "and" fills it in.
    section.end_msg_idx = 0;
    section.color = std::move(header.section_color);
    section.order = ctx.take_order();
    OpenFragment open;
    open.fragment.kind = kind;
    open.fragment.condition = std::move(header.label);
    open.fragment.tab_color = std::move(header.frame_color);
    open.fragment.secondary_label = std::move(header.secondary_label);
    // The fragment starts with one section already, so a later "else" finds one to end.
    open.fragment.sections.push_back(std::move(section));
    open.start_line = keyword.line;
    ctx.open_fragments.push_back(std::move(open));
    ctx.key_recorder.open_block(keyword.line);
}

void parse_fragment_section_statement(SequenceParseContext& ctx, const Token& keyword) {
    // A section word needs an open fragment and is always applied to the innermost one.
    if (ctx.open_fragments.empty()) {
        report_unread_and_skip_line(ctx, keyword);
        return;
    }
    FragmentHeader header = parse_fragment_header(read_line_remainder(ctx));
    seq::FragmentInfo& fragment = ctx.open_fragments.back().fragment;
    // Ends the previous section at the last message read, while the new one starts at the current
    // message count.
    if (!fragment.sections.empty()) fragment.sections.back().end_msg_idx = ctx.last_message_index();
    seq::FragmentSection section;
    section.condition = std::move(header.label);
    section.start_msg_idx = ctx.message_count();
    section.end_msg_idx = 0;
    // The first colour on the line lands in frame_color, but here it colours the section, since
    // the frame already exists.
    section.color = std::move(header.frame_color);
    section.order = ctx.take_order();
    fragment.sections.push_back(std::move(section));
    ctx.key_recorder.next_block(keyword.line);
}

// The token after "end" decides what is closed: "box" the innermost box, a block word nothing,
// anything else the innermost fragment.
void parse_end_statement(SequenceParseContext& ctx, const Token& keyword) {
    const Token t = ctx.scanner.next_token();
    const auto unmatched = [&] {
        add_error_once_per_line(ctx.last_error_line, ctx.diagnostics,
                                make_unmatched_delimiter_warning(keyword.line, keyword.column,
                                                                 ctx.scanner.line_text(keyword.line)));
    };
    // Boxes have a stack of their own, so "end box" does not look at open fragments.
    if (t.kind == TokenKind::keyword && t.keyword == "box") {
        if (ctx.open_boxes.empty()) {
            unmatched();
        } else {
            OpenBox box = std::move(ctx.open_boxes.back());
            ctx.open_boxes.pop_back();
            ctx.close_box(std::move(box));
            ctx.key_recorder.close_block(keyword.line);
        }
        finish_end_statement(ctx, t);
        return;
    }
    if (t.kind == TokenKind::keyword && is_block_kind_word(t.keyword)) {
        // Block readers consume the end line of their own body, so an "end note" or similar that
        // arrives here has no block to close.
        unmatched();
        if (skip_rest_of_statement(ctx.scanner)) ctx.enduml_seen = true;
        return;
    }
    if (!ctx.open_fragments.empty()) {
        // The word behind "end" is not compared with the kind of the fragment, so "end loop"
        // closes an open "alt" as well.
        ctx.close_innermost_fragment();
        ctx.key_recorder.close_block(keyword.line);
    } else {
        unmatched();
    }
    finish_end_statement(ctx, t);
}

}  // namespace diagram::parser::plantuml::sequence_grammar
