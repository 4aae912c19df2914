#pragma once

#include <string>
#include <unordered_map>

#include "model/canonical_document.hpp"

namespace app {

// Id as it occurs in a view -> the id that replaces it.
using IdMap = std::unordered_map<std::string, std::string>;

struct IdMapPair {
    IdMap elements;
    IdMap relationships;
};

// Replaces the text by its mapped value when the map has it.
void remap_id(std::string& text, const IdMap& map);

// Owner ids of the statement anchors (by owner family), read scopes, and
// placement scopes and next references of the view. Part keys stay.
void remap_statement_ids(model::View& view, const IdMapPair& ids);

// The "note_link" of each note the view lists, through the relationship map.
void remap_note_links(model::CanonicalDocument& document, const model::View& view, const IdMapPair& ids);

}  // namespace app
