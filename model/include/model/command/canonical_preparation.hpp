#pragma once

// A change worked out now and carried out later, kept with what the changed
// object or document looked like when it was prepared.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"
#include "model/command/registry_types.hpp"

namespace model::command {

enum class PreparationStatus : std::int32_t {
    ready = 0,             // document_id, preimage and command are set
    unchanged = 1,         // the edit changes nothing
    target_missing = 2,    // the object to edit is not in the document
    identity_changed = 3,  // the edit changed the id of the object or of the document
    not_prepared = 5,      // no usable scope, edit or command
};

// The element, the relationship, or the canonical text of the whole
// document as it was prepared against.
using Preimage = std::variant<std::monostate, Element, Relationship, std::string>;

struct CanonicalPreparation {
    ModelEditScope scope = ModelEditScope::shared_model;
    PreparationStatus status = PreparationStatus::not_prepared;
    std::string document_id;
    Preimage preimage;
    std::unique_ptr<ICanonicalCommand> command;  // only when ready

    void reset_preimage() noexcept { preimage.emplace<std::monostate>(); }
};

using ElementEdit = std::function<void(Element&)>;
using RelationshipEdit = std::function<void(Relationship&)>;

// element points into document, or is null.
CanonicalPreparation prepare_element_edit(const CanonicalDocument& document, ModelEditScope scope,
                                          const Element* element, const ElementEdit& edit);
CanonicalPreparation prepare_element_edit_by_id(const CanonicalDocument& document, ModelEditScope scope,
                                                std::string_view element_id, const ElementEdit& edit);
CanonicalPreparation prepare_relationship_edit(const CanonicalDocument& document, ModelEditScope scope,
                                               std::string_view relationship_id, const RelationshipEdit& edit);
// Takes the command over only when the record is ready; otherwise the
// caller keeps it.
CanonicalPreparation prepare_document_command(const CanonicalDocument& document, ModelEditScope scope,
                                              std::unique_ptr<ICanonicalCommand>& command);

// The record is ready and the document still shows its preimage.
bool preparation_still_applies(const CanonicalDocument& document, const CanonicalPreparation& record);
// A copy of the document with the record's command applied, while the
// record still applies.
std::optional<CanonicalDocument> replay_preparation(const CanonicalDocument& document,
                                                    const CanonicalPreparation& record);

}  // namespace model::command
