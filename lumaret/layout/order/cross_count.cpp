/*
 * Sums the weighted edge crossings between each pair of adjacent layers; fewer than two layers
 * give 0. Edges are listed by north position and then by south position, so a later edge crosses
 * an earlier one exactly when it ends strictly to its left. A tree of partial sums over the south
 * positions yields the earlier weight to the right in logarithmic time.
 */
#include "lumaret/layout/order/cross_count.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace lumaret::layout::order {
namespace {

// Accumulates the entries in list order into a tree over the south
// positions; each entry crosses the weight already inserted to its right.
double twoLayerCrossings(const Graph& g, const std::vector<std::string>& north,
                         const std::vector<std::string>& south) {
    std::unordered_map<std::string, std::int32_t> southPos;
    southPos.reserve(south.size());
    for (std::size_t i = 0; i < south.size(); ++i)
        southPos[south[i]] = static_cast<std::int32_t>(i);

    std::vector<std::pair<std::int32_t, double>> entries;
    std::vector<std::pair<std::int32_t, double>> own;
    for (const std::string& v : north) {
        own.clear();
        g.forEachOutEdge(v, [&](const EdgeObj& e, const EdgeLabel& label) {
            const auto it = southPos.find(e.w);
            if (it != southPos.end()) own.emplace_back(it->second, label.weight);
        });
        // Edges of one north node must come in ascending south order, or they would count as
        // crossing each other.
        std::stable_sort(own.begin(), own.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        entries.insert(entries.end(), own.begin(), own.end());
    }

    std::size_t leaves = 1;
    while (leaves < south.size()) leaves <<= 1;
    std::vector<double> tree(2 * leaves - 1, 0.0);
    double count = 0.0;
    for (const auto& [pos, weight] : entries) {
        std::size_t j = static_cast<std::size_t>(pos) + leaves - 1;
        tree[j] += weight;
        double right = 0.0;
        while (j > 0) {
            // An odd index is a left child, so its sibling holds weight strictly to the right.
            // With four leaves, position 1 starts at j = 4, adds nothing, then at j = 1 adds
            // tree[2], which covers positions 2 and 3.
            if (j % 2 == 1) right += tree[j + 1];
            j = (j - 1) / 2;
            tree[j] += weight;
        }
        count += weight * right;
    }
    return count;
}

}  // namespace

double countCrossings(const Graph& g, const std::vector<std::vector<std::string>>& layering) {
    double total = 0.0;
    for (std::size_t i = 1; i < layering.size(); ++i)
        total += twoLayerCrossings(g, layering[i - 1], layering[i]);
    return total;
}

}  // namespace lumaret::layout::order
