#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace layout {

// The layout engines a diagram can be laid out with. Stored settings and
// command lines use the ids of the descriptor table; dumps keep the numbers.
enum class LayoutEngineKind : std::int32_t {
    dagre = 0,
    grid_band = 1,
    elk_layered = 2,
    elk_force = 3,
    elk_stress = 4,
    elk_mrtree = 5,
    elk_radial = 6,
    graphviz = 7,
    activity_tile = 8,
    dagre_self_route = 9,
};

struct EngineDescriptor {
    std::int32_t kind = 0;
    std::string_view id;
    std::string_view elk_algorithm;  // empty for kinds that are not ELK's
    std::string_view display_name;
    bool elk = false;         // runs on the ELK server, so needs the network
    bool selectable = false;  // offered in the engine chooser
    bool graphviz = false;
};

// One row per kind, in value order.
std::span<const EngineDescriptor> engine_descriptors();

// Each is total: a value outside the table gives the "dagre" row's id and
// display name, an empty algorithm and false flags.
std::string_view engine_id(LayoutEngineKind kind);
std::string_view engine_elk_algorithm(LayoutEngineKind kind);
std::string_view engine_display_name(LayoutEngineKind kind);
bool engine_is_elk(LayoutEngineKind kind);
bool engine_requires_network(LayoutEngineKind kind);
bool engine_is_selectable(LayoutEngineKind kind);
bool engine_is_graphviz(LayoutEngineKind kind);

// The kind whose id equals the text byte for byte, or nothing.
std::optional<LayoutEngineKind> parse_engine_kind(std::string_view id);

// "elk-" followed by the algorithm.
std::string make_elk_engine_name(std::string_view algorithm);

}  // namespace layout
