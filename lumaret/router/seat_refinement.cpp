/*
 * Shifts seats along node sides so that straight edges between the same two nodes run in parallel,
 * then refits the other seats around them. refine_seats runs align_bundles before refit_sides, and
 * the order matters: alignment only marks and moves seats in the side lists, while the refit
 * carries positions over to the per-edge ends that are returned. place_bundle proposes positions
 * for a bundle, and SideLoad::admits tests whether each side still has room for its remaining
 * seats. If a bundle cannot be placed, nothing is marked and its seats go through the refit as
 * free ones.
 */
#include "lumaret/router/seat_refinement.hpp"

#include <algorithm>

#include "lumaret/router/seat_spacing.hpp"

namespace lumaret::router {

namespace {

using SideLists = std::map<SideKey, std::vector<EndpointSeat>>;

// Collects the seats that may not move: pinned ones and those an earlier bundle has aligned.
// Bundles placed first therefore limit later ones on the same side. The result follows list order,
// not position.
std::vector<float> held_positions(const std::vector<EndpointSeat>& seats) {
    std::vector<float> held;
    for (const EndpointSeat& s : seats)
        if (s.aligned || s.pinned) held.push_back(s.position);
    return held;
}

// Gives a run of straight seats on side key a, and their partners on the
// facing side of the shared neighbour, one set of parallel positions.
void align_bundle(const NodeIndex& nodes, SideLists& lists, const RefinedSeats& ends, SideKey a,
                  const std::vector<std::size_t>& run) {
    std::vector<EndpointSeat>& side_a = lists.at(a);
    const EndpointSeat s0 = side_a[run.front()];
    const Side c = side_key_side(a);
    // The far end of an edge is stored in the opposite map, so a source seat looks among the
    // targets. Only a far end on the directly opposite side can give a straight bundle.
    const auto& other_ends = s0.is_source ? ends.target_ends : ends.source_ends;
    const auto other = other_ends.find(s0.edge);
    if (other == other_ends.end() || other->second.side != opposite_side(c)) return;
    const SideKey f = side_key(s0.other_node, other->second.side);
    // Both facing sides come up as key a in align_bundles. Working only from the smaller key
    // handles the bundle once; a second visit would count its own aligned seats as held.
    if (!(a < f)) return;
    const auto b_list = lists.find(f);
    if (b_list == lists.end()) return;
    std::vector<EndpointSeat>& side_b = b_list->second;

    // partners[i] is the far seat of run[i], matched by edge and opposite end. One missing partner
    // abandons the bundle before any seat has changed.
    std::vector<std::size_t> partners;
    for (const std::size_t i : run) {
        const EndpointSeat& s = side_a[i];
        const auto it = std::find_if(side_b.begin(), side_b.end(), [&](const EndpointSeat& p) {
            return p.edge == s.edge && p.is_source != s.is_source;
        });
        if (it == side_b.end()) return;
        partners.push_back(static_cast<std::size_t>(it - side_b.begin()));
    }

    const SceneNode* node_a = nodes.node(s0.node);
    const SceneNode* node_b = nodes.node(s0.other_node);
    if (!node_a || !node_b) return;
    const std::vector<float> held_a = held_positions(side_a);
    const std::vector<float> held_b = held_positions(side_b);
    const SideExtent span_a = usable_side_span(node_a->box, c);
    const SideExtent span_b = usable_side_span(node_b->box, other->second.side);
    const SideLoad load_a{span_a.lo, span_a.hi, static_cast<std::uint32_t>(side_a.size()), held_a};
    const SideLoad load_b{span_b.lo, span_b.hi, static_cast<std::uint32_t>(side_b.size()), held_b};
    // The first seat's position serves as the wanted centre of the whole bundle.
    const auto positions = place_bundle(load_a, load_b, run.size(), s0.position);
    if (!positions) return;
    for (std::size_t i = 0; i < run.size(); ++i) {
        // Both ends of an edge get the same coordinate, which is what makes it straight. Setting
        // aligned makes refit_sides and later bundles treat the seat as fixed.
        for (EndpointSeat* s : {&side_a[run[i]], &side_b[partners[i]]}) {
            s->aligned = true;
            s->position = (*positions)[i];
        }
    }
}

void align_bundles(const NodeIndex& nodes, SideLists& lists, const RefinedSeats& ends) {
    for (const SideKey key : side_keys_with(lists, 2)) {
        // align_bundle changes seats of this list during the loop, but only their aligned flag and
        // position, so the runs worked out here stay valid.
        const std::vector<EndpointSeat>& seats = lists.at(key);
        std::vector<std::size_t> straight;
        for (std::size_t i = 0; i < seats.size(); ++i)
            if (seats[i].straight && !seats[i].pinned && !seats[i].is_loop) straight.push_back(i);
        // Brings seats with the same neighbour together, so that neighbours 4, 9, 4 become 4, 4,
        // 9: one run of two, and a single seat that is left alone. Indices are sorted because the
        // side list must keep its own order.
        std::sort(straight.begin(), straight.end(), [&](std::size_t x, std::size_t y) {
            const EndpointSeat& a = seats[x];
            const EndpointSeat& b = seats[y];
            return a.other_node != b.other_node ? a.other_node < b.other_node : a.edge < b.edge;
        });
        for (std::size_t start = 0; start < straight.size();) {
            std::size_t end = start + 1;
            while (end < straight.size() && seats[straight[end]].other_node == seats[straight[start]].other_node) ++end;
            if (end - start >= 2) {
                const std::vector<std::size_t> run(straight.begin() + static_cast<std::ptrdiff_t>(start),
                                                   straight.begin() + static_cast<std::ptrdiff_t>(end));
                align_bundle(nodes, lists, ends, key, run);
            }
            start = end;
        }
    }
}

void refit_sides(const NodeIndex& nodes, SideLists& lists, RefinedSeats& ends) {
    FixedFitScratch scratch;
    std::vector<float> preferred;
    std::vector<std::uint8_t> held;
    std::vector<float> out;
    for (const SideKey key : side_keys_with(lists, 1)) {
        const SceneNode* node = nodes.node(side_key_node(key));
        if (!node) continue;
        const SideExtent span = usable_side_span(node->box, side_key_side(key));
        // A side with practically no length cannot be refitted; its seats keep the positions they
        // were assigned.
        if (span.hi - span.lo <= 0.001f) continue;
        std::vector<EndpointSeat>& seats = lists.at(key);
        preferred.clear();
        held.clear();
        bool any_held = false;
        for (const EndpointSeat& s : seats) {
            // Fixed seats take their position from the side list, where align_bundle wrote it.
            // Free seats take theirs from the per-edge ends.
            const bool fixed = s.aligned || s.pinned;
            any_held = any_held || fixed;
            held.push_back(fixed ? 1 : 0);
            if (fixed) {
                preferred.push_back(s.position);
                continue;
            }
            const auto& map = s.is_source ? ends.source_ends : ends.target_ends;
            const auto it = map.find(s.edge);
            // A seat without an entry still needs a placeholder, because preferred, held and out
            // are all matched to seats by index.
            preferred.push_back(it == map.end() ? span.lo : it->second.position);
        }
        fit_between_fixed(preferred, any_held ? std::span<const std::uint8_t>(held) : std::span<const std::uint8_t>(),
                          scratch, out, span.lo, span.hi);
        for (std::size_t i = 0; i < seats.size(); ++i) {
            auto& map = seats[i].is_source ? ends.source_ends : ends.target_ends;
            const auto it = map.find(seats[i].edge);
            if (it == map.end()) continue;
            it->second.position = out[i];
            seats[i].final_position = out[i];
        }
    }
}

}  // namespace

// Tells whether the seats still without a place fit around the held ones and the first k
// positions. With a side from 0 to 60, 4 seats, none held, and positions 24 and 36, the pitch is
// 12; slot_count gets stretches of 12, -12 and 12 and must find 2 places in all.
bool SideLoad::admits(std::size_t k, std::span<const float> positions) const {
    const std::size_t total = held.size() + k;
    // Nothing is left to place. Returning here also keeps the unsigned subtraction at the end from
    // wrapping.
    if (total >= seat_count) return true;
    std::vector<float> taken(held.begin(), held.end());
    taken.insert(taken.end(), positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(k));
    std::sort(taken.begin(), taken.end());
    const float p = seat_count < 2 ? 0.0f : std::min((hi - lo) / static_cast<float>(seat_count - 1), 12.0f);
    std::uint64_t slots = 0;
    if (taken.empty()) {
        slots = slot_count(hi - lo, p);
    } else {
        slots += slot_count(taken.front() - p - lo, p);
        for (std::size_t j = 1; j < taken.size(); ++j) slots += slot_count(taken[j] - p - (taken[j - 1] + p), p);
        slots += slot_count(hi - (taken.back() + p), p);
    }
    return slots >= seat_count - total;
}

// Returns a copy of the keys in ascending map order, which makes the order of processing
// repeatable.
std::vector<SideKey> side_keys_with(const SideLists& lists, std::size_t minimum) {
    std::vector<SideKey> keys;
    for (const auto& [key, seats] : lists)
        if (seats.size() >= minimum) keys.push_back(key);
    return keys;
}

// Spaces k seats evenly, at most 12 apart, inside the stretch both sides share. For sides 0 to 60
// and 20 to 100, k = 3 and x = 30, the shared stretch is 20 to 60 and the width 24; the start
// moves from 18 to 20, giving 20, 32 and 44.
std::optional<std::vector<float>> place_bundle(const SideLoad& a, const SideLoad& b, std::size_t k, float x) {
    if (k == 0) return std::nullopt;
    const float lo = std::max(a.lo, b.lo);
    const float hi = std::min(a.hi, b.hi);
    if (hi - lo < -0.001f) return std::nullopt;
    const float pitch = k == 1 ? 0.0f : std::min((hi - lo) / static_cast<float>(k - 1), 12.0f);
    const float width = static_cast<float>(k - 1) * pitch;
    float start = x - width * 0.5f;
    // Slides the bundle back into the shared stretch. The lower limit wins if rounding makes the
    // width exceed it.
    if (lo > start)
        start = lo;
    else if (std::max(hi - width, lo) < start)
        start = std::max(hi - width, lo);
    std::vector<float> positions;
    positions.reserve(k);
    for (std::size_t i = 0; i < k; ++i) positions.push_back(start + static_cast<float>(i) * pitch);
    if (!a.admits(k, positions) || !b.admits(k, positions)) return std::nullopt;
    return positions;
}

RefinedSeats refine_seats(const Scene& scene, const SeatAssignment& assignment) {
    RefinedSeats ends{assignment.source_ends, assignment.target_ends};
    // A working copy: the aligned marks live only here, and the caller's assignment is left as it
    // was.
    SideLists lists = assignment.side_seats;
    const NodeIndex nodes = build_node_index(scene);
    align_bundles(nodes, lists, ends);
    refit_sides(nodes, lists, ends);
    return ends;
}

}  // namespace lumaret::router
