/*
 * Builds the table of seats, one for each end of a planned edge, grouped by node and side.
 * collect_seats visits the plans in edge order, chooses for both ends where they would like to
 * sit, and files each seat under its group, creating the group on first use. Seats live in one
 * flat array, and groups and pairs refer to them by index. Once all seats are filed, each group is
 * put in order along its side.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "lumaret/router/seating.hpp"

namespace lumaret::router {

namespace {

// Order keys ascending with NaN after every number, then edge, then end.
bool seat_before(const ChainSeat& a, const ChainSeat& b) {
    // NaN needs its own test because it compares false both ways. It would then count as equal to
    // every number, which breaks the strict weak ordering std::sort requires.
    const bool an = std::isnan(a.order_key);
    const bool bn = std::isnan(b.order_key);
    if (an != bn) return bn;
    if (!an && a.order_key != b.order_key) return a.order_key < b.order_key;
    if (a.edge != b.edge) return a.edge < b.edge;
    // A self-loop can put both ends of one edge into the same group with the same key; the end
    // then settles their order.
    return std::uint8_t(a.end) < std::uint8_t(b.end);
}

}  // namespace

SeatLayout collect_seats(const Scene& scene, const std::vector<ChainPlan>& plans, const WindowTable& windows,
                         const SideOptionList& options) {
    SeatLayout layout;
    if (plans.empty()) return layout;
    // True when seats spread along y, which is the case for a horizontal layout. A scene without
    // structure counts as vertical and uses x.
    const bool cross_y = scene.structure ? !scene.structure->vertical : false;
    const NodeIndex nodes = build_node_index(scene);

    // Sorting pointers leaves the caller's plans in place while seats and groups are numbered in
    // edge order.
    std::vector<const ChainPlan*> order;
    order.reserve(plans.size());
    for (const ChainPlan& plan : plans) order.push_back(&plan);
    std::sort(order.begin(), order.end(), [](const ChainPlan* a, const ChainPlan* b) { return a->edge < b->edge; });

    layout.seats.reserve(2 * plans.size());
    layout.pairs.reserve(plans.size());
    layout.pair_windows.reserve(plans.size());
    // Group of each (node, side): open addressing, lookups only.
    std::size_t slots = 16;
    int shift = 60;
    // Keeps slots a power of two and shift equal to 64 minus its exponent: 5 plans need at least
    // 20 slots, giving 32 and a shift of 59. A plan adds at most two keys, so the table stays at
    // most half full and probing finds a free slot.
    while (slots < 4 * plans.size()) {
        slots *= 2;
        --shift;
    }
    constexpr std::size_t kFree = SIZE_MAX;
    std::vector<std::pair<std::uint64_t, std::size_t>> group_at(slots, {0, kFree});
    // Returns the group index stored for a key, or kFree in a newly claimed slot. The slot counts
    // as taken only once the caller stores an index in it, so that must happen before the next
    // lookup.
    auto group_slot = [&](std::uint64_t key) -> std::size_t& {
        std::size_t at = std::size_t((key * 0x9e3779b97f4a7c15ull) >> shift);
        while (group_at[at].second != kFree && group_at[at].first != key) at = (at + 1) & (slots - 1);
        group_at[at].first = key;
        return group_at[at].second;
    };
    for (const ChainPlan* p : order) {
        const Box* source_box = nodes.find(p->source);
        const Box* target_box = nodes.find(p->target);
        // Skipped plans add neither seats nor a pair, so pairs and pair_windows match each other
        // by index but not the plans.
        if (source_box == nullptr || target_box == nullptr) continue;
        const SideOption* option = find_side_option(options, p->edge);
        const std::optional<Span> window = option ? std::nullopt : windows.find(p->edge);
        SeatPair pair;
        for (const SeatEnd end : {SeatEnd::Source, SeatEnd::Target}) {
            const bool source = end == SeatEnd::Source;
            ChainSeat seat;
            seat.edge = p->edge;
            seat.end = end;
            seat.node = source ? p->source : p->target;
            seat.side = source ? p->source_side : p->target_side;
            const Box& own = source ? *source_box : *target_box;
            const Box& other = source ? *target_box : *source_box;
            // The first source that applies wins: a side option, then the plan's own crossings,
            // then the window, then the other node's box. With a single crossing, both ends get
            // the same position.
            if (option) {
                const SideOptionEnd& o = source ? option->source_end : option->target_end;
                seat.order_key = o.order_key;
                seat.preferred = o.seat_position;
                seat.pinned = p->crossings.empty() ? 0 : 1;
                seat.option_span = {o.span_lo, o.span_hi};
                seat.optioned = 1;
            } else if (!p->crossings.empty()) {
                seat.order_key = seat.preferred = source ? p->crossings.front() : p->crossings.back();
                seat.pinned = 1;
            } else if (window) {
                seat.order_key = seat.preferred = (window->lo + window->hi) * 0.5;
            } else {
                // Aims at the middle of the other node: a box from 100 to 140 gives 120.
                const double c0 = cross_y ? other.y0 : other.x0;
                const double c1 = cross_y ? other.y1 : other.x1;
                seat.order_key = seat.preferred = 0.5 * c1 + 0.5 * c0;
            }
            // The node fills the high 32 bits and the side the low 32. Narrowing the side to 32
            // unsigned bits keeps a negative value from spilling into the node's half.
            const std::uint64_t key =
                (std::uint64_t(seat.node) << 32) | std::uint32_t(std::int32_t(seat.side));
            // This refers into group_at, which keeps its size, so it stays valid while
            // layout.groups grows.
            std::size_t& found = group_slot(key);
            if (found == kFree) {
                SeatGroup group;
                group.node = seat.node;
                group.side = seat.side;
                group.span = is_horizontal_side(seat.side) ? Span{own.x0, own.x1} : Span{own.y0, own.y1};
                layout.groups.push_back(std::move(group));
                found = layout.groups.size() - 1;
            }
            const std::uint64_t index = layout.seats.size();
            layout.groups[found].seats.push_back(index);
            layout.seats.push_back(seat);
            (source ? pair.source_seat : pair.target_seat) = index;
        }
        layout.pairs.push_back(pair);
        layout.pair_windows.push_back(window);
    }
    // Sorts indices and not the seats themselves; moving the seats would break the indices held in
    // layout.pairs.
    for (SeatGroup& group : layout.groups)
        std::sort(group.seats.begin(), group.seats.end(), [&](std::uint64_t a, std::uint64_t b) {
            return seat_before(layout.seats[a], layout.seats[b]);
        });
    return layout;
}

}  // namespace lumaret::router
