#include "layout/activity/activity_goto_routes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"
#include "layout/activity/activity_tile.hpp"

namespace diagram::layout {

namespace {

constexpr float kObstacleClearance = 2.0f;
// Dropping and merging points shortens a five-point path by less than this,
// so a path whose unmerged length exceeds a cost by more cannot undercut it.
constexpr float kMergeSlack = 8.0f;

bool near(float a, float b) noexcept { return std::fabs(a - b) < kGotoTolerance; }
bool same_point(glm::vec2 a, glm::vec2 b) noexcept { return near(a.x, b.x) && near(a.y, b.y); }
bool finite(const ui2::Rect& r) noexcept {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}
glm::vec2 centre(const ui2::Rect& r) noexcept { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// The normalisation written into out, which holds at least n points; the
// number of points kept, or -1 when a run turns back.
int normalise_into(const glm::vec2* in, std::size_t n, glm::vec2* out) noexcept {
    int m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 p = in[i];
        if (m == 0) {
            out[m++] = p;
            continue;
        }
        const glm::vec2 last = out[m - 1];
        if (same_point(p, last)) continue;
        if (m >= 2) {
            const glm::vec2 prev = out[m - 2];
            const bool across = std::fabs(p.y - last.y) < kGotoTolerance;
            const bool was_across = std::fabs(last.y - prev.y) < kGotoTolerance;
            if (across == was_across) {
                const glm::vec2 step = p - last;
                const glm::vec2 before = last - prev;
                if (step.x * before.x + step.y * before.y < 0.0f) return -1;
                out[m - 1] = p;
                continue;
            }
        }
        out[m++] = p;
    }
    return m;
}

bool segment_clear(glm::vec2 a, glm::vec2 b, std::span<const ui2::Rect> obstacles) noexcept {
    const float min_x = std::min(a.x, b.x);
    const float max_x = std::max(a.x, b.x);
    const float min_y = std::min(a.y, b.y);
    const float max_y = std::max(a.y, b.y);
    for (const ui2::Rect& o : obstacles) {
        if (max_x > o.x - kObstacleClearance && o.x + o.width + kObstacleClearance > min_x &&
            max_y > o.y - kObstacleClearance && o.y + o.height + kObstacleClearance > min_y) {
            return false;
        }
    }
    return true;
}

bool points_clear(const glm::vec2* p, int n, std::span<const ui2::Rect> obstacles) noexcept {
    if (n < 2 || obstacles.empty()) return true;
    for (int i = 1; i < n; ++i) {
        if (!segment_clear(p[i - 1], p[i], obstacles)) return false;
    }
    return true;
}

// The obstacles bucketed by a grid of square cells, each under every cell
// its enlarged box reaches, so that a segment is tested against the boxes of
// the cells its bounding box covers only; a level or upright segment, the
// common case, is answered from its line's obstacles sorted along it, so a
// long run costs a binary search. Same answers as a scan of all.
class ObstacleGrid {
public:
    explicit ObstacleGrid(std::span<const ui2::Rect> obstacles) : obstacles_(obstacles) {
        if (obstacles.empty()) return;
        float min_x = std::numeric_limits<float>::max();
        float min_y = min_x;
        float max_x = std::numeric_limits<float>::lowest();
        float max_y = max_x;
        for (const ui2::Rect& o : obstacles) {
            min_x = std::min(min_x, o.x - kObstacleClearance);
            min_y = std::min(min_y, o.y - kObstacleClearance);
            max_x = std::max(max_x, o.x + o.width + kObstacleClearance);
            max_y = std::max(max_y, o.y + o.height + kObstacleClearance);
        }
        const double area = (static_cast<double>(max_x) - min_x) * (static_cast<double>(max_y) - min_y);
        const double cell = std::sqrt(area / static_cast<double>(obstacles.size()));
        if (!(cell > 1e-3) || !std::isfinite(cell)) return;  // one scan serves
        x0_ = min_x;
        y0_ = min_y;
        cell_ = static_cast<float>(cell);
        columns_ = std::clamp(static_cast<int>((max_x - min_x) / cell_) + 1, 1, 4096);
        rows_ = std::clamp(static_cast<int>((max_y - min_y) / cell_) + 1, 1, 4096);
        std::vector<std::uint32_t> counts(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
        const auto each_cell = [&](const ui2::Rect& o, auto&& visit) {
            const int c0 = column(o.x - kObstacleClearance);
            const int c1 = column(o.x + o.width + kObstacleClearance);
            const int r0 = row(o.y - kObstacleClearance);
            const int r1 = row(o.y + o.height + kObstacleClearance);
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r) * columns_ + c);
            }
        };
        for (const ui2::Rect& o : obstacles) each_cell(o, [&](std::size_t cell_index) { ++counts[cell_index + 1]; });
        for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
        starts_ = counts;
        members_.resize(counts.back());
        for (std::uint32_t i = 0; i < obstacles.size(); ++i) {
            each_cell(obstacles[i], [&](std::size_t cell_index) { members_[counts[cell_index]++] = i; });
        }
    }

