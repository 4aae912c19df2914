#include "lumaret/layout/rank/network_simplex.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lumaret/layout/graph/dfs.hpp"
#include "lumaret/layout/rank/rank.hpp"
#include "ranking_arrays.hpp"

namespace lumaret::layout::network_simplex {
namespace {

constexpr long long kNoSlack = std::numeric_limits<std::int32_t>::max();

// The exchanges over the ranking arrays and a tree held as slots: a slot
// keeps its number for life, removed ones leave a hole and added ones go at
// the end, so slot order is the order of the tree's edge list.
//
// One exchange costs the smaller side of the cut it makes plus the cycle
// the entering edge closes: the entering edge is searched among the edges
// at the smaller side, that side's ranks move (the other side's through an
// offset per tree), the cut values change on the cycle only, and the
// leaving edge comes from a heap of the slots with a negative cut value.
// Low and lim are numbered once, at the end.
//
// Inside, nodes are renumbered in the first tree's preorder, so that a part
// of the tree mostly lies together in memory; edges keep their indices,
// which break ties. The public calls take and give the arrays' indices.
class Simplex {
public:
    Simplex(rank::RankingArrays& a, const std::vector<int>& treeNodes,
            const std::vector<std::pair<int, int>>& treeEdges)
        : a_(a) {
        rank::requireRanks(a);
        relabel(treeNodes, treeEdges);
        const int n = a.nodeCount();
        parent_.assign(n, -1);
        parentEdge_.assign(n, -1);
        low_.assign(n, 0);
        lim_.assign(n, 0);
        tree_.assign(n, 0);
        sideMark_.assign(n, 0);
        walkMark_.assign(n, 0);
        std::vector<int> postorder;
        postorder.reserve(n);
        offset_.assign(1, 0);  // tree 0: nodes the tree does not hold
        int nextLim = 1;
        for (int root : treeNodes) {
            const int v = local_[root];
            if (lim_[v] != 0) continue;
            roots_.push_back(v);
            offset_.push_back(0);
            nextLim = number(v, nextLim, static_cast<int>(roots_.size()), &postorder);
        }
        size_.resize(n);
        for (int v = 0; v < n; ++v) size_[v] = lim_[v] - low_[v] + 1;
        for (int v : postorder)
            if (parent_[v] >= 0) setCut(parentEdge_[v], cutValue(v));
    }

    void solve() {
        const long long cap = 10LL * static_cast<long long>(a_.edgeCount());
        for (long long i = 0; i < cap; ++i) {
            const int leaving = leave();
            if (leaving < 0) break;
            const int entering = enter(leaving);
            if (entering < 0) break;
            exchange(leaving, entering);
        }
        for (int v = 0; v < a_.nodeCount(); ++v) a_.rank[original_[v]] = rankOf(v);
    }

    // Numbers the final tree in postorder from its roots.
    void numberTree() {
        std::fill(lim_.begin(), lim_.end(), 0);
        int nextLim = 1;
        for (std::size_t k = 0; k < roots_.size(); ++k)
            nextLim = number(roots_[k], nextLim, static_cast<int>(k + 1), nullptr);
    }

    int slotCount() const { return static_cast<int>(slotEnds_.size()); }
    bool alive(int slot) const { return alive_[slot]; }
    std::pair<int, int> slotEnds(int slot) const {
        return {original_[slotEnds_[slot].first], original_[slotEnds_[slot].second]};
    }
    int parent(int v) const {
        const int p = parent_[local_[v]];
        return p < 0 ? -1 : original_[p];
    }
    int parentSlot(int v) const { return parentEdge_[local_[v]]; }
    int low(int v) const { return low_[local_[v]]; }
    int lim(int v) const { return lim_[local_[v]]; }
    double cut(int slot) const { return cut_[slot]; }

private:
    using SlotHeap = std::priority_queue<int, std::vector<int>, std::greater<>>;

    // An edge as seen from one of its ends.
    struct Incidence {
        int edge;
        int other;
        int minlen;
        bool out;  // this end is the tail
        double weight;
    };
    struct TreeLink {
        int slot;
        int other;
    };

