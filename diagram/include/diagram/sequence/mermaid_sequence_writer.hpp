/*
 * Turns a sequence model and its kept trivia into a Mermaid text document, and names in fixed
 * texts what is lost or altered on the way. The public builder is the entry point; the helpers in
 * sequence_text_detail each produce the statement or bare text of one kind of model element. Where
 * a message stands, a callable emitter combines lifeline changes, participant introductions and
 * reversed marks into a run of statements. Notes about losses travel through optional vector
 * pointers instead of return values.
 */
#pragma once

// The Mermaid "sequenceDiagram" text of a sequence model.

#include "diagram/sequence/activation_tests.hpp"
#include "diagram/sequence/sequence_model.hpp"
#include "diagram/sequence/sequence_text_core.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/write_result.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::sequence {

text::TextDocument build_mermaid_sequence_text(const SequenceModel& model, const text::Trivia& trivia);

// These views refer to string literals, which live as long as the program, so one can be kept
// without copying its text.
inline constexpr std::string_view kMetadataLineBreakMessage = "the line break of a participant statement is dropped";
// Such ends are written "[", "?" or "{...}" in PlantUML and name no participant, so the whole
// message goes, not just its end.
inline constexpr std::string_view kBorderMessageMessage =
    "a message to or from the diagram border or an anchor is dropped";
inline constexpr std::string_view kAutonumberFormatMessage = "the number format of an autonumber line is dropped";
inline constexpr std::string_view kUnplacedParticipantMessage =
    "the place of a participant declaration is dropped";
inline constexpr std::string_view kParticipantOrderMessage = "the order of the participants is dropped";
// Created participants take no part in the runs of collect_box_runs, so a box cannot be found for
// them there.
inline constexpr std::string_view kCreatedInBoxMessage = "the box of a created participant is dropped";
inline constexpr std::string_view kBoxOrderMessage = "the order of the boxes is dropped";
// Only consecutive participants share a run: box ids b1, none, b1 give three runs, two of them for
// b1.
inline constexpr std::string_view kSplitBoxMessage = "the grouping of a box split by other participants is dropped";
inline constexpr std::string_view kUnnamedParticipantMessage = "a participant without a name is dropped";
inline constexpr std::string_view kTypeOfSpacedIdMessage =
    "the type of a participant whose id holds a blank is dropped";
inline constexpr std::string_view kIdLineBreakMessage = "the line break of a participant id is dropped";
// Unlike the texts about dropped items, this one reports a line that is read back with another
// meaning.
inline constexpr std::string_view kDeclarationMessage = "a participant declaration reads back otherwise";
inline constexpr std::string_view kEndlessNoteMessage = "a note without a participant is dropped";
// Mermaid ends a statement at the line end, so a break kept here would turn the rest of the text
// into a statement of its own.
inline constexpr std::string_view kRectLineBreakMessage = "the line break of a rect's text is dropped";
inline constexpr std::string_view kBoxColorLineBreakMessage = "the line break of a box colour is dropped";
inline constexpr std::string_view kRectArrowMessage = "a rect whose text starts with an arrow reads as a message";
// What PlantUML holds and Mermaid has no statement for.
inline constexpr std::string_view kDelayMessage = "a delay is dropped";
inline constexpr std::string_view kRefMessage = "a ref over participants is dropped";
inline constexpr std::string_view kSpacerMessage = "a spacer is dropped";
inline constexpr std::string_view kAutoactivateMessage = "an autoactivate line is dropped";
inline constexpr std::string_view kAutonumberIncrementMessage = "an autonumber increment is dropped";
// A "dashed" style item folded by make_styled_arrow is part of the arrow kind (solid 0 becomes
// dashed 1), not of the decoration.
inline constexpr std::string_view kDecorationMessage = "the colour or line style of a message is dropped";
inline constexpr std::string_view kSlantMessage = "the slant of a message is dropped";
inline constexpr std::string_view kAnchorLabelMessage = "the anchor label of a message is dropped";
inline constexpr std::string_view kParallelMessage = "the parallel mark of a message is dropped";
inline constexpr std::string_view kReturnMessage = "the return mark of a message is dropped";
// mermaid_arrow_text takes only the receiver's marker, so a cross at the sender has no way into
// the arrow.
inline constexpr std::string_view kSenderCrossMessage = "the cross at the sender end of a message is dropped";
inline constexpr std::string_view kHeaderMessage = "the header is dropped";
inline constexpr std::string_view kFooterMessage = "the footer is dropped";
inline constexpr std::string_view kCaptionMessage = "the caption is dropped";
inline constexpr std::string_view kLegendMessage = "the legend is dropped";
inline constexpr std::string_view kMainframeMessage = "the mainframe is dropped";
inline constexpr std::string_view kHideFootboxMessage = "hiding the footbox is dropped";
inline constexpr std::string_view kHideUnlinkedMessage = "hiding unlinked participants is dropped";

namespace sequence_text_detail {


// A divider, note, autonumber or activation line; nothing for what Mermaid
// cannot write. Lines it must change are noted in `notes` when given.
std::optional<text::Statement> mermaid_event_statement(const SequenceModel& model, SequenceEventSource source,
                                                       std::size_t index, StreamWriter& writer,
                                                       std::vector<text::WriteNote>* notes = nullptr);
std::string mermaid_note_placement_text(const NoteInfo& note);
void append_spaced_int(std::string& out, std::int32_t value);
// Appends to `out` for the message with this index; the emitter needs these lines before the
// message line, whereas the PlantUML counterpart puts them after it.
void append_mermaid_destroy_statements(std::vector<text::Statement>& out, StreamWriter& writer,
                                       const LifelineChanges& changes, std::int32_t message);

std::string mermaid_fragment_open_text(const FragmentInfo& fragment);
// Mermaid's branch keyword depends on the enclosing block ("else" in alt, "and" in par, "option"
// in critical), so the section alone does not settle the line.
std::string mermaid_branch_text(const FragmentInfo& fragment, const FragmentSection& section);
std::string mermaid_participant_tail(const ParticipantInfo& participant);
std::string participant_metadata_key(const ParticipantInfo& participant, std::size_t position);

std::string mermaid_participant_line(const ParticipantInfo& participant);
text::Statement mermaid_participant_statement(const ParticipantInfo& participant);

// The message_statements emitter: creations, introductions, destroy lines,
// then the message line.
struct MermaidMessageEmitter {
    // Borrowed, like the pointers below: the emitter frees nothing, and what they point to must
    // outlive its last call.
    const LifelineChanges* changes = nullptr;
    const SequenceModel* model = nullptr;
    const ParticipantIntroductions* introductions = nullptr;
    // One entry per message, as built by mermaid_reversed_marks; it must come from the same model,
    // since a message's index selects its entry.
    const std::vector<ReversedMark>* reversed_marks = nullptr;
    std::vector<text::WriteNote>* notes = nullptr;

    // One event may append several statements. Mermaid ties "create" and "destroy" to the message
    // that follows them, which is why they come first. The call can be const because the notes are
    // reached through a pointer.
    void operator()(std::vector<text::Statement>& out, const SequenceEvent& event, StreamWriter& writer) const;
};

// The message line alone; no value for an end Mermaid cannot name. A
// reversed mark writes the receiver first.
std::optional<std::string> mermaid_message_line(const SequenceModel& model, const MessageInfo& message,
                                                ReversedMark reversed = ReversedMark::none);

}  // namespace sequence_text_detail

}  // namespace diagram::sequence
