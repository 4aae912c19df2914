#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/order/order_constraints.hpp"
#include "lumaret/layout/order/order_run.hpp"

// The ordering sweeps over node indices: the layer graphs, the constraint
// graph and the crossing count as arrays taken once per run, giving the
// orders the string-keyed layer graphs give.
namespace lumaret::layout::order::dense {

inline constexpr std::int32_t kNone = -1;

// One rank's layer graph. Local 0 is the layer's root; the other locals
// are the members and their parents, in the order the layer graph adds
// them.
struct Layer {
    struct Local {
        std::int32_t global = kNone;  // node index
        std::int32_t parent = kNone;  // local; kNone above the root
        std::int32_t left = kNone;    // border nodes, node indices
        std::int32_t right = kNone;
        // Fixed neighbours (node index, summed weight) in first-edge order:
        // in[inFrom] up to in[inTo].
        std::int32_t inFrom = 0;
        std::int32_t inTo = 0;
        bool bordered = false;  // the left border id is not empty
        bool member = false;
    };
    std::vector<Local> locals;
    std::vector<std::vector<std::int32_t>> children;
    std::vector<std::pair<std::int32_t, double>> in;
};

class Sweeper {
public:
    // Empty when g holds a layer shape the indexes do not cover (a parent
    // outside its child's rank, a border id that names no node); the
    // caller then sweeps the layer graphs themselves.
    static std::optional<Sweeper> build(Graph& g, const std::vector<std::int32_t>& downRanks,
                                        const std::vector<std::int32_t>& upRanks);

    // The sweeps of run() from the orders g holds: the best layering found,
    // with every order written into g as each sweep leaves it.
    Layering sweep(const std::vector<SiblingPair>& pairs);

private:
    using Rows = std::vector<std::vector<std::int32_t>>;
    struct Block {
        std::vector<std::int32_t> ks;  // entry indices; empty for entry i alone
        std::int32_t i = 0;
        std::optional<double> barycenter;
        std::optional<double> weight;
    };

    Sweeper() = default;
    bool addLayers(const std::vector<std::int32_t>& ranks, bool inEdges, std::vector<Layer>& layers);
    // The node index of id, or kNone.
    std::int32_t indexOf(const std::string& id) const;
    std::int32_t constraintNode(const std::string& id);
    void addConstraint(std::int32_t v, std::int32_t w);
    bool constraintPath(std::int32_t v, std::int32_t w);
    // The buffers of one sortLocal call, one set per nesting depth, kept
    // from call to call.
    struct Frame {
        std::vector<std::int32_t> locals;
        std::vector<std::int32_t> members;
        std::vector<std::optional<double>> barycenters;
        std::vector<std::optional<double>> weights;
        // An entry's sorted subgraph nodes are subVs[subFrom[k]] up to
        // subVs[subTo[k]]; subFrom[k] is kNone for an entry without children.
        std::vector<std::int32_t> subFrom;
        std::vector<std::int32_t> subTo;
        std::vector<std::int32_t> subVs;
        std::vector<Block> blocks;
        std::vector<const Block*> sortable;
        std::vector<const Block*> unsortable;
    };

    void sweepLayers(const std::vector<Layer>& layers, bool biasRight);
    // Appends the sorted nodes under local v to vs.
    void sortLocal(const Layer& layer, std::int32_t v, bool biasRight, std::size_t depth,
                   std::vector<std::int32_t>& vs, std::optional<double>& barycenter, std::optional<double>& weight);
    void resolve(const Frame& frame, std::vector<Block>& blocks);
    void addSubgraphConstraints(const Layer& layer, const std::vector<std::int32_t>& sorted);
    void rankRows(Rows& rows);
    double countCrossings(const Rows& rows);

    Graph* g_ = nullptr;
    std::vector<const std::string*> ids_;
    std::vector<NodeLabel*> labels_;
    std::vector<std::int32_t> slots_;  // g's node slot of each node index
    std::vector<std::int32_t> ofSlot_;  // node index by g's slot, or kNone
    std::vector<std::int32_t> parentOf_;  // node index of each node's parent
    // g's out-edges of node i: out_[outFrom_[i]] up to out_[outFrom_[i + 1]].
    std::vector<std::size_t> outFrom_;
    std::vector<std::pair<std::int32_t, double>> out_;
    std::vector<Layer> down_;
    std::vector<Layer> up_;

    // The constraint graph: node indices, then ids of no node.
    std::vector<std::vector<std::int32_t>> constraints_;
    std::unordered_map<std::string, std::int32_t> extraIds_;
    std::vector<std::int32_t> touched_;

    // Scratch over node indices, each valid where its stamp is current.
    std::vector<std::int32_t> localOf_;  // within the layer being sorted
    std::vector<std::int32_t> entryOf_;
    std::vector<std::uint32_t> entryStamp_;
    std::uint32_t entryCall_ = 0;
    std::vector<std::uint32_t> seen_;
    std::uint32_t seenCall_ = 0;
    std::vector<std::int32_t> southPos_;

    // Buffers reused by every sweep.
    std::deque<Frame> frames_;  // by depth; stays put as it grows
    std::vector<std::int32_t> layerOrder_;
    std::vector<std::int32_t> lastChild_;
    std::vector<std::int32_t> pathStack_;
    std::vector<std::int32_t> rowStart_;
    std::vector<std::int32_t> rowFill_;
    std::vector<std::int32_t> byRank_;
    std::vector<std::pair<std::int32_t, double>> crossEntries_;
    std::vector<std::pair<std::int32_t, double>> crossOwn_;
    std::vector<double> crossTree_;
};

}  // namespace lumaret::layout::order::dense
