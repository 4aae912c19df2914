#pragma once

// The core both sequence text writers share: the model merged into one
// ordered event stream, where each participant is introduced, the walk over
// the stream with fragment nesting, and the declaration block with boxes.

#include "diagram/sequence/box_runs.hpp"
#include "diagram/sequence/sequence_model.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/trivia.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::sequence::sequence_text_detail {

// ---- event stream ----

enum class SequenceEventKind : std::int32_t {
    item = 0,
    fragment_start = 1,
    fragment_branch = 2,
    fragment_end = 3,
    empty_fragment = 4,
    message = 5,
};

// The model list an item event points into; ignored for other kinds.
enum class SequenceEventSource : std::int32_t {
    divider = 0,
    delay = 1,
    reference = 2,
    note = 3,
    autonumber = 4,
    spacer = 5,
    autoactivation = 6,
    activation_start = 7,
    activation_end = 8,
};
inline constexpr SequenceEventSource kIgnoredSource = SequenceEventSource::note;

struct SequenceEvent {
    std::int32_t position = 0;  // messages before the event; a message's own index
    std::int64_t order = 0;
    std::int64_t rank = 0;
    SequenceEventKind kind = SequenceEventKind::item;
    SequenceEventSource source = kIgnoredSource;
    std::size_t index = 0;
    std::size_t branch = 0;  // section of a fragment_branch event
};

inline constexpr std::int64_t kMissingActivationOrder = -(std::int64_t{1} << 42);
inline constexpr std::int64_t kLateFragmentOrder = std::int64_t{1} << 41;
inline constexpr std::int64_t kEarlySectionOrder = -(std::int64_t{1} << 41);
inline constexpr std::int64_t kMessageOrder = std::int64_t{1} << 50;
inline constexpr std::int64_t kEmptyFragmentRankBase = std::int64_t{1} << 50;
inline constexpr std::int64_t kNestingScale = std::int64_t{1} << 20;

// mermaid only changes which activation lines a message carries inline.
std::vector<SequenceEvent> build_event_stream(const SequenceModel& model, bool mermaid);
bool event_before(const SequenceEvent& a, const SequenceEvent& b) noexcept;
// min(index, count - 1) + 1.
std::int32_t clamp_after_last_message(std::int32_t index, std::int32_t count) noexcept;

// ---- participant introductions ----

struct ParticipantIntroductions {
    std::vector<bool> declared_up_front;  // one bit per participant
    std::vector<std::vector<std::size_t>> introduced_before_message;  // one list per message
    // Participants that have no valid place (a creation after the last
    // message, or none of the candidates holds): the writers declare them
    // after the last message and note it.
    std::vector<std::size_t> introduced_after_last_message;
    std::vector<std::size_t> without_place;  // of the above, those whose place changed
    // False when no choice of declarations keeps the model's participant order.
    bool order_kept = true;
};

ParticipantIntroductions plan_participant_introductions(const SequenceModel& model, bool mermaid,
                                                        const SequenceEvent* events, std::size_t count,
                                                        const text::Trivia& trivia);
// A declaration with nothing but the id, standing above every other
// statement: it reads like a first mention.
bool is_bare_participant(const ParticipantInfo& participant);
bool name_adds_nothing(const ParticipantInfo& participant);

// ---- stream walker ----

struct StreamWriter {
    std::int32_t key_position = -1;
    std::size_t key_ordinal = 0;
    std::int32_t position = 0;

    void set_position(std::int32_t value) noexcept { position = value; }
};

struct StreamEmitters {
    std::function<std::optional<text::Statement>(const SequenceEvent&, StreamWriter&)> item_statement;
    std::string (*fragment_header)(const FragmentInfo&) = nullptr;
    std::string (*branch_header)(const FragmentInfo&, const FragmentSection&) = nullptr;
    std::function<void(std::vector<text::Statement>&, const SequenceEvent&, StreamWriter&)> message_statements;
};

// Open blocks as a path of indices from the root list down.
class ContainerStack {
public:
    explicit ContainerStack(std::vector<text::Statement>& root) : root_(&root) {}

    std::vector<text::Statement>& current_list();
    void open(text::Statement statement);
    void replace_innermost(text::Statement statement);
    // Nothing happens when no block is open.
    void close(std::string closing);
    bool empty() const noexcept { return path_.empty(); }

private:
    std::vector<text::Statement>* root_;
    std::vector<std::size_t> path_;
};

// "@stream:" + position + "/" + ordinal, counted per position.
text::Statement make_stream_statement(StreamWriter& writer, std::uint8_t kind, std::string text);
void walk_event_stream(std::vector<text::Statement>& body, const SequenceModel& model, const SequenceEvent* events,
                       std::size_t count, StreamWriter& writer, const StreamEmitters& emitters);
std::string one_line(std::string_view text);

// Which participants get a "create" or "destroy" line before which message;
// the key equal to the message count means after the last message.
struct LifelineChanges {
    std::unordered_map<std::int32_t, std::vector<const ParticipantInfo*>> created_before;
    std::unordered_map<std::int32_t, std::vector<const ParticipantInfo*>> destroyed_before;
};

LifelineChanges collect_lifeline_changes(const SequenceModel& model);

// ---- declaration block ----

struct DeclarationStyle {
    std::string (*box_header)(std::string_view color, std::string_view title) = nullptr;
    std::string_view box_end;
    text::Statement (*participant_statement)(const ParticipantInfo&) = nullptr;
    bool nested_boxes = false;
};

// before_top_level, when given, is called at the top level before each
// declaration outside a box and before each outermost box, with the
// participants declared next, so statements read above them can go first.
using DeclarationHook = std::function<void(const std::vector<const ParticipantInfo*>& next)>;
void emit_declarations(std::vector<text::Statement>& body, const SequenceModel& model, const DeclarationStyle& style,
                       const ParticipantIntroductions& introductions, const DeclarationHook& before_top_level = {});
// Outermost enclosing box first, down to the given one (which may be null).
std::vector<const BoxInfo*> box_chain(const SequenceModel& model, const BoxInfo* box, bool nested);
// "@box:" + the box's key; empty without a box.
std::string box_statement_key(const BoxInfo* box);

}  // namespace diagram::sequence::sequence_text_detail
