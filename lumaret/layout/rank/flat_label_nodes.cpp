/*
 * Splits an order constraint with a positive width around a new dummy node of the label's size, so
 * that (a, b) becomes (a, d), (d, b) in the same position of the list.
 */
#include "lumaret/layout/rank/flat_label_nodes.hpp"

#include <optional>
#include <string>
#include <utility>

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout {

namespace {

// The nearest proper ancestor of `a` that is also one of `b`, walking a's
// ancestors from its parent outwards.
std::optional<std::string> nearestCommonAncestor(const Graph& g, const std::string& a, const std::string& b) {
    for (std::optional<std::string> x = g.parent(a); x; x = g.parent(*x))
        for (std::optional<std::string> y = g.parent(b); y; y = g.parent(*y))
            if (*y == *x) return x;
    return std::nullopt;
}

}  // namespace

std::vector<OrderConstraint> insertFlatLabelNodes(Graph& g, std::vector<OrderConstraint> constraints) {
    std::vector<OrderConstraint> out;
    out.reserve(constraints.size());
    for (OrderConstraint& c : constraints) {
        // Written as a negation so that a NaN width also passes through unsplit.
        if (!(c.width > 0.0)) {
            out.push_back(std::move(c));
            continue;
        }
        NodeLabel label;
        label.width = c.width;
        label.height = c.height;
        if (const NodeLabel* first = g.nodeConst(c.first)) label.rank = first->rank;
        const std::string d = insertDummyNode(g, "flat-label", label, "_fl");
        // The dummy belongs inside the innermost container that holds both ends; when they share
        // none, no parent is set here.
        if (const std::optional<std::string> parent = nearestCommonAncestor(g, c.first, c.second))
            g.setParent(d, parent);
        // The halves carry zero size, so a second pass would not split them again.
        out.push_back(OrderConstraint{std::move(c.first), d, 0.0, 0.0});
        out.push_back(OrderConstraint{d, std::move(c.second), 0.0, 0.0});
    }
    return out;
}

}  // namespace lumaret::layout