    bool segment_clear(glm::vec2 a, glm::vec2 b) const {
        const bool vertical = a.x == b.x;
        if ((vertical || a.y == b.y) && std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.y) &&
            std::isfinite(b.x)) {
            if (const Lane* lane = lane_at(vertical, vertical ? a.x : a.y)) {
                const float lo = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
                const float hi = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
                const auto below = std::lower_bound(lane->starts.begin(), lane->starts.end(), hi);
                const auto count = static_cast<std::size_t>(below - lane->starts.begin());
                return count == 0 || !(lane->reach[count - 1] > lo);
            }
        }
        if (starts_.empty()) return diagram::layout::segment_clear(a, b, obstacles_);
        const float min_x = std::min(a.x, b.x);
        const float max_x = std::max(a.x, b.x);
        const float min_y = std::min(a.y, b.y);
        const float max_y = std::max(a.y, b.y);
        const int c0 = column(min_x);
        const int c1 = column(max_x);
        const int r0 = row(min_y);
        const int r1 = row(max_y);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const std::size_t cell_index = static_cast<std::size_t>(r) * columns_ + c;
                for (std::uint32_t k = starts_[cell_index]; k < starts_[cell_index + 1]; ++k) {
                    const ui2::Rect& o = obstacles_[members_[k]];
                    if (max_x > o.x - kObstacleClearance && o.x + o.width + kObstacleClearance > min_x &&
                        max_y > o.y - kObstacleClearance && o.y + o.height + kObstacleClearance > min_y) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    // How far runs along a level or upright line from a point on it stay
    // clear: the run from `from` to a finite t is clear exactly when
    // low <= t <= high, as segment_clear answers. Nothing when the line has
    // no sorted list.
    struct ClearReach {
        float low;
        float high;
    };
    std::optional<ClearReach> clear_reach(bool vertical, float at, float from) const {
        if (!std::isfinite(at) || !std::isfinite(from)) return std::nullopt;
        const Lane* lane = lane_at(vertical, at);
        if (lane == nullptr) return std::nullopt;
        ClearReach out{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()};
        // Onward, the first obstacle reaching past from blocks from its start.
        const auto past = std::upper_bound(lane->reach.begin(), lane->reach.end(), from);
        if (past != lane->reach.end()) out.high = lane->starts[static_cast<std::size_t>(past - lane->reach.begin())];
        // Back, the obstacles starting before from block up to their reach.
        const auto before = std::lower_bound(lane->starts.begin(), lane->starts.end(), from);
        if (before != lane->starts.begin()) out.low = lane->reach[static_cast<std::size_t>(before - lane->starts.begin()) - 1];
        return out;
    }

    bool points_clear(const glm::vec2* p, int n) const {
        for (int i = 1; i < n; ++i) {
            if (!segment_clear(p[i - 1], p[i])) return false;
        }
        return true;
    }

    bool has_cells() const noexcept { return !starts_.empty(); }
    std::size_t cell_count() const noexcept { return static_cast<std::size_t>(columns_) * rows_; }
    std::size_t cell_at(int column, int row) const noexcept { return static_cast<std::size_t>(row) * columns_ + column; }
    // Cells clamp to the grid: the border cells take in whatever lies beyond.
    int column(float x) const noexcept {
        const float c = std::floor((x - x0_) / cell_);
        return c <= 0.0f ? 0 : (c >= static_cast<float>(columns_ - 1) ? columns_ - 1 : static_cast<int>(c));
    }
    int row(float y) const noexcept {
        const float r = std::floor((y - y0_) / cell_);
        return r <= 0.0f ? 0 : (r >= static_cast<float>(rows_ - 1) ? rows_ - 1 : static_cast<int>(r));
    }

private:
    // The obstacles a level or upright line meets, by their near edge along
    // it, with the farthest far edge among them so far: a segment on the line
    // is blocked when an obstacle starting before its end reaches past its start.
    struct Lane {
        std::vector<float> starts;
        std::vector<float> reach;
    };
    static constexpr std::size_t kLaneBudget = std::size_t{1} << 22;  // floats kept over all lanes

    const Lane* lane_at(bool vertical, float at) const {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &at, sizeof bits);
        auto& lanes = vertical ? upright_lanes_ : level_lanes_;
        if (const auto found = lanes.find(bits); found != lanes.end()) return &found->second;
        std::vector<std::pair<float, float>> spans;
        for (const ui2::Rect& o : obstacles_) {
            const float near_edge = vertical ? o.x : o.y;
            const float extent = vertical ? o.width : o.height;
            if (!(at > near_edge - kObstacleClearance && near_edge + extent + kObstacleClearance > at)) continue;
            const float from = vertical ? o.y : o.x;
            const float length = vertical ? o.height : o.width;
            spans.emplace_back(from - kObstacleClearance, from + length + kObstacleClearance);
        }
        if (lane_floats_ + 2 * spans.size() > kLaneBudget) return nullptr;
        lane_floats_ += 2 * spans.size();
        std::sort(spans.begin(), spans.end());
        Lane lane;
        lane.starts.reserve(spans.size());
        lane.reach.reserve(spans.size());
        float reach = std::numeric_limits<float>::lowest();
        for (const auto& [from, to] : spans) {
            reach = std::max(reach, to);
            lane.starts.push_back(from);
            lane.reach.push_back(reach);
        }
        return &lanes.emplace(bits, std::move(lane)).first->second;
    }

    std::span<const ui2::Rect> obstacles_;
    mutable std::unordered_map<std::uint32_t, Lane> upright_lanes_;
    mutable std::unordered_map<std::uint32_t, Lane> level_lanes_;
    mutable std::size_t lane_floats_ = 0;
    float x0_ = 0.0f;
    float y0_ = 0.0f;
    float cell_ = 1.0f;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::uint32_t> starts_;   // per cell, into members_; one more than cells
    std::vector<std::uint32_t> members_;  // obstacle indices, cell after cell
};

struct RouteSegment {
    glm::vec2 a;
    glm::vec2 b;
    glm::vec2 route_end;  // read for goto segments only
    bool from_goto = false;
};

// The segments of the routes drawn so far, bucketed by the obstacle grid's
// cells (the border cells take in what lies beyond), so that a run meets
// only the segments near it; each segment is met once per question.
class RecordedRoutes {
public:
    explicit RecordedRoutes(const ObstacleGrid& grid) : grid_(grid), cells_(grid.has_cells() ? grid.cell_count() : 0) {}

    void add(const glm::vec2* p, std::size_t n, bool from_goto) {
        if (n < 2) return;
        for (std::size_t i = 1; i < n; ++i) {
            const auto index = static_cast<std::uint32_t>(segments_.size());
            segments_.push_back({p[i - 1], p[i], p[n - 1], from_goto});
            stamps_.push_back(0);
            if (cells_.empty()) continue;
            each_cell(p[i - 1], p[i], 0.0f, [&](std::size_t cell) {
                cells_[cell].push_back(index);
                return false;
            });
        }
    }

