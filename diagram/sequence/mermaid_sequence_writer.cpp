/*
 * Writes a sequence model as Mermaid text, in the form of keyed statements sorted into document
 * parts, and adds a note where something can't be expressed. The model is first turned into an
 * event stream and a plan of where participants are introduced; declarations then go out,
 * interleaved with the events that belong above them, and the remaining events follow. One
 * StreamWriter passes through the whole run and keeps the position from which statement keys are
 * made. Ids that the reader couldn't take back are filtered out in each place that writes them.
 */
#include "diagram/sequence/mermaid_sequence_writer.hpp"

#include "diagram/css_color.hpp"
#include "diagram/sequence/mermaid_arrows.hpp"
#include "diagram/sequence/mermaid_boxes.hpp"
#include "diagram/sequence/sequence_reader.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

namespace diagram::sequence {

namespace sequence_text_detail {

namespace {

using text::Statement;

std::string escape(std::string_view text) {
    std::string out = mermaid::escape_line_text(text);
    // Edge blanks are encoded just when there are some, since the reader would otherwise drop
    // them.
    if (out.empty() || (!util::is_ascii_trim_space(out.front()) && !util::is_ascii_trim_space(out.back()))) return out;
    return text::keep_edge_blanks(std::move(out));
}

// An id the reader cannot take back: nothing once its line breaks are gone,
// a NUL byte in it, or blanks at either end.
bool unnamed(std::string_view id) {
    const std::size_t first = id.find_first_not_of("\r\n");
    if (first == std::string_view::npos) return true;
    if (id.find('\0') != std::string_view::npos) return true;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return blank(id[first]) || blank(id[id.find_last_not_of("\r\n")]);
}

// A block's text after its keyword that starts with an arrow reads as a
// message: its first character goes out as an entity code.
std::string not_an_arrow(std::string text) {
    // The four characters are those with which the entries of the arrow table begin, so the full
    // match runs just for candidates. "->x" goes out as "#45;>x", 45 being the code of '-'.
    if (text.empty() || std::string_view("-</\\").find(text.front()) == std::string_view::npos ||
        !match_mermaid_arrow(text, 0)) {
        return text;
    }
    char buffer[8];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned char>(text.front()));
    return "#" + std::string(buffer, end) + ";" + text.substr(1);
}

// A rect's text that is no colour is written without escaping, so a leading arrow stays an arrow.
// This test finds those cases for the loss note; line breaks are removed first, as they are in the
// output.
bool rect_text_reads_as_message(const FragmentInfo& f) {
    return f.kind == FragmentKind::rect && !parse_css_color(f.condition, CssColorMode::Css) &&
           match_mermaid_arrow(strip_line_breaks(f.condition), 0).has_value();
}

// The text without its line breaks, appended.
void append_one_line(std::string& out, std::string_view text) {
    // Nothing is appended before the first line break is found, so the inner loop can copy the
    // whole text again from its start. Text without breaks is appended in one piece, with no
    // temporary string.
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            for (char d : text) {
                if (d != '\r' && d != '\n') out.push_back(d);
            }
            return;
        }
    }
    out.append(text);
}

text::WriteNote loss_note(std::string subject, std::string_view message) {
    text::WriteNote note;
    note.subject = std::move(subject);
    note.message = std::string(message);
    note.code = text::WriteNoteCode::NotationLoss;
    return note;
}

// A format the reader takes back as one quoted word.
bool format_is_writable(std::string_view format) {
    return format.find_first_of("\"\r\n;") == std::string_view::npos && format.find("%%") == std::string_view::npos;
}

