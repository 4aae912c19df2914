#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "lumaret/router/approach_guard.hpp"
#include "lumaret/router/lattice.hpp"
#include "lumaret/router/scene.hpp"

// The cheapest orthogonal route over a search space from an edge's source
// tip to its target tip: length and bends weighed, under an expansion budget.
namespace lumaret::router {

enum class FailureReason : std::uint8_t { none = 0, no_tips = 1, tips_coincide = 2, no_route = 3, cap_reached = 4 };

// Any other value prints "none".
std::string_view failure_reason_name(FailureReason reason);

struct SearchRequest {
    std::span<const Point> sources;
    std::span<const Point> targets;
    ApproachGuard guard;
    float length_weight = 1.0f;
    float bend_weight = 150.0f;
    float soft_bend_cost = 131.25f;  // a turn right at the start, or into the target across its axis
    // The most expansions; 0 stands for the space's state count (three a node).
    std::uint64_t budget = 0;
};

struct SearchResult {
    std::vector<Point> path;  // empty on failure
    FailureReason reason = FailureReason::none;
    std::uint64_t expansions = 0;
};

// The goal box and the segment a route arrives on.
struct GoalRecord {
    Point min_corner;
    Point max_corner;
    Point target_dir;
    std::array<float, 2> x_range{};
    std::array<float, 2> y_range{};
};

// The segment runs along the box's longer extent (along x when square).
GoalRecord make_goal(Point a, Point b, Point target_dir);

// Manhattan distance from p to the box spanned by the two corners.
inline float box_distance(Point p, Point a, Point b) {
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const float cx = p.x < x0 ? x0 : (p.x > x1 ? x1 : p.x);
    const float cy = p.y < y0 ? y0 : (p.y > y1 ? y1 : p.y);
    return std::fabs(p.x - cx) + std::fabs(p.y - cy);
}

// Uncached bend estimate.
float bend_estimate(const GoalRecord& goal, AxisClass arrived_along, Point p);

namespace detail {

inline constexpr float kRangeEpsilon = 0.0001f;

// Position code of v against the goal range lo..hi.
inline std::uint32_t range_code(float lo, float hi, float v) {
    constexpr float kEpsilon = kRangeEpsilon;
    std::uint32_t code = 0;
    if (hi > v + kEpsilon) code |= 1;
    if (lo < v - kEpsilon) code |= 2;
    if (lo - kEpsilon <= v && v <= hi + kEpsilon) code |= 4;
    if (!(hi - lo < kEpsilon && std::fabs(v - lo) < kEpsilon)) code |= 8;
    return code;
}

// range_code for one range, its rounded sums turned into plain bounds on v
// once: every test in it is monotone in v. A range that is not finite is
// coded directly.
class RangeCoder {
public:
    RangeCoder() = default;
    RangeCoder(float lo, float hi);
    std::uint32_t code(float v) const {
        if (direct_) return range_code(lo_, hi_, v);
        std::uint32_t code = 0;
        if (v < below_hi_) code |= 1;
        if (v >= above_lo_) code |= 2;
        if (inside_lo_ <= v && v <= inside_hi_) code |= 4;
        if (!(narrow_ && on_lo_ <= v && v < past_lo_)) code |= 8;
        return code;
    }
    // False for a range coded directly. Otherwise, for ascending values,
    // the indices past which the code may change: code() is the same for
    // all values between two of them.
    bool changes(std::span<const float> ascending, std::array<std::size_t, 6>& at) const;

private:
    float lo_ = 0.0f, hi_ = 0.0f;
    float below_hi_ = 0.0f;   // least v with v + e >= hi
    float above_lo_ = 0.0f;   // least v with v - e > lo
    float inside_lo_ = 0.0f;  // lo - e
    float inside_hi_ = 0.0f;  // hi + e
    float on_lo_ = 0.0f;      // least v with v - lo > -e
    float past_lo_ = 0.0f;    // least v with v - lo >= e
    bool narrow_ = false;     // hi - lo < e
    bool direct_ = true;
};

}  // namespace detail

// A lower estimate of the bends still needed to reach the goal, cached by
// the point's position class relative to the goal.
class GoalEstimator {
public:
    static constexpr std::size_t kKeys = 1536;

