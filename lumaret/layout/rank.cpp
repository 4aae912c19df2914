/*
 * Assigns ranks to the nodes so that an edge's head lies at least minlen below its tail.
 * longestPath sets starting ranks from the sinks upwards. feasibleTree needs such ranks and shifts
 * a growing tree of tight edges until it holds all nodes, writing the new ranks back into the
 * graph. tightTreeRanker runs the two in that order, and run chooses the method from the graph's
 * settings.
 */
#include "lumaret/layout/rank.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lumaret/layout/network_simplex.hpp"

namespace lumaret::layout::rank {
namespace {

// Serves as the starting minimum in both the tree search and longestPath, where it also means that
// no out-edge has been seen.
constexpr int kNoSlack = std::numeric_limits<std::int32_t>::max();

// Ids the graph lists first, by value: canonical decimals below 2^32 - 1.
bool isIndexId(const std::string& id) {
    // Ten digits at most keep value far from overflowing 64 bits. "0" passes, while "07" fails for
    // its leading zero.
    if (id.empty() || id.size() > 10) return false;
    if (id.size() > 1 && id[0] == '0') return false;
    std::uint64_t value = 0;
    for (char c : id) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value < 4294967295ULL;
}

// The ranked graph as index arrays, and the growing tree over it. Tree
// nodes move together, so their ranks are kept as base + shift.
class TreeBuilder {
public:
    // Copies ranks and edges into arrays, with nodes and edges numbered in the graph's listing
    // order; edge numbers later settle ties. Every node must already have a rank, or value()
    // throws.
    explicit TreeBuilder(Graph& g) : g_(g) {
        ids_ = g.nodes();
        const std::size_t n = ids_.size();
        std::unordered_map<std::string, int> index;
        for (std::size_t i = 0; i < n; ++i) index[ids_[i]] = static_cast<int>(i);
        rank_.resize(n);
        for (std::size_t i = 0; i < n; ++i) rank_[i] = g.nodeConst(ids_[i])->rank.value();
        std::unordered_map<std::string, int> edgeIndex;
        for (const EdgeObj& e : g.edges()) {
            edgeIndex[edgeKey(true, e)] = static_cast<int>(tail_.size());
            tail_.push_back(index.at(e.v));
            head_.push_back(index.at(e.w));
            minlen_.push_back(g.edgeConst(e)->minlen);
        }
        incident_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            for (const EdgeObj& e : g.nodeEdges(ids_[i]))
                incident_[i].push_back(edgeIndex.at(edgeKey(true, e)));
        inTree_.assign(n, false);
        joinSeq_.assign(n, 0);
        indexId_.resize(n);
        for (std::size_t i = 0; i < n; ++i) indexId_[i] = isIndexId(ids_[i]);
    }

    // Starts at node 0 and grows over tight edges. While nodes are left out, it shifts the whole
    // tree by the smallest slack of an edge crossing its boundary, which makes that edge tight
    // without making another crossing edge too short. Needs at least one node, which feasibleTree
    // ensures.
    Graph build() {
        Graph t(GraphOptions{false, false, false});
        t_ = &t;
        const int n = static_cast<int>(ids_.size());
        join(0);
        grow(0);
        while (size_ < n) {
            int best = -1;
            long long bestSlack = kNoSlack;
            bool bestOut = false;
            cleanTops();
            if (!outHeap_.empty()) {
                const auto& [key, e] = outHeap_.top();
                // Heap keys leave out the current shift, so it is put back before slacks are
                // compared.
                if (key - shift_ < bestSlack) best = e, bestSlack = key - shift_, bestOut = true;
            }
            if (!inHeap_.empty()) {
                const auto& [key, e] = inHeap_.top();
                const long long s = key + shift_;
                // Equal slack in both heaps goes to the lower edge index, matching the order
                // inside each heap.
                if (s < bestSlack || (s == bestSlack && best >= 0 && e < best))
                    best = e, bestSlack = s, bestOut = false;
            }
            if (best < 0) {
                // Nothing joins the tree to the rest: the first node left out
                // starts a tree of its own.
                int next = 0;
                while (inTree_[next]) ++next;
                join(next);
                grow(next);
                continue;
            }
            // If the tail is in the tree, the tree moves down to the head, otherwise up to the
            // tail. With tail rank 0, head rank 4 and minlen 1 the slack is 3, so a shift of 3
            // puts the tail at 3 and the slack at 0.
            shift_ += bestOut ? bestSlack : -bestSlack;
            // The chosen edge now has slack 0 and one end outside, so at least one node joins and
            // the loop moves on.
            growNewlyTight();
        }
        for (int i = 0; i < n; ++i) g_.node(ids_[i])->rank = static_cast<std::int32_t>(rankOf(i));
        t_ = nullptr;
        return t;
    }

private:
    using HeapEntry = std::pair<long long, int>;  // shifted slack, edge index
    using Heap = std::priority_queue<HeapEntry, std::vector<HeapEntry>, std::greater<>>;

