/*
 * Writes a sequence model as PlantUML text, either as bare strings or as Statement values with a
 * key. A message event runs through plantuml_message_statements, which emits creations,
 * participant declarations, the message line and then destructions; the other stream events go
 * through plantuml_item_statement. Both take their stream keys from the StreamWriter that the
 * caller passes in, so the order of calls on it matters. The smaller builders shape single headers
 * and tails, and free text is escaped, quoted or stripped of line breaks on the way so that a
 * model value cannot split a line.
 */
#include "diagram/sequence/plantuml_sequence_lines.hpp"

#include "diagram/css_color.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/sequence/activation_tests.hpp"
#include "diagram/sequence/plantuml_arrows.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::sequence {

// Colour values come in three forms. One that starts with "#" is kept apart from its line breaks,
// "transparent" gains the "#" that PlantUML expects, and anything else must parse as a CSS colour
// and is written as hex. Without title and colour the result is just "box".
std::string plantuml_box_header(std::string_view color, std::string_view title) {
    std::string out = "box";
    if (!title.empty()) {
        out.push_back(' ');
        out += quote_escaped_text(sequence_text_detail::plantuml_line_ends(title), '"');
    }
    std::string written;
    if (color.starts_with('#')) {
        written = strip_line_breaks(color);
    } else if (color == "transparent") {
        written = "#transparent";
    } else if (!color.empty()) {
        // A colour that does not parse leaves the string empty, so the header goes out without a
        // colour rather than with a word PlantUML might read as part of the title.
        if (std::optional<glm::vec4> parsed = parse_css_color(color, CssColorMode::Css)) {
            written = color_to_hex(*parsed, false);
        }
    }
    if (!written.empty()) {
        out.push_back(' ');
        out += written;
    }
    return out;
}

std::string_view plantuml_box_end() noexcept { return "end box"; }

namespace sequence_text_detail {

// Reduces the three line end styles to "\n": a "\r" directly before "\n" is dropped, and any other
// "\r" becomes "\n". For example "a\r\nb\rc" gives "a\nb\nc". The output is never longer than the
// input, so the single reserve is enough.
std::string plantuml_line_ends(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out.push_back(text[i]);
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            out.push_back('\n');
        }
    }
    return out;
}

namespace {

using text::Statement;

constexpr std::uint8_t kDeclarationKind = 1;
constexpr std::uint8_t kMessageKind = 3;
constexpr std::uint8_t kSettingKind = 7;
// Shared by dividers, delays, references, spacers, activation lines and destroy lines, and by the
// empty statement that stands for an unusable event.
constexpr std::uint8_t kLineKind = 8;
constexpr std::uint8_t kNoteKind = 9;

// Carriage returns are turned into newlines before the escaping, so that "\r\n" counts as one line
// break and not as a break plus a stray character. Text without a "\r" skips that copy.
std::string esc(std::string_view text) {
    if (text.find('\r') == std::string_view::npos) return escape_backslashes_and_newlines(text);
    return escape_backslashes_and_newlines(plantuml_line_ends(text));
}

// The sign is tested before the cast, because a negative index would turn into a huge unsigned
// value.
bool valid_message(const SequenceModel& model, std::int32_t m) noexcept {
    return m >= 0 && static_cast<std::size_t>(m) < model.messages.size();
}

void append_joined_names(std::string& out, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += plantuml::name_or_quoted(names[i]);
    }
}

bool is_async(ArrowKind kind) noexcept { return kind == ArrowKind::async || kind == ArrowKind::async_dashed; }

// Joins the parts in a fixed order: the parallel mark, the align mark, the shape keyword, the
// position, the participants and the colour. The note's own text is not part of the header;
// plantuml_item_statement passes it on separately.
std::string note_header(const NoteInfo& note) {
    std::string head;
    if (note.is_parallel) head += "& ";
    if (note.is_aligned) head += "/ ";
    head += note_shape_keyword(note.shape);
    head.push_back(' ');
    head += note_position_plantuml_word(note.position);
    switch (note_position_arity(note.position)) {
        // Such a position stands beside one lifeline, so just the first participant is named and
        // further ones do not appear in the header.
        case NoteArity::first:
            if (!note.participants.empty()) {
                head += " of ";
                head += plantuml::name_or_quoted(note.participants.front());
            }
            break;
        // This position may span several lifelines, so the whole list follows it without "of", as
        // in "A, B".
        case NoteArity::all:
            if (!note.participants.empty()) {
                head.push_back(' ');
                append_joined_names(head, note.participants);
            }
            break;
        case NoteArity::none:
            break;
    }
    if (!note.color.empty()) {
        head.push_back(' ');
        head += one_line(note.color);
    }
    return head;
}

