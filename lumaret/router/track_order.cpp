/*
 * Gives each segment of a channel a track number, keeping segments that lie close along the
 * channel on different tracks. assign_tracks collects the overlapping pairs, and
 * order_channel_segments weighs both orders of each pair with crossing_cost and settles on one
 * greedy sequence. assign_tracks then walks that sequence and gives each segment the lowest free
 * track its earlier neighbours permit. Indexes into the input vector tie these steps together.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include "lumaret/router/channel_tracks.hpp"

namespace lumaret::router {

namespace {

constexpr double kEps = 1e-6;

struct Arc {
    std::uint64_t other = 0;
    std::int64_t weight = 0;
};

// Numbers by value, a NaN after every number, so that sorting stays a
// strict weak order whatever the input holds.
int compare_numbers(double a, double b) {
    const bool na = std::isnan(a);
    const bool nb = std::isnan(b);
    if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Edge and segment ids break ties, so the order depends on input position only if all four keys
// match.
bool scan_less(const ChannelSegment& a, const ChannelSegment& b) {
    if (const int c = compare_numbers(a.coordinate, b.coordinate)) return c < 0;
    if (const int c = compare_numbers(a.lo, b.lo)) return c < 0;
    if (a.edge != b.edge) return a.edge < b.edge;
    return a.segment < b.segment;
}

std::int64_t signed_difference(std::uint64_t a, std::uint64_t b) { return static_cast<std::int64_t>(a - b); }

}  // namespace

// Cost of putting a on a lower track than b. Side 0 pins of b then have to pass a, and side 1 pins
// of a have to pass b. With a at 0 to 10 and its side 1 pin at 10, b at 5 to 20 and its side 0 pin
// at 5, both pins cross; the opposite order has no crossing if the other pins sit at 0 and 20.
std::uint64_t ChannelSegment::crossing_cost(const ChannelSegment& a, const ChannelSegment& b, const Config& config) {
    std::uint64_t crossings = 0;
    for (const SegmentPin& pin : b.pins)
        if (pin.side == 0 && a.lo + kEps < pin.position && pin.position < a.hi - kEps) ++crossings;
    for (const SegmentPin& pin : a.pins)
        if (pin.side == 1 && b.lo + kEps < pin.position && pin.position < b.hi - kEps) ++crossings;
    // Opposite pins nearer than one track spacing are charged as crowding, whether or not they
    // cross a segment.
    std::uint64_t near = 0;
    for (const SegmentPin& up : a.pins) {
        if (up.side != 1) continue;
        for (const SegmentPin& down : b.pins)
            if (down.side == 0 && std::fabs(up.position - down.position) < config.track_spacing) ++near;
    }
    return std::uint64_t{config.crossing_weight} * crossings + std::uint64_t{config.crowding_weight} * near;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> overlapping_segment_pairs(
    const std::vector<ChannelSegment>& segments, const Config& config) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    const double spacing = config.track_spacing;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            // Both tests widen by the spacing, so with spacing 4 the spans 0 to 10 and 12 to 20
            // count as a pair.
            if (segments[j].hi + spacing >= segments[i].lo && segments[i].hi + spacing >= segments[j].lo)
                pairs.emplace_back(i, j);
        }
    }
    return pairs;
}

std::vector<std::uint64_t> order_channel_segments(const std::vector<ChannelSegment>& segments,
                                                  const std::vector<std::pair<std::uint64_t, std::uint64_t>>& pairs,
                                                  const Config& config) {
    const std::size_t n = segments.size();
    std::vector<std::vector<Arc>> out_arcs(n), in_arcs(n);
    std::vector<std::int64_t> out_weight(n, 0), in_weight(n, 0);  // over alive arcs
    for (const auto& [h, g] : pairs) {
        if (h >= n || g >= n) continue;
        // An arc points from the segment that should come first, and its weight is the extra cost
        // of reversing the pair. Costs of 2 with g first and 5 with h first give an arc from g to
        // h with weight 3.
        const std::uint64_t o = ChannelSegment::crossing_cost(segments[g], segments[h], config);
        const std::uint64_t l = ChannelSegment::crossing_cost(segments[h], segments[g], config);
        std::uint64_t from = h, to = g;
        std::int64_t weight = signed_difference(o, l);
        if (weight <= 0) {
            if (o == l) continue;
            std::swap(from, to);
            weight = signed_difference(l, o);
        }
        out_arcs[from].push_back({to, weight});
        in_arcs[to].push_back({from, weight});
        out_weight[from] += weight;
        in_weight[to] += weight;
    }

    std::vector<std::uint64_t> scan(n);
    std::iota(scan.begin(), scan.end(), 0);
    std::stable_sort(scan.begin(), scan.end(),
                     [&](std::uint64_t a, std::uint64_t b) { return scan_less(segments[a], segments[b]); });

    std::vector<bool> alive(n, true);
    std::vector<std::uint64_t> left, right;
    std::size_t remaining = n;
    auto kill = [&](std::uint64_t v) {
        alive[v] = false;
        --remaining;
        for (const Arc& a : in_arcs[v])
            if (alive[a.other]) out_weight[a.other] -= a.weight;
        for (const Arc& a : out_arcs[v])
            if (alive[a.other]) in_weight[a.other] -= a.weight;
    };

    while (remaining > 0) {
        bool found = false;
        for (const std::uint64_t v : scan) {
            // Segments with no alive successor go to the back. Those without any arcs are left for
            // the next loop, which puts them in front.
            if (alive[v] && out_weight[v] == 0 && !in_arcs[v].empty() && in_weight[v] >= 1) {
                right.push_back(v);
                kill(v);
                found = true;
            }
        }
        for (const std::uint64_t v : scan) {
            if (alive[v] && (in_arcs[v].empty() || in_weight[v] == 0)) {
                left.push_back(v);
                kill(v);
                found = true;
            }
        }
        if (found || remaining == 0) continue;
        std::optional<std::uint64_t> best;
        std::int64_t best_balance = 0;
        for (const std::uint64_t v : scan) {
            if (!alive[v]) continue;
            // Each remaining segment has alive arcs both ways here, so some arc must give. Taking
            // the largest surplus of outgoing over incoming weight keeps the loss small, and on a
            // tie the first in scan order wins.
            const std::int64_t balance = out_weight[v] - in_weight[v];
            if (!best || balance > best_balance) {
                best = v;
                best_balance = balance;
            }
        }
        left.push_back(*best);
        kill(*best);
    }
    // The right list was filled from the back of the sequence, so it is appended in reverse.
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

TrackAssignment assign_tracks(const std::vector<ChannelSegment>& segments, const Config& config) {
    TrackAssignment result;
    const std::size_t n = segments.size();
    result.tracks.assign(n, 0);
    if (n == 0) return result;
    const auto pairs = overlapping_segment_pairs(segments, config);
    const auto order = order_channel_segments(segments, pairs, config);

    std::vector<std::vector<std::uint64_t>> neighbours(n);
    for (const auto& [a, b] : pairs) {
        neighbours[a].push_back(b);
        neighbours[b].push_back(a);
    }
    std::vector<std::uint64_t> rank(n, 0);
    for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;

    std::vector<std::uint64_t> used;
    for (const std::uint64_t k : order) {
        std::uint64_t minimum = 0;
        used.clear();
        for (const std::uint64_t x : neighbours[k]) {
            if (rank[x] >= rank[k]) continue;
            used.push_back(result.tracks[x]);
            const std::uint64_t q = ChannelSegment::crossing_cost(segments[k], segments[x], config);
            const std::uint64_t r = ChannelSegment::crossing_cost(segments[x], segments[k], config);
            // k goes above x when lying below it would cost more. Otherwise a difference means the
            // sequence put x first against the cheaper choice, which is counted as a conflict.
            if (signed_difference(q, r) > 0)
                minimum = std::max(minimum, result.tracks[x] + 1);
            else if (q != r)
                ++result.order_conflicts;
        }
        std::sort(used.begin(), used.end());
        // Finds the lowest gap from the minimum up: minimum 1 with used tracks 0, 1, 1, 3 passes 1
        // and stops at 2.
        std::uint64_t track = minimum;
        for (const std::uint64_t u : used) {
            if (u < track) continue;
            if (u > track) break;
            ++track;
        }
        result.tracks[k] = track;
        result.track_count = std::max(result.track_count, track + 1);
    }
    return result;
}

}  // namespace lumaret::router
