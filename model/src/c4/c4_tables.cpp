/*
 * Converts C4 kinds and directions to and from their stored names, tells which element kinds a
 * view level accepts, and checks the links between deployed containers and their definitions. The
 * name tables are indexed by enum value, so their order matters in both directions. The container
 * checks report a problem as a message and return an empty string when there is none, while
 * applying a patch throws std::runtime_error. A patch reference passes a text check first, then
 * the caller's resolver turns it into an ID, and only then is a property written.
 */
#include "model/c4/c4_tables.hpp"

#include <array>
#include <stdexcept>

#include "model/fields/import_name.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/c4/c4_patch_types.hpp"
#include "model/canonical_document.hpp"
#include "util/unicode.hpp"

namespace model {
namespace {

using structure::C4ElementKind;

// The position of a name is the numeric value of its enumerator, and the ranges in KindLists rely
// on the same numbers: Person is 0, Container 8, Component 14, ContainerInstance 20, Interface 25.
// A name inserted in the middle shifts those ranges too.
constexpr std::array<std::string_view, 29> kElementKindNames = {
    "Person", "PersonExt", "System", "SystemExt", "SystemDb", "SystemDbExt", "SystemQueue",
    "SystemQueueExt", "Container", "ContainerExt", "ContainerDb", "ContainerDbExt",
    "ContainerQueue", "ContainerQueueExt", "Component", "ComponentExt", "ComponentDb",
    "ComponentDbExt", "ComponentQueue", "ComponentQueueExt", "ContainerInstance",
    "ContainerDbInstance", "ContainerQueueInstance", "InfrastructureNode",
    "InfrastructureNodeExt", "Interface", "DescriptionComponent", "UseCase", "Actor",
};
constexpr std::array<std::string_view, 6> kBoundaryKindNames = {
    "Enterprise", "System", "Generic", "DeploymentNode", "DeploymentNodeExt", "ContainerBoundary",
};
constexpr std::array<std::string_view, 4> kRelationDirectionNames = {
    "forward", "back", "neighbor", "back_neighbor",
};
constexpr std::array<std::string_view, 5> kLayoutDirectionNames = {
    "none", "down", "up", "left", "right",
};

// A value past the end of the table gives an empty string; a negative one becomes a huge index and
// ends the same way.
template <typename Enum, std::size_t N>
std::string name_of(const std::array<std::string_view, N>& names, Enum value) {
    auto index = static_cast<std::size_t>(value);
    return index < N ? std::string(names[index]) : std::string();
}

// Inverse of name_of: the position found is cast back to the enum. The match is exact and
// case-sensitive, so "person" does not find Person.
template <typename Enum, std::size_t N>
std::optional<Enum> parse_name(const std::array<std::string_view, N>& names, std::string_view text) noexcept {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i].size() == text.size() && names[i] == text) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

// Takes the list by value, so one level extends a copy of another and leaves the original as it
// was. Both bounds are inclusive.
std::vector<C4ElementKind> kind_range(std::vector<C4ElementKind> list, int first, int last) {
    for (int code = first; code <= last; ++code) list.push_back(static_cast<C4ElementKind>(code));
    return list;
}

// Members are initialized in declaration order, so a list has to stand after the one it extends.
// The sizes come to 8, 14, 20 and 19 kinds: deployment builds on container, not on component, and
// so lacks codes 14 to 19. Codes 25 to 28, Interface to Actor, are in no list.
struct KindLists {
    std::vector<C4ElementKind> context = kind_range({}, 0, 7);
    std::vector<C4ElementKind> container = kind_range(context, 8, 13);
    std::vector<C4ElementKind> component = kind_range(container, 14, 19);
    std::vector<C4ElementKind> deployment = kind_range(container, 20, 24);
};

const KindLists& kind_lists() {
    // Built on the first call and shared afterwards, so callers get a reference to constant data.
    static const KindLists lists;
    return lists;
}

// Both kinds of reference must hold visible text of at most 4096 bytes; a key must also meet the
// narrower draft key rules, which cap it at 128.
bool is_reference_text_valid(const command::RegistryReference& reference) {
    if (!is_valid_text_value(reference.value, 4096, true)) return false;
    switch (reference.kind) {
        case command::RegistryReferenceKind::Id: return true;
        case command::RegistryReferenceKind::Key: return is_valid_draft_key(reference.value);
    }
    // Reached only when the kind holds a value outside the two enumerators.
    return false;
}

// The text is checked before the callback runs, so a resolver never sees blank, oversized or
// malformed references.
std::string resolve_reference(const command::RegistryReference& reference, const C4ReferenceResolver& resolve) {
    if (!is_reference_text_valid(reference)) {
        throw std::runtime_error("C4 placement requires an explicit existing ID or draft key");
    }
    return resolve(reference);
}

}  // namespace