// The line of the directive; format_lost is set when its format cannot be written.
std::optional<std::string> autonumber_line(const AutonumberDirective& d, bool& format_lost) {
    // A counter is written as it was read ("09" stays "09").
    const bool counter_is_number = parse_sequence_int(d.counter).has_value();
    // The fallback number is used when the counter text is empty or doesn't parse as a number.
    const auto append_counter = [&](std::string& out, std::int32_t otherwise) {
        if (counter_is_number) {
            out += ' ';
            out += d.counter;
        } else {
            append_spaced_int(out, otherwise);
        }
    };
    const bool with_format = !d.format.empty() && format_is_writable(d.format);
    std::string line = "autonumber";
    switch (d.kind) {
        case AutonumberKind::start:
            // The reader gives a start without a counter only to a lone format.
            if (!(with_format && d.counter.empty() && !d.step)) append_counter(line, 1);
            if (d.step) append_spaced_int(line, *d.step);
            break;
        case AutonumberKind::stop:
        case AutonumberKind::off:
            // Returns before format_lost is set, so a format on these kinds goes unreported.
            return std::string("autonumber off");
        case AutonumberKind::resume:
            // A resume always needs a 0 in some place to be told from a start: counter 7 without a
            // step gives "7 0", step 5 without a counter gives "0 5", and step 1 shortens to "0".
            if (!d.counter.empty()) {
                append_counter(line, 0);
                append_spaced_int(line, d.step.value_or(0));
            } else if (d.step) {
                append_spaced_int(line, 0);
                if (*d.step != 1) append_spaced_int(line, *d.step);
            } else if (with_format) {
                // A lone format would read as a start.
                line += " 0 0";
            }
            break;
        default:
            // Kinds without a Mermaid form produce no line; the increment kind is reported by
            // note_unwritable_parts.
            return std::nullopt;
    }
    if (with_format) {
        line += " \"";
        line += d.format;
        line += '"';
    }
    // A format that exists but was not written counts as lost. The caller turns this into a note
    // once the statement has its key.
    format_lost = !d.format.empty() && !with_format;
    return line;
}

}  // namespace

void append_spaced_int(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion can't run out of
    // room.
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.push_back(' ');
    out.append(buffer, end);
}

std::string mermaid_note_placement_text(const NoteInfo& note) {
    const auto row = static_cast<std::size_t>(note.position);
    // A position outside the table falls back to its first row.
    const NotePositionRow& position = row < std::size(note_positions) ? note_positions[row] : note_positions[0];
    std::string out(position.mermaid_words);
    if (position.arity == NoteArity::first) {
        // The name is not checked for being writable here. mermaid_event_statement drops such a
        // note before it calls this function.
        if (!note.participants.empty()) {
            out.push_back(' ');
            out += strip_line_breaks(note.participants.front());
        }
    } else if (position.arity == NoteArity::all) {
        bool first = true;
        for (const std::string& name : note.participants) {
            // Unwritable names are left out, and the comma depends on what was really written:
            // with a bad first name, "B" and "C" still give " B,C".
            if (unnamed(name)) continue;
            out.push_back(first ? ' ' : ',');
            out += strip_line_breaks(name);
            first = false;
        }
    }
    return out;
}

