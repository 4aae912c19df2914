/*
 * Gives the nodes of a graph integer ranks so that an edge spans at least its minlen. The graph is
 * first copied into index arrays, the rankers work on those, and writeRanks puts the result back
 * into the node labels. longestPath sets starting ranks; feasibleTree needs them, because it
 * throws when a rank is unset, and then moves whole groups of nodes until tight edges, those of
 * slack 0, hold them together. run picks the ranker by the graph's ranker string and falls back to
 * network simplex for other values.
 */
#include "lumaret/layout/rank/rank.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/rank/network_simplex.hpp"
#include "ranking_arrays.hpp"

namespace lumaret::layout::rank {
namespace {

// Means "no bound yet": build starts its search for the smallest slack from it, and longestPath
// turns it into rank 0 for a node without out-edges.
constexpr int kNoSlack = std::numeric_limits<std::int32_t>::max();

// Ids the graph lists first, by value: canonical decimals below 2^32 - 1.
bool isIndexId(const std::string& id) {
    // 4294967295 has ten digits, so a longer id cannot qualify, and ten digits cannot overflow the
    // 64-bit value below.
    if (id.empty() || id.size() > 10) return false;
    // "0" passes, "07" does not, as it is not the canonical form of 7.
    if (id.size() > 1 && id[0] == '0') return false;
    std::uint64_t value = 0;
    for (char c : id) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value < 4294967295ULL;
}

// The growing tree over the arrays. Tree nodes move together, so their
// ranks are kept as base + shift until the tree is done.
class TreeBuilder {
public:
    explicit TreeBuilder(RankingArrays& a) : a_(a) {
        const int n = a.nodeCount();
        inTree_.assign(n, false);
        joinSeq_.assign(n, 0);
        indexId_.resize(n);
        // Worked out once per node, because the sort in growNewlyTight asks for it repeatedly.
        for (int i = 0; i < n; ++i) indexId_[i] = isIndexId(a.ids[i]);
    }

    // Repeatedly takes the crossing edge with the least slack, shifts the whole tree until that
    // edge is tight, and grows over it. With a tree node at rank 0, an outside head at rank 5 and
    // minlen 1, the slack is 4; a shift of +4 puts the tail at 4 and the slack at 0. Needs at
    // least one node, and moves the tree out at the end, so a builder serves one build.
    TightTree build() {
        const int n = a_.nodeCount();
        tree_.joined.reserve(n);
        tree_.edges.reserve(n);
        join(0);
        grow(0);
        while (size_ < n) {
            int best = -1;
            long long bestSlack = kNoSlack;
            bool bestOut = false;
            cleanTops();
            if (!outHeap_.empty()) {
                // The outside head stands still while the tail moves with the shift, so the slack
                // now is the stored key minus the shift. For the in-heap the sign is reversed.
                const auto& [key, e] = outHeap_.top();
                if (key - shift_ < bestSlack) best = e, bestSlack = key - shift_, bestOut = true;
            }
            if (!inHeap_.empty()) {
                const auto& [key, e] = inHeap_.top();
                const long long s = key + shift_;
                // On equal slack the lower edge index wins, as it does inside each heap through
                // the pair order, which keeps the result deterministic.
                if (s < bestSlack || (s == bestSlack && best >= 0 && e < best))
                    best = e, bestSlack = s, bestOut = false;
            }
            if (best < 0) {
                // Nothing joins the tree to the rest: the first node left out
                // starts a tree of its own.
                int next = 0;
                while (inTree_[next]) ++next;
                // No tree edge is recorded for this node, so a disconnected graph yields a forest.
                join(next);
                grow(next);
                continue;
            }
            // An out-edge tightens when the tree moves up in rank, an in-edge when it moves down.
            // As the least slack was chosen, feasible ranks stay feasible: the other crossing
            // edges lose at most that much, and edges inside the tree do not change.
            shift_ += bestOut ? bestSlack : -bestSlack;
            growNewlyTight();
        }
        // Turns base ranks into real ones; after this rankOf would add the shift a second time.
        for (int i = 0; i < n; ++i) a_.rank[i] = rankOf(i);
        return std::move(tree_);
    }

private:
    using HeapEntry = std::pair<long long, int>;  // shifted slack, edge index
    using Heap = std::priority_queue<HeapEntry, std::vector<HeapEntry>, std::greater<>>;

