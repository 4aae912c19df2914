/*
 * Keeps per-edge seating data where it can be looked up quickly. The two tables sort their entries
 * once on construction and then answer by binary search, so entries must stay in that order for as
 * long as lookups run. The free functions read and write a SeatMemory, translating between its
 * stored spans and optional values. SeatingContext is assembled from a workspace together with the
 * scene and config.
 */
#include <algorithm>

#include "lumaret/router/seating.hpp"

namespace lumaret::router {

namespace {

auto seat_key(std::uint32_t edge, SeatEnd end) { return std::make_pair(edge, std::uint8_t(end)); }

}  // namespace

WindowTable::WindowTable(std::vector<EdgeWindow> list) : entries(std::move(list)) {
    std::sort(entries.begin(), entries.end(),
              [](const EdgeWindow& a, const EdgeWindow& b) { return a.edge < b.edge; });
}

std::optional<Span> WindowTable::find(std::uint32_t edge) const {
    const auto it = std::lower_bound(entries.begin(), entries.end(), edge,
                                     [](const EdgeWindow& w, std::uint32_t id) { return w.edge < id; });
    // lower_bound stops at the first edge not below the one sought: among 2, 5 and 9 a search for
    // 6 lands on 9, so equality must be checked.
    if (it == entries.end() || it->edge != edge) return std::nullopt;
    return it->window;
}

SeatTable::SeatTable(std::vector<SeatTableEntry> list) : entries(std::move(list)) {
    std::sort(entries.begin(), entries.end(), [](const SeatTableEntry& a, const SeatTableEntry& b) {
        return seat_key(a.edge, a.end) < seat_key(b.edge, b.end);
    });
}

std::optional<double> SeatTable::position(std::uint32_t edge, SeatEnd end) const {
    const auto key = seat_key(edge, end);
    const auto it = std::lower_bound(entries.begin(), entries.end(), key, [](const SeatTableEntry& e, const auto& k) {
        return seat_key(e.edge, e.end) < k;
    });
    if (it == entries.end() || it->edge != edge || it->end != end) return std::nullopt;
    return it->position;
}

// The outer optional says whether the edge was remembered at all; the inner one says whether it
// had a window.
std::optional<std::optional<Span>> remembered_window(const SeatMemory& memory, std::uint32_t edge) {
    const auto it = memory.lanes.single_segment_spans.find(edge);
    if (it == memory.lanes.single_segment_spans.end()) return std::nullopt;
    // An explicit empty inner value is needed, since std::nullopt here would read as "never
    // remembered".
    if (!it->second.valid) return std::optional<Span>{};
    return std::optional<Span>{Span{it->second.lo, it->second.hi}};
}

// The default span must have valid false for remembered_window to read it back as no window.
SingleSegmentSpan window_span(const std::optional<Span>& window) {
    return window ? SingleSegmentSpan{window->lo, window->hi, true} : SingleSegmentSpan{};
}

void remember_window(SeatMemory& memory, std::uint32_t edge, const std::optional<Span>& window) {
    memory.lanes.single_segment_spans[edge] = window_span(window);
}

std::optional<Span> seat_bound(const SeatMemory& memory, std::uint32_t edge, SeatEnd end) {
    const auto it = memory.lanes.seat_ranges.find(seat_key(edge, end));
    if (it == memory.lanes.seat_ranges.end()) return std::nullopt;
    return Span{it->second.lo, it->second.hi};
}

SeatingContext::SeatingContext(SeatingWorkspace& w, const Scene& s, const Config& c)
    : scene(s),
      obstacles(w.obstacles),
      config(c),
      workspace(w),
      windows(w.windows),
      edge_order(w.edge_order),
      prior_routes(w.prior_routes),
      memo(w.memo) {}

}  // namespace lumaret::router
