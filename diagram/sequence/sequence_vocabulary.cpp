/*
 * Translates between the words of sequence diagram text and their enum values, and splits or
 * decodes small pieces of that text. Lookups in both directions read the same tables, where the
 * row number is the enum value, so table order and enum order have to agree. Word matches are
 * exact, including case. A value outside its table gives the participant row for participant kinds
 * and an empty view for metadata and autonumber kinds.
 */
#include "diagram/sequence/sequence_vocabulary.hpp"

#include "diagram/text/plantuml_label_text.hpp"
#include "util/text.hpp"

#include <array>

namespace diagram::sequence {

namespace {

struct KindRow {
    std::string_view keyword;
    std::string_view type_name;
};

// A new kind must take the same place here as in ParticipantKind. The two columns differ only in
// the first row.
constexpr std::array<KindRow, 8> kKinds{{
    {"participant", "service"},
    {"actor", "actor"},
    {"boundary", "boundary"},
    {"control", "control"},
    {"entity", "entity"},
    {"database", "database"},
    {"collections", "collections"},
    {"queue", "queue"},
}};

// The array size has to match the number of words: a size too large would leave empty entries at
// the end, and the empty word would then count as reserved.
constexpr std::array<std::string_view, 29> kReserved{
    "sequenceDiagram", "title", "accTitle", "accDescr", "note", "loop", "alt", "else",
    "opt", "end", "par", "par_over", "and", "critical", "option", "break", "rect", "box",
    "group", "activate", "deactivate", "create", "destroy", "link", "links", "properties",
    "details", "autonumber", "off",
};

constexpr std::array<std::string_view, 4> kMetadata{"link", "links", "properties", "details"};
constexpr std::array<std::string_view, 5> kAutonumber{"start", "stop", "off", "resume", "increment"};

template <std::size_t N>
std::optional<std::size_t> row_of(const std::array<std::string_view, N>& table, std::string_view word) noexcept {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == word) return i;
    return std::nullopt;
}

// Gives callers an index that is always inside kKinds; a negative value also falls back to row 0,
// because the cast makes it very large.
std::size_t participant_row(ParticipantKind kind) noexcept {
    const auto row = static_cast<std::size_t>(kind);
    return row < kKinds.size() ? row : 0;
}

}  // namespace

ParticipantKind participant_kind_from_word(std::string_view word) noexcept {
    // "service" is a type name and not a keyword, so the keyword search below would not find it by
    // itself. Unknown words end as participant too; is_participant_keyword tells a real keyword
    // from that fallback.
    if (word == "service") return ParticipantKind::participant;
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].keyword == word) return static_cast<ParticipantKind>(i);
    return ParticipantKind::participant;
}

bool is_participant_keyword(std::string_view word) noexcept {
    for (const auto& row : kKinds)
        if (row.keyword == word) return true;
    return false;
}

std::string_view participant_keyword(ParticipantKind kind) noexcept {
    return kKinds[participant_row(kind)].keyword;
}

std::string_view participant_type_name(ParticipantKind kind) noexcept {
    return kKinds[participant_row(kind)].type_name;
}

bool is_reserved_word(std::string_view word) noexcept { return row_of(kReserved, word).has_value(); }

std::span<const std::string_view> reserved_words() noexcept { return kReserved; }

std::optional<ParticipantMetadataKind> metadata_kind_from_keyword(std::string_view word) noexcept {
    if (auto row = row_of(kMetadata, word)) return static_cast<ParticipantMetadataKind>(*row);
    return std::nullopt;
}

std::string_view metadata_keyword(ParticipantMetadataKind kind) noexcept {
    const auto row = static_cast<std::size_t>(kind);
    return row < kMetadata.size() ? kMetadata[row] : std::string_view{};
}

std::optional<AutonumberKind> autonumber_kind_from_word(std::string_view word) noexcept {
    if (auto row = row_of(kAutonumber, word)) return static_cast<AutonumberKind>(*row);
    return std::nullopt;
}

std::string_view autonumber_kind_word(AutonumberKind kind) noexcept {
    const auto row = static_cast<std::size_t>(kind);
    return row < kAutonumber.size() ? kAutonumber[row] : std::string_view{};
}

std::optional<std::int32_t> parse_sequence_int(std::string_view text) noexcept { return util::parse_int(text); }

// The words are views into text, which must outlive them. The input 5 "a b" c gives 5, then a b
// marked as quoted, then c. A quote counts only at the start of a word, so x"y stays one unquoted
// word.
std::vector<ArgumentWord> split_argument_words(std::string_view text) {
    std::vector<ArgumentWord> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '"') {
            const std::size_t close = text.find('"', i + 1);
            // Without a closing quote the scan stops: the words found so far are kept and the rest
            // is left out.
            if (close == std::string_view::npos) break;
            // A pair of quotes with nothing between still yields a word, empty but marked as
            // quoted.
            words.push_back({text.substr(i + 1, close - i - 1), true});
            i = close + 1;
        } else {
            std::size_t end = text.find_first_of(" \t", i);
            if (end == std::string_view::npos) end = text.size();
            words.push_back({text.substr(i, end - i), false});
            i = end;
        }
    }
    return words;
}

NoteOutline note_outline(NoteShape shape) noexcept {
    if (shape == NoteShape::hnote) return NoteOutline{8, 0.12f, 1};
    return NoteOutline{1, 0.0f, 1};
}

// An empty result means that decoding changes nothing, or that the text decodes to nothing.
std::string decoded_form_if_different(std::string_view text) {
    std::string decoded = plantuml::unescape_line_text(text);
    if (decoded == text) return {};
    return decoded;
}

}  // namespace diagram::sequence
