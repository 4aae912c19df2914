#pragma once

// The legend rows of a C4 diagram, the alias of an element the canvas adds,
// and the C4 boundary spacing of a generic layout configuration.

#include <cstddef>
#include <string>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/layout/layout_config.hpp"

namespace diagram::c4 {

// One legend row; exactly one of the four flags is set.
struct C4LegendEntry {
    structure::C4ElementKind element_kind = structure::C4ElementKind::Person;
    bool is_element = false;
    structure::C4BoundaryKind boundary_kind = structure::C4BoundaryKind::Enterprise;
    bool is_boundary = false;
    bool is_relationship = false;
    std::size_t tag_index = 0;  // into the tag styles of the PlantUML part
    bool is_tag = false;
    std::string label;

    bool operator==(const C4LegendEntry&) const = default;
};

// Element kinds, boundary kinds, element and boundary tags in use, the
// relationship row, then relationship tags in use.
std::vector<C4LegendEntry> legend_entries(const C4DiagramModel& model);

// "C4Node<n>" for the first n from 1 that no element or boundary has.
std::string next_free_node_alias(const C4DiagramModel& model);

// The configuration with the three frame values of the C4 boundaries.
layout::LayoutConfig layout_config_with_c4_spacing(const layout::LayoutConfig& config, const C4LayoutConfig& c4);

}  // namespace diagram::c4
