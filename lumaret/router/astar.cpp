#include "lumaret/router/astar.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include <sys/mman.h>

namespace lumaret::router {

namespace {

constexpr float kEpsilon = 0.0001f;
constexpr float kStepTolerance = 0.001f;
constexpr float kUnreached = std::numeric_limits<float>::max();

float coord(Point p, int axis) { return axis == 0 ? p.x : p.y; }

// Unsigned bits that order as the floats do; -0 and +0 are one value.
std::uint32_t ordered_bits(float f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f + 0.0f);
    // Negative: all bits flip; otherwise only the sign bit is set.
    return bits ^ (static_cast<std::uint32_t>(static_cast<std::int32_t>(bits) >> 31) | 0x80000000u);
}

OpenEntry open_entry(float f, float g, std::uint32_t state) {
    return {(std::uint64_t{ordered_bits(f)} << 32) | state, g};
}

void clear_stamp(std::uint32_t& stamp) { stamp = 0; }
void clear_stamp(SearchState& state) { state.stamp = 0; }

template <typename Stamps>
void advance(std::uint32_t& generation, Stamps& stamps) {
    if (generation == std::numeric_limits<std::uint32_t>::max()) {
        for (auto& s : stamps) clear_stamp(s);
        generation = 1;
    } else {
        ++generation;
    }
}

bool later_key(const OpenEntry& a, const OpenEntry& b) { return a.key > b.key; }

}  // namespace

void OpenList::clear() {
    for (auto& b : buckets_) b.clear();
    bucket_mask_ = 0;
    level_ = 0;
    has_front_ = false;
    level_heap_.clear();
    below_.clear();
}

void OpenList::push_below(OpenEntry e) {
    below_.push_back(e);
    std::push_heap(below_.begin(), below_.end(), later_key);
}

// The least f of the least bucket becomes the level; the bucket's entries
// move into the level's heap or down to lower buckets.
void OpenList::next_level() {
    const std::size_t from = static_cast<std::size_t>(std::countr_zero(bucket_mask_)) + 1;
    std::vector<OpenEntry>& src = buckets_[from];
    std::uint32_t least = static_cast<std::uint32_t>(src.front().key >> 32);
    for (const OpenEntry& e : src) least = std::min(least, static_cast<std::uint32_t>(e.key >> 32));
    level_ = least;
    bucket_mask_ &= ~(std::uint32_t{1} << (from - 1));
    for (const OpenEntry& e : src) {
        const std::uint32_t f = static_cast<std::uint32_t>(e.key >> 32);
        if (f == least) {
            push_level({e.state(), e.g});
            continue;
        }
        const std::size_t b = bucket_of(f, least);
        buckets_[b].push_back(e);
        bucket_mask_ |= std::uint32_t{1} << (b - 1);
    }
    src.clear();
}

OpenEntry OpenList::pop_below() {
    std::pop_heap(below_.begin(), below_.end(), later_key);
    const OpenEntry e = below_.back();
    below_.pop_back();
    return e;
}

std::string_view failure_reason_name(FailureReason reason) {
    switch (reason) {
        case FailureReason::none: return "none";
        case FailureReason::no_tips: return "no_tips";
        case FailureReason::tips_coincide: return "tips_coincide";
        case FailureReason::no_route: return "no_route";
        case FailureReason::cap_reached: return "cap_reached";
    }
    return "none";
}

GoalRecord make_goal(Point a, Point b, Point target_dir) {
    GoalRecord goal{a, b, target_dir, {}, {}};
    if (std::fabs(a.x - b.x) >= std::fabs(a.y - b.y)) {
        goal.x_range = {std::min(a.x, b.x), std::max(a.x, b.x)};
        goal.y_range = {a.y, a.y};
    } else {
        goal.x_range = {a.x, a.x};
        goal.y_range = {std::min(a.y, b.y), std::max(a.y, b.y)};
    }
    return goal;
}