// Returns nothing when the event has no Mermaid form, and the caller then writes no line. The
// index counts within the model list that belongs to the source, not within the event stream. A
// null notes pointer drops the loss notes but changes no output.
std::optional<Statement> mermaid_event_statement(const SequenceModel& model, SequenceEventSource source,
                                                 std::size_t index, StreamWriter& writer,
                                                 std::vector<text::WriteNote>* notes) {
    std::optional<std::string> line;
    bool format_lost = false;
    switch (source) {
        case SequenceEventSource::divider: {
            // The reader keeps what stands before the closing marks, blanks
            // included: "== a ==" reads "a ", "== a==" reads "a".
            const std::string& caption = model.dividers[index].text;
            std::string written = mermaid::escape_line_text(caption);
            // It skips the blanks after the opening marks.
            if (!written.empty() && util::is_ascii_trim_space(written.front())) {
                written = text::keep_edge_blanks(std::move(written));
            }
            // Caption "a" becomes "== a==" and caption "a " becomes "== a ==". An empty caption
            // needs the fixed form with two blanks.
            line = caption.empty() ? std::string("==  ==") : "== " + written + "==";
            break;
        }
        case SequenceEventSource::note: {
            // A note placed beside one participant is dropped as a whole if that participant is
            // missing or can't be named.
            const NoteInfo& note = model.notes[index];
            if ((note.participants.empty() || unnamed(note.participants.front())) &&
                note_position_arity(note.position) == NoteArity::first) {
                // The reader needs a participant after "left of" and "right of".
                if (notes != nullptr) {
                    notes->push_back(loss_note(text::stream_key(static_cast<std::uint64_t>(std::max(writer.position, 0)),
                                                                0),
                                               kEndlessNoteMessage));
                }
                break;
            }
            line = "Note " + mermaid_note_placement_text(note) + ":";
            if (!note.text.empty()) *line += " " + escape(note.text);
            break;
        }
        case SequenceEventSource::autonumber: {
            const AutonumberDirective& d = model.autonumber_directives[index];
            line = autonumber_line(d, format_lost);
            break;
        }
        case SequenceEventSource::activation_start:
            if (!unnamed(model.activations[index].participant_id)) {
                line = "activate " + strip_line_breaks(model.activations[index].participant_id);
            }
            break;
        case SequenceEventSource::activation_end:
            if (!unnamed(model.activations[index].participant_id)) {
                line = "deactivate " + strip_line_breaks(model.activations[index].participant_id);
            }
            break;
        default:
            break;
    }
    if (!line) return std::nullopt;
    Statement s = make_stream_statement(writer, 8, std::move(*line));
    // The note takes its subject from the finished statement, so it has to come after the
    // statement is made.
    if (format_lost && notes != nullptr) notes->push_back(loss_note(s.key, kAutonumberFormatMessage));
    return s;
}

// Writes one line per participant that is destroyed before the given message. The map is keyed by
// message index; passing the message count covers those destroyed after the last message.
void append_mermaid_destroy_statements(std::vector<Statement>& out, StreamWriter& writer,
                                       const LifelineChanges& changes, std::int32_t message) {
    const auto it = changes.destroyed_before.find(message);
    if (it == changes.destroyed_before.end()) return;
    for (const ParticipantInfo* p : it->second) {
        if (unnamed(p->id)) continue;
        out.push_back(make_stream_statement(writer, 8, "destroy " + strip_line_breaks(p->id)));
    }
}

std::string mermaid_fragment_open_text(const FragmentInfo& fragment) {
    std::string out(fragment_mermaid_keyword(fragment.kind));
    // The helper moves the text out, so it can be used once per call; each use below returns
    // straight away.
    const auto with = [&out](const std::string& rest) {
        out += ' ';
        out += rest;
        return std::move(out);
    };
    if (fragment.kind == FragmentKind::rect) {
        // A colour is rewritten as rgb text whatever its spelling was. Otherwise the condition
        // goes out raw, and an empty one falls through to the first section.
        if (std::optional<glm::vec4> color = parse_css_color(fragment.condition, CssColorMode::Css)) {
            return with(color_to_rgb_text(*color));
        }
        // The reader keeps a rect's text as written, to the line's end.
        if (!fragment.condition.empty()) return with(strip_line_breaks(fragment.condition));
    }
    if (!fragment.condition.empty()) return with(not_an_arrow(escape(fragment.condition)));
    // The fragment's own condition takes precedence; the first section's is used when that is
    // empty.
    if (!fragment.sections.empty() && !fragment.sections.front().condition.empty()) {
        return with(not_an_arrow(escape(fragment.sections.front().condition)));
    }
    return out;
}

std::string mermaid_branch_text(const FragmentInfo& fragment, const FragmentSection& section) {
    std::string out(fragment_mermaid_branch_keyword(fragment.kind));
    if (!section.condition.empty()) {
        out += ' ';
        out += not_an_arrow(escape(section.condition));
    }
    return out;
}

std::string mermaid_participant_tail(const ParticipantInfo& participant) {
    std::string out = strip_line_breaks(participant.id);
    // The order matters to the reader: the id, then the alias, then the colour. An alias that adds
    // nothing to the id is left out.
    if (!name_adds_nothing(participant)) out += " as " + escape(participant.name);
    if (!participant.color.empty()) out += " " + strip_line_breaks(participant.color);
    return out;
}

