/*
 * Looks through all lines for the colorArrowSeparationSpace skinparam and returns its last value
 * as a float, or 0 when it is not set.
 */
#include "diagram/plantuml/arrow_separation.hpp"

#include "diagram/plantuml/settings.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace diagram::plantuml {

namespace {

constexpr std::string_view kKey = "colorArrowSeparationSpace";

// Accepts decimal digits only: "12" gives 12, while "-5" and "2.5" give 0.
float read_value(std::string_view value) {
    if (value.empty()) return 0.0f;
    for (const char c : value) {
        if (c < '0' || c > '9') return 0.0f;
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // More digits than the type holds read as any other bad value.
    if (error != std::errc() || end != value.data() + value.size()) return 0.0f;
    return static_cast<float>(number);
}

}  // namespace

float arrow_separation_space(std::span<const std::string> lines) {
    float result = 0.0f;
    for (const std::string& line : lines) {
        // A later setting replaces an earlier one, even when it is malformed and reads as 0.
        for (const std::string_view value : find_skinparam_values(line, kKey)) result = read_value(value);
    }
    return result;
}

}  // namespace diagram::plantuml
