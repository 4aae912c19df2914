#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "util/json.hpp"

// Number conversions of the scene reader. Integers keep their low 32 bits,
// fractions are cut toward zero and booleans read as 0 or 1, as the JSON
// library converts them; a number the field cannot hold (not finite, or a
// fraction beyond the field's range) is refused instead of converted.
namespace lumaret::router::scene_json {

template <class T>
T number_as(const nlohmann::json& value, const std::string& what) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, std::uint32_t> ||
                  std::is_same_v<T, std::int32_t>);
    if (!value.is_number_float()) return value.get<T>();  // integers, booleans, type errors
    const double d = value.get<double>();
    bool fits = std::isfinite(d);
    if constexpr (std::is_same_v<T, float>) {
        fits = fits && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
    } else {
        const double cut = std::trunc(d);
        fits = fits && cut >= static_cast<double>(std::numeric_limits<T>::min()) &&
               cut <= static_cast<double>(std::numeric_limits<T>::max());
    }
    if (!fits)
        throw std::runtime_error("scene dump: " + what + " holds a number out of range for its field");
    return static_cast<T>(d);
}

template <class T>
T member_as(const nlohmann::json& object, const std::string& key) {
    return number_as<T>(object.at(key), "\"" + key + "\"");
}

}  // namespace lumaret::router::scene_json
