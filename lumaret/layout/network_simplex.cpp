/*
 * Assigns ranks that keep the weighted sum of edge lengths small, by the network simplex method.
 * networkSimplex merges parallel edges, takes first ranks and a spanning tree from rank, and has
 * exchangeToOptimum swap tree edges with a negative cut value for others until none is left or a
 * cap is reached. That loop runs in Simplex on index arrays, which writes ranks and tree labels
 * back at the end. The free functions further down do single steps of the method directly on the
 * graphs and rely on labels set by initLowLimValues and then initCutValues.
 */
#include "lumaret/layout/network_simplex.hpp"

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lumaret/layout/dfs.hpp"
#include "lumaret/layout/graph_helpers.hpp"
#include "lumaret/layout/rank.hpp"

namespace lumaret::layout::network_simplex {
namespace {

// Start of the search for the least slack; an edge is taken only if its slack is below this.
constexpr long long kNoSlack = std::numeric_limits<std::int32_t>::max();

// The merged graph and its tree as index arrays. Tree edge slots keep the
// order of the tree's edge list: a removed edge leaves a hole, an added one
// goes at the end.
class Simplex {
public:
    // Expects a rank on every node of s, the same nodes in tree, and for each tree edge an edge of
    // s between the same two nodes, in either direction. Both graphs are held by reference and
    // must outlive the object.
    Simplex(Graph& s, Graph& tree) : s_(s), tree_(tree) {
        ids_ = s.nodes();
        const int n = static_cast<int>(ids_.size());
        for (int i = 0; i < n; ++i) index_[ids_[i]] = i;
        rank_.resize(n);
        for (int i = 0; i < n; ++i) rank_[i] = s.nodeConst(ids_[i])->rank.value();
        for (const EdgeObj& e : s.edges()) {
            const int id = static_cast<int>(tail_.size());
            tail_.push_back(index_.at(e.v));
            head_.push_back(index_.at(e.w));
            const EdgeLabel* label = s.edgeConst(e);
            minlen_.push_back(label->minlen);
            weight_.push_back(label->weight);
            // emplace keeps the first edge of a pair, so parallel edges have to be merged
            // beforehand, as networkSimplex does.
            byPair_.emplace(pairKey(tail_.back(), head_.back()), id);
        }
        incident_.resize(n);
        for (int i = 0; i < n; ++i)
            for (const EdgeObj& e : s.nodeEdges(ids_[i]))
                incident_[i].push_back(byPair_.at(pairKey(index_.at(e.v), index_.at(e.w))));

        treeAdj_.resize(n);
        for (const EdgeObj& e : tree.edges()) addTreeEdge(index_.at(e.v), index_.at(e.w));
        parent_.assign(n, -1);
        parentEdge_.assign(n, -1);
        low_.assign(n, 0);
        lim_.assign(n, 0);
        // Numbers start at 1, so a lim of 0 marks a node that no walk has reached. The first root
        // reaches a whole tree; further roots matter only for a forest.
        int nextLim = 1;
        for (const std::string& id : tree.nodes()) {
            const int root = index_.at(id);
            if (lim_[root] == 0) nextLim = number(root, nextLim);
        }
        cut_.assign(slotEnds_.size(), 0.0);
        // Children come before their parents, since cutValue reads the cut values of the edges
        // below its node.
        for (const std::string& id : alg::postorder(tree, tree.nodes())) {
            const int v = index_.at(id);
            if (parent_[v] >= 0) cut_[parentEdge_[v]] = cutValue(v);
        }
    }

