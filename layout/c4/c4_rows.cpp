/*
 * Places a C4 diagram in rows without an engine: persons first, other elements below them,
 * boundaries last. build_children_index settles who belongs to whom, layout_boundary sizes each
 * boundary from the inside out, and place_measured_c4_rows arranges the top level and then shifts
 * the contents. Until that shift, boxes inside a boundary are relative to its top left corner;
 * translate_subtree makes them absolute. Items must have been measured into the tables beforehand.
 * The engine path uses only the sizing, through size_boundaries_for_engine.
 */
#include "layout/c4/c4_rows.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "diagram/text/c4_kind_groups.hpp"
#include "layout/c4/c4_notes.hpp"

namespace diagram::layout::c4 {

namespace {

using structure::C4BoundaryKind;

// The index accessors return references, so a parent without children needs lasting empty lists to
// refer to.
const std::vector<const C4Element*> kNoElements;
const std::vector<const C4Boundary*> kNoBoundaries;

// The parent of the first boundary of each alias.
std::unordered_map<std::string, std::string> first_parents(const C4DiagramModel& model) {
    std::unordered_map<std::string, std::string> parents;
    for (const C4Boundary& b : model.boundaries) parents.try_emplace(b.alias, b.parent);
    return parents;
}

// The boundary's parent, or "" when it names no boundary or leads back to
// the boundary itself. Parents already settled are read from settled.
std::string boundary_key(const C4Boundary& boundary, const std::unordered_map<std::string, std::string>& settled) {
    // A parent that is missing, unknown or the boundary itself puts the boundary at the top level.
    if (boundary.parent.empty() || boundary.parent == boundary.alias) return {};
    if (!settled.contains(boundary.parent)) return {};
    std::unordered_set<std::string_view> seen{boundary.alias};
    std::string_view at = boundary.parent;
    while (!at.empty()) {
        if (!seen.insert(at).second) {
            // A circle: one through this boundary makes it a top-level one;
            // another one is broken where it starts.
            return at == boundary.alias ? std::string{} : boundary.parent;
        }
        const auto up = settled.find(std::string(at));
        if (up == settled.end()) break;
        at = up->second;
    }
    return boundary.parent;
}

bool is_single_column_kind(C4BoundaryKind kind) noexcept {
    return kind == C4BoundaryKind::System || kind == C4BoundaryKind::Generic;
}

// Guards the recursion over boundary aliases: an alias is not entered again
// while it is being laid out or moved.
class AliasStack {
public:
    // Returns false when the alias is already open. The caller must then not call leave, or it
    // would close the outer entry.
    bool enter(std::string_view alias) { return open_.insert(std::string(alias)).second; }
    void leave(std::string_view alias) { open_.erase(std::string(alias)); }

private:
    std::unordered_set<std::string> open_;
};

glm::vec2 layout_boundary_guarded(const C4DiagramModel& model, const C4Boundary& boundary,
                                  const C4LayoutConfig& config, C4PlacementTables& tables,
                                  const C4ChildrenIndex& index, AliasStack& stack);

// The offset is the absolute position of the boundary, whose own box must have been set to 0,0 by
// the caller. With a boundary at 100,50, a child boundary at 20,40 inside it and an element at
// 10,30 inside the child, the child ends at 120,90 and the element at 130,120.
void translate_subtree_guarded(const C4ChildrenIndex& index, std::string_view alias, glm::vec2 offset,
                               C4PlacementTables& tables, AliasStack& stack) {
    ui2::Rect& box = tables.boundaries[std::string(alias)].box;
    box.x += offset.x;
    box.y += offset.y;
    // An alias that is already open has its box moved but its contents are left alone, as the
    // outer call is moving them.
    if (!stack.enter(alias)) return;
    for (const C4Element* e : index.elements_of(alias)) {
        ui2::Rect& b = tables.elements[e->alias].box;
        b.x += offset.x;
        b.y += offset.y;
    }
    for (const C4Boundary* child : index.boundaries_of(alias)) {
        ui2::Rect& b = tables.boundaries.at(child->alias).box;
        // The child's position is kept and its box cleared, because the recursive call adds the
        // sum of both offsets to the box. Without the clearing its own position would count twice.
        const glm::vec2 at{b.x, b.y};
        b.x = 0.0f;
        b.y = 0.0f;
        translate_subtree_guarded(index, child->alias, offset + at, tables, stack);
    }
    stack.leave(alias);
}

// Lays out the children first, then the boundary around them, and returns its size. Its box is
// left at 0,0 and its direct children relative to that corner; whoever places the boundary sets
// the position.
glm::vec2 layout_boundary_guarded(const C4DiagramModel& model, const C4Boundary& boundary,
                                  const C4LayoutConfig& config, C4PlacementTables& tables,
                                  const C4ChildrenIndex& index, AliasStack& stack) {
    C4BoundaryPlacement& entry = tables.boundaries[boundary.alias];
    const C4ChildLists children = child_lists(index, boundary.alias);
    if (model.notation == diagram::c4::C4Notation::PlantUml && children.persons.empty() &&
        children.other_elements.empty() && children.child_boundaries.empty()) {
        // Sized when measured.
        entry.box.x = 0.0f;
        entry.box.y = 0.0f;
        return {entry.box.width, entry.box.height};
    }
    const float header_height = entry.header.header_height;
    const float header_min_width = entry.header.min_width;

    const float pad = config.boundary_padding;
    // Content starts below the header, separated by the content gap or, if that is not positive,
    // by the padding. A header 40 high with no content gap and a padding of 20 gives a top of 60.
    const float top = (config.boundary_content_gap > 0.0f ? config.boundary_content_gap : pad) + header_height;
    const float gap = config.row_gap;
    // Only the boundary's direct elements are counted. Child boundaries neither count towards the
    // limit nor follow the single column.
    const bool single_column = children.persons.size() + children.other_elements.size() <= 3 &&
                               is_single_column_kind(boundary.kind);

    std::vector<C4RowItem> boundary_items;
    // Child boundaries must have their sizes before any row is placed. If the alias is already
    // open, it is laid out here without them.
    if (stack.enter(boundary.alias)) {
        for (const C4Boundary* child : children.child_boundaries) {
            if (child->alias == boundary.alias) continue;
            const glm::vec2 size = layout_boundary_guarded(model, *child, config, tables, index, stack);
            boundary_items.push_back({child->alias, size, true});
        }
        stack.leave(boundary.alias);
    }
    const std::vector<C4RowItem> persons = measured_row_items(children.persons, tables);
    const std::vector<C4RowItem> others = measured_row_items(children.other_elements, tables);

    glm::vec2 cursor{pad, top};
    float widest = 0.0f;
    // The three groups share one cursor, so each starts below the one before, and widest collects
    // the largest width among them.
    const C4StackCursor stacker{&cursor, &config, &tables, &gap, &widest};
    stacker.place_group(persons, single_column);
    stacker.place_group(others, single_column);
    stacker.place_group(boundary_items, false);

    // place_group leaves one gap after each group, so the last gap is taken off again. If nothing
    // was placed, the cursor still stands at top and the content height is 0.
    const float content_bottom = cursor.y > top ? cursor.y - gap : top;
    const float content_height = std::max(content_bottom - top, 0.0f);
    float box_width = widest + 2.0f * pad;
    float origin_x = 0.0f;
    // A header wider than the content widens the box and centres the content under it. With a
    // header of 200 and a box of 160, origin_x is -20 and the children move right by 20.
    if (header_min_width > box_width) {
        origin_x = -(header_min_width - box_width) / 2.0f;
        box_width = header_min_width;
    }
    // Moving the direct children is enough: what lies inside a child boundary is still relative to
    // that child and follows it later.
    if (origin_x != 0.0f) index.translate_children(boundary.alias, tables, {-origin_x, 0.0f});

    // The configured minimum applies to the width between the paddings. Where it decides the
    // width, the extra space is added on the right.
    const glm::vec2 size{std::max(box_width, 2.0f * pad + config.min_width), top + content_height + pad};
    C4BoundaryPlacement& placed = tables.boundaries[boundary.alias];
    placed.box = {0.0f, 0.0f, size.x, size.y};
    return size;
}

// Equal x values are ordered by alias, because std::sort does not keep the input order of equal
// items and the ranks would otherwise not be settled.
bool alias_less(const std::pair<float, std::string>& a, const std::pair<float, std::string>& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second < b.second;
}

glm::vec2 box_centre(const ui2::Rect& box) noexcept {
    return {box.x + 0.5f * box.width, box.y + 0.5f * box.height};
}

// Widens the gap to the right of whichever end ranks further left: for ranks 0 and 2 that is gap
// 0. Nothing happens unless both ends have a rank in this group.
void widen_column_gap(std::vector<float>& gaps, const std::unordered_map<std::string, int>& ranks,
                      std::size_t count, const std::string& a, const std::string& b, float width) {
    const auto ra = ranks.find(a);
    const auto rb = ranks.find(b);
    if (ra == ranks.end() || rb == ranks.end()) return;
    const int k = std::min(ra->second, rb->second);
    // There is one gap fewer than there are items, so the last rank has none to its right. A
    // relationship from the last item to itself ends here.
    if (k < 0 || static_cast<std::size_t>(k) + 1 >= count) return;
    gaps[static_cast<std::size_t>(k)] = std::max(width, gaps[static_cast<std::size_t>(k)]);
}

}  // namespace

const std::vector<const C4Element*>& C4ChildrenIndex::elements_of(std::string_view alias) const {
    const auto it = elements_by_parent.find(std::string(alias));
    return it == elements_by_parent.end() ? kNoElements : it->second;
}

const std::vector<const C4Boundary*>& C4ChildrenIndex::boundaries_of(std::string_view alias) const {
    const auto it = boundaries_by_parent.find(std::string(alias));
    return it == boundaries_by_parent.end() ? kNoBoundaries : it->second;
}

// Moves direct children only, for use while deeper boxes are still relative. translate_subtree is
// the one that goes down through all levels.
void C4ChildrenIndex::translate_children(std::string_view alias, C4PlacementTables& tables,
                                         glm::vec2 offset) const {
    for (const C4Element* e : elements_of(alias)) {
        ui2::Rect& b = tables.elements[e->alias].box;
        b.x += offset.x;
        b.y += offset.y;
    }
    for (const C4Boundary* child : boundaries_of(alias)) {
        ui2::Rect& b = tables.boundaries[child->alias].box;
        b.x += offset.x;
        b.y += offset.y;
    }
}

void C4ChildrenIndex::translate_subtree(std::string_view alias, glm::vec2 offset, C4PlacementTables& tables) const {
    AliasStack stack;
    translate_subtree_guarded(*this, alias, offset, tables, stack);
}

// The index keeps pointers into the model's lists, so the model must outlive it and those lists
// must not change meanwhile. Children keep model order, and top-level items are listed under the
// empty alias.
C4ChildrenIndex build_children_index(const C4DiagramModel& model) {
    C4ChildrenIndex index;
    // Settle boundary parents in model order; each one sees those before it.
    std::unordered_map<std::string, std::string> settled = first_parents(model);
    std::unordered_set<std::string_view> seen;
    index.boundary_parents.reserve(model.boundaries.size());
    for (const C4Boundary& b : model.boundaries) {
        std::string key = boundary_key(b, settled);
        // Only the first boundary of an alias updates settled, in line with first_parents. A later
        // duplicate gets a parent entry of its own but does not alter the chain others walk.
        if (seen.insert(b.alias).second) settled[b.alias] = key;
        index.boundary_parents.push_back(std::move(key));
    }
    for (std::size_t i = 0; i < model.boundaries.size(); ++i)
        index.boundaries_by_parent[index.boundary_parents[i]].push_back(&model.boundaries[i]);

    index.element_parents.reserve(model.elements.size());
    for (const C4Element& e : model.elements) {
        // An element whose parent is no boundary's alias moves to the top level, so it is still
        // placed.
        std::string key = settled.contains(e.parent) ? e.parent : std::string{};
        index.elements_by_parent[key].push_back(&e);
        index.element_parents.push_back(std::move(key));
    }
    return index;
}

// Splits elements into persons and others because they are placed as separate groups, persons
// above. Model order is kept within each list.
C4ChildLists child_lists(const C4ChildrenIndex& index, std::string_view alias) {
    C4ChildLists lists;
    for (const C4Element* e : index.elements_of(alias)) {
        (is_person_kind(e->kind) ? lists.persons : lists.other_elements).push_back(e);
    }
    lists.child_boundaries = index.boundaries_of(alias);
    return lists;
}

// Reads sizes with at(), so it throws for an element that was not measured.
std::vector<C4RowItem> measured_row_items(std::span<const C4Element* const> elements,
                                          const C4PlacementTables& tables) {
    std::vector<C4RowItem> items;
    items.reserve(elements.size());
    for (const C4Element* e : elements) {
        const ui2::Rect& box = tables.elements.at(e->alias).box;
        items.push_back({e->alias, {box.width, box.height}, false});
    }
    return items;
}

// Fills rows from left to right and returns the size covered, without a trailing gap. With two
// items per row, three items of 100 by 50, a column gap of 20 and a row gap of 10 from 0,0, the
// items land at 0,0, 120,0 and 0,60, and the size is 220 by 110.
glm::vec2 place_in_rows(std::span<const C4RowItem> items, glm::vec2 origin, const C4LayoutConfig& config,
                        bool single_column, C4PlacementTables& tables, std::span<const float> gaps) {
    if (items.empty()) return {0.0f, 0.0f};
    // A row count read from text may be 0 or less: one item per row then.
    const std::int32_t per_row = single_column ? 1 : std::max<std::int32_t>(config.shapes_in_row, 1);
    glm::vec2 position = origin;
    std::int32_t column = 0;
    float row_height = 0.0f;
    float row_top = origin.y;
    float right = origin.x;
    for (const C4RowItem& item : items) {
        if (column >= per_row) {
            // The next row starts below the tallest item of the row just finished.
            row_top = row_top + row_height + config.row_gap;
            position = {origin.x, row_top};
            row_height = 0.0f;
            column = 0;
        }
        if (item.is_boundary) {
            // A boundary keeps the size its own layout gave it, and only its position is set. Its
            // contents are not touched here and have to be moved afterwards.
            ui2::Rect& box = tables.boundaries[item.alias].box;
            box.x = position.x;
            box.y = position.y;
        } else {
            tables.elements[item.alias].box = {position.x, position.y, item.size.x, item.size.y};
        }
        row_height = std::max(item.size.y, row_height);
        const auto c = static_cast<std::size_t>(column);
        // The gaps are indexed by column, so each row uses the same ones. Columns beyond the list,
        // or an empty list, fall back to the configured gap.
        const float gap = c < gaps.size() ? gaps[c] : config.shape_gap_x;
        const float next_x = position.x + item.size.x + gap;
        // The gap is taken off again so that the width ends at the right edge of the widest row's
        // last item.
        right = std::max(next_x - gap, right);
        position.x = next_x;
        ++column;
    }
    return {right - origin.x, row_top - origin.y + row_height};
}

void C4StackCursor::place_group(std::span<const C4RowItem> items, bool single_column) const {
    // An empty group returns before the cursor moves, so it leaves no blank gap behind.
    if (items.empty()) return;
    const glm::vec2 size = place_in_rows(items, *cursor, *config, single_column, *tables, {});
    cursor->y = size.y + *gap + cursor->y;
    *widest = std::max(size.x, *widest);
}

glm::vec2 layout_boundary(const C4DiagramModel& model, const C4Boundary& boundary, const C4LayoutConfig& config,
                          C4PlacementTables& tables, const C4ChildrenIndex& index) {
    // Each call from outside starts with a fresh stack, as the guard is needed only within one
    // descent.
    AliasStack stack;
    return layout_boundary_guarded(model, boundary, config, tables, index, stack);
}

// Places the top-level persons and elements with the configured gaps, on a table of its own, so
// that label_aware_gaps can see how related items lie to each other before the real gaps are
// chosen.
C4PlacementTables trial_top_rows(std::span<const C4RowItem> persons, std::span<const C4RowItem> elements,
                                 const C4LayoutConfig& config, const C4PlacementTables& tables) {
    // Only the boxes of the placed items are read from a trial; the texts
    // of the measured entries are not copied.
    C4PlacementTables trial;
    trial.elements.reserve(persons.size() + elements.size());
    for (const auto* items : {&persons, &elements}) {
        for (const C4RowItem& item : *items) {
            if (const auto it = tables.elements.find(item.alias); it != tables.elements.end())
                trial.elements[item.alias].box = it->second.box;
        }
    }
    glm::vec2 cursor{0.0f, 0.0f};
    if (!persons.empty()) {
        const glm::vec2 size = place_in_rows(persons, cursor, config, false, trial, {});
        cursor.y = size.y + config.row_gap;
    }
    if (!elements.empty()) place_in_rows(elements, cursor, config, false, trial, {});
    return trial;
}

// Numbers the elements from 0 by the x of their boxes, leaving out those the table does not hold.
std::unordered_map<std::string, int> rank_by_x(const C4PlacementTables& tables,
                                               std::span<const C4Element* const> elements) {
    std::vector<std::pair<float, std::string>> order;
    order.reserve(elements.size());
    for (const C4Element* e : elements) {
        const auto it = tables.elements.find(e->alias);
        if (it != tables.elements.end()) order.emplace_back(it->second.box.x, e->alias);
    }
    std::sort(order.begin(), order.end(), alias_less);
    std::unordered_map<std::string, int> ranks;
    for (std::size_t i = 0; i < order.size(); ++i) ranks[order[i].second] = static_cast<int>(i);
    return ranks;
}

// Starts from the configured gaps and only enlarges them, so a label never makes a gap smaller.
// Relationships with an end inside a boundary are ignored, since only top-level rows are spaced
// here.
C4RowGaps label_aware_gaps(const C4DiagramModel& model, const C4LayoutConfig& config,
                           std::span<const C4RelationshipLabel> labels, const C4PlacementTables& trial,
                           std::span<const C4Element* const> persons, std::span<const C4Element* const> elements) {
    std::unordered_set<std::string_view> top_level;
    for (const C4Element* e : persons) top_level.insert(e->alias);
    for (const C4Element* e : elements) top_level.insert(e->alias);
    const auto rank_a = rank_by_x(trial, persons);
    const auto rank_b = rank_by_x(trial, elements);

    C4RowGaps gaps;
    gaps.person_column_gaps.assign(persons.empty() ? 0 : persons.size() - 1, config.shape_gap_x);
    gaps.element_column_gaps.assign(elements.empty() ? 0 : elements.size() - 1, config.shape_gap_x);
    gaps.person_element_gap = config.row_gap;

    // Labels and relationships are matched by index, so the shorter list sets the limit; with no
    // labels at all the configured gaps come back unchanged.
    const std::size_t count = std::min(labels.size(), model.relationships.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& rel = model.relationships[i];
        if (!top_level.contains(rel.from) || !top_level.contains(rel.to) || !(labels[i].width > 0.0f)) continue;
        const auto from = trial.elements.find(rel.from);
        const auto to = trial.elements.find(rel.to);
        if (from == trial.elements.end() || to == trial.elements.end()) continue;
        const glm::vec2 a = box_centre(from->second.box);
        const glm::vec2 b = box_centre(to->second.box);
        const float dx = std::fabs(b.x - a.x);
        const float dy = std::fabs(b.y - a.y);
        // Ends further apart sideways than vertically need room for the label's width between
        // columns. A label 90 wide then turns a column gap of 50 into 90. Both groups are tried,
        // and a group that lacks either end ignores the call.
        if (dx >= dy) {
            widen_column_gap(gaps.person_column_gaps, rank_a, persons.size(), rel.from, rel.to, labels[i].width);
            widen_column_gap(gaps.element_column_gaps, rank_b, elements.size(), rel.from, rel.to, labels[i].width);
        } else {
            // For a mostly vertical line the label's height counts, and only where it crosses from
            // persons to other elements, the one row gap adjusted here.
            const bool across = (rank_a.contains(rel.from) && rank_b.contains(rel.to)) ||
                                (rank_b.contains(rel.from) && rank_a.contains(rel.to));
            if (across) gaps.person_element_gap = std::max(labels[i].height, gaps.person_element_gap);
        }
    }
    return gaps;
}

// Returns the total height of the rows, without the notes. For persons 100 high, other elements 80
// high and gaps of 30, total goes from 130 to 240, and taking off the last gap leaves 210.
float place_measured_c4_rows(C4PlacementTables& tables, const C4DiagramModel& model, const C4LayoutConfig& config,
                    std::span<const C4RelationshipLabel> labels) {
    if (model.elements.empty() && model.boundaries.empty()) return 0.0f;
    const C4ChildrenIndex index = build_children_index(model);
    const C4ChildLists top = child_lists(index, "");

    std::vector<C4RowItem> boundary_items;
    boundary_items.reserve(top.child_boundaries.size());
    for (const C4Boundary* b : top.child_boundaries) {
        // Laying a boundary out yields its size, which the rows below need, and leaves its
        // contents relative to its corner.
        boundary_items.push_back({b->alias, layout_boundary(model, *b, config, tables, index), true});
    }
    const std::vector<C4RowItem> persons = measured_row_items(top.persons, tables);
    const std::vector<C4RowItem> others = measured_row_items(top.other_elements, tables);

    const C4RowGaps gaps = [&] {
        const C4PlacementTables trial = trial_top_rows(persons, others, config, tables);
        return label_aware_gaps(model, config, labels, trial, top.persons, top.other_elements);
    }();

    glm::vec2 cursor{0.0f, 0.0f};
    float total = 0.0f;
    if (!persons.empty()) {
        const glm::vec2 size = place_in_rows(persons, cursor, config, false, tables, gaps.person_column_gaps);
        // The gap below the persons may have grown for a label, but only if there are other
        // elements too. With persons alone it equals row_gap, so the subtraction at the end still
        // fits.
        total = size.y + gaps.person_element_gap;
        cursor.y = total;
    }
    if (!others.empty()) {
        const glm::vec2 size = place_in_rows(others, cursor, config, false, tables, gaps.element_column_gaps);
        total = size.y + total + config.row_gap;
        cursor.y = total;
    }
    if (!boundary_items.empty()) {
        // More boundaries than the threshold are stacked in one column: with a threshold of 3,
        // three share rows and four are stacked.
        const bool stacked = static_cast<std::int64_t>(boundary_items.size()) > config.stack_threshold;
        const glm::vec2 size = place_in_rows(boundary_items, cursor, config, stacked, tables, {});
        total = size.y + config.row_gap + total;
    }
    if (total > 0.0f) total -= config.row_gap;

    // Now that the top-level boundaries have positions, their contents are made absolute. Each box
    // is cleared first because translate_subtree adds the position back to it.
    for (const C4Boundary* b : top.child_boundaries) {
        ui2::Rect& box = tables.boundaries.at(b->alias).box;
        const glm::vec2 at{box.x, box.y};
        box.x = 0.0f;
        box.y = 0.0f;
        index.translate_subtree(b->alias, at, tables);
    }
    // Comes last because notes are placed around absolute element boxes and free ones go below the
    // total height.
    place_notes(tables, model, total);
    return total;
}

// Lays out the top-level boundaries, and through them the nested ones, for the sake of the sizes
// left in the tables. The returned sizes are not needed, and nothing is moved to absolute
// positions.
void size_boundaries_for_engine(C4PlacementTables& tables, const C4DiagramModel& model,
                                const C4LayoutConfig& config) {
    if (model.elements.empty() && model.boundaries.empty()) return;
    const C4ChildrenIndex index = build_children_index(model);
    for (const C4Boundary* b : index.boundaries_of("")) layout_boundary(model, *b, config, tables, index);
}

}  // namespace diagram::layout::c4
