#pragma once

// Named style definitions of a view and the included styling of an element,
// as stored in property maps.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagram/style/style_definition.hpp"
#include "diagram/style/style_json.hpp"
#include "model/canonical_document.hpp"

namespace diagram {

// Style classes and inline style that came with included content.
struct IncludedStyles {
    std::vector<std::string> css_classes;
    std::optional<StyleDefinition> style;

    friend bool operator==(const IncludedStyles&, const IncludedStyles&) = default;
};

}  // namespace diagram

namespace app::model_bridge {

// Included definitions ("included_class_style_defs") first, then the view's
// own ("class_style_defs"); unreadable text gives none.
std::vector<diagram::ClassStyleDefinition> read_class_style_defs(const model::PropertyMap& properties);
// Each group under its key; an empty group removes its key.
void write_class_style_defs(model::PropertyMap& properties,
                            std::span<const diagram::ClassStyleDefinition> definitions);

diagram::IncludedStyles read_included_styles(const model::PropertyMap& properties);
void write_included_styles(model::PropertyMap& properties, const diagram::IncludedStyles& styles);
inline void store_included_styles(model::PropertyMap& properties, const diagram::IncludedStyles& styles) {
    write_included_styles(properties, styles);
}

}  // namespace app::model_bridge
