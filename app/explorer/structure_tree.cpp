/*
 * Turns the active document's elements and relationships into a two-level tree of rows and shows
 * them in a tree view. The rows, the view, the folded keys and the pending requests all live in
 * the shared structure_tree state. A rebuild refills the rows, records what they were built from
 * and then makes a new view. Toggle, select and open requests wait in that state as flags with row
 * numbers until apply_structure_tree_requests consumes them. Row numbers are indexes into the
 * current rows, so they mean nothing after a rebuild; folding is therefore remembered by text key
 * instead.
 */
#include "app/explorer/structure_tree.hpp"

#include <algorithm>
#include <utility>

#include "app/app_state.hpp"
#include "app/edits/active_document.hpp"
#include "app/explorer/explorer_panel.hpp"
#include "app/shell/shell_colour.hpp"
#include "app/shell/structure_requests.hpp"
#include "model/canonical_document.hpp"
#include "ui2/containers/tree_view.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"

namespace app {

namespace {

constexpr glm::vec4 kRowHovered = rgb(42, 47, 57);
constexpr glm::vec4 kRowPressed = rgb(36, 40, 50);

ui2::Visual fill(glm::vec4 colour) { return ui2::Visual{ui2::VisualKind::Fill, {}, {1.0f, 1.0f}, colour}; }

// The id is the index the row is about to get, so it must be read before the push. Reordering or
// removing single rows would break the children lists, the requests and the view, which all use
// ids as subscripts.
std::int32_t add_row(StructureTreeState& state, StructureRow row) {
    row.id = static_cast<std::int32_t>(state.rows.size());
    state.rows.push_back(std::move(row));
    return state.rows.back().id;
}

// The sign is tested before the cast, so a negative row number is rejected as itself and not as a
// huge unsigned value.
bool in_range(const StructureTreeState& state, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < state.rows.size();
}

// The pointer goes into the rows vector and is good only until rows are next added or cleared.
const StructureRow* row_at(const StructureTreeState& state, int row) {
    return in_range(state, row) ? &state.rows[static_cast<std::size_t>(row)] : nullptr;
}

// Builds the button for one visible row; an id outside the current rows gives an empty builder.
ui2::ElementBuilder structure_row(AppState& app, const ui2::FlatNode& node) {
    const StructureRow* row = row_at(*app.structure_tree, node.id);
    if (row == nullptr) return {};
    ui2::ButtonTrait button;
    button.normal = fill({0.0f, 0.0f, 0.0f, 0.0f});
    button.hovered = fill(kRowHovered);
    button.pressed = fill(kRowPressed);
    // Headings get their own click handler and no double click, as they have no object to open. A
    // row with neither id still shows the hover and pressed fills but reacts to nothing.
    if (row->kind == kStructureHeadingKind) {
        button.on_click = make_structure_heading_click(app, node.id);
    } else if (!row->element_id.empty() || !row->relationship_id.empty()) {
        button.on_click = make_structure_row_click(app, node.id);
        button.on_double_click = make_structure_row_double_click(app, node.id);
    }
    ui2::ElementBuilder b;
    b.button(std::move(button));
    return b;
}

// What a select request selects; false for a row with neither id.
bool select_row_object(AppState& app, const StructureRow& row) {
    CanvasSelection& selection = app.canvas.selection;
    // The relationship id is tested first here, in open_row_properties and in structure_row_key,
    // so a row holding both ids would count as a relationship in all three.
    if (!row.relationship_id.empty()) {
        selection.select_edge(row.relationship_id);
        return true;
    }
    if (!row.element_id.empty()) {
        selection.select_node(row.element_id);
        return true;
    }
    return false;
}

// Queues the properties dialog by filling the pending edit. The object is looked up in the
// document first, so a row whose object is gone opens nothing.
void open_row_properties(AppState& app, const StructureRow& row, bool from_keyboard) {
    if (!app.canonical.document) return;
    const std::int32_t source = from_keyboard ? kOpenedFromKeyboard : kOpenedFromDoubleClick;
    const model::CanonicalDocument& document = *app.canonical.document;
    if (!row.relationship_id.empty()) {
        if (document.find_relationship(row.relationship_id) == nullptr) return;
        app.modals.canvas_edits.properties = PendingElementProps{row.relationship_id, true, source, {}, {}};
    } else if (!row.element_id.empty()) {
        if (document.find_element(row.element_id) == nullptr) return;
        app.modals.canvas_edits.properties = PendingElementProps{row.element_id, false, source, {}, {}};
    }
}

}  // namespace

// Names a row in a way that survives a rebuild, which row numbers do not. The prefix keeps kinds
// apart: an element and a relationship that both have the id "a" give "element:a" and
// "relationship:a". Headings are keyed by label, so changing a label also forgets its folded
// state.
std::string structure_row_key(const StructureRow& row) {
    if (row.kind == kStructureHeadingKind) return "heading:" + row.label;
    if (!row.relationship_id.empty()) return "relationship:" + row.relationship_id;
    return "element:" + row.element_id;
}

// Lays out each heading directly before its children. Two elements and one relationship give rows
// 0 to 4: heading 0 with children 1 and 2, heading 3 with child 4, and roots 0 and 3. Without a
// model or document, both lists are left empty.
void fill_structure_rows(const AppState& app, StructureTreeState& state) {
    state.rows.clear();
    state.roots.clear();
    if (!app.canonical.has_model || !app.canonical.document) return;
    const model::CanonicalDocument& document = *app.canonical.document;
    // A heading is added only when it will have children, so an empty document has no roots.
    if (!document.elements().empty()) {
        StructureRow heading;
        heading.label = "Elements";
        heading.kind = kStructureHeadingKind;
        const std::int32_t id = add_row(state, std::move(heading));
        state.roots.push_back(id);
        for (const model::Element& element : document.elements()) {
            StructureRow row;
            row.label = element.name.empty() ? element.id : element.name;
            row.kind = static_cast<std::uint8_t>(StructureRowKind::element);
            row.element_id = element.id;
            const std::int32_t child = add_row(state, std::move(row));
            // The heading is reached by index each time because add_row may reallocate the vector,
            // which would leave a reference to it dangling.
            state.rows[static_cast<std::size_t>(id)].children.push_back(child);
        }
    }
    if (!document.relationships().empty()) {
        StructureRow heading;
        heading.label = "Relationships";
        heading.kind = kStructureHeadingKind;
        const std::int32_t id = add_row(state, std::move(heading));
        state.roots.push_back(id);
        for (const model::Relationship& relationship : document.relationships()) {
            StructureRow row;
            // An unlabelled relationship is shown by its two ends, so that its row is not blank.
            row.label = !relationship.label.empty() ? relationship.label
                                                    : relationship.source + " \xE2\x86\x92 " + relationship.target;
            row.kind = static_cast<std::uint8_t>(StructureRowKind::relationship);
            row.relationship_id = relationship.id;
            const std::int32_t child = add_row(state, std::move(row));
            state.rows[static_cast<std::size_t>(id)].children.push_back(child);
        }
    }
}

void build_structure_panel(ui2::UIContext& ui, AppState& app, std::uint32_t container) {
    ui2::ElementBuilder list;
    list.name("structure_tree").width(ui2::Size::fill()).height(ui2::Size::flex(1.0f)).scroll(1);
    app.structure_tree->container = ui.create(std::move(list), container);
    // Only asks for the rebuild; the new container stays empty until rebuild_structure_tree runs.
    app.structure_tree->rebuild_requested = true;
}

void request_structure_rebuild(AppState& app) { app.structure_tree->rebuild_requested = true; }

// Compares the path, history revision and counts saved by the last rebuild with the present ones.
// The counts also catch a document that appears under the same path and revision, as when 0
// elements become 5. The rebuild_requested flag is a separate signal and is not looked at here.
bool structure_tree_is_stale(const AppState& app) {
    const StructureTreeState& state = *app.structure_tree;
    const std::size_t elements = app.canonical.document ? app.canonical.document->elements().size() : 0;
    const std::size_t relationships = app.canonical.document ? app.canonical.document->relationships().size() : 0;
    return state.document_path != app.active_path || state.built_history_revision != app.history.revision() ||
           state.built_elements != elements || state.built_relationships != relationships;
}

void rebuild_structure_tree(ui2::UIContext& ui, AppState& app) {
    StructureTreeState& state = *app.structure_tree;
    // Pending requests hold row numbers from the old rows, so they are dropped before new rows
    // take over those numbers.
    state.toggle_requested = false;
    state.select_requested = false;
    state.open_requested = false;
    state.open_from_keyboard = false;
    state.rebuild_requested = false;
    fill_structure_rows(app, state);
    // Saved before the early return below, so the tree does not stay stale just because there is
    // no container to draw in.
    state.document_path = app.active_path;
    state.built_history_revision = app.history.revision();
    state.built_elements = app.canonical.document ? app.canonical.document->elements().size() : 0;
    state.built_relationships = app.canonical.document ? app.canonical.document->relationships().size() : 0;
    // The old view is destroyed before the elements in its container are.
    state.tree.reset();
    // With no live container the rows are still filled but there is no view, which is why the
    // functions below test the tree pointer first.
    if (state.container == 0 || !ui.contains(state.container)) return;
    ui.destroy_children(state.container);

    ui2::TreeDataSource data;
    // The roots are copied into the callback, while the other callbacks read the live state
    // through app, which must outlive the view.
    data.roots = [roots = state.roots] { return roots; };
    // There is no range check here or in the label callback, so the view may ask only about ids
    // from the current rows.
    data.children = [&app](int row) { return app.structure_tree->rows[static_cast<std::size_t>(row)].children; };
    data.has_children = [&app](int row) { return structure_row_has_children(*app.structure_tree, row); };
    data.label = [&app](int row) { return app.structure_tree->rows[static_cast<std::size_t>(row)].label; };
    ui2::TreeViewConfig config;
    config.row_height = 24.0f;
    config.indent = 14.0f;
    config.twisty_cell = 0;
    state.tree = std::make_unique<ui2::TreeView>(ui, state.container, std::move(data), config,
                                                 make_structure_tree_callbacks(app));
    state.tree->set_row_template(make_structure_row_template(app));
    state.tree->set_row_builder([&app](const ui2::FlatNode& node) { return structure_row(app, node); });
    state.tree->set_row_binder([&ui, &app](const ui2::FlatNode& node, unsigned row) {
        const StructureRow* entry = row_at(*app.structure_tree, node.id);
        if (const ui2::ElementId label = nav_row_label(ui, row); label != 0) {
            // A row without an entry gets an empty label, so no earlier text stays in it.
            ui.set_label_text(label, entry != nullptr ? entry->label : std::string());
        }
    });

    // Rows start open unless the user folded them; keys of gone rows are dropped.
    std::set<std::string> kept;
    for (const StructureRow& row : state.rows) {
        if (row.children.empty()) continue;
        std::string key = structure_row_key(row);
        if (state.collapsed_keys.contains(key)) {
            kept.insert(std::move(key));
        } else {
            state.tree->expand(row.id);
        }
    }
    // Only keys met in this pass survive. If "heading:Relationships" was folded and the last
    // relationship is removed, its key is dropped, and the heading starts open when relationships
    // return.
    state.collapsed_keys = std::move(kept);
}

// Takes each request out of the state before any check, so one that cannot be carried out is
// discarded and does not fire on a later call. The order is toggle, select, open.
void apply_structure_tree_requests(AppState& app) {
    StructureTreeState& state = *app.structure_tree;
    const int toggle_row = state.toggle_row;
    const int select_row = state.select_row;
    const int open_row = state.open_row;
    const bool toggle = std::exchange(state.toggle_requested, false);
    const bool select = std::exchange(state.select_requested, false);
    const bool open = std::exchange(state.open_requested, false);
    const bool from_keyboard = std::exchange(state.open_from_keyboard, false);
    // Row numbers cannot be trusted to match the document while a rebuild is due or another
    // document is active.
    if (!state.tree || state.rebuild_requested || state.document_path != app.active_path) return;

    if (toggle && in_range(state, toggle_row) && !state.rows[static_cast<std::size_t>(toggle_row)].children.empty()) {
        state.tree->toggle(toggle_row);
        std::string key = structure_row_key(state.rows[static_cast<std::size_t>(toggle_row)]);
        // Read after the toggle, so the stored key follows the state the view really ended up in.
        if (state.tree->is_expanded(toggle_row)) {
            state.collapsed_keys.erase(key);
        } else {
            state.collapsed_keys.insert(std::move(key));
        }
    }
    if (select && in_range(state, select_row)) select_row_object(app, state.rows[static_cast<std::size_t>(select_row)]);
    // A read-only document blocks opening properties, but toggling and selecting still work.
    if (open && in_range(state, open_row) && !is_active_document_read_only(app)) {
        const StructureRow& row = state.rows[static_cast<std::size_t>(open_row)];
        // Opening also selects the object, and a heading stops here because it has no id to
        // select.
        if (select_row_object(app, row)) open_row_properties(app, row, from_keyboard);
    }
}

// Scrolls to and marks the row of the selected object. A selected edge takes precedence over
// nodes, and an empty id means there is nothing to reveal.
void reveal_canvas_selection_in_structure(AppState& app) {
    StructureTreeState& state = *app.structure_tree;
    if (!state.tree) return;
    const CanvasSelection& selection = app.canvas.selection;
    const std::string target = selection.edge ? *selection.edge : selection.single_id();
    if (target.empty()) return;
    const bool edge = selection.edge.has_value();
    for (const StructureRow& row : state.rows) {
        // Only the id field of the selected kind is compared, so an element sharing a
        // relationship's id is not picked by mistake. Headings cannot match, because their ids are
        // empty and the target is not.
        if ((edge ? row.relationship_id : row.element_id) == target) {
            state.tree->scroll_to_node(row.id);
            state.tree->select(row.id);
            return;
        }
    }
}

void update_structure_tree(AppState& app, float dt) {
    if (app.structure_tree->tree) app.structure_tree->tree->update(dt);
}

}  // namespace app