std::string c4_element_kind_name(C4ElementKind kind) { return name_of(kElementKindNames, kind); }
std::optional<C4ElementKind> parse_c4_element_kind(std::string_view name) noexcept {
    return parse_name<C4ElementKind>(kElementKindNames, name);
}
// Unknown and empty names both become System; a caller that has to tell bad input apart needs the
// optional form above.
C4ElementKind parse_c4_element_kind_or_default(std::string_view name) noexcept {
    return parse_c4_element_kind(name).value_or(C4ElementKind::System);
}

std::string c4_boundary_kind_name(structure::C4BoundaryKind kind) { return name_of(kBoundaryKindNames, kind); }
std::optional<structure::C4BoundaryKind> parse_c4_boundary_kind(std::string_view name) noexcept {
    return parse_name<structure::C4BoundaryKind>(kBoundaryKindNames, name);
}
structure::C4BoundaryKind parse_c4_boundary_kind_or_default(std::string_view name) noexcept {
    return parse_c4_boundary_kind(name).value_or(structure::C4BoundaryKind::Enterprise);
}

std::string c4_relation_direction_name(structure::C4RelationDirection direction) {
    return name_of(kRelationDirectionNames, direction);
}
std::optional<structure::C4RelationDirection> parse_c4_relation_direction(std::string_view name) noexcept {
    return parse_name<structure::C4RelationDirection>(kRelationDirectionNames, name);
}
structure::C4RelationDirection parse_c4_relation_direction_or_default(std::string_view name) noexcept {
    return parse_c4_relation_direction(name).value_or(structure::C4RelationDirection::Forward);
}

std::string c4_layout_direction_name(structure::C4LayoutDirection direction) {
    return name_of(kLayoutDirectionNames, direction);
}
std::optional<structure::C4LayoutDirection> parse_c4_layout_direction(std::string_view name) noexcept {
    return parse_name<structure::C4LayoutDirection>(kLayoutDirectionNames, name);
}
structure::C4LayoutDirection parse_c4_layout_direction_or_default(std::string_view name) noexcept {
    return parse_c4_layout_direction(name).value_or(structure::C4LayoutDirection::None);
}

// Dynamic views share the component list, and a value without its own case falls back to the
// context list. The result is a copy, so changing it does not touch the shared lists.
std::vector<C4ElementKind> c4_element_kinds_for_view_type(structure::C4ViewKind kind) {
    const KindLists& lists = kind_lists();
    switch (kind) {
        case structure::C4ViewKind::C4Container: return lists.container;
        case structure::C4ViewKind::C4Component:
        case structure::C4ViewKind::C4Dynamic: return lists.component;
        case structure::C4ViewKind::C4Deployment: return lists.deployment;
        default: return lists.context;
    }
}

// The limit counts bytes, not characters. Malformed UTF-8 and the NUL character fail even when no
// visible character is required. Empty text or text of spaces alone passes only if require_visible
// is false.
bool is_valid_text_value(std::string_view text, std::size_t limit, bool require_visible) noexcept {
    if (text.size() > limit) return false;
    bool visible = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        util::DecodedCodePoint decoded = util::decode_utf8(text, pos);
        if (!decoded.valid || decoded.code_point == 0) return false;
        // Once a visible character is found the space test is skipped, but decoding goes on, since
        // a later byte can still be invalid.
        if (!visible && !util::is_unicode_space(decoded.code_point)) visible = true;
        pos += decoded.length;
    }
    return visible || !require_visible;
}

