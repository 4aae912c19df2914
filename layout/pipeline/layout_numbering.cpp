#include "layout/pipeline/layout_numbering.hpp"

namespace diagram::layout {

std::vector<std::uint32_t> sequential_edge_slots(std::size_t count) {
    std::vector<std::uint32_t> slots;
    slots.reserve(count);
    for (std::size_t i = 0; i < count; ++i) slots.push_back(static_cast<std::uint32_t>(i + 1));
    return slots;
}

std::unordered_map<std::string, std::uint32_t> number_layout_nodes(const ::layout::LayoutInput& input) {
    std::unordered_map<std::string, std::uint32_t> ids;
    ids.reserve(input.nodes.size());
    std::uint32_t next = 1;
    for (const ::layout::LayoutNode& node : input.nodes) ids[node.id] = next++;
    return ids;
}

std::unordered_map<std::uint32_t, std::uint64_t> index_sequential_ids(std::size_t count) {
    std::unordered_map<std::uint32_t, std::uint64_t> index;
    index.reserve(count);
    for (std::size_t k = 0; k < count; ++k) index.emplace(static_cast<std::uint32_t>(k + 1), k);
    return index;
}

}  // namespace diagram::layout