float bend_estimate(const GoalRecord& goal, AxisClass arrived_along, Point p) {
    if (box_distance(p, goal.min_corner, goal.max_corner) <= 0.0f) return 0.0f;
    const std::array<float, 2> lo{goal.x_range[0], goal.y_range[0]};
    const std::array<float, 2> hi{goal.x_range[1], goal.y_range[1]};
    int target_axis = -1;
    float r = 0.0f;
    if (goal.target_dir.x != 0.0f) {
        target_axis = 0;
        r = goal.target_dir.x > 0.0f ? 1.0f : -1.0f;
    } else if (goal.target_dir.y != 0.0f) {
        target_axis = 1;
        r = goal.target_dir.y > 0.0f ? 1.0f : -1.0f;
    }
    float best = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 2; ++a) {
        const int cross = 1 - a;
        for (float j : {-1.0f, 1.0f}) {
            const bool ahead = j < 0 ? lo[a] < coord(p, a) - kEpsilon : hi[a] > coord(p, a) + kEpsilon;
            for (int c = 0; c < 2; ++c) {
                for (float s : {-1.0f, 1.0f}) {
                    float arrival = 0.0f;
                    if (target_axis >= 0) {
                        if (c != target_axis)
                            arrival = 0.875f;
                        else if (s == r)
                            continue;
                    }
                    float bends = 0.0f;
                    if (a != c) {
                        const float pc = coord(p, c);
                        const bool room = s < 0 ? pc - kEpsilon > lo[c] : pc + kEpsilon < hi[c];
                        bends = ahead && room ? 1.0f : 3.0f;
                    } else if (s == j) {
                        const float pc = coord(p, cross);
                        const bool in_line = lo[cross] - kEpsilon <= pc && pc <= hi[cross] + kEpsilon;
                        bends = ahead ? (in_line ? 0.0f : 2.0f) : 4.0f;
                    } else {
                        const bool on_point = hi[cross] - lo[cross] < kEpsilon &&
                                              std::fabs(coord(p, cross) - lo[cross]) < kEpsilon;
                        bends = on_point ? 4.0f : 2.0f;
                    }
                    // Axis a is x for 0 and y for 1.
                    const bool turns = arrived_along != AxisClass::none && a != static_cast<int>(arrived_along) - 1;
                    const float start_turn = turns ? 1.0f : 0.0f;
                    best = std::min(best, bends + start_turn + arrival);
                }
            }
        }
    }
    return std::isinf(best) ? 0.0f : best;
}

