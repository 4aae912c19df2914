/*
 * Spreads edge ends that share one side of a box evenly along that side, then optionally
 * straightens the routes this bends. Each usable route adds an entry for both of its ends to a
 * group keyed by box and side; each group is sorted by where its routes head, and the ends are
 * moved to equal slots. In tidy mode neighbouring points follow the moved end, and later passes
 * turn remaining diagonals into right angles. Groups and the skip set live in per-thread scratch
 * storage that is emptied at the start of every call.
 */
#include "diagram/layout/terminal_spreading.hpp"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace diagram::layout {

namespace {

// Coordinates no further apart than this count as being on one line.
constexpr float kAlign = 0.5f;
constexpr float kKeyTolerance = 0.0001f;
// A thread's group map is dropped once it holds this many stale sides.
constexpr std::size_t kStaleGroupLimit = 4096;

glm::vec2 centre(const NodeBox& b) noexcept { return {b.x + b.width * 0.5f, b.y + b.height * 0.5f}; }

// -1, 0 or 1; keys within the tolerance compare equal.
int compare_key(float a, float b) noexcept {
    if (std::fabs(a - b) <= kKeyTolerance) return 0;
    return a < b ? -1 : 1;
}

// The edge id as last key gives ends with equal keys a fixed order instead of the iteration order
// of the route map.
bool entry_before(const TerminalEntry& a, const TerminalEntry& b) noexcept {
    if (const int c = compare_key(a.order_key, b.order_key)) return c < 0;
    if (const int c = compare_key(a.turn_key, b.turn_key)) return c < 0;
    if (const int c = compare_key(a.far_key, b.far_key)) return c < 0;
    return a.edge_id < b.edge_id;
}

// The tolerant comparison is no strict weak order, so a bounded insertion
// sort is used rather than std::sort.
void sort_entries(std::vector<TerminalEntry>& entries) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const TerminalEntry value = entries[i];
        std::size_t j = i;
        while (j > 0 && entry_before(value, entries[j - 1])) {
            entries[j] = entries[j - 1];
            --j;
        }
        entries[j] = value;
    }
}

struct Scratch {
    std::unordered_map<std::uint64_t, std::vector<TerminalEntry>> groups;
    EdgeIdSet skip;
};

Scratch& thread_scratch() {
    thread_local Scratch scratch;
    return scratch;
}

// Packs the side into the low two bits, so node 7 with side 2 gives 30, and spread_groups undoes
// it with / 4 and % 4. Side values must stay within 0 to 3.
std::uint64_t group_key(std::uint32_t node, BoxSide side) noexcept {
    return static_cast<std::uint64_t>(node) * 4 + static_cast<std::uint64_t>(side);
}

enum class Orientation : std::uint8_t { Horizontal, Vertical, Tied };

Orientation orientation_of(glm::vec2 d) noexcept {
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    if (ax > ay) return Orientation::Horizontal;
    if (ax < ay) return Orientation::Vertical;
    return Orientation::Tied;
}

