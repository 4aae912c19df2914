/*
 * Maps fragment kinds, note positions and note shapes to their words and back, by way of tables in
 * which the row number is the enumerator's value. Lookups by value mostly go through three row
 * helpers, while lookups by word scan a table and cast the matching row number back to the
 * enumerator. Tables and enumerations therefore have to keep the same order. Two further functions
 * trim a note's participants to what its position allows and pick the outline for a note shape.
 */
#include "diagram/sequence/sequence_items.hpp"

#include "diagram/sequence/sequence_model.hpp"

#include <array>
#include <iterator>

namespace diagram::sequence {

namespace {

constexpr std::size_t kFragmentCount = std::size(fragment_kinds);
constexpr std::size_t kPositionCount = std::size(note_positions);
constexpr std::size_t kShapeCount = std::size(note_shapes);

// Spelled out apart from the note_shapes table but sized by it, so a shape added there without a
// word here leaves an empty entry at the end.
constexpr std::array<std::string_view, kShapeCount> kNoteKeywords{"note", "hnote", "rnote"};

// A value outside the table falls back to row 0 instead of reading past the end; the two helpers
// below do the same.
const FragmentKindRow& fragment_row(FragmentKind kind) noexcept {
    const auto row = static_cast<std::size_t>(kind);
    return fragment_kinds[row < kFragmentCount ? row : 0];
}

const NotePositionRow& position_row(NotePosition position) noexcept {
    const auto row = static_cast<std::size_t>(position);
    return note_positions[row < kPositionCount ? row : 0];
}

const NoteShapeRow& shape_row(NoteShape shape) noexcept {
    const auto row = static_cast<std::size_t>(shape);
    return note_shapes[row < kShapeCount ? row : 0];
}

constexpr char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds A to Z alone; other bytes, such as those of UTF-8 letters, have to match exactly.
bool equals_ascii_nocase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

}  // namespace

std::string_view fragment_kind_name(FragmentKind kind) noexcept { return fragment_row(kind).name; }

// An unknown name yields loop, so a caller cannot tell it from a real loop.
FragmentKind fragment_kind_from_name(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kFragmentCount; ++i)
        if (fragment_kinds[i].name == name) return static_cast<FragmentKind>(i);
    return FragmentKind::loop;
}

std::string_view fragment_plantuml_keyword(FragmentKind kind) noexcept { return fragment_row(kind).plantuml_word; }

std::string_view fragment_plantuml_branch_keyword(FragmentKind kind) noexcept {
    return fragment_row(kind).plantuml_section_word;
}

std::string_view fragment_mermaid_keyword(FragmentKind kind) noexcept { return fragment_row(kind).mermaid_word; }

std::string_view fragment_mermaid_branch_keyword(FragmentKind kind) noexcept {
    return fragment_row(kind).mermaid_section_word;
}

// Case matters here, and a word that no row has gives nullopt rather than a default kind.
std::optional<FragmentKind> fragment_kind_from_plantuml_keyword(std::string_view word) noexcept {
    if (word == "par2") return FragmentKind::par_over;
    // par_over shares "par" with par and is read only through "par2".
    constexpr auto kParOverRow = static_cast<std::size_t>(FragmentKind::par_over);
    for (std::size_t i = 0; i < kFragmentCount; ++i)
        if (i != kParOverRow && fragment_kinds[i].plantuml_word == word) return static_cast<FragmentKind>(i);
    return std::nullopt;
}

std::optional<FragmentKind> fragment_kind_from_mermaid_keyword(std::string_view word) noexcept {
    for (std::size_t i = 0; i < kFragmentCount; ++i)
        if (fragment_kinds[i].mermaid_word == word) return static_cast<FragmentKind>(i);
    return std::nullopt;
}

// A value outside the table gets the arity first directly, whatever row 0 says.
NoteArity note_position_arity(NotePosition position) noexcept {
    const auto row = static_cast<std::size_t>(position);
    return row < kPositionCount ? note_positions[row].arity : NoteArity::first;
}

// Unlike the other lookups by word, this one ignores case: LEFT and left give the same result.
std::optional<NotePosition> note_position_from_word(std::string_view word) noexcept {
    for (std::size_t i = 0; i < kPositionCount; ++i)
        if (equals_ascii_nocase(note_positions[i].plantuml_word, word)) return static_cast<NotePosition>(i);
    return std::nullopt;
}

std::string_view note_position_plantuml_word(NotePosition position) noexcept {
    return position_row(position).plantuml_word;
}

std::string_view note_position_mermaid_words(NotePosition position) noexcept {
    return position_row(position).mermaid_words;
}

std::string_view note_position_name(NotePosition position) noexcept { return position_row(position).name; }

// An unknown name falls back to right, without any sign to the caller.
NotePosition note_position_from_name(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kPositionCount; ++i)
        if (note_positions[i].name == name) return static_cast<NotePosition>(i);
    return NotePosition::right;
}

std::string_view note_shape_keyword(NoteShape shape) noexcept { return shape_row(shape).keyword; }

std::string_view note_shape_name(NoteShape shape) noexcept { return shape_row(shape).name; }

NoteShape note_shape_from_keyword(std::string_view keyword) noexcept {
    for (std::size_t i = 0; i < kShapeCount; ++i)
        if (note_shapes[i].keyword == keyword) return static_cast<NoteShape>(i);
    return NoteShape::note;
}

NoteShape note_shape_from_name(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kShapeCount; ++i)
        if (note_shapes[i].name == name) return static_cast<NoteShape>(i);
    return NoteShape::note;
}

// The span refers to a constant with static storage, so it stays valid for the whole run.
std::span<const std::string_view> note_keywords() noexcept { return kNoteKeywords; }

// Arity none drops the participants, arity first keeps the front one, and any other arity leaves
// the list alone. The size test matters: resize(1) on an empty list would add a blank participant.
void trim_note_participants(SequenceModel& model) {
    for (auto& note : model.notes) {
        const NoteArity arity = note_position_arity(note.position);
        if (arity == NoteArity::none)
            note.participants.clear();
        else if (arity == NoteArity::first && note.participants.size() > 1)
            note.participants.resize(1);
    }
}

// The hexagon alone has a nonzero second value; every other shape is a plain rectangle.
NoteNodeShape note_node_shape(NoteShape shape) noexcept {
    if (shape == NoteShape::hnote) return {ShapeOutline::Hexagon, 0.12f};
    return {ShapeOutline::Rectangle, 0.0f};
}

}  // namespace diagram::sequence