bool is_valid_draft_key(std::string_view text) noexcept {
    if (text.empty() || text.size() > 128) return false;
    for (char c : text) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// A missing kind counts as Plain, while a name that is unknown or not a container kind gives no
// family. With as_definition set, the three instance kinds give none either, because an instance
// cannot serve as a definition.
std::optional<C4ContainerFamily> c4_container_family(const Element& element, bool as_definition) {
    std::string_view name = find_property(element.properties, "c4_element_kind");
    if (name.empty()) return C4ContainerFamily::Plain;
    std::optional<C4ElementKind> kind = parse_c4_element_kind(name);
    if (!kind) return std::nullopt;
    switch (*kind) {
        case C4ElementKind::Container:
        case C4ElementKind::ContainerExt: return C4ContainerFamily::Plain;
        case C4ElementKind::ContainerDb:
        case C4ElementKind::ContainerDbExt: return C4ContainerFamily::Database;
        case C4ElementKind::ContainerQueue:
        case C4ElementKind::ContainerQueueExt: return C4ContainerFamily::Queue;
        case C4ElementKind::ContainerInstance:
            return as_definition ? std::nullopt : std::optional(C4ContainerFamily::Plain);
        case C4ElementKind::ContainerDbInstance:
            return as_definition ? std::nullopt : std::optional(C4ContainerFamily::Database);
        case C4ElementKind::ContainerQueueInstance:
            return as_definition ? std::nullopt : std::optional(C4ContainerFamily::Queue);
        default: return std::nullopt;
    }
}

// The definition must be another element that is not itself an instance, so links never chain.
// External variants share the family of the internal ones: a ContainerDbInstance matches
// ContainerDb and ContainerDbExt, but not ContainerQueue.
bool is_compatible_container_definition(const Element& instance, const Element& definition) {
    if (definition.id == instance.id) return false;
    if (!find_property(definition.properties, "c4_instance_of").empty()) return false;
    if (definition.kind != ElementKind::Container || instance.kind != ElementKind::Container) return false;
    std::optional<C4ContainerFamily> defined = c4_container_family(definition, true);
    std::optional<C4ContainerFamily> deployed = c4_container_family(instance, false);
    return defined && deployed && *defined == *deployed;
}

// An element without c4_instance_of is no deployed container and passes. The null test has to come
// before the compatibility test, which dereferences the definition.
std::string check_deployed_container(const Element& instance, const Element* definition) {
    if (find_property(instance.properties, "c4_instance_of").empty()) return {};
    if (definition == nullptr) return "The deployed container definition is unavailable: " + instance.id;
    if (is_compatible_container_definition(instance, *definition)) return {};
    return "A deployed container requires a separate compatible Container definition: " + instance.id;
}

// Stops at the first problem in document order. A target that resolves to no element reaches the
// check as null and is reported as unavailable.
std::string check_deployed_containers(const CanonicalDocument& document, const ResolveScope& scope) {
    for (const Element& element : document.elements()) {
        std::string_view target = find_property(element.properties, "c4_instance_of");
        if (target.empty()) continue;
        const Element* definition = resolve_element(document, std::string(target), scope).element;
        std::string problem = check_deployed_container(element, definition);
        if (!problem.empty()) return problem;
    }
    return {};
}

void apply_c4_reference_fields(Element& element, const C4ElementPatch& patch,
                               const CanonicalDocument& document, const C4ReferenceResolver& resolve) {
    // Each reference has two optional levels: an absent outer one leaves the property alone, an
    // outer one with an empty inner one erases it, and a full one is resolved and stored.
    if (patch.instance_of) {
        if (*patch.instance_of) {
            std::string id = resolve_reference(**patch.instance_of, resolve);
            set_property(element.properties, "c4_instance_of", id);
        } else {
            erase_property(element.properties, "c4_instance_of");
        }
    }
    if (patch.parent_boundary) {
        // Boundaries and other elements keep their parent under different keys, so the key depends
        // on the element being changed, not on the parent.
        std::string_view key = element.kind == ElementKind::Boundary ? "parent_alias" : "boundary_alias";
        if (*patch.parent_boundary) {
            std::string id = resolve_reference(**patch.parent_boundary, resolve);
            const Element* parent = document.find_element(id);
            if (parent == nullptr || parent->kind != ElementKind::Boundary) {
                throw std::runtime_error("The C4 parent must be a Boundary element");
            }
            // The parent link holds the parent's import name, unlike c4_instance_of, which holds
            // the resolved ID.
            insert_or_assign_property(element.properties, key, import_name_of(*parent));
        } else {
            erase_property(element.properties, key);
        }
    }
}

}  // namespace model
