#pragma once

// Words shared by both sequence notations: participant kinds, the reserved
// words of Mermaid sequence text, participant metadata statements, autonumber
// directive words, and the small tests on message ends. All lookups are exact
// byte comparisons over constant tables.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace diagram::sequence {

using ParticipantKind = std::uint8_t;        // 0 participant .. 7 queue
using ParticipantMetadataKind = std::uint32_t;  // 0 link, 1 links, 2 properties, 3 details
using AutonumberKind = std::uint32_t;        // 0 start, 1 stop, 2 off, 3 resume, 4 increment

// "participant" and "service" give 0; other keywords their row; anything else 0.
ParticipantKind participant_kind_from_word(std::string_view word) noexcept;
bool is_participant_keyword(std::string_view word) noexcept;
// Values of 8 or more read row 0.
std::string_view participant_keyword(ParticipantKind kind) noexcept;
std::string_view participant_type_name(ParticipantKind kind) noexcept;

bool is_reserved_word(std::string_view word) noexcept;
std::span<const std::string_view> reserved_words() noexcept;

std::optional<ParticipantMetadataKind> metadata_kind_from_keyword(std::string_view word) noexcept;
// Empty for an unknown kind.
std::string_view metadata_keyword(ParticipantMetadataKind kind) noexcept;

std::optional<AutonumberKind> autonumber_kind_from_word(std::string_view word) noexcept;
// Empty for a kind outside the five.
std::string_view autonumber_kind_word(AutonumberKind kind) noexcept;

// Whole-text signed decimal int32: optional '-', digits, nothing else.
std::optional<std::int32_t> parse_sequence_int(std::string_view text) noexcept;

struct NoteOutline {
    std::int32_t outline_code = 1;
    float inset_ratio = 0.0f;
    std::int64_t outline_flag = 1;
    bool operator==(const NoteOutline&) const = default;
};

NoteOutline note_outline(std::uint32_t shape) noexcept;

// Message ends that name no participant: "[" or "?" (border), "{...}" (anchor).
constexpr bool is_border_end(std::string_view end) noexcept { return end == "[" || end == "?"; }
constexpr bool is_anchor_end(std::string_view end) noexcept {
    return end.size() >= 2 && end.front() == '{' && end.back() == '}';
}
constexpr bool names_no_participant(std::string_view end) noexcept {
    return end.empty() || is_border_end(end) || is_anchor_end(end);
}

// The PlantUML label the text decodes to when that differs from the text;
// otherwise the empty string.
std::string decoded_form_if_different(std::string_view text);

}  // namespace diagram::sequence