    // Local numbers in the preorder of the given tree, then every node it
    // does not hold; the incidences and the tree in those numbers.
    void relabel(const std::vector<int>& treeNodes,
                 const std::vector<std::pair<int, int>>& treeEdges) {
        const int n = a_.nodeCount();
        // The tree's neighbours of each node, in the order of its edges, as
        // ranges of one list.
        std::vector<int> adjacentFrom(static_cast<std::size_t>(n) + 1, 0);
        for (const auto& [v, w] : treeEdges) ++adjacentFrom[v + 1], ++adjacentFrom[w + 1];
        for (int v = 0; v < n; ++v) adjacentFrom[v + 1] += adjacentFrom[v];
        std::vector<int> adjacent(static_cast<std::size_t>(adjacentFrom[n]));
        {
            std::vector<int> fill(adjacentFrom.begin(), adjacentFrom.end() - 1);
            for (const auto& [v, w] : treeEdges) {
                adjacent[fill[v]++] = w;
                adjacent[fill[w]++] = v;
            }
        }
        local_.assign(n, -1);
        original_.clear();
        original_.reserve(n);
        std::vector<int> stack;
        for (int root : treeNodes) {
            if (local_[root] >= 0) continue;
            stack.push_back(root);
            while (!stack.empty()) {
                const int v = stack.back();
                stack.pop_back();
                if (local_[v] >= 0) continue;
                local_[v] = static_cast<int>(original_.size());
                original_.push_back(v);
                for (int k = adjacentFrom[v + 1]; k > adjacentFrom[v]; --k)
                    if (local_[adjacent[k - 1]] < 0) stack.push_back(adjacent[k - 1]);
            }
        }
        for (int v = 0; v < n; ++v)
            if (local_[v] < 0) {
                local_[v] = static_cast<int>(original_.size());
                original_.push_back(v);
            }

        rank_.resize(n);
        incidentFrom_.assign(n + 1, 0);
        outFrom_.assign(n, 0);
        incident_.clear();
        incident_.reserve(a_.incident.size());
        for (int v = 0; v < n; ++v) {
            const int u = original_[v];
            rank_[v] = a_.rank[u];
            incidentFrom_[v] = static_cast<int>(incident_.size());
            outFrom_[v] = incidentFrom_[v] + static_cast<int>(a_.inEdges(u).size());
            for (int e : a_.edgesAt(u)) {
                const bool out = a_.tail[e] == u;
                const int other = out ? a_.head[e] : a_.tail[e];
                incident_.push_back({e, local_[other], a_.minlen[e], out, a_.weight[e]});
            }
        }
        incidentFrom_[n] = static_cast<int>(incident_.size());
        treeAdj_.assign(n, {});
        for (const auto& [v, w] : treeEdges) addTreeEdge(local_[v], local_[w]);
    }

    long long rankOf(int v) const { return rank_[v] + offset_[tree_[v]]; }

    const Incidence* edgesBegin(int v) const { return incident_.data() + incidentFrom_[v]; }
    const Incidence* outBegin(int v) const { return incident_.data() + outFrom_[v]; }
    const Incidence* edgesEnd(int v) const { return incident_.data() + incidentFrom_[v + 1]; }

    // The first edge v->w, or nullptr.
    const Incidence* edgeFromTo(int v, int w) const {
        for (const Incidence* i = outBegin(v); i != edgesEnd(v); ++i)
            if (i->other == w) return i;
        return nullptr;
    }
    // The first edge w->v, or nullptr.
    const Incidence* edgeInFrom(int v, int w) const {
        for (const Incidence* i = edgesBegin(v); i != outBegin(v); ++i)
            if (i->other == w) return i;
        return nullptr;
    }

