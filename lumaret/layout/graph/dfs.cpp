/*
 * Walks a graph depth first from the given roots and returns node ids in preorder or postorder. An
 * explicit stack of frames, each with a node, its neighbours and the next position among them,
 * takes the place of recursion, so a long path cannot exhaust the call stack. All roots share one
 * visited set, so a node is listed once even if several roots reach it.
 */
#include "lumaret/layout/graph/dfs.hpp"

#include <functional>
#include <stdexcept>
#include <unordered_set>

namespace lumaret::layout::alg {

std::vector<std::string> dfs(const Graph& g, const std::vector<std::string>& roots,
                             bool postorder) {
    const std::function<std::vector<std::string>(const std::string&)> next =
        g.isDirected()
            ? std::function<std::vector<std::string>(const std::string&)>(
                  [&g](const std::string& v) { return g.adjacentNodes(v); })
            : [&g](const std::string& v) { return g.neighbors(v); };
    std::vector<std::string> out;
    std::unordered_set<std::string> visited;
    struct Frame {
        std::string v;
        std::vector<std::string> next;
        std::size_t at = 0;
    };
    std::vector<Frame> stack;
    auto enter = [&](const std::string& v) {
        // Marked on entry, not on exit, so a cycle back to a node still on the stack is not
        // followed.
        visited.insert(v);
        if (!postorder) out.push_back(v);
        stack.push_back(Frame{v, next(v), 0});
    };
    for (const std::string& root : roots) {
        if (!g.hasNode(root)) throw std::invalid_argument("Graph does not have node: " + root);
        if (visited.count(root)) continue;
        enter(root);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.at == top.next.size()) {
                if (postorder) out.push_back(top.v);
                stack.pop_back();
                continue;
            }
            // Copied, and the position advanced, before enter pushes a frame: the push may
            // reallocate the stack and invalidate top.
            const std::string w = top.next[top.at++];
            if (!visited.count(w)) enter(w);
        }
    }
    return out;
}

std::vector<std::string> postorder(const Graph& g, const std::vector<std::string>& roots) {
    return dfs(g, roots, true);
}

std::vector<std::string> postorder(const Graph& g, const std::string& root) {
    return dfs(g, {root}, true);
}

std::vector<std::string> preorder(const Graph& g, const std::vector<std::string>& roots) {
    return dfs(g, roots, false);
}

std::vector<std::string> preorder(const Graph& g, const std::string& root) {
    return dfs(g, {root}, false);
}

}  // namespace lumaret::layout::alg
