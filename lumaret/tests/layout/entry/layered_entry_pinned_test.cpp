// Lays out generated graphs, the benchmark's own and a few dozen small ones,
// and compares every node box, group box, rank and edge point, to the last
// bit, with the dumps in tests/data/pinned/.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "generated_layouts.hpp"
#include "lumaret/layout/entry/layered_entry.hpp"
#include "tests/support/pinned_dump.hpp"

namespace {

using namespace lumaret::layout;
namespace generated = lumaret::layout::testing;
using korvane_test::Dump;

// Copies a map into key order, so that the text does not depend on how the layout's own container
// iterates.
template <class Map>
std::map<typename Map::key_type, typename Map::mapped_type> sorted(const Map& map) {
    return {map.begin(), map.end()};
}

void dumpLayout(Dump& dump, const LayeredOutput& output) {
    for (const auto& [id, box] : sorted(output.nodeBoxes)) {
        // A node without a rank is still recorded, with the rank left unset, so gaining or losing
        // a rank shows up as a difference.
        std::optional<std::int32_t> rank;
        if (const auto it = output.ranks.find(id); it != output.ranks.end()) rank = it->second;
        dump.record("node").value(id)("x", box.x)("y", box.y)("w", box.width)("h", box.height)("rank", rank);
    }
    for (const auto& [id, box] : sorted(output.groupBoxes)) {
        dump.record("group").value(id)("x", box.x)("y", box.y)("w", box.width)("h", box.height);
    }
    for (const auto& [index, points] : sorted(output.edgePoints)) {
        // Points go out as one run of x, y, x, y, so a change in their number shows as well as a
        // change in value.
        std::vector<float> flat;
        for (const glm::vec2& p : points) {
            flat.push_back(p.x);
            flat.push_back(p.y);
        }
        dump.record("edge").value(index)("points", flat);
    }
    // Domains are written in output order, not sorted, so their order is pinned too.
    for (const DomainEntry& domain : output.domains) {
        dump.record("domain").value(domain.id)("parent", domain.parent)("component", domain.componentInParent)(
            "rank", domain.rankInParent)("direction", domain.direction);
    }
}

// An exception becomes a record of its own, so a graph that fails to lay out is compared like the
// others and does not end the loop. The layout finishes before anything is recorded; if it throws,
// the error is the whole dump.
std::string layoutDump(const LayeredInput& input) {
    Dump dump;
    try {
        dumpLayout(dump, computeLayout(input));
    } catch (const std::exception& e) {
        dump.record("error").value(std::string(e.what()));
    }
    return dump.str();
}

TEST(ComputeLayoutPinned, BenchmarkGraphs) {
    for (const int nodes : {100, 300}) {
        for (const bool clustered : {false, true}) {
            // For example, 100 nodes with clusters reads "pinned/layered_bench_100_clustered.txt".
            const std::string name = "pinned/layered_bench_" + std::to_string(nodes) +
                                     (clustered ? "_clustered.txt" : ".txt");
            EXPECT_TRUE(korvane_test::matches_fixture(name, layoutDump(generated::benchmarkInput(nodes, clustered))));
        }
    }
}

TEST(ComputeLayoutPinned, SmallGeneratedGraphs) {
    std::string text;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // All sixty graphs share one fixture, and the seed heading tells which graph a difference
        // belongs to.
        text += "# seed " + std::to_string(seed) + "\n";
        text += layoutDump(generated::smallInput(seed));
    }
    EXPECT_TRUE(korvane_test::matches_fixture("pinned/layered_small.txt", text));
}

}  // namespace
