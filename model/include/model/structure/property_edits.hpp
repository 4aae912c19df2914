#pragma once

// Planned property changes of elements and relationships, and the carry-over
// that keeps attachments to class members on the same member when the
// members change.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/fields/reference_keys.hpp"
#include "model/fields/resolved_view.hpp"

namespace model {

enum class PropertyTarget : std::uint8_t { Element = 0, Relationship = 1 };

struct PropertyEdit {
    PropertyTarget target = PropertyTarget::Element;
    std::string target_id;
    std::string key;
    std::string before;
    std::string after;  // empty removes the key

    bool operator==(const PropertyEdit&) const = default;
};

// Appends the edit, or folds it into the listed edit of the same key: a
// different value there turns it into a removal. No value adds nothing.
void add_property_edit(std::vector<PropertyEdit>& edits, PropertyTarget target, const std::string& target_id,
                       const std::string& key, const std::optional<std::string>& after, const std::string& before);
// Owners that the document lacks are skipped.
void apply_property_edits(CanonicalDocument& document, const std::vector<PropertyEdit>& edits);
// Keeps the edits' before values for undo.
void capture_property_edit_before_values(ReferenceSnapshot& snapshot, const std::vector<PropertyEdit>& edits);

// The first entry of the note's "note_anchors" array, or empty.
std::string note_primary_anchor(const Element& note);
// Nothing when the attachment stays, empty when it goes, else the member's
// name after the change.
std::optional<std::string> carried_member_name(const Element* before_class, const Element* after_class,
                                               const std::string& member_name);
// The edits that keep relationship ends and notes attached to the same class
// members between the two states.
std::vector<PropertyEdit> collect_property_carryover(const CanonicalDocument& before, const CanonicalDocument& after,
                                                     const ResolveScope& before_scope,
                                                     const ResolveScope& after_scope);

// The member ids in the element's "members" and then "attributes" JSON.
std::vector<std::string> member_part_ids(const Element& element);

}  // namespace model
