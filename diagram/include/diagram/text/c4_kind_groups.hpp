#pragma once

// Families of C4 element kind codes, and the "!FLAG = 1" style switches of
// C4-PlantUML sources.

#include <cstdint>
#include <string_view>

namespace diagram {

constexpr bool is_person_kind(std::uint8_t kind) noexcept { return kind <= 1; }
constexpr bool is_system_kind(std::uint8_t kind) noexcept { return kind >= 2 && kind <= 7; }
constexpr bool is_plain_container_kind(std::uint8_t kind) noexcept { return kind >= 8 && kind <= 9; }
constexpr bool is_container_db_kind(std::uint8_t kind) noexcept { return kind >= 10 && kind <= 11; }
constexpr bool is_container_queue_kind(std::uint8_t kind) noexcept { return kind >= 12 && kind <= 13; }
constexpr bool is_container_kind(std::uint8_t kind) noexcept { return kind >= 8 && kind <= 13; }
constexpr bool is_plain_component_kind(std::uint8_t kind) noexcept { return kind >= 14 && kind <= 15; }
constexpr bool is_component_db_kind(std::uint8_t kind) noexcept { return kind >= 16 && kind <= 17; }
constexpr bool is_component_queue_kind(std::uint8_t kind) noexcept { return kind >= 18 && kind <= 19; }
constexpr bool is_component_kind(std::uint8_t kind) noexcept { return kind >= 14 && kind <= 19; }
constexpr bool is_container_instance_kind(std::uint8_t kind) noexcept { return kind >= 20 && kind <= 22; }

// True for a line "!<flag> = 1" (blanks around "=" optional, leading blanks
// allowed); only the first byte of the value counts.
bool bang_flag_is_one(std::string_view line, std::string_view flag) noexcept;

}  // namespace diagram
