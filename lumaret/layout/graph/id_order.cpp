/*
 * Decides which ids count as numbers and sorts id lists so that numeric ids come first, ascending,
 * followed by the others in their given order. sortIds asks numericIdKey about each id it looks at
 * and rearranges the list only when a first scan finds it out of order.
 */
#include "lumaret/layout/graph/id_order.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace lumaret::layout {

namespace {

constexpr std::uint64_t kLargestNumericId = 4294967294u;

}  // namespace

// Accepts plain decimal digits without a leading zero: "0" and "42" have a key, "007", "-1" and
// "12a" do not. Ten digits fit easily in 64 bits, so the sum cannot overflow before the limit is
// tested; "4294967295" is one too large and counts as a name.
std::optional<std::uint32_t> numericIdKey(const std::string& id) {
    if (id.empty() || id.size() > 10) return std::nullopt;
    if (id.size() > 1 && id[0] == '0') return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : id) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > kLargestNumericId) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::vector<std::string> sortIds(std::vector<std::string> ids) {
    // Layout ids mostly come in this order already: numeric ones ascending,
    // then the rest.
    bool inOrder = true;
    bool namedSeen = false;
    std::uint32_t last = 0;
    for (const std::string& id : ids) {
        if (const auto key = numericIdKey(id)) {
            if (namedSeen || *key < last) {
                inOrder = false;
                break;
            }
            last = *key;
        } else {
            namedSeen = true;
        }
    }
    if (inOrder) return ids;

    // For b, 10, a, 2 this holds (10, 1) and (2, 3) while named holds 0 and 2, giving 2, 10, b, a.
    std::vector<std::pair<std::uint32_t, std::size_t>> numeric;
    std::vector<std::size_t> named;
    numeric.reserve(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        if (const auto key = numericIdKey(ids[k])) numeric.emplace_back(*key, k);
        else named.push_back(k);
    }
    std::stable_sort(numeric.begin(), numeric.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> result;
    result.reserve(ids.size());
    // Each index is in just one of the two lists, so no string is moved from twice.
    for (const auto& entry : numeric) result.push_back(std::move(ids[entry.second]));
    for (const std::size_t k : named) result.push_back(std::move(ids[k]));
    return result;
}

}  // namespace lumaret::layout
