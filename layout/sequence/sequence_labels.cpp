/*
 * Prepares and measures the text of a sequence diagram, and answers small questions about
 * participants and message ends. Numbers come first: number_labels yields a list of strings,
 * prepare_effective_model writes them into labels and notes, and measure_sequence_labels measures
 * the resulting text together with the same list. The list is matched to messages by position, so
 * message order must stay the same across those calls. The remaining functions derive box sizes,
 * stereotype text, gate sides and destruction rows from their arguments alone.
 */
#include <algorithm>
#include <unordered_set>

#include "diagram/sequence/sequence_numbering.hpp"
#include "layout/pipeline/label_measure.hpp"
#include "layout/sequence/sequence_passes.hpp"

namespace diagram::layout::seqdiag {

namespace {

constexpr std::string_view kToken = "%autonumber%";

// Counts newlines and adds one, so an empty text is still one line and a trailing newline adds
// another.
float line_count(std::string_view text) noexcept {
    return static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

SequenceLayoutConfig copy_layout_config(const SequenceLayoutConfig& config) {
    SequenceLayoutConfig copy = config;
    // The emphasised metrics are settled before the regular ones get their default. A caller who
    // set only text_metrics has that function reused for emphasis, while one who set neither gets
    // the bold UI face. With the steps swapped, text_metrics would already be filled in here and
    // emphasis would take the regular face.
    if (!copy.emphasised_metrics) {
        copy.emphasised_metrics = config.text_metrics
                                      ? config.text_metrics
                                      : thread_metrics_fn(ui2::text::FontRole::ui, ui2::text::FaceStyle{ui2::text::FontWeight::Bold, ui2::text::FontSlant::Upright});
    }
    if (!copy.text_metrics) copy.text_metrics = thread_metrics_fn(ui2::text::FontRole::ui);
    return copy;
}

std::vector<std::string> number_labels(const SequenceModel& model) { return sequence::message_number_labels(model); }

// Returns whether the text changed, which lets prepare_effective_model copy the model only when
// needed. An empty number would delete the token, so callers skip empty numbers.
bool replace_autonumber_token(std::string& text, std::string_view number) {
    bool replaced = false;
    std::size_t at = 0;
    while (at + kToken.size() <= text.size()) {
        const std::size_t found = text.find(kToken, at);
        if (found == std::string::npos) break;
        text.replace(found, kToken.size(), number);
        // The search resumes behind the inserted number, so a number that itself contained the
        // token would not be expanded again. With the 12-character token at offset 4 and the
        // number 10, the next search starts at 6.
        at = found + number.size();
        replaced = true;
    }
    return replaced;
}

// Returns no value when nothing had to change, and the caller then goes on with its own model. The
// copy is made at the first change and shared by the later ones. Only participants are removed
// from it, so message and note indices are valid in both models.
std::optional<SequenceModel> prepare_effective_model(const SequenceModel& model,
                                                     const std::vector<std::string>& numbers) {
    std::optional<SequenceModel> copy;
    const auto ensure = [&]() -> SequenceModel& {
        if (!copy) copy.emplace(model);
        return *copy;
    };
    if (model.hide_unlinked) {
        // The views point into the messages of the input model, which stays untouched, so they
        // remain valid while the copy is edited. This branch makes the copy even if every
        // participant turns out to be linked.
        std::unordered_set<std::string_view> used;
        for (const MessageInfo& m : model.messages) {
            used.insert(m.from);
            used.insert(m.to);
        }
        auto& participants = ensure().participants;
        std::erase_if(participants, [&](const ParticipantInfo& p) { return !used.contains(p.id); });
    }
    // The lists may differ in length, so only the shared range is visited. An empty number leaves
    // any token in that label as it was written.
    const std::size_t count = std::min(numbers.size(), model.messages.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (numbers[i].empty()) continue;
        std::string label = model.messages[i].label;
        if (replace_autonumber_token(label, numbers[i])) ensure().messages[i].label = std::move(label);
    }
    for (std::size_t j = 0; j < model.notes.size(); ++j) {
        const std::int32_t k = model.notes[j].after_msg_idx;
        // after_msg_idx counts from 1: a note with 3 takes numbers[2], the number of the third
        // message. Values below 1 or past the list are skipped, which also keeps k - 1 in range.
        if (k < 1 || static_cast<std::size_t>(k) > numbers.size() || numbers[k - 1].empty()) continue;
        std::string text = model.notes[j].text;
        if (replace_autonumber_token(text, numbers[k - 1])) ensure().notes[j].text = std::move(text);
    }
    return copy;
}

SequenceLabelMetrics measure_sequence_labels(const SequenceModel& model, const std::vector<std::string>& numbers,
                                             const SequenceLayoutConfig& config) {
    SequenceLabelMetrics out;
    out.messages.reserve(model.messages.size());
    for (std::size_t i = 0; i < model.messages.size(); ++i) {
        const std::string& label = model.messages[i].label;
        MessageLabelMetrics m;
        m.text_width = config.text_width(label, config.font_size);
        m.label_width = config.message_label_padding + m.text_width;
        m.text_height = config.label_height(label, config.font_size, config.line_height, 0.0f,
                                            config.message_label_min_height);
        // A badge needs a non-empty number. With a padding of 4 and a number 10 wide, the badge is
        // 18 wide unless twice the configured minimum is larger.
        if (i < numbers.size() && !numbers[i].empty()) {
            const float w = config.text_width(numbers[i], config.small_font_size);
            m.badge_width =
                std::max(2.0f * config.number_badge_padding + w, 2.0f * config.number_badge_min_width);
        }
        // The gap counts only together with a badge, so without one the full width is just the
        // label width.
        m.full_width = m.label_width + (m.badge_width > 0.0f ? config.number_badge_gap + m.badge_width : 0.0f);
        out.messages.push_back(m);
    }
    out.notes.reserve(model.notes.size());
    for (const sequence::NoteInfo& note : model.notes) {
        NodeShapeGeometry shape;
        shape.outline = sequence::note_node_shape(note.shape).outline;
        // Notes are measured at size 11, whatever config.font_size says, and with the outline of
        // their own shape.
        const LabelText label{note.text, static_cast<LabelTextFormat>(config.markup), &config.text_metrics(11),
                              config.text_options};
        const glm::vec2 size = measure_label_box(label, shape);
        out.notes.emplace_back(size.x, size.y);
    }
    return out;
}

float participant_height_factor(sequence::ParticipantKind kind) noexcept {
    using sequence::ParticipantKind;
    switch (kind) {
        case ParticipantKind::actor: return 1.5f;
        case ParticipantKind::database:
        case ParticipantKind::collections:
        case ParticipantKind::queue: return 1.4f;
        default: return 1.0f;
    }
}

// A plain participant has no icon. With a participant_height of 40, an actor gets 40 * 0.7 * 1.5 =
// 42.
float participant_icon_size(sequence::ParticipantKind kind, const SequenceLayoutConfig& config) noexcept {
    if (kind == sequence::ParticipantKind::participant) return 0.0f;
    return config.participant_height * 0.7f * participant_height_factor(kind);
}

// The returned view points into buffer, so the caller must keep buffer alive and unchanged while
// using the text. Without a stereotype both come back empty.
std::string_view participant_stereotype_text(const ParticipantInfo& participant, std::string& buffer) {
    buffer.clear();
    if (participant.stereotype.empty()) return {};
    buffer.append("\xC2\xAB").append(participant.stereotype).append("\xC2\xBB");
    return buffer;
}

// Gives the content width alone; participant_box_width_floor adds padding and applies the minimum.
// The wider of name and stereotype counts, and a spot adds a fixed 28 to it.
float participant_box_width(const ParticipantInfo& participant, const SequenceLayoutConfig& config) {
    float width = config.text_width(participant.display_name(), config.font_size);
    if (!participant.stereotype.empty()) {
        std::string buffer;
        width = std::max(width, config.text_width(participant_stereotype_text(participant, buffer),
                                                  config.small_font_size));
    }
    if (participant.spot) width += 28.0f;
    return width;
}

float participant_box_width_floor(const SequenceLayoutConfig& config, float width) {
    return std::max(width + config.participant_padding, config.min_participant_width);
}

float participant_box_height(const ParticipantInfo& participant, const SequenceLayoutConfig& config) {
    float lines = line_count(participant.display_name());
    // participant_height already covers one line, so only further lines add height. A one-line
    // name adds 0 lines without a stereotype and 1 with it; a two-line name adds 1 and 2.
    if (participant.stereotype.empty()) lines -= 1.0f;
    return lines * config.line_height + config.participant_height * participant_height_factor(participant.kind);
}

bool is_not_a_participant(std::string_view id) noexcept {
    return id.empty() || sequence::is_border_end(id) || sequence::is_anchor_end(id);
}

bool is_between_message(const MessageInfo& message) noexcept {
    return message.from != message.to && !is_not_a_participant(message.from) && !is_not_a_participant(message.to);
}

bool is_duration_message(const MessageInfo& message) noexcept {
    return sequence::is_anchor_end(message.from) && sequence::is_anchor_end(message.to);
}

bool gate_is_left(const MessageInfo& message) noexcept {
    // The two conditions flip each other: a message that starts at a border has a left gate unless
    // its head was written left, and one that starts elsewhere has it only if the head was.
    return sequence::is_border_end(message.from) != message.head_written_left;
}

bool label_at_right_end(const MessageInfo& message) noexcept {
    // gate_is_left gives an answer even for a message that touches no border, so that case is
    // ruled out first.
    if (!sequence::is_border_end(message.from) && !sequence::is_border_end(message.to)) return false;
    return gate_is_left(message);
}

float arrow_length_for_gate(std::string_view gate, const SequenceLayoutConfig& config) noexcept {
    return gate == "?" ? config.short_arrow_length : config.gate_arrow_length;
}

std::optional<std::int32_t> destroying_message(const ParticipantInfo& participant,
                                               const SequenceLayoutConfig& config, std::size_t rows) {
    if (config.is_plantuml() || participant.destroyed_at < 0) return std::nullopt;
    // destroyed_at counts from 1, so 3 means row index 2 and needs at least three rows. Zero
    // becomes -1 and is rejected by the next check.
    const std::int32_t index = participant.destroyed_at - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= rows) return std::nullopt;
    return index;
}

}  // namespace diagram::layout::seqdiag
