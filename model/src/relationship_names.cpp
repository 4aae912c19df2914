/*
 * Names a relationship by its explicit name or, failing that, by its two ends, as in "Order to
 * Item".
 */
#include "model/relationship_names.hpp"

#include "model/canonical_document.hpp"

namespace model {
namespace {

// An unknown or unnamed element is represented by its id, so the label is still usable.
std::string end_label(const CanonicalDocument& document, std::string_view id) {
    const Element* element = document.find_element(id);
    if (element != nullptr && !element->name.empty()) return element->name;
    return std::string(id);
}

}  // namespace

std::string default_relationship_name(const CanonicalDocument& document, std::string_view source_id,
                                      std::string_view target_id, std::string_view explicit_name) {
    if (!explicit_name.empty()) return std::string(explicit_name);
    return end_label(document, source_id) + " to " + end_label(document, target_id);
}

}  // namespace model