    long long rankOf(int v) const { return inTree_[v] ? rank_[v] + shift_ : rank_[v]; }
    long long slackOf(int e) const { return rankOf(head_[e]) - rankOf(tail_[e]) - minlen_[e]; }

    // Takes v into the tree without changing its rank: rank 7 joined at shift 3 is stored as 4 and
    // still reads as 7. The subtraction must come before the slacks below are computed.
    void join(int v) {
        inTree_[v] = true;
        joinSeq_[v] = size_++;
        rank_[v] -= shift_;
        t_->setNode(ids_[v]);
        for (int e : incident_[v]) {
            // The key stays valid while the tree moves, so the heap never needs rebuilding. Slack
            // 3 pushed at shift 2 is stored as 5; at shift 4 it reads as 5 - 4 = 1. Edges entering
            // the tree use the opposite sign.
            if (tail_[e] == v && !inTree_[head_[e]]) outHeap_.push({slackOf(e) + shift_, e});
            if (head_[e] == v && !inTree_[tail_[e]]) inHeap_.push({slackOf(e) - shift_, e});
        }
    }

    // Adds, depth first, every node that tight edges reach from v.
    void grow(int start) {
        // Each entry holds a node and the next incident edge to try, so a node resumes where it
        // stopped once the branch below it is done.
        std::vector<std::pair<int, std::size_t>> stack{{start, 0}};
        while (!stack.empty()) {
            auto& [v, at] = stack.back();
            if (at == incident_[v].size()) {
                stack.pop_back();
                continue;
            }
            const int e = incident_[v][at++];
            const int w = tail_[e] == v ? head_[e] : tail_[e];
            if (inTree_[w] || slackOf(e) != 0) continue;
            const int from = v;
            join(w);
            t_->setEdge(ids_[from], ids_[w]);
            stack.push_back({w, 0});
        }
    }

    bool crossing(int e) const { return inTree_[tail_[e]] != inTree_[head_[e]]; }

    // Entries aren't removed when an edge's outer end joins the tree; they are dropped here once
    // they reach the top. Must run before a top is read.
    void cleanTops() {
        while (!outHeap_.empty() && !crossing(outHeap_.top().second)) outHeap_.pop();
        while (!inHeap_.empty() && !crossing(inHeap_.top().second)) inHeap_.pop();
    }

