/*
 * Gives the display text of a C4 element kind by using its numeric value as an index into a fixed
 * table.
 */
#include "app/canvas/c4_kind_labels.hpp"

#include <array>
#include <string_view>

namespace app {
namespace {

// The order must follow the numeric values of C4ElementKind: value 2 shows as "System", so a kind
// inserted midway needs its label at the same place.
constexpr std::array<std::string_view, 29> kLabels = {
    "Person", "Person (External)", "System", "System (External)", "System DB", "System DB (External)",
    "System Queue", "System Queue (External)", "Container", "Container (External)", "Container DB",
    "Container DB (External)", "Container Queue", "Container Queue (External)", "Component",
    "Component (External)", "Component DB", "Component DB (External)", "Component Queue",
    "Component Queue (External)", "Container Instance", "Container DB Instance", "Container Queue Instance",
    "Infrastructure Node", "Infrastructure Node (External)", "Interface", "Component (description)", "Use Case",
    "Actor",
};

}  // namespace

std::string c4_kind_display_label(structure::C4ElementKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // Values past the table show the first label, "Person", instead of reading out of bounds.
    return std::string(index < kLabels.size() ? kLabels[index] : kLabels[0]);
}

}  // namespace app