    // Calls visit for every segment whose box comes within pad of the run's
    // box, until it returns true; whether one did.
    template <typename Visit>
    bool any_near(glm::vec2 p, glm::vec2 q, float pad, Visit&& visit) const {
        if (cells_.empty()) {
            for (const RouteSegment& s : segments_) {
                if (visit(s)) return true;
            }
            return false;
        }
        if (++question_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0);
            question_ = 1;
        }
        return each_cell(p, q, pad, [&](std::size_t cell) {
            for (const std::uint32_t index : cells_[cell]) {
                if (stamps_[index] == question_) continue;
                stamps_[index] = question_;
                if (visit(segments_[index])) return true;
            }
            return false;
        });
    }

private:
    // Calls visit for the cells of the run's box padded by pad, until it
    // returns true; whether one did.
    template <typename Visit>
    bool each_cell(glm::vec2 p, glm::vec2 q, float pad, Visit&& visit) const {
        const int c0 = grid_.column(std::min(p.x, q.x) - pad);
        const int c1 = grid_.column(std::max(p.x, q.x) + pad);
        const int r0 = grid_.row(std::min(p.y, q.y) - pad);
        const int r1 = grid_.row(std::max(p.y, q.y) + pad);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                if (visit(grid_.cell_at(c, r))) return true;
            }
        }
        return false;
    }

    const ObstacleGrid& grid_;
    std::vector<RouteSegment> segments_;
    std::vector<std::vector<std::uint32_t>> cells_;
    mutable std::vector<std::uint32_t> stamps_;
    mutable std::uint32_t question_ = 0;
};

bool across(glm::vec2 a, glm::vec2 b) noexcept { return std::fabs(b.y - a.y) < kGotoTolerance; }
bool upright(glm::vec2 a, glm::vec2 b) noexcept { return std::fabs(b.x - a.x) < kGotoTolerance; }

float overlap(float a0, float a1, float b0, float b1) noexcept {
    return std::min(std::max(a0, a1), std::max(b0, b1)) - std::max(std::min(a0, a1), std::min(b0, b1));
}

// A horizontal run h and an upright run v that cross away from their ends.
bool crosses(glm::vec2 h0, glm::vec2 h1, glm::vec2 v0, glm::vec2 v1) noexcept {
    const float x = v0.x;
    const float y = h0.y;
    return std::min(h0.x, h1.x) + kGotoTolerance < x && x < std::max(h0.x, h1.x) - kGotoTolerance &&
           std::min(v0.y, v1.y) + kGotoTolerance < y && y < std::max(v0.y, v1.y) - kGotoTolerance;
}

// One path of the lane search, ordered best first: natural approach, then
// cheaper, then the lane further right, then generation order.
struct CandidateKey {
    bool natural = false;
    bool plain = false;  // off both centre columns and rows: all five points kept
    float cost = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    std::uint64_t order = 0;
};

// A cost that is not a number ranks after every other, which keeps the
// order strict.
inline bool ranked(const CandidateKey& l, const CandidateKey& r) noexcept {
    if (l.natural != r.natural) return l.natural;
    const bool l_nan = std::isnan(l.cost);
    const bool r_nan = std::isnan(r.cost);
    if (l_nan != r_nan) return r_nan;
    if (!l_nan && l.cost != r.cost) return l.cost < r.cost;
    if (l.x != r.x) return l.x > r.x;
    return l.order < r.order;
}

using LanePath = std::array<glm::vec2, 5>;

int lane_path(glm::vec2 a, glm::vec2 b, float x, float y, LanePath& out) noexcept {
    const glm::vec2 raw[5] = {a, {x, a.y}, {x, y}, {b.x, y}, b};
    return normalise_into(raw, 5, out.data());
}

bool natural_approach(const LanePath& r, int n, glm::vec2 a, glm::vec2 b) noexcept {
    const glm::vec2 p1 = r[1];
    const glm::vec2 q = r[static_cast<std::size_t>(n - 2)];
    if (!(std::fabs(p1.y - a.y) < kGotoTolerance)) return false;
    const float dx = b.x - a.x;
    if (dx > kGotoTolerance && !(p1.x - a.x > kGotoTolerance)) return false;
    if (dx < -kGotoTolerance && !(p1.x - a.x < -kGotoTolerance)) return false;
    const float dy = a.y - b.y;
    if (dy > kGotoTolerance) return q.y - b.y > kGotoTolerance;
    if (dy < -kGotoTolerance) return q.y - b.y < -kGotoTolerance;
    if (!(std::fabs(q.y - b.y) < kGotoTolerance)) return false;
    const float qx = q.x - b.x;
    const float ax = a.x - b.x;
    if (qx > kGotoTolerance) return ax > kGotoTolerance;
    if (qx < -kGotoTolerance) return ax < -kGotoTolerance;
    return std::fabs(ax) <= kGotoTolerance;
}

float path_cost(const LanePath& r, int n, float row_gap) noexcept {
    float cost = static_cast<float>(n - 2) * row_gap;
    for (int i = 1; i < n; ++i) {
        cost += std::fabs(r[i].x - r[i - 1].x) + std::fabs(r[i].y - r[i - 1].y);
    }
    return cost;
}

// The lanes beside the boxes, a lane half a gap outside every side of
// every box, ascending; the same for every goto.
struct BoxLanes {
    std::vector<float> xs;
    std::vector<float> ys;

