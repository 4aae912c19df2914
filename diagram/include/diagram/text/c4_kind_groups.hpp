#pragma once

// Families of C4 element kinds, the "!FLAG = 1" style switches of
// C4-PlantUML sources, and the parent and note look-ups of a C4 model.

#include <string_view>
#include <vector>

#include "diagram/c4/c4_codes.hpp"

namespace diagram::c4 {
struct C4DiagramModel;
struct C4Note;
struct C4Relationship;
}  // namespace diagram::c4

namespace diagram {

constexpr bool is_person_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind <= PersonExt;
}
constexpr bool is_system_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind >= System && kind <= SystemQueueExt;
}
constexpr bool is_plain_container_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind == Container || kind == ContainerExt;
}
constexpr bool is_container_db_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind == ContainerDb || kind == ContainerDbExt;
}
constexpr bool is_container_queue_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind == ContainerQueue || kind == ContainerQueueExt;
}
constexpr bool is_container_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind >= Container && kind <= ContainerQueueExt;
}
constexpr bool is_plain_component_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind == Component || kind == ComponentExt;
}
constexpr bool is_component_db_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind == ComponentDb || kind == ComponentDbExt;
}
constexpr bool is_component_queue_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind == ComponentQueue || kind == ComponentQueueExt;
}
constexpr bool is_component_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind >= Component && kind <= ComponentQueueExt;
}
constexpr bool is_container_instance_kind(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    return kind >= ContainerInstance && kind <= ContainerQueueInstance;
}

// True for a line "!<flag> = 1" (blanks around "=" optional, leading blanks
// allowed); only the first byte of the value counts.
bool bang_flag_is_one(std::string_view line, std::string_view flag) noexcept;

// The parent of the first element with that name, else of the first
// boundary; empty when none.
std::string_view c4_parent_name(const c4::C4DiagramModel& model, std::string_view name);
// The name, then the parents reached through boundaries; an empty entry ends
// it, and it holds at most one entry more than the model has boundaries.
std::vector<std::string_view> c4_boundary_chain(const c4::C4DiagramModel& model, std::string_view name);
// The note named like the relationship's target, else like its source; null
// without one or without the PlantUML part.
const c4::C4Note* c4_linked_record(const c4::C4DiagramModel& model, const c4::C4Relationship& relationship);

}  // namespace diagram
