#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumaret::router {

// One point record of a band routing outcome, carried as it came.
struct OutcomePoint {
    std::array<std::uint32_t, 4> words{};

    bool operator==(const OutcomePoint&) const = default;
};

// The header of one outcome of the band routing pass.
struct OutcomeHeader {
    std::int32_t count = 0;

    bool operator==(const OutcomeHeader&) const = default;
};

struct BandOutcome {
    OutcomeHeader header;
    std::vector<OutcomePoint> points;
};

// Every outcome of one run: the headers and the points in append order, and
// the sum of the counts.
struct OutcomeCollector {
    std::vector<OutcomePoint> points;
    std::vector<OutcomeHeader> outcomes;
    std::int32_t total = 0;

    // Copies the outcome in; the sum stops at the int range instead of
    // wrapping.
    void append(const BandOutcome& outcome);
};

}  // namespace lumaret::router