    void reset(const GoalRecord& goal);
    const GoalRecord& goal() const { return goal_; }
    // The axis the route arrived at the point along.
    float estimate(AxisClass arrived_along, Point p) {
        return estimate_at(arrived_along, p, box_distance(p, goal_.min_corner, goal_.max_corner));
    }
    // With the point's distance to the goal box already at hand.
    float estimate_at(AxisClass arrived_along, Point p, float goal_distance) {
        return estimate_coded(arrived_along, x_code(p.x), y_code(p.y), goal_distance, p);
    }
    const detail::RangeCoder& x_coder() const { return x_coder_; }
    const detail::RangeCoder& y_coder() const { return y_coder_; }
    // The point's position codes, which depend on one coordinate each.
    std::uint32_t x_code(float x) const { return x_coder_.code(x); }
    std::uint32_t y_code(float y) const { return y_coder_.code(y); }
    // With the point's codes and its distance to the goal box at hand.
    float estimate_coded(AxisClass arrived_along, std::uint32_t xcode, std::uint32_t ycode, float goal_distance,
                         Point p) {
        const std::uint32_t inside = goal_distance <= 0.0f ? 1 : 0;
        const auto axis = std::min<std::uint32_t>(static_cast<std::uint32_t>(arrived_along), 2);
        const std::uint32_t key = ycode + 16 * xcode + 256 * inside + 512 * axis;
        if (stamps_[key] != generation_) {
            cache_[key] = bend_estimate(goal_, arrived_along, p);
            stamps_[key] = generation_;
        }
        return cache_[key];
    }

private:
    GoalRecord goal_;
    detail::RangeCoder x_coder_;
    detail::RangeCoder y_coder_;
    std::array<float, kKeys> cache_{};
    std::array<std::uint32_t, kKeys> stamps_{};
    std::uint32_t generation_ = 0;
};

// f's order-preserving bits above the state: the least key holds the least
// f, then the least state.
struct OpenEntry {
    std::uint64_t key = 0;
    float g = 0.0f;

    std::uint32_t state() const { return static_cast<std::uint32_t>(key); }
};

// Pops the least key first. Most pops share their f with the one before,
// so the entries of the current f (the level) wait in a heap ordered by
// state alone, but for the least of them when it came after the heap's
// least: most often the state pushed last, which is the next popped.
// Higher f go to the bucket of their highest bit that differs from the
// level's and move down when the level is used up; the few lower
// ones (the bend estimate may drop along a route) wait in a heap of their
// own, which always empties first.
class OpenList {
public:
    bool empty() const { return !has_front_ && level_heap_.empty() && bucket_mask_ == 0 && below_.empty(); }
    void clear();
    [[gnu::always_inline]] void push(OpenEntry e) {
        const std::uint32_t f = static_cast<std::uint32_t>(e.key >> 32);
        if (f == level_) {
            push_level({e.state(), e.g});
        } else if (f < level_) {
            push_below(e);
        } else {
            const std::size_t b = bucket_of(f, level_);
            buckets_[b].push_back(e);
            bucket_mask_ |= std::uint32_t{1} << (b - 1);
        }
    }
    // False on an empty list.
    [[gnu::always_inline]] bool pop(OpenEntry& out) {
        if (!below_.empty()) {
            out = pop_below();
            return true;
        }
        if (!has_front_ && level_heap_.empty()) {
            if (bucket_mask_ == 0) return false;
            next_level();
        }
        if (has_front_) {
            has_front_ = false;
            out = {std::uint64_t{level_} << 32 | front_.state, front_.g};
            return true;
        }
        out = pop_level();
        return true;
    }

private:
    struct LevelEntry {
        std::uint32_t state;
        float g;
    };
    static constexpr int kBuckets = 33;
    static std::size_t bucket_of(std::uint32_t f, std::uint32_t level) {
        return static_cast<std::size_t>(32 - std::countl_zero(f ^ level));
    }
    void next_level();
    void push_below(OpenEntry e);
    OpenEntry pop_below();
    [[gnu::always_inline]] void push_level(LevelEntry e) {
        if (has_front_) {
            if (e.state < front_.state) std::swap(e, front_);
        } else if (level_heap_.empty() || e.state < level_heap_.front().state) {
            front_ = e;
            has_front_ = true;
            return;
        }
        push_heap(e);
    }
    void push_heap(LevelEntry e) {
        const std::size_t i = level_heap_.size();
        level_heap_.push_back(e);
        lift(level_heap_.data(), i, e);
    }
    // Moves e up from the hole at i to its place in the heap h.
    [[gnu::always_inline]] static void lift(LevelEntry* h, std::size_t i, LevelEntry e) {
        while (i > 0) {
            const std::size_t parent = (i - 1) / 2;
            if (h[parent].state <= e.state) break;
            h[i] = h[parent];
            i = parent;
        }
        h[i] = e;
    }
    OpenEntry pop_level() {
        LevelEntry* const h = level_heap_.data();
        const LevelEntry top = h[0];
        const LevelEntry last = h[level_heap_.size() - 1];
        level_heap_.pop_back();
        const std::size_t n = level_heap_.size();
        if (n != 0) {
            // Sink the hole to a leaf, then lift the last entry from there.
            std::size_t i = 0;
            for (std::size_t child = 1; child < n; child = 2 * i + 1) {
                if (child + 1 < n && h[child + 1].state < h[child].state) ++child;
                h[i] = h[child];
                i = child;
            }
            lift(h, i, last);
        }
        return {std::uint64_t{level_} << 32 | top.state, top.g};
    }

