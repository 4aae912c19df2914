#pragma once

// "@{ key: value, ... }" blocks of flowchart nodes and edges, and the table
// of Mermaid shape names.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser {

// Views into the block text.
struct ShapeMetadataEntry {
    std::string_view key;
    std::string_view value;  // between the quotes, escapes undecoded
    std::string_view text;   // the entry as written
    char quote = 0;          // '\'', '"' or 0
};

struct ShapeNameRow {
    std::string_view name;
    std::uint8_t shape = 0;
    bool exact = true;
};

extern const std::array<ShapeNameRow, 148> kShapeNames;

// The text between "@{" and its closing brace.
std::vector<ShapeMetadataEntry> parse_shape_metadata(std::string_view text);
std::optional<std::string_view> find_metadata_value(const std::vector<ShapeMetadataEntry>& entries,
                                                    std::string_view key) noexcept;
// Quotes and escapes resolved. Escaped code points that are no Unicode
// scalar value, and NUL, become U+FFFD.
std::string metadata_value_text(const ShapeMetadataEntry& entry);
std::string quote_metadata_value(std::string_view text);

std::optional<std::uint8_t> shape_of_name(std::string_view name) noexcept;
std::optional<std::string_view> approximated_shape_name(std::string_view name) noexcept;
std::optional<std::string_view> shape_name_of(std::uint32_t shape) noexcept;

}  // namespace diagram::parser