    // Each round swaps one tree edge. The cap of ten rounds for each graph edge, 120 for 12 edges,
    // ends the loop even if exchanges that gain nothing keep repeating. The ranks stay in rank_
    // until the loop is over and are not shifted to start at 0.
    void solve() {
        const long long cap = 10LL * static_cast<long long>(tail_.size());
        for (long long i = 0; i < cap; ++i) {
            const int leaving = leave();
            if (leaving < 0) break;
            const int entering = enter(leaving);
            if (entering < 0) break;
            exchange(leaving, entering);
        }
        for (std::size_t i = 0; i < ids_.size(); ++i)
            s_.node(ids_[i])->rank = static_cast<std::int32_t>(rank_[i]);
        for (std::size_t i = 0; i < ids_.size(); ++i) {
            NodeLabel* label = tree_.node(ids_[i]);
            label->low = low_[i];
            label->lim = lim_[i];
            if (parent_[i] >= 0)
                label->treeParent = ids_[parent_[i]];
            else
                label->treeParent.reset();
            // exchange changes the edges of tree_ along with the arrays, so the edge to the parent
            // exists here.
            if (parent_[i] >= 0)
                tree_.edge(ids_[i], ids_[parent_[i]])->cutvalue = cut_[parentEdge_[i]];
        }
    }

private:
    long long pairKey(int v, int w) const {
        // Unique for an ordered pair, as w is below the number of nodes: with 10 nodes, 3 to 7
        // gives 37 and 7 to 3 gives 73.
        return static_cast<long long>(v) * static_cast<long long>(ids_.size()) + w;
    }
    // Looks only in the direction from v to w; on -1 the callers turn to the opposite direction.
    int graphEdge(int v, int w) const {
        const auto it = byPair_.find(pairKey(v, w));
        return it == byPair_.end() ? -1 : it->second;
    }

    // Slots are not reused, so an id stays a valid index into slotEnds_, alive_ and cut_ for the
    // life of the object.
    int addTreeEdge(int a, int b) {
        const int id = static_cast<int>(slotEnds_.size());
        slotEnds_.push_back({a, b});
        alive_.push_back(true);
        treeAdj_[a].push_back(id);
        treeAdj_[b].push_back(id);
        cut_.push_back(0.0);
        return id;
    }
    void removeTreeEdge(int id) {
        alive_[id] = false;
        for (int end : {slotEnds_[id].first, slotEnds_[id].second}) {
            auto& adj = treeAdj_[end];
            for (std::size_t i = 0; i < adj.size(); ++i)
                if (adj[i] == id) {
                    // The last entry fills the gap, which spares a shift but can change the order
                    // of the list.
                    adj[i] = adj.back();
                    adj.pop_back();
                    break;
                }
        }
    }
    int otherEnd(int edge, int v) const {
        return slotEnds_[edge].first == v ? slotEnds_[edge].second : slotEnds_[edge].first;
    }

    // Postorder numbering of the subtree of root from nextLim on, setting
    // parents below it; returns the number after the last one used.
    int number(int root, int nextLim) {
        struct Frame {
            int v;
            std::size_t at;
            int low;
        };
        // A frame notes the next free number on entry, which becomes low; lim is the node's own
        // number, given once its subtree is done. For a root with the leaves a and b, low and lim
        // are 1 and 1 for a, 2 and 2 for b, and 1 and 3 for the root.
        std::vector<Frame> stack{{root, 0, nextLim}};
        while (!stack.empty()) {
            Frame& top = stack.back();
            const int v = top.v;
            if (top.at == treeAdj_[v].size()) {
                low_[v] = top.low;
                lim_[v] = nextLim++;
                stack.pop_back();
                continue;
            }
            // at has to move on before the push below, which can relocate the frames and leave top
            // dangling.
            const int edge = treeAdj_[v][top.at++];
            // Also stops a walk that starts in the middle of the tree, as in exchange, from
            // climbing above its start.
            if (edge == parentEdge_[v]) continue;
            const int w = otherEnd(edge, v);
            parent_[w] = v;
            parentEdge_[w] = edge;
            stack.push_back({w, 0, nextLim});
        }
        return nextLim;
    }

    // Cut value of the edge between child and its parent, found from the edges at child alone.
    // Edges that cross the same way as the tree edge add their weight, the others subtract it, and
    // an edge to a tree child also brings in that child's cut value, which must be current. With c
    // to p of weight 2, c to x of weight 3 and y to c of weight 1, the value is 2 + 3 - 1 = 4; if
    // x is a tree child with cut value 3, it is 1.
    double cutValue(int child) const {
        const int p = parent_[child];
        int edge = graphEdge(child, p);
        const bool childIsTail = edge >= 0;
        if (!childIsTail) edge = graphEdge(p, child);
        double cut = weight_[edge];
        for (int e : incident_[child]) {
            const bool out = tail_[e] == child;
            const int other = out ? head_[e] : tail_[e];
            if (other == p) continue;
            const bool pointsToHead = out == childIsTail;
            cut += pointsToHead ? weight_[e] : -weight_[e];
            if (other != child && parent_[other] == child) {
                const double otherCut = cut_[parentEdge_[other]];
                cut += pointsToHead ? -otherCut : otherCut;
            }
        }
        return cut;
    }