    // For a tree node a_.rank holds the base, for an outside node the real rank, so ranks must be
    // read through here while the tree grows.
    long long rankOf(int v) const { return inTree_[v] ? a_.rank[v] + shift_ : a_.rank[v]; }
    long long slackOf(int e) const {
        return rankOf(a_.head[e]) - rankOf(a_.tail[e]) - a_.minlen[e];
    }

    // Taking the shift off leaves the node's real rank as it was: rank 7 under a shift of 3 is
    // stored as 4. Both this and the inTree_ flag must be set before slackOf is called below.
    void join(int v) {
        inTree_[v] = true;
        joinSeq_[v] = size_++;
        a_.rank[v] -= shift_;
        tree_.joined.push_back(v);
        for (int e : a_.edgesAt(v)) {
            // An edge is queued when its first end joins, under a key that stays valid through
            // later shifts. Self-loops fail the test, as v is already in the tree.
            if (a_.tail[e] == v && !inTree_[a_.head[e]]) outHeap_.push({slackOf(e) + shift_, e});
            if (a_.head[e] == v && !inTree_[a_.tail[e]]) inHeap_.push({slackOf(e) - shift_, e});
        }
    }

    // Adds, depth first, every node that tight edges reach from start.
    void grow(int start) {
        // Holds a node and the position of its next edge; an explicit stack keeps long chains from
        // exhausting the call stack.
        std::vector<std::pair<int, std::size_t>> stack{{start, 0}};
        while (!stack.empty()) {
            auto& [v, at] = stack.back();
            const std::span<const int> edges = a_.edgesAt(v);
            if (at == edges.size()) {
                stack.pop_back();
                continue;
            }
            // The position must advance before push_back, which may move the elements that v and
            // at refer to.
            const int e = edges[at++];
            const int w = a_.tail[e] == v ? a_.head[e] : a_.tail[e];
            if (inTree_[w] || slackOf(e) != 0) continue;
            const int from = v;
            join(w);
            tree_.edges.emplace_back(from, w);
            stack.push_back({w, 0});
        }
    }

    bool crossing(int e) const { return inTree_[a_.tail[e]] != inTree_[a_.head[e]]; }

    // Once both ends are in the tree, the slack no longer follows the shift and the key is stale.
    // Such entries are dropped when they surface, which is enough since just the tops are read.
    void cleanTops() {
        while (!outHeap_.empty() && !crossing(outHeap_.top().second)) outHeap_.pop();
        while (!inHeap_.empty() && !crossing(inHeap_.top().second)) inHeap_.pop();
    }

    // After a shift: grows from every tree node that a now tight edge leaves,
    // in the order the tree lists its nodes.
    void growNewlyTight() {
        std::vector<int> starts;
        // Nodes join after this loop, not during it, so the popped edges still cross. Popping them
        // loses nothing: grow finds the same tight edges again from their tree ends.
        for (;;) {
            cleanTops();
            if (!outHeap_.empty() && outHeap_.top().first - shift_ == 0) {
                starts.push_back(a_.tail[outHeap_.top().second]);
                outHeap_.pop();
            } else if (!inHeap_.empty() && inHeap_.top().first + shift_ == 0) {
                starts.push_back(a_.head[inHeap_.top().second]);
                inHeap_.pop();
            } else {
                break;
            }
        }
        // Index ids come first by node index, the others follow in the order they joined. Distinct
        // nodes never compare equal, so duplicates end up adjacent for unique.
        auto before = [this](int a, int b) {
            if (indexId_[a] != indexId_[b]) return static_cast<bool>(indexId_[a]);
            return indexId_[a] ? a < b : joinSeq_[a] < joinSeq_[b];
        };
        std::sort(starts.begin(), starts.end(), before);
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        for (int v : starts) grow(v);
    }

