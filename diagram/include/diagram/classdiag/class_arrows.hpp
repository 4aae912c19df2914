#pragma once

// Relation arrows of class diagrams: the spellings each relation kind
// accepts, the reading of a Mermaid arrow token, and the interface classes
// that lollipop arrows imply.

#include "diagram/classdiag/class_model.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace diagram::classdiag {

// One accepted spelling of a kind, always with "--" as its line.
struct ArrowSpelling {
    std::string_view text;
    // The class written first is the relation's target.
    bool target_first = false;
    bool both_ends = false;
    // Kind of the marker at the opposite end; Link for none.
    ClassRelationKind other_end = ClassRelationKind::Link;
    bool lollipop = false;
};

struct ArrowLookup {
    ClassRelationKind kind = ClassRelationKind::Link;
    bool target_first = false;
    bool both_ends = false;
    ClassRelationKind other_end = ClassRelationKind::Link;
    bool lollipop = false;
};

// The spelling's kind and flags; Link and no flags when no kind has it.
ArrowLookup lookup_arrow_spelling(std::string_view spelling) noexcept;

// One row of the relation kind table: the spellings a kind is read from
// (an empty text ends the list), its canonical spellings in both notations
// and where its marker sits.
struct RelationKindInfo {
    ClassRelationKind kind = ClassRelationKind::Link;
    std::array<ArrowSpelling, 5> spellings{};
    std::string_view plantuml_arrow;
    std::string_view plantuml_arrow_both;  // empty when the kind has none
    std::string_view mermaid_arrow;
    std::string_view mermaid_arrow_both;  // empty when the kind has none
    std::optional<std::int32_t> end_marker;  // absent for Link
    bool marker_at_source = false;
    std::string_view left_glyph;
    std::string_view right_glyph;
    bool target_first = false;
};

// Eleven rows in kind order.
std::span<const RelationKindInfo> relation_kind_table() noexcept;

// The row among whose spellings the text occurs; null when none.
const RelationKindInfo* find_arrow_spelling(std::string_view spelling) noexcept;

// Canonical arrows; "--" for a kind outside the table. The both-ends forms
// fall back to the one-ended spelling where a kind has none.
std::string_view mermaid_arrow(ClassRelationKind kind) noexcept;
std::string_view mermaid_arrow_both_ends(ClassRelationKind kind) noexcept;
std::string_view plantuml_arrow(ClassRelationKind kind) noexcept;
std::string_view plantuml_arrow_both_ends(ClassRelationKind kind) noexcept;
std::optional<std::int32_t> end_marker_of(ClassRelationKind kind) noexcept;
bool marker_at_source(ClassRelationKind kind) noexcept;
// The marker's characters at the right or the left end of an arrow.
std::string_view head_glyph_of(ClassRelationKind kind, bool right_end) noexcept;
// The glyph the Mermaid writer adds for a second marker; empty for kinds
// Mermaid has no head for.
std::string_view head_glyph_for(ClassRelationKind kind, bool right_end) noexcept;

// Whether the canonical arrow names the target first (never for a
// bidirectional relation).
bool canonical_target_first(const ClassRelation& relation) noexcept;
// The kind's own marker stands at the end written second.
bool marker_at_second(const ClassRelation& relation) noexcept;
// The arrow as written: reversed, with "(" and ")", "<" and ">" swapped,
// when the relation is mirrored.
std::string orient_arrow_text(std::string_view arrow, const ClassRelation& relation);
// An end is no class id but the id of a namespace. `classes`, when given,
// indexes the model's classes by id.
bool relation_names_namespace(const ClassDiagramModel& model, const ClassRelation& relation,
                              const std::unordered_map<std::string, const ClassInfo*>* classes = nullptr) noexcept;

// A head at one end of a Mermaid arrow: code 0 triangle, 1 filled diamond,
// 2 hollow diamond, 3 arrowhead, 4 lollipop.
struct EndHead {
    bool present = false;
    std::size_t length = 0;
    std::uint8_t code = 0;
};

EndHead read_end_head(std::string_view text, std::size_t pos) noexcept;
// The left head's left form, "--", the right head's right form.
std::string head_pair_spelling(EndHead left, EndHead right);

struct ParsedArrow {
    // Crow's-foot ends of PlantUML arrows; 0 from the Mermaid reading.
    std::uint8_t left_head = 0;
    std::uint8_t has_left_head = 0;
    std::uint8_t right_head = 0;
    std::uint8_t has_right_head = 0;
    bool dotted = false;
    ClassRelationKind kind = ClassRelationKind::Link;
    bool target_first = false;
    bool both_ends = false;
    ClassRelationKind other_end = ClassRelationKind::Link;
    bool lollipop = false;
};

// The whole token as a Mermaid arrow; a token that is none reads as Link.
ParsedArrow read_mermaid_arrow(std::string_view token);

// The whole token as a PlantUML class arrow, crow's feet and "0" circles
// included; a token that is none reads as Link.
ParsedArrow read_plantuml_arrow(std::string_view token);

enum class ArrowNotation : std::uint8_t { plantuml = 0, mermaid = 1 };

// Length of a relation arrow starting at pos, 0 when none or pos lies
// outside the text.
std::size_t relation_arrow_length_at(std::string_view text, int pos, ArrowNotation notation) noexcept;

// The PlantUML arrow with the glyph of the relation's second marker at the
// end opposite its own; unchanged when there is none or the result would
// read back as another relation.
std::string add_other_end_head(std::string_view arrow, const ClassRelation& relation);

// "()" + name, then "#" + n for attempts above 1.
std::string lollipop_interface_id(std::string_view name, std::size_t attempt);

// Appends the interface class for a lollipop end under the first free id,
// enters it in the id-to-position map and returns the id.
std::string add_lollipop_interface(ClassDiagramModel& model,
                                   std::unordered_map<std::string, std::size_t>& positions, std::string_view name);

// The class when the id names a lollipop interface node; null otherwise.
const ClassInfo* find_lollipop_interface(const std::unordered_map<std::string, const ClassInfo*>& classes,
                                         std::string_view id);

}  // namespace diagram::classdiag
