/*
 * Runs a layout pass over the components of a graph and combines the results. layoutComponents
 * splits the input and calls layoutComponent for each part, which builds a graph, hands it to the
 * supplied run callback, reads positions back and frames the groups. Each part is then shifted
 * along x past the ones before it. A router reserve, when the options allow one, lives just for a
 * single run, so its output is collected before the boxes are read.
 */
#include "lumaret/layout/entry/layout_run.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "lumaret/layout/entry/component_graph.hpp"
#include "lumaret/layout/entry/group_frame.hpp"
#include "lumaret/layout/router_reserve/router_reserve.hpp"
#include "take_all.hpp"

namespace lumaret::layout {

namespace {

// The edge index in a decimal edge name; none for the "v_" names of
// redirected and synthetic edges.
std::optional<std::int32_t> edgeIndexOf(const std::optional<std::string>& name) {
    if (!name || name->empty()) return std::nullopt;
    // Names starting with "v_" fail here, and so does a signed number, which from_chars alone
    // would let through.
    if (!std::all_of(name->begin(), name->end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::int32_t index = 0;
    const auto [end, error] = std::from_chars(name->data(), name->data() + name->size(), index);
    // Catches digit strings beyond the 32-bit range, which from_chars reports as an error.
    if (error != std::errc() || end != name->data() + name->size()) return std::nullopt;
    return index;
}

// The boxes moved along x into to.
void shiftInto(std::unordered_map<std::string, Rect>& from, float dx, std::unordered_map<std::string, Rect>& to) {
    // Only x moves; the entries are then moved out, which leaves from unfit for further reading.
    for (auto& [id, box] : from) box.x = box.x + dx;
    takeAll(from, to);
}

// Ids without a layout node, or whose node has no label, get neither box nor rank, so later steps
// look boxes up with find.
void readBack(const ComponentGraph& built, const std::vector<std::string>& ids, ComponentResult& result) {
    const Graph& graph = built.graph;
    result.width = static_cast<float>(graph.graphConst().width);
    result.height = static_cast<float>(graph.graphConst().height);
    for (const std::string& id : ids) {
        const auto layoutId = built.inputToLayout.find(id);
        if (layoutId == built.inputToLayout.end()) continue;
        const NodeLabel* label = graph.nodeConst(layoutId->second);
        if (label == nullptr) continue;
        // Converts from centre to corner: a centre y of 30 with height 20 gives a box starting at
        // 20.
        result.nodeBoxes[id] = Rect{static_cast<float>(label->x - label->width / 2.0),
                                    static_cast<float>(label->y - label->height / 2.0),
                                    static_cast<float>(label->width), static_cast<float>(label->height)};
        if (label->rank) result.ranks[id] = *label->rank;
    }
    graph.forEachEdge([&result](const EdgeObj& edge, const EdgeLabel& label) {
        // Self loops are passed over, so they never get an entry in edgePoints.
        if (edge.v == edge.w) return;
        const std::optional<std::int32_t> index = edgeIndexOf(edge.name);
        if (!index || label.points.size() <= 2) return;
        std::vector<glm::vec2> points;
        points.reserve(label.points.size() - 2);
        // Keeps the inner points alone: of five points, those at positions 1 to 3 survive.
        for (std::size_t i = 1; i + 1 < label.points.size(); ++i) {
            points.emplace_back(static_cast<float>(label.points[i].x), static_cast<float>(label.points[i].y));
        }
        result.edgePoints[*index] = std::move(points);
    });
}

}  // namespace

// Reads the reserve after its run. New entries are added behind those already in the result, while
// the value and flag are overwritten.
void collectReserveOutput(router_reserve::RouterReserve& reserve, const IdMap& layoutToInput, bool wantRouteRecords,
                          ComponentResult& result) {
    result.reserveValue = reserve.reserveValue();
    result.reserveFlag = reserve.reserveFlag();
    result.reserveEntries.reserve(result.reserveEntries.size() + reserve.reserveEntries().size());
    result.reserveEntries.insert(result.reserveEntries.end(), reserve.reserveEntries().begin(),
                                 reserve.reserveEntries().end());
    if (!wantRouteRecords || reserve.routes().sides.empty()) return;
    RouteRecord record = reserve.takeRoutes();
    // Rewrites layout ids as input ids, so the record stays meaningful once the component's graph
    // is gone.
    for (router_reserve::EdgeEnd& end : record.ends) end.node = layoutToInput.at(end.node);
    for (router_reserve::NodeSide& side : record.sides) side.node = layoutToInput.at(side.node);
    result.routeRecords.push_back(std::move(record));
}

// Steps depend on one another: the run fills the graph, readBack derives the boxes, and the frames
// are computed from these.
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
        // The reserve ends with this block, so collectReserveOutput must be called inside it.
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
        // The component number is the position in the split, starting at 0.
        for (const std::string& id : components[i]) result.componentOf[id] = static_cast<std::int32_t>(i);
        shiftInto(r.nodeBoxes, offset, result.nodeBoxes);
        shiftInto(r.groupBoxes, offset, result.groupBoxes);
        takeAll(r.ranks, result.ranks);
        for (auto& [index, points] : r.edgePoints) {
            for (glm::vec2& point : points) point.x += offset;
        }
        takeAll(r.edgePoints, result.edgePoints);
        // Across components the largest value is kept, and the flag stays set once one component
        // sets it.
        result.reserveValue = std::max(result.reserveValue, r.reserveValue);
        result.reserveFlag = result.reserveFlag || r.reserveFlag;
        std::move(r.reserveEntries.begin(), r.reserveEntries.end(), std::back_inserter(result.reserveEntries));
        result.routeRecords.insert(result.routeRecords.end(), r.routeRecords.begin(), r.routeRecords.end());
        // The next component starts one gap after this one's right edge: offset 120, width 60 and
        // gap 20 give 200.
        offset = componentGap + r.width + offset;
    }
    return result;
}

void frameClusterGroups(ComponentResult& result, const InputGraph& input, const std::vector<std::string>& ids,
                        const GroupCrossingMap& crossing) {
    if (input.groups.empty()) return;
    const IdSet component(ids.begin(), ids.end());
    // Groups outside this component are left out, so depths and child lookups cover its own groups
    // only.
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
    // Going from the deepest group outwards means a parent can enclose frames that are already
    // final.
    for (const std::size_t position : deepestFirstOrder(groups, depths)) {
        const GroupEntry& group = groups[position];
        // Groups with another flag, or missing from the crossing map, get no frame here.
        if (valueOf(group.id) != 1) continue;
        Bounds bounds;
        for (const std::string& member : group.members) {
            if (const auto box = result.nodeBoxes.find(member); box != result.nodeBoxes.end()) {
                extendBounds(bounds, box->second);
            }
        }
        for (const GroupEntry& child : groups) {
            if (!child.parent || *child.parent != group.id) continue;
            if (const auto frame = result.groupBoxes.find(child.id); frame != result.groupBoxes.end()) {
                extendBounds(bounds, frame->second);
            } else if (valueOf(child.id) == 0) {
                // A child flagged 0 was placed as one node, so its node box stands in for a frame.
                if (const auto box = result.nodeBoxes.find(child.id); box != result.nodeBoxes.end()) {
                    extendBounds(bounds, box->second);
                }
            }
        }
        // Bounds stay invalid when nothing was gathered, and the group is then left without an
        // entry instead of getting an empty box.
        if (bounds.valid()) result.groupBoxes[group.id] = groupBox(bounds, group.insetTop, group.insetSide, group.minWidth);
    }
}

}  // namespace lumaret::layout