    BoxLanes(std::span<const ui2::Rect> obstacles, float row_gap, float column_gap) {
        xs.reserve(2 * obstacles.size());
        ys.reserve(2 * obstacles.size());
        for (const ui2::Rect& o : obstacles) {
            xs.push_back(o.x - column_gap * 0.5f);
            xs.push_back(o.x + o.width + column_gap * 0.5f);
            ys.push_back(o.y - row_gap * 0.5f);
            ys.push_back(o.y + o.height + row_gap * 0.5f);
        }
        for (std::vector<float>* values : {&xs, &ys}) {
            std::erase_if(*values, [](float v) { return std::isnan(v); });
            std::sort(values->begin(), values->end());
        }
    }
};

// sorted_distinct_coordinates of the sorted values and the extra ones
// together, into out.
void merge_distinct(const std::vector<float>& sorted, std::span<float> extra, std::vector<float>& out) {
    const auto kept_extra = std::remove_if(extra.begin(), extra.end(), [](float v) { return std::isnan(v); });
    std::sort(extra.begin(), kept_extra);
    out.resize(sorted.size() + static_cast<std::size_t>(kept_extra - extra.begin()));
    std::merge(sorted.begin(), sorted.end(), extra.begin(), kept_extra, out.begin());
    std::size_t kept = 0;
    for (const float v : out) {
        if (kept == 0 || std::fabs(v - out[kept - 1]) >= kGotoTolerance) out[kept++] = v;
    }
    out.resize(kept);
}

// Lanes: the target's column, the two centre rows, a row just short of the
// target on the side it is approached from, and the lanes beside the boxes.
void lane_lists(glm::vec2 a, glm::vec2 b, std::span<const ui2::Rect> obstacles, const BoxLanes& box_lanes,
                std::vector<float>& xs, std::vector<float>& ys) {
    float extra_x[1] = {b.x};
    float extra_y[3] = {a.y, b.y, 0.0f};
    std::size_t extra_rows = 2;
    const ui2::Rect* approach = nullptr;
    const bool above = a.y - b.y > kGotoTolerance;
    const bool below = a.y - b.y < -kGotoTolerance;
    for (const ui2::Rect& o : obstacles) {
        if (!(o.x < b.x && b.x < o.x + o.width)) continue;
        if (above && o.y - b.y > kGotoTolerance && (approach == nullptr || o.y < approach->y)) approach = &o;
        if (below && o.y + o.height - b.y < -kGotoTolerance &&
            (approach == nullptr || o.y + o.height > approach->y + approach->height)) {
            approach = &o;
        }
    }
    if (approach != nullptr) {
        extra_y[extra_rows++] = above ? (approach->y + b.y) * 0.5f : (approach->y + approach->height + b.y) * 0.5f;
    }
    merge_distinct(box_lanes.xs, extra_x, xs);
    merge_distinct(box_lanes.ys, std::span<float>(extra_y, extra_rows), ys);
}

// The plain candidates of one goto: those whose lane is off both centre
// columns and whose row is off both centre rows.
class GenericLanes {
public:
    GenericLanes(glm::vec2 a, glm::vec2 b, float row_gap) noexcept : a_(a), b_(b), turns_(3.0f * row_gap) {}

    bool plain_row(float y) const noexcept { return !near(y, a_.y) && !near(y, b_.y); }
    bool natural_lane(float x) const noexcept {
        const float dx = b_.x - a_.x;
        if (dx > kGotoTolerance) return x - a_.x > kGotoTolerance;
        if (dx < -kGotoTolerance) return x - a_.x < -kGotoTolerance;
        return true;
    }
    bool natural_row(float y) const noexcept {
        const float dy = a_.y - b_.y;
        if (dy > kGotoTolerance) return y - b_.y > kGotoTolerance;
        if (dy < -kGotoTolerance) return y - b_.y < -kGotoTolerance;
        return false;
    }
    // Below the cost of a plain candidate of this length, with room for
    // the rounding of the two sums.
    float lower_cost(float length) const noexcept {
        const float sum = turns_ + length;
        return sum - (1.0f + 1e-4f * std::fabs(sum));
    }

private:
    glm::vec2 a_;
    glm::vec2 b_;
    float turns_;
};

// A lane by its index in the lane list and the length of the detour through
// it: from the source's coordinate to the lane and on to the target's.
struct LaneLength {
    float length = 0.0f;
    std::uint32_t index = 0;
};

struct Candidate {
    CandidateKey key;
    LanePath path{};
    int points = 0;
};

