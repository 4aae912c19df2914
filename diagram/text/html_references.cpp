/*
 * Resolves reference names by binary search and maps numeric references to the code points they
 * stand for. Both name tables must be sorted by byte order, or lookups miss names that are
 * present.
 */
#include "diagram/text/html_references.hpp"

#include <algorithm>

namespace diagram::html {
namespace {

// Numeric references 0x80 to 0x9F, as windows-1252 reads them; 0 keeps the value.
constexpr std::uint32_t kC1Replacements[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::optional<std::string_view> find_named_reference(std::string_view name) noexcept {
    const auto table = named_reference_table();
    auto it = std::lower_bound(table.begin(), table.end(), name,
                               [](const NamedReference& r, std::string_view n) { return r.name < n; });
    // The search yields the first name not less than the wanted one, which may be a different
    // name, so equality is checked.
    if (it == table.end() || it->name != name) return std::nullopt;
    return it->replacement;
}

bool is_legacy_reference_name(std::string_view name) noexcept {
    const auto table = legacy_reference_names();
    return std::binary_search(table.begin(), table.end(), name);
}

std::uint32_t numeric_reference_code_point(std::uint32_t value) noexcept {
    if (value == 0 || value > 0x10FFFF) return 0xFFFD;
    // Surrogates are not characters by themselves and become U+FFFD.
    if (value >= 0xD800 && value <= 0xDFFF) return 0xFFFD;
    if (value >= 0x80 && value <= 0x9F) {
        // 0x80 reads entry 0 and becomes 0x20AC; 0x81 finds a zero entry and stays 0x81.
        const std::uint32_t mapped = kC1Replacements[value - 0x80];
        return mapped != 0 ? mapped : value;
    }
    return value;
}

}  // namespace diagram::html
