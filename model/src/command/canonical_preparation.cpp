/*
 * Prepares edits without touching the given document, and later checks and replays them. A
 * preparation records the document id, a preimage of what the edit was based on, and the command
 * to run. Record edits keep the old element or relationship as preimage; whole-document commands
 * keep the canonical text. replay_preparation compares the preimage with the current document and,
 * if it still matches, applies a clone of the command to a copy.
 */
#include "model/command/canonical_preparation.hpp"

#include <utility>

#include "model/canonical_yaml.hpp"
#include "model/command/element_commands.hpp"

namespace model::command {
namespace {

bool is_known_scope(ModelEditScope scope) {
    return scope == ModelEditScope::shared_model || scope == ModelEditScope::owning_document;
}

CanonicalPreparation started(ModelEditScope scope) {
    CanonicalPreparation record;
    record.scope = scope;
    return record;
}

// The canonical text of the document; the writer takes one view, so a
// document with several is written once per view. Nothing when the writer
// refuses the document.
std::optional<std::string> canonical_text(const CanonicalDocument& document) {
    if (document.views().size() <= 1) {
        CanonicalWriteResult written = write_canonical_yaml(document);
        if (!written.ok) return std::nullopt;
        return std::move(written.text);
    }
    std::string text;
    // Each pass copies the document and narrows it to one view, so three views mean three full
    // writes joined by separators. The result serves for comparison between two states.
    for (const View& view : document.views()) {
        CanonicalDocument one = document;
        one.replace_views(view, view.id);
        const CanonicalWriteResult written = write_canonical_yaml(one);
        if (!written.ok) return std::nullopt;
        text += written.text;
        text += "\n---\n";
    }
    return text;
}

// Runs the edit on a copy of the record and, when it changed something but
// not the id, makes the update command.
template <class Record, class Command, class Edit>
CanonicalPreparation prepare_record_edit(const CanonicalDocument& document, ModelEditScope scope,
                                         const Record* record, const Edit& edit) {
    CanonicalPreparation result = started(scope);
    // An unknown scope or an empty edit function returns the record with the status it started
    // with and no command.
    if (!is_known_scope(scope) || !edit) return result;
    if (!record) {
        result.status = PreparationStatus::target_missing;
        return result;
    }
    Record after = *record;
    edit(after);
    // The update command is keyed by the old id, so an edit that renames the record is turned down
    // before the two versions are compared.
    if (after.id != record->id) {
        result.status = PreparationStatus::identity_changed;
        return result;
    }
    if (after == *record) {
        result.status = PreparationStatus::unchanged;
        return result;
    }
    result.document_id = document.id;
    // The command receives its own old and new values; this further copy is what preimage_holds
    // later compares with the live record.
    result.preimage = *record;
    result.command = std::make_unique<Command>(record->id, *record, std::move(after));
    result.status = PreparationStatus::ready;
    return result;
}

// How much must be unchanged depends on the stored type. An element or relationship preimage looks
// at that one record, so edits elsewhere do not matter; a text preimage covers whatever the writer
// puts out for the whole document. A record deleted since then fails, as does a preimage of
// another type.
bool preimage_holds(const CanonicalDocument& document, const Preimage& preimage) {
    if (const auto* element = std::get_if<Element>(&preimage)) {
        const Element* current = document.find_element(element->id);
        return current && *current == *element;
    }
    if (const auto* relationship = std::get_if<Relationship>(&preimage)) {
        const Relationship* current = document.find_relationship(relationship->id);
        return current && *current == *relationship;
    }
    if (const auto* text = std::get_if<std::string>(&preimage)) {
        const std::optional<std::string> current = canonical_text(document);
        return current && *current == *text;
    }
    return false;
}

}  // namespace

CanonicalPreparation prepare_element_edit(const CanonicalDocument& document, ModelEditScope scope,
                                          const Element* element, const ElementEdit& edit) {
    return prepare_record_edit<Element, UpdateElementCommand>(document, scope, element, edit);
}

CanonicalPreparation prepare_element_edit_by_id(const CanonicalDocument& document, ModelEditScope scope,
                                                std::string_view element_id, const ElementEdit& edit) {
    return prepare_element_edit(document, scope, document.find_element(element_id), edit);
}

CanonicalPreparation prepare_relationship_edit(const CanonicalDocument& document, ModelEditScope scope,
                                               std::string_view relationship_id, const RelationshipEdit& edit) {
    return prepare_record_edit<Relationship, UpdateRelationshipCommand>(
        document, scope, document.find_relationship(relationship_id), edit);
}

// Takes over the command only when the result is ready. In the other outcomes the caller's pointer
// still holds it.
CanonicalPreparation prepare_document_command(const CanonicalDocument& document, ModelEditScope scope,
                                              std::unique_ptr<ICanonicalCommand>& command) {
    CanonicalPreparation result = started(scope);
    if (!is_known_scope(scope) || !command) return result;
    CanonicalDocument trial = document;
    // A clone runs on the trial copy, so the command handed over has not been applied yet. If
    // clone returns null, the trial stays equal to the document and cannot become ready.
    if (const std::unique_ptr<ICanonicalCommand> copy = command->clone()) copy->apply(trial);
    if (trial.id != document.id) {
        result.status = PreparationStatus::identity_changed;
        return result;
    }
    std::optional<std::string> before = canonical_text(document);
    const std::optional<std::string> after = canonical_text(trial);
    // A document the writer refuses could never be checked again.
    if (!before || !after) return result;
    // Comparison is on written text, so a change the writer does not put out counts as unchanged.
    if (*before == *after) {
        result.status = PreparationStatus::unchanged;
        return result;
    }
    result.document_id = document.id;
    result.preimage = std::move(*before);
    result.command = std::move(command);
    result.status = PreparationStatus::ready;
    return result;
}

bool preparation_still_applies(const CanonicalDocument& document, const CanonicalPreparation& record) {
    // Only a ready record carries a command and preimage worth checking; the cheap tests come
    // first, since a text preimage needs the document written again.
    if (record.status != PreparationStatus::ready || !record.command || !is_known_scope(record.scope)) return false;
    if (document.id != record.document_id) return false;
    return preimage_holds(document, record.preimage);
}

std::optional<CanonicalDocument> replay_preparation(const CanonicalDocument& document,
                                                    const CanonicalPreparation& record) {
    if (!preparation_still_applies(document, record)) return std::nullopt;
    // Running a clone leaves the record as it was, so the same preparation can be replayed more
    // than once.
    const std::unique_ptr<ICanonicalCommand> copy = record.command->clone();
    if (!copy) return std::nullopt;
    CanonicalDocument result = document;
    copy->apply(result);
    return result;
}

}  // namespace model::command