// The candidates of one goto that touch no box, best first, among the best
// kGotoCandidateLimit of all: the order and the cut of a stable sort of all
// candidates by natural approach, cost, lane further right. A candidate's
// generation order is its row index times the number of lanes plus its lane
// index. Candidates are made as they are asked for.
//
// Plain candidates keep all five points, so their cost is three row gaps
// plus their length and they have the natural approach exactly when their
// lane lies on the target's side and their row beyond the target. They come
// from three grids of rows by lanes (natural rows by natural lanes, the
// natural approach; every plain row by the other lanes; the other rows by
// natural lanes). The rest lie on the centre rows or the target's column:
// each such row or column is a line of lanes, once for its natural
// candidates and once for the others. The natural ones are made first. Each
// source is swept up to a rising length, and knows a cost below everything
// it has still to give; the candidates made that are cheaper than every
// source's bound are taken a batch at a time, a small one first, and those
// of a batch that touch no box are handed out in order. Once more
// candidates are held than can still be taken, the worst are dropped and the
// worst kept bars the rest. The buffers are kept from goto to goto.
class CandidateQueue {
public:
    void start(glm::vec2 a, glm::vec2 b, const std::vector<float>& xs, const std::vector<float>& ys,
               float row_gap, const ObstacleGrid& grid) {
        grid_ = &grid;
        leave_ = grid.clear_reach(false, a.y, a.x);
        arrive_ = grid.clear_reach(true, b.x, b.y);
        handed_ = 0;
        lane_clear_.assign(xs.size(), kUntested);
        row_clear_.assign(ys.size(), kUntested);
        a_ = a;
        b_ = b;
        xs_ = &xs;
        ys_ = &ys;
        row_gap_ = row_gap;
        generic_ = GenericLanes(a, b, row_gap);
        out_.clear();
        out_.reserve(kGotoCandidateLimit);  // what at() hands out stays put
        held_.clear();
        bar_.reset();
        sources_.clear();
        cursors_.clear();
        natural_phase_ = true;
        reach_ = -std::numeric_limits<float>::infinity();
        step_ = kFirstStep;
        for (auto* list : {&natural_rows_, &other_rows_, &plain_rows_, &centre_rows_, &natural_lanes_, &other_lanes_,
                           &lanes_, &target_lanes_}) {
            list->clear();
        }
        by_length(xs, a.x, b.x, columns_);
        by_length(ys, a.y, b.y, rows_);
        for (const LaneLength& lane : columns_) {
            const float x = xs[lane.index];
            if (near(x, a.x)) continue;
            lanes_.push_back(lane);
            if (near(x, b.x)) {
                target_lanes_.push_back(lane);
            } else {
                (generic_.natural_lane(x) ? natural_lanes_ : other_lanes_).push_back(lane);
            }
        }
        for (const LaneLength& row : rows_) {
            const float y = ys[row.index];
            if (!generic_.plain_row(y)) {
                centre_rows_.push_back(row);
                continue;
            }
            plain_rows_.push_back(row);
            (generic_.natural_row(y) ? natural_rows_ : other_rows_).push_back(row);
        }
        grid_rows_ = plain_rows_;
        if ((rows_.size() + 1) * lanes_.size() <= kGotoCandidateLimit) {
            // Every candidate is taken, so plain ones whose first or last run
            // touches a box need not be made at all.
            const auto off = [](const std::optional<ObstacleGrid::ClearReach>& reach, const std::vector<float>& at) {
                return [&reach, &at](const LaneLength& lane) {
                    const float t = at[lane.index];
                    return reach && std::isfinite(t) && !(reach->low <= t && t <= reach->high);
                };
            };
            for (std::vector<LaneLength>* rows : {&natural_rows_, &other_rows_, &grid_rows_}) {
                std::erase_if(*rows, off(arrive_, ys));
            }
            for (std::vector<LaneLength>* lanes : {&natural_lanes_, &other_lanes_}) std::erase_if(*lanes, off(leave_, xs));
        }
        add_grid(natural_rows_, natural_lanes_, true);
        add_grid(grid_rows_, other_lanes_, false);
        add_grid(other_rows_, natural_lanes_, false);
        for (const bool natural : {true, false}) {
            for (const LaneLength& row : centre_rows_) add_line(Source::Kind::row, row, lanes_, natural);
            for (const LaneLength& lane : target_lanes_) add_line(Source::Kind::column, lane, plain_rows_, natural);
        }
    }

    // The i-th best of the candidates that touch no box, among the best
    // kGotoCandidateLimit; nothing past the last one.
    const Candidate* at(std::size_t i) {
        while (out_.size() <= i && handed_ < kGotoCandidateLimit && release()) {
        }
        return i < out_.size() ? &out_[i] : nullptr;
    }

private:
    static constexpr float kFirstStep = 16.0f;
    static constexpr std::size_t kFirstBatch = 256;
    static constexpr std::uint8_t kUntested = 2;

    struct Source {
        enum class Kind : std::uint8_t { grid, row, column };
        Kind kind = Kind::grid;
        bool natural = false;  // of what it gives
        bool done = false;
        float next = 0.0f;   // the least length sum it has still to give
        float bound = 0.0f;  // below the cost of everything it has still to give
        // A grid: its rows and lanes, how many rows are begun, and from
        // cursor on, per row the position of its next lane.
        const std::vector<LaneLength>* rows = nullptr;
        const std::vector<LaneLength>* lanes = nullptr;
        std::size_t begun = 0;
        bool closed = false;  // no more rows are begun
        std::size_t cursor = 0;
        // A line: its own row or lane, and the lanes or rows it meets.
        LaneLength fixed;
        const std::vector<LaneLength>* across = nullptr;
        std::size_t position = 0;
    };

