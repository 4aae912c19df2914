/*
 * Lays out a whole input and gathers the outcome in one output. computeLayout builds the problem
 * graph, splits it into components, lays out each of them through the run callback and finds their
 * places with packComponents. Domains and component numbers are collected while each result is
 * still complete; mergeComponent then moves boxes and edge points by the component's offset and
 * hands them to the output. buildGroupReports comes last, because it reads the merged output.
 */
#include "lumaret/layout/layered_entry.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "lumaret/layout/group_boxes.hpp"
#include "lumaret/layout/input_graph.hpp"
#include "lumaret/layout/layered_run.hpp"
#include "take_all.hpp"

namespace lumaret::layout {

// The domains are the distinct values of domainOf, which maps an id to the domain that holds it.
// This reads the ranks of groups, so it has to run before mergeComponent erases them.
void appendDomainEntries(const ComponentResult& result, const LayeredInput& input, std::int32_t componentBase,
                         LayeredOutput& output) {
    std::set<std::string> ids;
    for (const auto& [id, domain] : result.domainOf) ids.insert(domain);
    for (const std::string& id : ids) {
        DomainEntry entry;
        entry.id = id;
        if (const auto parent = result.domainOf.find(id); parent != result.domainOf.end()) entry.parent = parent->second;
        // Every domain is a node of its parent's layout, so both are present.
        if (const auto rank = result.ranks.find(id); rank != result.ranks.end()) entry.rankInParent = rank->second;
        if (const auto c = result.componentOf.find(id); c != result.componentOf.end()) entry.componentInParent = c->second;
        // A domain without a parent lies at the top level, where component numbers run on from one
        // result to the next: number 1 with a base of 3 becomes 4. A nested domain keeps its
        // number within the parent.
        if (entry.parent.empty()) entry.componentInParent += componentBase;
        const auto group = std::find_if(input.groups.begin(), input.groups.end(),
                                        [&](const InputGroup& candidate) { return candidate.id == id; });
        entry.direction = group != input.groups.end() && group->direction ? *group->direction : input.direction;
        output.domains.push_back(std::move(entry));
    }
}

// Needs the domains, domainOf, componentOf and nodeBoxes of all components in output. A group
// counts as boxed when it has a domain entry; otherwise the report names the domain and component
// that it lies in, and keeps the defaults for what the maps do not hold.
void buildGroupReports(const LayeredInput& input, LayeredOutput& output) {
    output.groupReports.reserve(output.groupReports.size() + input.groups.size());
    for (const InputGroup& group : input.groups) {
        GroupReport report;
        const auto domain = std::find_if(output.domains.begin(), output.domains.end(),
                                         [&](const DomainEntry& entry) { return entry.id == group.id; });
        report.boxed = domain != output.domains.end();
        report.id = group.id;
        report.parent = group.parent;
        if (report.boxed) {
            report.domain = group.id;
            report.component = domain->componentInParent;
        } else {
            if (const auto it = output.domainOf.find(group.id); it != output.domainOf.end()) report.domain = it->second;
            if (const auto it = output.componentOf.find(group.id); it != output.componentOf.end()) {
                report.component = it->second;
            }
        }
        report.insetTop = group.insetTop;
        report.insetSide = group.insetSide;
        report.minWidth = group.minWidth;
        // Only members with a node box are listed. mergeComponent takes the groups out of
        // nodeBoxes, so a group nested in this one does not show up as a member.
        for (const std::string& member : group.members) {
            if (output.nodeBoxes.count(member) != 0) report.members.push_back(member);
        }
        std::sort(report.members.begin(), report.members.end());
        output.groupReports.push_back(std::move(report));
    }
}

// Returns one offset for each extent, in the same order. A horizontal direction stacks the
// components from top to bottom, any other sets them side by side. With a margin of 10, a gap of
// 20 and extents of 100 x 50 and 60 x 40, a horizontal direction gives (10, 10) and (10, 80);
// reversed, the second becomes (50, 80), so that both right edges lie at 110.
std::vector<glm::vec2> packComponents(const std::vector<glm::vec2>& extents, std::int32_t direction, float margin,
                                      float gap) {
    std::vector<glm::vec2> offsets;
    offsets.reserve(extents.size());
    float cursor = margin;
    const bool reversed = isReversedDirection(direction);
    if (isHorizontalDirection(direction)) {
        float widest = 0.0f;
        for (const glm::vec2& extent : extents) widest = std::max(widest, extent.x);
        for (const glm::vec2& extent : extents) {
            offsets.emplace_back(reversed ? margin + widest - extent.x : margin, cursor);
            cursor += extent.y + gap;
        }
    } else {
        float tallest = 0.0f;
        for (const glm::vec2& extent : extents) tallest = std::max(tallest, extent.y);
        for (const glm::vec2& extent : extents) {
            offsets.emplace_back(cursor, reversed ? margin + tallest - extent.y : margin);
            cursor += extent.x + gap;
        }
    }
    return offsets;
}

namespace {

void shiftInto(std::unordered_map<std::string, Rect>& from, glm::vec2 offset,
               std::unordered_map<std::string, Rect>& to) {
    // Changes from in place, so a second call with the same boxes would move them twice.
    for (auto& [id, box] : from) box = Rect{box.x + offset.x, box.y + offset.y, box.width, box.height};
    takeAll(from, to);
}

// Folds one component's result into the output, moved by its offset.
void mergeComponent(ComponentResult& result, glm::vec2 offset, const IdSet& groupIds, LayeredOutput& output,
                    std::vector<RouteRecord>* routes) {
    // Groups are nodes of the problem graph too. Their ids are dropped before the maps are merged,
    // and their boxes reach the output through groupBoxes.
    for (const std::string& id : groupIds) {
        result.nodeBoxes.erase(id);
        result.ranks.erase(id);
    }
    shiftInto(result.nodeBoxes, offset, output.nodeBoxes);
    shiftInto(result.groupBoxes, offset, output.groupBoxes);
    takeAll(result.ranks, output.ranks);
    for (auto& [index, points] : result.edgePoints) {
        for (glm::vec2& point : points) point += offset;
    }
    takeAll(result.edgePoints, output.edgePoints);
    output.reserveValue = std::max(output.reserveValue, result.reserveValue);
    output.reserveFlag = output.reserveFlag || result.reserveFlag;
    std::move(result.reserveEntries.begin(), result.reserveEntries.end(), std::back_inserter(output.reserveEntries));
    if (routes != nullptr)
        std::move(result.routeRecords.begin(), result.routeRecords.end(), std::back_inserter(*routes));
}

}  // namespace

LayeredOutput computeLayout(const LayeredInput& input, const LayoutRun& run, std::vector<RouteRecord>* routes) {
    LayeredOutput output;
    if (input.nodes.empty() && input.groups.empty()) return output;

    InputGraph graph = buildProblem(input, SizeMap{});
    // Group parents come from documents: a link that would close a cycle is
    // dropped here, so that every later walk sees a forest.
    breakParentCycles(graph.groups);
    IdSet groupIds;
    for (const InputGroup& group : input.groups) {
        // Every group needs a node in the graph; one that has none yet gets a node of size zero.
        if (!graph.hasNode(group.id)) graph.setGroupNode(group.id, 0.0f, 0.0f);
        groupIds.insert(group.id);
    }
    // Reads the graph, so the parent cycles must be broken and the group nodes added by now.
    GroupCrossingMap crossing = groupBoundaryCrossings(graph);
    if (input.options.boxEveryGroup) {
        for (auto& [id, flag] : crossing) flag = 0;
    }

    std::vector<ComponentResult> results;
    std::vector<glm::vec2> extents;
    std::int32_t componentBase = 0;
    for (InputGraph& sub : restrictToComponents(graph, splitComponents(graph))) {
        ComponentResult result = layoutWithGroupBoxes(run, sub, crossing, input.options, 0, input.nodesep,
                                                      input.ranksep, routes != nullptr);
        appendDomainEntries(result, input, componentBase, output);

        // One more than the highest top-level component number, or 0 without any. If the first
        // result uses 0 and 1, the base becomes 2 and the next result's 0 is reported as 2.
        std::int32_t topLevelCount = 0;
        for (const auto& [id, c] : result.componentOf) {
            const bool inDomain = result.domainOf.count(id) != 0;
            output.componentOf[id] = inDomain ? c : c + componentBase;
            if (!inDomain) topLevelCount = std::max(topLevelCount, c + 1);
        }
        for (const auto& [id, domain] : result.domainOf) output.domainOf[id] = domain;
        componentBase += topLevelCount;

        // Reaches from the origin to the far edges of the boxes. It is measured before
        // mergeComponent takes the groups out of nodeBoxes, so a group's entry there counts as
        // well.
        glm::vec2 extent{0.0f, 0.0f};
        for (const auto& [id, box] : result.nodeBoxes) {
            extent.x = std::max(extent.x, box.x + box.width);
            extent.y = std::max(extent.y, box.y + box.height);
        }
        extents.push_back(extent);
        results.push_back(std::move(result));
    }

    const std::vector<glm::vec2> offsets =
        packComponents(extents, input.direction, input.options.componentMargin, input.componentGap);
    // results, extents and offsets were filled in the same order and share one index.
    for (std::size_t i = 0; i < results.size(); ++i) mergeComponent(results[i], offsets[i], groupIds, output, routes);

    // The entries were added one component at a time and are sorted only within each, so the full
    // list needs its own sort.
    std::sort(output.domains.begin(), output.domains.end(),
              [](const DomainEntry& a, const DomainEntry& b) { return a.id < b.id; });
    buildGroupReports(input, output);
    return output;
}

LayeredOutput computeLayout(const LayeredInput& input) { return computeLayout(input, nullptr); }

LayeredOutput computeLayout(const LayeredInput& input, std::vector<RouteRecord>* routes) {
    return computeLayout(
        input,
        [](Graph& graph, RouterStages* stages, const std::vector<LayoutConstraint>& constraints) {
            runLayeredLayout(graph, stages, constraints.data(), constraints.size());
        },
        routes);
}

}  // namespace lumaret::layout
