#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "lumaret/layout/entry/layered_records.hpp"

// The column refit works on a drawing that a layered layout made earlier: its
// node boxes as they are now, its edges, the extent of every rank and the
// domain boxes. A column is one component of one domain.
namespace lumaret::layout {

struct ColumnNode {
    std::string id;
    std::string domain;  // innermost domain holding the node; empty for the root
    std::int32_t component = 0;
    std::int32_t rank = 0;
    float x = 0.0f;  // top-left corner
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool moved = false;  // differs from the earlier layout's box, or was not in it
};

struct ColumnEdge {
    std::int32_t id = 0;
    std::string v;
    std::string w;
    float labelWidth = 0.0f;
    float labelHeight = 0.0f;
};

// The extent of one rank of one column along the rank axis.
struct ColumnBand {
    std::string domain;
    std::int32_t component = 0;
    std::int32_t rank = 0;
    float lo = 0.0f;
    float hi = 0.0f;
};

struct ColumnDomain {
    std::string id;
    std::string parent;  // empty for the root
    std::int32_t component = 0;  // the parent's component that holds it
    std::int32_t rank = 0;       // the rank of that component it occupies
    std::int32_t direction = 0;  // of its own layout
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// A box that occupies a range of ranks of a column.
struct ColumnSpan {
    std::string domain;
    std::int32_t component = 0;
    std::int32_t firstRank = 0;  // inclusive
    std::int32_t lastRank = 0;   // inclusive
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// An extra id and node pair tied to an edge, read by the channel reserve.
struct ColumnLink {
    std::int32_t id = 0;
    std::string v;
    std::string w;
    std::int32_t edge = 0;
    bool flag = false;
};

struct ColumnRefitInput {
    std::int32_t direction = 0;
    std::vector<ColumnNode> nodes;
    std::vector<ColumnEdge> edges;
    std::vector<ColumnBand> bands;
    std::vector<ColumnDomain> domains;
    std::vector<ColumnSpan> spans;
    std::vector<ColumnLink> links;
    float nodesep = 0.0f;
    std::optional<RouterTrackReserve> routerReserve;
    std::unordered_map<std::int32_t, std::vector<glm::vec2>> routes;  // bend points by edge id

    // Every number that carries geometry is finite (of routerReserve, the
    // first two values only).
    bool isFinite() const;
};

// One column: a domain id (empty for the root) and a component in it.
struct ColumnKey {
    std::string domain;
    std::int32_t component = 0;

    auto operator<=>(const ColumnKey&) const = default;
};

// The bands of one column by rank.
struct ColumnBands {
    bool forward = true;  // directions 0 and 2
    std::map<std::int32_t, ColumnBand> bandByRank;

    // The rank-axis coordinate of a bend point on this rank: a band's middle,
    // or between the nearest bands, or at the near end past the outer ones.
    double positionOfRank(std::int32_t rank) const;
};

// The lookups the column refit works from; it points into the input it was
// built from, which must outlive it.
struct ColumnModel {
    const ColumnRefitInput* input = nullptr;
    std::vector<const ColumnNode*> nodes;  // the nodes taking part, in input order
    std::map<std::string, const ColumnNode*> nodeById;
    std::map<std::string, const ColumnDomain*> domainById;
    std::map<std::int32_t, const ColumnEdge*> edgeById;
    std::unordered_set<std::string> movedDomains;  // hold a moved node at some depth

    bool isHorizontal() const;
    std::vector<const ColumnNode*> nodesInColumn(const ColumnKey& key) const;
    std::vector<const ColumnDomain*> domainsInColumn(const ColumnKey& key) const;
    const ColumnNode* findNode(const std::string& id) const;
    const ColumnDomain* findDomain(const std::string& id) const;
    std::vector<const ColumnEdge*> edgesById() const;
    // Throws std::out_of_range for an id the model does not hold.
    const ColumnEdge& edgeAt(std::int32_t id) const;
    bool domainHasMovedNode(const std::string& domain) const;
    bool domainAxisDiffers(const ColumnKey& key) const;
};

// Fills the model from the input: the domain and edge indexes (first of equal
// ids wins), the nodes taking part and the domains holding a moved one.
void buildSceneIndex(ColumnModel& model, const ColumnRefitInput& input);
// Adds the domain and its ancestors to the moved domains.
void markContainerChain(ColumnModel& model, const std::string& domain);
// The bands of one column, the first of each rank.
void collectComponentBands(ColumnBands& bands, const ColumnRefitInput& input, const ColumnKey& key);

}  // namespace lumaret::layout
