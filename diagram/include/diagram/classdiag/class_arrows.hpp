#pragma once

// Relation arrows of class diagrams: the spellings each relation kind
// accepts, the reading of a Mermaid arrow token, and the interface classes
// that lollipop arrows imply.

#include "diagram/classdiag/class_model.hpp"

#include <cstddef>
#include <optional>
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

// "()" + name, then "#" + n for attempts above 1.
std::string lollipop_interface_id(std::string_view name, std::size_t attempt);

// Appends the interface class for a lollipop end under the first free id,
// enters it in the id-to-position map and returns the id.
std::string add_lollipop_interface(ClassDiagramModel& model,
                                   std::unordered_map<std::string, std::size_t>& positions, std::string_view name);

}  // namespace diagram::classdiag
