#pragma once

// Families of C4 element kinds, and the "!FLAG = 1" style switches of
// C4-PlantUML sources.

#include <string_view>

#include "diagram/c4/c4_codes.hpp"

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

}  // namespace diagram
