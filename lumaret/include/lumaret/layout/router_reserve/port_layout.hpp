#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The pieces of a route record: edge ends and the node sides they sit on.
// Coordinates are the layered layout's before its change of direction: ranks
// run down y, and a node's bottom side is its side of larger y.
namespace lumaret::layout::router_reserve {

// The first and the last free x of a straight vertical run, lo <= hi.
struct Corridor {
    double lo = 0.0;
    double hi = 0.0;

    bool operator==(const Corridor&) const = default;
};

struct EdgeEnd {
    std::int32_t edge = 0;
    bool at_from = false;  // the end at the edge's tail, as the edge ran before cycle removal
    std::string node;
    bool bottom = false;  // on the node's bottom side
    double coord = 0.0;   // x toward which the end should sit
    bool pinned = false;  // the edge bends on the ranks it crosses

    bool operator==(const EdgeEnd&) const = default;
};

struct NodeSide {
    std::string node;
    bool bottom = false;
    double lo = 0.0;  // the node's x extent
    double hi = 0.0;
    std::vector<std::size_t> ends;  // indices of the side's ends, in order along it

    bool operator==(const NodeSide&) const = default;
};

}  // namespace lumaret::layout::router_reserve
