/*
 * Lays out groups that no edge crosses as separate problems and puts the results back into the
 * whole. Planning goes from the deepest group outwards, cuts a closed group's content out of the
 * input and leaves the group's own node as its box. Boxes are laid out in that same order, so
 * inner sizes are known when an outer box needs them. After the main layout, contents are placed
 * from the outermost box inwards, since an inner box gets its final position from the outer one.
 * Groups without a box are framed around their members last.
 */
#include "lumaret/layout/entry/group_boxes.hpp"

#include <algorithm>
#include <utility>

#include "lumaret/layout/entry/component_graph.hpp"
#include "lumaret/layout/entry/layered_entry.hpp"

namespace lumaret::layout {

namespace {

// Deeper than this, a layout is no longer boxed.
constexpr std::int32_t kMaxBoxDepth = 10;

bool hasChildGroupNode(const InputGraph& input, const std::string& id) {
    return std::any_of(input.groups.begin(), input.groups.end(), [&](const GroupEntry& group) {
        return group.parent && *group.parent == id && input.hasNode(group.id);
    });
}

bool isClosed(const GroupCrossingMap& crossing, const std::string& id) {
    const auto it = crossing.find(id);
    return it != crossing.end() && it->second == 0;
}

}  // namespace

void collectBoxContent(const GroupEntry& group, const InputGraph& input, const GroupCrossingMap& crossing,
                       IdSet& content, IdSet& visited) {
    // Stops the recursion if parent links loop.
    if (!visited.insert(group.id).second) return;
    const auto entry = std::find_if(input.groups.begin(), input.groups.end(),
                                    [&](const GroupEntry& candidate) { return candidate.id == group.id; });
    if (entry == input.groups.end()) return;
    for (const std::string& member : entry->members) {
        // Members that are groups are passed over; child groups come in below through their parent
        // link.
        const NodeEntry* node = input.findNode(member);
        if (node != nullptr && !node->isGroup) content.insert(member);
    }
    for (const GroupEntry& child : input.groups) {
        if (!child.parent || *child.parent != group.id || !input.hasNode(child.id)) continue;
        // An open child adds its own id and its content. If outer holds a and a child group inner
        // with b, and an edge joins a to b, inner is crossed but outer is not, so outer's content
        // is a, inner and b.
        content.insert(child.id);
        // A closed child was boxed already and enters as one node.
        if (!isClosed(crossing, child.id)) collectBoxContent(child, input, crossing, content, visited);
    }
}

void collapseGroupBox(InputGraph& input, const GroupBoxJob& job) {
    IdSet seenTargets;
    IdSet seenSources;
    std::vector<std::pair<std::string, std::string>> redirected;
    // Edges over the border are replaced by edges of the box, one per outside node and direction:
    // with a and b inside, a to x, b to x and y to a become box to x and y to box.
    for (const EdgeEntry& edge : input.edges) {
        const bool sourceInside = job.content.count(edge.source) != 0;
        const bool targetInside = job.content.count(edge.target) != 0;
        if (sourceInside && !targetInside && edge.target != job.boxId) {
            if (seenTargets.insert(edge.target).second) redirected.emplace_back(job.boxId, edge.target);
        } else if (!sourceInside && targetInside && edge.source != job.boxId) {
            if (seenSources.insert(edge.source).second) redirected.emplace_back(edge.source, job.boxId);
        }
    }
    // Added after the loop, as growing input.edges inside it would break the iteration.
    for (const auto& [source, target] : redirected) input.addSyntheticEdge(source, target);
    input.removeEdgesTouching(job.content);
    // One pass over the node order rather than one per content id.
    for (const std::string& id : job.content) input.nodes.erase(id);
    std::erase_if(input.nodeOrder, [&](const std::string& id) { return job.content.count(id) != 0; });
}

std::vector<GroupBoxJob> planGroupBoxes(InputGraph& input, const GroupCrossingMap& crossing) {
    const DepthMap depths = nestingDepths(input.groups);
    const std::vector<std::size_t> order = deepestFirstOrder(input.groups, depths);
    std::vector<GroupBoxJob> jobs;
    for (const std::size_t position : order) {
        // A copy: collapsing rewrites the input the group lives in.
        const GroupEntry group = input.groups[position];
        if (!isClosed(crossing, group.id)) continue;
        if (group.members.empty() && !hasChildGroupNode(input, group.id)) continue;

        GroupBoxJob job;
        job.groupId = group.id;
        job.boxId = group.id;
        if (const auto it = depths.find(group.id); it != depths.end()) job.depth = it->second;
        job.insetTop = group.insetTop;
        job.insetSide = group.insetSide;
        job.minWidth = group.minWidth;
        IdSet visited;
        collectBoxContent(group, input, crossing, job.content, visited);
        // Must come before collapseGroupBox, which takes these nodes and edges out of input.
        job.input = restrictProblem(input, job.content, group.direction.value_or(input.direction));
        // restrictProblem keeps a group if one of its members is kept, so the boxed group itself
        // has to be taken out of its own problem.
        std::erase_if(job.input.groups, [&](const GroupEntry& entry) { return entry.id == group.id; });
        // Listing the members as a chain makes splitComponents join them even where no edge does.
        for (const std::string& member : group.members) {
            if (job.input.hasNode(member)) job.input.chains.push_back(member);
        }
        collapseGroupBox(input, job);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

Bounds contentBounds(const ComponentResult& result) {
    Bounds bounds;
    for (const auto& [id, box] : result.nodeBoxes) {
        // A group's frame, where there is one, stands in for its node box.
        const auto group = result.groupBoxes.find(id);
        extendBounds(bounds, group == result.groupBoxes.end() ? box : group->second);
    }
    return bounds;
}

void layoutGroupBoxes(const LayoutRun& run, std::vector<GroupBoxJob>& jobs, const LayeredOptions& options,
                      const GroupCrossingMap& crossing, SizeMap& boxSizes, bool wantRouteRecords) {
    for (GroupBoxJob& job : jobs) {
        LayeredOptions boxOptions = options;
        boxOptions.knownSizes.clear();
        for (const auto& [id, node] : job.input.nodes) {
            // Jobs run deepest first, so a nested box that got a size has it here already, and
            // that size wins over the caller's.
            if (const auto box = boxSizes.find(id); box != boxSizes.end()) {
                boxOptions.knownSizes[id] = box->second;
            } else if (const auto known = options.knownSizes.find(id); known != options.knownSizes.end()) {
                boxOptions.knownSizes[id] = known->second;
            }
        }
        // With a boxRanksep of 50 and a step of 10, a box at depth 2 gets 50 + 3 * 10 = 80.
        const float ranksep =
            options.boxRanksep + static_cast<float>(job.depth + 1) * options.boxRanksepStep;
        const NodeSizeSource sizes{boxOptions, boxSizes};
        job.result = layoutComponents(run, job.input, boxOptions, crossing, sizes, options.boxNodesep, ranksep, 0.0f,
                                      wantRouteRecords);

        const Bounds bounds = contentBounds(job.result);
        if (bounds.valid()) {
            job.contentMin = {bounds.minX, bounds.minY};
            job.contentMax = {bounds.maxX, bounds.maxY};
            const Rect box = groupBox(bounds, job.insetTop, job.insetSide, job.minWidth);
            // Only the size is kept; placeBoxContents works the frame's corner out again from
            // contentMin and contentMax.
            boxSizes[job.boxId] = {box.width, box.height};
        } else {
            // A job that placed nothing adds no size, and sizeOf then falls back to a known size
            // or 0 by 0.
            job.contentMin = {0.0f, 0.0f};
            job.contentMax = {0.0f, 0.0f};
        }
    }
}

void placeBoxContents(const std::vector<GroupBoxJob>& jobs, ComponentResult& result) {
    for (auto job = jobs.rbegin(); job != jobs.rend(); ++job) {
        const auto found = result.nodeBoxes.find(job->boxId);
        if (found == result.nodeBoxes.end()) continue;
        const Rect box = found->second;
        const Rect origin = groupBox(job->contentMin.x, job->contentMin.y, job->contentMax.x, job->contentMax.y,
                                     job->insetTop, job->insetSide, job->minWidth);
        // Moves the content from the box's own coordinates to the final ones. With content
        // starting at (0, 0), insets of 20 on top and 10 at the side and no widening, origin is
        // (-10, -20); a box at (100, 50) gives a shift of (110, 70).
        const glm::vec2 shift{box.x - origin.x, box.y - origin.y};

        for (const auto& [id, rect] : job->result.nodeBoxes) {
            result.nodeBoxes[id] = Rect{rect.x + shift.x, rect.y + shift.y, rect.width, rect.height};
        }
        for (const auto& [index, points] : job->result.edgePoints) {
            std::vector<glm::vec2> moved = points;
            for (glm::vec2& point : moved) point += shift;
            result.edgePoints[index] = std::move(moved);
        }
        // Ranks are copied without change and count within the box's own layout.
        for (const auto& [id, rank] : job->result.ranks) result.ranks[id] = rank;
        for (const auto& [id, component] : job->result.componentOf) {
            result.componentOf[id] = component;
            result.domainOf[id] = job->groupId;
        }
        result.lanePasses = std::max(result.lanePasses, job->result.lanePasses);
        result.lanesUnsettled = result.lanesUnsettled || job->result.lanesUnsettled;
        result.reserveEntries.insert(result.reserveEntries.end(), job->result.reserveEntries.begin(),
                                     job->result.reserveEntries.end());
        result.routeRecords.insert(result.routeRecords.end(), job->result.routeRecords.begin(),
                                   job->result.routeRecords.end());
        result.groupBoxes[job->groupId] = box;
    }
}

// Looks at direct members and their node boxes. A group with none of them placed gets no frame.
void frameRemainingGroups(ComponentResult& result, const InputGraph& input, const IdSet& boxed) {
    for (const GroupEntry& group : input.groups) {
        if (boxed.count(group.id) != 0 || result.groupBoxes.count(group.id) != 0) continue;
        Bounds bounds;
        for (const std::string& member : group.members) {
            if (const auto box = result.nodeBoxes.find(member); box != result.nodeBoxes.end()) {
                extendBounds(bounds, box->second);
            }
        }
        if (bounds.valid()) result.groupBoxes[group.id] = groupBox(bounds, group.insetTop, group.insetSide, group.minWidth);
    }
}

ComponentResult layoutWithGroupBoxes(const LayoutRun& run, InputGraph& input, const GroupCrossingMap& crossing,
                                     const LayeredOptions& options, std::int32_t depth, float nodesep,
                                     float ranksep, bool wantRouteRecords) {
    SizeMap boxSizes;
    // Depth 10 still gets boxes, 11 does not.
    if (depth > kMaxBoxDepth) {
        return layoutComponents(run, input, options, crossing, NodeSizeSource{options, boxSizes}, nodesep, ranksep,
                                0.0f, wantRouteRecords);
    }
    std::vector<GroupBoxJob> jobs = planGroupBoxes(input, crossing);
    layoutGroupBoxes(run, jobs, options, crossing, boxSizes, wantRouteRecords);
    for (const auto& [id, size] : boxSizes) {
        // Nested boxes were taken out of input when their outer group collapsed; setGroupNode
        // would bring them back as new nodes, hence the check.
        if (input.hasNode(id)) input.setGroupNode(id, size.x, size.y);
    }
    ComponentResult result =
        layoutComponents(run, input, options, crossing, NodeSizeSource{options, boxSizes}, nodesep, ranksep, 0.0f,
                         wantRouteRecords);
    placeBoxContents(jobs, result);
    IdSet boxed;
    for (const GroupBoxJob& job : jobs) boxed.insert(job.groupId);
    // Runs after placeBoxContents so that members from inside boxes have their final positions.
    frameRemainingGroups(result, input, boxed);
    return result;
}

}  // namespace lumaret::layout
