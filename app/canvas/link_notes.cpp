/*
 * Keeps the text note attached to a relationship in a view. A note is an element of kind Note
 * whose note_link property holds the relationship's id. apply_link_note_text is the entry point:
 * it finds the active view, draws a candidate id and lets make_link_note_command choose between
 * creating, editing, removing and doing nothing. The document is changed through the resulting
 * command, not directly.
 */
#include "app/canvas/link_notes.hpp"

#include <string>
#include <unordered_set>
#include <utility>

#include "app/canvas/active_state.hpp"
#include "app/edits/canonical_change.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/command/view_membership_commands.hpp"
#include "model/id_allocator.hpp"

namespace app {

namespace {

constexpr std::string_view kNoteLink = "note_link";
constexpr std::string_view kImportName = "import_name";
constexpr std::string_view kNoteImportPrefix = "__note_";

// "__note_<n>" from the view's size on, past the import names its elements use.
std::string fresh_note_import_name(const model::CanonicalDocument& document, const model::View& view) {
    // The size alone is not unique after a removal. If __note_0 and __note_1 exist and the first
    // is removed, the size is 1, __note_1 is taken and the result is __note_2. The search ends
    // because the taken set is finite.
    std::unordered_set<std::string> taken;
    for (const std::string& id : view.element_ids) {
        if (const model::Element* element = document.find_element(id)) {
            taken.insert(model::property_value(element->properties, kImportName));
        }
    }
    for (std::size_t n = view.element_ids.size();; ++n) {
        std::string candidate = std::string(kNoteImportPrefix) + std::to_string(n);
        if (!taken.contains(candidate)) return candidate;
    }
}

model::Element new_link_note(const model::CanonicalDocument& document, const model::View& view,
                             const model::Relationship& link, std::string_view text, const std::string& id) {
    model::Element note;
    note.id = id;
    note.kind = model::ElementKind::Note;
    note.name = std::string(text);
    model::insert_or_assign_property(note.properties, kImportName, fresh_note_import_name(document, view));
    model_bridge::NoteProperties spec;
    spec.link = link.id;
    model_bridge::write_note_properties(note.properties, &spec);
    // The note takes over the region_id of the link's source element; when the source is not
    // found, no region is set here.
    if (const model::Element* source = document.find_element(link.source)) {
        model::set_property(note.properties, "region_id", model::find_property(source->properties, "region_id"));
    }
    return note;
}

}  // namespace

// Returns the first match in the order of the view's element ids and skips ids without an element.
// The pointer refers to the document's own element, so don't keep it across a change.
const model::Element* find_link_note(const model::CanonicalDocument& document, const model::View& view,
                                     std::string_view link_id) {
    for (const std::string& id : view.element_ids) {
        const model::Element* element = document.find_element(id);
        if (element != nullptr && element->kind == model::ElementKind::Note &&
            model::find_property(element->properties, kNoteLink) == link_id) {
            return element;
        }
    }
    return nullptr;
}

std::unique_ptr<model::command::ICanonicalCommand> make_set_view_element_command(
    const model::View& view, const std::string& element_id, model::Element&& entry,
    const model::CanonicalDocument& document) {
    return std::make_unique<model::command::SetViewElementCommand>(view.id, element_id, std::move(entry), document);
}

std::unique_ptr<model::command::ICanonicalCommand> make_link_note_command(const model::CanonicalDocument& document,
                                                                          const model::View& view,
                                                                          const std::string& link_id,
                                                                          std::string_view text,
                                                                          const std::string& new_id) {
    // Unchanged text is tested before empty text, so an existing note with an empty name and an
    // empty new text yields no command.
    if (const model::Element* note = find_link_note(document, view, link_id)) {
        if (note->name == text) return nullptr;
        if (text.empty()) {
            // An empty optional in place of the element asks for removal.
            return std::make_unique<model::command::SetViewElementCommand>(view.id, note->id, std::nullopt, document);
        }
        // Editing a copy keeps the note's id, import name and other properties, and leaves the
        // document untouched until the command runs.
        model::Element edited = *note;
        edited.name = std::string(text);
        return make_set_view_element_command(view, note->id, std::move(edited), document);
    }
    if (text.empty()) return nullptr;
    const model::Relationship* link = document.find_relationship(link_id);
    if (link == nullptr) return nullptr;
    // The one branch that uses new_id; edits and removals keep the id of the note found.
    return make_set_view_element_command(view, new_id, new_link_note(document, view, *link, text, new_id), document);
}

void apply_link_note_text(AppState& app, ui2::UIContext* ui, const std::string& link_id, std::string_view text) {
    if (!app.canonical.document) return;
    model::CanonicalDocument& document = *app.canonical.document;
    const model::View* view = document.find_mutable_view(active_view_id_ref(app));
    if (view == nullptr) return;
    // A fresh generator each time: an id drawn for nothing leaves no trace.
    const std::string id = model::make_id_generator(document, nullptr)(text);
    std::unique_ptr<model::command::ICanonicalCommand> command =
        make_link_note_command(document, *view, link_id, text, id);
    // A null command means there is nothing to change, so no canonical change is applied for it.
    if (command) apply_canonical_change(app, ui, std::move(command));
}

}  // namespace app