    // Picks the first live slot with a negative cut value, not the lowest value. Dead slots stay
    // dead, so firstLive_ only moves forward and spares later searches the dead run at the start.
    int leave() {
        while (firstLive_ < alive_.size() && !alive_[firstLive_]) ++firstLive_;
        for (std::size_t i = firstLive_; i < alive_.size(); ++i)
            if (alive_[i] && cut_[i] < 0) return static_cast<int>(i);
        return -1;
    }

    // A subtree holds exactly the numbers from low to lim of its root, so ancestry is a range test
    // and a node counts as its own descendant. It holds only while the numbering matches the tree.
    bool descendant(int u, int of) const { return low_[of] <= lim_[u] && lim_[u] <= lim_[of]; }

    int enter(int leaving) {
        int v = slotEnds_[leaving].first;
        int w = slotEnds_[leaving].second;
        // Turns the pair to the direction that the edge has in s.
        if (graphEdge(v, w) < 0) std::swap(v, w);
        int tail = v;
        bool flip = false;
        // tail becomes the end that is lower in the tree, whose subtree is the part that the
        // removal cuts off. flip says that this part holds the head of the leaving edge.
        if (lim_[w] < lim_[v]) tail = w, flip = true;
        int best = -1;
        long long bestSlack = kNoSlack;
        for (std::size_t e = 0; e < tail_.size(); ++e) {
            // Only edges from the head's part to the tail's part qualify, so they run against the
            // leaving edge. Taking the least slack among them keeps the others from becoming too
            // short when exchange moves one part; of equal slacks the first wins.
            if (descendant(tail_[e], tail) != flip || descendant(head_[e], tail) == flip) continue;
            // A tail at rank 2 and a head at rank 5 with a minlen of 1 leave a slack of 2.
            const long long slack = rank_[head_[e]] - rank_[tail_[e]] - minlen_[e];
            if (slack < bestSlack) bestSlack = slack, best = static_cast<int>(e);
        }
        return best;
    }

    void exchange(int leaving, int entering) {
        int c = slotEnds_[leaving].first;
        int p = slotEnds_[leaving].second;
        // Makes c the child end, so that its subtree is the part cut off.
        if (parent_[c] != p) std::swap(c, p);
        int x = tail_[entering];
        int y = head_[entering];
        // x is the end inside the subtree of c, y the one outside. This test and the search for
        // top rely on the old parents and numbers, so they come before any change to the tree.
        if (!descendant(x, c)) std::swap(x, y);
        int top = y;  // lowest common ancestor of p and y
        while (!descendant(p, top)) top = parent_[top];

        removeTreeEdge(leaving);
        tree_.removeEdge(ids_[c], ids_[p]);
        const int added = addTreeEdge(x, y);
        tree_.setEdge(ids_[x], ids_[y]);

        // Hang the cut-off subtree from y by x, reversing the path x..c.
        int prev = y;
        int prevEdge = added;
        // Reads the old parent and edge before overwriting them. For a path x, a, c the new
        // parents are y, x and a; the old parent edge of c is the one that left, so the loop ends
        // there.
        for (int cur = x;;) {
            const int next = parent_[cur];
            const int nextEdge = parentEdge_[cur];
            parent_[cur] = prev;
            parentEdge_[cur] = prevEdge;
            if (cur == c) break;
            prev = cur;
            prevEdge = nextEdge;
            cur = next;
        }
        // The subtree of top holds the same nodes as before, so numbering from its old low fills
        // the same range and the numbers outside it stay valid.
        number(top, low_[top]);

        // The moved subtree follows y; the rest keeps its ranks.
        std::vector<int> stack{x};
        // A node gets its rank before its children are pushed, as theirs follow from it. Tree
        // edges have no slack: below a parent at rank 4, with a minlen of 2, a tail gets rank 2
        // and a head gets rank 6.
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            const int up = parent_[v];
            const int e = graphEdge(v, up);
            rank_[v] = e >= 0 ? rank_[up] - minlen_[e] : rank_[up] + minlen_[graphEdge(up, v)];
            for (int edge : treeAdj_[v])
                if (edge != parentEdge_[v]) stack.push_back(otherEnd(edge, v));
        }