std::string participant_metadata_key(const ParticipantInfo& participant, std::size_t position) {
    std::string member = "m";
    // Positions start at 0 and member names at 1, so the first entry has the member "m1".
    member += std::to_string(position + 1);
    return text::member_key(participant.id, member);
}

// Participants and actors have keywords of their own. Other kinds are written as a participant
// with a type block.
std::string mermaid_participant_line(const ParticipantInfo& participant) {
    std::string tail = mermaid_participant_tail(participant);
    switch (participant.kind) {
        case ParticipantKind::participant:
            return "participant " + tail;
        case ParticipantKind::actor:
            return "actor " + tail;
        default:
            break;
    }
    const std::string block =
        "@{ \"type\" : \"" + std::string(participant_type_name(participant.kind)) + "\" }";
    // The tail begins with the id without its line breaks, so that length is the point right after
    // the id. The block has to stand there, before any " as ".
    tail.insert(strip_line_breaks(participant.id).size(), block);
    return "participant " + tail;
}

namespace {

// The reader's Mermaid ids have no quoting, and a '#' in an alias starts a
// colour: what such a declaration names comes back otherwise.
bool declaration_reads_back(const ParticipantInfo& participant) {
    // Writes a one-line diagram, reads it with the real parser and compares the result with the
    // model. This catches ids, aliases and colours that split differently on reading, without
    // repeating the reader's rules here.
    const std::string text = "sequenceDiagram\n" + mermaid_participant_line(participant) + "\n";
    const parser::sequence::SequenceParseResult read = parser::parse_mermaid_sequence(text, 0, {});
    // An id containing a statement separator or the like may yield no participant or several,
    // which also counts as a loss.
    if (read.model.participants.size() != 1) return false;
    const ParticipantInfo& back = read.model.participants.front();
    if (back.id != strip_line_breaks(participant.id)) return false;
    // The type after a spaced id has a note of its own.
    const bool spaced = participant.id.find_first_of(" \t") != std::string::npos;
    if (!spaced && back.kind != participant.kind) return false;
    if (back.color != participant.color) return false;
    return name_adds_nothing(participant) || back.name == participant.name;
}

}  // namespace

Statement mermaid_participant_statement(const ParticipantInfo& participant) {
    return Statement(1, text::escape_leading_marker(participant.id), mermaid_participant_line(participant));
}

// Returns nothing if either end is no participant or can't be named. Sender first, a message from
// A to B looks like "A->>+B: text". Receiver first, with a solid upper half arrow and the activate
// mark, it looks like "B\|-+A: text" when A is listed before B.
std::optional<std::string> mermaid_message_line(const SequenceModel& model, const MessageInfo& message,
                                                ReversedMark reversed) {
    if (names_no_participant(message.from) || names_no_participant(message.to) || unnamed(message.from) ||
        unnamed(message.to)) {
        return std::nullopt;
    }
    // The side of a half head has to be settled from the participant order before either arrow
    // table lookup.
    const ArrowKind kind = oriented_half_arrow_kind(model, message);
    const auto circle = [](ArrowMarker marker) { return marker == ArrowMarker::circle ? "()" : ""; };
    const bool receiver_first = reversed != ReversedMark::none;
    const std::string& first = receiver_first ? message.to : message.from;
    const std::string& second = receiver_first ? message.from : message.to;
    std::string line;
    // The extra 16 leaves room for the arrow, circles, mark, colon and blank, so that plain labels
    // need no second allocation.
    line.reserve(first.size() + second.size() + message.label.size() + 16);
    append_one_line(line, first);
    if (receiver_first) {
        // Written receiver first, the ends trade places: the receiver's circle comes before the
        // arrow and the sender's after it.
        line += circle(message.to_marker);
        line += mermaid_reversed_arrow_text(kind);
        line += circle(message.from_marker);
        if (reversed == ReversedMark::activate) line += '+';
        if (reversed == ReversedMark::deactivate) line += '-';
    } else {
        line += circle(message.from_marker);
        line += mermaid_arrow_text(kind, message.to_marker);
        line += circle(message.to_marker);
        // The reader takes one of the two marks; the other becomes its own line.
        if (message.activate_after) {
            line += '+';
        } else if (message.deactivate_after) {
            line += '-';
        }
    }
    append_one_line(line, second);
    // The colon is written even when the label is empty.
    line += ':';
    if (!message.label.empty()) {
        line += ' ';
        line += escape(message.label);
    }
    return line;
}