    RankingArrays& a_;
    TightTree tree_;
    std::vector<bool> inTree_;
    std::vector<bool> indexId_;
    std::vector<int> joinSeq_;
    int size_ = 0;
    // Sum of the shifts so far, added to the stored rank of a tree node.
    long long shift_ = 0;
    Heap outHeap_;  // crossing edges whose tail is in the tree
    Heap inHeap_;   // crossing edges whose head is in the tree
};

}  // namespace

// Relies on nodes() and sortedSlots() listing the nodes in the same order, since slot i is taken
// as that of id i.
RankingArrays rankingArrays(const Graph& g, bool mergeParallel) {
    RankingArrays a;
    a.ids = g.nodes();
    const std::vector<std::int32_t>& slots = g.sortedSlots();
    const int n = a.nodeCount();
    std::vector<int> index(static_cast<std::size_t>(g.slotCount()), -1);  // by node slot
    a.rank.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::int32_t slot = slots[static_cast<std::size_t>(i)];
        index[static_cast<std::size_t>(slot)] = i;
        const NodeLabel& label = g.slotLabel(slot);
        a.rank[i] = label.rank ? *label.rank : kUnranked;
    }
    // The first edge of each (tail, head) pair, when parallel ones merge.
    detail::SlotIndex byPair;
    if (mergeParallel) byPair.reserve(static_cast<std::size_t>(g.edgeCount()));
    g.forEachEdgeOfSlots([&](std::int32_t tail, std::int32_t head, const EdgeLabel& label) {
        const int v = index[static_cast<std::size_t>(tail)];
        const int w = index[static_cast<std::size_t>(head)];
        if (mergeParallel) {
            // Tail in the high half, head in the low half: the pair (1, 2) gives 4294967298.
            const std::uint64_t hash = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)) << 32) |
                                       static_cast<std::uint32_t>(w);
            const int first = byPair.find(hash, [&](std::int32_t e) { return a.tail[e] == v && a.head[e] == w; });
            if (first >= 0) {
                // Edges with minlen 1, weight 2 and minlen 3, weight 1 become one with minlen 3
                // and weight 3.
                a.minlen[first] = std::max(a.minlen[first], label.minlen);
                a.weight[first] += label.weight;
                return;
            }
            // Must come before the push_backs, while edgeCount() is still the index this edge is
            // about to get.
            byPair.insert(hash, a.edgeCount());
        }
        a.tail.push_back(v);
        a.head.push_back(w);
        a.minlen.push_back(label.minlen);
        // Adding to 0.0 turns a weight of -0.0 into 0.0, as a sum begun at zero would.
        a.weight.push_back(mergeParallel ? 0.0 + label.weight : label.weight);
    });

    std::vector<int> inCount(n, 0), outCount(n, 0);
    for (int e = 0; e < a.edgeCount(); ++e) ++outCount[a.tail[e]], ++inCount[a.head[e]];
    a.incidentFrom.assign(n + 1, 0);
    a.outFrom.assign(n, 0);
    // Running totals give each node its stretch of incident. Edges 0→1 and 0→2 yield incidentFrom
    // {0, 2, 3, 4}, outFrom {0, 3, 4} and incident {0, 1, 0, 1}.
    for (int v = 0; v < n; ++v) {
        a.outFrom[v] = a.incidentFrom[v] + inCount[v];
        a.incidentFrom[v + 1] = a.outFrom[v] + outCount[v];
    }
    a.incident.resize(static_cast<std::size_t>(a.incidentFrom[n]));
    std::vector<int> nextIn(a.incidentFrom.begin(), a.incidentFrom.end() - 1);
    std::vector<int> nextOut = a.outFrom;
    for (int e = 0; e < a.edgeCount(); ++e) {
        a.incident[nextIn[a.head[e]]++] = e;
        a.incident[nextOut[a.tail[e]]++] = e;
    }
    return a;
}

void requireRanks(const RankingArrays& a) {
    for (long long r : a.rank)
        if (r == kUnranked) throw std::bad_optional_access();
}

