#pragma once

// The macro names of C4 text, shared by Mermaid C4 and C4-PlantUML: one
// table per statement family, and the reverse look-ups the writers use.

#include <cstdint>
#include <span>
#include <string_view>

#include "diagram/c4/c4_model.hpp"

namespace diagram::c4 {

// Which notation knows a macro.
enum class MacroNotation : std::uint8_t { both = 0, mermaid = 1, plantuml = 2 };

enum class C4Level : std::uint8_t { context = 0, container = 1, component = 2, deployment = 3 };

struct ElementMacro {
    structure::C4ElementKind kind;
    std::string_view plantuml_name;
    std::string_view mermaid_name;
    C4Level level;
    bool takes_technology;

    constexpr std::string_view name_in(bool plantuml) const noexcept { return plantuml ? plantuml_name : mermaid_name; }
};

struct BoundaryMacro {
    structure::C4BoundaryKind kind;
    std::string_view name;
    MacroNotation notation;
    C4Level level;
    C4TextSide text_side;
};

struct RelationshipMacro {
    std::string_view name;
    MacroNotation notation;
    bool bidirectional;
    structure::C4LayoutDirection direction;
    structure::C4RelationDirection variant;
    bool indexed;  // an index argument comes before the two ends
};

std::span<const ElementMacro> element_macros() noexcept;         // 25 rows, row = kind
std::span<const BoundaryMacro> boundary_macros() noexcept;       // 11 rows
std::span<const RelationshipMacro> relationship_macros() noexcept;  // 34 rows

bool macro_in_notation(MacroNotation notation, bool plantuml) noexcept;
// The text starts with the name, followed by nothing or "(".
bool macro_name_matches(std::string_view text, std::string_view name) noexcept;

// Empty or false for kinds without a macro.
std::string_view element_macro_name(structure::C4ElementKind kind, bool plantuml) noexcept;
bool kind_takes_technology(structure::C4ElementKind kind) noexcept;
bool kind_is_external(structure::C4ElementKind kind) noexcept;

// The macro a writer uses for a boundary or a relationship.
std::string_view boundary_macro_name(const C4Boundary& boundary, bool plantuml) noexcept;
std::string_view relationship_macro_name(bool bidirectional, structure::C4LayoutDirection direction,
                                         structure::C4RelationDirection variant, bool plantuml) noexcept;

}  // namespace diagram::c4
