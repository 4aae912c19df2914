#pragma once

// Words shared by both sequence notations: participant kinds, the reserved
// words of Mermaid sequence text, participant metadata statements, autonumber
// directive words, and the small tests on message ends. All lookups are exact
// byte comparisons over constant tables.

#include "diagram/sequence/sequence_items.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::sequence {

enum class ParticipantKind : std::uint8_t {
    participant = 0,
    actor = 1,
    boundary = 2,
    control = 3,
    entity = 4,
    database = 5,
    collections = 6,
    queue = 7,
};

enum class ParticipantMetadataKind : std::uint32_t { link = 0, links = 1, properties = 2, details = 3 };

enum class AutonumberKind : std::uint32_t { start = 0, stop = 1, off = 2, resume = 3, increment = 4 };

// "participant" and "service" give participant; other keywords their kind;
// anything else participant.
ParticipantKind participant_kind_from_word(std::string_view word) noexcept;
bool is_participant_keyword(std::string_view word) noexcept;
// Values outside the eight read as participant.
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

// One word of a statement's arguments; a quoted word's text has no quotes.
struct ArgumentWord {
    std::string_view text;
    bool quoted = false;
    bool operator==(const ArgumentWord&) const = default;
};

// Blanks separate words. A double quote opening a word runs to the next one;
// one without a partner ends the split. Quotes inside a bare word are kept.
std::vector<ArgumentWord> split_argument_words(std::string_view text);

struct NoteOutline {
    std::int32_t outline_code = 1;
    float inset_ratio = 0.0f;
    std::int64_t outline_flag = 1;
    bool operator==(const NoteOutline&) const = default;
};

NoteOutline note_outline(NoteShape shape) noexcept;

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
