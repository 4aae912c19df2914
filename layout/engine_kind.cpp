/*
 * Answers questions about layout engines from one constant table, so the kind, its text id and its
 * traits are kept together. Queries by kind go through find, which turns the enum value into a
 * table position; parsing goes the other way and scans the ids. A kind outside the table gets the
 * first row's id and display name, but an empty algorithm and false for the yes/no questions.
 */
#include "layout/engine_kind.hpp"

#include <array>

namespace layout {

namespace {

// Rows must stand in the order of the enum values, because find uses the value as an index and
// does not compare the kind stored in the row.
constexpr std::array<EngineDescriptor, 10> kDescriptors{{
    {LayoutEngineKind::dagre, "dagre", "", "Dagre + libavoid", false, true, false},
    {LayoutEngineKind::grid_band, "grid-band", "", "Grid-band", false, true, false},
    {LayoutEngineKind::elk_layered, "elk-layered", "layered", "ELK Layered", true, true, false},
    {LayoutEngineKind::elk_force, "elk-force", "force", "ELK Force", true, false, false},
    {LayoutEngineKind::elk_stress, "elk-stress", "stress", "ELK Stress", true, false, false},
    {LayoutEngineKind::elk_mrtree, "elk-mrtree", "mrtree", "ELK Mrtree", true, false, false},
    {LayoutEngineKind::elk_radial, "elk-radial", "radial", "ELK Radial", true, false, false},
    {LayoutEngineKind::graphviz, "graphviz", "", "Graphviz (dot)", false, true, true},
    {LayoutEngineKind::activity_tile, "activity-tile", "", "Activity Tile", false, true, false},
    {LayoutEngineKind::dagre_self_route, "dagre-self-route", "", "Lumaret", false, true, false},
}};

const EngineDescriptor* find(LayoutEngineKind kind) {
    const auto value = static_cast<std::int32_t>(kind);
    // With ten rows the values 0 to 9 pass. The signed comparison also catches negative values
    // before the cast to size_t.
    if (value < 0 || value >= static_cast<std::int32_t>(kDescriptors.size())) return nullptr;
    return &kDescriptors[static_cast<std::size_t>(value)];
}

}  // namespace

std::span<const EngineDescriptor> engine_descriptors() { return kDescriptors; }

std::string_view engine_id(LayoutEngineKind kind) {
    const auto* d = find(kind);
    return d ? d->id : kDescriptors[0].id;
}

std::string_view engine_elk_algorithm(LayoutEngineKind kind) {
    const auto* d = find(kind);
    return d ? d->elk_algorithm : std::string_view();
}

std::string_view engine_display_name(LayoutEngineKind kind) {
    const auto* d = find(kind);
    return d ? d->display_name : kDescriptors[0].display_name;
}

bool engine_is_elk(LayoutEngineKind kind) {
    const auto* d = find(kind);
    return d && d->elk;
}

bool engine_requires_network(LayoutEngineKind kind) { return engine_is_elk(kind); }

bool engine_is_selectable(LayoutEngineKind kind) {
    const auto* d = find(kind);
    return d && d->selectable;
}

bool engine_is_graphviz(LayoutEngineKind kind) {
    const auto* d = find(kind);
    return d && d->graphviz;
}

// The match is exact and case-sensitive: "elk-layered" is found, while the bare algorithm name
// "layered" gives nullopt.
std::optional<LayoutEngineKind> parse_engine_kind(std::string_view id) {
    for (const auto& d : kDescriptors) {
        if (d.id == id) return d.kind;
    }
    return std::nullopt;
}

// The algorithm is not checked against the table, so the result may be a name that
// parse_engine_kind does not accept.
std::string make_elk_engine_name(std::string_view algorithm) {
    std::string name("elk-");
    name += algorithm;
    return name;
}

}  // namespace layout
