#pragma once

// The node kinds the canvas menu offers to add, the ones a document uses
// most first.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/canonical_document.hpp"

namespace app {

struct AddNodeKind {
    model::ElementKind kind;
    std::string_view label;
};

// In this order when no count tells them apart.
inline constexpr std::array<AddNodeKind, 9> kAddNodeKinds{{
    {model::ElementKind::Generic, "Process"},
    {model::ElementKind::Decision, "Decision"},
    {model::ElementKind::Person, "Actor"},
    {model::ElementKind::System, "System"},
    {model::ElementKind::Container, "Container"},
    {model::ElementKind::Component, "Component"},
    {model::ElementKind::Database, "Database"},
    {model::ElementKind::Queue, "Queue"},
    {model::ElementKind::ExternalSystem, "External System"},
}};

using ElementKindCounts = std::unordered_map<model::ElementKind, std::int32_t>;

ElementKindCounts count_element_kinds(const std::vector<model::Element>& elements);
// The kinds by count, highest first; equal counts keep the table's order.
std::vector<AddNodeKind> order_add_node_kinds(std::span<const AddNodeKind> kinds, const ElementKindCounts& counts);

}  // namespace app
