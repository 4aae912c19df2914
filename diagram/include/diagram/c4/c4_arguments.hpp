#pragma once

// The argument list of a C4 macro call, shared by Mermaid C4 and
// C4-PlantUML: splitting, unquoting, the text after the call, and applying
// the arguments to element, boundary and relationship records.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagram/c4/c4_model.hpp"

namespace diagram::c4 {

// name is empty for a positional argument; value is unquoted and normalised.
struct MacroArgument {
    std::string name;
    std::string value;

    bool operator==(const MacroArgument&) const = default;
};

struct MacroCall {
    std::vector<MacroArgument> arguments;
    std::size_t close_paren = std::string_view::npos;  // npos: the list is not closed
};

enum class MacroBlock : std::uint8_t { none = 0, opens = 1, empty = 2 };

// What follows the closing parenthesis.
struct MacroTail {
    MacroBlock block = MacroBlock::none;
    bool clean = false;  // nothing but the block brace and a comment
    std::string_view comment;
    std::size_t junk_offset = 0;  // where unexpected text begins, when not clean
};

// The fields an argument can name after "$".
enum class MacroField : std::uint8_t { Techn = 0, Type = 1, Descr = 2, Sprite = 3, Tags = 4, Link = 5, BaseShape = 6 };

MacroCall split_macro_arguments(std::string_view text, bool plantuml);
std::vector<MacroArgument> macro_arguments(std::string_view text, bool plantuml);
std::vector<std::string> positional_values(std::span<const MacroArgument> arguments);
// The first argument of that name; an empty name finds the first positional.
std::string_view named_argument_value(std::span<const MacroArgument> arguments, std::string_view name);
// "$name =" with the offset where the value starts.
std::optional<std::pair<std::string_view, std::size_t>> parse_named_argument_prefix(std::string_view text);
std::optional<MacroField> macro_field_by_name(std::string_view name);
// "label", "index" and "alias": known names outside the field table.
bool is_reader_named_argument(std::string_view name);

std::span<const MacroField> element_field_order(structure::C4ElementKind kind, bool plantuml);
std::span<const MacroField> boundary_field_order(structure::C4BoundaryKind kind, bool plantuml);

// The values after the ones the reader consumed, then the named arguments.
// False when some argument was not understood; what could be set stays set.
bool apply_element_arguments(std::span<const std::string> rest, std::span<const MacroArgument> arguments, bool plantuml,
                             C4Element& element);
bool apply_boundary_arguments(std::span<const std::string> rest, std::span<const MacroArgument> arguments,
                              bool plantuml, C4Boundary& boundary);
bool apply_relationship_arguments(std::span<const std::string> rest, std::span<const MacroArgument> arguments,
                                  C4Relationship& relationship);
// A positive number, or Index(), SetIndex(), LastIndex(); false and no
// change otherwise.
bool parse_relationship_index(std::string_view text, C4Relationship& relationship);

// Each "+"-separated part trimmed; empty parts stay.
std::string normalize_tag_list(std::string_view text);

MacroTail macro_call_tail(std::string_view text, bool plantuml);
std::optional<std::size_t> macro_call_junk_offset(std::string_view text, bool plantuml);

}  // namespace diagram::c4