void collect_entries(const LayoutResult& geometry, const EdgeEndMap& ends, const NodeIdSet* affected,
                     Scratch& scratch) {
    const NodeBoxMap& boxes = geometry.nodes;
    const auto resolve = [&](std::uint32_t edge_id, bool source, glm::vec2 point) -> std::uint32_t {
        const auto found = ends.find(edge_id);
        if (found != ends.end()) {
            const std::uint32_t id = source ? found->second.source : found->second.target;
            // A recorded end counts only if its box was laid out; otherwise the box nearest to the
            // route's end point is taken.
            if (id != 0 && boxes.contains(id)) return id;
        }
        return nearest_box_id(boxes, point);
    };
    for (const auto& [edge_id, p] : geometry.edge_routes) {
        if (p.size() < 2) {
            if (affected) scratch.skip.insert(edge_id);
            continue;
        }
        const std::size_t last = p.size() - 1;
        const std::uint32_t u = resolve(edge_id, true, p.front());
        const std::uint32_t t = resolve(edge_id, false, p.back());
        // Edges with an unresolved end or with both ends on one box get no entry and so take up no
        // slot.
        if (u == 0 || t == 0 || u == t) {
            if (affected) scratch.skip.insert(edge_id);
            continue;
        }
        // An edge that touches no affected box is marked as not to be moved but still gets its
        // entries below, so the slots of the ends that do move are counted as in a full run.
        if (affected && !affected->contains(u) && !affected->contains(t)) scratch.skip.insert(edge_id);
        const NodeBox& box_u = boxes.at(u);
        const NodeBox& box_t = boxes.at(t);
        const BoxSide s0 = nearest_box_side(box_u, p[0], p[1] - p[0]);
        const BoxSide s1 = nearest_box_side(box_t, p[last], p[last - 1] - p[last]);

        // The x the route first turns to, or its start x if it never leaves it. For (50,40),
        // (50,60), (120,60), (120,80) a is 120, and b, found from the other end, is 50.
        float a = p[0].x;
        for (std::size_t i = 1; i <= last; ++i) {
            if (std::fabs(p[i].x - p[0].x) > kAlign) {
                a = p[i].x;
                break;
            }
        }
        float b = p[last].x;
        for (std::size_t i = last; i-- > 0;) {
            if (std::fabs(p[i].x - p[last].x) > kAlign) {
                b = p[i].x;
                break;
            }
        }
        const glm::vec2 cu = centre(box_u);
        const glm::vec2 ct = centre(box_t);
        const bool two_points = p.size() == 2;
        // A two-point route has no inner points to judge by, so the centre of the opposite box
        // stands in for its direction.
        const glm::vec2 far_start = two_points ? ct : p[last - 1];
        const glm::vec2 far_end = two_points ? cu : p[1];
        const Orientation first = two_points ? Orientation::Tied : orientation_of(p[1] - p[0]);
        const Orientation final_leg = two_points ? Orientation::Tied : orientation_of(p[last - 1] - p[last]);

        TerminalEntry start{edge_id, 0.0f, 0.5f, 0.0f, 1};
        if (is_top_or_bottom(s0)) {
            start.order_key = a;
            // For equal turns left of the centre, incoming ends sort before outgoing ones; right
            // of it, outgoing ones come first. On left and right sides turn_key keeps its shared
            // initial value, so ties pass on to far_key.
            start.turn_key = a < cu.x ? 1.0f : 0.0f;
            start.far_key = far_start.y;
        } else {
            // Ends that leave sideways sort by how far out they turn, the furthest getting the
            // topmost slot: on the right side, turns at x 200 and 150 give keys -200 and -150.
            start.order_key = first == Orientation::Horizontal ? (s0 == BoxSide::Right ? -a : a) : far_start.y;
            start.far_key = far_start.x;
        }
        scratch.groups[group_key(u, s0)].push_back(start);

        TerminalEntry end{edge_id, 0.0f, 0.5f, 0.0f, 0};
        if (is_top_or_bottom(s1)) {
            end.order_key = b;
            end.turn_key = b < ct.x ? 0.0f : 1.0f;
            end.far_key = far_end.y;
        } else {
            end.order_key = final_leg == Orientation::Horizontal ? (s1 == BoxSide::Right ? -b : b) : far_end.y;
            end.far_key = far_end.x;
        }
        scratch.groups[group_key(t, s1)].push_back(end);
    }
}

// Tests both legs of the corner a, k, b against all boxes except the one the end is attached to.
bool jog_blocked(const NodeBoxMap& boxes, std::uint32_t own, glm::vec2 a, glm::vec2 k, glm::vec2 b) noexcept {
    for (const auto& [id, box] : boxes) {
        if (id == own) continue;
        if (segment_blocks_box(a, k, box) || segment_blocks_box(k, b, box)) return true;
    }
    return false;
}

// Moves one end to its slot along the side. Without tidy, or with two points, nothing else
// changes; otherwise the neighbouring point is shifted too or a corner is added, so that the leg
// at the box keeps its direction.
void move_end(std::vector<glm::vec2>& route, const TerminalEntry& entry, bool along_x, float slot, bool tidy,
              const NodeBoxMap& boxes, std::uint32_t own) {
    const std::size_t n = route.size();
    const std::size_t end_index = entry.at_start ? 0 : n - 1;
    auto coord = [along_x](glm::vec2& p) -> float& { return along_x ? p.x : p.y; };
    const float delta = slot - coord(route[end_index]);
    coord(route[end_index]) = slot;
    if (!tidy || n == 2) return;
    const std::size_t q1 = entry.at_start ? 1 : n - 2;
    // Shifting the only inner point may slant the other leg; square_three_point repairs that
    // afterwards.
    if (n == 3) {
        coord(route[q1]) += delta;
        return;
    }
    const std::size_t q2 = entry.at_start ? 2 : n - 3;
    const float c1 = coord(route[q1]);
    // If the next leg already runs along the side, sliding q1 just lengthens or shortens it. A
    // move within the tolerance is not worth a corner either.
    if (std::fabs(c1 - coord(route[q2])) > kAlign || std::fabs(slot - c1) <= kAlign) {
        coord(route[q1]) += delta;
        return;
    }
    // Here the route runs straight on past q1, so shifting q1 would slant the next leg. With end
    // (50,40), q1 (50,60) and slot 70, k is (70,60), and the route steps sideways at y 60 before
    // going on.
    const glm::vec2 k = along_x ? glm::vec2{slot, route[q1].y} : glm::vec2{route[q1].x, slot};
    if (jog_blocked(boxes, own, route[end_index], k, route[q1])) {
        coord(route[q1]) += delta;
        return;
    }
    if (entry.at_start) {
        route.insert(route.begin() + 1, k);
    } else {
        route.insert(route.end() - 1, k);
    }
}

