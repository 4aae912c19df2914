#pragma once

// The built-in C4 placement: elements in rows inside their boundary,
// boundaries laid out bottom-up, the top level in three row blocks whose
// gaps make room for relationship labels. Works on tables that already hold
// every measured size.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/c4/c4_model.hpp"
#include "diagram/layout/c4_layout_tables.hpp"

namespace diagram::layout::c4 {

using diagram::c4::C4Boundary;
using diagram::c4::C4DiagramModel;
using diagram::c4::C4Element;
using diagram::c4::C4LayoutConfig;
using diagram::c4::C4RelationshipLabel;

// Children by the alias of the boundary that holds them; "" is the top
// level. An item whose parent names no boundary, or whose parent chain
// runs in a circle, is kept at the top level so that it is still placed.
struct C4ChildrenIndex {
    std::unordered_map<std::string, std::vector<const C4Element*>> elements_by_parent;
    std::unordered_map<std::string, std::vector<const C4Boundary*>> boundaries_by_parent;
    // The key each model element and boundary is listed under, model order.
    std::vector<std::string> element_parents;
    std::vector<std::string> boundary_parents;

    const std::vector<const C4Element*>& elements_of(std::string_view alias) const;
    const std::vector<const C4Boundary*>& boundaries_of(std::string_view alias) const;

    // Moves the direct children of the boundary by the offset.
    void translate_children(std::string_view alias, C4PlacementTables& tables, glm::vec2 offset) const;
    // Moves the boundary and everything inside it; child positions, relative
    // to their parent until now, become absolute.
    void translate_subtree(std::string_view alias, glm::vec2 offset, C4PlacementTables& tables) const;
};

C4ChildrenIndex build_children_index(const C4DiagramModel& model);

struct C4ChildLists {
    std::vector<const C4Element*> persons;
    std::vector<const C4Element*> other_elements;
    std::vector<const C4Boundary*> child_boundaries;
};

C4ChildLists child_lists(const C4ChildrenIndex& index, std::string_view alias);

struct C4RowItem {
    std::string alias;
    glm::vec2 size{0.0f, 0.0f};
    bool is_boundary = false;
};

// Row items of the elements, sized by their measured boxes.
std::vector<C4RowItem> measured_row_items(std::span<const C4Element* const> elements,
                                          const C4PlacementTables& tables);

// Places the items left to right, shapes_in_row per row (one when single
// column), each row top-aligned; gaps[i] follows column i, shape_gap_x where
// none is given. Returns the block's width and height.
glm::vec2 place_in_rows(std::span<const C4RowItem> items, glm::vec2 origin, const C4LayoutConfig& config,
                        bool single_column, C4PlacementTables& tables, std::span<const float> gaps);

// Stacks groups of row items, one row gap apart, inside one boundary.
struct C4StackCursor {
    glm::vec2* cursor = nullptr;
    const C4LayoutConfig* config = nullptr;
    C4PlacementTables* tables = nullptr;
    const float* gap = nullptr;
    float* widest = nullptr;

    void place_group(std::span<const C4RowItem> items, bool single_column) const;
};

// Lays the boundary out with its children, relative to its own corner, and
// returns its size.
glm::vec2 layout_boundary(const C4DiagramModel& model, const C4Boundary& boundary, const C4LayoutConfig& config,
                          C4PlacementTables& tables, const C4ChildrenIndex& index);

struct C4RowGaps {
    std::vector<float> person_column_gaps;
    std::vector<float> element_column_gaps;
    float person_element_gap = 0.0f;
};

// The boxes of the top-level persons and elements placed in rows, no gaps
// widened.
C4PlacementTables trial_top_rows(std::span<const C4RowItem> persons, std::span<const C4RowItem> elements,
                                 const C4LayoutConfig& config, const C4PlacementTables& tables);
// Alias to rank by x (ties by alias) over the elements that have a box.
std::unordered_map<std::string, int> rank_by_x(const C4PlacementTables& tables,
                                               std::span<const C4Element* const> elements);
C4RowGaps label_aware_gaps(const C4DiagramModel& model, const C4LayoutConfig& config,
                           std::span<const C4RelationshipLabel> labels, const C4PlacementTables& trial,
                           std::span<const C4Element* const> persons, std::span<const C4Element* const> elements);

// Places the whole diagram into the measured tables, absolute positions,
// notes last. Returns the height of the rows.
float place_measured_c4_rows(C4PlacementTables& tables, const C4DiagramModel& model, const C4LayoutConfig& config,
                    std::span<const C4RelationshipLabel> labels);

// Sizes every top-level boundary with its contents (positions relative to
// their boundary) and places nothing at the top level.
void size_boundaries_for_engine(C4PlacementTables& tables, const C4DiagramModel& model,
                                const C4LayoutConfig& config);

}  // namespace diagram::layout::c4
