/*
 * Computes the x centre of each layered node. positionX marks the conflicts once, then builds four
 * candidate layouts, one for each pairing of vertical and horizontal direction, by aligning nodes
 * into blocks and compacting them. The narrowest candidate serves as the reference to which the
 * other three are shifted. Last, the four are merged into one coordinate for each node, or a
 * single one is used if the graph names it.
 */
#include "lumaret/layout/position_x.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <vector>

#include "lumaret/layout/layered_helpers.hpp"
#include "lumaret/layout/horizontal_compaction.hpp"
#include "lumaret/layout/vertical_alignment.hpp"

namespace lumaret::layout::position {
namespace {

// The first letter is the vertical direction and the second the horizontal one. The order matters
// for equal widths, where narrowestAlignment keeps the earlier key.
constexpr std::array<const char*, 4> kAlignments = {"ul", "ur", "dl", "dr"};

// Measures centres only, without node widths. Empty input gives infinity and -infinity.
std::pair<double, double> extent(const Coordinates& xs) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const auto& [v, x] : xs) {
        (void)v;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return {lo, hi};
}

}  // namespace

// Measures from outer edge to outer edge: centres 0 and 100 with widths 40 and 20 span -20 to 110,
// so 130. A layout with no nodes has width -infinity and wins, so an empty graph still yields a
// key that positionX can look up.
std::string narrowestAlignment(const Graph& g, const AlignmentTable& table) {
    std::string best;
    double bestWidth = std::numeric_limits<double>::infinity();
    for (const char* key : kAlignments) {
        const auto it = table.find(key);
        if (it == table.end()) continue;
        double right = -std::numeric_limits<double>::infinity();
        double left = std::numeric_limits<double>::infinity();
        for (const auto& [v, x] : it->second) {
            const NodeLabel* label = g.nodeConst(v);
            const double half = 0.5 * (label ? label->width : 0.0);
            right = std::max(right, x + half);
            left = std::min(left, x - half);
        }
        const double width = right - left;
        if (width < bestWidth) {
            bestWidth = width;
            best = key;
        }
    }
    return best;
}

// The reference must be an entry of this table, since it is recognised by its address. Left
// layouts are matched at their smallest centre and right ones at their largest: with a reference
// from 0 to 100, a "ur" layout from 20 to 150 moves by -50, to -30 to 100.
void shiftToNarrowest(AlignmentTable& table, const Coordinates& reference) {
    const auto [refMin, refMax] = extent(reference);
    for (const char* key : kAlignments) {
        Coordinates& xs = table[key];
        if (&xs == &reference) continue;
        const auto [lo, hi] = extent(xs);
        const double delta = key[1] == 'l' ? refMin - lo : refMax - hi;
        if (delta != 0.0)  // a NaN shift is applied too
            for (auto& [v, x] : xs) {
                (void)v;
                x += delta;
            }
    }
}

// Without a named alignment, each node gets the mean of its two middle values: 10, 20, 40 and 90
// give 30, so one outlying layout can't pull the node away.
Coordinates balanceAlignments(const AlignmentTable& table, const std::string& align) {
    Coordinates result;
    const Coordinates& ul = table.at("ul");
    if (align.empty()) {
        std::vector<double> values;
        for (const auto& [v, x] : ul) {
            (void)x;
            values.clear();
            for (const char* key : kAlignments)
                if (const auto it = table.find(key); it != table.end())
                    if (const auto at = it->second.find(v); at != it->second.end())
                        values.push_back(at->second);
            std::sort(values.begin(), values.end());
            // Every node of "ul" has its four values when the table comes
            // from positionX; with fewer, the middle ones are taken.
            const std::size_t lo = values.size() >= 3 ? 1 : 0;
            // The node comes from "ul", which is also among the layouts read above, so there is at
            // least one value and size() - 1 doesn't wrap.
            const std::size_t hi = values.size() >= 3 ? 2 : values.size() - 1;
            result[v] = (values[lo] + values[hi]) * 0.5;
        }
        return result;
    }
    // With no nodes the name isn't checked, so an unknown alignment throws only when there is
    // something to place.
    if (ul.empty()) return result;
    std::string key = align;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto chosen = table.find(key);
    if (chosen == table.end()) throw std::out_of_range("unknown alignment: " + align);
    for (const auto& [v, x] : ul) {
        (void)x;
        result[v] = chosen->second.at(v);
    }
    return result;
}

Coordinates positionX(const Graph& g) {
    const std::vector<std::vector<std::string>> layering = rankRows(g);
    ConflictTable conflicts = markType1Conflicts(g, layering);
    for (auto& [v, set] : markType2Conflicts(g, layering)) conflicts[v].merge(set);

    AlignmentTable table;
    for (const char vertical : {'u', 'd'}) {
        std::vector<std::vector<std::string>> adjusted = layering;
        // Going upwards from the bottom layer, a node's successors lie in the layer handled before
        // it, so they take the place of the predecessors.
        if (vertical == 'd') std::reverse(adjusted.begin(), adjusted.end());
        const NeighbourFn neighbours =
            vertical == 'u' ? NeighbourFn([&g](const std::string& v) { return g.predecessors(v); })
                            : NeighbourFn([&g](const std::string& v) { return g.adjacentNodes(v); });
        for (const char horizontal : {'l', 'r'}) {
            // Reverses the layers in place, so 'l' has to run before 'r'; the next vertical
            // direction starts from a fresh copy.
            if (horizontal == 'r')
                for (auto& layer : adjusted) std::reverse(layer.begin(), layer.end());
            const BlockAlignment blocks = alignVertically(g, adjusted, conflicts, neighbours);
            Coordinates xs =
                horizontalCompaction(g, adjusted, blocks.root, blocks.align, horizontal == 'r');
            if (horizontal == 'r')
                for (auto& [v, x] : xs) {
                    (void)v;
                    // The mirrored order was compacted left to right, so changing the sign
                    // restores the real order: 0, 50, 120 becomes 0, -50, -120.
                    x = -x;
                }
            table[std::string{vertical, horizontal}] = std::move(xs);
        }
    }
    const std::string key = narrowestAlignment(g, table);
    shiftToNarrowest(table, table.at(key));
    return balanceAlignments(table, g.graphConst().align);
}

}  // namespace lumaret::layout::position
