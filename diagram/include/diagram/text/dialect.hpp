#pragma once

#include <cstdint>
#include <string_view>

namespace diagram::text {

// The notation a text is written in, or the one notation a kept line belongs to.
enum class Dialect : std::uint8_t {
    mermaid = 0,
    plantuml = 1,
};

// Formatting constants of one dialect.
struct DialectProfile {
    std::string_view indent_unit;
    std::int32_t body_depth = 0;
    std::string_view comment_prefix;
    std::string_view config_comment_prefix;
    Dialect dialect = Dialect::mermaid;
};

// The PlantUML profile for Dialect::plantuml, the Mermaid profile for every
// other value (also values outside the enumeration).
const DialectProfile& dialect_profile(Dialect dialect) noexcept;

}  // namespace diagram::text
