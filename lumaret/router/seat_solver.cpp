/*
 * Places seats along the sides of groups so that they keep their order and spacing, stay in their
 * allowed ranges and lie near the positions wanted for them. solve_seats seeds the targets of
 * paired seats from SeatMemory or the layout, then calls settle until it returns true. settle
 * solves the dirty groups through place_ordered_into; when a group cannot fit, it gives up one
 * window or bound in the shared memory and returns false. Alignment passes then pull the two seats
 * of a pair together before the table is built.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "lumaret/router/seating.hpp"

namespace lumaret::router {

namespace {

// Ranges that miss each other by rounding alone still count as feasible, and a pair this close
// together counts as aligned.
constexpr double kEps = 1e-6;

// Narrows lo and hi to their overlap with a and b, but leaves both alone when there is none, so an
// ordered range stays ordered. Narrowing 0..10 by 4..20 gives 4..10, while 12..20 leaves 0..10.
void intersect(double& lo, double& hi, double a, double b) {
    const double nlo = std::max(lo, a);
    const double nhi = std::min(hi, b);
    if (nlo <= nhi) {
        lo = nlo;
        hi = nhi;
    }
}

}  // namespace

// Appends one position per seat, at least gap apart when the ranges allow it. It only ever lowers
// feasible, so the caller sets it first. Empty input or mismatched sizes leave placement
// untouched. Empty weights count as 1 each; given weights must not be zero, because they are
// divided by.
void place_ordered(const std::vector<double>& lows, const std::vector<double>& highs,
                   const std::vector<double>& weights, const std::vector<double>& wanted, PlacementWork& work,
                   Placement& placement, double gap) {
    const std::size_t n = lows.size();
    if (n == 0 || highs.size() != n || wanted.size() != n || (!weights.empty() && weights.size() != n)) return;
    // Most sides hold one or two seats: the steps below written out for them.
    if (n == 1) {
        const bool feasible = placement.feasible != 0 && lows[0] <= highs[0] + kEps;
        placement.feasible = feasible ? 1 : 0;
        const double w = weights.empty() ? 1.0 : weights[0];
        const double y = wanted[0] - 0.0 * gap;
        placement.positions.push_back(clamp_value(0.0 * gap + (w * y) / w, lows[0], highs[0]));
        return;
    }
    if (n == 2) {
        const double forward0 = lows[0];
        const double forward1 = std::max(forward0 + gap, lows[1]);
        const double backward1 = highs[1];
        const double backward0 = std::min(backward1 - gap, highs[0]);
        // Forward is the lowest place a seat can take given those before it, backward the highest
        // given those after it. With gap 5 and both ranges 0..4, forward is 0 and 5, backward -1
        // and 4, so the two do not fit.
        const bool feasible = placement.feasible != 0 && forward0 <= backward0 + kEps && forward1 <= backward1 + kEps;
        placement.feasible = feasible ? 1 : 0;
        const double w0 = weights.empty() ? 1.0 : weights[0];
        const double w1 = weights.empty() ? 1.0 : weights[1];
        const double sum0 = w0 * (wanted[0] - 0.0 * gap);
        const double sum1 = w1 * (wanted[1] - 1.0 * gap);
        double mean0 = sum0 / w0;
        double mean1 = sum1 / w1;
        // With the gap taken out, the first mean may not exceed the second; when it does, both
        // seats share the weighted mean.
        if (mean0 > mean1) mean0 = mean1 = (sum0 + sum1) / (w0 + w1);
        double p0 = 0.0 * gap + mean0;
        double p1 = 1.0 * gap + mean1;
        if (feasible) {
            p0 = clamp_value(p0, forward0, backward0);
            p1 = std::max(clamp_value(p1, forward1, backward1), p0 + gap);
        } else {
            p0 = clamp_value(p0, lows[0], highs[0]);
            p1 = clamp_value(p1, lows[1], highs[1]);
        }
        placement.positions.push_back(p0);
        placement.positions.push_back(p1);
        return;
    }
    // Every entry is written below.
    work.forward.resize(n);
    work.backward.resize(n);
    work.forward[0] = lows[0];
    for (std::size_t i = 1; i < n; ++i) work.forward[i] = std::max(work.forward[i - 1] + gap, lows[i]);
    work.backward[n - 1] = highs[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) work.backward[i] = std::min(work.backward[i + 1] - gap, highs[i]);
    bool feasible = placement.feasible != 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!(work.forward[i] <= work.backward[i] + kEps)) feasible = false;
    placement.feasible = feasible ? 1 : 0;

    work.blocks.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const double w = weights.empty() ? 1.0 : weights[i];
        // Taking i gaps off turns the spacing rule into plain non-decreasing order. With gap 4 and
        // equal weights, wanted 5 and 6 become 5 and 2, pool to 3.5, and come out as 3.5 and 7.5.
        const double y = wanted[i] - double(i) * gap;
        work.blocks.push_back({w * y, w, 1});
        while (work.blocks.size() >= 2) {
            PlacementWork::Block& last = work.blocks.back();
            PlacementWork::Block& prev = work.blocks[work.blocks.size() - 2];
            // A merge can pull the mean below that of the block before it, so the loop keeps
            // looking back until the means are in order.
            if (!(prev.sum / prev.weight > last.sum / last.weight)) break;
            prev.sum += last.sum;
            prev.weight += last.weight;
            prev.count += last.count;
            work.blocks.pop_back();
        }
    }
    // Every position of a block starts from the block's mean.
    double previous = 0.0;
    std::size_t i = 0;
    for (const PlacementWork::Block& block : work.blocks) {
        const double mean = block.sum / block.weight;
        for (std::uint64_t c = 0; c < block.count && i < n; ++c, ++i) {
            double p = double(i) * gap + mean;
            if (feasible) {
                p = clamp_value(p, work.forward[i], work.backward[i]);
                // The limits are themselves at least gap apart, so this only makes up for rounding
                // in the clamp and the tolerance.
                if (i > 0) p = std::max(p, previous + gap);
            } else {
                // Without room for all gaps, each seat's own range wins, and seats may end up
                // closer than gap.
                p = clamp_value(p, lows[i], highs[i]);
            }
            placement.positions.push_back(p);
            previous = p;
        }
    }
}

void place_ordered_into(const std::vector<double>& lows, const std::vector<double>& highs,
                        const std::vector<double>& weights, const std::vector<double>& wanted, PlacementWork& work,
                        Placement& placement, double gap) {
    // Starts afresh, because place_ordered appends and only lowers feasible. No seats at all gives
    // an empty, feasible placement.
    placement.positions.clear();
    placement.feasible = 1;
    if (!lows.empty()) place_ordered(lows, highs, weights, wanted, work, placement, gap);
}

SeatSolver::SeatSolver(const SeatLayout& l, SeatMemory& m, const Config& c)
    : layout(l), memory(m), config(c), targets(l.seats.size()), positions(l.seats.size(), 0.0),
      group_of(l.seats.size(), -1), dirty(l.groups.size(), 1) {
    for (std::size_t g = 0; g < l.groups.size(); ++g)
        for (const std::uint64_t s : l.groups[g].seats)
            if (s < group_of.size()) group_of[s] = std::int64_t(g);
}

void SeatSolver::mark_dirty(std::uint64_t seat) {
    if (seat < group_of.size() && group_of[seat] >= 0) dirty[std::size_t(group_of[seat])] = 1;
}

// Solves the dirty groups in turn. False means that one window or bound was just dropped and the
// group at hand is still dirty, so the caller must call again; true means that no dirty group is
// left. Seat indexes are not checked here, solve_seats does that first.
bool SeatSolver::settle() {
    for (std::size_t g = 0; g < layout.groups.size(); ++g) {
        if (!dirty[g]) continue;
        const SeatGroup& group = layout.groups[g];
        const double k = double(group.seats.size());
        const double length = group.span.hi - group.span.lo;
        // The margin shrinks on crowded sides. Length 100 with 4 seats and a corner margin of 20
        // gives m = 12.5, u = 75 and a pitch of at most 25.
        const double m = std::min(length / (2.0 * k), config.seat_corner_margin);
        double u = length - 2.0 * m;
        if (k - 1.0 > 1.0) u = u / (k - 1.0);
        const double pitch = std::min(u, config.track_spacing);

        const std::size_t count = group.seats.size();
        lows.resize(count);
        highs.resize(count);
        wanted.resize(count);
        weights.resize(count);
        const bool any_bounds = !memory.lanes.seat_ranges.empty();
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint64_t s = group.seats[j];
            const ChainSeat& seat = layout.seats[s];
            const SeatTarget& target = targets[s];
            double lo = group.span.lo + m;
            double hi = group.span.hi - m;
            // Judged against the margins before any narrowing. A pinned seat that fails this test
            // pulls with the ordinary weight of 1, unless it has a window or an option.
            const bool firm = (seat.pinned && within_tolerance(seat.order_key, lo, hi)) || target.window ||
                              seat.optioned;
            // The order counts: option, window, then bound. A later range that misses what is left
            // so far is ignored instead of emptying the interval.
            if (seat.optioned) intersect(lo, hi, seat.option_span.lo, seat.option_span.hi);
            if (target.window) intersect(lo, hi, target.window->lo, target.window->hi);
            if (any_bounds) {
                if (const std::optional<Span> bound = seat_bound(memory, seat.edge, seat.end))
                    intersect(lo, hi, bound->lo, bound->hi);
            }
            lows[j] = lo;
            highs[j] = hi;
            wanted[j] = clamp_value(target.desired, lo, hi);
            weights[j] = firm ? config.seat_pin_weight : 1.0;
        }
        place_ordered_into(lows, highs, weights, wanted, work, placement, pitch);

        auto accept = [&] {
            for (std::size_t j = 0; j < group.seats.size() && j < placement.positions.size(); ++j)
                positions[group.seats[j]] = placement.positions[j];
            dirty[g] = 0;
        };
        if (placement.feasible) {
            accept();
            continue;
        }

        // The narrowest window of the side goes first.
        const ChainSeat* narrow = nullptr;
        double narrow_width = 0.0;
        for (const std::uint64_t s : group.seats) {
            const std::optional<Span>& w = targets[s].window;
            if (!w) continue;
            const double width = w->hi - w->lo;
            if (narrow == nullptr || width < narrow_width) {
                narrow = &layout.seats[s];
                narrow_width = width;
            }
        }
        if (narrow != nullptr) {
            const std::uint32_t e = narrow->edge;
            // The binary search needs the pairs sorted by the edge of their source seat.
            const auto pair = std::lower_bound(
                layout.pairs.begin(), layout.pairs.end(), e,
                [&](const SeatPair& p, std::uint32_t id) { return layout.seats[p.source_seat].edge < id; });
            // Takes the window away and returns the seat to its order key. The partner seat may
            // sit in another group, so each seat marks its own group dirty.
            auto drop = [&](std::uint64_t s) {
                targets[s].window.reset();
                targets[s].desired = layout.seats[s].order_key;
                mark_dirty(s);
            };
            if (pair != layout.pairs.end() && layout.seats[pair->source_seat].edge == e) {
                drop(pair->source_seat);
                drop(pair->target_seat);
            }
            // Also the side's own seats of the edge, so every relaxation removes a window.
            for (const std::uint64_t s : group.seats)
                if (layout.seats[s].edge == e && targets[s].window) drop(s);
            // Remembering an empty window makes a later solve_seats start this edge from its order
            // key instead of taking the layout's window again.
            remember_window(memory, e, std::nullopt);
            memory.windows_dropped_by_face.insert(e);
            return false;
        }

        // Then the narrowest seat bound; an unbounded one only when alone.
        const ChainSeat* bounded = nullptr;
        double bounded_width = 0.0;
        for (const std::uint64_t s : group.seats) {
            const ChainSeat& seat = layout.seats[s];
            const std::optional<Span> b = seat_bound(memory, seat.edge, seat.end);
            if (!b) continue;
            const bool open = b->lo == -std::numeric_limits<double>::infinity() ||
                              b->hi == std::numeric_limits<double>::infinity();
            const double width = open ? std::numeric_limits<double>::infinity() : b->hi - b->lo;
            // An open bound counts as infinitely wide: it is taken only while nothing else is
            // held, and a finite one replaces it. Open, then 8, then 5 wide ends with 5.
            if (bounded == nullptr || (!open && width < bounded_width)) {
                bounded = &seat;
                bounded_width = width;
            }
        }
        if (bounded != nullptr) {
            // The key must match the entry that seat_bound found, otherwise the next settle would
            // meet the same bound again and the caller's loop would not end.
            memory.lanes.seat_ranges.erase({bounded->edge, std::uint8_t(bounded->end)});
            mark_dirty(std::uint64_t(bounded - layout.seats.data()));
            ++memory.seat_bounds_dropped;
            return false;
        }
        // Nothing is left to drop, so the infeasible placement is taken, with seats inside their
        // own ranges but gaps possibly short.
        accept();
    }
    return true;
}

// Solves the whole layout and leaves what was dropped recorded in memory. An empty layout, or one
// whose pairs or groups name a seat out of range, gives an empty table before memory is touched.
SeatTable solve_seats(const SeatLayout& layout, SeatMemory& memory, const Config& config) {
    if (layout.seats.empty()) return {};
    for (const SeatPair& pair : layout.pairs)
        if (pair.source_seat >= layout.seats.size() || pair.target_seat >= layout.seats.size()) return {};
    for (const SeatGroup& group : layout.groups)
        for (const std::uint64_t s : group.seats)
            if (s >= layout.seats.size()) return {};
    SeatSolver solver(layout, memory, config);
    for (const SeatPair& pair : layout.pairs) {
        const std::uint32_t e = layout.seats[pair.source_seat].edge;
        // Two levels: an empty outer optional means that nothing is remembered for the edge, an
        // empty inner one that its window was given up earlier. Only the first case reads the
        // layout's window.
        const std::optional<std::optional<Span>> kept = remembered_window(memory, e);
        const std::size_t at = std::size_t(&pair - layout.pairs.data());
        const std::optional<Span> w =
            kept ? *kept : (at < layout.pair_windows.size() ? layout.pair_windows[at] : std::nullopt);
        const bool fallback = kept && !*kept;
        for (const std::uint64_t s : {pair.source_seat, pair.target_seat}) {
            solver.targets[s].window = w;
            solver.targets[s].desired = fallback ? layout.seats[s].order_key : layout.seats[s].preferred;
        }
    }
    // Every false answer removed a window or a bound, so this ends.
    while (!solver.settle()) {
    }

    // Each pass reads the last settled positions, gives both seats of a pair the same wish and
    // settles again. It ends early once no wish changes.
    for (std::uint32_t passes = 0; passes < config.seat_align_passes; ++passes) {
        bool changed = false;
        for (const SeatPair& pair : layout.pairs) {
            const std::optional<Span>& w = solver.targets[pair.source_seat].window;
            if (!w) continue;
            const double a = solver.positions[pair.source_seat];
            const double b = solver.positions[pair.target_seat];
            if (std::fabs(a - b) <= kEps) continue;
            // Positions 10 and 20 with a window of 0..14 average 15, so both seats now want 14.
            const double c = clamp_value((a + b) * 0.5, w->lo, w->hi);
            if (!changed)
                changed = !(c == solver.targets[pair.source_seat].desired) ||
                          !(c == solver.targets[pair.target_seat].desired);
            for (const std::uint64_t s : {pair.source_seat, pair.target_seat}) {
                if (!same_bits(c, solver.targets[s].desired)) solver.mark_dirty(s);
                solver.targets[s].desired = c;
            }
        }
        if (!changed) break;
        while (!solver.settle()) {
        }
    }

    // Pairs come by ascending edge, so each insertion hints the next.
    auto& spans = memory.lanes.single_segment_spans;
    auto hint = spans.begin();
    for (const SeatPair& pair : layout.pairs) {
        // An edge that already has a span keeps it, since try_emplace does not overwrite.
        hint = std::next(spans.try_emplace(hint, layout.seats[pair.source_seat].edge,
                                           window_span(solver.targets[pair.source_seat].window)));
    }
    std::vector<SeatTableEntry> entries;
    entries.reserve(layout.seats.size());
    for (std::size_t i = 0; i < layout.seats.size(); ++i)
        entries.push_back({layout.seats[i].edge, layout.seats[i].end, round_hundredths(solver.positions[i])});
    // Seats come by edge, source before target; the table wants the target
    // first. When swapping each pair alone orders them, the sort is skipped.
    const auto key = [&](std::size_t i) {
        const std::size_t j = i ^ 1;  // the seat swapped into place i
        return std::make_pair(entries[j].edge, std::uint8_t(entries[j].end));
    };
    // With an odd count the last seat has no partner, and key would read past the end.
    bool ordered = entries.size() % 2 == 0;
    for (std::size_t i = 1; i < entries.size() && ordered; ++i)
        if (!(key(i - 1) < key(i))) ordered = false;
    if (!ordered) return SeatTable(std::move(entries));
    for (std::size_t i = 0; i + 1 < entries.size(); i += 2) std::swap(entries[i], entries[i + 1]);
    SeatTable table;
    table.entries = std::move(entries);
    return table;
}

}  // namespace lumaret::router
