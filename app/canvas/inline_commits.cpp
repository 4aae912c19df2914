/*
 * Turns the text of the inline editor into edits of model elements and relationships. For nodes,
 * commit_node_inline_edit picks the commit by the mode of the edit, while edge labels and link
 * notes have commits of their own. The target is read from the shared inline edit state, node_key
 * for nodes and target_key for relationships, so that state has to be filled before a commit runs.
 * Most commits hand a small function that changes the element to an edit helper; the class note
 * commit builds its own command.
 */
#include <memory>
#include <string>
#include <string_view>

#include "app/canvas/inline_edit.hpp"
#include "app/canvas/link_notes.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/edits/canvas_edits.hpp"
#include "app/edits/node_identity.hpp"
#include "app/views/part_ids.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "model/command/element_commands.hpp"

// The commits of the inline editor. Each leaves the comparison with what the
// model holds to the edit road, which applies nothing for an unchanged text.

namespace app {

namespace {

constexpr std::string_view kImportName = "import_name";

// Bytes from 0x80 up belong to multi-byte UTF-8 characters, so letters outside ASCII pass without
// being decoded.
bool is_name_start(unsigned char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

// A letter, "_" or a byte from 0x80 up, then those or digits.
bool is_plain_identifier(std::string_view text) noexcept {
    // The cast matters where char is signed: a byte from 0x80 up would be negative and fail the
    // range test. "api_2" passes; "2api" and "my api" do not.
    if (text.empty() || !is_name_start(static_cast<unsigned char>(text.front()))) return false;
    for (const char c : text.substr(1)) {
        const auto byte = static_cast<unsigned char>(c);
        if (!is_name_start(byte) && !(byte >= '0' && byte <= '9')) return false;
    }
    return true;
}

// An ER entity is written under its name; a PlantUML component written
// under a quoted name keeps being written under it.
void rename_element(model::Element& element, const std::string& text, bool er, bool component) {
    if (er) {
        element.name = text;
        model::insert_or_assign_property(element.properties, kImportName, text);
        return;
    }
    // The import name follows when it equals the old name and that name is no plain identifier, as
    // with "My API". A component imported as "api" keeps that import name and changes just its
    // shown name. The test needs the old name, so it comes before the assignment below.
    if (component && model::find_property(element.properties, kImportName) == element.name &&
        !is_plain_identifier(element.name)) {
        model::insert_or_assign_property(element.properties, kImportName, text);
    }
    element.name = text;
}

// A class written under a qualified name keeps its qualifier.
void rename_class(model::Element& element, const std::string& text) {
    std::string import = model::property_value(element.properties, kImportName);
    // "shop.Order" with the name "Order" renamed to "Invoice" becomes "shop.Invoice". An empty
    // name is excluded because every string ends with it; then, or when the import name ends
    // differently, the new text replaces the whole import name.
    if (!element.name.empty() && import.ends_with(element.name)) {
        import.replace(import.size() - element.name.size(), element.name.size(), text);
    } else {
        import = text;
    }
    model::insert_or_assign_property(element.properties, kImportName, import);
    element.name = text;
}

// Group titles of a mixed view name their group element.
void edit_edited_node(AppState& app, ui2::UIContext& ui, const model::command::ElementEdit& edit) {
    const std::string& key = app.canvas.inline_edit.node_key;
    // An empty group id means the key does not name a group title, so it is edited as a node.
    if (const std::string group = group_id_from_key(key); !group.empty()) {
        edit_element(app, &ui, group, edit);
        return;
    }
    edit_node_element(app, &ui, key, edit);
}

}  // namespace

void apply_rename_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text) {
    // While the field is empty the element keeps the last name that was applied.
    if (text.empty()) return;
    const bool er = std::holds_alternative<ErState>(app.diagram_state);
    const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state);
    const bool component = family != nullptr && family->subtype == FlowchartSubtype::plantuml_component;
    edit_edited_node(app, ui, [&](model::Element& element) { rename_element(element, text, er, component); });
}

void apply_class_rename_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text) {
    if (text.empty()) return;
    edit_edited_node(app, ui, [&](model::Element& element) { rename_class(element, text); });
}

// An empty text is let through here, unlike in the renames, because it removes the description.
void apply_state_description_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text) {
    edit_edited_node(app, ui, [&](model::Element& element) { set_state_description(element, text); });
}

void apply_edge_rename_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text) {
    // Without a relationship there is nothing to edit; an empty label text, however, is applied.
    const std::string& relationship = app.canvas.inline_edit.target_key;
    if (relationship.empty()) return;
    edit_relationship(app, &ui, relationship, [&](model::Relationship& edited) { edited.label = text; });
}

void apply_link_note_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text) {
    const std::string& relationship = app.canvas.inline_edit.target_key;
    if (!relationship.empty()) apply_link_note_text(app, &ui, relationship, text);
}

void apply_class_note_if_changed(AppState& app, ui2::UIContext& ui, const std::string& text) {
    const std::string& key = app.canvas.inline_edit.node_key;
    if (!app.canonical.has_model || !app.canonical.document || !diagram::classdiag::is_note_node_id(key)) return;
    // The element id is what follows the note prefix in the node key.
    const std::string id = key.substr(diagram::classdiag::kNoteNodePrefix.size());
    const model::Element* element = app.canonical.document->find_element(id);
    // The comparison is made here because the command below is built directly, without an edit
    // helper.
    if (element == nullptr || element->name == text) return;
    model::Element after = *element;
    after.name = text;
    apply_canonical_change(app, &ui, std::make_unique<model::command::UpdateElementCommand>(id, *element, std::move(after)));
}

void commit_node_inline_edit(AppState& app, ui2::UIContext& ui, const std::string& text) {
    switch (app.canvas.inline_edit.mode) {
        case InlineEditMode::class_name: apply_class_rename_if_changed(app, ui, text); return;
        case InlineEditMode::class_note: apply_class_note_if_changed(app, ui, text); return;
        case InlineEditMode::gantt_task: return;  // renamed when the editor closes
        case InlineEditMode::state_description: apply_state_description_if_changed(app, ui, text); return;
        default: apply_rename_if_changed(app, ui, text); return;
    }
}

void set_state_description(model::Element& element, std::string_view text) {
    // An empty description removes the property, so no empty value stays behind in the model.
    if (text.empty()) {
        model::erase_property(element.properties, "state_description");
    } else {
        model::insert_or_assign_property(element.properties, "state_description", text);
    }
}

}  // namespace app