void writeRanks(const RankingArrays& a, Graph& g) {
    for (int i = 0; i < a.nodeCount(); ++i)
        if (a.rank[i] != kUnranked) g.node(a.ids[i])->rank = static_cast<std::int32_t>(a.rank[i]);
}

// Depth first from the nodes without in-edges, ranking a node after its heads: the lowest of head
// rank minus minlen, or 0 without out-edges. For a→b→c with minlens 1 and 2 this gives c 0, b -2,
// a -3. A node that no such source reaches keeps the rank it came with.
void longestPath(RankingArrays& a) {
    const int n = a.nodeCount();
    std::vector<bool> visited(n, false);
    struct Frame {
        int v;
        int at;
        long long r;
    };
    std::vector<Frame> stack;
    auto enter = [&](int v) {
        visited[v] = true;
        stack.push_back(Frame{v, a.outFrom[v], kNoSlack});
    };
    for (int source = 0; source < n; ++source) {
        if (a.outFrom[source] != a.incidentFrom[source] || visited[source]) continue;
        enter(source);
        while (!stack.empty()) {
            // Not to be used after enter, which may move the frames.
            Frame& top = stack.back();
            if (top.at == a.incidentFrom[top.v + 1]) {
                a.rank[top.v] = top.r == kNoSlack ? 0 : top.r;
                stack.pop_back();
                continue;
            }
            const int e = a.incident[top.at];
            const int w = a.head[e];
            if (!visited[w]) {
                enter(w);  // top is revisited at the same edge once w has a rank
                continue;
            }
            // A visited head without a rank is still on the stack, so the edges form a cycle.
            if (a.rank[w] == kUnranked) throw std::bad_optional_access();
            top.r = std::min(top.r, a.rank[w] - a.minlen[e]);
            ++top.at;
        }
    }
}

TightTree feasibleTree(RankingArrays& a) {
    requireRanks(a);
    return TreeBuilder(a).build();
}

// Tree nodes joined as "b", "10", "a", "2" are listed as "2", "10", "b", "a".
std::vector<int> treeListOrder(const RankingArrays& a, const TightTree& tree) {
    std::vector<int> numeric, named;
    for (int v : tree.joined) (isIndexId(a.ids[v]) ? numeric : named).push_back(v);
    // Node indices follow the graph's order, which lists index ids by value.
    std::sort(numeric.begin(), numeric.end());
    numeric.insert(numeric.end(), named.begin(), named.end());
    return numeric;
}

// Parallel edges need no merging, as the minimum already obeys the longest of them.
void longestPath(Graph& g) {
    RankingArrays a = rankingArrays(g, false);
    longestPath(a);
    writeRanks(a, g);
}

// Zero means tight, negative means too short: ranks 1 and 4 with minlen 2 leave 1. Throws when
// either rank is unset.
int slack(const Graph& g, const EdgeObj& e) {
    return g.nodeConst(e.w)->rank.value() - g.nodeConst(e.v)->rank.value() - g.edgeConst(e)->minlen;
}

Graph feasibleTree(Graph& g) {
    Graph t(GraphOptions{false, false, false});
    if (g.nodeCount() == 0) return t;
    // Without edges there is nothing to tighten, so ranks are neither required nor changed.
    if (g.edgeCount() == 0) {
        for (const std::string& v : g.nodes()) t.setNode(v);
        return t;
    }
    RankingArrays a = rankingArrays(g, false);
    const TightTree tree = feasibleTree(a);
    writeRanks(a, g);
    for (int v : tree.joined) t.setNode(a.ids[v]);
    for (const auto& [from, to] : tree.edges) t.setEdge(a.ids[from], a.ids[to]);
    return t;
}

// longestPath has to run first to supply the ranks; the tree is dropped because the shifted ranks
// are already in g.
void tightTreeRanker(Graph& g) {
    longestPath(g);
    feasibleTree(g);
}

void run(Graph& g) {
    const std::string& ranker = g.graphConst().ranker;
    if (ranker == "tight-tree")
        tightTreeRanker(g);
    else if (ranker == "longest-path")
        longestPath(g);
    else
        network_simplex::networkSimplex(g);
}

}  // namespace lumaret::layout::rank