// Writes all that belongs to one message, in a fixed order: creations, first declarations,
// destructions, the message itself, and a deactivation if two marks were needed. Creations and
// declarations have to come first, as the message may name those participants. If the message
// can't be written, the lines before it remain and a note records the loss.
void MermaidMessageEmitter::operator()(std::vector<Statement>& out, const SequenceEvent& event,
                                       StreamWriter& writer) const {
    const auto v = static_cast<std::int32_t>(event.index);
    if (auto it = changes->created_before.find(v); it != changes->created_before.end()) {
        for (const ParticipantInfo* p : it->second) {
            if (unnamed(p->id)) continue;
            out.emplace_back(1, text::escape_leading_marker(p->id), "create " + mermaid_participant_line(*p));
        }
    }
    // The plan may hold fewer entries than there are messages, in which case nothing is introduced
    // here.
    if (event.index < introductions->introduced_before_message.size()) {
        for (std::size_t j : introductions->introduced_before_message[event.index]) {
            out.push_back(mermaid_participant_statement(model->participants[j]));
        }
    }
    append_mermaid_destroy_statements(out, writer, *changes, v);
    const MessageInfo& message = model->messages[event.index];
    // A missing or short list of marks means the message is written sender first.
    const ReversedMark reversed = reversed_marks != nullptr && event.index < reversed_marks->size()
                                      ? (*reversed_marks)[event.index]
                                      : ReversedMark::none;
    std::optional<std::string> line = mermaid_message_line(*model, message, reversed);
    if (!line) {
        if (notes != nullptr) {
            // There is no statement to take a key from, so the key is built from the writer's
            // state. Its ordinal applies just when it was counted for the present position;
            // otherwise it starts at 0.
            notes->push_back(loss_note(text::stream_key(static_cast<std::uint64_t>(std::max(writer.position, 0)),
                                                        writer.key_position == std::max(writer.position, 0)
                                                            ? writer.key_ordinal
                                                            : 0),
                                       kBorderMessageMessage));
        }
        return;
    }
    out.push_back(make_stream_statement(writer, 3, std::move(*line)));
    // The "+" already stands on the message line and concerns the receiver, so the line added here
    // closes the sender's bar.
    if (message.activate_after && message.deactivate_after) {
        out.push_back(make_stream_statement(writer, 8, "deactivate " + strip_line_breaks(message.from)));
    }
}

// Boxes Mermaid cannot write as the model holds them: a created participant
// stands outside every box; a box split by other participants is written
// twice; boxes come out in the order of their participants.
void note_box_losses(const SequenceModel& model, const std::vector<Statement>& declarations,
                     std::vector<text::WriteNote>& notes) {
    for (const ParticipantInfo& p : model.participants) {
        if (p.created_at >= 0 && (p.box_key != 0 || !p.box_id.empty())) {
            notes.push_back(loss_note(text::escape_leading_marker(p.id), kCreatedInBoxMessage));
        }
    }
    // The views point at keys inside the declarations, so that list must not change while this
    // function runs.
    std::vector<std::string_view> written;
    for (const Statement& s : declarations) {
        if (s.kind != 4 || s.key.empty()) continue;
        // A key seen before means the box was opened a second time. It is noted and kept out of
        // the list, so the order check below sees each box once.
        if (std::find(written.begin(), written.end(), s.key) != written.end()) {
            notes.push_back(loss_note(s.key, kSplitBoxMessage));
            continue;
        }
        written.push_back(s.key);
    }
    for (const BoxInfo& box : model.boxes) {
        if (has_line_break(box.color)) notes.push_back(loss_note(box_statement_key(&box), kBoxColorLineBreakMessage));
    }
    std::vector<std::string> in_model;
    for (const BoxInfo& box : model.boxes) {
        std::string key = box_statement_key(&box);
        if (std::find(written.begin(), written.end(), key) != written.end()) in_model.push_back(std::move(key));
    }
    // Both lists hold boxes that were written, one in model order and one in output order. Model
    // order X, Y with output Y, X gives one note; a box that was never written doesn't count as
    // out of order.
    if (!std::equal(in_model.begin(), in_model.end(), written.begin(), written.end())) {
        notes.push_back(loss_note({}, kBoxOrderMessage));
    }
}