        // Only the edges on the cycle that the entering edge closed change
        // their cut values; each is computed after those below it.
        for (int start : {c, p})
            for (int v = start; v != top; v = parent_[v]) cut_[parentEdge_[v]] = cutValue(v);
    }

    Graph& s_;
    Graph& tree_;
    // In the order of s.nodes(); the arrays kept by node are indexed by the place in this list.
    std::vector<std::string> ids_;
    std::unordered_map<std::string, int> index_;
    // 64 bits wide, so that the slack is not computed in 32-bit arithmetic.
    std::vector<long long> rank_;
    std::vector<int> tail_, head_, minlen_;
    std::vector<double> weight_;
    std::unordered_map<long long, int> byPair_;
    std::vector<std::vector<int>> incident_;  // in-edges, then out-edges
    std::vector<std::pair<int, int>> slotEnds_;
    std::vector<bool> alive_;
    std::vector<double> cut_;
    std::vector<std::vector<int>> treeAdj_;
    // Kept by node; -1 in parent_ and parentEdge_ marks a root.
    std::vector<int> parent_, parentEdge_, low_, lim_;
    std::size_t firstLive_ = 0;
};

}  // namespace

// Simplex works on the by-value tree through a reference, and the changed tree is returned; the
// final ranks are written into s itself.
Graph exchangeToOptimum(Graph& s, Graph tree) {
    Simplex(s, tree).solve();
    return tree;
}

void networkSimplex(Graph& g) {
    Graph s = mergeParallelEdges(g);
    rank::longestPath(s);
    // Without edges there is nothing to exchange, and the ranks of longestPath stand.
    if (s.edgeCount() > 0) exchangeToOptimum(s, rank::feasibleTree(s));
    // s is a graph of its own, so the ranks have to be carried back; a node without one there
    // keeps the rank it had.
    for (const std::string& v : g.nodes()) {
        const NodeLabel* label = s.nodeConst(v);
        if (label && label->rank) g.node(v)->rank = label->rank;
    }
}

// Sets low and lim by the same numbering as Simplex::number, and treeParent, on the labels of the
// tree. An empty root stands for the first node. Nodes that the first walk misses start walks of
// their own, with the numbers running on.
void initLowLimValues(Graph& tree, std::string root) {
    std::unordered_set<std::string> visited;
    int nextLim = 1;
    struct Frame {
        std::string v;
        std::vector<std::string> next;
        std::size_t at;
        int low;
        std::optional<std::string> parent;
    };
    auto walk = [&](const std::string& from) {
        std::vector<Frame> stack;
        visited.insert(from);
        stack.push_back(Frame{from, tree.neighbors(from), 0, nextLim, std::nullopt});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.at == top.next.size()) {
                NodeLabel* label = tree.node(top.v);
                label->low = top.low;
                label->lim = nextLim++;
                label->treeParent = top.parent;
                stack.pop_back();
                continue;
            }
            // w and parent are copies because the push can relocate the frames that top refers to.
            const std::string w = top.next[top.at++];
            if (visited.count(w)) continue;
            visited.insert(w);
            const std::string parent = top.v;
            stack.push_back(Frame{w, tree.neighbors(w), 0, nextLim, parent});
        }
    };
    const std::vector<std::string> nodes = tree.nodes();
    if (nodes.empty()) return;
    if (root.empty()) root = nodes.front();
    walk(root);
    for (const std::string& v : nodes)
        if (!visited.count(v)) walk(v);
}

// Needs the treeParent labels from initLowLimValues. A node without a parent is a root and has no
// edge above it to value.
void initCutValues(Graph& tree, const Graph& s) {
    for (const std::string& v : alg::postorder(tree, tree.nodes())) {
        const std::optional<std::string>& parent = tree.nodeConst(v)->treeParent;
        if (!parent) continue;
        const double cut = calcCutValue(tree, s, v);
        tree.edge(v, *parent)->cutvalue = cut;
    }
}

