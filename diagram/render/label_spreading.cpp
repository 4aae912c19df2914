/*
 * Pushes overlapping edge labels apart, and away from obstacles, by repeated small moves along or
 * across each label's edge. spread_labels_into does the work in a caller-owned scratch: results
 * stays parallel to the input slots, work lists the labels that may move, and best keeps the
 * positions of the pass with the least total overlap. spread_labels and place_edge_labels wrap it
 * for single use, while the two hash functions condense the same inputs into a key. The remaining
 * functions convert node rectangles into obstacles and results into lookup tables.
 */
#include "diagram/render/label_spreading.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace diagram::render {

namespace {

constexpr float kEpsilon = 0.0001f;

// Sizes are half extents, and the gap widens the required distance. With x at 0 and 30, halves 20
// and 15 and a gap of 4, ox is 39 - 30 = 9. The result is the smaller of the two axis overlaps,
// since clearing one axis is enough. Both outputs are written even when there is no overlap.
float overlap_measure(glm::vec2 a, glm::vec2 a_half, glm::vec2 b, glm::vec2 b_half, float gap, float* ox_out = nullptr,
                      float* oy_out = nullptr) {
    const float ox = a_half.x + b_half.x + gap - std::fabs(a.x - b.x);
    const float oy = a_half.y + b_half.y + gap - std::fabs(a.y - b.y);
    if (ox_out) *ox_out = ox;
    if (oy_out) *oy_out = oy;
    return ox > 0.0f && oy > 0.0f ? std::min(ox, oy) : 0.0f;
}

// Scores the current positions. Labels count against each other only within one group, but against
// obstacles whatever their group. Fixed labels are not in the work list and add nothing.
float total_overlap(const LabelSpreadScratch& s, const LabelObstacle* obstacles, std::size_t obstacle_count, float gap) {
    float total = 0.0f;
    for (std::size_t i = 0; i < s.work.size(); ++i) {
        const SpreadLabel& a = s.results[s.work[i].index];
        for (std::size_t j = i + 1; j < s.work.size(); ++j) {
            if (s.work[j].group != s.work[i].group) continue;
            const SpreadLabel& b = s.results[s.work[j].index];
            total += overlap_measure(a.position, a.size, b.position, b.size, gap);
        }
        for (std::size_t o = 0; o < obstacle_count; ++o)
            total += overlap_measure(a.position, a.size, obstacles[o].centre, obstacles[o].half, gap);
    }
    return total;
}

struct Hasher {
    std::uint64_t h = 14695981039346656037ull;
    void word(std::uint64_t w) {
        h ^= w;
        h *= 1099511628211ull;
    }
    // Hashing the bit pattern makes 0.0 and -0.0 different inputs.
    void f(float v) { word(std::bit_cast<std::uint32_t>(v)); }
    void i(std::int32_t v) { word(static_cast<std::uint32_t>(v)); }
};

}  // namespace

// Finds the shortest permitted move that clears the overlap on one axis. The label may shift
// across its edge without limit, or along it within the room that is left. The result stays
// invalid when neither direction has a usable component on that axis.
MoveOption SpreadWork::move_option(glm::vec2 own, glm::vec2 other, int axis, bool tie_forward, float overlap) const {
    MoveOption result;
    const float delta = own[axis] - other[axis];
    const bool tie = std::fabs(delta) <= kEpsilon;
    if (std::fabs(normal[axis]) > kEpsilon) {
        // When the centres coincide on this axis there is no side to flee to, so the caller
        // chooses. A pair passes true for one label and false for the other, which sends labels
        // with the same normal opposite ways.
        const bool plus = tie ? tie_forward : normal[axis] * delta > 0.0f;
        // A slanted direction must travel further to gain the same distance on the axis: an
        // overlap of 9 with a component of 0.6 needs a move of 15.
        result.amount = overlap / std::fabs(normal[axis]);
        result.valid = true;
        result.direction = plus ? normal : -normal;
    }
    if (room_before + room_after > kEpsilon && std::fabs(tangent[axis]) > kEpsilon) {
        // Room is counted from the anchor, so the distance already slid must be taken into
        // account. With room_before 10, room_after 30 and t = 12, 18 remain forwards and 22
        // backwards.
        const float t = glm::dot(own - anchor, tangent);
        const bool forward = tie ? tie_forward : tangent[axis] * delta > 0.0f;
        const float room = forward ? room_after - t : room_before + t;
        const float amount = overlap / std::fabs(tangent[axis]);
        // Sliding along the edge replaces the sideways move only if it fits completely and is
        // strictly shorter.
        if (amount <= room && (!result.valid || amount < result.amount)) {
            result.amount = amount;
            result.valid = true;
            result.direction = forward ? tangent : -tangent;
        }
    }
    return result;
}

