/*
 * Orders ids so that plain decimal numbers come first, by value, and all others follow in the
 * order given. numericIdKey decides which ids count as numbers; sortIds splits the list with it,
 * sorts the numbers and joins the two parts.
 */
#include "lumaret/layout/id_order.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace lumaret::layout {

namespace {

constexpr std::uint64_t kLargestNumericId = 4294967294u;

}  // namespace

std::optional<std::uint32_t> numericIdKey(const std::string& id) {
    // Ten digits cannot overflow 64 bits; the range check at the end then drops values such as
    // 9999999999.
    if (id.empty() || id.size() > 10) return std::nullopt;
    // 0 has a key but 07 has none, so equal keys mean equal ids.
    if (id.size() > 1 && id[0] == '0') return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : id) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > kLargestNumericId) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::vector<std::string> sortIds(const std::vector<std::string>& ids) {
    // Pointers into ids put off copying until the result is built. 10, b, 2, a comes out as 2, 10,
    // b, a.
    std::vector<std::pair<std::uint32_t, const std::string*>> numeric;
    std::vector<const std::string*> named;
    numeric.reserve(ids.size());
    bool ascending = true;
    for (const std::string& id : ids) {
        if (const auto key = numericIdKey(id)) {
            if (!numeric.empty() && numeric.back().first > *key) ascending = false;
            numeric.emplace_back(*key, &id);
        } else {
            named.push_back(&id);
        }
    }
    // Layout ids are mostly added in ascending order already.
    if (!ascending)
        std::stable_sort(numeric.begin(), numeric.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> result;
    result.reserve(ids.size());
    for (const auto& entry : numeric) result.push_back(*entry.second);
    for (const std::string* id : named) result.push_back(*id);
    return result;
}

}  // namespace lumaret::layout