// The same sum as Simplex::cutValue, read from the graphs. A root has no parent, so value() throws
// for it. The edge to the parent is skipped, so a tree edge met in the loop leads to a child,
// whose cut value must already be set.
double calcCutValue(const Graph& tree, const Graph& s, const std::string& child) {
    const std::string& parent = tree.nodeConst(child)->treeParent.value();
    const bool childIsTail = s.hasEdge(child, parent);
    const EdgeLabel* graphEdge = childIsTail ? s.edgeConst(child, parent) : s.edgeConst(parent, child);
    double cut = graphEdge->weight;
    for (const EdgeObj& e : s.nodeEdges(child)) {
        const bool out = e.v == child;
        const std::string& other = out ? e.w : e.v;
        if (other == parent) continue;
        const bool pointsToHead = out == childIsTail;
        const double weight = s.edgeConst(e)->weight;
        cut += pointsToHead ? weight : -weight;
        if (const EdgeLabel* treeEdge = tree.edgeConst(child, other)) {
            cut += pointsToHead ? -treeEdge->cutvalue : treeEdge->cutvalue;
        }
    }
    return cut;
}

std::optional<EdgeObj> leaveEdge(const Graph& tree) {
    for (const EdgeObj& e : tree.edges())
        if (tree.edgeConst(e)->cutvalue < 0) return e;
    return std::nullopt;
}

// Chooses as Simplex::enter does, but without a candidate it returns a default EdgeObj, where
// enter returns -1. Needs lim and low on the tree's labels and ranks in s.
EdgeObj enterEdge(const Graph& tree, const Graph& s, const EdgeObj& leaving) {
    std::string v = leaving.v;
    std::string w = leaving.w;
    if (!s.hasEdge(v, w)) std::swap(v, w);
    const NodeLabel* vLabel = tree.nodeConst(v);
    const NodeLabel* wLabel = tree.nodeConst(w);
    const NodeLabel* tail = vLabel;
    bool flip = false;
    if (wLabel->lim.value() < vLabel->lim.value()) tail = wLabel, flip = true;
    const int low = tail->low.value();
    const int lim = tail->lim.value();
    auto isDescendant = [&](const std::string& u) {
        const int at = tree.nodeConst(u)->lim.value();
        return low <= at && at <= lim;
    };
    EdgeObj best;
    long long bestSlack = kNoSlack;
    for (const EdgeObj& f : s.edges()) {
        if (isDescendant(f.v) != flip || isDescendant(f.w) == flip) continue;
        const int slack = rank::slack(s, f);
        if (slack < bestSlack) bestSlack = slack, best = f;
    }
    return best;
}

// Rebuilds the numbering, cut values and ranks of the whole tree, where Simplex::exchange updates
// only the parts that the swap touches.
void exchangeEdges(Graph& tree, Graph& s, const EdgeObj& leaving, const EdgeObj& entering) {
    tree.removeEdge(leaving.v, leaving.w);
    tree.setEdge(entering.v, entering.w);
    // Has to come first: initCutValues and the loop below both read the treeParent labels set
    // here.
    initLowLimValues(tree);
    initCutValues(tree, s);
    for (const std::string& root : tree.nodes()) {
        if (tree.nodeConst(root)->treeParent) continue;
        const std::vector<std::string> order = alg::preorder(tree, root);
        // In preorder a parent comes before its children, so its rank is final when theirs are
        // derived. The root at index 0 keeps its rank and anchors the rest.
        for (std::size_t i = 1; i < order.size(); ++i) {
            const std::string& v = order[i];
            const std::string& p = tree.nodeConst(v)->treeParent.value();
            const int parentRank = s.nodeConst(p)->rank.value();
            if (const EdgeLabel* up = s.edgeConst(v, p))
                s.node(v)->rank = parentRank - up->minlen;
            else
                s.node(v)->rank = parentRank + s.edgeConst(p, v)->minlen;
        }
    }
}

}  // namespace lumaret::layout::network_simplex