    // After a shift: grows from every tree node that a now tight edge leaves,
    // in the order the tree lists its nodes.
    void growNewlyTight() {
        // The starting nodes are all collected before growing, because grow pushes new entries
        // into the heaps being emptied.
        std::vector<int> starts;
        for (;;) {
            cleanTops();
            if (!outHeap_.empty() && outHeap_.top().first - shift_ == 0) {
                starts.push_back(tail_[outHeap_.top().second]);
                outHeap_.pop();
            } else if (!inHeap_.empty() && inHeap_.top().first + shift_ == 0) {
                starts.push_back(head_[inHeap_.top().second]);
                inHeap_.pop();
            } else {
                break;
            }
        }
        auto before = [this](int a, int b) {
            if (indexId_[a] != indexId_[b]) return static_cast<bool>(indexId_[a]);
            return indexId_[a] ? a < b : joinSeq_[a] < joinSeq_[b];
        };
        std::sort(starts.begin(), starts.end(), before);
        // Several tight edges may leave the same node; the sort has put its repeats side by side.
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        for (int v : starts) grow(v);
    }

    Graph& g_;
    // Points to the tree under construction, and is set only while build runs.
    Graph* t_ = nullptr;
    std::vector<std::string> ids_;
    std::vector<long long> rank_;  // base rank of tree nodes, rank of the rest
    std::vector<int> tail_, head_, minlen_;
    std::vector<std::vector<int>> incident_;  // in-edges, then out-edges
    std::vector<bool> inTree_;
    std::vector<bool> indexId_;
    std::vector<int> joinSeq_;
    int size_ = 0;
    // Added to the base rank of all tree nodes at once, so moving the tree costs one addition
    // however large it is.
    long long shift_ = 0;
    Heap outHeap_;  // crossing edges whose tail is in the tree
    Heap inHeap_;   // crossing edges whose head is in the tree
};

}  // namespace

// A node's rank is the minimum, over its out-edges, of the head's rank minus minlen; sinks get 0
// and the rest follow from them. For a to b and b to c with minlen 1, and a to c with minlen 3, c
// is 0, b is -1 and a is min(-2, -3) = -3. The graph must be acyclic, because in a cycle an edge
// leads back to a node that is still waiting for its rank.
void longestPath(Graph& g) {
    std::unordered_set<std::string> visited;
    struct Frame {
        std::string v;
        std::vector<EdgeObj> out;
        std::size_t at = 0;
        std::int32_t r = kNoSlack;
    };
    std::vector<Frame> stack;
    auto enter = [&](const std::string& v) {
        visited.insert(v);
        stack.push_back(Frame{v, g.outEdges(v), 0, kNoSlack});
    };
    for (const std::string& source : g.sources()) {
        if (visited.count(source)) continue;
        enter(source);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.at == top.out.size()) {
                g.node(top.v)->rank = top.r == kNoSlack ? 0 : top.r;
                stack.pop_back();
                continue;
            }
            const EdgeObj& e = top.out[top.at];
            if (!visited.count(e.w)) {
                enter(e.w);  // top is revisited at the same edge once e.w has a rank
                // enter may have reallocated the stack, so top and e must not be used after it.
                continue;
            }
            const std::int32_t candidate = g.nodeConst(e.w)->rank.value() - g.edgeConst(e)->minlen;
            top.r = std::min(top.r, candidate);
            ++top.at;
        }
    }
}

// Zero means the edge is tight, and a negative value means it is shorter than its minlen.
int slack(const Graph& g, const EdgeObj& e) {
    return g.nodeConst(e.w)->rank.value() - g.nodeConst(e.v)->rank.value() - g.edgeConst(e)->minlen;
}

// Changes the ranks in g as well as returning the tree. Without edges there is nothing to tighten,
// so the ranks stay and the tree is just the nodes. An unconnected graph gives one tree for each
// part.
Graph feasibleTree(Graph& g) {
    if (g.nodeCount() == 0) return Graph(GraphOptions{false, false, false});
    if (g.edgeCount() == 0) {
        Graph t(GraphOptions{false, false, false});
        for (const std::string& v : g.nodes()) t.setNode(v);
        return t;
    }
    return TreeBuilder(g).build();
}

void tightTreeRanker(Graph& g) {
    longestPath(g);
    // Called for the ranks it writes into g; the returned tree isn't needed here.
    feasibleTree(g);
}

// A ranker name that matches neither of the two, including an empty one, leads to network simplex.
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
