#pragma once

// Property maps brought to one spelling before they are dumped: canonical
// colours and widths, defaults left away, generated ids dropped from lists.

#include <string>
#include <string_view>
#include <unordered_set>

#include "diagram/style/style_definition.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace diagram::text {

// Colour and width keys in canonical form; transparent colours, zero and
// negative widths removed, with their fields in "element_style_props".
void normalize_style_properties(model::PropertyMap& properties);
// "edge_color", "edge_text_color" and "edge_width" of a style; an unusable
// colour or width is stored empty.
model::PropertyMap edge_style_properties(const StyleDefinition& style);
// Drops "id" members of the objects of a JSON list (and empty or redundant
// "key_spelling" arrays when asked); a value that is not a list of objects
// stays as it was.
void normalize_json_list_property(model::PropertyMap& properties, std::string_view key, bool drop_key_spelling);

class PropertyNormalizer {
public:
    explicit PropertyNormalizer(const model::ResolvedView& view);

    model::PropertyMap element_properties(const model::Element& element) const;
    model::PropertyMap relation_properties(const model::Relationship& relationship) const;

private:
    std::unordered_set<std::string> redundant_state_declarations_;
    bool class_view_ = false;
    bool er_view_ = false;
    model::PropertyMap default_link_style_;
};

}  // namespace diagram::text
