#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace model {

// Where each text of a list first stands, found by the text: one sorted
// table of hashes built in one go, with no allocation per entry. Holds views
// of the texts, which must outlive it unchanged.
class StringPositionIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    StringPositionIndex() = default;
    explicit StringPositionIndex(const std::vector<std::string>& texts);
    explicit StringPositionIndex(std::vector<std::string_view> texts);

    // The first position of the text, or npos.
    std::size_t find(std::string_view text) const;
    bool contains(std::string_view text) const { return find(text) != npos; }

private:
    void build();

    std::vector<std::string_view> texts_;
    std::vector<std::pair<std::size_t, std::uint32_t>> table_;  // (hash, position), sorted
};

}  // namespace model
