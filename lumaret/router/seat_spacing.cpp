/*
 * Spaces seats along one side between lo and hi. The usual path is clear_fixed_zones,
 * order_side_seats, then distribute_side, which relies on that order and hands the runs of free
 * seats between straight ones to fit_positions. fit_between_fixed is the other route, for sides
 * with fixed seats: it shares the free seats out among the gaps, and place_in_gap places them.
 * Both routes cap the pitch at kMaxPitch, so a few seats do not spread over a long side.
 */
#include "lumaret/router/seat_spacing.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace lumaret::router {

namespace {

constexpr float kMaxPitch = 12.0f;
constexpr float kKeepOwnPosition = 0.0001f;
constexpr std::uint32_t kUnboundedSlots = 16777216u;

// The positions of pooled adjacent violators, clamped so the run fits.
void fit_positions(std::span<const float> values, float lo, float hi, float c, std::vector<float>& out) {
    // Appends to out without clearing it, so distribute_side can build a side run by run. Values
    // 3, 4, 20 with c = 5 in 0..20 lose their offsets to become 3, -1, 10, pool to bases 1, 1, 10,
    // and come out as 1, 6, 20.
    const std::size_t n = values.size();
    struct Block {
        float value;
        float weight;
        std::size_t count;
    };
    std::vector<Block> blocks;
    blocks.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Block b{values[i] - static_cast<float>(i) * c, 1.0f, 1};
        while (!blocks.empty() && !(blocks.back().value < b.value)) {
            const Block& p = blocks.back();
            b = {(p.weight * p.value + b.weight * b.value) / (p.weight + b.weight), p.weight + b.weight,
                 p.count + b.count};
            blocks.pop_back();
        }
        blocks.push_back(b);
    }
    // The highest base that still leaves the last seat at or below hi. A run too long for the
    // range gets lo instead and extends past hi.
    const float top = n == 0 ? lo : std::max(hi - static_cast<float>(n - 1) * c, lo);
    std::size_t i = 0;
    for (const Block& b : blocks) {
        const float base = std::min(top, std::max(lo, b.value));
        for (std::size_t k = 0; k < b.count; ++k, ++i) {
            const float p = base + static_cast<float>(i) * c;
            // A seat that hardly moved gets its own value back exactly; seat_keeps_position
            // compares with == and depends on this.
            out.push_back(std::fabs(p - values[i]) < kKeepOwnPosition ? values[i] : p);
        }
    }
}

bool seat_before(const EndpointSeat& x, const EndpointSeat& y) {
    if (x.turn != y.turn) return x.turn < y.turn;
    if (x.turn_weight != y.turn_weight) return x.turn_weight < y.turn_weight;
    if (x.position != y.position) return x.position < y.position;
    if (x.other_node != y.other_node) return x.other_node < y.other_node;
    // The turns are equal by now, so testing x alone gives the same direction whichever seat comes
    // first, as the sort requires.
    if (x.edge != y.edge) return x.turn > 0.0f ? x.edge > y.edge : x.edge < y.edge;
    // Reached when both ends of one edge are otherwise equal, as with a self loop.
    return x.is_source && !y.is_source;
}

}  // namespace

// Five seats on 0..40 get a pitch of 10; on 0..100 they get 12 instead of 25. Fewer than two need
// no pitch, which also avoids dividing by zero.
float seat_pitch(std::size_t count, float lo, float hi) {
    if (count < 2) return 0.0f;
    return std::min((hi - lo) / static_cast<float>(count - 1), kMaxPitch);
}