// Results get filled before the early exits, so a caller finds one entry per slot, at its anchor,
// even when spreading is off or every label is fixed. The scratch vectors are cleared and reused,
// which saves allocations between calls.
void spread_labels_into(const EdgeLabelSlot* slots, std::size_t count, const LabelObstacle* obstacles,
                        std::size_t obstacle_count, const LabelSpreadOptions& options, LabelSpreadScratch& s,
                        LabelSpreadStats* stats) {
    s.results.clear();
    s.work.clear();
    s.best.clear();
    s.results.reserve(count);
    for (std::size_t i = 0; i < count; ++i) s.results.push_back({slots[i].edge_id, slots[i].anchor, slots[i].size, 0});
    if (stats) *stats = {};
    if (!options.enabled || options.max_iterations < 1 || count == 0) return;

    for (std::size_t i = 0; i < count; ++i) {
        const EdgeLabelSlot& slot = slots[i];
        if (slot.fixed) continue;
        SpreadWork w;
        w.index = i;
        const glm::vec2 d = slot.direction;
        const float l2 = glm::dot(d, d);
        // An edge without a usable direction gets a fixed pair of axes, as normalizing would
        // divide by nearly zero. The normal is the same quarter turn of the tangent as in the
        // other branch.
        if (l2 < 0.000001f) {
            w.tangent = {-1.0f, 0.0f};
            w.normal = {0.0f, -1.0f};
        } else {
            const float l = std::sqrt(l2);
            w.tangent = d / l;
            w.normal = glm::vec2(-d.y, d.x) / l;
        }
        w.anchor = slot.anchor;
        w.room_before = slot.room_before;
        w.room_after = slot.room_after;
        w.group = slot.group;
        s.work.push_back(w);
    }
    if (s.work.empty()) return;
    // Moves take effect at once, so the order of pairs influences the outcome. Sorting by edge id
    // makes it independent of slot order, except among slots sharing an id, which keep theirs.
    std::stable_sort(s.work.begin(), s.work.end(), [&](const SpreadWork& a, const SpreadWork& b) {
        return s.results[a.index].edge_id < s.results[b.index].edge_id;
    });

    float best_total = total_overlap(s, obstacles, obstacle_count, options.gap);
    bool improved = false;
    int iterations = 0;
    while (iterations < options.max_iterations) {
        ++iterations;
        float largest = 0.0f;
        for (std::size_t i = 0; i < s.work.size(); ++i) {
            const SpreadWork& ws = s.work[i];
            SpreadLabel& a = s.results[ws.index];
            for (std::size_t j = i + 1; j < s.work.size(); ++j) {
                const SpreadWork& wp = s.work[j];
                if (wp.group != ws.group) continue;
                SpreadLabel& b = s.results[wp.index];
                float ox = 0.0f, oy = 0.0f;
                if (overlap_measure(a.position, a.size, b.position, b.size, options.gap, &ox, &oy) <= 0.0f) continue;
                struct AxisMove {
                    bool usable = false;
                    float total = std::numeric_limits<float>::infinity();
                    glm::vec2 move_a{0.0f}, move_b{0.0f};
                    float amount_a = 0.0f, amount_b = 0.0f;
                } axes[2];
                for (int axis = 0; axis < 2; ++axis) {
                    const float o = axis == 0 ? ox : oy;
                    const MoveOption ma = ws.move_option(a.position, b.position, axis, true, o);
                    const MoveOption mb = wp.move_option(b.position, a.position, axis, false, o);
                    AxisMove& m = axes[axis];
                    // When both can move, each covers half of its own distance: an overlap of 9
                    // with two axis-parallel normals moves each label by 4.5. If only one can
                    // move, it covers the whole distance.
                    if (ma.valid && mb.valid) {
                        m.amount_a = ma.amount / 2.0f;
                        m.amount_b = mb.amount / 2.0f;
                    } else if (ma.valid) {
                        m.amount_a = ma.amount;
                    } else if (mb.valid) {
                        m.amount_b = mb.amount;
                    } else {
                        // The axis keeps its infinite total, so the comparison below cannot prefer
                        // it.
                        continue;
                    }
                    m.usable = true;
                    m.move_a = ma.direction * m.amount_a;
                    m.move_b = mb.direction * m.amount_b;
                    m.total = m.amount_a + m.amount_b;
                }
                const AxisMove* chosen = nullptr;
                // Vertical separation must be strictly cheaper; on a tie the labels part
                // horizontally.
                if (axes[1].usable && axes[1].total < axes[0].total) chosen = &axes[1];
                else if (axes[0].usable) chosen = &axes[0];
                if (!chosen) continue;
                // Later pairs in the same pass already see the new positions.
                a.position += chosen->move_a;
                b.position += chosen->move_b;
                largest = std::max({largest, chosen->amount_a, chosen->amount_b});
            }
            for (std::size_t o = 0; o < obstacle_count; ++o) {
                float ox = 0.0f, oy = 0.0f;
                if (overlap_measure(a.position, a.size, obstacles[o].centre, obstacles[o].half, options.gap, &ox, &oy) <=
                    0.0f)
                    continue;
                // Obstacles do not give way, so the label takes the full move itself.
                const MoveOption mx = ws.move_option(a.position, obstacles[o].centre, 0, true, ox);
                const MoveOption my = ws.move_option(a.position, obstacles[o].centre, 1, true, oy);
                const MoveOption* chosen = nullptr;
                if (my.valid && (!mx.valid || my.amount < mx.amount)) chosen = &my;
                else if (mx.valid) chosen = &mx;
                if (!chosen) continue;
                a.position += chosen->direction * chosen->amount;
                largest = std::max(largest, chosen->amount);
            }
        }
        const float total = total_overlap(s, obstacles, obstacle_count, options.gap);
        // A pass can make things worse by pushing a label into a third one, so positions are saved
        // only when the total drops below the best so far.
        if (total < best_total) {
            best_total = total;
            improved = true;
            s.best.resize(s.results.size());
            for (std::size_t k = 0; k < s.results.size(); ++k) s.best[k] = s.results[k].position;
        }
        // The pass limit is the other way out; labels that keep pushing each other back and forth
        // would not settle below the threshold.
        if (largest < options.convergence) break;
    }

    int moved = 0;
    for (std::size_t k = 0; k < s.results.size(); ++k) {
        SpreadLabel& r = s.results[k];
        // The best pass is restored, not the last. Without any improvement the labels go back to
        // their anchors, which also covers input that had no overlap to begin with.
        r.position = improved ? s.best[k] : slots[k].anchor;
        const glm::vec2 d = r.position - slots[k].anchor;
        r.moved = std::fabs(d.x) + std::fabs(d.y) > kEpsilon ? 1 : 0;
        moved += r.moved;
    }
    if (stats) *stats = {iterations, moved};
}