namespace detail {

namespace {

float float_of_ordered(std::uint32_t key) {
    return std::bit_cast<float>((key & 0x80000000u) != 0 ? key & 0x7fffffffu : ~key);
}

// The least float at which a predicate, false at -inf and true at +inf and
// monotone between, turns true.
template <typename Pred>
float least_true(Pred holds) {
    std::uint32_t lo = ordered_bits(-std::numeric_limits<float>::infinity());
    std::uint32_t hi = ordered_bits(std::numeric_limits<float>::infinity());
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (holds(float_of_ordered(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    return float_of_ordered(lo);
}

}  // namespace

RangeCoder::RangeCoder(float lo, float hi) : lo_(lo), hi_(hi) {
    direct_ = !std::isfinite(lo) || !std::isfinite(hi);
    if (direct_) return;
    constexpr float e = kRangeEpsilon;
    below_hi_ = least_true([&](float v) { return !(hi > v + e); });
    above_lo_ = least_true([&](float v) { return lo < v - e; });
    inside_lo_ = lo - e;
    inside_hi_ = hi + e;
    narrow_ = hi - lo < e;
    on_lo_ = least_true([&](float v) { return v - lo > -e; });
    past_lo_ = least_true([&](float v) { return !(v - lo < e); });
}

bool RangeCoder::changes(std::span<const float> ascending, std::array<std::size_t, 6>& at) const {
    if (direct_) return false;
    const auto first_at = [&](float bound) {
        return static_cast<std::size_t>(std::lower_bound(ascending.begin(), ascending.end(), bound) -
                                        ascending.begin());
    };
    const auto first_past = [&](float bound) {
        return static_cast<std::size_t>(std::upper_bound(ascending.begin(), ascending.end(), bound) -
                                        ascending.begin());
    };
    at = {first_at(below_hi_), first_at(above_lo_), first_at(inside_lo_),
          first_past(inside_hi_), first_at(on_lo_), first_at(past_lo_)};
    return true;
}

}  // namespace detail

void GoalEstimator::reset(const GoalRecord& goal) {
    goal_ = goal;
    x_coder_ = detail::RangeCoder(goal.x_range[0], goal.x_range[1]);
    y_coder_ = detail::RangeCoder(goal.y_range[0], goal.y_range[1]);
    advance(generation_, stamps_);
}

namespace {

struct VirtualView {
    const SearchSpace& space;

    std::uint64_t node_count() const { return space.node_count(); }
    Point node_position(std::uint32_t node) const { return space.node_position(node); }
    std::optional<std::uint32_t> locate_node(Point p) const { return space.locate_node(p); }
    std::uint32_t neighbours(std::uint32_t k, Neighbour (&out)[4]) const { return space.neighbours(k, out); }
};

// Cost, parent and stamp of every state, for any search space.
struct WideStates {
    SearchState* slot;
    std::uint32_t gen;

    bool reached(std::uint32_t s) const { return slot[s].stamp == gen; }
    float cost(std::uint32_t s) const { return reached(s) ? slot[s].g : kUnreached; }
    float g(std::uint32_t s) const { return slot[s].g; }
    void set_start(std::uint32_t s) { slot[s] = {0.0f, -1, gen}; }
    void set(std::uint32_t w, float cost, std::uint32_t u) { slot[w] = {cost, static_cast<std::int32_t>(u), gen}; }
    bool is_start(std::uint32_t s) const { return slot[s].came_from == -1; }
    std::int64_t parent(std::uint32_t s) const { return slot[s].came_from; }
    void prefetch(std::uint32_t node) const { __builtin_prefetch(slot + std::size_t{node} * 3); }
};

// The same for a lattice, whose neighbours are the next nodes of a row or
// column: the parent is kept as the step back and the class it had, code
// 3 × step + class (steps -1, +1, -ncols, +ncols), or kStartCode.
struct LatticeStates {
    static constexpr std::uint32_t kStartCode = 15;

    LatticeState* slot;
    std::uint32_t gen_tag;  // the generation in its place in a tag
    std::uint32_t ncols;

    bool reached(std::uint32_t s) const { return (slot[s].tag & ~15u) == gen_tag; }
    float cost(std::uint32_t s) const { return reached(s) ? slot[s].g : kUnreached; }
    float g(std::uint32_t s) const { return slot[s].g; }
    void set_start(std::uint32_t s) { slot[s] = {0.0f, gen_tag | kStartCode}; }
    void set_code(std::uint32_t w, float cost, std::uint32_t code) { slot[w] = {cost, gen_tag | code}; }
    bool is_start(std::uint32_t s) const { return (slot[s].tag & 15) == kStartCode; }
    std::uint32_t parent_code(std::uint32_t s) const { return slot[s].tag & 15; }
    std::int64_t parent(std::uint32_t s) const {
        const std::uint32_t code = slot[s].tag & 15;
        if (code == kStartCode) return -1;
        const std::int64_t node = s / 3;
        const std::int64_t steps[4] = {-1, 1, -std::int64_t{ncols}, std::int64_t{ncols}};
        return (node + steps[code / 3]) * 3 + code % 3;
    }
    void prefetch(std::uint32_t node) const { __builtin_prefetch(slot + std::size_t{node} * 3); }
};

// The request's target nodes, sorted and unique, into the scratch's list; a
// reason when the tips leave nothing to search.
template <typename Locate>
std::optional<FailureReason> gather_targets(Locate locate, const SearchRequest& request, SearchScratch& scratch) {
    std::vector<std::uint32_t>& targets = scratch.target_nodes;
    targets.clear();
    for (const Point& t : request.targets)
        if (const auto node = locate(t)) targets.push_back(*node);
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());

    const std::optional<std::uint32_t> first_source = locate(request.sources.front());
    if (!first_source || targets.empty()) return FailureReason::no_tips;
    if (request.sources.size() == 1 && targets.size() == 1 && targets.front() == *first_source)
        return FailureReason::tips_coincide;
    return std::nullopt;
}

// Membership among sorted target nodes.
struct TargetSet {
    explicit TargetSet(const std::vector<std::uint32_t>& targets)
        : begin(targets.data()), end(begin + targets.size()), lo(targets.front()), hi(targets.back()),
          few(targets.size() <= 8) {}
    bool contains(std::uint32_t node) const {
        if (node < lo || node > hi) return false;
        if (few) return std::find(begin, end, node) != end;
        return std::binary_search(begin, end, node);
    }
    const std::uint32_t* begin;
    const std::uint32_t* end;
    std::uint32_t lo;
    std::uint32_t hi;
    bool few;
};

// The bounding box of the target nodes.
template <typename Position>
std::pair<Point, Point> target_box(Position position, const std::vector<std::uint32_t>& targets) {
    Point lo = position(targets.front());
    Point hi = lo;
    for (std::uint32_t t : targets) {
        const Point q = position(t);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return {lo, hi};
}

struct SearchGoal {
    Point lo;  // bounding box of the target nodes
    Point hi;
    AxisClass source_class;
    AxisClass target_class;
};

// The goal of a search over the gathered target nodes: their box, with the
// scratch's estimator reset to it, and the classes of the two tip directions.
template <typename Position>
SearchGoal start_goal(Position position, const SearchRequest& request, SearchScratch& scratch) {
    const auto [lo, hi] = target_box(position, scratch.target_nodes);
    scratch.estimator.reset(make_goal(lo, hi, request.guard.target_dir));
    return {lo, hi, axis_class(request.guard.source_dir), axis_class(request.guard.target_dir)};
}

// The path from a start state to state u through the parents, simplified;
// at most states + 1 points, so a broken parent chain cannot loop.
template <typename Store, typename Position>
void trace_path(const Store& store, std::uint32_t u, std::size_t states, Position position, std::vector<Point>& path) {
    for (std::int64_t s = u; s >= 0 && path.size() <= states; s = store.parent(static_cast<std::uint32_t>(s)))
        path.push_back(position(static_cast<std::uint32_t>(s / 3)));
    std::reverse(path.begin(), path.end());
    simplify_polyline(path);
}

// Any search space, through its virtual calls.
SearchResult search(const VirtualView& space, const SearchRequest& request, SearchScratch& scratch) {
    SearchResult result;
    const std::uint64_t nodes = space.node_count();
    if (request.sources.empty() || request.targets.empty() || nodes == 0 ||
        nodes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) / 3) {
        result.reason = FailureReason::no_tips;
        return result;
    }

    if (const auto refused = gather_targets([&space](Point p) { return space.locate_node(p); }, request, scratch)) {
        result.reason = *refused;
        return result;
    }
    const TargetSet target_set(scratch.target_nodes);
    const auto is_target = [&target_set](std::uint32_t node) { return target_set.contains(node); };
    const SearchGoal goal =
        start_goal([&space](std::uint32_t node) { return space.node_position(node); }, request, scratch);
    const Point lo = goal.lo;
    const Point hi = goal.hi;
    GoalEstimator& estimator = scratch.estimator;
    // The axis classes as state numbers.
    const auto sc = static_cast<std::uint32_t>(goal.source_class);
    const auto tc = static_cast<std::uint32_t>(goal.target_class);

    const std::size_t states = static_cast<std::size_t>(nodes) * 3;
    if (scratch.states.size() != states) scratch.states.resize(states);
    advance(scratch.generation, scratch.states);
    WideStates store{scratch.states.data(), scratch.generation};
    OpenList& open_list = scratch.open_list;
    open_list.clear();
    const float length_weight = request.length_weight;
    const float bend_weight = request.bend_weight;
    const float soft_bend_cost = request.soft_bend_cost;
    const ApproachGuard& guard = request.guard;
    // Only a point inside the keep-out box can be blocked.
    const Box keep_out = guard.keep_out;
    const auto may_block = [&](Point p) {
        return p.x > keep_out.x0 && p.x < keep_out.x1 && p.y > keep_out.y0 && p.y < keep_out.y1;
    };

    const auto cost_of = [&](std::uint32_t s) { return store.cost(s); };
    const auto h = [&](std::uint32_t class_, Point p) {
        const float d = box_distance(p, lo, hi);
        return length_weight * d + bend_weight * estimator.estimate_at(static_cast<AxisClass>(class_), p, d);
    };
    const auto push = [&](OpenEntry e) { open_list.push(e); };

    for (const Point& source : request.sources) {
        const std::optional<std::uint32_t> s = space.locate_node(source);
        if (!s) continue;
        const std::uint32_t state = *s * 3 + sc;
        if (store.reached(state) && store.g(state) <= 0.0f) continue;
        store.set_start(state);
        push(open_entry(h(sc, space.node_position(*s)), 0.0f, state));
    }

    // Without a budget of its own a search stops after as many expansions as there are states.
    const std::uint64_t budget = request.budget > 0 ? request.budget : states;
    Neighbour around[4];
    OpenEntry top;
    while (open_list.pop(top)) {
        const std::uint32_t u = top.state();
        const float gu = top.g;
        if (gu > cost_of(u)) continue;
        if (result.expansions >= budget) {
            result.reason = FailureReason::cap_reached;
            return result;
        }
        ++result.expansions;

        const std::uint32_t node_u = u / 3;
        if (is_target(node_u)) {
            trace_path(store, u, states, [&space](std::uint32_t node) { return space.node_position(node); },
                       result.path);
            result.reason = FailureReason::none;
            return result;
        }

        const Point pu = space.node_position(node_u);
        const std::uint32_t class_u = u - node_u * 3;
        const bool start = store.is_start(u);
        const std::uint32_t count = space.neighbours(node_u, around);
        // The neighbours' states are far apart in a large lattice: fetch them all at once.
        for (std::uint32_t i = 0; i < count; ++i) store.prefetch(around[i].node_index);
        for (std::uint32_t i = 0; i < count; ++i) {
            const Neighbour& v = around[i];
            const Point step{v.position.x - pu.x, v.position.y - pu.y};
            if (start && guard.runs_backward(step)) continue;
            const bool target = is_target(v.node_index);
            if (target && guard.leaves_target(step)) continue;
            if (may_block(v.position) && guard.blocks(v.position)) continue;
            const std::uint32_t nc = std::fabs(step.y) < kStepTolerance ? 1 : 2;
            float turn = 0.0f;
            if (class_u != 0 && class_u != nc) turn = start ? soft_bend_cost : bend_weight;
            if (target && tc != 0 && nc != tc) turn += soft_bend_cost;
            const float cost = gu + length_weight * v.step_cost + turn;
            const std::uint32_t w = v.node_index * 3 + nc;
            if (cost < cost_of(w)) {
                store.set(w, cost, u);
                push(open_entry(cost + h(nc, v.position), cost, w));
            }
        }
    }
    result.reason = FailureReason::no_route;
    return result;
}


// By parent code × 3 + class: the links an expansion keeps when a step
// straight back to the parent's state can change nothing, which is when the
// parent had the class the state has now.
constexpr std::array<std::uint8_t, 48> kKeepLinks = [] {
    std::array<std::uint8_t, 48> keep{};
    for (std::uint32_t code = 0; code < 16; ++code) {
        for (std::uint32_t class_ = 0; class_ < 3; ++class_) {
            const bool back = code != LatticeStates::kStartCode && code % 3 == class_;
            keep[code * 3 + class_] = static_cast<std::uint8_t>(back ? ~(1u << (code / 3)) : 0xffu);
        }
    }
    return keep;
}();
constexpr std::array<std::uint8_t, 48> kAllLinks = [] {
    std::array<std::uint8_t, 48> keep{};
    keep.fill(0xff);
    return keep;
}();

// Node index to column and row without a hardware division: with m =
// floor((2^64 - 1) / n), the high half of m × (k + 1) is floor(k / n) for
// any 32-bit index k below 2^32 - 1 and any n, one included.
struct RowDivider {
    std::uint32_t ncols;
    std::uint64_t magic;

    explicit RowDivider(std::uint32_t n) : ncols(n), magic(n > 0 ? ~std::uint64_t{0} / n : 0) {}
    std::uint32_t row(std::uint32_t k) const {
        return static_cast<std::uint32_t>((static_cast<unsigned __int128>(magic) * (std::uint64_t{k} + 1)) >> 64);
    }
};

// Where an axis's position codes and its inside flag go in the index of
// the estimate table.
struct AxisKeys {
    std::uint16_t code_scale;
    std::uint16_t inside;
};
constexpr AxisKeys kColumnKeys{16, 256};
constexpr AxisKeys kRowKeys{1, 512};
constexpr std::size_t kClassSlots = 1024;

// The parts of a lattice search that depend on one coordinate: the line, the
// weighed gap to the next one, the distance to the goal's extent on that
// axis, the estimate table's key and the guard's bits. False when a line is
// not finite or two lines are closer than a step across.
template <typename GuardBits>
bool fill_axis_terms(AxisTerms& axis, const std::vector<float>& lines, float lo, float hi,
                     const detail::RangeCoder& coder, AxisKeys keys, float length_weight, float keep_lo,
                     float keep_hi, GuardBits guard_bits) {
    const std::size_t count = lines.size();
    const float* const v = lines.data();
    std::vector<AxisTerm>& out = axis.terms;
    // The line and the step hold for every search on the same lines, which
    // are compared bit for bit.
    const bool same_lines = axis.lines.size() == count && out.size() == count &&
                            std::bit_cast<std::uint32_t>(axis.length_weight) ==
                                std::bit_cast<std::uint32_t>(length_weight) &&
                            (count == 0 || std::memcmp(axis.lines.data(), v, count * sizeof(float)) == 0);
    if (!same_lines) {
        out.resize(count);
        bool usable = true;
        for (std::size_t i = 0; i < count; ++i) {
            usable &= std::isfinite(v[i]);
            const float gap = i + 1 < count ? std::fabs(v[i + 1] - v[i]) : 0.0f;
            usable &= i + 1 == count || !(gap < kStepTolerance);
            out[i] = {v[i], 0.0f, length_weight * gap, 0, 0};
        }
        axis.lines.assign(lines.begin(), lines.end());
        axis.length_weight = length_weight;
        axis.usable = usable;
        axis.guard_from = axis.guard_to = 0;
    }
    AxisTerm* const terms = out.data();
    const float a = std::min(lo, hi), b = std::max(lo, hi);
    // The lines ascend: below a the distance is a - v, past b it is v - b,
    // and the code changes only where the coder says it may.
    std::array<std::size_t, 6> changes{};
    if (!coder.changes(lines, changes)) {
        for (std::size_t i = 0; i < count; ++i)
            terms[i].key = static_cast<std::uint16_t>(keys.code_scale * coder.code(v[i]));
    } else {
        std::array<std::size_t, 8> cuts{};
        std::copy(changes.begin(), changes.end(), cuts.begin() + 1);
        cuts[7] = count;
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            if (cuts[k] == cuts[k + 1]) continue;
            const auto key = static_cast<std::uint16_t>(keys.code_scale * coder.code(v[cuts[k]]));
            for (std::size_t i = cuts[k]; i < cuts[k + 1]; ++i) terms[i].key = key;
        }
    }
    const std::size_t from_a = static_cast<std::size_t>(std::lower_bound(v, v + count, a) - v);
    const std::size_t past_b = static_cast<std::size_t>(std::upper_bound(v, v + count, b) - v);
    for (std::size_t i = 0; i < from_a; ++i) terms[i].distance = a - v[i];
    for (std::size_t i = from_a; i < past_b; ++i) {
        terms[i].distance = 0.0f;
        terms[i].key = static_cast<std::uint16_t>(terms[i].key + keys.inside);
    }
    for (std::size_t i = past_b; i < count; ++i) terms[i].distance = v[i] - b;
    // A point is blocked only strictly inside the guard's keep-out box: the
    // bits of the lines outside it cannot block and stay 0.
    for (std::size_t i = axis.guard_from; i < axis.guard_to; ++i) terms[i].guard = 0;
    axis.guard_from = static_cast<std::size_t>(std::upper_bound(v, v + count, keep_lo) - v);
    axis.guard_to = std::max(axis.guard_from, static_cast<std::size_t>(std::lower_bound(v, v + count, keep_hi) - v));
    for (std::size_t i = axis.guard_from; i < axis.guard_to; ++i) terms[i].guard = guard_bits(v[i]);
    return axis.usable;
}

// The search of a lattice read directly: positions from the line
// coordinates, neighbours from the link bits, the heuristic's axis parts
// from per-search tables. It expands the same states in the same order as
// the search through the virtual calls.
SearchResult search_lattice(const Lattice& lat, const SearchRequest& request, SearchScratch& scratch) {
    SearchResult result;
    const std::uint64_t nodes = lat.grid.size();
    if (request.sources.empty() || request.targets.empty() || nodes == 0 ||
        nodes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) / 3) {
        result.reason = FailureReason::no_tips;
        return result;
    }
    const float* const xs = lat.xs.data();
    const float* const ys = lat.ys.data();
    const std::uint32_t n = lat.ncols();
    const RowDivider divider(n);
    const auto position = [&](std::uint32_t node) {
        const std::uint32_t row = divider.row(node);
        return Point{xs[node - row * n], ys[row]};
    };

