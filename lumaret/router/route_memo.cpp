/*
 * Keeps solved channels by channel index and extracted route segments by edge id, so that a
 * repeated input can be answered from an earlier result. Each slot holds a short list in order of
 * last use: a find moves its hit to the front, and a store inserts at the front and drops the tail
 * when the list is full. Finds return null on a miss. Hits and stores hand out pointers or
 * references into these lists, so a later find or store on the same slot can change what they
 * refer to.
 */
#include "lumaret/router/route_memo.hpp"

#include <algorithm>

namespace lumaret::router {

namespace {

// Two entries let a caller that alternates between two inputs keep hitting, while a third distinct
// input pushes out the one used longest ago.
constexpr std::size_t kEntriesPerList = 2;

template <typename Entry, typename Match>
Entry* find_and_raise(std::vector<Entry>& list, Match match) {
    const auto it = std::find_if(list.begin(), list.end(), match);
    if (it == list.end()) return nullptr;
    // Rotating just the range up to the hit keeps the others in order: [A, B] with a match on B
    // becomes [B, A].
    std::rotate(list.begin(), it, it + 1);
    return &list.front();
}

template <typename Entry>
Entry& push_front(std::vector<Entry>& list, Entry entry) {
    // Trimming comes before the insert so the list never exceeds its limit: at size 2 it shrinks
    // to 1, then grows back to 2. An equal key already in the list is not looked for; the newer
    // entry is simply found first.
    if (list.size() >= kEntriesPerList) list.resize(kEntriesPerList - 1);
    list.insert(list.begin(), std::move(entry));
    return list.front();
}

}  // namespace

namespace {

bool same_tips(std::span<const TipConstraint> x, std::span<const TipConstraint> y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const TipConstraint& a = x[i];
        const TipConstraint& b = y[i];
        if (a.present != b.present) return false;
        // Tip and lead count only when present, so two absent constraints are equal whatever
        // values they still hold.
        if (a.present && (a.tip != b.tip || a.lead != b.lead)) return false;
    }
    return true;
}

}  // namespace

bool ChannelKey::operator==(const ChannelKey& other) const {
    return segments == other.segments && same_tips(tips, other.tips);
}

// Gives the same answer as operator== but reads the segments through pointers, so a lookup needs
// no ChannelKey of its own. The pointers must not be null. A change to one comparison has to be
// made in the other too.
bool ChannelKey::matches(std::span<const ChannelSegment* const> other_segments,
                         std::span<const TipConstraint> other_tips) const {
    if (segments.size() != other_segments.size()) return false;
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (!(segments[i] == *other_segments[i])) return false;
    return same_tips(tips, other_tips);
}

const ChannelSolution* RouteMemo::find_channel_solution(std::uint64_t channel, const ChannelKey& key) {
    if (channel >= channel_solutions.size()) return nullptr;
    ChannelEntry* entry =
        find_and_raise(channel_solutions[channel], [&](const ChannelEntry& e) { return e.key == key; });
    return entry ? &entry->solution : nullptr;
}

const ChannelSolution* RouteMemo::find_channel_solution(std::uint64_t channel,
                                                        std::span<const ChannelSegment* const> segments,
                                                        std::span<const TipConstraint> tips) {
    if (channel >= channel_solutions.size()) return nullptr;
    ChannelEntry* entry = find_and_raise(channel_solutions[channel],
                                         [&](const ChannelEntry& e) { return e.key.matches(segments, tips); });
    return entry ? &entry->solution : nullptr;
}

const ChannelSolution& RouteMemo::store_channel_solution(std::uint64_t channel, ChannelKey key,
                                                         ChannelSolution solution) {
    // Storing channel 5 in an empty table creates slots 0 to 5, the first five with empty lists.
    // The finds never grow the table.
    if (channel >= channel_solutions.size()) channel_solutions.resize(channel + 1);
    return push_front(channel_solutions[channel], ChannelEntry{std::move(key), std::move(solution)}).solution;
}

const std::vector<ExtractedSegment>* RouteMemo::find_route_segments(std::uint32_t edge,
                                                                    const std::vector<PointD>& points) {
    // Using find rather than operator[] keeps a miss from leaving an empty list behind for that
    // edge.
    const auto it = route_segments.find(edge);
    if (it == route_segments.end()) return nullptr;
    RouteEntry* entry = find_and_raise(it->second, [&](const RouteEntry& e) { return same_points(e.points, points); });
    return entry ? &entry->segments : nullptr;
}

const std::vector<ExtractedSegment>& RouteMemo::store_route_segments(std::uint32_t edge, std::vector<PointD> points,
                                                                     std::vector<ExtractedSegment> segments) {
    return push_front(route_segments[edge], RouteEntry{std::move(points), std::move(segments)}).segments;
}

}  // namespace lumaret::router
