#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/c4/c4_tables.hpp"
#include "model/command/registry_reference.hpp"

// Records of optional C4 changes. An absent member leaves its target alone.
namespace model {

struct C4ElementStylePatch {
    std::optional<std::string> fill;
    std::optional<std::string> text_color;
    std::optional<std::string> stroke;
    std::optional<std::string> border_style;  // "solid", "dashed", "dotted" or empty
    // Inner value absent: reset the width.
    std::optional<std::optional<double>> border_thickness;

    bool empty() const noexcept;
    // Widths compare as doubles, so a NaN equals nothing.
    bool operator==(const C4ElementStylePatch& other) const noexcept;
};

struct C4RelationshipStylePatch {
    std::optional<std::string> edge_color;
    std::optional<std::string> edge_text_color;

    bool empty() const noexcept { return !edge_color && !edge_text_color; }
    bool operator==(const C4RelationshipStylePatch&) const = default;
};

struct C4RelationshipPatch {
    std::optional<std::string> technology;
    std::optional<std::string> description;
    std::optional<structure::C4RelationDirection> kind;
    std::optional<structure::C4LayoutDirection> direction;
    std::optional<bool> bidirectional;
    std::optional<std::vector<std::string>> tags;
    std::optional<C4RelationshipStylePatch> style;

    bool empty() const noexcept;
    bool operator==(const C4RelationshipPatch&) const = default;
};

// Outer level of a reference member: whether it changes; inner level: the
// new reference, none clearing the link.
using C4ReferenceChange = std::optional<std::optional<command::RegistryReference>>;

struct C4ElementPatch {
    std::optional<structure::C4ElementKind> kind;
    std::optional<structure::C4BoundaryKind> boundary_kind;
    std::optional<std::string> technology;
    std::optional<std::string> description;
    C4ReferenceChange parent_boundary;
    std::optional<std::vector<std::string>> tags;
    std::optional<C4ElementStylePatch> style;
    C4ReferenceChange instance_of;

    bool empty() const noexcept;
    bool operator==(const C4ElementPatch&) const = default;
};

}  // namespace model
