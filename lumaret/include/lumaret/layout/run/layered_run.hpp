#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/graph/graph.hpp"

// The staged layered layout of one layout graph: the plug-in that keeps room
// for the edge router, the run, and the steps it takes between its stages.
namespace lumaret::layout {

// Plug-in of the staged layout that keeps room free for the edge router.
class RouterStages {
public:
    virtual ~RouterStages() = default;
    // Once, right before positioning.
    virtual void prepare(Graph& layoutGraph) = 0;
    // During positioning, once the x coordinates are on the layer graph; the
    // map's values are written back to the nodes afterwards.
    virtual void adjustX(Graph& layerGraph, std::unordered_map<std::string, double>& x) = 0;
    // The y of every rank, in rank order, in place of the default list.
    virtual std::vector<double> rankY(Graph& layerGraph, const std::vector<std::vector<std::string>>& layering,
                                      const std::vector<double>& defaultY) = 0;
};

// The staged layered layout of one layout graph, writing positions back into
// it; the plug-in may be null.
using LayoutRun = std::function<void(Graph& graph, RouterStages* stages,
                                     const std::vector<LayoutConstraint>& constraints)>;

// Lays out the graph on a private working copy and writes node centres,
// ranks, subgraph boxes, edge points, label centres and the drawing size
// back into it; on any error the graph is left as it was. The stages may be
// null, and so may the constraints when count is 0.
void runLayeredLayout(Graph& graph, RouterStages* stages, const LayoutConstraint* constraints, std::size_t count);

// The small steps the run performs on its working graph between the stages:

// Halves ranksep and doubles every minlen; adds labeloffset to the label
// width of every edge whose labelpos does not start with 'c' or 'C', or to
// its height when rankdir is none of "tb", "TB", "bt", "BT".
void addLabelSpace(Graph& g);

// Gives every subgraph with top and bottom border nodes the ranks of those
// as minRank and maxRank, and the graph the largest maxRank (at least 0).
// Throws std::bad_optional_access for a bottom border node without rank.
void setSubgraphRankSpans(Graph& g);

// Takes the label offset back out of a placed label on the "l" or "r" side
// and moves the label that far off the edge, to its side.
void correctLabelSides(Graph& g);

// Starts and ends every edge on the boundary of its end nodes' boxes,
// clipping towards the first and the last point (towards the other end's
// centre when there are none). Every edge gains two points.
void clipEdgeEnds(Graph& g);

// Reverses the points of every reversed edge, so that they run from the
// tail it had before cycle removal.
void reverseReversedPoints(Graph& g);

}  // namespace lumaret::layout
