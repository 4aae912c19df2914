#pragma once

#include <cstdint>
#include <optional>

#include "ui2/text/font_spec.hpp"

namespace diagram {

// Optional label font settings of a style; each member is set on its own.
struct FontSpec {
    std::optional<std::int32_t> size;             // pixels
    std::optional<ui2::text::FontRole> family;    // proportional or monospaced
    std::optional<std::uint8_t> weight;           // 0 normal, 1 semi-bold, 2 bold
    std::optional<std::uint8_t> style;            // 0 normal, 1 italic

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace diagram