    if (const auto refused = gather_targets([&lat](Point p) { return lat.locate(p); }, request, scratch)) {
        result.reason = *refused;
        return result;
    }
    const TargetSet target_set(scratch.target_nodes);
    const auto is_target = [&target_set](std::uint32_t node) { return target_set.contains(node); };
    // No route reaches a target node without an open link: when no target
    // has one and no source starts on a target, the search would only learn
    // it by expanding every state it can reach.
    if (std::all_of(scratch.target_nodes.begin(), scratch.target_nodes.end(),
                    [&lat](std::uint32_t t) { return lat.links[t] == 0; }) &&
        std::none_of(request.sources.begin(), request.sources.end(), [&](Point source) {
            const std::optional<std::uint32_t> s = lat.locate(source);
            return s && is_target(*s);
        })) {
        result.reason = FailureReason::no_route;
        return result;
    }
    const SearchGoal goal = start_goal(position, request, scratch);
    const Point lo = goal.lo;
    const Point hi = goal.hi;
    GoalEstimator& estimator = scratch.estimator;
    // The axis classes as state numbers.
    const auto sc = static_cast<std::uint32_t>(goal.source_class);
    const auto tc = static_cast<std::uint32_t>(goal.target_class);

    const std::size_t states = static_cast<std::size_t>(nodes) * 3;
    auto& array = scratch.lattice_states;
    if (array.size() != states) array.resize(states);
    std::uint32_t& generation = scratch.lattice_generation;
    if (generation >= kLatticeGenerationLimit) {
        for (LatticeState& st : array) st.tag = 0;
        generation = 1;
    } else {
        ++generation;
    }
    LatticeStates store{array.data(), generation << 4, n};
    // States that fit in the caches are not worth fetching ahead.
    const bool far_states = states * sizeof(LatticeState) > (std::size_t{4} << 20);
    OpenList& open_list = scratch.open_list;
    open_list.clear();

