/*
 * Rewrites the ids held in a view's trivia and placements, and in the link property of its notes,
 * after a merge has renamed elements or relationships. Two maps from old to new ids drive this,
 * one for each kind, and an id absent from its map stays as it is.
 */
#include "model/edits/merge_remap.hpp"

#include "model/fields/statement_owner.hpp"

namespace app {

namespace {

// The anchor target decides which map applies, so an element id is not rewritten through a
// relationship entry with the same text. Other owner families keep their text.
void remap_owner(model::TriviaAnchor& anchor, const IdMapPair& ids) {
    switch (model::statement_owner_family(anchor.target)) {
        case model::StatementOwnerFamily::element: remap_id(anchor.owner, ids.elements); break;
        case model::StatementOwnerFamily::relationship: remap_id(anchor.owner, ids.relationships); break;
        default: break;
    }
}

void remap_object(model::ObjectRef& ref, const IdMapPair& ids) {
    if (ref.kind == model::ObjectKind::element) {
        remap_id(ref.id, ids.elements);
    } else if (ref.kind == model::ObjectKind::relation) {
        remap_id(ref.id, ids.relationships);
    }
}

}  // namespace

// Makes a single lookup without following chains: with a to b and b to c, "a" becomes "b". A
// second pass over the same text would turn it into "c", so each id should be remapped once.
void remap_id(std::string& text, const IdMap& map) {
    if (map.empty()) return;
    const auto found = map.find(text);
    if (found != map.end()) text = found->second;
}

void remap_statement_ids(model::View& view, const IdMapPair& ids) {
    for (model::ViewTrivia& trivia : view.trivia) {
        remap_owner(trivia.anchor, ids);
        remap_id(trivia.read_scope, ids.elements);
    }
    for (model::StatementPlacement& placement : view.placements) {
        remap_owner(placement.statement, ids);
        remap_object(placement.scope, ids);
        remap_object(placement.next, ids);
    }
}

void remap_note_links(model::CanonicalDocument& document, const model::View& view, const IdMapPair& ids) {
    if (ids.relationships.empty()) return;
    for (const std::string& id : view.element_ids) {
        model::Element* element = document.find_mutable_element(id);
        if (element == nullptr || element->kind != model::ElementKind::Note) continue;
        const auto link = element->properties.find("note_link");
        // The link is changed in the document's own element, not in the view. A note without the
        // property does not gain one.
        if (link != element->properties.end()) remap_id(link->second, ids.relationships);
    }
}

}  // namespace app