// Moves free seats that lie closer than one pitch to a straight seat out to the edge of its zone.
// Straight seats never move, and a free seat stays put when its new place would leave lo..hi.
void clear_fixed_zones(std::vector<EndpointSeat>& seats, float lo, float hi) {
    if (seats.size() < 2) return;
    std::vector<float> straight;
    for (const EndpointSeat& s : seats)
        if (s.straight) straight.push_back(s.position);
    if (straight.empty()) return;
    // Straight seats by position; their order decides which zone comes first.
    std::vector<const EndpointSeat*> fixed;
    for (const EndpointSeat& s : seats)
        if (s.straight) fixed.push_back(&s);
    std::stable_sort(fixed.begin(), fixed.end(),
                     [](const EndpointSeat* a, const EndpointSeat* b) { return a->position < b->position; });
    const float p = seat_pitch(seats.size(), lo, hi);
    auto zone_lo = [&](std::size_t k) { return fixed[k]->position - p; };
    auto zone_hi = [&](std::size_t k) { return fixed[k]->position + p; };

    std::vector<float> moved(seats.size());
    std::vector<bool> moves(seats.size(), false);
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const EndpointSeat& r = seats[i];
        if (r.straight) continue;
        std::size_t zone = fixed.size();
        for (std::size_t k = 0; k < fixed.size(); ++k) {
            if (zone_lo(k) < r.position && r.position < zone_hi(k)) {
                zone = k;
                break;
            }
        }
        if (zone == fixed.size()) continue;
        // The nearest straight seat, which need not own the zone found above, settles the
        // direction: the seat goes up if it sorts after that one and down otherwise.
        const EndpointSeat* l = fixed[0];
        for (const EndpointSeat* f : fixed)
            if (std::fabs(f->position - r.position) < std::fabs(l->position - r.position)) l = f;
        const auto lkey = std::make_tuple(l->turn, l->turn_weight);
        const auto rkey = std::make_tuple(r.turn, r.turn_weight);
        const bool after = lkey < rkey || (lkey == rkey && l->edge < r.edge);
        if (after) {
            float candidate = zone_hi(zone);
            // Zones may overlap, so the exit of one can lie inside the next. With straight seats
            // at 20 and 30 and p = 12, a seat at 25 going up passes 32 and lands at 42.
            for (std::size_t k = zone + 1; k < fixed.size(); ++k)
                if (zone_lo(k) < candidate) candidate = zone_hi(k);
            if (candidate <= hi) {
                moved[i] = candidate;
                moves[i] = true;
            }
        } else {
            float candidate = zone_lo(zone);
            // Downward, a zone counts only if it reaches above the candidate; without that test a
            // distant lower zone would drag the seat along.
            for (std::size_t k = zone; k-- > 0;)
                if (zone_lo(k) < candidate && candidate < zone_hi(k)) candidate = zone_lo(k);
            if (candidate >= lo) {
                moved[i] = candidate;
                moves[i] = true;
            }
        }
    }
    for (std::size_t i = 0; i < seats.size(); ++i)
        if (moves[i]) seats[i].position = moved[i];
}

void order_side_seats(std::vector<EndpointSeat>& seats) { std::stable_sort(seats.begin(), seats.end(), seat_before); }

void fit_in_order(std::span<const EndpointSeat> seats, float lo, float hi, float pitch, std::vector<float>& out) {
    std::vector<float> values;
    values.reserve(seats.size());
    for (const EndpointSeat& s : seats) values.push_back(s.position);
    fit_positions(values, lo, hi, pitch, out);
}

std::vector<float> fit_values_in_order(std::span<const float> values, float lo, float hi, float pitch) {
    std::vector<float> out;
    out.reserve(values.size());
    fit_positions(values, lo, hi, pitch, out);
    return out;
}

