/*
 * Builds small C4 models for tests and the placement tables that go with them. The add helpers
 * append an item and return a reference to it, so a test can fill in more fields. sized_tables
 * takes the place of measuring and has to run after the items are added, since it makes entries
 * just for what the model holds.
 */
#pragma once

#include <string>
#include <utility>

#include "diagram/c4/c4_model.hpp"
#include "diagram/layout/c4_layout_tables.hpp"

namespace diagram::layout::c4::testing {

using diagram::c4::C4Boundary;
using diagram::c4::C4DiagramModel;
using diagram::c4::C4Element;
using diagram::c4::C4Relationship;
using diagram::c4::C4RelationshipLabel;
using diagram::c4::C4LayoutConfig;
using structure::C4BoundaryKind;
using structure::C4ElementKind;

inline C4Element& add_element(C4DiagramModel& model, std::string alias, C4ElementKind kind = C4ElementKind::Container,
                              std::string parent = {}) {
    C4Element e;
    e.alias = std::move(alias);
    // Copied from e.alias because the alias parameter has already been moved from.
    e.label = e.alias;
    e.kind = kind;
    e.parent = std::move(parent);
    return model.elements.emplace_back(std::move(e));
}

inline C4Boundary& add_boundary(C4DiagramModel& model, std::string alias,
                                C4BoundaryKind kind = C4BoundaryKind::ContainerBoundary, std::string parent = {}) {
    C4Boundary b;
    b.alias = std::move(alias);
    b.label = b.alias;
    b.kind = kind;
    b.parent = std::move(parent);
    return model.boundaries.emplace_back(std::move(b));
}

inline C4Relationship& add_relationship(C4DiagramModel& model, std::string from, std::string to,
                                        structure::C4LayoutDirection direction = structure::C4LayoutDirection::None) {
    C4Relationship r;
    r.from = std::move(from);
    r.to = std::move(to);
    r.direction = direction;
    // Finish with the returned reference before the next add: growth of the container can move its
    // items.
    return model.relationships.emplace_back(std::move(r));
}

// Tables as measuring leaves them: every element at (0, 0) with the given
// size, every boundary with a header of the given height.
inline C4PlacementTables sized_tables(const C4DiagramModel& model, glm::vec2 element_size = {200.0f, 150.0f},
                                      float header_height = 20.0f) {
    C4PlacementTables tables;
    for (const C4Element& e : model.elements) tables.elements[e.alias].box = {0, 0, element_size.x, element_size.y};
    for (const C4Boundary& b : model.boundaries) {
        C4BoundaryPlacement& entry = tables.boundaries[b.alias];
        entry.header.header_height = header_height;
        entry.header.min_width = 100.0f;
    }
    return tables;
}

// An element wins over a boundary of the same alias; an alias found in none of the tables makes
// at() throw.
inline ui2::Rect box_of(const C4PlacementTables& tables, const std::string& alias) {
    if (const auto e = tables.elements.find(alias); e != tables.elements.end()) return e->second.box;
    if (const auto b = tables.boundaries.find(alias); b != tables.boundaries.end()) return b->second.box;
    return tables.boxes.at(alias);
}

}  // namespace diagram::layout::c4::testing