    std::array<std::vector<OpenEntry>, kBuckets> buckets_;  // [0] unused
    std::uint32_t bucket_mask_ = 0;  // bit i - 1: bucket i holds entries
    std::uint32_t level_ = 0;        // f's bits of the level
    LevelEntry front_{};    // the level's least entry, none in the heap below it
    bool has_front_ = false;
    std::vector<LevelEntry> level_heap_;  // min-heap by state
    std::vector<OpenEntry> below_;        // min-heap of the keys under the level
};

// Kept across the searches of one pass; generation stamps stand for clearing.
struct SearchState {
    float g = 0.0f;
    std::int32_t came_from = 0;
    std::uint32_t stamp = 0;  // the state is reached in the search of this generation
};

// A state of a lattice search: the parent is the state's step back, so
// cost and stamp fit in eight bytes.
struct LatticeState {
    float g = 0.0f;
    std::uint32_t tag = 0;  // generation << 4 | parent code (see astar.cpp)
};

// The last generation a lattice state's tag can hold.
inline constexpr std::uint32_t kLatticeGenerationLimit = 0x0fffffffu;

void* map_zeroed(std::size_t bytes);
void unmap_zeroed(void* p, std::size_t bytes);

// Zero-filled on allocation by the system, so only the pages a search
// touches are ever backed by memory.
template <typename State>
class StateArray {
public:
    StateArray() = default;
    StateArray(const StateArray&) = delete;
    StateArray& operator=(const StateArray&) = delete;
    ~StateArray() { release(); }

    std::size_t size() const { return size_; }
    // Drops the contents when the size changes.
    void resize(std::size_t n) {
        release();
        if (n == 0) return;
        data_ = static_cast<State*>(map_zeroed(n * sizeof(State)));
        size_ = n;
    }
    State* data() { return data_; }
    State* begin() { return data_; }
    State* end() { return data_ + size_; }

private:
    void release() {
        if (data_) unmap_zeroed(data_, size_ * sizeof(State));
        data_ = nullptr;
        size_ = 0;
    }

    State* data_ = nullptr;
    std::size_t size_ = 0;
};

// A column's or a row's share of a lattice search's step costs and
// heuristic at one goal.
struct AxisTerm {
    float line = 0.0f;      // the line's coordinate
    float distance = 0.0f;  // to the goal box along this axis
    float step = 0.0f;      // the length weight times the gap to the next line
    std::uint16_t key = 0;  // the line's share of the index into the estimate table
    std::uint8_t guard = 0;  // the approach guard's bits of the line
};

// The terms of one axis's lines, and what their goal-free parts (line,
// step) were last computed from, so a search on the same lines keeps them.
struct AxisTerms {
    std::vector<AxisTerm> terms;
    std::vector<float> lines;
    float length_weight = 0.0f;
    bool usable = false;  // finite lines, each pair more than a step tolerance apart
    std::size_t guard_from = 0;  // the lines whose guard bits may be set
    std::size_t guard_to = 0;
};

struct SearchScratch {
    // By class × 1024 + the keys of a column and a row: the bend weight times
    // the goal estimate, NaN until needed.
    static constexpr std::size_t kEstimateSlots = 3 * 1024;

    StateArray<SearchState> states;  // three per node, side by side: one cache line per visit
    std::uint32_t generation = 0;
    StateArray<LatticeState> lattice_states;  // the same for a lattice, smaller
    std::uint32_t lattice_generation = 0;
    std::vector<std::uint32_t> target_nodes;
    OpenList open_list;
    GoalEstimator estimator;
    AxisTerms columns;  // of a lattice search
    AxisTerms rows;
    std::array<float, kEstimateSlots> estimates{};
};

SearchResult astar_search(const SearchSpace& space, const SearchRequest& request, SearchScratch& scratch);

}  // namespace lumaret::router