// Takes participants that can't be named out of the introduction plan and adds notes on ids that
// lose something. It changes the plan in place, so it has to run before any declaration is
// written. Indexes in the plan refer to the model's participant list, which stays as it is.
void leave_out_unnamed(const SequenceModel& model, ParticipantIntroductions& introductions,
                       std::vector<text::WriteNote>& notes) {
    const auto is_unnamed = [&](std::size_t j) { return unnamed(model.participants[j].id); };
    for (std::size_t j = 0; j < model.participants.size(); ++j) {
        const ParticipantInfo& p = model.participants[j];
        // The reader takes a type block only after a one-word id.
        if (p.kind != ParticipantKind::participant && p.kind != ParticipantKind::actor &&
            p.id.find_first_of(" \t") != std::string::npos) {
            notes.push_back(loss_note(text::escape_leading_marker(p.id), kTypeOfSpacedIdMessage));
        }
        // An id that is made up of line breaks alone gets the note for unnamed participants
        // instead of this one.
        if (has_line_break(p.id) && !is_unnamed(j)) {
            notes.push_back(loss_note(text::escape_leading_marker(p.id), kIdLineBreakMessage));
        }
        if (!is_unnamed(j)) continue;
        notes.push_back(loss_note(text::escape_leading_marker(model.participants[j].id), kUnnamedParticipantMessage));
        if (j < introductions.declared_up_front.size()) introductions.declared_up_front[j] = false;
    }
    // The same index may stand in several parts of the plan, so the lists are filtered as well as
    // the flags.
    for (std::vector<std::size_t>& list : introductions.introduced_before_message) {
        std::erase_if(list, is_unnamed);
    }
    std::erase_if(introductions.introduced_after_last_message, is_unnamed);
}

// One note for each kind of thing the model holds that Mermaid cannot write.
void note_unwritable_parts(const SequenceModel& model, std::vector<text::WriteNote>& notes) {
    // These notes have an empty subject because they concern the model as a whole, and there is
    // one per kind however many items are affected.
    const auto note_if = [&notes](bool lost, std::string_view message) {
        if (lost) notes.push_back(loss_note({}, message));
    };
    note_if(!model.delays.empty(), kDelayMessage);
    note_if(!model.refs.empty(), kRefMessage);
    note_if(!model.spacers.empty(), kSpacerMessage);
    note_if(!model.autoactivate_directives.empty(), kAutoactivateMessage);
    note_if(std::any_of(model.autonumber_directives.begin(), model.autonumber_directives.end(),
                        [](const AutonumberDirective& d) { return d.kind == AutonumberKind::increment; }),
            kAutonumberIncrementMessage);
    const auto any_message = [&model](auto&& test) {
        return std::any_of(model.messages.begin(), model.messages.end(), test);
    };
    // A default link style serves as the measure: a message that differs from it has decoration
    // that gets lost.
    const plantuml::LinkStyle plain;
    note_if(any_message([&plain](const MessageInfo& m) { return m.decoration != plain; }), kDecorationMessage);
    note_if(any_message([](const MessageInfo& m) { return m.slant_duration >= 0; }), kSlantMessage);
    note_if(any_message([](const MessageInfo& m) { return !m.anchor_label.empty(); }), kAnchorLabelMessage);
    note_if(any_message([](const MessageInfo& m) { return m.is_parallel; }), kParallelMessage);
    note_if(any_message([](const MessageInfo& m) { return m.is_return; }), kReturnMessage);
    note_if(any_message([](const MessageInfo& m) { return m.from_marker == ArrowMarker::cross; }),
            kSenderCrossMessage);
    note_if(!model.header.empty(), kHeaderMessage);
    note_if(!model.footer.empty(), kFooterMessage);
    note_if(!model.caption.empty(), kCaptionMessage);
    note_if(!model.legend.empty(), kLegendMessage);
    note_if(!model.mainframe.empty(), kMainframeMessage);
    note_if(model.hide_footbox, kHideFootboxMessage);
    note_if(model.hide_unlinked, kHideUnlinkedMessage);
    // A rect's text goes out as written, to the line's end.
    note_if(std::any_of(model.fragments.begin(), model.fragments.end(),
                        [](const FragmentInfo& f) {
                            return f.kind == FragmentKind::rect &&
                                   f.condition.find_first_of("\r\n") != std::string::npos &&
                                   !parse_css_color(f.condition, CssColorMode::Css);
                        }),
            kRectLineBreakMessage);
    note_if(std::any_of(model.fragments.begin(), model.fragments.end(), rect_text_reads_as_message), kRectArrowMessage);
}

}  // namespace sequence_text_detail

