#pragma once

// The lines of PlantUML sequence text: message ends, participant
// declarations, message lines, items and fragment headers, and box lines.

#include "diagram/sequence/sequence_model.hpp"
#include "diagram/sequence/sequence_text_core.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/write_result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::sequence {

// "box", the quoted title, the colour as "#" + hex (a "#" colour as written);
// a colour that is no colour is left out.
std::string plantuml_box_header(std::string_view color, std::string_view title);
std::string_view plantuml_box_end() noexcept;

inline constexpr std::string_view kAsyncArrowMessage = "the asynchronous head of a message is dropped";
inline constexpr std::string_view kAccTitleMessage = "the accessibility title is dropped";
inline constexpr std::string_view kAccDescrMessage = "the accessibility description is dropped";
inline constexpr std::string_view kFrontMatterMessage = "the front matter configuration is dropped";
inline constexpr std::string_view kMermaidDirectiveMessage = "a Mermaid configuration directive is dropped";
inline constexpr std::string_view kUnplacedDestroyMessage =
    "the destruction of a participant outside the messages is dropped";
inline constexpr std::string_view kParticipantMetadataMessage = "the link and property lines of a participant are dropped";

namespace sequence_text_detail {

// CR LF and a lone CR as LF: a PlantUML reader ends a line at each of them.
std::string plantuml_line_ends(std::string_view text);

struct MessageEndText {
    std::string text;
    bool is_boundary = false;  // the border or a short end: no blank beside the arrow
};

// "[" is written "[" on the left and "]" on the right, "?" as it is, an
// anchor "{...}" unchanged; any other end as a PlantUML name.
MessageEndText plantuml_message_end_text(std::string_view end, bool on_left);

// Declaration without keyword: name, alias and tail.
std::string plantuml_participant_declaration(const ParticipantInfo& participant);
void append_plantuml_participant_tail(std::string& out, const ParticipantInfo& participant);
text::Statement plantuml_participant_statement(const ParticipantInfo& participant);
// A line of a bracket-form label, changed so that the reader can take it for
// nothing but label text.
std::string plantuml_label_block_line(std::string_view line);

void append_plantuml_message_prefix(std::string& out, const MessageInfo& message);
// m must be a valid message index.
std::string plantuml_message_line(const SequenceModel& model, std::int32_t m);

// What stands at a message: create lines, declarations, the message line,
// destroy lines. An asynchronous head written as a synchronous one is noted
// in `notes` when given.
void plantuml_message_statements(const SequenceModel& model, const ParticipantIntroductions& introductions,
                                 const LifelineChanges& changes, std::vector<text::WriteNote>* notes,
                                 std::vector<text::Statement>& out, const SequenceEvent& event,
                                 StreamWriter& writer);

std::optional<text::Statement> plantuml_item_statement(const SequenceModel& model, const SequenceEvent& event,
                                                       StreamWriter& writer);
std::string plantuml_fragment_header(const FragmentInfo& fragment);
std::string plantuml_branch_header(const FragmentInfo& fragment, const FragmentSection& section);
std::string plantuml_activation_line(const ActivationInfo& activation, bool activate);
void append_autonumber_step_and_format(std::string& out, const AutonumberDirective& directive);

}  // namespace sequence_text_detail

}  // namespace diagram::sequence