std::vector<SpreadLabel> spread_labels(const EdgeLabelSlot* slots, std::size_t count, const LabelObstacle* obstacles,
                                       std::size_t obstacle_count, const LabelSpreadOptions& options,
                                       LabelSpreadStats* stats) {
    LabelSpreadScratch scratch;
    spread_labels_into(slots, count, obstacles, obstacle_count, options, scratch, stats);
    // A member of a local is not moved implicitly on return; without std::move the vector would be
    // copied.
    return std::move(scratch.results);
}

namespace {

template <typename Id>
std::uint64_t inputs_hash(const EdgeLabelSlot* slots, std::size_t count, const LabelObstacle* obstacles,
                          std::size_t obstacle_count, const Id* edge_ids, std::size_t id_count, std::uint8_t enabled,
                          float gap, std::int32_t passes, float threshold) {
    Hasher h;
    // The counts go in first, so that a value passing from one list to the next changes the hash.
    // A new input that affects placement has to be added in this function, or differing inputs
    // would yield the same key. The order of the calls is part of the key too.
    h.word(count);
    h.word(obstacle_count);
    h.word(id_count);
    h.word(enabled);
    h.f(gap);
    h.i(passes);
    h.f(threshold);
    for (std::size_t i = 0; i < count; ++i) {
        const EdgeLabelSlot& s = slots[i];
        h.word(s.edge_id);
        h.f(s.anchor.x);
        h.f(s.anchor.y);
        h.f(s.size.x);
        h.f(s.size.y);
        h.f(s.direction.x);
        h.f(s.direction.y);
        h.f(s.weight);
        h.i(s.group);
        h.word(s.fixed);
        h.f(s.room_before);
        h.f(s.room_after);
    }
    for (std::size_t o = 0; o < obstacle_count; ++o) {
        h.f(obstacles[o].centre.x);
        h.f(obstacles[o].centre.y);
        h.f(obstacles[o].half.x);
        h.f(obstacles[o].half.y);
    }
    for (std::size_t i = 0; i < id_count; ++i) h.word(edge_ids[i]);
    return h.h;
}

}  // namespace

