/*
 * Lets a placement that stacks ranks along y serve the other rank directions. adjust swaps node
 * and edge label sizes before placement for lr and rl, and undo afterwards turns the finished
 * coordinates and swaps the sizes back. Both read rankdir afresh, so it must keep its value
 * between the two calls.
 */
#include "lumaret/layout/position/coordinate_system.hpp"

#include <cctype>
#include <string>
#include <utility>

namespace lumaret::layout::coordinate_system {
namespace {

std::string toLower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void swapWidthHeight(Graph& g) {
    for (const std::string& v : g.nodes()) {
        NodeLabel& label = *g.node(v);
        std::swap(label.width, label.height);
    }
    for (const EdgeObj& e : g.edges()) {
        EdgeLabel& label = *g.edge(e);
        std::swap(label.width, label.height);
    }
}

void reverseY(Graph& g) {
    for (const std::string& v : g.nodes()) {
        NodeLabel& label = *g.node(v);
        label.y = -label.y;
    }
    for (const EdgeObj& e : g.edges()) {
        EdgeLabel& label = *g.edge(e);
        for (Point& p : label.points) p.y = -p.y;
        label.y = -label.y;
    }
}

void swapXY(Graph& g) {
    for (const std::string& v : g.nodes()) {
        NodeLabel& label = *g.node(v);
        std::swap(label.x, label.y);
    }
    for (const EdgeObj& e : g.edges()) {
        EdgeLabel& label = *g.edge(e);
        for (Point& p : label.points) std::swap(p.x, p.y);
        std::swap(label.x, label.y);
    }
}

}  // namespace

void adjust(Graph& g) {
    const std::string d = toLower(g.graphConst().rankdir);
    if (d == "lr" || d == "rl") swapWidthHeight(g);
}

void undo(Graph& g) {
    const std::string d = toLower(g.graphConst().rankdir);
    // The flip comes before the swap because ranks still run along y here. With rl, a point at
    // (10, 40) becomes (10, -40) and then (-40, 10); swapping first would negate the wrong axis.
    if (d == "bt" || d == "rl") reverseY(g);
    if (d == "lr" || d == "rl") {
        swapXY(g);
        swapWidthHeight(g);
    }
}

}  // namespace lumaret::layout::coordinate_system
