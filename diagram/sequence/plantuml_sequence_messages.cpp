/*
 * Reads PlantUML message lines and stores them as messages, updating participants and activations
 * in the shared parse context. The three entry points differ in how they find the left end: a name
 * with an optional alias, the diagram edge, or an anchor in braces. They all hand over to
 * read_message_statement, which reads arrow, target, alias, lifeline markers, colour and label in
 * that order. Helpers that try a reading take a scan mark first and reset to it when the text does
 * not fit. A true result from the entry points tells that the end_uml token was met.
 */
#include "plantuml_sequence_context.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/token_stream.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "util/text.hpp"

#include <utility>

namespace diagram::parser::plantuml::sequence_grammar {

namespace seq = diagram::sequence;
using diagram::plantuml::unescape_line_text;

namespace {

enum class Marker : std::uint8_t { activate = 0, deactivate = 1, create = 2, destroy = 3 };

// Holds what may stand between the target and the label. The token after it has already been taken
// from the scanner, so the caller must continue from next_token and not scan for it again.
struct LifelineSuffix {
    bool activate = false;
    bool deactivate = false;
    bool create = false;
    bool destroy = false;
    bool deactivate_first = false;
    bool conflicting_markers = false;
    std::string color;
    Token next_token;
};

// Looks for a two-character marker at the cursor. With adjacent set, blanks are not skipped, so
// "++--" can give two markers but "++ --" gives one. On failure the scanner goes back to where it
// was, including the skipped blanks.
std::optional<Marker> read_lifeline_marker(StatementScanner& scanner, bool adjacent) {
    const ScanMark mark = scanner.mark();
    if (!adjacent) scanner.cursor().skip_blanks();
    const std::string_view text = scanner.text();
    const std::size_t p = scanner.offset();
    if (p + 2 <= text.size()) {
        const std::string_view two = text.substr(p, 2);
        std::optional<Marker> m;
        if (two == "++") m = Marker::activate;
        else if (two == "--") m = Marker::deactivate;
        else if (two == "**") m = Marker::create;
        else if (two == "!!") m = Marker::destroy;
        if (m) {
            scanner.cursor().advance();
            scanner.cursor().advance();
            return m;
        }
    }
    scanner.reset_to(mark);
    return std::nullopt;
}

void set_marker(LifelineSuffix& s, Marker m) noexcept {
    switch (m) {
        case Marker::activate: s.activate = true; break;
        case Marker::deactivate: s.deactivate = true; break;
        case Marker::create: s.create = true; break;
        case Marker::destroy: s.destroy = true; break;
    }
}

// Accepts one marker or a directly joined pair. Only "++--" and "--++" combine; for another pair
// such as "**++" the first marker counts, the second is swallowed and the conflict is flagged so
// that the caller can report it.
LifelineSuffix read_lifeline_suffix(StatementScanner& scanner) {
    LifelineSuffix s;
    if (const std::optional<Marker> first = read_lifeline_marker(scanner, false)) {
        set_marker(s, *first);
        if (const std::optional<Marker> second = read_lifeline_marker(scanner, true)) {
            if (*first == Marker::activate && *second == Marker::deactivate) {
                s.deactivate = true;
            } else if (*first == Marker::deactivate && *second == Marker::activate) {
                s.activate = true;
                s.deactivate_first = true;
            } else {
                s.conflicting_markers = true;
            }
        }
    }
    const ScanMark mark = scanner.mark();
    const Token t = scanner.next_token();
    if (t.kind == TokenKind::hash) {
        s.color = scanner.read_fill_color();
        // A "#" without a readable colour is given back, so it turns up as next_token and is
        // treated as leftover text.
        if (s.color.empty()) scanner.reset_to(mark);
    } else {
        scanner.reset_to(mark);
    }
    s.next_token = scanner.next_token();
    return s;
}

// Turns an already read token into an endpoint name. The right edge "]" is stored as "[", the one
// name the model uses for the edge on both sides. An anchor such as {a} takes two more tokens, and
// a failure there does not rewind, so a caller that wants to try again has to reset the scanner
// itself.
std::optional<std::string> read_target_endpoint(StatementScanner& scanner, const Token& t) {
    switch (t.kind) {
        case TokenKind::word:
        case TokenKind::keyword:
        case TokenKind::string: return token_name(t);
        case TokenKind::close_bracket: return std::string("[");
        case TokenKind::open_brace: {
            const Token name = scanner.next_token();
            if (name.kind != TokenKind::word && name.kind != TokenKind::keyword) return std::nullopt;
            const Token close = scanner.next_token();
            if (close.kind != TokenKind::close_brace) return std::nullopt;
            return "{" + std::string(name.text) + "}";
        }
        default: return std::nullopt;
    }
}

// The arrow is matched on the raw text and not on tokens, so the cursor is then moved over it
// character by character. A match of length zero counts as no arrow, and the skipped blanks are
// given back.
std::optional<seq::PlantumlArrow> read_arrow_at(StatementScanner& scanner) {
    const ScanMark mark = scanner.mark();
    scanner.cursor().skip_blanks();
    std::optional<seq::PlantumlArrow> arrow = seq::read_plantuml_arrow(scanner.text(), scanner.offset());
    if (!arrow || arrow->length == 0) {
        scanner.reset_to(mark);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < arrow->length; ++i) scanner.cursor().advance();
    return arrow;
}

// side 0: left of the arrow (an arrow must follow), 1: right of it.
std::optional<ParticipantDeclaration> read_inline_alias(StatementScanner& scanner, const Token& endpoint, int side) {
    const ScanMark p = scanner.mark();
    const Token t1 = scanner.next_token();
    const Token t2 = scanner.next_token();
    const bool endpoint_quoted = endpoint.kind == TokenKind::string;
    // Exactly one of the two names must be quoted: "Bob Smith" as B, or B as "Bob Smith". The
    // quoted one becomes the display text and the other the name, whichever comes first.
    const bool second_fits = endpoint_quoted ? (t2.kind == TokenKind::word || t2.kind == TokenKind::keyword)
                                             : t2.kind == TokenKind::string;
    if (t1.kind == TokenKind::string || !iequals_ascii(t1.text, "as") || !second_fits) {
        scanner.reset_to(p);
        return std::nullopt;
    }
    const ScanMark q = scanner.mark();
    // On the left side the arrow is just probed. The scanner then returns to the end of the alias,
    // so that read_message_statement can read the arrow itself; without an arrow the alias is
    // given up entirely.
    if (side == 0) {
        if (!read_arrow_at(scanner)) {
            scanner.reset_to(p);
            return std::nullopt;
        }
        scanner.reset_to(q);
    }
    ParticipantDeclaration d;
    d.name = endpoint_quoted ? token_name(t2) : token_name(endpoint);
    d.display = unescape_line_text(endpoint_quoted ? endpoint.text : t2.text);
    return d;
}

// Gives an empty label unless the token is a colon. In that case the rest of the line is consumed,
// and leading spaces are removed after the unescaping; leading tabs and trailing blanks stay.
std::string read_message_label(SequenceParseContext& ctx, const Token& t) {
    if (t.kind != TokenKind::colon) return {};
    std::string label = unescape_line_text(read_line_remainder(ctx));
    std::size_t n = 0;
    while (n < label.size() && label[n] == ' ') ++n;
    label.erase(0, n);
    return label;
}

// The source is the resolved name of the left end, and the token serves for positions and reports.
// Once a target is found, the message is stored even if later parts of the line can only be
// reported as partly read.
bool read_message_statement(SequenceParseContext& ctx, const std::string& source, const Token& first) {
    StatementScanner& scanner = ctx.scanner;
    const std::optional<seq::PlantumlArrow> arrow = read_arrow_at(scanner);
    if (!arrow) {
        const ScanMark mark = scanner.mark();
        const Token t = scanner.next_token();
        if (t.kind == TokenKind::end_uml) {
            ctx.enduml_seen = true;
            return true;
        }
        scanner.reset_to(mark);
        return report_unread_and_skip_line(ctx, first);
    }
    const Token target_token = scanner.next_token();
    const std::optional<std::string> target = read_target_endpoint(scanner, target_token);
    // Without a target no message is stored and no participant is added; the line leaves a warning
    // and the rest of it is finished off.
    if (!target) {
        ParseError e;
        e.line = target_token.line;
        e.column = target_token.column;
        e.message = "message arrow without a target after '" + source + "'";
        e.severity = Severity::Warning;
        e.kind = ParseErrorKind::PartiallyRead;
        ctx.diagnostics.push_back(std::move(e));
        finish_statement(ctx, target_token);
        return target_token.kind == TokenKind::end_uml;
    }
    // An alias makes sense only after a name, so it is not looked for behind an edge or an anchor.
    const bool named_target = is_name_token(target_token);
    const std::optional<ParticipantDeclaration> alias =
        named_target ? read_inline_alias(scanner, target_token, 1) : std::nullopt;
    const std::string target_name = alias ? alias->name : *target;
    const int line = first.line - 1;
    // The left end is registered before the right one, following the reading order of the line
    // even when the arrow points left.
    ctx.ensure_participant(source, line);
    ctx.register_endpoint_participant(target_name, alias, line);

    seq::MessageInfo m;
    // In "A <- B" the source is A and the target B, yet the message runs from B to A. The flag is
    // kept in the message so that the writer can restore the same layout.
    const bool reversed = arrow->head_written_left;
    m.from = reversed ? target_name : source;
    m.to = reversed ? source : target_name;
    const auto [from_marker, to_marker] = arrow->end_markers();
    m.from_marker = from_marker;
    m.to_marker = to_marker;
    m.arrow_style = arrow->kind;
    m.decoration = arrow->decoration;
    m.decoration.color = parse_inline_color_spec(m.decoration.color);
    m.slant_duration = arrow->slant_duration;
    m.head_written_left = reversed;
    ctx.take_pending_into_message(m);

    LifelineSuffix suffix = read_lifeline_suffix(scanner);
    m.activate_after = suffix.activate;
    m.deactivate_after = suffix.deactivate;
    m.deactivate_first = suffix.deactivate_first;
    m.label = read_message_label(ctx, suffix.next_token);

    ctx.last_sender = m.from;
    // An end that names no participant, such as an edge, leaves the last receiver as it was.
    if (!seq::names_no_participant(m.to)) ctx.last_receiver = m.to;
    // The count is taken before the push, so it is the index of the new message. The two names are
    // copied because the message is moved away.
    const std::int32_t index = ctx.message_count();
    const std::string from = m.from;
    const std::string to = m.to;
    ctx.state.messages.push_back(std::move(m));

    // An explicit "++" activates in any case. The autoactivate setting does so only for a real
    // participant and only when the line neither creates nor destroys.
    const bool wants_activation =
        suffix.activate || (ctx.autoactivate && !suffix.create && !suffix.destroy && !seq::names_no_participant(to));
    bool color_used = false;
    if (wants_activation) {
        // The close runs before or after the open as the markers were written. This matters for a
        // message to oneself, where both calls work on the same participant.
        if (suffix.deactivate && suffix.deactivate_first) ctx.close_activation(from, index, 0);
        ctx.open_activation(to, index, suffix.color, 0);
        color_used = true;
        if (suffix.deactivate && !suffix.deactivate_first) ctx.close_activation(from, index, 0);
    } else if (suffix.deactivate) {
        ctx.close_activation(from, index, 0);
    }
    if (seq::ParticipantInfo* p = ctx.find_participant(to)) {
        // Creation takes effect at this message and destruction just behind it: for message 3,
        // created_at is 3 and destroyed_at is 4.
        if (suffix.create) p->created_at = index;
        if (suffix.destroy) p->destroyed_at = index + 1;
    }
    // A colour is kept only by the activation it opens, so after "--" alone it has nowhere to go
    // and the line is reported.
    if (suffix.conflicting_markers || (!suffix.color.empty() && !color_used)) ctx.report_partially_read(first);

    // A colon ends the statement here because its label has already consumed the line. A comment
    // is kept before the line is finished, and other leftovers are reported and skipped.
    switch (suffix.next_token.kind) {
        case TokenKind::colon:
        case TokenKind::line_end:
        case TokenKind::end_of_text: return false;
        case TokenKind::end_uml: ctx.enduml_seen = true; return true;
        case TokenKind::comment:
            ctx.keep_comment(suffix.next_token);
            finish_statement(ctx, suffix.next_token);
            return ctx.enduml_seen;
        default:
            ctx.report_partially_read(first);
            if (skip_rest_of_statement(scanner)) {
                ctx.enduml_seen = true;
                return true;
            }
            return false;
    }
}

}  // namespace

// Handles a line that starts with a name. An alias for a participant already known does not change
// that participant; it only supplies the source name.
bool parse_message_statement(SequenceParseContext& ctx, const Token& first) {
    std::string source = token_name(first);
    if (std::optional<ParticipantDeclaration> alias = read_inline_alias(ctx.scanner, first, 0)) {
        if (!ctx.is_known(alias->name)) {
            ctx.add_or_merge_participant(*alias, seq::ParticipantKind::participant, first.line - 1, std::nullopt);
        }
        source = alias->name;
    }
    return read_message_statement(ctx, source, first);
}

// The left edge has no token name of its own in the model, so the fixed name "[" is passed as the
// source.
bool parse_edge_message_statement(SequenceParseContext& ctx, const Token& first) {
    return read_message_statement(ctx, "[", first);
}

// Tells two uses of braces apart. In "{a} <-> {b}" the anchor is itself the left end, while in
// "{a} A -> B" it labels the message that follows. What comes next decides: an arrow means the
// first use, an endpoint the second.
bool parse_anchor_statement(SequenceParseContext& ctx, const Token& first) {
    StatementScanner& scanner = ctx.scanner;
    const ScanMark start = scanner.mark();
    const std::optional<std::string> anchor = read_target_endpoint(scanner, first);
    if (!anchor) {
        scanner.reset_to(start);
        report_unread_and_skip_line(ctx, first);
        return false;
    }
    const ScanMark after = scanner.mark();
    if (read_arrow_at(scanner)) {
        // The arrow was only tested for, so the scanner goes back and the shared reader finds it
        // again.
        scanner.reset_to(after);
        return read_message_statement(ctx, *anchor, first);
    }
    const Token next = scanner.next_token();
    const std::optional<std::string> source = read_target_endpoint(scanner, next);
    if (!source) {
        scanner.reset_to(start);
        report_unread_and_skip_line(ctx, first);
        return false;
    }
    // Set only once a source has been found, so a line that is given up does not leave an anchor
    // behind for a later message.
    ctx.pending_anchor = *anchor;
    return read_message_statement(ctx, *source, first);
}

}  // namespace diagram::parser::plantuml::sequence_grammar