    int addTreeEdge(int a, int b) {
        const int id = static_cast<int>(slotEnds_.size());
        slotEnds_.push_back({a, b});
        alive_.push_back(true);
        treeAdj_[a].push_back({id, b});
        treeAdj_[b].push_back({id, a});
        cut_.push_back(0.0);
        return id;
    }
    void removeTreeEdge(int id) {
        alive_[id] = false;
        for (int end : {slotEnds_[id].first, slotEnds_[id].second}) {
            auto& adj = treeAdj_[end];
            for (std::size_t i = 0; i < adj.size(); ++i)
                if (adj[i].slot == id) {
                    adj[i] = adj.back();
                    adj.pop_back();
                    break;
                }
        }
    }
    void setCut(int slot, double cut) {
        cut_[slot] = cut;
        if (cut < 0) negative_.push(slot);
    }

    // Postorder numbering of the tree of root from nextLim on, setting
    // parents and the tree index below it and appending each node to
    // postorder when given; returns the number after the last one used.
    int number(int root, int nextLim, int tree, std::vector<int>* postorder) {
        struct Frame {
            int v;
            std::size_t at;
            int low;
        };
        std::vector<Frame> stack{{root, 0, nextLim}};
        tree_[root] = tree;
        while (!stack.empty()) {
            Frame& top = stack.back();
            const int v = top.v;
            if (top.at == treeAdj_[v].size()) {
                low_[v] = top.low;
                lim_[v] = nextLim++;
                if (postorder) postorder->push_back(v);
                stack.pop_back();
                continue;
            }
            const TreeLink link = treeAdj_[v][top.at++];
            if (link.slot == parentEdge_[v]) continue;
            const int w = link.other;
            parent_[w] = v;
            parentEdge_[w] = link.slot;
            tree_[w] = tree;
            stack.push_back({w, 0, nextLim});
        }
        return nextLim;
    }

    double cutValue(int child) const {
        const int p = parent_[child];
        const Incidence* edge = edgeFromTo(child, p);
        const bool childIsTail = edge != nullptr;
        if (!childIsTail) edge = edgeInFrom(child, p);
        double cut = edge->weight;
        for (const Incidence* i = edgesBegin(child); i != edgesEnd(child); ++i) {
            const int other = i->other;
            if (other == p) continue;
            const bool pointsToHead = i->out == childIsTail;
            cut += pointsToHead ? i->weight : -i->weight;
            if (other != child && parent_[other] == child) {
                const double otherCut = cut_[parentEdge_[other]];
                cut += pointsToHead ? -otherCut : otherCut;
            }
        }
        return cut;
    }

    // The first slot of negative cut value, or -1.
    int leave() {
        while (!negative_.empty()) {
            const int slot = negative_.top();
            if (alive_[slot] && cut_[slot] < 0) return slot;
            negative_.pop();
        }
        return -1;
    }

    // Marks the smaller of the two parts that removing slot (child c) leaves
    // and lists it in side_. Returns whether it is c's part.
    bool markSmallerSide(int slot, int c) {
        ++sideStamp_;
        const int root = roots_[tree_[c] - 1];
        const bool sub = 2 * size_[c] <= size_[root];
        side_.clear();
        side_.push_back(sub ? c : root);
        for (std::size_t k = 0; k < side_.size(); ++k) {
            const int v = side_[k];
            sideMark_[v] = sideStamp_;
            for (const TreeLink& link : treeAdj_[v])
                if (link.slot != parentEdge_[v] && link.slot != slot) side_.push_back(link.other);
        }
        return sub;
    }

