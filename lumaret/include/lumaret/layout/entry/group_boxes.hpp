#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "lumaret/layout/entry/group_frame.hpp"
#include "lumaret/layout/entry/input_graph.hpp"
#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/run/layered_run.hpp"

// Closed groups (no edge crosses their boundary) are laid out on their own,
// innermost first, and stand in the enclosing layout as one box node.
namespace lumaret::layout {

struct GroupBoxJob {
    std::string groupId;
    std::string boxId;  // the box node in the enclosing input; equal to groupId
    InputGraph input;   // the group's content
    IdSet content;      // ids taken out of the enclosing input
    ComponentResult result;
    glm::vec2 contentMin{0.0f, 0.0f};
    glm::vec2 contentMax{0.0f, 0.0f};
    std::int32_t depth = 0;
    float insetTop = 0.0f;
    float insetSide = 0.0f;
    float minWidth = 0.0f;
};

// Plans a box for every closed group, deepest first, and replaces each box's
// content in the input by the box node.
std::vector<GroupBoxJob> planGroupBoxes(InputGraph& input, const GroupCrossingMap& crossing);
// Adds to content the ids a box for the group takes out of the input.
void collectBoxContent(const GroupEntry& group, const InputGraph& input, const GroupCrossingMap& crossing,
                       IdSet& content, IdSet& visited);
// Replaces the job's content in the input by its box node: one edge per outside
// neighbour and direction, the content's nodes and edges erased.
void collapseGroupBox(InputGraph& input, const GroupBoxJob& job);

// Lays out one component with its closed groups boxed.
ComponentResult layoutWithGroupBoxes(const LayoutRun& run, InputGraph& input, const GroupCrossingMap& crossing,
                                     const LayeredOptions& options, std::int32_t depth, float nodesep,
                                     float ranksep, bool wantRouteRecords = false);
// Lays out each job's content and records the size of its box.
void layoutGroupBoxes(const LayoutRun& run, std::vector<GroupBoxJob>& jobs, const LayeredOptions& options,
                      const GroupCrossingMap& crossing, SizeMap& boxSizes, bool wantRouteRecords = false);
// The bounds of the node boxes, each replaced by its group box when it has one.
Bounds contentBounds(const ComponentResult& result);
// Moves each job's content into its box node's rectangle, outermost first.
void placeBoxContents(const std::vector<GroupBoxJob>& jobs, ComponentResult& result);
// Frames the groups that have no rectangle yet around their members' boxes.
void frameRemainingGroups(ComponentResult& result, const InputGraph& input, const IdSet& boxed);

}  // namespace lumaret::layout
