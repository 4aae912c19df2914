/*
 * Searches for a path between source and target tips among a few fixed shapes instead of exploring
 * the lattice. Pairs of tips are tried as a straight run or as two L shapes, and, when both
 * directions agree, as a U over a rung beyond both tips. Each candidate is walked on the geometry
 * and ranked by bends first and length second. Bounds on bends and length cut the work short, and
 * a successful result can then be turned into a polyline.
 */
#include "lumaret/router/ladder_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace lumaret::router {

std::string_view ladder_reason_name(LadderReason reason) {
    switch (reason) {
        case LadderReason::no_tips: return "no_tips";
        case LadderReason::tips_coincide: return "tips_coincide";
        case LadderReason::no_shape: return "no_shape";
        default: return "none";
    }
}

std::string_view ladder_shape_name(LadderShape shape) {
    switch (shape) {
        case LadderShape::l: return "l";
        case LadderShape::u: return "u";
        default: return "straight";
    }
}

// The shape follows from the number of cells alone, so a failed result with no cells also reads as
// straight.
LadderShape LadderResult::shape() const {
    if (cell_count == 3) return LadderShape::l;
    if (cell_count == 4) return LadderShape::u;
    return LadderShape::straight;
}

namespace {

constexpr float kTolerance = 0.001f;
constexpr std::uint32_t kNoBends = std::numeric_limits<std::uint32_t>::max();

bool cell_less(LatticeCell a, LatticeCell b) { return a.row < b.row || (a.row == b.row && a.col < b.col); }

Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

float manhattan(Point a, Point b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

// The starting values are the largest possible, so the first valid candidate replaces them.
struct Best {
    std::array<LatticeCell, 4> cells{};
    std::uint8_t count = 0;
    std::uint32_t bends = kNoBends;
    float length = std::numeric_limits<float>::max();
};

// Holds references to the geometry and the guard, so both must outlive it; the best candidate is
// shared by all pairs of tips.
class Search {
public:
    Search(const LadderGeometry& geometry, const ApproachGuard& guard)
        : geometry_(geometry),
          guard_(guard),
          source_class_(axis_class(guard.source_dir)),
          target_class_(axis_class(guard.target_dir)) {}

    // Returns whether the candidate is valid; a valid one that beats the best replaces it.
    template <std::size_t N>
    bool evaluate(const std::array<LatticeCell, N>& cells) {
        const Point first = geometry_.cell_position(cells[0]);
        const Point second = geometry_.cell_position(cells[1]);
        // The two direction checks need only the end segments, so they come before the costlier
        // walk.
        if (guard_.runs_backward(minus(second, first))) return false;
        const Point last = geometry_.cell_position(cells[N - 1]);
        const Point before = geometry_.cell_position(cells[N - 2]);
        if (guard_.leaves_target(minus(last, before))) return false;
        float length = 0.0f;
        std::uint32_t bends = 0;
        AxisClass previous = source_class_;
        for (std::size_t i = 0; i + 1 < N; ++i) {
            const LadderWalk w = geometry_.walk(cells[i], cells[i + 1], guard_);
            if (!w.reached) return false;
            length += w.length;
            const AxisClass axis = cells[i].row == cells[i + 1].row ? AxisClass::x : AxisClass::y;
            // Leaving across the source direction counts as a bend, and so does arriving across
            // the target direction below. With source x, a run along y and then x, and target y,
            // the count is 3. A direction of class none adds nothing.
            if (previous != AxisClass::none && previous != axis) ++bends;
            previous = axis;
        }
        if (target_class_ != AxisClass::none && target_class_ != previous) ++bends;
        valid_ = true;
        // A full tie keeps the earlier candidate, so the order of the tips and shapes can decide
        // the result.
        if (bends < best_.bends || (bends == best_.bends && length < best_.length)) {
            best_.cells = {};
            std::copy(cells.begin(), cells.end(), best_.cells.begin());
            best_.count = static_cast<std::uint8_t>(N);
            best_.bends = bends;
            best_.length = length;
        }
        return true;
    }

    const Best& best() const { return best_; }
    bool any_valid() const { return valid_; }

private:
    const LadderGeometry& geometry_;
    const ApproachGuard& guard_;
    AxisClass source_class_;
    AxisClass target_class_;
    Best best_;
    bool valid_ = false;
};

LadderResult failure(LadderReason reason) {
    LadderResult r;
    r.reason = reason;
    return r;
}

}  // namespace

// Fails with no_tips when either list is empty, the first source cannot be located or no target
// can, and with no_shape when no candidate was valid. The counters in stats are added to, not
// reset.
LadderResult ladder_search(const LadderGeometry& geometry, const LadderRequest& request, LadderStats& stats) {
    if (request.sources.empty() || request.targets.empty()) return failure(LadderReason::no_tips);

    std::vector<LatticeCell> target_cells;
    target_cells.reserve(request.targets.size());
    for (const Point& t : request.targets)
        if (const std::optional<LatticeCell> c = geometry.locate_cell(t)) target_cells.push_back(*c);
    std::sort(target_cells.begin(), target_cells.end(), cell_less);
    target_cells.erase(std::unique(target_cells.begin(), target_cells.end()), target_cells.end());

    const std::optional<LatticeCell> first_source = geometry.locate_cell(request.sources.front());
    if (!first_source || target_cells.empty()) return failure(LadderReason::no_tips);
    // This covers only a single source and a single target cell; with more tips, a coinciding pair
    // is just skipped in the loop.
    if (request.sources.size() == 1 && target_cells.size() == 1 && target_cells.front() == *first_source)
        return failure(LadderReason::tips_coincide);

    const Point sd = request.guard.source_dir;
    const Point td = request.guard.target_dir;
    // Both directions must agree and differ from zero, otherwise no U shape is tried.
    const bool same_direction = std::fabs(sd.x - td.x) < kTolerance && std::fabs(sd.y - td.y) < kTolerance &&
                                (std::fabs(sd.x) > kTolerance || std::fabs(sd.y) > kTolerance);
    // The larger component gives the sign of travel, which decides whether rungs are tried at
    // rising or falling indices.
    const float lead = std::fabs(sd.x) >= std::fabs(sd.y) ? sd.x : sd.y;
    const std::int64_t step = lead > 0.0f ? 1 : -1;
    // Rows as rungs for a vertical source direction, else columns.
    const bool rows_as_rungs = std::fabs(sd.y) > std::fabs(sd.x);
    const std::span<const float> rungs = rows_as_rungs ? geometry.rows() : geometry.columns();
    const std::span<const float> cross = rows_as_rungs ? geometry.columns() : geometry.rows();

    float lower_bound = std::numeric_limits<float>::max();
    for (const Point& s : request.sources)
        for (const Point& t : request.targets) lower_bound = std::min(lower_bound, manhattan(s, t));

    Search search(geometry, request.guard);
    bool minimal = false;  // a straight run as short as the closest tips
    for (const Point& s : request.sources) {
        for (const Point& t : request.targets) {
            // This is a reference, so the tests further down see what evaluate has stored in the
            // meantime.
            const Best& best = search.best();
            // No run has fewer than zero bends, and none between the tips is shorter than their
            // smallest Manhattan distance, so the search can stop here.
            minimal = best.bends == 0 && best.length <= lower_bound + kTolerance;
            if (minimal) break;
            const std::optional<LatticeCell> cs = geometry.locate_cell(s);
            // A source that cannot be located is useless for every target, so the inner loop ends;
            // a bad target below skips just its own pair.
            if (!cs) break;
            const std::optional<LatticeCell> ct = geometry.locate_cell(t);
            if (!ct || *cs == *ct) continue;

            if (cs->col == ct->col || cs->row == ct->row) {
                ++stats.candidates;
                search.evaluate(std::array<LatticeCell, 2>{*cs, *ct});
            } else {
                ++stats.candidates;
                // The first L turns at the target's column in the source's row, the second at the
                // source's column in the target's row.
                search.evaluate(std::array<LatticeCell, 3>{*cs, LatticeCell{ct->col, cs->row}, *ct});
                ++stats.candidates;
                search.evaluate(std::array<LatticeCell, 3>{*cs, LatticeCell{cs->col, ct->row}, *ct});
            }

            // A U has at least two bends of its own, so it cannot beat a best with one or none.
            if (!same_direction || best.bends <= 1) continue;
            if (best.bends == 2 && best.length <= manhattan(s, t) + kTolerance) continue;
            const std::uint32_t s_rung = rows_as_rungs ? cs->row : cs->col;
            const std::uint32_t t_rung = rows_as_rungs ? ct->row : ct->col;
            const std::uint32_t s_cross = rows_as_rungs ? cs->col : cs->row;
            const std::uint32_t t_cross = rows_as_rungs ? ct->col : ct->row;
            // With both tips on the same cross line the U would fold back onto itself.
            if (s_cross == t_cross) continue;
            const float bound = best.bends == 2 ? best.length : std::numeric_limits<float>::max();
            const float across = std::fabs(cross[s_cross] - cross[t_cross]);
            const std::int64_t count = static_cast<std::int64_t>(rungs.size());
            // Starts one rung past the farther tip in the direction of travel: tips on rungs 3 and
            // 5 give 6 going up and 2 going down. The signed index lets the loop step below zero
            // and end.
            for (std::int64_t p = step + (step > 0 ? std::max(s_rung, t_rung) : std::min(s_rung, t_rung));
                 p >= 0 && p < count; p += step) {
                const float r = rungs[static_cast<std::size_t>(p)];
                // The length only grows as the rung moves away, so once it passes the bound no
                // later rung can help. Tips at 10 and 30, a rung at 50 and 40 across give 40 + 20
                // + 40 = 100.
                if (std::fabs(r - rungs[s_rung]) + std::fabs(r - rungs[t_rung]) + across - bound > kTolerance) break;
                ++stats.candidates;
                const std::uint32_t rung = static_cast<std::uint32_t>(p);
                const LatticeCell k1 = rows_as_rungs ? LatticeCell{s_cross, rung} : LatticeCell{rung, s_cross};
                const LatticeCell k2 = rows_as_rungs ? LatticeCell{t_cross, rung} : LatticeCell{rung, t_cross};
                // The first valid rung is the shortest for this pair, so the rest are not tried.
                if (search.evaluate(std::array<LatticeCell, 4>{*cs, k1, k2, *ct})) break;
            }
        }
        if (minimal) break;
    }
    if (!search.any_valid()) return failure(LadderReason::no_shape);
    const Best& best = search.best();
    LadderResult result;
    result.cells = best.cells;
    result.cell_count = best.count;
    result.bends = best.bends;
    result.length = best.length;
    result.found = true;
    ++stats.found;
    if (best.count == 4) ++stats.u_found;
    return result;
}

std::vector<Point> ladder_polyline(const LadderGeometry& geometry, const LadderResult& result) {
    std::vector<Point> points;
    // Limiting the count to the array size keeps the loop inside the stored cells whatever
    // cell_count holds.
    const std::size_t count = std::min<std::size_t>(result.cell_count, result.cells.size());
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) points.push_back(geometry.cell_position(result.cells[i]));
    simplify_polyline(points);
    return points;
}

}  // namespace lumaret::router
