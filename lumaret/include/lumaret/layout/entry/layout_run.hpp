#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "lumaret/layout/entry/input_graph.hpp"
#include "lumaret/layout/entry/layered_records.hpp"

// One layout run: an input graph becomes one compound layout graph per
// component, the staged layout runs on it, and the positions come back under
// the caller's ids.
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

// Where a node's size comes from: box sizes first, then the caller's known
// sizes, then 0 x 0 for a group and the default size for anything else.
struct NodeSizeSource {
    const LayeredOptions& options;
    const SizeMap& boxSizes;

    glm::vec2 sizeOf(const std::string& id, bool isGroup) const;
};

// The connected components of the graph, edge directions ignored: in node
// order of their first node, each in depth-first preorder (successors before
// predecessors).
std::vector<std::vector<std::string>> connectedComponents(const Graph& graph);

// The ids laid out together: joined by edges, group membership and nesting,
// the chain or constraints; loose plain nodes join the hub's component.
std::vector<std::vector<std::string>> splitComponents(const InputGraph& input);

// The first leaf below v, following the first child.
std::string firstLeaf(const Graph& graph, const std::string& v);

namespace router_reserve {
class RouterReserve;
}

// Builds the component's layout graph, runs the layout on it and reads the
// boxes, ranks and bend points back. With a router reserve in the options
// the run gets a reserve as its plug-in, and what it recorded comes back too;
// its route record only when asked for. A reserve whose margin or pitch is
// not a finite, non-negative distance is not applied.
ComponentResult layoutComponent(const LayoutRun& run, const InputGraph& input, const std::vector<std::string>& ids,
                                const LayeredOptions& options, const GroupCrossingMap& crossing,
                                const NodeSizeSource& sizes, float nodesep, float ranksep,
                                bool wantRouteRecords = false);
// Splits the input and lays the components side by side along x, whatever
// the direction.
ComponentResult layoutComponents(const LayoutRun& run, const InputGraph& input, const LayeredOptions& options,
                                 const GroupCrossingMap& crossing, const NodeSizeSource& sizes, float nodesep,
                                 float ranksep, float componentGap, bool wantRouteRecords = false);

// Copies the reserve's lane shifts, pass count and flag into the result and,
// when asked for and the reserve laid out any node side, moves its route
// record there with the caller's node ids. An id without an input id fails
// with std::out_of_range.
void collectReserveOutput(router_reserve::RouterReserve& reserve, const IdMap& layoutToInput, bool wantRouteRecords,
                          ComponentResult& result);

// Frames the cluster groups of the component (crossing value 1) around their
// members and child groups, innermost first.
void frameClusterGroups(ComponentResult& result, const InputGraph& input, const std::vector<std::string>& ids,
                        const GroupCrossingMap& crossing);

}  // namespace lumaret::layout