    // The edge of least slack that crosses the cut of leaving against the
    // tree edge's direction; ties go to the first edge. -1 when none does.
    int enter(int leaving) {
        int c = slotEnds_[leaving].first;
        int p = slotEnds_[leaving].second;
        if (parent_[c] != p) std::swap(c, p);
        const int v = slotEnds_[leaving].first;
        const int w = slotEnds_[leaving].second;
        const int head = edgeFromTo(v, w) ? w : v;
        const bool flip = head == c;  // the graph edge points into c's part
        subMarked_ = markSmallerSide(leaving, c);
        // A crossing edge enters when its end in the marked part is its tail
        // exactly when that part is c's and the graph edge points into it,
        // or neither.
        const bool markedIsTail = subMarked_ == flip;
        int best = -1;
        long long bestSlack = kNoSlack;
        for (int u : side_) {
            const Incidence* from = markedIsTail ? outBegin(u) : edgesBegin(u);
            const Incidence* to = markedIsTail ? edgesEnd(u) : outBegin(u);
            for (const Incidence* i = from; i != to; ++i) {
                const int other = i->other;
                // Edges inside the part, or to another tree, do not cross.
                if (sideMark_[other] == sideStamp_ || tree_[other] != tree_[u]) continue;
                const long long slack = markedIsTail ? rank_[other] - rank_[u] - i->minlen
                                                     : rank_[u] - rank_[other] - i->minlen;
                if (slack < bestSlack || (slack == bestSlack && i->edge < best))
                    bestSlack = slack, best = i->edge, enterMarked_ = u, enterOther_ = other;
            }
        }
        enterMarkedIsTail_ = markedIsTail;
        return best;
    }

    // The lowest common ancestor of u and v, walking up from both in turn.
    int commonAncestor(int u, int v) {
        ++walkStamp_;
        walkMark_[u] = walkStamp_;
        if (walkMark_[v] == walkStamp_) return v;
        walkMark_[v] = walkStamp_;
        for (;;) {
            if (parent_[u] >= 0) {
                u = parent_[u];
                if (walkMark_[u] == walkStamp_) return u;
                walkMark_[u] = walkStamp_;
            }
            if (parent_[v] >= 0) {
                v = parent_[v];
                if (walkMark_[v] == walkStamp_) return v;
                walkMark_[v] = walkStamp_;
            }
        }
    }

    void exchange(int leaving, int entering) {
        int c = slotEnds_[leaving].first;
        int p = slotEnds_[leaving].second;
        if (parent_[c] != p) std::swap(c, p);
        const int tail = enterMarkedIsTail_ ? enterMarked_ : enterOther_;
        const int head = enterMarkedIsTail_ ? enterOther_ : enterMarked_;
        const int x = subMarked_ ? enterMarked_ : enterOther_;  // in c's part
        const int y = subMarked_ ? enterOther_ : enterMarked_;
        const int top = commonAncestor(p, y);
        const long long slack = rankOf(head) - rankOf(tail) - a_.minlen[entering];
        const long long shift = x == tail ? slack : -slack;

        const int moved = size_[c];
        for (int u = y; u != top; u = parent_[u]) size_[u] += moved;
        for (int u = p; u != top; u = parent_[u]) size_[u] -= moved;

        removeTreeEdge(leaving);
        const int added = addTreeEdge(x, y);
        // Hang the cut-off part from y by x, reversing the path x..c: each
        // node on it keeps the part less what hung below it on the way up.
        int prev = y;
        int prevEdge = added;
        int below = 0;
        for (int cur = x;;) {
            const int next = parent_[cur];
            const int nextEdge = parentEdge_[cur];
            parent_[cur] = prev;
            parentEdge_[cur] = prevEdge;
            const int was = size_[cur];
            size_[cur] = moved - below;
            below = was;
            if (cur == c) break;
            prev = cur;
            prevEdge = nextEdge;
            cur = next;
        }

        // The cut-off part moves by shift, which makes the entering edge
        // tight; when the rest is the smaller part, it moves back instead.
        if (subMarked_) {
            for (int u : side_) rank_[u] += shift;
        } else {
            for (int u : side_) rank_[u] -= shift;
            offset_[tree_[p]] += shift;
        }

        // Only the edges on the cycle that the entering edge closed change
        // their cut values; each is computed after those below it.
        for (int start : {c, p})
            for (int u = start; u != top; u = parent_[u]) setCut(parentEdge_[u], cutValue(u));
    }