void spread_groups(LayoutResult& geometry, bool tidy, Scratch& scratch) {
    for (auto& [key, entries] : scratch.groups) {
        // A lone end stays where it was routed. This also passes over the emptied groups left from
        // earlier calls.
        if (entries.size() < 2) continue;
        const std::uint32_t node = static_cast<std::uint32_t>(key / 4);
        const BoxSide side = static_cast<BoxSide>(key % 4);
        const auto box_it = geometry.nodes.find(node);
        if (box_it == geometry.nodes.end()) continue;
        const NodeBox box = box_it->second;
        sort_entries(entries);
        const bool along_x = is_top_or_bottom(side);
        const float origin = along_x ? box.x : box.y;
        const float length = along_x ? box.width : box.height;
        const float count = static_cast<float>(entries.size() + 1);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TerminalEntry& entry = entries[i];
            // Skipped after its index is used up, so the slot of an unmoved end stays reserved.
            if (scratch.skip.contains(entry.edge_id)) continue;
            const auto route = geometry.edge_routes.find(entry.edge_id);
            if (route == geometry.edge_routes.end() || route->second.empty()) continue;
            // Dividing by one more than the number of ends keeps them off the corners: two ends on
            // a side from 100 with length 90 land at 130 and 160.
            const float slot = origin + length * static_cast<float>(i + 1) / count;
            move_end(route->second, entry, along_x, slot, tidy, geometry.nodes, node);
        }
    }
}

bool aligned(float a, float b) noexcept { return std::fabs(a - b) <= kAlign; }

// Expects exactly three points and leaves four whenever a leg is diagonal; a route with two
// straight legs is unchanged.
void square_three_point(std::vector<glm::vec2>& r) {
    const glm::vec2 p0 = r[0], p1 = r[1], p2 = r[2];
    const bool first_diagonal = !aligned(p1.x, p0.x) && !aligned(p1.y, p0.y);
    const bool second_diagonal = !aligned(p2.x, p1.x) && !aligned(p2.y, p1.y);
    if (first_diagonal) {
        if (second_diagonal) {
            // With both legs slanted the middle point is dropped for a step halfway across the
            // shorter extent: (0,0) to (100,40) goes through (0,20) and (100,20).
            if (std::fabs(p0.x - p2.x) > std::fabs(p0.y - p2.y)) {
                const float ym = (p0.y + p2.y) * 0.5f;
                r = {p0, {p0.x, ym}, {p2.x, ym}, p2};
            } else {
                const float xm = (p0.x + p2.x) * 0.5f;
                r = {p0, {xm, p0.y}, {xm, p2.y}, p2};
            }
        } else if (aligned(p2.y, p1.y)) {
            // The new corner makes the first leg meet p1 at a right angle to the straight second
            // leg.
            r.insert(r.begin() + 1, glm::vec2{p0.x, p1.y});
        } else {
            r.insert(r.begin() + 1, glm::vec2{p1.x, p0.y});
        }
    } else if (second_diagonal) {
        // Prolongs the straight first leg until it lines up with p2, then turns once.
        const glm::vec2 bend = aligned(p1.y, p0.y) ? glm::vec2{p2.x, p1.y} : glm::vec2{p1.x, p2.y};
        r.insert(r.begin() + 2, bend);
    }
}

// Straightens a slanted middle leg between two parallel outer legs by moving both bends to their
// mean: (0,0), (40,0), (60,30), (100,30) gets its bends at x 50.
void square_four_point(std::vector<glm::vec2>& r) {
    if (aligned(r[0].y, r[1].y) && aligned(r[2].y, r[3].y) && !aligned(r[1].x, r[2].x) && !aligned(r[1].y, r[2].y)) {
        const float x = (r[1].x + r[2].x) * 0.5f;
        r[1].x = x;
        r[2].x = x;
    } else if (aligned(r[0].x, r[1].x) && aligned(r[2].x, r[3].x) && !aligned(r[1].x, r[2].x) &&
               !aligned(r[1].y, r[2].y)) {
        const float y = (r[1].y + r[2].y) * 0.5f;
        r[1].y = y;
        r[2].y = y;
    }
}

}  // namespace

void spread_terminals(LayoutResult& geometry, const EdgeEndMap& ends, bool tidy, const NodeIdSet* affected) {
    Scratch& scratch = thread_scratch();
    if (scratch.groups.size() > kStaleGroupLimit) scratch.groups.clear();
    // Clearing the vectors but keeping the map lets later calls reuse their memory.
    for (auto& [key, entries] : scratch.groups) entries.clear();
    scratch.skip.clear();

    collect_entries(geometry, ends, affected, scratch);
    spread_groups(geometry, tidy, scratch);
    if (!tidy) return;

    // The skip set is filled only when affected is given; a full run passes null.
    orthogonalize_straight_routes(geometry, ends, affected ? &scratch.skip : nullptr);
    for (auto& [edge_id, route] : geometry.edge_routes) {
        if (route.size() == 3 && !scratch.skip.contains(edge_id)) square_three_point(route);
    }
    // A separate pass after the one above, so that routes it has just grown from three points to
    // four are covered too.
    for (auto& [edge_id, route] : geometry.edge_routes) {
        if (route.size() == 4 && !scratch.skip.contains(edge_id)) square_four_point(route);
    }
}

}  // namespace diagram::layout
