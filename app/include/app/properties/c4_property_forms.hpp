#pragma once

// The property form rows of C4 objects (Mermaid C4 diagrams and the C4 views
// of canonical documents). Built before main; read-only afterwards.

#include <cstdint>
#include <span>

#include "app/properties/property_fields.hpp"

namespace app {

enum class C4PropertyForm : std::uint8_t {
    ContextElements,
    ContainerElements,
    ComponentElements,  // also C4Dynamic
    Boundaries,
    DeploymentElements,
    DeploymentBoundaries,
    DeployedContainers,  // deployment elements with the "Definition" row
};

// Twelve rows, thirteen for deployed containers. A form shows all of them,
// the first 11 (without "Observed sources") or the first 6 ("Label" to "Tags").
std::span<const PropertyFieldSpec> c4_property_form(C4PropertyForm form) noexcept;

}  // namespace app
