#pragma once

// HTML character references: the named references, the legacy names that
// are also recognised without a ";", and the rule for numeric references.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace diagram::html {

// A named reference, its name stored without the ";", with its UTF-8
// replacement (one or two code points).
struct NamedReference {
    std::string_view name;
    std::string_view replacement;
};

// 2,125 references sorted by bytes ("AElig", "AMP", "Aacute", ..., "zwnj").
std::span<const NamedReference> named_reference_table() noexcept;

// 106 names sorted by bytes, recognised also without a ";".
std::span<const std::string_view> legacy_reference_names() noexcept;

// Replacement text of a name given without "&" and ";"; case-sensitive,
// exact match only.
std::optional<std::string_view> find_named_reference(std::string_view name) noexcept;

// True when the name is exactly one of the legacy names.
bool is_legacy_reference_name(std::string_view name) noexcept;

// Code point a numeric reference stands for: U+FFFD for 0, surrogates and
// values above U+10FFFF; 0x80 to 0x9F through the windows-1252 table where it
// has an entry; every other value unchanged.
std::uint32_t numeric_reference_code_point(std::uint32_t value) noexcept;

// Other names the callers use for the same functions.
inline std::optional<std::string_view> lookup_named_reference(std::string_view name) noexcept {
    return find_named_reference(name);
}
inline std::uint32_t fix_numeric_reference(std::uint32_t value) noexcept {
    return numeric_reference_code_point(value);
}

}  // namespace diagram::html