// Expects the seats in side order already. Straight seats keep their exact positions if the seats
// before, between and after them fit at pitch c; if not, all are fitted together and straight ones
// may move too.
void distribute_side(std::span<const EndpointSeat> seats, float lo, float hi, std::vector<float>& out) {
    out.clear();
    const std::size_t n = seats.size();
    if (n == 0) return;
    if (n == 1) {
        out.push_back(std::min(hi, std::max(lo, seats[0].position)));
        return;
    }
    const float c = seat_pitch(n, lo, hi);
    std::vector<std::size_t> straight;
    bool room = true;
    for (std::size_t i = 0; i < n && room; ++i) {
        if (!seats[i].straight) continue;
        const float p = seats[i].position;
        if (!(p >= lo && p <= hi)) room = false;
        if (straight.empty()) {
            // The i seats ahead need i pitches: a straight seat at index 2 and 20 above lo fails
            // with c = 12, since it needs 24.
            if (!(static_cast<float>(i) * c <= p - lo)) room = false;
        } else {
            const std::size_t g = straight.back();
            if (!(static_cast<float>(i - g) * c <= p - seats[g].position)) room = false;
        }
        straight.push_back(i);
    }
    if (room && !straight.empty()) {
        const std::size_t g = straight.back();
        if (!(static_cast<float>(n - g - 1) * c <= hi - seats[g].position)) room = false;
    }
    if (!room || straight.empty()) {
        fit_in_order(seats, lo, hi, c, out);
        return;
    }
    std::size_t next = 0;
    float run_lo = lo;
    for (const std::size_t s : straight) {
        // A run ends one pitch short of the straight seat, and the next begins one pitch past it.
        // An empty run appends nothing, so out stays in step with seats.
        fit_in_order(seats.subspan(next, s - next), run_lo, seats[s].position - c, c, out);
        out.push_back(seats[s].position);
        run_lo = seats[s].position + c;
        next = s + 1;
    }
    fit_in_order(seats.subspan(next), run_lo, hi, c, out);
}

// Counts the seats one pitch apart that fit in length, both ends included: 24 at pitch 12 holds 3.
// A length below zero by no more than 0.001 still holds one, which absorbs rounding.
std::uint32_t slot_count(float length, float pitch) {
    if (length < -0.001f) return 0;
    if (pitch <= 0.0f) return kUnboundedSlots;
    const float slots = std::floor((std::max(length, 0.0f) + 0.001f) / pitch) + 1.0f;
    // Capped before the cast, because converting a float too large for the integer type is
    // undefined.
    return slots >= static_cast<float>(kUnboundedSlots) ? kUnboundedSlots : static_cast<std::uint32_t>(slots);
}

// Writes positions for the seats in indexes, in that order. True means they fit at full pitch in
// the inner range; false means they were spread evenly, and closer, over the outer one.
bool place_in_gap(const GapBounds& gap, std::span<const float> preferred, std::span<const std::uint32_t> indexes,
                  std::vector<float>& out, float pitch) {
    const std::size_t k = indexes.size();
    if (k == 0) return true;
    if (slot_count(gap.inner_hi - gap.inner_lo, pitch) < k) {
        const float h = gap.outer_hi - gap.outer_lo;
        const float kf = static_cast<float>(k);
        for (std::size_t i = 0; i < k; ++i) {
            const float fi = static_cast<float>(i);
            float v;
            // The end of the side may hold a seat, a bound taken by a fixed seat may not. Two
            // seats between fixed ones at 10 and 40 go to 20 and 30; three in a first gap of 0..30
            // go to 0, 10 and 20.
            if (gap.first && gap.last)
                v = k == 1 ? (gap.outer_lo + gap.outer_hi) * 0.5f : gap.outer_lo + fi * h / (kf - 1.0f);
            else if (gap.first)
                v = gap.outer_lo + fi * h / kf;
            else if (gap.last)
                v = gap.outer_lo + (fi + 1.0f) * h / kf;
            else
                v = gap.outer_lo + (fi + 1.0f) * h / (kf + 1.0f);
            out[indexes[i]] = v;
        }
        return false;
    }
    std::vector<float> values;
    values.reserve(k);
    for (const std::uint32_t index : indexes) values.push_back(preferred[index]);
    const std::vector<float> placed =
        fit_values_in_order(values, gap.inner_lo, std::max(gap.inner_hi, gap.inner_lo), pitch);
    for (std::size_t i = 0; i < k; ++i) out[indexes[i]] = placed[i];
    return true;
}