    rank::RankingArrays& a_;
    std::vector<int> local_, original_;  // node numbers in here and in a_
    std::vector<Incidence> incident_;    // in-edges, then out-edges, as in a_
    std::vector<int> incidentFrom_, outFrom_;
    std::vector<long long> rank_;   // plus the offset of the node's tree
    std::vector<int> tree_;         // index of the node's tree in roots_
    std::vector<int> roots_;
    std::vector<long long> offset_;
    std::vector<std::pair<int, int>> slotEnds_;
    std::vector<bool> alive_;
    std::vector<double> cut_;
    SlotHeap negative_;  // slots whose cut value went below 0, checked when taken
    std::vector<std::vector<TreeLink>> treeAdj_;
    std::vector<int> parent_, parentEdge_, low_, lim_;
    std::vector<int> side_;  // the part markSmallerSide marked
    bool subMarked_ = false;  // whether that is the child's part
    // The entering edge's ends in and out of the marked part.
    int enterMarked_ = -1, enterOther_ = -1;
    bool enterMarkedIsTail_ = false;
    std::vector<int> size_;  // nodes in the subtree
    std::vector<int> sideMark_, walkMark_;
    int sideStamp_ = 0, walkStamp_ = 0;
};

}  // namespace

Graph exchangeToOptimum(Graph& s, Graph tree) {
    rank::RankingArrays a = rank::rankingArrays(s, false);
    std::unordered_map<std::string, int> index;
    for (int i = 0; i < a.nodeCount(); ++i) index.emplace(a.ids[i], i);
    std::vector<int> treeNodes;
    for (const std::string& id : tree.nodes()) treeNodes.push_back(index.at(id));
    std::vector<std::pair<int, int>> treeEdges;
    const std::vector<EdgeObj> initial = tree.edges();
    for (const EdgeObj& e : initial) treeEdges.emplace_back(index.at(e.v), index.at(e.w));

    Simplex simplex(a, treeNodes, treeEdges);
    simplex.solve();
    simplex.numberTree();
    rank::writeRanks(a, s);

    // The tree's edge list follows the slots: removed ones leave, added ones
    // join at the end.
    for (std::size_t slot = 0; slot < initial.size(); ++slot)
        if (!simplex.alive(static_cast<int>(slot))) tree.removeEdge(initial[slot]);
    for (int slot = static_cast<int>(initial.size()); slot < simplex.slotCount(); ++slot)
        if (simplex.alive(slot)) {
            const auto [v, w] = simplex.slotEnds(slot);
            tree.setEdge(a.ids[v], a.ids[w]);
        }
    for (int v = 0; v < a.nodeCount(); ++v) {
        NodeLabel* label = tree.node(a.ids[v]);
        if (!label) continue;
        label->low = simplex.low(v);
        label->lim = simplex.lim(v);
        const int p = simplex.parent(v);
        if (p >= 0) {
            label->treeParent = a.ids[p];
            tree.edge(a.ids[v], a.ids[p])->cutvalue = simplex.cut(simplex.parentSlot(v));
        } else {
            label->treeParent.reset();
        }
    }
    return tree;
}

void networkSimplex(Graph& g) {
    rank::RankingArrays a = rank::rankingArrays(g, true);
    rank::longestPath(a);
    if (a.edgeCount() > 0) {
        const rank::TightTree tree = rank::feasibleTree(a);
        Simplex(a, rank::treeListOrder(a, tree), tree.edges).solve();
    }
    rank::writeRanks(a, g);
}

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

void initCutValues(Graph& tree, const Graph& s) {
    for (const std::string& v : alg::postorder(tree, tree.nodes())) {
        const std::optional<std::string>& parent = tree.nodeConst(v)->treeParent;
        if (!parent) continue;
        const double cut = calcCutValue(tree, s, v);
        tree.edge(v, *parent)->cutvalue = cut;
    }
}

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

void exchangeEdges(Graph& tree, Graph& s, const EdgeObj& leaving, const EdgeObj& entering) {
    tree.removeEdge(leaving.v, leaving.w);
    tree.setEdge(entering.v, entering.w);
    initLowLimValues(tree);
    initCutValues(tree, s);
    for (const std::string& root : tree.nodes()) {
        if (tree.nodeConst(root)->treeParent) continue;
        const std::vector<std::string> order = alg::preorder(tree, root);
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