    const float length_weight = request.length_weight;
    const float bend_weight = request.bend_weight;
    const float soft_bend_cost = request.soft_bend_cost;
    // With no negative weight a step straight back to the parent's state
    // costs at least what that state holds and can change nothing.
    const bool weights_not_negative = length_weight >= 0.0f && bend_weight >= 0.0f && soft_bend_cost >= 0.0f;
    const std::uint8_t* const keep_links = weights_not_negative ? kKeepLinks.data() : kAllLinks.data();
    // By parent code × 3 + class, as the kept links: the turn of a step along
    // the row and of one along the column, softer out of a start state.
    struct Turns {
        float along_row;
        float along_column;
    };
    std::array<Turns, 48> turns_by_parent{};
    for (std::uint32_t code = 0; code < 16; ++code) {
        const float turn_out = code == LatticeStates::kStartCode ? soft_bend_cost : bend_weight;
        for (std::uint32_t class_ = 0; class_ < 3; ++class_)
            turns_by_parent[code * 3 + class_] = {class_ == 2 ? turn_out : 0.0f, class_ == 1 ? turn_out : 0.0f};
    }
    const ApproachGuard& guard = request.guard;
    const bool usable_columns =
        fill_axis_terms(scratch.columns, lat.xs, lo.x, hi.x, estimator.x_coder(), kColumnKeys, length_weight,
                        guard.keep_out.x0, guard.keep_out.x1, [&guard](float x) { return guard.x_bits(x); });
    const bool usable_rows =
        fill_axis_terms(scratch.rows, lat.ys, lo.y, hi.y, estimator.y_coder(), kRowKeys, length_weight,
                        guard.keep_out.y0, guard.keep_out.y1, [&guard](float y) { return guard.y_bits(y); });
    // The steps below take a step along a row or a column as exactly 0 across
    // it, which holds for finite lines only, and one along a column as
    // vertical, which holds for rows a step apart.
    if (!usable_columns || !usable_rows) return search(VirtualView{LatticeSearchSpace(&lat)}, request, scratch);
    const AxisTerm* const column_terms = scratch.columns.terms.data();
    const AxisTerm* const row_terms = scratch.rows.terms.data();
    float* const estimates = scratch.estimates.data();
    std::fill_n(estimates, SearchScratch::kEstimateSlots, std::numeric_limits<float>::quiet_NaN());
    // The heuristic at the crossing of a column and a row.
    const auto h = [&](std::uint32_t class_, const AxisTerm& tx, const AxisTerm& ty) __attribute__((always_inline)) {
        const float d = tx.distance + ty.distance;
        float& bends = estimates[class_ * kClassSlots + tx.key + ty.key];
        if (std::isnan(bends)) [[unlikely]] {
            const std::uint32_t xcode = (tx.key / kColumnKeys.code_scale) & 15;
            const std::uint32_t ycode = (ty.key / kRowKeys.code_scale) & 15;
            bends = bend_weight * estimator.estimate_coded(static_cast<AxisClass>(class_), xcode, ycode, d,
                                                            Point{tx.line, ty.line});
        }
        return length_weight * d + bends;
    };
    const bool soft_into_target_along_row = tc != 0 && tc != 1;
    const bool soft_into_target_along_column = tc != 0 && tc != 2;