// Fixed seats keep their preferred positions, and the free ones are shared among the gaps around
// them in ascending order. An empty fixed span means that no seat is fixed. False means that some
// gap was too small for full pitch.
bool fit_between_fixed(std::span<const float> preferred, std::span<const std::uint8_t> fixed, FixedFitScratch& scratch,
                       std::vector<float>& out, float lo, float hi) {
    const std::size_t n = preferred.size();
    out.assign(n, lo);
    if (n == 0) return true;
    const float c = n == 1 ? 0.0f : std::min((hi - lo) / static_cast<float>(n - 1), kMaxPitch);

    scratch.free_seats.clear();
    scratch.fixed_positions.clear();
    scratch.capacities.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!fixed.empty() && fixed[i]) {
            scratch.fixed_positions.push_back(preferred[i]);
            out[i] = preferred[i];
        } else {
            scratch.free_seats.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (scratch.free_seats.empty()) return true;
    std::sort(scratch.fixed_positions.begin(), scratch.fixed_positions.end());
    std::sort(scratch.free_seats.begin(), scratch.free_seats.end(), [&](std::uint32_t a, std::uint32_t b) {
        return preferred[a] != preferred[b] ? preferred[a] < preferred[b] : a < b;
    });
    if (scratch.fixed_positions.empty())
        return place_in_gap({lo, hi, lo, hi, true, true}, preferred, scratch.free_seats, out, c);

    const std::vector<float>& f = scratch.fixed_positions;
    const std::size_t g = f.size();
    std::vector<GapBounds> gaps(g + 1);
    for (std::size_t u = 0; u <= g; ++u) {
        GapBounds& gap = gaps[u];
        // Inner bounds keep one pitch off the fixed seats; outer bounds reach right up to them and
        // serve only when the gap is overfull.
        gap.inner_lo = u == 0 ? lo : f[u - 1] + c;
        gap.inner_hi = u == g ? hi : f[u] - c;
        gap.outer_lo = u == 0 ? lo : f[u - 1];
        gap.outer_hi = u == g ? hi : f[u];
        gap.first = u == 0;
        gap.last = u == g;
        scratch.capacities.push_back(
            static_cast<std::int32_t>(std::min<std::uint32_t>(slot_count(gap.inner_hi - gap.inner_lo, c), 1u << 30)));
    }
    // Capacity of gaps t .. g, for the feasibility test.
    std::vector<std::int64_t> capacity_from(g + 2, 0);

    bool fits = true;
    std::size_t current = 0;
    std::vector<std::uint32_t> run;
    const std::size_t free_count = scratch.free_seats.size();
    for (std::size_t s = 0; s < free_count; ++s) {
        const std::uint32_t index = scratch.free_seats[s];
        const float q = preferred[index];
        const std::int64_t left = static_cast<std::int64_t>(free_count - s);
        auto distance = [&](std::size_t t) {
            if (q < gaps[t].inner_lo) return gaps[t].inner_lo - q;
            if (q > gaps[t].inner_hi) return q - gaps[t].inner_hi;
            return 0.0f;
        };
        // Summed again for each seat, because capacities shrink as seats are assigned. The extra
        // last entry stays 0.
        for (std::size_t t = g + 1; t-- > current;) capacity_from[t] = capacity_from[t + 1] + scratch.capacities[t];
        std::size_t nearest = current;
        std::size_t feasible = gaps.size();
        for (std::size_t t = current; t <= g; ++t) {
            const float d = distance(t);
            if (d < distance(nearest)) nearest = t;
            // A gap qualifies only if it and the later ones can still take all seats left. With a
            // fixed seat at 30 in 0..60 and pitch 12, both gaps hold two; seats wanting 5, 8 and
            // 10 put two in the first gap and send the third to 42.
            if (scratch.capacities[t] > 0 && capacity_from[t] >= left &&
                (feasible == gaps.size() || d < distance(feasible)))
                feasible = t;
        }
        const std::size_t target = feasible != gaps.size() ? feasible : nearest;
        if (target != current && !run.empty()) {
            // The call stands before && so that it runs even when fits is already false.
            fits = place_in_gap(gaps[current], preferred, run, out, c) && fits;
            run.clear();
        }
        current = target;
        run.push_back(index);
        if (scratch.capacities[current] > 0) --scratch.capacities[current];
    }
    fits = place_in_gap(gaps[current], preferred, run, out, c) && fits;
    return fits;
}

}  // namespace lumaret::router
