/*
 * Converts layout overrides between a diagram state, a form keyed by name, and JSON text. On the
 * way out, overrides_of gives ids their names and overrides_to_json writes them; on the way back,
 * overrides_from_json reads the text and set_overrides puts the result into the state. The JSON
 * has two optional members, positions and sizes, each mapping a name to an [x, y] pair. Text that
 * doesn't parse gives empty overrides and a logged warning instead of an exception.
 */
#include "app/shell/overrides_json.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "app/log_message.hpp"
#include "app/rebuild/stored_geometry.hpp"
#include "util/json.hpp"
#include "util/json_text.hpp"

namespace app::local_history {

namespace {

using diagram::interaction::GenericOverrides;
using Json = nlohmann::json;  // members in key order

constexpr const char* kCorruptWarning = "local_history: corrupt overrides JSON, ignoring";

bool is_finite(glm::vec2 value) noexcept { return std::isfinite(value.x) && std::isfinite(value.y); }

// JSON can't write NaN or infinity, so such points are left out. Widening a float to double is
// exact, so the value itself loses nothing here.
Json point_object(const GenericOverrides::PointMap& points) {
    Json object = Json::object();
    for (const auto& [name, point] : points) {
        if (!is_finite(point)) continue;
        object[name] = Json::array({static_cast<double>(point.x), static_cast<double>(point.y)});
    }
    return object;
}

// What one element of a pair reads as.
enum class Coordinate : std::uint8_t {
    value,
    missing,  // null, or a number no float holds
    invalid,  // a string, array or object
};

// Writes to out only when it returns value. A number such as 1e39, beyond the float maximum of
// about 3.4e38, counts as missing, while true reads as 1.
Coordinate read_coordinate(const Json& element, float& out) {
    if (element.is_boolean()) {
        out = element.get<bool>() ? 1.0f : 0.0f;
        return Coordinate::value;
    }
    if (element.is_number_integer()) {
        // Every 64-bit integer lies inside the float range.
        out = element.is_number_unsigned() ? static_cast<float>(element.get<std::uint64_t>())
                                           : static_cast<float>(element.get<std::int64_t>());
        return Coordinate::value;
    }
    if (element.is_number_float()) {
        const double value = element.get<double>();
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return Coordinate::missing;
        out = static_cast<float>(value);
        return Coordinate::value;
    }
    return element.is_null() ? Coordinate::missing : Coordinate::invalid;
}

struct ReadOutcome {
    bool corrupt = false;  // the whole text is lost
    bool dropped = false;  // some entries are lost
};

// Objects by member name, arrays by decimal index; anything else holds no
// entries.
template <typename Store>
void read_points(const Json& value, Store store, ReadOutcome& outcome) {
    if (!value.is_object() && !value.is_array()) return;
    // For an array, items() gives the keys "0", "1" and so on, so [[5, 6]] stores the point (5, 6)
    // under the name "0".
    for (const auto& item : value.items()) {
        const Json& pair = item.value();
        // An entry that is not a pair is skipped without being counted as dropped.
        if (!pair.is_array() || pair.size() != 2) continue;
        glm::vec2 point{0.0f};
        const Coordinate x = read_coordinate(pair[0], point.x);
        const Coordinate y = read_coordinate(pair[1], point.y);
        // Both coordinates are read before either is judged, so invalid wins over missing: [null,
        // "a"] is corrupt, not dropped. Points stored before this one stay in the store, so the
        // caller has to discard them.
        if (x == Coordinate::invalid || y == Coordinate::invalid) {
            outcome.corrupt = true;
            return;
        }
        if (x == Coordinate::missing || y == Coordinate::missing) {
            outcome.dropped = true;
            continue;
        }
        store(item.key(), point);
    }
}

void warn_corrupt() {
    if (log_enabled(kLogWarn)) log_message(kLogWarn, kCorruptWarning);
}


}  // namespace

// Gives an empty string, not an empty object, when no point is left, and overrides_from_json reads
// that string back as no overrides. The changed flag is not written.
std::string overrides_to_json(const GenericOverrides& overrides) {
    Json root = Json::object();
    Json positions = point_object(overrides.positions());
    if (!positions.empty()) root["positions"] = std::move(positions);
    Json sizes = point_object(overrides.sizes());
    if (!sizes.empty()) root["sizes"] = std::move(sizes);
    if (root.empty()) return {};
    return util::dump_json_replacing(root);
}

GenericOverrides overrides_from_json(const std::string& text) {
    GenericOverrides overrides;
    if (text.empty()) return overrides;
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
    if (root.is_discarded()) {
        warn_corrupt();
        return overrides;
    }
    // Well-formed JSON of another type counts as no overrides, without a warning.
    if (!root.is_object()) return overrides;
    ReadOutcome outcome;
    if (const auto positions = root.find("positions"); positions != root.end()) {
        read_points(*positions, [&](const std::string& name, glm::vec2 p) { overrides.set_position(name, p); },
                    outcome);
    }
    if (const auto sizes = root.find("sizes"); !outcome.corrupt && sizes != root.end()) {
        read_points(*sizes, [&](const std::string& name, glm::vec2 s) { overrides.set_size(name, s); }, outcome);
    }
    if (outcome.corrupt) {
        warn_corrupt();
        // A new object, because overrides may already hold entries read before the bad one.
        return GenericOverrides{};
    }
    if (outcome.dropped) warn_corrupt();
    return overrides;
}

GenericOverrides overrides_of(const DiagramState& state) {
    GenericOverrides out;
    const FlowchartState* part = graph_state_part_or_throw(state);
    if (part == nullptr) return out;
    const diagram::layout::LayoutOverrides& stored = part->overrides;

    // Of several names of one node, the smallest.
    std::unordered_map<std::uint32_t, const std::string*> name_of;
    // The pointers refer to keys inside node_index, so that map must stay unchanged while name_of
    // is in use. With A and B both naming node 3, A is kept whatever order the map yields.
    for (const auto& [name, id] : part->node_index) {
        const auto [it, fresh] = name_of.try_emplace(id, &name);
        if (!fresh && name < *it->second) it->second = &name;
    }
    for (const auto& [id, position] : stored.positions()) {
        if (const auto name = name_of.find(id); name != name_of.end()) out.set_position(*name->second, position);
    }
    for (const auto& [id, size] : stored.sizes()) {
        if (const auto name = name_of.find(id); name != name_of.end()) out.set_size(*name->second, size);
    }
    // Frames go by their subgraph's name, as the stored geometry names them.
    for (const auto& [id, group] : stored.group_overrides()) {
        const diagram::DiagramSubgraph* subgraph = part->graph.find_subgraph(id);
        if (subgraph == nullptr || subgraph->name.empty() || !subgraph->is_framed()) continue;
        if (group.has_position) out.set_position(subgraph->name, group.position);
        if (group.has_size) out.set_size(subgraph->name, group.size);
    }

    // The changed flag has to follow the stored overrides and not the copying done above, so it is
    // settled last.
    if (!stored.changed()) {
        out.clear_changed();
    } else if (out.empty()) {
        out.clear();  // marks an empty record changed
    }
    return out;
}

std::string overrides_json_of(const DiagramState& state) { return overrides_to_json(overrides_of(state)); }

// Replaces the named positions and sizes, while edge waypoints and pins are carried over from the
// old overrides. All of it is gathered in a separate object first, since kept refers to the very
// member that the last line overwrites.
void set_overrides(DiagramState& state, const GenericOverrides& overrides) {
    FlowchartState* part = graph_state_part_or_throw(state);
    if (part == nullptr) return;
    diagram::layout::LayoutOverrides replaced = detail::to_layout_overrides(overrides, part->node_index, part->graph);
    const diagram::layout::LayoutOverrides& kept = part->overrides;
    for (const auto& [id, points] : kept.edge_waypoints()) replaced.set_edge_waypoints(id, points);
    for (const std::uint32_t id : kept.pinned()) replaced.pin(id);
    if (!overrides.changed()) {
        replaced.clear_changed();
    } else if (!replaced.changed()) {
        // Nothing was set, so no waypoint is held: erasing one only raises the flag.
        replaced.set_edge_waypoints(0, {});
    }
    part->overrides = std::move(replaced);
}

}  // namespace app::local_history
