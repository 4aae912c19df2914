/*
 * Tallies a view's elements by kind, then sorts node kinds by those tallies so that the most
 * frequent come first.
 */
#include "app/rebuild/node_kind_order.hpp"

#include <algorithm>

namespace app {

ElementKindCounts count_element_kinds(const std::vector<model::Element>& elements) {
    ElementKindCounts counts;
    for (const model::Element& element : elements) ++counts[element.kind];
    return counts;
}

std::vector<AddNodeKind> order_add_node_kinds(std::span<const AddNodeKind> kinds, const ElementKindCounts& counts) {
    std::vector<AddNodeKind> ordered(kinds.begin(), kinds.end());
    const auto count_of = [&counts](model::ElementKind kind) {
        const auto found = counts.find(kind);
        return found == counts.end() ? 0 : found->second;
    };
    // Stable, so kinds with equal counts, including kinds missing from the map and counted as 0,
    // keep the caller's order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const AddNodeKind& a, const AddNodeKind& b) { return count_of(a.kind) > count_of(b.kind); });
    return ordered;
}

}  // namespace app