    // The lanes by length, equal lengths by index. Lengths are not negative,
    // so their bits sort as they do: a radix sort, byte by byte.
    void by_length(const std::vector<float>& lanes, float from, float to, std::vector<LaneLength>& out) {
        out.resize(lanes.size());
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            out[i] = {std::fabs(lanes[i] - from) + std::fabs(to - lanes[i]), static_cast<std::uint32_t>(i)};
        }
        spare_.resize(out.size());
        for (int shift = 0; shift < 32; shift += 8) {
            std::array<std::uint32_t, 257> starts{};
            for (const LaneLength& lane : out) ++starts[((bits_of(lane.length) >> shift) & 0xffu) + 1];
            for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
            for (const LaneLength& lane : out) spare_[starts[(bits_of(lane.length) >> shift) & 0xffu]++] = lane;
            out.swap(spare_);
        }
    }

    static std::uint32_t bits_of(float length) noexcept {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &length, sizeof bits);
        return bits;
    }

    static float finite_or_lowest(float cost) noexcept {
        return std::isnan(cost) ? -std::numeric_limits<float>::infinity() : cost;
    }

    // Dropping and merging points shortens a path by less than kMergeSlack,
    // and the bends take off at most three row gaps when those are negative;
    // the rest is room for rounding.
    float line_bound(float length) const noexcept {
        const float bends = std::min(0.0f, 3.0f * row_gap_);
        return finite_or_lowest(length + bends - (kMergeSlack + 1.0f + 1e-4f * std::fabs(length)));
    }

    void set_next(Source& source, float next) noexcept {
        source.next = next;
        source.bound = source.kind == Source::Kind::grid ? finite_or_lowest(generic_.lower_cost(next))
                                                         : line_bound(next);
    }

    void add_grid(const std::vector<LaneLength>& rows, const std::vector<LaneLength>& lanes, bool natural) {
        if (rows.empty() || lanes.empty()) return;
        Source source;
        source.kind = Source::Kind::grid;
        source.natural = natural;
        source.rows = &rows;
        source.lanes = &lanes;
        source.cursor = cursors_.size();
        cursors_.resize(cursors_.size() + rows.size(), 0);
        set_next(source, rows.front().length + lanes.front().length);
        sources_.push_back(source);
    }

    void add_line(Source::Kind kind, LaneLength fixed, const std::vector<LaneLength>& across, bool natural) {
        if (across.empty()) return;
        Source source;
        source.kind = kind;
        source.natural = natural;
        source.fixed = fixed;
        source.across = &across;
        set_next(source, fixed.length + across.front().length);
        sources_.push_back(source);
    }

    void hold(const CandidateKey& key) {
        if (bar_ && !ranked(key, *bar_)) return;
        held_.push_back(key);
        const std::size_t wanted = kGotoCandidateLimit - handed_;
        if (held_.size() >= 2 * wanted + kFirstBatch) {
            std::nth_element(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(wanted - 1), held_.end(),
                             ranked);
            held_.resize(wanted);
            bar_ = held_.back();
        }
    }

    // Every candidate of the source whose length sum is at most reach, less
    // those the bar keeps out: past the bar's cost a source has nothing more.
    void sweep(Source& source, float reach) {
        const std::uint64_t lane_count = xs_->size();
        if (bar_ && bar_->natural && !source.natural) {
            source.done = true;
            return;
        }
        const bool barred = bar_.has_value();
        const float bar_cost = barred ? bar_->cost : 0.0f;
        if (source.kind == Source::Kind::grid) {
            const std::vector<LaneLength>& rows = *source.rows;
            const std::vector<LaneLength>& lanes = *source.lanes;
            std::uint32_t* cursor = cursors_.data() + source.cursor;
            float next = std::numeric_limits<float>::infinity();
            bool left = false;
            std::size_t r = 0;
            for (; r < rows.size(); ++r) {
                const float row_length = rows[r].length;
                if (r == source.begun) {
                    if (source.closed) break;
                    if (barred && generic_.lower_cost(row_length + lanes.front().length) > bar_cost) {
                        source.closed = true;
                        break;
                    }
                    if (!(row_length + lanes.front().length <= reach)) break;
                    source.begun = r + 1;
                }
                std::uint32_t& c = cursor[r];
                const std::uint32_t row = rows[r].index;
                const float y = (*ys_)[row];
                for (; c < lanes.size() && row_length + lanes[c].length <= reach; ++c) {
                    if (barred && generic_.lower_cost(row_length + lanes[c].length) > bar_cost) {
                        c = static_cast<std::uint32_t>(lanes.size());
                        break;
                    }
                    const std::uint32_t lane = lanes[c].index;
                    const float x = (*xs_)[lane];
                    const LanePath path{a_, glm::vec2{x, a_.y}, glm::vec2{x, y}, glm::vec2{b_.x, y}, b_};
                    hold({source.natural, true, path_cost(path, 5, row_gap_), x, y, row * lane_count + lane});
                }
                if (c < lanes.size()) {
                    left = true;
                    next = std::min(next, row_length + lanes[c].length);
                }
            }
            if (!source.closed && source.begun < rows.size()) {
                left = true;
                next = std::min(next, rows[source.begun].length + lanes.front().length);
            }
            if (left) {
                set_next(source, next);
            } else {
                source.done = true;
            }
            return;
        }
        const std::vector<LaneLength>& across = *source.across;
        const bool by_row = source.kind == Source::Kind::row;
        LanePath path{};
        for (; source.position < across.size() && source.fixed.length + across[source.position].length <= reach;
             ++source.position) {
            if (barred && line_bound(source.fixed.length + across[source.position].length) > bar_cost) {
                source.position = across.size();
                break;
            }
            const LaneLength other = across[source.position];
            const std::uint32_t row = by_row ? source.fixed.index : other.index;
            const std::uint32_t lane = by_row ? other.index : source.fixed.index;
            const float x = (*xs_)[lane];
            const float y = (*ys_)[row];
            const int n = lane_path(a_, b_, x, y, path);
            if (n >= 2 && natural_approach(path, n, a_, b_) == source.natural) {
                hold({source.natural, false, path_cost(path, n, row_gap_), x, y, row * lane_count + lane});
            }
        }
        if (source.position == across.size()) {
            source.done = true;
        } else {
            set_next(source, source.fixed.length + across[source.position].length);
        }
    }

    int path_of(const CandidateKey& key, LanePath& path) const noexcept {
        if (!key.plain) return lane_path(a_, b_, key.x, key.y, path);
        path = {a_, glm::vec2{key.x, a_.y}, glm::vec2{key.x, key.y}, glm::vec2{b_.x, key.y}, b_};
        return 5;
    }

    // Whether the candidate's path touches no box. The first and last runs
    // of a plain path depend on its lane or its row alone.
    bool clear_of_boxes(const CandidateKey& key, const LanePath& path, int n) {
        if (!key.plain) return grid_->points_clear(path.data(), n);
        const std::uint64_t lane_count = xs_->size();
        const auto within = [](const ObstacleGrid::ClearReach& reach, float t) { return reach.low <= t && t <= reach.high; };
        if (leave_ && std::isfinite(key.x)) {
            if (!within(*leave_, key.x)) return false;
        } else {
            std::uint8_t& leaving = lane_clear_[key.order % lane_count];
            if (leaving == kUntested) leaving = grid_->segment_clear(path[0], path[1]) ? 1 : 0;
            if (leaving == 0) return false;
        }
        if (arrive_ && std::isfinite(key.y)) {
            if (!within(*arrive_, key.y)) return false;
        } else {
            std::uint8_t& arriving = row_clear_[key.order / lane_count];
            if (arriving == kUntested) arriving = grid_->segment_clear(path[3], path[4]) ? 1 : 0;
            if (arriving == 0) return false;
        }
        return grid_->segment_clear(path[1], path[2]) && grid_->segment_clear(path[2], path[3]);
    }

    // Takes the next batch of the best candidates, the first one small, and
    // moves those that touch no box to out_ in order; false when none is left.
    bool release() {
        for (;;) {
            bool open = false;
            float bound = std::numeric_limits<float>::infinity();
            float next = std::numeric_limits<float>::infinity();
            for (const Source& source : sources_) {
                if (source.done || source.natural != natural_phase_) continue;
                open = true;
                bound = std::min(bound, source.bound);
                next = std::min(next, source.next);
            }
            const std::size_t left = kGotoCandidateLimit - handed_;
            const std::size_t wanted = handed_ == 0 ? std::min(left, kFirstBatch) : left;
            const auto settled = open ? std::partition(held_.begin(), held_.end(),
                                                       [bound](const CandidateKey& k) { return k.cost < bound; })
                                      : held_.end();
            const auto count = static_cast<std::size_t>(settled - held_.begin());
            if (count >= wanted || (!open && count > 0)) {
                const auto take = static_cast<std::ptrdiff_t>(std::min(wanted, count));
                if (take < settled - held_.begin()) {
                    std::nth_element(held_.begin(), held_.begin() + (take - 1), settled, ranked);
                }
                std::ptrdiff_t clear = 0;
                LanePath path{};
                for (std::ptrdiff_t k = 0; k < take; ++k) {
                    const CandidateKey key = held_[static_cast<std::size_t>(k)];
                    const int n = path_of(key, path);
                    if (clear_of_boxes(key, path, n)) held_[static_cast<std::size_t>(clear++)] = key;
                }
                std::sort(held_.begin(), held_.begin() + clear, ranked);
                for (auto k = held_.begin(); k != held_.begin() + clear; ++k) {
                    Candidate& c = out_.emplace_back();
                    c.key = *k;
                    c.points = path_of(*k, c.path);
                }
                held_.erase(held_.begin(), held_.begin() + take);
                handed_ += static_cast<std::size_t>(take);
                return true;
            }
            if (!open) {
                if (!natural_phase_) return false;
                natural_phase_ = false;
                reach_ = -std::numeric_limits<float>::infinity();
                step_ = kFirstStep;
                continue;
            }
            reach_ = std::max(reach_, next) + step_;
            step_ *= 2.0f;
            for (Source& source : sources_) {
                if (!source.done && source.natural == natural_phase_) sweep(source, reach_);
            }
        }
    }

    const ObstacleGrid* grid_ = nullptr;
    std::optional<ObstacleGrid::ClearReach> leave_;   // along the source's row
    std::optional<ObstacleGrid::ClearReach> arrive_;  // along the target's column
    std::size_t handed_ = 0;  // of the best candidates, how many were taken
    std::vector<std::uint8_t> lane_clear_;  // per lane, whether the run from the source to it is clear
    std::vector<std::uint8_t> row_clear_;   // per row, whether the run from it to the target is clear
    glm::vec2 a_{};
    glm::vec2 b_{};
    const std::vector<float>* xs_ = nullptr;
    const std::vector<float>* ys_ = nullptr;
    float row_gap_ = 0.0f;
    GenericLanes generic_{{}, {}, 0.0f};
    bool natural_phase_ = true;
    float reach_ = 0.0f;
    float step_ = kFirstStep;
    std::vector<LaneLength> columns_;
    std::vector<LaneLength> rows_;
    std::vector<LaneLength> spare_;
    std::vector<LaneLength> lanes_;         // every lane off the source's column
    std::vector<LaneLength> target_lanes_;  // of those, on the target's column
    std::vector<LaneLength> natural_lanes_;
    std::vector<LaneLength> other_lanes_;
    std::vector<LaneLength> plain_rows_;
    std::vector<LaneLength> grid_rows_;  // the plain rows the grids walk
    std::vector<LaneLength> natural_rows_;
    std::vector<LaneLength> other_rows_;
    std::vector<LaneLength> centre_rows_;
    std::vector<Source> sources_;
    std::vector<std::uint32_t> cursors_;
    std::vector<CandidateKey> held_;  // made, not yet handed out
    std::optional<CandidateKey> bar_;
    std::vector<Candidate> out_;
};

