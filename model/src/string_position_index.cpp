/*
 * Finds the position of a text's first occurrence in a list, using pairs of hash and position that
 * are sorted once during construction and then searched by halving. The index keeps views rather
 * than copies, so the strings passed to either constructor must outlive it.
 */
#include "model/string_position_index.hpp"

#include <algorithm>
#include <functional>

namespace model {

StringPositionIndex::StringPositionIndex(const std::vector<std::string>& texts) {
    texts_.reserve(texts.size());
    for (const std::string& text : texts) texts_.emplace_back(text);
    build();
}

StringPositionIndex::StringPositionIndex(std::vector<std::string_view> texts) : texts_(std::move(texts)) { build(); }

void StringPositionIndex::build() {
    const std::hash<std::string_view> hash;
    table_.reserve(texts_.size());
    for (std::size_t i = 0; i < texts_.size(); ++i) table_.emplace_back(hash(texts_[i]), static_cast<std::uint32_t>(i));
    std::sort(table_.begin(), table_.end());
}

std::size_t StringPositionIndex::find(std::string_view text) const {
    const std::size_t h = std::hash<std::string_view>{}(text);
    auto it = std::lower_bound(table_.begin(), table_.end(), std::pair<std::size_t, std::uint32_t>(h, 0));
    // Equal hashes sort by position, so the first match is the first use.
    for (; it != table_.end() && it->first == h; ++it) {
        // Different texts can share a hash, so the text itself decides.
        if (texts_[it->second] == text) return it->second;
    }
    return npos;
}

}  // namespace model
