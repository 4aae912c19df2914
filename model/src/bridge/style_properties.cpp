/*
 * Reads and writes class style definitions and included styles as JSON text in a property map.
 * Values that came from an include are kept under separate "included_" keys, so reading and
 * writing can keep them apart from the diagram's own. Each reader treats an absent property as
 * nothing to add.
 */
#include "model/bridge/style_properties.hpp"

#include "model/bridge/bridge_properties.hpp"

namespace app::model_bridge {

// Included definitions come first and the view's own follow, whatever order they had when written.
std::vector<diagram::ClassStyleDefinition> read_class_style_defs(const model::PropertyMap& properties) {
    std::vector<diagram::ClassStyleDefinition> definitions;
    if (const std::string* text = model::find_property_value(properties, "included_class_style_defs")) {
        definitions = diagram::class_styles_from_json_text(*text);
        // The flag is set from the property the text came from, and write_class_style_defs uses it
        // to sort each definition back into the same property.
        for (auto& definition : definitions) definition.included = true;
    }
    if (const std::string* text = model::find_property_value(properties, "class_style_defs")) {
        auto own = diagram::class_styles_from_json_text(*text);
        definitions.insert(definitions.end(), std::make_move_iterator(own.begin()),
                           std::make_move_iterator(own.end()));
    }
    return definitions;
}

void write_class_style_defs(model::PropertyMap& properties,
                            std::span<const diagram::ClassStyleDefinition> definitions) {
    std::vector<diagram::ClassStyleDefinition> own;
    std::vector<diagram::ClassStyleDefinition> included;
    for (const auto& definition : definitions) (definition.included ? included : own).push_back(definition);
    // Both keys are written on each call, with an empty string for an empty group, so a group that
    // has become empty does not keep its old text.
    model::set_property(properties, "class_style_defs",
                        own.empty() ? std::string() : diagram::class_styles_to_json_text(own));
    model::set_property(properties, "included_class_style_defs",
                        included.empty() ? std::string() : diagram::class_styles_to_json_text(included));
}

diagram::IncludedStyles read_included_styles(const model::PropertyMap& properties) {
    diagram::IncludedStyles styles;
    if (const std::string* text = model::find_property_value(properties, "included_css_classes")) {
        styles.css_classes = model::parse_json_string_array(*text);
    }
    // Without this property the style stays unset, which the writer turns back into an empty
    // string.
    if (const std::string* text = model::find_property_value(properties, "included_style_props")) {
        styles.style = diagram::style_from_json_text(*text);
    }
    return styles;
}

void write_included_styles(model::PropertyMap& properties, const diagram::IncludedStyles& styles) {
    model::set_property(properties, "included_css_classes", model::to_json_string_array(styles.css_classes));
    model::set_property(properties, "included_style_props",
                        styles.style ? diagram::style_to_json_text(*styles.style) : std::string());
}

}  // namespace app::model_bridge
