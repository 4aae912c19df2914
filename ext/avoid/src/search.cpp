#include "engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace Avoid::detail {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kSeedBit = 4;
constexpr std::uint32_t kGenerationShift = 3;
constexpr std::uint32_t kMaxGeneration = (1u << (32 - kGenerationShift)) - 1;
// A search that has not settled after its exact budget of expansions goes on greedier: its
// estimates are weighted, and the weight grows each time the count of expansions doubles
// again. In crowded scenes a long route that has to cross others would otherwise flood the
// grid looking for a way round; it settles instead for a route that may cost more than the best.
constexpr double kGreedyWeight = 1.5;
constexpr double kGreedyGrowth = 1.5;

struct HeapOrder {
    bool operator()(const HeapEntry& a, const HeapEntry& b) const { return a.key > b.key; }
};

}  // namespace

namespace {

std::uint64_t heapKey(float f, std::size_t state) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return (static_cast<std::uint64_t>(bits) << 32) | static_cast<std::uint32_t>(state);
}

float keyEstimate(std::uint64_t key) {
    const auto bits = static_cast<std::uint32_t>(key >> 32);
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Two goals side by side, so that the estimate works on both at once (the same operations,
// in the same order, as for one goal alone).
using Pair = double __attribute__((vector_size(16)));
using PairBits = std::int64_t __attribute__((vector_size(16)));

struct GoalPair {
    Pair x, y, escape;  // a missing second goal is infinitely far
};

struct Goal {
    std::size_t node;
    double x, y;
    int towardEnd;  // travel direction that heads into the end
    double escape;
    bool canTurn;
    int index;  // into the target terminals
};

// The extra cost of finishing at goal `t` when arriving in d; negative if impossible.
double finishCost(const Goal& t, int d, double segment) {
    if (d == t.towardEnd) return t.escape;
    if (d == reverseDir(t.towardEnd) || !t.canTurn) return -1;
    return t.escape + segment;
}

constexpr int kStepI[4] = {1, -1, 0, 0};
constexpr int kStepJ[4] = {0, 0, 1, -1};

struct SeedRef {
    std::size_t state;
    int terminal;
};

// The state of one search: the ends, the window, the open set and the best finish so far.
// States are laid out in tiles of 8 x 8 vertices, so that vertical steps stay close in memory.
struct SearchPass {
    const Grid& grid;
    const std::vector<Obstacle>& obstacles;
    const std::vector<Terminal>& src;
    const std::vector<Terminal>& dst;
    const Costs& costs;
    Search::Cell* cells;
    std::size_t cellCount;
    std::uint32_t& generation;
    std::size_t exact;
    std::size_t nx, ny, tilesX;
    const std::uint32_t* tileRow;  // tile index to its row of tiles
    // A state's place split by axis, so that cellOf adds two looked-up parts: its tile
    // column and place within the tile's row by i, its tile row and row within the tile by j.
    const std::uint32_t* columnPart;
    const std::uint32_t* rowPart;
    std::vector<HeapEntry>& heap;
    std::vector<SeedRef>& seeds;
    std::vector<Goal>& goals;
    std::vector<GoalPair>& goalPairs;  // the goals' places and escapes, two at a time
    std::vector<Point>& trail;         // the walk back from the best finish

    // The search keeps to a window around the ends first, and widens only when that fails.
    std::size_t iLo = 0, iHi = 0, jLo = 0, jHi = 0;
    std::uint32_t gen = 0;
    double weight = 1.0;
    std::size_t goalLo = std::numeric_limits<std::size_t>::max(), goalHi = 0;

    double best = std::numeric_limits<double>::infinity();
    // The bend penalty once and twice in both lanes, for the estimate.
    PairBits oneBend{}, twoBends{};
    int directSrc = -1, directDst = -1;
    std::size_t bestState = 0;
    int bestGoal = -1;

    std::size_t cellOf(std::size_t i, std::size_t j, int d) const {
        return static_cast<std::size_t>(rowPart[j]) + columnPart[i] + static_cast<std::size_t>(d);
    }
    int decode(std::size_t s, std::size_t& i, std::size_t& j) const {
        const std::size_t low = (s >> 2) & 63, tile = s >> 8, row = tileRow[tile];
        i = (tile - row * tilesX) * 8 + (low & 7);
        j = row * 8 + (low >> 3);
        return static_cast<int>(s & 3);
    }
    // The grid lines through a terminal's vertex, looked up where the terminal does not carry them.
    bool linesOf(const Terminal& t, int& i, int& j) const {
        i = t.column >= 0 ? t.column : grid.xIndex(t.node.x);
        j = t.row >= 0 ? t.row : grid.yIndex(t.node.y);
        return i >= 0 && j >= 0;
    }
    // The least a route from (i, j), travelling in d, can still cost: over every goal, the
    // distance to it plus its escape plus a bend penalty for each bend it needs at least.
    double heuristic(std::size_t i, std::size_t j, int d) const {
        const double x = grid.xs[i], y = grid.ys[j];
        switch (d) {
            case kRight:
                return estimate<kRight>(x, y);
            case kLeft:
                return estimate<kLeft>(x, y);
            case kDown:
                return estimate<kDown>(x, y);
            default:
                return estimate<kUp>(x, y);
        }
    }
    template <int D>
    double estimate(double x, double y) const {
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        const PairBits magnitude = PairBits{} + 0x7fffffffffffffffLL;
        Pair least = Pair{} + kInfinity;
        for (const GoalPair& t : goalPairs) {
            const Pair dx = t.x - x, dy = t.y - y;
            const Pair distance = std::bit_cast<Pair>(std::bit_cast<PairBits>(dx) & magnitude) +
                                  std::bit_cast<Pair>(std::bit_cast<PairBits>(dy) & magnitude);
            const Pair along = horizontalDir(D) ? dx : dy;
            const Pair across = horizontalDir(D) ? dy : dx;
            // kLeft and kUp head towards lower values.
            const PairBits behind = (D & 1) ? (along > 0) : (along < 0);
            const PairBits turns = across != 0;
            const PairBits oneIfTurns = turns & oneBend;
            // Two bends where behind, else one where it turns: a blend of bits, which compiles
            // to plain vector logic.
            const PairBits bends = ((twoBends ^ oneIfTurns) & behind) ^ oneIfTurns;
            const Pair h = distance + t.escape + std::bit_cast<Pair>(bends);
            const PairBits lower = h < least;
            least = std::bit_cast<Pair>((lower & std::bit_cast<PairBits>(h)) | (~lower & std::bit_cast<PairBits>(least)));
        }
        return std::min(least[0], least[1]);
    }
    // Vertex w of v one step in d, when the edge is free and inside the window.
    bool step(std::size_t i, std::size_t j, int d, std::size_t& i2, std::size_t& j2) const {
        const std::size_t v = j * nx + i;
        switch (d) {
            case kRight:
                if (i >= iHi || (grid.flags[v] & 2)) return false;
                break;
            case kLeft:
                if (i <= iLo || (grid.flags[v - 1] & 2)) return false;
                break;
            case kDown:
                if (j >= jHi || (grid.flags[v] & 4)) return false;
                break;
            default:
                if (j <= jLo || (grid.flags[v - nx] & 4)) return false;
                break;
        }
        i2 = static_cast<std::size_t>(static_cast<long>(i) + kStepI[d]);
        j2 = static_cast<std::size_t>(static_cast<long>(j) + kStepJ[d]);
        return true;
    }
    auto edgeUse(std::size_t v, std::size_t w, int d) const {
        const std::size_t lo = std::min(v, w);
        return horizontalDir(d) ? grid.use[lo].useH : grid.use[lo].useV;
    }
    float gOf(std::size_t s) const { return (cells[s].tag >> kGenerationShift) == gen ? cells[s].g : kInf; }
    bool push(std::size_t i, std::size_t j, int d, double g, std::uint32_t prev) {
        const std::size_t state = cellOf(i, j, d);
        if (g >= gOf(state)) return false;
        Search::Cell& c = cells[state];
        c.g = static_cast<float>(g);
        c.tag = (gen << kGenerationShift) | prev;
        heapPush(heap, {heapKey(static_cast<float>(g + weight * heuristic(i, j, d)), state), c.g});
        return true;
    }
    bool isGoal(std::size_t v) const {
        if (v < goalLo || v > goalHi) return false;
        for (const Goal& t : goals) {
            if (t.node == v) return true;
        }
        return false;
    }
    // Can a route turn at vertex (i, j) when travelling in d?
    bool canTurn(std::size_t i, std::size_t j, int d) const {
        const std::size_t v = j * nx + i;
        if (horizontalDir(d))
            return (j < jHi && !(grid.flags[v] & 4)) || (j > jLo && !(grid.flags[v - nx] & 4));
        return (i < iHi && !(grid.flags[v] & 2)) || (i > iLo && !(grid.flags[v - 1] & 2));
    }

    void findDirectLine();
    double directLineCost(const Terminal& s, const Terminal& t) const;
    void collectGoals();
    void fitWindow();
    void widenWindow() {
        iLo = 0;
        jLo = 0;
        iHi = nx - 1;
        jHi = ny - 1;
    }
    bool windowed() const { return iLo > 0 || jLo > 0 || iHi + 1 < nx || jHi + 1 < ny; }
    void attempt();
    void startGeneration();
    void seedSources();
    void reweighOpenSet();
    void expand(std::size_t state, const Search::Cell& cell);
    void relax(std::size_t i, std::size_t j, int d, int d2, double g, bool arrivedShared);
    SearchResult directResult() const;
    SearchResult walkBack(std::size_t states);
};

// Straight line between facing ends: possible even where the grown shapes overlap.
void SearchPass::findDirectLine() {
    for (std::size_t a = 0; a < src.size(); ++a) {
        for (std::size_t b = 0; b < dst.size(); ++b) {
            const double cost = directLineCost(src[a], dst[b]);
            if (cost < best) {
                best = cost;
                directSrc = static_cast<int>(a);
                directDst = static_cast<int>(b);
            }
        }
    }
}

// The cost of the straight line from s to t, infinite where there is none.
double SearchPass::directLineCost(const Terminal& s, const Terminal& t) const {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    if (t.dir != reverseDir(s.dir)) return kNone;
    const bool horizontal = horizontalDir(s.dir);
    if (horizontal ? s.at.y != t.at.y : s.at.x != t.at.x) return kNone;
    const double ahead = horizontal ? t.at.x - s.at.x : t.at.y - s.at.y;
    if (ahead * ((s.dir == kRight || s.dir == kDown) ? 1 : -1) <= 0) return kNone;
    // Across the margins that hold an end, but never through another shape.
    bool clear = true;
    const auto check = [&](const Obstacle& o) {
        if (!clear) return;
        const bool holdsEnd = o.containsOpen(s.at) || o.containsOpen(t.at);
        const Obstacle inner = o.shapeBox();
        if (holdsEnd && (o.shape == s.shape || o.shape == t.shape || inner.containsOpen(s.at) ||
                         inner.containsOpen(t.at)))
            return;
        if (segmentEnters(s.at, t.at, holdsEnd ? inner : o)) clear = false;
    };
    grid.forObstaclesNear(obstacles, std::min(s.at.x, t.at.x), std::max(s.at.x, t.at.x), std::min(s.at.y, t.at.y),
                          std::max(s.at.y, t.at.y), check);
    if (!clear) return kNone;
    double cost = std::abs(ahead);
    const int line = horizontal ? grid.yIndex(s.at.y) : grid.xIndex(s.at.x);
    if (line >= 0) {
        const std::vector<double>& across = horizontal ? grid.xs : grid.ys;
        const double lo = std::min(horizontal ? s.at.x : s.at.y, horizontal ? t.at.x : t.at.y);
        const double hi = std::max(horizontal ? s.at.x : s.at.y, horizontal ? t.at.x : t.at.y);
        const auto l = static_cast<std::size_t>(line);
        for (auto k = static_cast<std::size_t>(std::upper_bound(across.begin(), across.end(), lo) -
                                               across.begin());
             k < across.size() && across[k] < hi; ++k) {
            cost += costs.crossing *
                    (horizontal ? grid.use[grid.node(k, l)].passV : grid.use[grid.node(l, k)].passH);
        }
    }
    return cost;
}

void SearchPass::collectGoals() {
    for (std::size_t b = 0; b < dst.size(); ++b) {
        if (!dst[b].open) continue;
        int i = 0, j = 0;
        if (!linesOf(dst[b], i, j)) continue;
        const std::size_t v = grid.node(static_cast<std::size_t>(i), static_cast<std::size_t>(j));
        goals.push_back({v, dst[b].node.x, dst[b].node.y, reverseDir(dst[b].dir),
                         dst[b].escape, dst[b].escape > 0, static_cast<int>(b)});
    }
    oneBend = std::bit_cast<PairBits>(Pair{} + costs.segment);
    twoBends = std::bit_cast<PairBits>(Pair{} + costs.segment * 2);
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < goals.size(); k += 2) {
        const Goal& a = goals[k];
        const Goal* b = k + 1 < goals.size() ? &goals[k + 1] : nullptr;
        goalPairs.push_back({Pair{a.x, b ? b->x : 0.0}, Pair{a.y, b ? b->y : 0.0},
                             Pair{a.escape, b ? b->escape : kInfinity}});
    }
    for (const Goal& t : goals) {
        goalLo = std::min(goalLo, t.node);
        goalHi = std::max(goalHi, t.node);
    }
}

// Window: the ends' box grown by a margin that scales with their distance.
void SearchPass::fitWindow() {
    widenWindow();
    double x0 = grid.xs.back(), x1 = grid.xs.front(), y0 = grid.ys.back(), y1 = grid.ys.front();
    for (const std::vector<Terminal>* side : {&src, &dst}) {
        for (const Terminal& t : *side) {
            x0 = std::min(x0, t.node.x);
            x1 = std::max(x1, t.node.x);
            y0 = std::min(y0, t.node.y);
            y1 = std::max(y1, t.node.y);
        }
    }
    if (x0 <= x1 && y0 <= y1) {
        const double margin = 200 + 0.5 * std::max(x1 - x0, y1 - y0);
        iLo = static_cast<std::size_t>(std::lower_bound(grid.xs.begin(), grid.xs.end(), x0 - margin) -
                                       grid.xs.begin());
        jLo = static_cast<std::size_t>(std::lower_bound(grid.ys.begin(), grid.ys.end(), y0 - margin) -
                                       grid.ys.begin());
        const auto ie = static_cast<std::size_t>(std::upper_bound(grid.xs.begin(), grid.xs.end(), x1 + margin) -
                                                 grid.xs.begin());
        const auto je = static_cast<std::size_t>(std::upper_bound(grid.ys.begin(), grid.ys.end(), y1 + margin) -
                                                 grid.ys.begin());
        iHi = ie == 0 ? 0 : ie - 1;
        jHi = je == 0 ? 0 : je - 1;
    }
}

void SearchPass::attempt() {
    startGeneration();
    if (goals.empty()) return;
    seedSources();
    std::size_t expansions = 0;
    while (!heap.empty()) {
        ++expansions;
        if (expansions >= exact && (expansions & (expansions - 1)) == 0) {
            weight = expansions == exact ? kGreedyWeight : kGreedyGrowth * weight;
            reweighOpenSet();
        }
        const HeapEntry top = heapPop(heap);
        if (keyEstimate(top.key) >= best) break;
        const auto state = static_cast<std::size_t>(top.key & 0xffffffffu);
        const Search::Cell cell = cells[state];
        if (top.g != cell.g) continue;  // improved since it was queued
        expand(state, cell);
    }
}

// A fresh generation makes every state unvisited without touching the cells.
void SearchPass::startGeneration() {
    if (++generation > kMaxGeneration) {
        for (std::size_t k = 0; k < cellCount; ++k) cells[k].tag = 0;
        generation = 1;
    }
    gen = generation;
    weight = 1.0;
    heap.clear();
    seeds.clear();
}

void SearchPass::seedSources() {
    for (std::size_t a = 0; a < src.size(); ++a) {
        const Terminal& s = src[a];
        if (!s.open) continue;
        int si = 0, sj = 0;
        if (!linesOf(s, si, sj)) continue;
        std::size_t i = static_cast<std::size_t>(si), j = static_cast<std::size_t>(sj);
        double g = s.escape;
        if (s.escape <= 0) {
            // A free point: the first step must go in the end's direction.
            std::size_t i2 = 0, j2 = 0;
            if (!step(i, j, s.dir, i2, j2)) continue;
            g = std::abs(grid.xs[i2] - grid.xs[i]) + std::abs(grid.ys[j2] - grid.ys[j]) +
                (edgeUse(j * nx + i, j2 * nx + i2, s.dir) ? costs.shared : 0);
            i = i2;
            j = j2;
        }
        if (push(i, j, s.dir, g, kSeedBit)) seeds.push_back({cellOf(i, j, s.dir), static_cast<int>(a)});
    }
}

void SearchPass::reweighOpenSet() {
    for (HeapEntry& e : heap) {
        const auto st = static_cast<std::size_t>(e.key & 0xffffffffu);
        std::size_t ei = 0, ej = 0;
        const int ed = decode(st, ei, ej);
        e.key = heapKey(static_cast<float>(e.g + weight * heuristic(ei, ej, ed)), st);
    }
    std::make_heap(heap.begin(), heap.end(), HeapOrder{});
}

// Notes a finish at the state's vertex, then relaxes its three onward directions.
void SearchPass::expand(std::size_t state, const Search::Cell& cell) {
    const double g = cell.g;
    std::size_t i = 0, j = 0;
    const int d = decode(state, i, j);
    const std::size_t v = j * nx + i;
    for (const Goal& t : goals) {
        if (v < goalLo || v > goalHi) break;  // none of them is here
        if (t.node != v) continue;
        const double extra = finishCost(t, d, costs.segment);
        if (extra >= 0 && g + extra < best) {
            best = g + extra;
            bestState = state;
            bestGoal = t.index;
        }
    }
    bool arrivedShared = false;
    if (!(cell.tag & kSeedBit)) {
        std::size_t bi = 0, bj = 0;
        if (step(i, j, reverseDir(d), bi, bj)) arrivedShared = edgeUse(bj * nx + bi, v, d) > 0;
    }
    const int back = reverseDir(d);
    for (int k = 0; k < 3; ++k) relax(i, j, d, k + (k >= back ? 1 : 0), g, arrivedShared);
}

// One step from (i, j) in d2, then on through vertices where the route can only go straight
// on: their states are recorded for the walk back but not queued.
void SearchPass::relax(std::size_t i, std::size_t j, int d, int d2, double g, bool arrivedShared) {
    const std::size_t v = j * nx + i;
    std::size_t i2 = 0, j2 = 0;
    if (!step(i, j, d2, i2, j2)) return;
    double cost = horizontalDir(d2) ? std::abs(grid.xs[i2] - grid.xs[i]) : std::abs(grid.ys[j2] - grid.ys[j]);
    if (d2 != d) {
        cost += costs.segment;
    } else {
        cost += costs.crossing * (horizontalDir(d) ? grid.use[v].passV : grid.use[v].passH);
    }
    bool shared = edgeUse(v, j2 * nx + i2, d2) > 0;
    if (shared && !(d2 == d && arrivedShared)) cost += costs.shared;
    double g2 = g + cost;
    std::uint32_t prev = static_cast<std::uint32_t>(d);
    while (true) {
        const std::size_t w = j2 * nx + i2;
        if (canTurn(i2, j2, d2) || isGoal(w)) break;
        std::size_t i3 = 0, j3 = 0;
        if (!step(i2, j2, d2, i3, j3)) return;  // a dead end
        const std::size_t st = cellOf(i2, j2, d2);
        if (g2 >= gOf(st)) return;  // superseded
        cells[st] = Search::Cell{static_cast<float>(g2), (gen << kGenerationShift) | prev};
        prev = static_cast<std::uint32_t>(d2);
        const bool nextShared = edgeUse(w, j3 * nx + i3, d2) > 0;
        g2 += (horizontalDir(d2) ? std::abs(grid.xs[i3] - grid.xs[i2]) : std::abs(grid.ys[j3] - grid.ys[j2])) +
              costs.crossing * (horizontalDir(d2) ? grid.use[w].passV : grid.use[w].passH) +
              (nextShared && !shared ? costs.shared : 0);
        shared = nextShared;
        i2 = i3;
        j2 = j3;
    }
    push(i2, j2, d2, g2, prev);
}

SearchResult SearchPass::directResult() const {
    SearchResult result;
    if (directSrc < 0) return result;
    result.found = true;
    result.srcPin = src[static_cast<std::size_t>(directSrc)].pin;
    result.dstPin = dst[static_cast<std::size_t>(directDst)].pin;
    result.points = {src[static_cast<std::size_t>(directSrc)].at, dst[static_cast<std::size_t>(directDst)].at};
    return result;
}

// Walks back from the best finish to its seed; `states` bounds the walk.
SearchResult SearchPass::walkBack(std::size_t states) {
    SearchResult result;
    std::vector<Point>& rev = trail;
    rev.clear();
    const Terminal& t = dst[static_cast<std::size_t>(bestGoal)];
    rev.push_back(t.at);
    std::size_t s = bestState;
    int seedTerminal = -1;
    for (std::size_t guard = 0; guard <= states; ++guard) {
        std::size_t i = 0, j = 0;
        const int d = decode(s, i, j);
        rev.emplace_back(grid.xs[i], grid.ys[j]);
        const std::uint32_t tag = cells[s].tag;
        if (tag & kSeedBit) {
            for (const SeedRef& r : seeds) {
                if (r.state == s) seedTerminal = r.terminal;
            }
            break;
        }
        std::size_t pi = 0, pj = 0;
        if (!step(i, j, reverseDir(d), pi, pj)) break;
        s = cellOf(pi, pj, static_cast<int>(tag & 3));
    }
    if (seedTerminal < 0) return result;
    const Terminal& st = src[static_cast<std::size_t>(seedTerminal)];
    rev.push_back(st.node);
    rev.push_back(st.at);
    std::reverse(rev.begin(), rev.end());
    result.found = true;
    result.points = simplifyRoute(rev);
    result.srcPin = st.pin;
    result.dstPin = t.pin;
    return result;
}

}  // namespace

