#include "lumaret/router/route_memo.hpp"

#include <algorithm>

namespace lumaret::router {

namespace {

constexpr std::size_t kEntriesPerList = 2;

template <typename Entry, typename Match>
Entry* find_and_raise(std::vector<Entry>& list, Match match) {
    const auto it = std::find_if(list.begin(), list.end(), match);
    if (it == list.end()) return nullptr;
    std::rotate(list.begin(), it, it + 1);
    return &list.front();
}

template <typename Entry>
Entry& push_front(std::vector<Entry>& list, Entry entry) {
    if (list.size() >= kEntriesPerList) list.resize(kEntriesPerList - 1);
    list.insert(list.begin(), std::move(entry));
    return list.front();
}

}  // namespace

bool ChannelKey::operator==(const ChannelKey& other) const {
    if (segments != other.segments || tips.size() != other.tips.size()) return false;
    for (std::size_t i = 0; i < tips.size(); ++i) {
        const TipConstraint& a = tips[i];
        const TipConstraint& b = other.tips[i];
        if (a.present != b.present) return false;
        if (a.present && (a.tip != b.tip || a.lead != b.lead)) return false;
    }
    return true;
}

const ChannelSolution* RouteMemo::find_channel_solution(std::uint64_t channel, const ChannelKey& key) {
    if (channel >= channel_solutions.size()) return nullptr;
    ChannelEntry* entry =
        find_and_raise(channel_solutions[channel], [&](const ChannelEntry& e) { return e.key == key; });
    return entry ? &entry->solution : nullptr;
}

const ChannelSolution& RouteMemo::store_channel_solution(std::uint64_t channel, ChannelKey key,
                                                         ChannelSolution solution) {
    if (channel >= channel_solutions.size()) channel_solutions.resize(channel + 1);
    return push_front(channel_solutions[channel], ChannelEntry{std::move(key), std::move(solution)}).solution;
}

const std::vector<ExtractedSegment>* RouteMemo::find_route_segments(std::uint32_t edge,
                                                                    const std::vector<PointD>& points) {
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