    for (const Point& source : request.sources) {
        const std::optional<std::uint32_t> s = lat.locate(source);
        if (!s) continue;
        const std::uint32_t state = *s * 3 + sc;
        if (store.reached(state) && store.g(state) <= 0.0f) continue;
        store.set_start(state);
        const std::uint32_t row = divider.row(*s);
        const std::uint32_t col = *s - row * n;
        open_list.push(open_entry(h(sc, column_terms[col], row_terms[row]), 0.0f, state));
    }

    const std::uint64_t budget = request.budget > 0 ? request.budget : states;
    const std::uint8_t* const links = lat.links.data();
    const std::uintptr_t row_bytes = std::uintptr_t{n} * 3 * sizeof(LatticeState);
    // The expansions still allowed; the count stays out of the result, which
    // the stores might reach.
    std::uint64_t left = budget;
    OpenEntry top;
    while (open_list.pop(top)) {
        const std::uint32_t u = top.state();
        const float gu = top.g;
        if (gu > store.cost(u)) continue;
        if (left == 0) {
            result.reason = FailureReason::cap_reached;
            result.expansions = budget;
            return result;
        }
        --left;

        const std::uint32_t node_u = u / 3;
        if (is_target(node_u)) {
            trace_path(store, u, states, position, result.path);
            result.reason = FailureReason::none;
            result.expansions = budget - left;
            return result;
        }

        const std::uint32_t row = divider.row(node_u);
        const std::uint32_t col = node_u - row * n;
        const std::uint32_t class_u = u - node_u * 3;
        const std::uint32_t parent_code = store.parent_code(u);
        const bool start = parent_code == LatticeStates::kStartCode;
        // The turns of the steps, and u's own axis terms, which a step along
        // the row or the column keeps.
        const std::uint32_t by_parent = parent_code * 3 + class_u;
        const float turn_along_row = turns_by_parent[by_parent].along_row;
        const float turn_along_column = turns_by_parent[by_parent].along_column;
        const AxisTerm& column_u = column_terms[col];
        const AxisTerm& row_u = row_terms[row];
        const Point pu{column_u.line, row_u.line};
        std::uint8_t link = links[node_u] & keep_links[by_parent];
        if (far_states) {
            // All four, open or not: a prefetch never faults, and testing
            // the links costs more than the lines a closed one fetches.
            const std::uintptr_t here = reinterpret_cast<std::uintptr_t>(store.slot + std::size_t{node_u} * 3);
            constexpr std::uintptr_t node_bytes = 3 * sizeof(LatticeState);
            __builtin_prefetch(reinterpret_cast<const void*>(here - node_bytes));
            __builtin_prefetch(reinterpret_cast<const void*>(here + node_bytes));
            __builtin_prefetch(reinterpret_cast<const void*>(here - row_bytes));
            __builtin_prefetch(reinterpret_cast<const void*>(here + row_bytes));
        }

        // A start state takes no step back into the source node.
        if (start) [[unlikely]] {
            if ((link & 1) && guard.runs_backward({column_terms[col - 1].line - pu.x, 0.0f})) link &= ~1u;
            if ((link & 2) && guard.runs_backward({column_terms[col + 1].line - pu.x, 0.0f})) link &= ~2u;
            if ((link & 4) && guard.runs_backward({0.0f, row_terms[row - 1].line - pu.y})) link &= ~4u;
            if ((link & 8) && guard.runs_backward({0.0f, row_terms[row + 1].line - pu.y})) link &= ~8u;
        }

        // A blocked point lies strictly inside the keep-out box on both axes,
        // so only a node inside it on one axis has neighbours to drop.
        if ((column_u.guard | row_u.guard) & ApproachGuard::kBlockedBits) [[unlikely]] {
            const auto blocked = [](std::uint8_t x_bits, std::uint8_t y_bits) {
                return (x_bits & y_bits) == ApproachGuard::kBlockedBits;
            };
            if ((link & 1) && blocked(column_terms[col - 1].guard, row_u.guard)) link &= ~1u;
            if ((link & 2) && blocked(column_terms[col + 1].guard, row_u.guard)) link &= ~2u;
            if ((link & 4) && blocked(column_u.guard, row_terms[row - 1].guard)) link &= ~4u;
            if ((link & 8) && blocked(column_u.guard, row_terms[row + 1].guard)) link &= ~8u;
        }

        // to: the terms of the line the step ends on; step: the weighed gap
        // it crosses; back: the parent code's step from the neighbour back
        // to u. A step along a row enters v horizontally, one along a
        // column vertically.
        const auto relax = [&](auto along_row, std::uint32_t v, const AxisTerm& to, float step_cost,
                               std::uint32_t back) __attribute__((always_inline)) {
            constexpr bool horizontal = decltype(along_row)::value;
            constexpr std::uint32_t nc = horizontal ? 1 : 2;
            float turn = horizontal ? turn_along_row : turn_along_column;
            if (is_target(v)) [[unlikely]] {
                const Point step = horizontal ? Point{to.line - pu.x, 0.0f} : Point{0.0f, to.line - pu.y};
                if (guard.leaves_target(step)) return;
                if (horizontal ? soft_into_target_along_row : soft_into_target_along_column) turn += soft_bend_cost;
            }
            const float cost = gu + step_cost + turn;
            const std::uint32_t w = v * 3 + nc;
            if (cost < store.cost(w)) {
                store.set_code(w, cost, back * 3 + class_u);
                open_list.push(open_entry(cost + (horizontal ? h(nc, to, row_u) : h(nc, column_u, to)), cost, w));
            }
        };
        if (link & 1) relax(std::true_type{}, node_u - 1, column_terms[col - 1], column_terms[col - 1].step, 1);
        if (link & 2) relax(std::true_type{}, node_u + 1, column_terms[col + 1], column_u.step, 0);
        if (link & 4) relax(std::false_type{}, node_u - n, row_terms[row - 1], row_terms[row - 1].step, 3);
        if (link & 8) relax(std::false_type{}, node_u + n, row_terms[row + 1], row_u.step, 2);
    }
    result.reason = FailureReason::no_route;
    result.expansions = budget - left;
    return result;
}
}  // namespace

namespace {

// Below this size the allocator's own zeroed memory is cheaper than a
// fresh mapping, whose pages all fault in again on every request.
constexpr std::size_t kLargeStateArray = std::size_t{32} << 20;

}  // namespace

void* map_zeroed(std::size_t bytes) {
    if (bytes < kLargeStateArray) {
        void* p = std::calloc(bytes, 1);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // A search visits states all over the array: large pages spare most of
    // the page faults and TLB misses.
    madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}

void unmap_zeroed(void* p, std::size_t bytes) {
    if (bytes < kLargeStateArray)
        std::free(p);
    else
        munmap(p, bytes);
}

SearchResult astar_search(const SearchSpace& space, const SearchRequest& request, SearchScratch& scratch) {
    if (const auto* lattice_space = dynamic_cast<const LatticeSearchSpace*>(&space);
        lattice_space && lattice_space->lattice()->links.size() == lattice_space->lattice()->grid.size()) {
        return search_lattice(*lattice_space->lattice(), request, scratch);
    }
    return search(VirtualView{space}, request, scratch);
}

}  // namespace lumaret::router
