/*
 * Builds small documents for the bridge tests and resolves their view. Rows go into make_document,
 * which fills one view with id "v", and resolved looks up that same id, so the two must stay in
 * step.
 */
#pragma once

// A document with one view, built from element and relationship rows.

#include <string>
#include <utility>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace bridge_test {

struct ElementRow {
    std::string id;
    std::string import_name;  // empty: none
    std::string name = {};
};

// An empty edge_name leaves the property unset, which the tests use for a relationship that has no
// name in the text.
struct RelationshipRow {
    std::string id;
    std::string edge_name = {};
};

inline model::CanonicalDocument make_document(const std::vector<ElementRow>& elements,
                                              const std::vector<RelationshipRow>& relationships = {},
                                              model::ViewType type = model::ViewType::Generic) {
    model::CanonicalDocument document;
    model::View view;
    view.id = "v";
    view.type = type;
    for (const ElementRow& row : elements) {
        model::Element e;
        e.id = row.id;
        // The name falls back to the id, while an empty import name sets no property at all. A row
        // such as {"E3", ""} therefore gives an element called "E3" with no import name.
        e.name = row.name.empty() ? row.id : row.name;
        if (!row.import_name.empty()) model::insert_or_assign_property(e.properties, "import_name", row.import_name);
        // The id must be copied into the view before the element is moved into the document on the
        // next line.
        view.element_ids.push_back(e.id);
        document.add_element(std::move(e));
    }
    for (const RelationshipRow& row : relationships) {
        // Both ends on the first element, so that the view resolves it.
        model::Relationship r;
        r.id = row.id;
        // Calling front() on an empty vector is undefined, so without elements both ends become
        // empty strings.
        r.source = r.target = elements.empty() ? std::string() : elements.front().id;
        if (!row.edge_name.empty()) model::insert_or_assign_property(r.properties, "edge_name", row.edge_name);
        view.relationship_ids.push_back(r.id);
        document.add_relationship(std::move(r));
    }
    document.add_view(std::move(view));
    return document;
}

inline model::ResolvedView resolved(const model::CanonicalDocument& document) {
    return model::resolve_view(document, "v", {});
}

}  // namespace bridge_test