std::uint64_t label_spread_signature(const EdgeLabelSlot* slots, std::size_t count, const LabelObstacle* obstacles,
                                     std::size_t obstacle_count, const std::uint64_t* edge_ids, std::size_t id_count,
                                     const LabelSpreadOptions& options) {
    return inputs_hash(slots, count, obstacles, obstacle_count, edge_ids, id_count, options.enabled, options.gap,
                       options.max_iterations, options.convergence);
}

std::uint64_t label_placement_key(const EdgeLabelSlot* candidates, std::size_t count,
                                  const LabelObstacle* obstacles, std::size_t obstacle_count,
                                  const std::uint32_t* edge_ids, std::size_t id_count,
                                  const EdgeLabelPlacementOptions& options) {
    return inputs_hash(candidates, count, obstacles, obstacle_count, edge_ids, id_count, options.enabled, options.gap,
                       options.max_passes, options.stop_threshold);
}

std::vector<SpreadLabel> place_edge_labels(const EdgeLabelSlot* candidates, std::size_t count,
                                           const LabelObstacle* obstacles, std::size_t obstacle_count,
                                           const EdgeLabelPlacementOptions& options) {
    LabelSpreadOptions spread;
    spread.enabled = options.active() ? 1 : 0;
    spread.gap = options.gap;
    // A negative pass count becomes 0, which spread_labels_into treats as switched off; the labels
    // then come back at their anchors.
    spread.max_iterations = std::max(options.max_passes, 0);
    spread.convergence = options.stop_threshold;
    return spread_labels(candidates, count, obstacles, obstacle_count, spread, nullptr);
}

// The ids must run parallel to the results, with at least count entries. The stored sizes are the
// half extents used for spreading.
void store_placed_labels(const SpreadLabel* results, std::size_t count, const std::uint32_t* edge_ids,
                         PlacedEdgeLabels& out) {
    out.clear();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SpreadLabel& r = results[i];
        out.try_emplace(edge_ids[i], r.position.x, r.position.y, r.size.x, r.size.y);
    }
}

// Turns a corner with width and height into a centre with half extents: (10, 20, 40, 30) becomes
// centre (30, 35) and half (20, 15). Unknown ids are skipped, so positions in the output need not
// match those in ids.
void collect_node_boxes(const std::uint32_t* ids, std::size_t count,
                        const std::unordered_map<std::uint32_t, glm::vec4>& rects, std::vector<LabelObstacle>& out) {
    out.clear();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto it = rects.find(ids[i]);
        if (it == rects.end()) continue;
        const glm::vec2 half{it->second.z / 2.0f, it->second.w / 2.0f};
        out.push_back({glm::vec2(it->second.x, it->second.y) + half, half});
    }
}

// Without edge_ids the id stored in each result is the key. For a repeated id the first entry
// stays, because try_emplace does not overwrite.
void index_spread_labels(const SpreadLabel* results, std::size_t count, const std::uint64_t* edge_ids,
                         std::unordered_map<std::uint64_t, std::pair<glm::vec2, glm::vec2>>& out) {
    out.clear();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.try_emplace(edge_ids ? edge_ids[i] : results[i].edge_id, results[i].position, results[i].size);
}

}  // namespace diagram::render
