/*
 * Gives the dummies of split edges a subgraph as parent, so that a chain climbs out of the
 * subgraphs around its source and then down into those around its target. postorder numbers the
 * subgraph tree, subgraphPath uses the numbers to list the subgraphs from one end to the other,
 * and assignChainParents walks the chain and that path side by side, comparing the dummy's rank
 * with the rank spans of the subgraphs. dummyChains, the ranks and the subgraphs' minRank and
 * maxRank have to be filled in first.
 */
#include "lumaret/layout/edges/chain_parents.hpp"

#include <algorithm>
#include <limits>
#include <optional>

namespace lumaret::layout {

namespace {

// Walks the tree with its own stack and gives each node the first index used below it and its own
// index. With b and c inside a, b gets {0, 0}, c {1, 1} and a {0, 2}, so an ancestor's range
// encloses those of its descendants.
PostorderMap postorder(const Graph& g) {
    PostorderMap post;
    std::int32_t counter = 0;
    struct Frame {
        std::string id;
        std::int32_t start;
        std::vector<std::string> children;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    for (const std::string& top : g.children()) {
        stack.push_back({top, counter, g.children(top)});
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < f.children.size()) {
                std::string child = f.children[f.next++];
                // push_back may move the frames, so f is not used after it and the loop fetches it
                // anew.
                stack.push_back({child, counter, g.children(child)});
                continue;
            }
            post[f.id] = {f.start, counter++};
            stack.pop_back();
        }
    }
    return post;
}

std::string parentOf(const Graph& g, const std::string& v) { return g.parent(v).value_or(""); }

std::int32_t rankOr(const Graph& g, const std::string& v, std::int32_t fallback) {
    const NodeLabel* node = g.nodeConst(v);
    return node && node->rank ? *node->rank : fallback;
}

}  // namespace

// The path runs from v's parent up to the common ancestor, then down to w's parent; an empty
// string stands for the root. Both ends must be in post, as at() throws otherwise.
SubgraphPath subgraphPath(const Graph& g, const PostorderMap& post, const std::string& v,
                          const std::string& w) {
    const PostorderRange& pv = post.at(v);
    const PostorderRange& pw = post.at(w);
    const std::int32_t lo = std::min(pv.firstIndex, pw.firstIndex);
    const std::int32_t hi = std::max(pv.lastIndex, pw.lastIndex);

    SubgraphPath out;
    std::string cur = v;
    while (true) {
        cur = parentOf(g, cur);
        out.path.push_back(cur);
        if (cur.empty()) break;
        const auto it = post.find(cur);
        if (it == post.end() || (it->second.firstIndex <= lo && it->second.lastIndex >= hi)) break;
    }
    out.commonAncestor = cur;

    std::vector<std::string> down;
    cur = w;
    while (true) {
        cur = parentOf(g, cur);
        if (cur.empty() || cur == out.commonAncestor) break;
        down.push_back(cur);
    }
    out.path.insert(out.path.end(), down.rbegin(), down.rend());
    return out;
}

void assignChainParents(Graph& g) {
    // Without subgraphs every chain stays at the root.
    if (g.leavesOnly()) return;
    const PostorderMap post = postorder(g);
    const std::vector<std::string> heads = g.graphConst().dummyChains;
    for (const std::string& s : heads) {
        const NodeLabel* head = g.nodeConst(s);
        if (!head || !head->edgeObj) continue;
        const std::string v = head->edgeObj->v;
        const std::string w = head->edgeObj->w;
        const SubgraphPath sp = subgraphPath(g, post, v, w);
        const std::vector<std::string>& path = sp.path;
        const std::int32_t vRank = rankOr(g, v, 0);
        const std::int32_t wRank = rankOr(g, w, 0);

        std::size_t i = 0;
        std::string p = path.empty() ? std::string() : path[0];
        bool ascending = true;
        std::string x = s;
        while (x != w) {
            const NodeLabel* node = g.nodeConst(x);
            if (!node) break;
            const std::int32_t r = node->rank.value_or(0);
            if (ascending) {
                // A subgraph is left behind once the dummy's rank passes its maxRank, or at once
                // when it also reaches w's rank. With maxRank 3, v on 1 and w on 6, the dummies on
                // 2 and 3 go into it and those on 4 and 5 do not.
                while (i < path.size()) {
                    p = path[i];
                    if (p == sp.commonAncestor) break;
                    const NodeLabel* pl = g.nodeConst(p);
                    if (!pl) break;
                    const std::int32_t maxRank = pl->maxRank.value_or(-1);
                    if (r > maxRank || (pl->maxRank && wRank <= *pl->maxRank)) {
                        ++i;
                        continue;
                    }
                    break;
                }
                if (i < path.size() && path[i] == sp.commonAncestor) ascending = false;
            }
            if (!ascending) {
                // The next subgraph down is entered when the dummy reaches its minRank, unless
                // that span already takes in v's rank.
                while (i + 1 < path.size()) {
                    const NodeLabel* cl = g.nodeConst(path[i + 1]);
                    if (!cl) break;
                    const std::int32_t minRank =
                        cl->minRank.value_or(std::numeric_limits<std::int32_t>::max());
                    if (minRank > r) break;
                    if (cl->minRank && vRank >= *cl->minRank) break;
                    ++i;
                }
                if (i < path.size()) p = path[i];
            }
            if (!p.empty()) g.setParent(x, p);
            const std::vector<std::string> next = g.adjacentNodes(x);
            if (next.empty()) break;
            x = next.front();
        }

        bool up = true;
        // When a subgraph on the path also spans the rank of the edge's other end, the chain's
        // label dummy gives up its width; the first such subgraph settles it.
        for (const std::string& q : path) {
            if (q == sp.commonAncestor) {
                up = false;
                continue;
            }
            if (q.empty()) continue;
            const NodeLabel* ql = g.nodeConst(q);
            const bool qualifies = ql && (up ? ql->maxRank && wRank <= *ql->maxRank
                                             : ql->minRank && vRank >= *ql->minRank);
            if (!qualifies) continue;
            std::string u = s;
            while (u != w) {
                NodeLabel* un = g.node(u);
                if (!un) break;
                if (un->dummy == "edge-label") {
                    un->width = 0.0;
                    break;
                }
                const std::vector<std::string> next = g.adjacentNodes(u);
                if (next.empty()) break;
                u = next.front();
            }
            break;
        }
    }
}

}  // namespace lumaret::layout