struct Search::Scratch {
    std::vector<std::uint32_t> tileRow;
    std::vector<std::uint32_t> columnPart, rowPart;
    std::size_t tilesX = 0;
    std::vector<HeapEntry> heap;
    std::vector<SeedRef> seeds;
    std::vector<Goal> goals;
    std::vector<GoalPair> goalPairs;
    std::vector<Point> trail;
};

void Search::FreeScratch::operator()(Scratch* p) const {
    delete p;
}

void Search::setExactBudget(std::size_t expansions) {
    std::size_t p = kMinExactBudget;
    while (p < kMaxExactBudget && p * 2 <= expansions) p *= 2;
    exact_ = p;
}

SearchResult Search::run(const Grid& grid, const std::vector<Obstacle>& obstacles,
                         const std::vector<Terminal>& src, const std::vector<Terminal>& dst,
                         const Costs& costs) {
    const std::size_t nx = grid.nx, ny = grid.ny;
    const std::size_t tilesX = (nx + 7) / 8, tilesY = (ny + 7) / 8;
    const std::size_t states = tilesX * tilesY * 256;
    if (nx == 0 || ny == 0 || src.empty() || dst.empty()) return SearchResult{};
    if (cellCount_ < states) {
        cells_.reset();
        cellCount_ = 0;
        auto* fresh = static_cast<Cell*>(std::calloc(states, sizeof(Cell)));
        if (fresh == nullptr) throw std::bad_alloc();
        cells_.reset(fresh);
        cellCount_ = states;
        generation_ = 0;
    }

    if (!scratch_) scratch_.reset(new Scratch);
    Scratch& scratch = *scratch_;
    if (scratch.tilesX != tilesX || scratch.tileRow.size() != tilesX * tilesY) {
        scratch.tileRow.resize(tilesX * tilesY);
        for (std::size_t t = 0; t < scratch.tileRow.size(); ++t)
            scratch.tileRow[t] = static_cast<std::uint32_t>(t / tilesX);
        scratch.columnPart.resize(tilesX * 8);
        for (std::size_t i = 0; i < scratch.columnPart.size(); ++i)
            scratch.columnPart[i] = static_cast<std::uint32_t>(((i >> 3) << 8) | ((i & 7) << 2));
        scratch.rowPart.resize(tilesY * 8);
        for (std::size_t j = 0; j < scratch.rowPart.size(); ++j)
            scratch.rowPart[j] = static_cast<std::uint32_t>((((j >> 3) * tilesX) << 8) | ((j & 7) << 5));
        scratch.tilesX = tilesX;
    }
    scratch.goals.clear();
    scratch.goalPairs.clear();
    SearchPass pass{grid,          obstacles,    src,         dst,    costs,  cells_.get(),
                    cellCount_,    generation_,  exact_,      nx,     ny,     tilesX,
                    scratch.tileRow.data(), scratch.columnPart.data(), scratch.rowPart.data(),
                    scratch.heap, scratch.seeds, scratch.goals, scratch.goalPairs, scratch.trail};
    pass.findDirectLine();
    pass.collectGoals();
    pass.fitWindow();
    const bool windowed = pass.windowed();
    pass.attempt();
    if (pass.bestGoal < 0 && pass.directSrc < 0 && windowed) {
        pass.widenWindow();
        pass.attempt();
    }
    if (pass.bestGoal < 0) return pass.directResult();
    return pass.walkBack(states);
}

}  // namespace Avoid::detail