struct Search {
    std::span<const ui2::Rect> obstacles;
    const BoxLanes* box_lanes = nullptr;
    const ObstacleGrid* grid = nullptr;
    const RecordedRoutes* recorded = nullptr;
    float row_gap = 0.0f;
    float column_gap = 0.0f;
};

bool ignored(const RouteSegment& s, glm::vec2 end) noexcept { return s.from_goto && same_point(s.route_end, end); }

// A run lies on top of a recorded one. The last run may share another
// goto's way in; it must not lie on the flows through the target, which
// would double back on them.
bool runs_on_top(const LanePath& r, int n, const RecordedRoutes& recorded, float tolerance) {
    if (n < 3) return false;
    const glm::vec2 end = r[static_cast<std::size_t>(n - 1)];
    for (int i = 1; i < n; ++i) {
        const glm::vec2 p = r[i - 1];
        const glm::vec2 q = r[i];
        const bool h = across(p, q);
        const bool last = i + 1 == n;
        const bool on_top = recorded.any_near(p, q, tolerance, [&](const RouteSegment& s) {
            if (ignored(s, end) || (last && s.from_goto)) return false;
            const bool sh = across(s.a, s.b);
            if (h && sh) return std::fabs(p.y - s.a.y) < tolerance && overlap(p.x, q.x, s.a.x, s.b.x) > kGotoTolerance;
            if (!h && !sh) return std::fabs(p.x - s.a.x) < tolerance && overlap(p.y, q.y, s.a.y, s.b.y) > kGotoTolerance;
            return false;
        });
        if (on_top) return true;
    }
    return false;
}

