#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "lumaret/router/approach_guard.hpp"
#include "lumaret/router/config.hpp"
#include "lumaret/router/records.hpp"
#include "lumaret/router/scene.hpp"

// The grid the router searches orthogonal routes on: lines around the node
// boxes grown by the clearance, through the route ends and across the gaps
// between obstacles; nodes where lines cross, joined along each line unless
// the stretch runs through a grown box. Built once per request, then read
// through the two search views.
namespace lumaret::router {

// The most lattice nodes one request may build. A search keeps three states
// a node (about 47 bytes a node with the grid, its flags and the search
// arrays), so the largest lattice stays below 400 MB; a layered scene of
// 5,000 nodes needs about 4 million.
inline constexpr std::uint64_t kLatticeNodeBudget = std::uint64_t{1} << 23;

// Coordinates of the route ends, each list sorted ascending.
struct LatticeSeeds {
    std::span<const float> tip_xs;
    std::span<const float> tip_ys;
    std::span<const float> seat_xs;
    std::span<const float> seat_ys;
};

struct LatticeStats {
    std::uint32_t ncols = 0;
    std::uint32_t nrows = 0;
    std::uint64_t nodes = 0;
    std::uint64_t open_edges = 0;

    bool operator==(const LatticeStats&) const = default;
};

struct Lattice {
    std::vector<float> xs;  // strictly ascending, more than 0.001 apart
    std::vector<float> ys;
    std::vector<Point> grid;          // node k = row * ncols + col
    std::vector<std::uint8_t> open;   // [2k]: to k + 1; [2k + 1]: to k + ncols
    // The same edges by node, in one byte: 1 left, 2 right, 4 previous row,
    // 8 next row. Derived from open when built; the search reads it when
    // it has a byte for every node.
    std::vector<std::uint8_t> links;
    bool over_budget = false;         // the lines gave more nodes than the budget: nothing was built

    std::uint32_t ncols() const { return static_cast<std::uint32_t>(xs.size()); }
    std::uint32_t nrows() const { return static_cast<std::uint32_t>(ys.size()); }
    std::uint64_t node_count() const { return grid.size(); }

    // The node nearest the point (lower line on a tie); empty without lines
    // or for a point that is not finite.
    std::optional<std::uint32_t> locate(Point p) const;

    LatticeStats stats() const;
    // Open edges as (k, k + 1) and (k, k + ncols), by ascending k.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> open_edges() const;
};

// The x and y lines alone, without the grid.
void lattice_lines(const Scene& scene, const Config& config, const LatticeSeeds& seeds, std::vector<float>& xs,
                   std::vector<float>& ys);

// Lines with more than kLatticeNodeBudget crossings give an empty lattice
// with over_budget set. Boxes and seeds that are not finite are left out.
Lattice build_lattice(const Scene& scene, const Config& config, const LatticeSeeds& seeds,
                      std::uint64_t node_budget = kLatticeNodeBudget);

struct LadderWalk {
    bool reached = false;
    float length = 0.0f;

    bool operator==(const LadderWalk&) const = default;
};

struct Neighbour {
    std::uint32_t node_index = 0;
    Point position;
    float step_cost = 0.0f;  // |dx| + |dy| from the expanded node
};

// The lattice by cells, for the ladder search.
class LadderGeometry {
public:
    virtual ~LadderGeometry();
    virtual std::span<const float> columns() const = 0;
    virtual std::span<const float> rows() const = 0;
    virtual std::optional<LatticeCell> locate_cell(Point p) const = 0;
    virtual Point cell_position(LatticeCell cell) const = 0;
    // The straight run from a to b, which share a row or a column.
    virtual LadderWalk walk(LatticeCell a, LatticeCell b, const ApproachGuard& guard) const = 0;
};

// The lattice by node index, for the A* search.
class SearchSpace {
public:
    virtual ~SearchSpace();
    virtual std::uint64_t node_count() const = 0;
    virtual Point node_position(std::uint32_t node) const = 0;
    virtual std::optional<std::uint32_t> locate_node(Point p) const = 0;
    // Left, right, previous row, next row, each when its edge is open.
    virtual std::uint32_t neighbours(std::uint32_t node, Neighbour (&out)[4]) const = 0;
};

// Both views point at a lattice that outlives them.
class LatticeLadderGeometry final : public LadderGeometry {
public:
    explicit LatticeLadderGeometry(const Lattice* lattice) : lattice_(lattice) {}
    std::span<const float> columns() const override;
    std::span<const float> rows() const override;
    std::optional<LatticeCell> locate_cell(Point p) const override;
    Point cell_position(LatticeCell cell) const override;
    LadderWalk walk(LatticeCell a, LatticeCell b, const ApproachGuard& guard) const override;

private:
    const Lattice* lattice_;
};

class LatticeSearchSpace final : public SearchSpace {
public:
    explicit LatticeSearchSpace(const Lattice* lattice) : lattice_(lattice) {}
    std::uint64_t node_count() const override;
    Point node_position(std::uint32_t node) const override;
    std::optional<std::uint32_t> locate_node(Point p) const override;
    std::uint32_t neighbours(std::uint32_t node, Neighbour (&out)[4]) const override;
    const Lattice* lattice() const { return lattice_; }

private:
    const Lattice* lattice_;
};

}  // namespace lumaret::router
