#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "lumaret/layout/column_refit/column_model.hpp"
#include "lumaret/layout/column_refit/column_refit.hpp"
#include "lumaret/layout/edges/lane_align.hpp"
#include "lumaret/layout/entry/layered_records.hpp"

// The refit of a laid-out drawing after nodes were moved: column by column,
// the edges' bend points get new cross-axis coordinates between the node
// boxes as they are now, while ranks, bands and domain boxes stay.
namespace lumaret::layout {

struct ColumnRefitResult {
    std::unordered_map<std::int32_t, std::vector<glm::vec2>> routes;  // new bend points by edge id
    std::size_t missingEndpointEdges = 0;
    std::size_t crossDomainEdges = 0;
    std::size_t crossComponentEdges = 0;
    std::size_t crossAxisEdges = 0;            // routes copied unchanged
    std::vector<ReserveEntry> reserveEntries;  // ascending edge id
    std::vector<std::int32_t> reservedEdges;   // ascending
    std::int32_t lanePasses = 0;               // most passes any column's lane alignment took
    bool lanesUnsettled = false;               // some column's lane alignment stopped at its pass limit
    bool invalidInput = false;                 // a non-finite value; nothing else is set
};

// The id of a domain box among the items of a column.
std::string domainItemId(const std::string& domain);

// What the fit of one column reads: its nodes and the domains nested directly
// in it as intervals on the cross axis, and its edges across ranks.
column_refit::ColumnRefitInput buildColumnProblem(const ColumnModel& model, const ColumnKey& column);
// The same, building the model of the input first.
column_refit::ColumnRefitInput buildColumnProblemFor(const ColumnRefitInput& input, const std::string& domain,
                                                     std::int32_t component);

// The bands of a column in the order they follow each other on the rank axis.
struct BandOrder {
    std::vector<std::pair<double, double>> intervals;
    std::vector<std::int32_t> ranks;
    std::map<std::int32_t, std::int32_t> position;  // rank to index
};

BandOrder orderBands(const ColumnBands& bands);

// One column as the channel reserve reads it.
LaneAlignInput buildColumnReserveRequest(const ColumnModel& model, const ColumnKey& column,
                                         const column_refit::ColumnRefitInput& problem,
                                         const column_refit::ColumnRefitResult& fit, const ColumnBands& bands);

ColumnRefitResult refitColumns(const ColumnRefitInput& input);

}  // namespace lumaret::layout
