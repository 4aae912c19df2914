#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace diagram {

// Transparent string hash: std::string, string views and literals hash
// alike, so lookups with std::equal_to<> build no temporary string.
// Deliberately not noexcept: the standard containers then keep each node's
// hash code, as they do for std::hash<std::string>, and compare codes before
// bytes.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

}  // namespace diagram
