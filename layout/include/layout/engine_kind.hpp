#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "diagram/layout/layout_engine_kind.hpp"

namespace layout {

struct EngineDescriptor {
    LayoutEngineKind kind = LayoutEngineKind::dagre;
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
