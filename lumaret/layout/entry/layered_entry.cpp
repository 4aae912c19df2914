/*
 * Lays out a whole layered input and gathers the result into one output. computeLayout builds the
 * graph, splits it into components, lays each one out on its own and numbers its ids and domains.
 * Once the extents of all components are known, packComponents gives each an offset and
 * mergeComponent moves the boxes, ranks and edge points into the output. Group reports come last,
 * because they read the finished domains and node boxes. The functions further down handle a
 * component at a time: build its graph, run the layout pass, read positions back under the input
 * ids, then frame the groups.
 */
#include "lumaret/layout/entry/layered_entry.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "lumaret/layout/entry/component_split.hpp"
#include "lumaret/layout/entry/group_boxes.hpp"
#include "lumaret/layout/entry/group_frame.hpp"
#include "lumaret/layout/router_reserve/router_reserve.hpp"
#include "take_all.hpp"

namespace lumaret::layout {

// Each distinct value in result.domainOf becomes one entry, however many nodes lie in that domain.
// The base passed in must be the one in force before this component's own top-level count is
// added.
void appendDomainEntries(const ComponentResult& result, const LayeredInput& input, std::int32_t componentBase,
                         LayeredOutput& output) {
    std::set<std::string> ids;
    for (const auto& [id, domain] : result.domainOf) ids.insert(domain);
    for (const std::string& id : ids) {
        DomainEntry entry;
        entry.id = id;
        // A domain that is itself a key of domainOf is nested. With a in G and G in H, G gets the
        // parent H while H keeps an empty parent.
        if (const auto parent = result.domainOf.find(id); parent != result.domainOf.end()) entry.parent = parent->second;
        // Every domain is a node of its parent's layout, so both are present.
        if (const auto rank = result.ranks.find(id); rank != result.ranks.end()) entry.rankInParent = rank->second;
        if (const auto c = result.componentOf.find(id); c != result.componentOf.end()) entry.componentInParent = c->second;
        // Component numbers restart in each result, so a top-level domain is shifted by the base:
        // local 1 with base 3 becomes 4. A nested domain keeps its number inside the parent.
        if (entry.parent.empty()) entry.componentInParent += componentBase;
        const auto group = std::find_if(input.groups.begin(), input.groups.end(),
                                        [&](const InputGroup& candidate) { return candidate.id == id; });
        // The group's own direction wins; a domain with no matching group, or whose group sets no
        // direction, takes the input's.
        entry.direction = group != input.groups.end() && group->direction ? *group->direction : input.direction;
        output.domains.push_back(std::move(entry));
    }
}

// Relies on domains, domainOf, componentOf and nodeBoxes of the output being complete, so it must
// run after every component is merged. Reports follow the order of input.groups.
void buildGroupReports(const LayeredInput& input, LayeredOutput& output) {
    output.groupReports.reserve(output.groupReports.size() + input.groups.size());
    for (const InputGroup& group : input.groups) {
        GroupReport report;
        const auto domain = std::find_if(output.domains.begin(), output.domains.end(),
                                         [&](const DomainEntry& entry) { return entry.id == group.id; });
        // A group is boxed when some node named it as its domain, since that is what put it into
        // output.domains.
        report.boxed = domain != output.domains.end();
        report.id = group.id;
        report.parent = group.parent;
        if (report.boxed) {
            report.domain = group.id;
            report.component = domain->componentInParent;
        } else {
            // An unboxed group reports the domain it lies in rather than itself; without an entry
            // the field keeps its default.
            if (const auto it = output.domainOf.find(group.id); it != output.domainOf.end()) report.domain = it->second;
            if (const auto it = output.componentOf.find(group.id); it != output.componentOf.end()) {
                report.component = it->second;
            }
        }
        report.insetTop = group.insetTop;
        report.insetSide = group.insetSide;
        report.minWidth = group.minWidth;
        // mergeComponent has removed group ids from nodeBoxes, so a nested group listed as a
        // member is left out here, as is any member without a box.
        for (const std::string& member : group.members) {
            if (output.nodeBoxes.count(member) != 0) report.members.push_back(member);
        }
        std::sort(report.members.begin(), report.members.end());
        output.groupReports.push_back(std::move(report));
    }
}

// Returns one offset per extent, in the same order. Components are stacked down y when the
// direction is horizontal and along x otherwise, with the gap between neighbours. On the other
// axis they line up at the margin, or at the far edge of the largest component when the direction
// is reversed.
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
            // With margin 10, gap 20 and extents 100 by 50 and 60 by 40, the reversed case gives
            // (10, 10) and (50, 80): 10 + 100 - 60 across, and 10 + 50 + 20 down.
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

// The edge index in a decimal edge name; none for the "v_" names of
// redirected and synthetic edges.
std::optional<std::int32_t> edgeIndexOf(const std::optional<std::string>& name) {
    if (!name || name->empty()) return std::nullopt;
    // from_chars would accept a leading minus sign, so this check is what turns away a name such
    // as "-5".
    if (!std::all_of(name->begin(), name->end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::int32_t index = 0;
    const auto [end, error] = std::from_chars(name->data(), name->data() + name->size(), index);
    // A name of digits alone can still be too large: "2147483648" does not fit in 32 signed bits
    // and yields no index.
    if (error != std::errc() || end != name->data() + name->size()) return std::nullopt;
    return index;
}

// The boxes moved along x into to.
void shiftXInto(std::unordered_map<std::string, Rect>& from, float dx, std::unordered_map<std::string, Rect>& to) {
    // The boxes are changed in place and then moved out, so the caller must not read from
    // afterwards.
    for (auto& [id, box] : from) box.x = box.x + dx;
    takeAll(from, to);
}

// Copies the finished positions out of the layout graph, translating layout ids back to input ids.
// It must follow the layout run, which is what fills in the coordinates.
void readBack(const ComponentGraph& built, const std::vector<std::string>& ids, ComponentResult& result) {
    const Graph& graph = built.graph;
    result.width = static_cast<float>(graph.graphConst().width);
    result.height = static_cast<float>(graph.graphConst().height);
    for (const std::string& id : ids) {
        const auto layoutId = built.inputToLayout.find(id);
        if (layoutId == built.inputToLayout.end()) continue;
        const NodeLabel* label = graph.nodeConst(layoutId->second);
        if (label == nullptr) continue;
        // The layout stores node centres while Rect starts at its corner: a centre x of 50 with
        // width 20 gives a box starting at 40.
        result.nodeBoxes[id] = Rect{static_cast<float>(label->x - label->width / 2.0),
                                    static_cast<float>(label->y - label->height / 2.0),
                                    static_cast<float>(label->width), static_cast<float>(label->height)};
        if (label->rank) result.ranks[id] = *label->rank;
    }
    graph.forEachEdge([&result](const EdgeObj& edge, const EdgeLabel& label) {
        if (edge.v == edge.w) return;
        const std::optional<std::int32_t> index = edgeIndexOf(edge.name);
        // The first and last points are dropped below, so two points or fewer leave nothing to
        // record. This test also keeps the size - 2 from wrapping around.
        if (!index || label.points.size() <= 2) return;
        std::vector<glm::vec2> points;
        points.reserve(label.points.size() - 2);
        for (std::size_t i = 1; i + 1 < label.points.size(); ++i) {
            points.emplace_back(static_cast<float>(label.points[i].x), static_cast<float>(label.points[i].y));
        }
        result.edgePoints[*index] = std::move(points);
    });
}

void shiftInto(std::unordered_map<std::string, Rect>& from, glm::vec2 offset,
               std::unordered_map<std::string, Rect>& to) {
    for (auto& [id, box] : from) box = Rect{box.x + offset.x, box.y + offset.y, box.width, box.height};
    takeAll(from, to);
}

// Folds one component's result into the output, moved by its offset.
void mergeComponent(ComponentResult& result, glm::vec2 offset, const IdSet& groupIds, LayeredOutput& output,
                    std::vector<RouteRecord>* routes) {
    // Group ids may have been laid out as nodes. Dropping them here means the output carries group
    // rectangles in groupBoxes alone, and buildGroupReports relies on that to list plain members.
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
    // The totals describe the worst component: the highest pass count, and unsettled as soon as
    // one component is.
    output.lanePasses = std::max(output.lanePasses, result.lanePasses);
    output.lanesUnsettled = output.lanesUnsettled || result.lanesUnsettled;
    std::move(result.reserveEntries.begin(), result.reserveEntries.end(), std::back_inserter(output.reserveEntries));
    // Route records are handed over as they are; the offset is not applied to them.
    if (routes != nullptr)
        std::move(result.routeRecords.begin(), result.routeRecords.end(), std::back_inserter(*routes));
}

}  // namespace

// A null routes pointer turns the collection of route records off for the whole run. The caller's
// list is appended to, not cleared.
LayeredOutput computeLayout(const LayeredInput& input, const LayoutRun& run, std::vector<RouteRecord>* routes) {
    LayeredOutput output;
    if (input.nodes.empty() && input.groups.empty()) return output;

    InputGraph graph = buildProblem(input, SizeMap{});
    // Group parents come from documents: a link that would close a cycle is
    // dropped here, so that every later walk sees a forest.
    breakParentCycles(graph.groups);
    IdSet groupIds;
    for (const InputGroup& group : input.groups) {
        // Giving each group a node of zero size, unless it has one, lets a group with no nodes
        // take part in the component split too.
        if (!graph.hasNode(group.id)) graph.setGroupNode(group.id, 0.0f, 0.0f);
        groupIds.insert(group.id);
    }
    GroupCrossingMap crossing = groupBoundaryCrossings(graph);
    if (input.options.boxEveryGroup) {
        // frameClusterGroups frames only groups flagged 1, so clearing the flags stops it from
        // drawing a frame around any of them.
        for (auto& [id, flag] : crossing) flag = 0;
    }

    std::vector<ComponentResult> results;
    std::vector<glm::vec2> extents;
    std::int32_t componentBase = 0;
    for (InputGraph& sub : restrictToComponents(graph, splitComponents(graph))) {
        ComponentResult result = layoutWithGroupBoxes(run, sub, crossing, input.options, 0, input.nodesep,
                                                      input.ranksep, routes != nullptr);
        // This has to come before componentBase grows, so that domains and the nodes numbered
        // below are shifted by the same base.
        appendDomainEntries(result, input, componentBase, output);

        std::int32_t topLevelCount = 0;
        for (const auto& [id, c] : result.componentOf) {
            const bool inDomain = result.domainOf.count(id) != 0;
            // With base 3, top-level ids in components 0 and 1 become 3 and 4, topLevelCount is 2
            // and the next base is 5. Ids inside a domain keep their local number and do not raise
            // the count.
            output.componentOf[id] = inDomain ? c : c + componentBase;
            if (!inDomain) topLevelCount = std::max(topLevelCount, c + 1);
        }
        for (const auto& [id, domain] : result.domainOf) output.domainOf[id] = domain;
        componentBase += topLevelCount;

        // The extent is measured from the origin to the farthest box edges. Group ids still in
        // nodeBoxes count here, because mergeComponent removes them only later.
        glm::vec2 extent{0.0f, 0.0f};
        for (const auto& [id, box] : result.nodeBoxes) {
            extent.x = std::max(extent.x, box.x + box.width);
            extent.y = std::max(extent.y, box.y + box.height);
        }
        extents.push_back(extent);
        results.push_back(std::move(result));
    }

    // Packing waits for all extents, since reversed directions align to the largest one. Results
    // and extents were pushed in pairs, so offsets[i] belongs to results[i].
    const std::vector<glm::vec2> offsets =
        packComponents(extents, input.direction, input.options.componentMargin, input.componentGap);
    for (std::size_t i = 0; i < results.size(); ++i) mergeComponent(results[i], offsets[i], groupIds, output, routes);

    // Entries were in id order only within each component; this orders them across the whole
    // output.
    std::sort(output.domains.begin(), output.domains.end(),
              [](const DomainEntry& a, const DomainEntry& b) { return a.id < b.id; });
    buildGroupReports(input, output);
    return output;
}

// A null route list means no route records are gathered.
LayeredOutput computeLayout(const LayeredInput& input) { return computeLayout(input, nullptr); }

LayeredOutput computeLayout(const LayeredInput& input, std::vector<RouteRecord>* routes) {
    return computeLayout(
        input,
        [](Graph& graph, RouterStages* stages, const std::vector<LayoutConstraint>& constraints) {
            runLayeredLayout(graph, stages, constraints.data(), constraints.size());
        },
        routes);
}

// Call this after the layout run, while the reserve is still alive, as it copies or takes what the
// run left in it.
void collectReserveOutput(router_reserve::RouterReserve& reserve, const IdMap& layoutToInput, bool wantRouteRecords,
                          ComponentResult& result) {
    result.lanePasses = reserve.lanePasses();
    result.lanesUnsettled = reserve.lanesUnsettled();
    result.reserveEntries.reserve(result.reserveEntries.size() + reserve.reserveEntries().size());
    result.reserveEntries.insert(result.reserveEntries.end(), reserve.reserveEntries().begin(),
                                 reserve.reserveEntries().end());
    // The sides are checked before takeRoutes, so a run that recorded none adds no empty record.
    if (!wantRouteRecords || reserve.routes().sides.empty()) return;
    RouteRecord record = reserve.takeRoutes();
    // The record names nodes by layout id. Each one must have an entry in layoutToInput, as at
    // offers no fallback.
    for (router_reserve::EdgeEnd& end : record.ends) end.node = layoutToInput.at(end.node);
    for (router_reserve::NodeSide& side : record.sides) side.node = layoutToInput.at(side.node);
    result.routeRecords.push_back(std::move(record));
}

// The order is fixed: the run writes positions into the built graph, readBack turns them into
// boxes, and frameClusterGroups needs those boxes to size its frames.
ComponentResult layoutComponent(const LayoutRun& run, const InputGraph& input, const std::vector<std::string>& ids,
                                const LayeredOptions& options, const GroupCrossingMap& crossing,
                                const NodeSizeSource& sizes, float nodesep, float ranksep, bool wantRouteRecords) {
    ComponentGraph built = buildComponentGraph(input, ids, crossing, sizes, nodesep, ranksep);
    ComponentResult result;
    // The reserve's tuning comes from settings: a margin or pitch that is
    // not a finite, non-negative distance leaves the layout without one.
    const auto usable = [](double d) { return std::isfinite(d) && d >= 0.0; };
    if (options.routerReserve && usable(options.routerReserve->trackMargin) &&
        usable(options.routerReserve->trackPitch)) {
        router_reserve::RouterReserve reserve(*options.routerReserve);
        run(built.graph, &reserve, built.constraints);
        collectReserveOutput(reserve, built.layoutToInput, wantRouteRecords, result);
    } else {
        run(built.graph, nullptr, built.constraints);
    }
    readBack(built, ids, result);
    frameClusterGroups(result, input, ids, crossing);
    return result;
}

// Lays the components out in a row along x, whatever the direction, leaving y untouched. Ranks are
// not shifted, so each component keeps its own numbering.
ComponentResult layoutComponents(const LayoutRun& run, const InputGraph& input, const LayeredOptions& options,
                                 const GroupCrossingMap& crossing, const NodeSizeSource& sizes, float nodesep,
                                 float ranksep, float componentGap, bool wantRouteRecords) {
    ComponentResult result;
    if (input.nodes.empty()) return result;
    const std::vector<std::vector<std::string>> components = splitComponents(input);
    float offset = 0.0f;
    for (std::size_t i = 0; i < components.size(); ++i) {
        ComponentResult r =
            layoutComponent(run, input, components[i], options, crossing, sizes, nodesep, ranksep, wantRouteRecords);
        for (const std::string& id : components[i]) result.componentOf[id] = static_cast<std::int32_t>(i);
        shiftXInto(r.nodeBoxes, offset, result.nodeBoxes);
        shiftXInto(r.groupBoxes, offset, result.groupBoxes);
        takeAll(r.ranks, result.ranks);
        for (auto& [index, points] : r.edgePoints) {
            for (glm::vec2& point : points) point.x += offset;
        }
        takeAll(r.edgePoints, result.edgePoints);
        result.lanePasses = std::max(result.lanePasses, r.lanePasses);
        result.lanesUnsettled = result.lanesUnsettled || r.lanesUnsettled;
        std::move(r.reserveEntries.begin(), r.reserveEntries.end(), std::back_inserter(result.reserveEntries));
        result.routeRecords.insert(result.routeRecords.end(), r.routeRecords.begin(), r.routeRecords.end());
        // With a gap of 20 and widths 100 and 60, the components start at 0 and 120, and a third
        // would start at 200.
        offset = componentGap + r.width + offset;
    }
    return result;
}

void frameClusterGroups(ComponentResult& result, const InputGraph& input, const std::vector<std::string>& ids,
                        const GroupCrossingMap& crossing) {
    if (input.groups.empty()) return;
    const IdSet component(ids.begin(), ids.end());
    std::vector<GroupEntry> groups;
    for (const GroupEntry& group : input.groups) {
        if (component.count(group.id) != 0) groups.push_back(group);
    }
    if (groups.empty()) return;
    const DepthMap depths = nestingDepths(groups);
    const auto valueOf = [&](const std::string& id) -> std::optional<std::int32_t> {
        const auto it = crossing.find(id);
        if (it == crossing.end()) return std::nullopt;
        return it->second;
    };
    // Inner groups come first, so a child's frame is already in groupBoxes when its parent gathers
    // bounds.
    for (const std::size_t position : deepestFirstOrder(groups, depths)) {
        const GroupEntry& group = groups[position];
        if (valueOf(group.id) != 1) continue;
        Bounds bounds;
        for (const std::string& member : group.members) {
            if (const auto box = result.nodeBoxes.find(member); box != result.nodeBoxes.end()) {
                extendBounds(bounds, box->second);
            }
        }
        // A child adds its frame if it has one; a child flagged 0 adds the box it got as a single
        // node. A child flagged 1 without a frame adds nothing.
        for (const GroupEntry& child : groups) {
            if (!child.parent || *child.parent != group.id) continue;
            if (const auto frame = result.groupBoxes.find(child.id); frame != result.groupBoxes.end()) {
                extendBounds(bounds, frame->second);
            } else if (valueOf(child.id) == 0) {
                if (const auto box = result.nodeBoxes.find(child.id); box != result.nodeBoxes.end()) {
                    extendBounds(bounds, box->second);
                }
            }
        }
        // A group whose members and children have no boxes gets no frame, so it adds nothing to
        // its parent either.
        if (bounds.valid()) result.groupBoxes[group.id] = groupBox(bounds, group.insetTop, group.insetSide, group.minWidth);
    }
}

}  // namespace lumaret::layout
