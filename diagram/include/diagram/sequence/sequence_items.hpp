#pragma once

// Words of combined fragments, note placements and note shapes in both
// notations and in stored documents.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "diagram/node_shape.hpp"

namespace diagram::sequence {

struct SequenceModel;

// The values are the stored codes and index fragment_kinds.
enum class FragmentKind : std::uint32_t {
    loop = 0,
    alt = 1,
    opt = 2,
    par = 3,
    par_over = 4,
    critical = 5,
    break_ = 6,
    rect = 7,
    group = 8,
    partition = 9,
};
enum class NotePosition : std::uint32_t { left = 0, right = 1, over = 2, across = 3 };
enum class NoteShape : std::uint32_t { note = 0, hnote = 1, rnote = 2 };

struct FragmentKindRow {
    std::string_view name;
    std::string_view plantuml_word;
    std::string_view plantuml_section_word;
    std::string_view mermaid_word;
    std::string_view mermaid_section_word;
};

inline constexpr FragmentKindRow fragment_kinds[] = {
    {"loop", "loop", "else", "loop", "else"},
    {"alt", "alt", "else", "alt", "else"},
    {"opt", "opt", "else", "opt", "else"},
    {"par", "par", "else", "par", "and"},
    {"par_over", "par", "else", "par_over", "and"},
    {"critical", "critical", "else", "critical", "option"},
    {"break", "break", "else", "break", "else"},
    {"rect", "rect", "else", "rect", "else"},
    {"group", "group", "else", "group", "else"},
    {"partition", "partition", "else", "partition", "else"},
};

// Which of a note's participants its placement keeps.
enum class NoteArity : std::uint8_t { none = 0, first = 1, all = 2 };

struct NotePositionRow {
    NoteArity arity;
    std::string_view plantuml_word;
    std::string_view mermaid_words;
    std::string_view name;
};

inline constexpr NotePositionRow note_positions[] = {
    {NoteArity::first, "left", "left of", "left of"},
    {NoteArity::first, "right", "right of", "right of"},
    {NoteArity::all, "over", "over", "over"},
    {NoteArity::none, "across", "across", "across"},
};

struct NoteShapeRow {
    std::string_view keyword;
    std::string_view name;
};

inline constexpr NoteShapeRow note_shapes[] = {
    {"note", ""},
    {"hnote", "hexagonal"},
    {"rnote", "rounded"},
};

// Out-of-range kinds read row 0.
std::string_view fragment_kind_name(FragmentKind kind) noexcept;
FragmentKind fragment_kind_from_name(std::string_view name) noexcept;
std::string_view fragment_plantuml_keyword(FragmentKind kind) noexcept;
std::string_view fragment_plantuml_branch_keyword(FragmentKind kind) noexcept;
std::string_view fragment_mermaid_keyword(FragmentKind kind) noexcept;
std::string_view fragment_mermaid_branch_keyword(FragmentKind kind) noexcept;
// Also "par2" for par_over; not "par_over".
std::optional<FragmentKind> fragment_kind_from_plantuml_keyword(std::string_view word) noexcept;
std::optional<FragmentKind> fragment_kind_from_mermaid_keyword(std::string_view word) noexcept;

// Out-of-range placements keep the first participant and read row 0 otherwise.
NoteArity note_position_arity(NotePosition position) noexcept;
// The PlantUML word, ASCII case-insensitive.
std::optional<NotePosition> note_position_from_word(std::string_view word) noexcept;
std::string_view note_position_plantuml_word(NotePosition position) noexcept;
std::string_view note_position_mermaid_words(NotePosition position) noexcept;
std::string_view note_position_name(NotePosition position) noexcept;
// Unknown names give right of.
NotePosition note_position_from_name(std::string_view name) noexcept;

std::string_view note_shape_keyword(NoteShape shape) noexcept;
std::string_view note_shape_name(NoteShape shape) noexcept;
NoteShape note_shape_from_keyword(std::string_view keyword) noexcept;
NoteShape note_shape_from_name(std::string_view name) noexcept;
std::span<const std::string_view> note_keywords() noexcept;

// The outline a note of that shape is drawn with: a hexagon for hnote, else a rectangle.
struct NoteNodeShape {
    ShapeOutline outline = ShapeOutline::Rectangle;
    float ratio = 0.0f;
};
NoteNodeShape note_node_shape(NoteShape shape) noexcept;

// Cuts each note's participant list to what its placement keeps.
void trim_note_participants(SequenceModel& model);

}  // namespace diagram::sequence
