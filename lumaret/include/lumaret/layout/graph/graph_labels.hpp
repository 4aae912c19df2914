#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The label records that a layout graph keeps on its nodes, edges and on
// itself, and the identity of one edge.
namespace lumaret::layout {

struct EdgeObj {
    std::string v;  // source (undirected: the smaller id)
    std::string w;  // target (undirected: the larger id)
    std::optional<std::string> name;  // absent for unnamed edges, never empty

    bool operator==(const EdgeObj&) const = default;
};

// The edge identity for (v, w, name): undirected ends are put in byte order,
// and an empty name counts as no name.
EdgeObj makeEdgeObj(bool directed, const std::string& v, const std::string& w,
                    const std::optional<std::string>& name);

struct Point {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Point&) const = default;
};

struct GraphLabel {
    double nodesep = 50.0;
    double edgesep = 20.0;
    double ranksep = 50.0;
    double marginx = 0.0;
    double marginy = 0.0;
    std::string rankdir = "tb";
    std::string ranker = "network-simplex";
    std::string acyclicer;
    std::string align;
    double width = 0.0;
    double height = 0.0;
    std::int32_t nodeRankFactor = 0;
    std::int32_t maxRank = 0;
    std::vector<std::string> dummyChains;  // first node of each dummy chain
    std::string root;                      // extra root of a layer graph
    std::string nestingRoot;
};

struct EdgeLabel {
    std::int32_t minlen = 1;
    double weight = 1.0;
    double width = 0.0;  // of the edge's label
    double height = 0.0;
    double x = 0.0;  // centre of the placed label
    double y = 0.0;
    std::vector<Point> points;
    std::optional<std::int32_t> labelRank;
    std::string labelpos = "r";
    double labeloffset = 10.0;
    bool reversed = false;
    std::string forwardName;  // name before the edge was reversed
    double cutvalue = 0.0;
    bool nestingEdge = false;
    bool positioned = false;  // x and y hold a placed label
};

// A self-loop held on its node while it is out of the graph.
struct SelfEdge {
    EdgeObj edge;
    EdgeLabel label;
};

struct NodeLabel {
    double width = 0.0;
    double height = 0.0;
    bool secondFlag = false;
    bool isGroup = false;
    double x = 0.0;  // centre
    double y = 0.0;
    std::optional<std::int32_t> rank;
    std::optional<std::int32_t> order;
    std::string dummy;  // empty for real nodes, else the kind of node a stage made
    std::optional<std::int32_t> low;
    std::optional<std::int32_t> lim;
    std::optional<std::string> treeParent;
    std::optional<EdgeObj> proxiedEdge;
    std::optional<EdgeObj> edgeObj;
    std::string labelpos;
    std::string layerBorderLeft;
    std::string layerBorderRight;
    std::unordered_map<std::int32_t, std::string> borderLeft;  // rank to border node
    std::unordered_map<std::int32_t, std::string> borderRight;
    std::string borderTop;
    std::string borderBottom;
    double insetTop = 0.0;
    double insetSide = 0.0;  // sides and bottom
    std::optional<std::int32_t> minRank;
    std::optional<std::int32_t> maxRank;
    std::string borderType;
    std::vector<SelfEdge> selfEdges;
    std::optional<EdgeLabel> edgeLabel;
};

}  // namespace lumaret::layout
