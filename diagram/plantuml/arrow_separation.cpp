#include "diagram/plantuml/arrow_separation.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace diagram::plantuml {

namespace {

constexpr std::string_view kKey = "colorArrowSeparationSpace";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The value the line gives the key, when it sets it: "[skinparam] key value".
bool value_of(std::string_view line, std::string_view& value) {
    line = trimmed(line);
    constexpr std::string_view kSkinparam = "skinparam";
    if (line.starts_with(kSkinparam) && line.size() > kSkinparam.size() && is_blank(line[kSkinparam.size()])) {
        line = trimmed(line.substr(kSkinparam.size()));
    }
    if (!line.starts_with(kKey)) return false;
    const std::string_view rest = line.substr(kKey.size());
    if (!rest.empty() && !is_blank(rest.front())) return false;
    value = trimmed(rest);
    return true;
}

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
        std::string_view value;
        if (value_of(line, value)) result = read_value(value);
    }
    return result;
}

}  // namespace diagram::plantuml
