/*
 * Converts a scene's layout structure to JSON and back. structure_to_json writes one array per
 * kind of record, and structure_from_json walks the same keys, so a key renamed or added on one
 * side has to change on the other too. Both directions share small helpers for boxes and axes, and
 * the reader takes its numbers through the checked conversions of scene_json_values.hpp. Reading
 * is all or nothing: a missing key or a value of the wrong type throws, and the partly filled
 * structure is dropped.
 */
#include <cstdint>

#include "lumaret/router/scene_file.hpp"
#include "router/scene_json_values.hpp"

namespace lumaret::router {

using nlohmann::json;
using scene_json::member_as;
using scene_json::number_as;

namespace {

// Each finite float has an exact double, so number_as<float> gets the same value back. NaN or
// infinity can be passed in here, but the reader refuses it.
json number(float value) { return json(static_cast<double>(value)); }

// Only the axis is kept, not the sense along it: a scene read with "RL" is written back as "LR",
// and one read with "BT" as "TB".
const char* direction_of(bool vertical) { return vertical ? "TB" : "LR"; }

}  // namespace

// Stores a corner and a size instead of two corners: x0 = 10 and x1 = 50 become x = 10 and w = 40.
// The far edge is rebuilt by adding, so it can differ from the original by float rounding.
json box_to_json(const Box& box) {
    const float w = box.x1 - box.x0;
    const float h = box.y1 - box.y0;
    return json{{"x", number(box.x0)}, {"y", number(box.y0)}, {"w", number(w)}, {"h", number(h)}};
}

Box box_from_json(const json& value) {
    Box box;
    // All four members are required. Whole numbers are accepted too, since number_as passes
    // integers straight to the library's conversion.
    const float x = member_as<float>(value, "x");
    const float y = member_as<float>(value, "y");
    const float w = member_as<float>(value, "w");
    const float h = member_as<float>(value, "h");
    box.x0 = x;
    box.y0 = y;
    box.x1 = x + w;
    box.y1 = y + h;
    return box;
}

// Returns true for vertical. Only the exact strings "LR" and "RL" mean horizontal; any other
// string, whatever its spelling or case, reads as vertical. A missing or non-string direction
// throws.
bool axis_from_json(const json& object) {
    const std::string direction = object.at("direction").get<std::string>();
    return direction != "LR" && direction != "RL";
}

json structure_to_json(const SceneStructure& s) {
    json out = json::object();
    out["direction"] = direction_of(s.vertical);

    // Starting from json::array() makes an empty list come out as [] and not as null. The key is
    // written either way, which the reader's at() relies on.
    json domains = json::array();
    for (const StructureDomain& d : s.domains)
        domains.push_back({{"id", d.id},
                           {"parent", d.parent},
                           {"component_in_parent", d.component_in_parent},
                           {"rank_in_parent", d.rank_in_parent},
                           {"direction", direction_of(d.vertical)},
                           {"extent", box_to_json(d.extent)}});
    out["domains"] = std::move(domains);

    json extents = json::array();
    for (const ComponentExtent& c : s.component_extents)
        extents.push_back(
            {{"domain", c.domain}, {"component", c.component}, {"extent", box_to_json(c.extent)}});
    out["component_extents"] = std::move(extents);

    json ranks = json::array();
    for (const NodeRank& r : s.ranks)
        ranks.push_back(
            {{"node", r.node}, {"domain", r.domain}, {"component", r.component}, {"rank", r.rank}});
    out["ranks"] = std::move(ranks);

    json chains = json::array();
    for (const EdgeChain& c : s.chains) {
        json points = json::array();
        // A point is a bare pair without keys, such as [0.0, 40.0], so the order counts: the
        // reader takes index 0 as x and index 1 as y.
        for (const Point& p : c.points) points.push_back(json::array({number(p.x), number(p.y)}));
        chains.push_back({{"edge", c.edge}, {"points", std::move(points)}});
    }
    out["chains"] = std::move(chains);

    json bands = json::array();
    for (const RankBand& b : s.bands)
        bands.push_back({{"domain", b.domain},
                         {"component", b.component},
                         {"rank", b.rank},
                         {"lo", number(b.lo)},
                         {"hi", number(b.hi)}});
    out["bands"] = std::move(bands);

    json channels = json::array();
    for (const RankChannel& c : s.channels)
        channels.push_back({{"domain", c.domain},
                            {"component", c.component},
                            {"after_rank", c.after_rank},
                            {"lo", number(c.lo)},
                            {"hi", number(c.hi)}});
    out["channels"] = std::move(channels);
    return out;
}

// Each of the six arrays must be present, even if empty; unknown keys are ignored. Records are
// appended in document order, and ids come back as written, without checking one list against
// another.
SceneStructure structure_from_json(const json& value) {
    SceneStructure s;
    s.vertical = axis_from_json(value);
    for (const json& e : value.at("domains")) {
        StructureDomain d;
        d.id = member_as<std::uint32_t>(e, "id");
        d.parent = member_as<std::uint32_t>(e, "parent");
        d.component_in_parent = member_as<std::uint32_t>(e, "component_in_parent");
        // Ranks are read as signed, so a negative one survives. The ids are unsigned, and there an
        // integer -1 would come back as 4294967295.
        d.rank_in_parent = member_as<std::int32_t>(e, "rank_in_parent");
        d.vertical = axis_from_json(e);
        d.extent = box_from_json(e.at("extent"));
        s.domains.push_back(d);
    }
    for (const json& e : value.at("component_extents")) {
        ComponentExtent c;
        c.domain = member_as<std::uint32_t>(e, "domain");
        c.component = member_as<std::uint32_t>(e, "component");
        c.extent = box_from_json(e.at("extent"));
        s.component_extents.push_back(c);
    }
    for (const json& e : value.at("ranks")) {
        NodeRank r;
        r.node = member_as<std::uint32_t>(e, "node");
        r.domain = member_as<std::uint32_t>(e, "domain");
        r.component = member_as<std::uint32_t>(e, "component");
        r.rank = member_as<std::int32_t>(e, "rank");
        s.ranks.push_back(r);
    }
    for (const json& e : value.at("chains")) {
        EdgeChain c;
        c.edge = member_as<std::uint32_t>(e, "edge");
        for (const json& p : e.at("points")) {
            Point point;
            // An array element has no key to name in the error text, hence the fixed wording. A
            // point with fewer than two elements throws; further elements are ignored.
            point.x = number_as<float>(p.at(0), "a point");
            point.y = number_as<float>(p.at(1), "a point");
            c.points.push_back(point);
        }
        s.chains.push_back(std::move(c));
    }
    for (const json& e : value.at("bands")) {
        RankBand b;
        b.domain = member_as<std::uint32_t>(e, "domain");
        b.component = member_as<std::uint32_t>(e, "component");
        b.rank = member_as<std::int32_t>(e, "rank");
        b.lo = member_as<float>(e, "lo");
        b.hi = member_as<float>(e, "hi");
        s.bands.push_back(b);
    }
    for (const json& e : value.at("channels")) {
        RankChannel c;
        c.domain = member_as<std::uint32_t>(e, "domain");
        c.component = member_as<std::uint32_t>(e, "component");
        c.after_rank = member_as<std::int32_t>(e, "after_rank");
        c.lo = member_as<float>(e, "lo");
        c.hi = member_as<float>(e, "hi");
        s.channels.push_back(c);
    }
    return s;
}

}  // namespace lumaret::router