std::string autonumber_text(const AutonumberDirective& d) {
    std::string out = "autonumber";
    switch (d.kind) {
        case AutonumberKind::start:
            if (!d.counter.empty()) {
                out.push_back(' ');
                out += one_line(d.counter);
            } else if (d.step) {
                // PlantUML takes the first number as the start value and the second as the step. A
                // step of 5 without a counter is therefore written as "autonumber 1 5"; a bare
                // "autonumber 5" would start counting at 5.
                out += " 1";
            }
            append_autonumber_step_and_format(out, d);
            break;
        // Both kinds give the same text, so the difference between stop and off is not visible in
        // the output.
        case AutonumberKind::stop:
        case AutonumberKind::off:
            out += " stop";
            break;
        case AutonumberKind::resume:
            out += " resume";
            append_autonumber_step_and_format(out, d);
            break;
        case AutonumberKind::increment:
            out += " inc";
            if (!d.level.empty()) {
                out.push_back(' ');
                out += one_line(d.level);
            }
            break;
    }
    return out;
}

// The plain form "|||" stands for a spacer without a usable size, meaning zero or negative pixels.
// A size of 45 gives "||45||".
std::string spacer_text(std::int32_t pixels) {
    if (pixels < 1) return "|||";
    return "||" + util::decimal_text(pixels) + "||";
}

}  // namespace

// The model uses "[" for the diagram edge on either side, so on the right it has to be turned into
// "]". The second member of the result tells the caller that the end must touch the arrow. Anchor
// ends are passed through as they are, since quoting would make them ordinary names.
MessageEndText plantuml_message_end_text(std::string_view end, bool on_left) {
    if (end == "[") return {on_left ? "[" : "]", true};
    if (end == "?") return {"?", true};
    if (is_anchor_end(end)) return {std::string(end), false};
    return {plantuml::name_or_quoted(end), false};
}

// Appends what may follow the name in a declaration: stereotype, link and colour, in that order.
// Each part brings its own leading space, so an empty participant tail adds nothing. The spot
// shares one pair of angle brackets with the stereotype and comes first in it.
void append_plantuml_participant_tail(std::string& out, const ParticipantInfo& p) {
    if (!p.stereotype.empty() || p.spot) {
        out += " <<";
        if (p.spot) append_stereotype_with_spot(out, p.spot, {});
        out += esc(p.stereotype);
        out += ">>";
    }
    if (!p.url.empty()) {
        out += " [[";
        out += strip_line_breaks(p.url);
        out += "]]";
    }
    if (!p.color.empty()) {
        out.push_back(' ');
        out += strip_line_breaks(p.color);
    }
}

// Gives the declaration without its keyword, so that both participant lines and "create" lines can
// use it. A display name that differs usefully from the id is written as "Name" as Id; otherwise
// the id stands alone.
std::string plantuml_participant_declaration(const ParticipantInfo& p) {
    std::string out;
    if (name_adds_nothing(p)) {
        out = plantuml::name_or_quoted(p.id);
    } else {
        out = quote_escaped_text(plantuml_line_ends(p.name), '"');
        out += " as ";
        out += plantuml::name_or_quoted(p.id);
    }
    append_plantuml_participant_tail(out, p);
    return out;
}

// Protects one line inside a bracketed label block. The "~" goes behind the leading blanks, so the
// indentation survives: "  ]x" becomes "  ~]x". Empty and blank lines come back unchanged.
std::string plantuml_label_block_line(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::string_view rest = line.substr(i);
    // "]" would close the block; "!" and "@" lines are read as preprocessor
    // and diagram statements, quote lines as comments; "~" escapes the first
    // character and is escaped itself.
    const bool live = !rest.empty() && (rest[0] == ']' || rest[0] == '!' || rest[0] == '@' || rest[0] == '\'' ||
                                        rest[0] == '~' || rest.starts_with("/'"));
    if (!live) return std::string(line);
    std::string out(line.substr(0, i));
    out.push_back('~');
    out += rest;
    return out;
}

