/*
 * Turns a flat list of draw.io cells into a C4 model, a diagram level and a list of warnings. The
 * passes share one work record and run in a fixed order: the first gives every element and
 * boundary a model id, and the later ones use that table to resolve parents and edge ends. Parents
 * named by the cells are set before those inferred from positions, so geometry only fills gaps.
 * Centres are recorded before the edges, which derive their layout direction from them. The level
 * is read last from the element kinds.
 */
#include "diagram/drawio/drawio_c4_builder.hpp"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "diagram/drawio/node_ids.hpp"
#include "diagram/text/c4_kind_groups.hpp"

namespace diagram::drawio {

namespace {

using structure::C4BoundaryKind;
using structure::C4ElementKind;
using structure::C4LayoutDirection;

bool is_relationship(const DrawioCell& cell) { return cell.type == "Relationship"; }
bool is_boundary(const DrawioCell& cell) {
    return cell.type == "SystemScopeBoundary" || cell.type == "ContainerScopeBoundary";
}
// Catches every type that is neither an edge nor a boundary, so a cell of an unknown type still
// enters the model; element_kind then makes it a System.
bool is_element(const DrawioCell& cell) { return !is_relationship(cell) && !is_boundary(cell); }

C4ElementKind element_kind(const DrawioCell& cell) {
    if (cell.type == "Person") return C4ElementKind::Person;
    if (cell.type == "Component") return C4ElementKind::Component;
    // Shape matters only for containers: it separates databases and queues from plain containers,
    // while a Person or Component keeps its kind whatever its shape.
    if (cell.type == "Container") {
        if (cell.shape == "cylinder3") return C4ElementKind::ContainerDb;
        if (cell.shape == "cylinder3_south") return C4ElementKind::ContainerQueue;
        return C4ElementKind::Container;
    }
    return C4ElementKind::System;
}

// Two id spaces meet here: cells refer to each other by cell id, the model by model id. Translate
// through id_of_cell before touching the model or boundary_ids.
struct Work {
    C4ImportResult result;
    NodeIdGenerator ids;
    std::unordered_map<std::string, std::string> id_of_cell;      // cell id -> model id
    std::unordered_set<std::string> boundary_ids;                 // model ids of boundaries
    std::unordered_map<std::string, std::pair<float, float>> centres;  // cell id -> centre
};

void add_elements_and_boundaries(Work& work, const std::vector<DrawioCell>& cells) {
    for (const DrawioCell& cell : cells) {
        if (is_relationship(cell)) continue;
        std::string id = make_node_id(work.ids, cell.name);
        // Stores a copy, since the id is moved into the element further down. If a cell id occurs
        // twice, later lookups reach the last one.
        work.id_of_cell.insert_or_assign(cell.id, id);
        if (is_boundary(cell)) {
            c4::C4Boundary boundary;
            boundary.alias = id;
            boundary.label = cell.name;
            boundary.kind =
                cell.type == "SystemScopeBoundary" ? C4BoundaryKind::System : C4BoundaryKind::Generic;
            work.boundary_ids.insert(id);
            work.result.model.boundaries.push_back(std::move(boundary));
        } else {
            c4::C4Element element;
            element.alias = std::move(id);
            element.label = cell.name;
            element.techn = cell.technology;
            element.descr = cell.description;
            element.kind = element_kind(cell);
            work.result.model.elements.push_back(std::move(element));
        }
    }
}

// True when `boundary` lies, through parent links, inside `ancestor` (or is it).
bool is_within(const c4::C4DiagramModel& model, const std::string& boundary, const std::string& ancestor) {
    std::unordered_set<std::string> seen;
    const std::string* current = &boundary;
    // The walk ends at an empty parent, meaning top level, or at an id already seen, so even a
    // looped parent chain cannot hang it.
    while (!current->empty() && seen.insert(*current).second) {
        if (*current == ancestor) return true;
        const c4::C4Boundary* record = model.find_boundary(*current);
        if (record == nullptr) return false;
        current = &record->parent;
    }
    return false;
}

// Only a boundary can hold a cell, never the cell itself, and a boundary
// never comes to lie inside itself.
void assign_explicit_parents(Work& work, const std::vector<DrawioCell>& cells) {
    c4::C4DiagramModel& model = work.result.model;
    for (const DrawioCell& cell : cells) {
        if (is_relationship(cell) || cell.parent.empty()) continue;
        const auto own = work.id_of_cell.find(cell.id);
        const auto parent = work.id_of_cell.find(cell.parent);
        // All ids exist by now, so a parent may come later in the list than its child. A parent
        // that has no model id leaves the cell at top level.
        if (own == work.id_of_cell.end() || parent == work.id_of_cell.end()) continue;
        const std::string& parent_id = parent->second;
        if (!work.boundary_ids.contains(parent_id) || parent_id == own->second) continue;
        if (is_boundary(cell)) {
            c4::C4Boundary* boundary = model.find_boundary_mut(own->second);
            if (boundary == nullptr) continue;
            // Walks up from the proposed parent. If A already lies in B and B now asks for A, the
            // walk goes A, B and meets B itself, so the link is refused and B keeps its current
            // parent. List order thus decides which of two conflicting links stands.
            if (is_within(model, parent_id, own->second)) {
                work.result.warnings.push_back("Boundary '" + own->second + "' cannot lie inside '" + parent_id +
                                               "', which lies inside it");
                continue;
            }
            boundary->parent = parent_id;
        } else if (c4::C4Element* element = model.find_element_mut(own->second)) {
            element->parent = parent_id;
        }
    }
}

// Places elements that name no parent into a boundary that encloses their centre. Boundaries are
// not nested this way, and an element whose cell names a parent is passed over even if that parent
// was not resolved.
void assign_parents_by_geometry(Work& work, const std::vector<DrawioCell>& cells) {
    for (const DrawioCell& boundary : cells) {
        // Written as a negated test so that a NaN size is rejected along with zero and negative
        // ones.
        if (!is_boundary(boundary) || !(boundary.width > 0.0f && boundary.height > 0.0f)) continue;
        const auto boundary_id = work.id_of_cell.find(boundary.id);
        if (boundary_id == work.id_of_cell.end()) continue;
        for (const DrawioCell& cell : cells) {
            if (!is_element(cell) || !cell.parent.empty() || !(cell.width > 0.0f && cell.height > 0.0f)) continue;
            const float cx = cell.x + cell.width * 0.5f;
            const float cy = cell.y + cell.height * 0.5f;
            // Only the centre counts, borders included: an element at x 80 with width 30 has its
            // centre at 95 and fits a boundary spanning 0 to 100, though its right edge reaches
            // 110.
            if (!(boundary.x <= cx && cx <= boundary.x + boundary.width && boundary.y <= cy &&
                  cy <= boundary.y + boundary.height)) {
                continue;
            }
            const auto own = work.id_of_cell.find(cell.id);
            if (own == work.id_of_cell.end()) continue;
            for (c4::C4Element& element : work.result.model.elements) {
                // The empty-parent test makes the first enclosing boundary in list order win when
                // several overlap.
                if (element.alias == own->second && element.parent.empty()) {
                    element.parent = boundary_id->second;
                    break;
                }
            }
        }
    }
}

void record_centres(Work& work, const std::vector<DrawioCell>& cells) {
    for (const DrawioCell& cell : cells) {
        // One positive dimension is enough here, unlike in the geometry pass. Boundaries get
        // centres too, so edges that end on them can have a direction.
        if (is_relationship(cell) || !(cell.width > 0.0f || cell.height > 0.0f)) continue;
        work.centres.insert_or_assign(cell.id,
                                      std::pair{cell.x + cell.width * 0.5f, cell.y + cell.height * 0.5f});
    }
}

// The axis with the larger distance decides, and y grows downwards. From (0, 0) to (40, 100) gives
// Down, to (100, 40) gives Right; equal distances count as horizontal. An end without a recorded
// centre gives None.
C4LayoutDirection direction_between(const Work& work, const DrawioCell& cell) {
    const auto source = work.centres.find(cell.source);
    const auto target = work.centres.find(cell.target);
    if (source == work.centres.end() || target == work.centres.end()) return C4LayoutDirection::None;
    const float dx = target->second.first - source->second.first;
    const float dy = target->second.second - source->second.second;
    if (std::fabs(dy) > std::fabs(dx)) return dy > 0.0f ? C4LayoutDirection::Down : C4LayoutDirection::Up;
    // Reached when the vertical distance does not dominate, so a dx of 0.1 or less means the
    // centres nearly coincide and no direction is given.
    if (std::fabs(dx) > 0.1f) return dx > 0.0f ? C4LayoutDirection::Right : C4LayoutDirection::Left;
    return C4LayoutDirection::None;
}

void add_relationships(Work& work, const std::vector<DrawioCell>& cells) {
    for (const DrawioCell& cell : cells) {
        if (!is_relationship(cell)) continue;
        const auto source = work.id_of_cell.find(cell.source);
        const auto target = work.id_of_cell.find(cell.target);
        // An edge needs both ends in the model; otherwise it is dropped with a warning and the
        // import goes on.
        if (source == work.id_of_cell.end() || target == work.id_of_cell.end()) {
            work.result.warnings.push_back("Edge references unknown element (source=" + cell.source +
                                           ", target=" + cell.target + ")");
            continue;
        }
        c4::C4Relationship relationship;
        relationship.from = source->second;
        relationship.to = target->second;
        const std::string_view description = cell.description;
        // The first semicolon splits label from technology, and the spaces next to it are trimmed:
        // "Uses ; JSON; HTTP" gives the label "Uses" and the technology "JSON; HTTP".
        const std::size_t semicolon = description.find(';');
        if (semicolon == std::string_view::npos) {
            relationship.label = cell.description;
        } else {
            std::string_view label = description.substr(0, semicolon);
            while (label.ends_with(' ')) label.remove_suffix(1);
            std::string_view technology = description.substr(semicolon + 1);
            while (technology.starts_with(' ')) technology.remove_prefix(1);
            relationship.label = std::string(label);
            relationship.techn = std::string(technology);
        }
        // Technology from the description takes precedence; the cell's own field is used when
        // there was no semicolon or only spaces after it.
        if (relationship.techn.empty()) relationship.techn = cell.technology;
        relationship.direction = direction_between(work, cell);
        work.result.model.relationships.push_back(std::move(relationship));
    }
}

// The most detailed element sets the level: one component is enough to return at once, while a
// container is only remembered because a component may still follow. Boundaries are ignored, and a
// model without elements is a context diagram.
c4::C4Level level_of(const c4::C4DiagramModel& model) {
    bool container = false;
    for (const c4::C4Element& element : model.elements) {
        if (is_component_kind(element.kind)) return c4::C4Level::component;
        container = container || is_container_kind(element.kind);
    }
    return container ? c4::C4Level::container : c4::C4Level::context;
}

}  // namespace

C4ImportResult build_c4_model(const std::vector<DrawioCell>& cells) {
    Work work;
    add_elements_and_boundaries(work, cells);
    assign_explicit_parents(work, cells);
    assign_parents_by_geometry(work, cells);
    record_centres(work, cells);
    add_relationships(work, cells);
    work.result.c4_kind = level_of(work.result.model);
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return and would be copied.
    return std::move(work.result);
}

}  // namespace diagram::drawio
