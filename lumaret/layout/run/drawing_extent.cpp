/*
 * Measures the box around all nodes and positioned edge labels, then moves the whole drawing so
 * that this box starts at the margins. Measuring has to finish before anything moves, since one
 * offset applies to everything. The resulting size is stored in the graph label and also returned.
 */
#include "lumaret/layout/run/drawing_extent.hpp"

#include <limits>
#include <string>

namespace lumaret::layout {

namespace {

struct Extent {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    bool empty = true;

    // x and y are the centre, so half the size extends to each side.
    void add(double x, double y, double width, double height) {
        empty = false;
        if (x - width / 2.0 < minX) minX = x - width / 2.0;
        if (x + width / 2.0 > maxX) maxX = x + width / 2.0;
        if (y - height / 2.0 < minY) minY = y - height / 2.0;
        if (y + height / 2.0 > maxY) maxY = y + height / 2.0;
    }
};

}  // namespace

std::pair<double, double> shiftToMargins(Graph& g) {
    Extent extent;
    g.forEachNode([&extent](const std::string&, const NodeLabel& n) { extent.add(n.x, n.y, n.width, n.height); });
    g.forEachEdge([&extent](const EdgeObj&, const EdgeLabel& l) {
        // Edge points are moved later but not measured, so a bend outside this box does not
        // enlarge the drawing.
        if (l.positioned) extent.add(l.x, l.y, l.width, l.height);
    });

    GraphLabel& label = g.graph();
    // Without this exit the infinite starting bounds would end up in the size.
    if (extent.empty) {
        label.width = 0.0;
        label.height = 0.0;
        return {0.0, 0.0};
    }
    const double minX = extent.minX - label.marginx;
    const double minY = extent.minY - label.marginy;
    g.forEachNode([minX, minY](const std::string&, NodeLabel& n) {
        n.x -= minX;
        n.y -= minY;
    });
    g.forEachEdge([minX, minY](const EdgeObj&, EdgeLabel& l) {
        for (Point& p : l.points) {
            p.x -= minX;
            p.y -= minY;
        }
        if (l.positioned) {
            l.x -= minX;
            l.y -= minY;
        }
    });
    // For content from -10 to 90 and a margin of 5, minX is -15: the left side lands at 5 and the
    // width is 90 + 15 + 5 = 110.
    label.width = extent.maxX - minX + label.marginx;
    label.height = extent.maxY - minY + label.marginy;
    return {label.width, label.height};
}

}  // namespace lumaret::layout