using namespace sequence_text_detail;

// Builds the whole document. The order of steps matters: the event stream feeds the introduction
// plan, the plan is cleaned before declarations are written, and the declarations are checked for
// box losses before the rest of the events join them in the body. The trivia is used for planning
// introductions alone.
text::TextDocument build_mermaid_sequence_text(const SequenceModel& model, const text::Trivia& trivia) {
    text::TextDocument document;
    std::vector<text::MermaidDirective> directives;
    directives.reserve(model.directives.size());
    for (const HeaderDirective& d : model.directives)
        directives.push_back(d.is_statement ? text::MermaidDirective{d.key, d.text, false}
                                            : text::mermaid_directive(d.key, d.text, document.notes));
    text::MermaidHeader header;
    header.front_matter = model.front_matter_config;
    header.title = model.title;
    header.directives = directives;
    header.keyword = "sequenceDiagram";
    text::statements_of_part(document.parts, text::document_part::header) = text::mermaid_header_statements(header);
    if (!text::front_matter_gives_title(model.front_matter_config, model.title)) {
        document.notes.push_back(loss_note("@title", text::kTitleLossMessage));
    }
    if (std::optional<Statement> acc = text::accessibility_statements(model.acc_title, model.acc_descr)) {
        text::statements_of_part(document.parts, text::document_part::title).push_back(std::move(*acc));
    }

    const std::vector<SequenceEvent> events = build_event_stream(model, true);
    ParticipantIntroductions introductions =
        plan_participant_introductions(model, true, events.data(), events.size(), trivia);
    leave_out_unnamed(model, introductions, document.notes);
    // Unnamed participants already have a note and are not written, so the read-back test skips
    // them.
    for (const ParticipantInfo& p : model.participants) {
        if (!unnamed(p.id) && !declaration_reads_back(p)) {
            document.notes.push_back(loss_note(text::escape_leading_marker(p.id), kDeclarationMessage));
        }
    }
    std::vector<Statement>& body = text::statements_of_part(document.parts, text::document_part::body);
    const LifelineChanges changes = collect_lifeline_changes(model);
    // The same writer serves both walks over the events, so positions and keys carry on from one
    // to the next.
    StreamWriter writer;
    StreamEmitters emitters;
    emitters.item_statement = [&model, &document](const SequenceEvent& event, StreamWriter& w) {
        return mermaid_event_statement(model, event.source, event.index, w, &document.notes);
    };
    emitters.fragment_header = mermaid_fragment_open_text;
    emitters.branch_header = mermaid_branch_text;
    const std::vector<ReversedMark> reversed_marks = mermaid_reversed_marks(model);
    // The emitter holds the addresses of local variables, which therefore have to stay in place
    // until the last walk is over.
    emitters.message_statements =
        MermaidMessageEmitter{&changes, &model, &introductions, &reversed_marks, &document.notes};

    // Statements read above a declaration are written above it.
    std::size_t walked = 0;
    std::int64_t last_walked_order = 0;
    const auto walk_statements_above = [&](const std::vector<const ParticipantInfo*>& next) {
        // The group goes out together, so its earliest member sets the limit. An empty group sets
        // none, and each item at the head of the stream that passes the other tests is then
        // walked.
        std::int32_t least = INT32_MAX;
        for (const ParticipantInfo* p : next) least = std::min(least, p->declared_after_order);
        std::size_t end = walked;
        // Stops at the first event that is a message, belongs to a later position, has no order
        // number or lies beyond the limit. With orders 1, 2 and 4 and a limit of 2, the first two
        // are written.
        while (end < events.size() && events[end].position == 0 && events[end].kind == SequenceEventKind::item &&
               events[end].order > 0 && events[end].order <= least) {
            ++end;
        }
        if (end > walked) {
            walk_event_stream(body, model, events.data() + walked, end - walked, writer, emitters);
            last_walked_order = events[end - 1].order;
            walked = end;
        }
        for (const ParticipantInfo* p : next) {
            // A participant whose recorded place isn't right after the last event written has
            // moved. In a group with places 2 and 5, events up to 2 are written and the second
            // participant gets the note.
            if (p->declared_after_order != last_walked_order) {
                document.notes.push_back(loss_note(text::escape_leading_marker(p->id), kUnplacedParticipantMessage));
            }
        }
    };
    const DeclarationStyle style{mermaid_box_header, mermaid_box_end(), mermaid_participant_statement, false};
    emit_declarations(body, model, style, introductions, walk_statements_above);
    // At this point the body holds the declarations and the few items above them; the check reads
    // the box headers from it.
    note_box_losses(model, body, document.notes);
    walk_event_stream(body, model, events.data() + walked, events.size() - walked, writer, emitters);

    const auto message_count = static_cast<std::int32_t>(model.messages.size());
    // Moves the writer past the last message, so that the closing destroy lines get keys for the
    // end of the diagram.
    writer.set_position(message_count);
    // Participants with no message to stand before are declared at the end.
    for (std::size_t j : introductions.introduced_after_last_message) {
        const ParticipantInfo& p = model.participants[j];
        std::string line = mermaid_participant_line(p);
        // A participant created without a message after it still needs the "create" word.
        if (p.created_at >= 0) line = "create " + line;
        body.emplace_back(1, text::escape_leading_marker(p.id), std::move(line));
    }
    for (std::size_t j : introductions.without_place) {
        document.notes.push_back(
            loss_note(text::escape_leading_marker(model.participants[j].id), kUnplacedParticipantMessage));
    }
    if (!introductions.order_kept) document.notes.push_back(loss_note({}, kParticipantOrderMessage));
    // These come after the late declarations, since a participant has to be declared before it can
    // be destroyed.
    append_mermaid_destroy_statements(body, writer, changes, message_count);
    note_unwritable_parts(model, document.notes);

    std::vector<Statement>& metadata = text::statements_of_part(document.parts, text::document_part::interactions);
    for (const ParticipantInfo& p : model.participants) {
        if (unnamed(p.id)) continue;
        const std::string id = strip_line_breaks(p.id);
        // The lines are built first and moved into the document last: entry j of the metadata
        // matches line j, and the notes in between still need the keys.
        std::vector<Statement> lines;
        lines.reserve(p.metadata.size());
        for (std::size_t j = 0; j < p.metadata.size(); ++j) {
            const ParticipantMetadata& entry = p.metadata[j];
            lines.emplace_back(6, participant_metadata_key(p, j),
                               std::string(metadata_keyword(entry.kind)) + " " + id + ": " +
                                   strip_line_breaks(entry.text));
        }
        for (std::size_t j = 0; j < p.metadata.size(); ++j) {
            // The text was written with its line breaks removed, so an entry that had some is
            // reported under the key of its own line.
            if (has_line_break(p.metadata[j].text)) {
                document.notes.push_back(loss_note(lines[j].key, kMetadataLineBreakMessage));
            }
        }
        for (Statement& s : lines) metadata.push_back(std::move(s));
    }
    return document;
}

}  // namespace diagram::sequence