std::size_t crossing_count(const LanePath& r, int n, const RecordedRoutes& recorded) {
    const glm::vec2 end = r[static_cast<std::size_t>(n - 1)];
    std::size_t count = 0;
    for (int i = 1; i < n; ++i) {
        const glm::vec2 p = r[i - 1];
        const glm::vec2 q = r[i];
        const bool h = across(p, q);
        const bool v = upright(p, q);
        recorded.any_near(p, q, 0.0f, [&](const RouteSegment& s) {
            if (ignored(s, end)) return false;
            if (h && upright(s.a, s.b)) {
                count += crosses(p, q, s.a, s.b) ? 1 : 0;
            } else if (v && across(s.a, s.b)) {
                count += crosses(s.a, s.b, p, q) ? 1 : 0;
            }
            return false;
        });
    }
    return count;
}

// The buffers of the lane search, kept from goto to goto.
struct LaneBuffers {
    std::vector<float> xs;
    std::vector<float> ys;
    CandidateQueue candidates;
};

// The chosen lane path, or nothing when every candidate touches a box or
// lies on top of a drawn route.
std::optional<RoutePoints> search_lanes(glm::vec2 a, glm::vec2 b, const Search& search, LaneBuffers& buffers) {
    lane_lists(a, b, search.obstacles, *search.box_lanes, buffers.xs, buffers.ys);
    CandidateQueue& candidates = buffers.candidates;
    candidates.start(a, b, buffers.xs, buffers.ys, search.row_gap, *search.grid);
    const float tolerances[2] = {search.column_gap * 0.25f, kGotoTolerance};
    for (const float tolerance : tolerances) {
        const Candidate* best = nullptr;
        std::size_t best_crossings = 0;
        for (std::size_t i = 0;; ++i) {
            const Candidate* c = candidates.at(i);
            if (c == nullptr) break;
            if (best != nullptr && best->key.natural && !c->key.natural) break;  // nothing later can win
            if (runs_on_top(c->path, c->points, *search.recorded, tolerance)) continue;
            const std::size_t crossings = crossing_count(c->path, c->points, *search.recorded);
            if (best == nullptr || (c->key.natural && !best->key.natural) ||
                (c->key.natural == best->key.natural && crossings < best_crossings)) {
                best = c;
                best_crossings = crossings;
                if (best->key.natural && best_crossings == 0) break;
            }
        }
        if (best != nullptr) return RoutePoints(best->path.begin(), best->path.begin() + best->points);
    }
    return std::nullopt;
}

}  // namespace

std::optional<RoutePoints> normalise_orthogonal_route(std::span<const glm::vec2> points) {
    RoutePoints out(points.size());
    const int n = normalise_into(points.data(), points.size(), out.data());
    if (n < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

RoutePoints elbow_route(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 raw[3] = {a, {b.x, a.y}, b};
    std::optional<RoutePoints> route = normalise_orthogonal_route(raw);
    if (!route || route->size() < 2) return {a, b};
    return std::move(*route);
}

bool route_clear_of_obstacles(std::span<const glm::vec2> route, std::span<const ui2::Rect> obstacles) {
    return points_clear(route.data(), static_cast<int>(route.size()), obstacles);
}

std::vector<float> sorted_distinct_coordinates(std::vector<float> values) {
    std::erase_if(values, [](float v) { return std::isnan(v); });
    std::sort(values.begin(), values.end());
    std::size_t kept = 0;
    for (const float v : values) {
        if (kept == 0 || std::fabs(v - values[kept - 1]) >= kGotoTolerance) values[kept++] = v;
    }
    values.resize(kept);
    return values;
}

void route_goto_edges(const DiagramGraph& graph, const ActivityStructure& structure, float row_gap, float column_gap,
                      LayoutResult& result) {
    std::vector<ui2::Rect> obstacles;
    obstacles.reserve(graph.nodes.size());
    for (const DiagramNode& node : graph.nodes) {
        const auto box = result.nodes.find(node.id);
        if (box == result.nodes.end()) continue;
        const ui2::Rect& r = box->second;
        if (r.width > 0.0f && r.height > 0.0f && finite(r)) obstacles.push_back(r);
    }
    const ObstacleGrid grid(obstacles);
    RecordedRoutes recorded(grid);
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.branch() == EdgeBranch::Goto || !structure.edge_is_drawn(edge)) continue;
        const auto route = result.edge_routes.find(edge.id);
        if (route == result.edge_routes.end()) continue;
        recorded.add(route->second.data(), route->second.size(), false);
    }
    std::optional<BoxLanes> box_lanes;  // made for the first lane search
    Search search{obstacles, nullptr, &grid, &recorded, row_gap, column_gap};
    LaneBuffers buffers;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.branch() != EdgeBranch::Goto) continue;
        const auto source = result.nodes.find(edge.from);
        const auto target = result.nodes.find(edge.to);
        if (source == result.nodes.end() || target == result.nodes.end()) continue;
        const glm::vec2 a = centre(source->second);
        const glm::vec2 b = centre(target->second);
        RoutePoints chosen = elbow_route(a, b);
        if (!structure.edge_is_drawn(edge)) {
            result.edge_routes[edge.id] = std::move(chosen);
            continue;
        }
        const bool finite_ends = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
        if (finite_ends && !grid.points_clear(chosen.data(), static_cast<int>(chosen.size()))) {
            if (!box_lanes) search.box_lanes = &box_lanes.emplace(obstacles, row_gap, column_gap);
            if (std::optional<RoutePoints> lanes = search_lanes(a, b, search, buffers)) chosen = std::move(*lanes);
        }
        recorded.add(chosen.data(), chosen.size(), true);
        result.edge_routes[edge.id] = std::move(chosen);
    }
}

void route_activity_goto_edges(const ActivityTileContext& context, LayoutResult& result) {
    route_goto_edges(context.graph, context.structure, context.spacing.row_gap, context.spacing.column_gap, result);
}

}  // namespace diagram::layout
