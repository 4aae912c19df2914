#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/c4/c4_codes.hpp"
#include "model/command/registry_reference.hpp"
#include "model/drawing_names.hpp"

namespace model {
struct Element;
class CanonicalDocument;
struct C4ElementPatch;
struct ResolveScope;
}  // namespace model

// C4 element, boundary, relation and layout-direction names. Names are the
// stored form: exact, case-sensitive, untrimmed; the empty text matches
// nothing.
namespace structure {

enum class C4ViewKind : std::uint8_t { C4Context, C4Container, C4Component, C4Dynamic, C4Deployment };

}  // namespace structure

namespace model {

std::string c4_element_kind_name(structure::C4ElementKind kind);
std::optional<structure::C4ElementKind> parse_c4_element_kind(std::string_view name) noexcept;
structure::C4ElementKind parse_c4_element_kind_or_default(std::string_view name) noexcept;  // System

std::string c4_boundary_kind_name(structure::C4BoundaryKind kind);
std::optional<structure::C4BoundaryKind> parse_c4_boundary_kind(std::string_view name) noexcept;
structure::C4BoundaryKind parse_c4_boundary_kind_or_default(std::string_view name) noexcept;  // Enterprise

std::string c4_relation_direction_name(structure::C4RelationDirection direction);
std::optional<structure::C4RelationDirection> parse_c4_relation_direction(std::string_view name) noexcept;
structure::C4RelationDirection parse_c4_relation_direction_or_default(std::string_view name) noexcept;  // forward

std::string c4_layout_direction_name(structure::C4LayoutDirection direction);
std::optional<structure::C4LayoutDirection> parse_c4_layout_direction(std::string_view name) noexcept;
structure::C4LayoutDirection parse_c4_layout_direction_or_default(std::string_view name) noexcept;  // none

// A fresh copy of the kinds a C4 view kind admits; values above C4Deployment
// give the context list.
std::vector<structure::C4ElementKind> c4_element_kinds_for_view_type(structure::C4ViewKind kind);

// Other names the callers use for the same tables.
inline std::string c4_relation_kind_name(structure::C4RelationDirection kind) { return c4_relation_direction_name(kind); }
inline std::optional<structure::C4RelationDirection> parse_c4_relation_kind(std::string_view name) noexcept {
    return parse_c4_relation_direction(name);
}
inline structure::C4ElementKind c4_element_kind_or_system(std::string_view name) noexcept {
    return parse_c4_element_kind_or_default(name);
}

// At most limit bytes of strict UTF-8 without NUL; with require_visible, at
// least one code point that is not white space.
bool is_valid_text_value(std::string_view text, std::size_t limit, bool require_visible) noexcept;
// 1 to 128 bytes of A-Z, a-z, 0-9, "_" and "-".
bool is_valid_draft_key(std::string_view text) noexcept;

// Flavour of a Container element, as the deployed definition or as the
// deployed instance.
enum class C4ContainerFamily : std::uint8_t { Plain, Database, Queue };
std::optional<C4ContainerFamily> c4_container_family(const Element& element, bool as_definition);
bool is_compatible_container_definition(const Element& instance, const Element& definition);
// Empty when the instance is acceptable; definition null when unresolved.
std::string check_deployed_container(const Element& instance, const Element* definition);
// The first deployed container of the document whose definition, resolved in
// the document and then the scope, is unavailable or incompatible.
std::string check_deployed_containers(const CanonicalDocument& document, const ResolveScope& scope);

using C4ReferenceResolver = std::function<std::string(const command::RegistryReference&)>;

// Applies the instanceOf member, then parentBoundary, to element. A failure in
// the parent step leaves the instanceOf change in place: apply to a copy.
void apply_c4_reference_fields(Element& element, const C4ElementPatch& patch,
                               const CanonicalDocument& document, const C4ReferenceResolver& resolve);
inline void apply_c4_placement(Element& element, const C4ElementPatch& definition,
                               const CanonicalDocument& document, const C4ReferenceResolver& resolve) {
    apply_c4_reference_fields(element, definition, document, resolve);
}

}  // namespace model
