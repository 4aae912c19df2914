/*
 * Computes x for the nodes of a layering by running four alignments, up or down crossed with left
 * or right, and merging them. layeringX does the work on indices: it collects conflicts, aligns
 * and compacts each sweep, shifts the results to the narrowest one, then takes either the mean of
 * the middle two or the alignment the graph names. positionX wraps it for callers that want a map
 * by id. narrowestAlignment, shiftToNarrowest and balanceAlignments do the last three steps on
 * string-keyed tables, in that order.
 */
#include "lumaret/layout/position/position_x.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <vector>

#include "lumaret/layout/graph/layered_helpers.hpp"
#include "lumaret/layout/position/horizontal_compaction.hpp"
#include "lumaret/layout/position/vertical_alignment.hpp"
#include "position_index.hpp"

namespace lumaret::layout::position {
namespace {

// layeringX fills its table in this order and finds a named alignment by its position here, so the
// loops there must keep step. The second letter decides which end a shift lines up.
constexpr std::array<const char*, 4> kAlignments = {"ul", "ur", "dl", "dr"};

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

std::pair<double, double> extent(const std::vector<double>& xs) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const double x : xs) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return {lo, hi};
}

}  // namespace

// Width runs between outer node borders, not centres: nodes of width 20 at 0 and 100 span -10 to
// 110, so 120. An id the graph lacks counts as zero wide. The strict comparison lets the earlier
// key win a tie, and the result is empty if the table has none of the four keys.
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

// The reference is recognised by address, so pass the table's own entry to have it skipped. A key
// the table lacks gains an empty entry.
void shiftToNarrowest(AlignmentTable& table, const Coordinates& reference) {
    const auto [refMin, refMax] = extent(reference);
    for (const char* key : kAlignments) {
        Coordinates& xs = table[key];
        if (&xs == &reference) continue;
        const auto [lo, hi] = extent(xs);
        // With a reference from 0 to 100 and xs from 20 to 90, a left alignment moves by -20 to
        // meet the left end and a right one by 10 to meet the right end.
        const double delta = key[1] == 'l' ? refMin - lo : refMax - hi;
        if (delta != 0.0)  // a NaN shift is applied too
            for (auto& [v, x] : xs) {
                (void)v;
                x += delta;
            }
    }
}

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
            // v comes from ul, so values is never empty and size() - 1 cannot wrap; a single value
            // is averaged with itself.
            const std::size_t hi = values.size() >= 3 ? 2 : values.size() - 1;
            result[v] = (values[lo] + values[hi]) * 0.5;
        }
        return result;
    }
    // An empty ul returns before the name is looked up, so an unknown alignment throws only when
    // there are nodes.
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

namespace dense {

std::vector<double> layeringX(PlacementIndex& index) {
    const Graph& g = index.graph();
    const dense::Neighbours preds = dense::graphNeighbours(index, true);
    const dense::Neighbours succs = dense::graphNeighbours(index, false);
    dense::ConflictSet conflicts;
    dense::markType1(index, preds, conflicts);
    dense::markType2(index, preds, conflicts);
    // Must follow both marks, which still add pairs, and precede alignBlocks, which gets the set
    // as const and cannot sort it.
    conflicts.seal();

    // Per alignment in kAlignments' order, the x of each layering node.
    const std::size_t n = index.layered();
    std::array<std::vector<double>, 4> table;
    std::size_t slot = 0;
    for (const char vertical : {'u', 'd'}) {
        std::vector<std::vector<int>> adjusted = index.layers();
        if (vertical == 'd') std::reverse(adjusted.begin(), adjusted.end());
        const dense::Neighbours& neighbours = vertical == 'u' ? preds : succs;
        for (const char horizontal : {'l', 'r'}) {
            // The r pass reverses the rows in place, so it has to follow l; the next vertical
            // direction starts from a fresh copy.
            if (horizontal == 'r')
                for (auto& layer : adjusted) std::reverse(layer.begin(), layer.end());
            const dense::Blocks blocks = dense::alignBlocks(index, adjusted, conflicts, neighbours);
            const dense::Compaction placed =
                dense::compactBlocks(index, adjusted, blocks.root, horizontal == 'r');
            std::vector<double>& xs = table[slot++];
            xs.resize(n);
            for (std::size_t v = 0; v < n; ++v) {
                const int b = placed.blockOf[static_cast<std::size_t>(blocks.root[v])];
                const double x = placed.xs[static_cast<std::size_t>(b)];
                // Right sweeps compact mirrored rows, so the sign turns them back: mirrored x of 0
                // and 50 become 0 and -50, with the second node on the left again.
                xs[v] = horizontal == 'r' ? -x : x;
            }
        }
    }

    // The narrowest alignment, earlier ones winning ties.
    std::size_t best = 0;
    double bestWidth = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < table.size(); ++k) {
        double right = -std::numeric_limits<double>::infinity();
        double left = std::numeric_limits<double>::infinity();
        for (std::size_t v = 0; v < n; ++v) {
            const double half = 0.5 * index.facts(static_cast<int>(v)).width;
            right = std::max(right, table[k][v] + half);
            left = std::min(left, table[k][v] - half);
        }
        if (right - left < bestWidth) {
            bestWidth = right - left;
            best = k;
        }
    }
    const auto [refMin, refMax] = extent(table[best]);
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (k == best) continue;
        const auto [lo, hi] = extent(table[k]);
        const double delta = kAlignments[k][1] == 'l' ? refMin - lo : refMax - hi;
        if (delta != 0.0)  // a NaN shift is applied too
            for (double& x : table[k]) x += delta;
    }

    if (n == 0) return {};
    const std::string& align = g.graphConst().align;
    if (align.empty()) {
        std::vector<double> xs(n);
        std::array<double, 4> values{};
        for (std::size_t v = 0; v < n; ++v) {
            for (std::size_t k = 0; k < table.size(); ++k) values[k] = table[k][v];
            std::sort(values.begin(), values.end());
            // Averaging the inner two drops the outliers: 0, 4, 10 and 90 give 7.
            xs[v] = (values[1] + values[2]) * 0.5;
        }
        return xs;
    }
    std::string key = align;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto chosen = std::find_if(kAlignments.begin(), kAlignments.end(),
                                     [&key](const char* name) { return key == name; });
    if (chosen == kAlignments.end()) throw std::out_of_range("unknown alignment: " + align);
    return std::move(table[static_cast<std::size_t>(chosen - kAlignments.begin())]);
}

}  // namespace dense

// Covers only nodes that rankRows puts in a row; the labels of g are not written, so the caller
// has to store the x.
Coordinates positionX(const Graph& g) {
    const std::vector<std::vector<std::string>> layering = rankRows(g);
    dense::PlacementIndex index(g, layering);
    const std::vector<double> xs = dense::layeringX(index);
    Coordinates result;
    result.reserve(xs.size());
    for (std::size_t v = 0; v < xs.size(); ++v) result.emplace(index.id(static_cast<int>(v)), xs[v]);
    return result;
}

}  // namespace lumaret::layout::position
