#pragma once

#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// Order constraints, lifted to siblings and kept by the ordering stage.
namespace lumaret::layout {

// Asks the ordering to keep `first` left of `second` in their rank; width
// and height are the label box of the flat edge it came from (0 when none).
struct OrderConstraint {
    std::string first;
    std::string second;
    double width = 0.0;
    double height = 0.0;

    bool operator==(const OrderConstraint&) const = default;
};

}  // namespace lumaret::layout

namespace lumaret::layout::order {

// Two distinct nodes under one parent (or both top-level): first stands
// left of second, with everything inside either.
struct SiblingPair {
    std::string first;
    std::string second;

    bool operator==(const SiblingPair&) const = default;
};

using Layering = std::vector<std::vector<std::string>>;

// v, its parent, the parent's parent and so on up to a top-level node.
std::vector<std::string> ancestorPath(const Graph& g, const std::string& v);

// Whether v is s or lies inside s.
bool isWithin(const Graph& g, const std::string& v, const std::string& s);

// Each constraint as the pair of children of its ends' lowest common
// ancestor, in list order. A constraint between a node and itself or one
// of its ancestors, or one that would close a cycle with the pairs taken
// before it, gives no pair.
std::vector<SiblingPair> liftOrderConstraints(const Graph& g, const OrderConstraint* constraints,
                                              std::size_t count);

// Moves, rank by rank, the members of each pair's second to the right of
// its first's last member; the other nodes keep their order. A rank gets
// at most one pass more than there are pairs.
void alignWithPairs(const Graph& g, Layering& layering, const std::vector<SiblingPair>& pairs);

// Moves a node that stands in one pair only and has neither children nor
// edges directly beside its partner in its rank.
void placeLoneNodes(const Graph& g, Layering& layering, const std::vector<SiblingPair>& pairs);

// Moves the lone node of the layer just after the partner's last member
// (after) or just before its first; nothing when the partner has no member
// in the layer or the lone node is not in it.
void placeBesidePartner(const Graph& g, const std::string& lone, const std::string& partner, bool after,
                        std::vector<std::string>& layer);

}  // namespace lumaret::layout::order
