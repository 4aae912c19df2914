#pragma once

// Moving overlapping edge labels apart, sideways or along their segments.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace diagram::render {

struct EdgeLabelSlot {
    std::uint64_t edge_id = 0;
    glm::vec2 anchor{0.0f};
    glm::vec2 size{0.0f};       // half extent
    glm::vec2 direction{1.0f, 0.0f};
    float weight = 0.0f;        // not read by spreading
    std::uint8_t fixed = 0;
    std::int32_t group = 0;
    float room_before = 0.0f;
    float room_after = 0.0f;
};

// Centre and half extent.
struct LabelObstacle {
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.0f};
};

struct LabelSpreadOptions {
    std::uint8_t enabled = 1;
    float gap = 4.0f;
    std::int32_t max_iterations = 24;
    float convergence = 0.5f;
};

struct SpreadLabel {
    std::uint64_t edge_id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    std::uint8_t moved = 0;
};

struct MoveOption {
    float amount = 0.0f;
    bool valid = false;
    glm::vec2 direction{0.0f};
};

struct SpreadWork {
    std::uint64_t index = 0;
    glm::vec2 normal{0.0f};
    glm::vec2 tangent{0.0f};
    glm::vec2 anchor{0.0f};
    float room_before = 0.0f;
    float room_after = 0.0f;
    std::int32_t group = 0;

    MoveOption move_option(glm::vec2 own, glm::vec2 other, int axis, bool tie_forward, float overlap) const;
};

struct LabelSpreadScratch {
    std::vector<SpreadLabel> results;
    std::vector<SpreadWork> work;
    std::vector<glm::vec2> best;
};

struct LabelSpreadStats {
    std::int32_t iterations = 0;
    std::int32_t moved = 0;
};

void spread_labels_into(const EdgeLabelSlot* slots, std::size_t count, const LabelObstacle* obstacles,
                        std::size_t obstacle_count, const LabelSpreadOptions& options, LabelSpreadScratch& scratch,
                        LabelSpreadStats* stats);
std::vector<SpreadLabel> spread_labels(const EdgeLabelSlot* slots, std::size_t count, const LabelObstacle* obstacles,
                                       std::size_t obstacle_count, const LabelSpreadOptions& options,
                                       LabelSpreadStats* stats);
std::uint64_t label_spread_signature(const EdgeLabelSlot* slots, std::size_t count, const LabelObstacle* obstacles,
                                     std::size_t obstacle_count, const std::uint64_t* edge_ids, std::size_t id_count,
                                     const LabelSpreadOptions& options);

// Label placement over label spreading. Off by default; below one pass placement is off as well.
struct EdgeLabelPlacementOptions {
    std::uint8_t enabled = 0;
    float gap = 4.0f;
    std::int32_t max_passes = 8;
    float stop_threshold = 0.5f;

    bool active() const noexcept { return enabled != 0 && max_passes >= 1; }
};

// Placed centre, then half extent, by edge id.
using PlacedEdgeLabels = std::unordered_map<std::uint32_t, glm::vec4>;

// One result per candidate, in candidate order. Placement that is off leaves
// every label at its anchor.
std::vector<SpreadLabel> place_edge_labels(const EdgeLabelSlot* candidates, std::size_t count,
                                           const LabelObstacle* obstacles, std::size_t obstacle_count,
                                           const EdgeLabelPlacementOptions& options);
// Empties the map and stores result i under edge id i; a repeated id keeps
// its first entry.
void store_placed_labels(const SpreadLabel* results, std::size_t count, const std::uint32_t* edge_ids,
                         PlacedEdgeLabels& out);
// A hash of every input, order included: equal inputs give equal keys.
std::uint64_t label_placement_key(const EdgeLabelSlot* candidates, std::size_t count,
                                  const LabelObstacle* obstacles, std::size_t obstacle_count,
                                  const std::uint32_t* edge_ids, std::size_t id_count,
                                  const EdgeLabelPlacementOptions& options);

// (x, y, width, height) rectangles by node id.
void collect_node_boxes(const std::uint32_t* ids, std::size_t count,
                        const std::unordered_map<std::uint32_t, glm::vec4>& rects, std::vector<LabelObstacle>& out);
void index_spread_labels(const SpreadLabel* results, std::size_t count, const std::uint64_t* edge_ids,
                         std::unordered_map<std::uint64_t, std::pair<glm::vec2, glm::vec2>>& out);

}  // namespace diagram::render