// Uses one of two forms. Normally the display name sits in quotes on the declaration line, but a
// plain participant whose name itself holds a double quote gets a "[ ... ]" block, where quotes
// are ordinary text. Other kinds keep the quoted form whatever their name holds.
Statement plantuml_participant_statement(const ParticipantInfo& p) {
    std::string text(participant_keyword(p.kind));
    text.push_back(' ');
    Statement s(kDeclarationKind, text::escape_leading_marker(p.id), {});
    if (p.kind == ParticipantKind::participant && p.name.find('"') != std::string::npos) {
        text += plantuml::name_or_quoted(p.id);
        append_plantuml_participant_tail(text, p);
        text += " [";
        // Kept in a local because the pieces cut in the loop are views into it.
        const std::string name = plantuml_line_ends(p.name);
        std::size_t start = 0;
        // The piece is pushed before the end test, so the text after the last newline is included
        // even when it is empty: "a\nb" gives two lines and "a\n" gives "a" and an empty line.
        while (true) {
            const std::size_t end = name.find('\n', start);
            const std::string_view piece =
                std::string_view(name).substr(start, end == std::string::npos ? std::string::npos : end - start);
            s.continuation.push_back(plantuml_label_block_line(piece));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        s.closing = "]";
    } else {
        text += plantuml_participant_declaration(p);
    }
    s.text = std::move(text);
    return s;
}

// The parallel mark has to come before the anchor, as in "& {start} A -> B". Both stand ahead of
// the left end, and a return line gets them too.
void append_plantuml_message_prefix(std::string& out, const MessageInfo& message) {
    if (message.is_parallel) out += "& ";
    if (!message.anchor_label.empty()) {
        out += strip_line_breaks(message.anchor_label);
        out.push_back(' ');
    }
}

// Builds the whole line from prefix, left end, arrow, right end, lifeline markers, activation
// colour and label. The index is not checked here, so the caller must have done it, as
// plantuml_message_statements does.
std::string plantuml_message_line(const SequenceModel& model, std::int32_t m) {
    const MessageInfo& msg = model.messages[static_cast<std::size_t>(m)];
    std::string out;
    append_plantuml_message_prefix(out, msg);
    // A return takes its ends from the activation it closes, so neither participants nor arrow nor
    // markers are written, just the keyword and the label.
    if (msg.is_return) {
        out += "return";
        if (!msg.label.empty()) {
            out.push_back(' ');
            out += esc(msg.label);
        }
        return out;
    }
    // A two-headed arrow is read from left to right whatever the flag says,
    // so only a one-headed arrow is written reversed.
    const ArrowKind written = plantuml_written_kind(msg.arrow_style);
    // With from "A", to "B" and the flag set, B goes on the left and the line reads "B <- A". For
    // a two-headed arrow the sender stays on the left.
    const bool reversed = msg.head_written_left && written != ArrowKind::bidir && written != ArrowKind::bidir_dashed;
    const std::string& left_end = reversed ? msg.to : msg.from;
    const std::string& right_end = reversed ? msg.from : msg.to;
    const MessageEndText left = plantuml_message_end_text(left_end, true);
    const MessageEndText right = plantuml_message_end_text(right_end, false);

    PlantumlArrow arrow;
    arrow.kind = msg.arrow_style;
    // The markers belong to the ends, so they change sides together with them.
    arrow.left_marker = reversed ? msg.to_marker : msg.from_marker;
    arrow.right_marker = reversed ? msg.from_marker : msg.to_marker;
    arrow.head_written_left = reversed;
    static const plantuml::LinkStyle kNoStyle;
    if (!(msg.decoration == kNoStyle)) {
        arrow.decoration = msg.decoration;
        arrow.decoration.color = strip_line_breaks(arrow.decoration.color);
    }
    arrow.slant_duration = msg.slant_duration;

    out += left.text;
    // A boundary end must touch the arrow, as in "[-> B", while a named end is set apart by a
    // space, as in "A -> B".
    if (!left.is_boundary) out.push_back(' ');
    out += plantuml_arrow_text(arrow);
    if (!right.is_boundary) out.push_back(' ');
    out += right.text;

    if (msg.activate_after && msg.deactivate_after) {
        // The order carries meaning: "--++" closes the sender's activation before the target's
        // opens, and "++--" opens first. The parser restores deactivate_first from exactly this
        // order.
        out += msg.deactivate_first ? " --++" : " ++--";
    } else if (msg.activate_after) {
        out += " ++";
    } else if (msg.deactivate_after) {
        out += " --";
    }
    // The autoactivation tests hold only under an autoactivate directive.
    const bool autoactivation = !model.autoactivate_directives.empty();
    if (autoactivation && autoactivation_suppressed(model, m)) {
        // While autoactivation is on, a message that did not activate its target needs a marker
        // that holds it back, or reading the text again would add an activation. "**" serves when
        // the message creates the target, "!!" in the other case.
        out += creation_without_autoactivation(model, m) ? " **" : " !!";
    }
    // The colour of an activation is written on the message that starts it, provided that the
    // message activates its target by marker or by directive.
    if (msg.activate_after || (autoactivation && autoactivation_activates_target(model, m))) {
        for (const ActivationInfo& a : model.activations) {
            if (a.start_msg_idx != m || a.participant_id != msg.to) continue;
            if (!a.color.empty()) {
                out.push_back(' ');
                out += strip_line_breaks(a.color);
            }
            // The search ends at the first activation that fits, coloured or not, because the line
            // has room for one colour.
            break;
        }
    }
    if (!msg.label.empty()) {
        out += " : ";
        out += esc(msg.label);
    }
    return out;
}

// The output order is fixed: "create" lines and pending participant declarations must stand before
// the message that uses them, and "destroy" lines after it. An index outside the model emits
// nothing and leaves the writer where it was. The notes list is optional and may be null.
void plantuml_message_statements(const SequenceModel& model, const ParticipantIntroductions& introductions,
                                 const LifelineChanges& changes, std::vector<text::WriteNote>* notes,
                                 std::vector<Statement>& out, const SequenceEvent& event, StreamWriter& writer) {
    const auto m = static_cast<std::int32_t>(event.index);
    if (!valid_message(model, m)) return;
    static const std::vector<const ParticipantInfo*> kNobody;
    // Returns a reference in both cases, so a message without an entry needs a vector that
    // outlives the call; the static empty one serves for that and makes the loops run zero times.
    const auto at = [](const auto& table, std::int32_t message) -> const std::vector<const ParticipantInfo*>& {
        const auto found = table.find(message);
        return found == table.end() ? kNobody : found->second;
    };
    for (const ParticipantInfo* created : at(changes.created_before, m)) {
        const ParticipantInfo& p = *created;
        if (!introduced_by_creation(model, p, false)) continue;
        std::string line = "create ";
        // A plain participant needs no keyword after "create"; other kinds must name theirs or
        // they would be drawn as plain participants.
        if (p.kind != ParticipantKind::participant) {
            line += participant_keyword(p.kind);
            line.push_back(' ');
        }
        line += plantuml_participant_declaration(p);
        out.emplace_back(kDeclarationKind, text::escape_leading_marker(p.id), std::move(line));
    }
    if (event.index < introductions.introduced_before_message.size()) {
        for (std::size_t j : introductions.introduced_before_message[event.index]) {
            if (j < model.participants.size()) out.push_back(plantuml_participant_statement(model.participants[j]));
        }
    }
    Statement line = make_stream_statement(writer, kMessageKind, plantuml_message_line(model, m));
    const MessageInfo& msg = model.messages[event.index];
    if (notes != nullptr && !msg.is_return && is_async(msg.arrow_style)) {
        // Ties the loss note to the message through its key, which has to be read before the
        // statement is moved into the output.
        notes->push_back({line.key, std::string(kAsyncArrowMessage), text::WriteNoteCode::NotationLoss});
    }
    out.push_back(std::move(line));
    // Moves the writer past the message, so that the destroy statements below are made for the
    // position behind it.
    writer.set_position(event.position + 1);

    // True under the same conditions that make plantuml_message_line write "!!". That marker
    // already destroys the target, so the loop leaves out a separate "destroy" for it but still
    // writes one for other participants.
    const bool line_destroys = !model.autoactivate_directives.empty() && autoactivation_suppressed(model, m) &&
                               !creation_without_autoactivation(model, m);
    for (const ParticipantInfo* destroyed : at(changes.destroyed_before, m)) {
        const ParticipantInfo& p = *destroyed;
        if (line_destroys && p.id == msg.to) continue;
        out.push_back(make_stream_statement(writer, kLineKind, "destroy " + plantuml::name_or_quoted(p.id)));
    }
}

// Each case checks the event index against its own list. A failed check leaves the switch and ends
// in the empty line statement at the bottom, not in nullopt.
std::optional<Statement> plantuml_item_statement(const SequenceModel& model, const SequenceEvent& event,
                                                 StreamWriter& writer) {
    const std::size_t i = event.index;
    switch (event.source) {
        case SequenceEventSource::divider:
            if (i >= model.dividers.size()) break;
            return make_stream_statement(writer, kLineKind, "== " + esc(model.dividers[i].text) + " ==");
        case SequenceEventSource::delay:
            if (i >= model.delays.size()) break;
            // A delay without text is a single "..."; with text the dots go on both sides, as in
            // "...later...".
            if (model.delays[i].text.empty()) return make_stream_statement(writer, kLineKind, "...");
            return make_stream_statement(writer, kLineKind, "..." + esc(model.delays[i].text) + "...");
        case SequenceEventSource::reference: {
            if (i >= model.refs.size()) break;
            const RefInfo& ref = model.refs[i];
            std::string text = "ref over ";
            append_joined_names(text, ref.participants);
            if (!ref.label.empty()) {
                text += " : ";
                text += esc(ref.label);
            }
            return make_stream_statement(writer, kLineKind, std::move(text));
        }
        case SequenceEventSource::note: {
            if (i >= model.notes.size()) break;
            const NoteInfo& note = model.notes[i];
            // The temporary statement is made just for its key, so notes take their key from the
            // writer as other items do, while note_statement lays out the text, which may have
            // several lines.
            std::string key = make_stream_statement(writer, kNoteKind, {}).key;
            return plantuml::note_statement(std::move(key), note_header(note), plantuml_line_ends(note.text), false);
        }
        case SequenceEventSource::autonumber:
            if (i >= model.autonumber_directives.size()) break;
            return make_stream_statement(writer, kSettingKind, autonumber_text(model.autonumber_directives[i]));
        case SequenceEventSource::spacer:
            if (i >= model.spacers.size()) break;
            return make_stream_statement(writer, kLineKind, spacer_text(model.spacers[i].pixels));
        case SequenceEventSource::autoactivation:
            if (i >= model.autoactivate_directives.size()) break;
            return make_stream_statement(writer, kSettingKind,
                                         model.autoactivate_directives[i].on ? "autoactivate on" : "autoactivate off");
        // Start and end events both index the activations list; the event source alone decides
        // between "activate" and "deactivate".
        case SequenceEventSource::activation_start:
        case SequenceEventSource::activation_end:
            if (i >= model.activations.size()) break;
            return make_stream_statement(
                writer, kLineKind,
                plantuml_activation_line(model.activations[i], event.source == SequenceEventSource::activation_start));
    }
    return make_stream_statement(writer, kLineKind, {});
}

// The tab colour must follow the keyword without a space, and the background colour comes after
// one. With keyword "alt", tab "#Gold", first section "#Pink" and condition "ok" the line is
// "alt#Gold #Pink ok". The background is taken from the first section because the header opens
// that section.
std::string plantuml_fragment_header(const FragmentInfo& f) {
    std::string out(fragment_plantuml_keyword(f.kind));
    if (!f.tab_color.empty()) out += one_line(f.tab_color);
    if (!f.sections.empty() && !f.sections.front().color.empty()) {
        out.push_back(' ');
        out += one_line(f.sections.front().color);
    }
    if (!f.condition.empty()) {
        out.push_back(' ');
        out += esc(f.condition);
    }
    if (!f.secondary_label.empty()) {
        out += " [";
        out += esc(f.secondary_label);
        out.push_back(']');
    }
    return out;
}

// Opens a further section of a fragment with that section's own colour and condition; neither the
// tab colour nor the secondary label is repeated.
std::string plantuml_branch_header(const FragmentInfo& f, const FragmentSection& section) {
    std::string out(fragment_plantuml_branch_keyword(f.kind));
    if (!section.color.empty()) {
        out.push_back(' ');
        out += one_line(section.color);
    }
    if (!section.condition.empty()) {
        out.push_back(' ');
        out += esc(section.condition);
    }
    return out;
}

// The colour belongs to the start of an activation, so a "deactivate" line leaves it out even if
// the activation has one.
std::string plantuml_activation_line(const ActivationInfo& a, bool activate) {
    std::string out = activate ? "activate " : "deactivate ";
    out += plantuml::name_or_quoted(a.participant_id);
    if (activate && !a.color.empty()) {
        out.push_back(' ');
        out += one_line(a.color);
    }
    return out;
}

// Each part adds its own leading space, so this can follow either a start value or "resume". The
// format is quoted because it may contain spaces; step 5 with format "00" appends 5 and then the
// quoted 00.
void append_autonumber_step_and_format(std::string& out, const AutonumberDirective& d) {
    if (d.step) {
        out.push_back(' ');
        out += util::decimal_text(*d.step);
    }
    if (!d.format.empty()) {
        out.push_back(' ');
        out += quote_escaped_text(plantuml_line_ends(d.format), '"');
    }
}

}  // namespace sequence_text_detail

}  // namespace diagram::sequence
