/*
 * Sets a single view property or replaces a view's stored order, with undo for both. Apply and
 * revert run the same store step with different values, new or previous. The property and
 * element-order commands copy the previous value from the document when built, so they must be
 * created before the change, whereas AdoptWrittenOrderCommand is handed both states by its caller.
 */
#include "model/command/view_property_commands.hpp"

#include "model/canonical_document.hpp"

namespace model::command {
namespace {

void store_property(CanonicalDocument& document, const std::string& view_id, const std::string& key,
                    const std::optional<std::string>& value) {
    View* view = document.find_mutable_view(view_id);
    if (view == nullptr) return;
    // No value means the property is removed, while an empty string is stored as a real value.
    // Undo needs this difference to tell "was not set" from "was set to empty".
    if (value) {
        view->properties.slot(key) = *value;
    } else {
        erase_property(view->properties, key);
    }
}

void store_order(CanonicalDocument& document, const std::string& view_id, const WrittenOrder& order) {
    View* view = document.find_mutable_view(view_id);
    if (view == nullptr) return;
    // All three lists are replaced whole and together, so the view never mixes the order of one
    // state with the placements of another.
    view->element_ids = order.element_order;
    view->relationship_ids = order.relationship_order;
    view->placements = order.placements;
}

}  // namespace

SetViewPropertyCommand::SetViewPropertyCommand(std::string view_id, std::string key,
                                               std::optional<std::string> new_value,
                                               const CanonicalDocument& document)
    : view_id_(std::move(view_id)), key_(std::move(key)), new_value_(std::move(new_value)) {
    if (const View* view = document.find_view(view_id_)) {
        // The pointer refers to the view's own storage, so the text is copied. If the key is
        // absent, previous_value_ stays empty and revert removes the property.
        if (const std::string* value = find_property_value(view->properties, key_)) previous_value_ = *value;
    }
}

void SetViewPropertyCommand::apply(CanonicalDocument& document) {
    store_property(document, view_id_, key_, new_value_);
}

void SetViewPropertyCommand::revert(CanonicalDocument& document) {
    store_property(document, view_id_, key_, previous_value_);
}

SetViewElementOrderCommand::SetViewElementOrderCommand(std::string view_id, std::vector<std::string> new_order,
                                                       const CanonicalDocument& document)
    : view_id_(std::move(view_id)), new_order_(std::move(new_order)) {
    if (const View* view = document.find_view(view_id_)) previous_order_ = view->element_ids;
}

void SetViewElementOrderCommand::apply(CanonicalDocument& document) {
    if (View* view = document.find_mutable_view(view_id_)) view->element_ids = new_order_;
}

void SetViewElementOrderCommand::revert(CanonicalDocument& document) {
    // Empty means that the view did not exist when the command was built. A view that had no
    // elements gives a present but empty list, and that one is restored.
    if (!previous_order_) return;
    if (View* view = document.find_mutable_view(view_id_)) view->element_ids = *previous_order_;
}

AdoptWrittenOrderCommand::AdoptWrittenOrderCommand(std::string view_id, WrittenOrder before,
                                                   WrittenOrder written)
    : view_id_(std::move(view_id)), before_(std::move(before)), written_(std::move(written)) {}

void AdoptWrittenOrderCommand::apply(CanonicalDocument& document) { store_order(document, view_id_, written_); }

void AdoptWrittenOrderCommand::revert(CanonicalDocument& document) { store_order(document, view_id_, before_); }

}  // namespace model::command
