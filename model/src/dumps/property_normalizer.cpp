/*
 * Brings the properties of elements and relationships into one canonical form, so that different
 * spellings of the same content compare equal. Colours, widths and JSON lists are rewritten, and
 * values that only repeat a default are removed. A PropertyNormalizer takes the view-wide facts
 * once in its constructor; element_properties and relation_properties then work on copies and
 * leave the model untouched. The removal of link defaults compares strings, so
 * edge_style_properties has to write values in the same form as normalize_style_properties.
 */
#include "model/dumps/property_normalizer.hpp"

#include <cmath>

#include "util/json.hpp"

#include "diagram/css_color.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/style/model_text.hpp"
#include "diagram/style/style_json.hpp"
#include "model/bridge/flow_style.hpp"
#include "model/bridge/state_export.hpp"
#include "util/json_text.hpp"
#include "util/text.hpp"

namespace diagram::text {
namespace {

// Both edge colour keys are listed here and also written by edge_style_properties; a key present
// in only one of the two places would be compared in two different forms.
constexpr std::string_view kColourKeys[] = {"fill", "fill2", "stroke", "text_color", "edge_color", "edge_text_color"};
constexpr std::string_view kWidthKeys[] = {"stroke_width", "edge_width"};

void clear_style_field(model::PropertyMap& properties, std::string_view key) {
    app::model_bridge::set_element_style_prop(properties, key, {});
}

// The canonical text of a colour, empty when it is fully transparent, or
// nothing when the text is no colour.
std::optional<std::string> canonical_colour(std::string_view text) {
    const std::string_view trimmed = util::trim_ascii(text);
    // These two words are settled before the parser is asked. They give an empty string, which the
    // caller stores, unlike the missing value that makes it leave the property alone.
    if (parser::iequals_ascii(trimmed, "transparent") || parser::iequals_ascii(trimmed, "none")) {
        return std::string();
    }
    const auto colour = parse_css_color(text, CssColorMode::Lenient);
    if (!colour) return std::nullopt;
    return colour->a > 0.0f ? css_color_text(*colour) : std::string();
}

// Reads a length such as "2px" or "2" as 2. Text that does not parse, a negative number, infinity
// and NaN give 0, which the caller turns into an empty width.
float parse_pixel_length(std::string_view text) {
    std::string_view rest = util::trim_ascii(text);
    if (rest.ends_with("px")) rest.remove_suffix(2);
    const auto value = util::parse_float(rest);
    return value && std::isfinite(*value) && *value >= 0.0f ? *value : 0.0f;
}

}  // namespace

// Rewrites colours and widths in place. Values that are empty or cannot be parsed stay exactly as
// stored, so a difference in them still shows in a comparison.
void normalize_style_properties(model::PropertyMap& properties) {
    for (std::string_view key : kColourKeys) {
        const std::string_view value = model::find_property(properties, key);
        if (value.empty()) continue;
        // The result owns its text, which matters because value is a view into the properties that
        // the two writes below change.
        const std::optional<std::string> colour = canonical_colour(value);
        if (!colour) continue;
        clear_style_field(properties, key);
        model::set_property(properties, key, *colour);
    }
    for (std::string_view key : kWidthKeys) {
        const auto width = util::parse_float(model::find_property(properties, key));
        if (!width) continue;
        clear_style_field(properties, key);
        // Zero and negative widths end up as an empty string, the same form that
        // edge_style_properties gives an absent line.
        model::set_property(properties, key, *width > 0.0f ? format_number_g(*width) : std::string());
    }
}

// Translates a style definition into edge properties: stroke becomes edge_color, color becomes
// edge_text_color and stroke_width becomes edge_width. A field that is empty, or a colour that
// does not parse, adds no entry and so sets no default.
model::PropertyMap edge_style_properties(const StyleDefinition& style) {
    model::PropertyMap out;
    const std::pair<std::string_view, const std::string*> colours[] = {{"edge_color", &style.stroke},
                                                                        {"edge_text_color", &style.color}};
    for (const auto& [key, text] : colours) {
        if (text->empty()) continue;
        const auto colour = parse_css_color(*text, CssColorMode::Lenient);
        if (!colour) continue;
        model::insert_or_assign_property(out, key, colour->a > 0.0f ? css_color_text(*colour) : std::string());
    }
    if (!style.stroke_width.empty()) {
        const float width = parse_pixel_length(style.stroke_width);
        model::insert_or_assign_property(out, "edge_width", width > 0.0f ? format_number_g(width) : std::string());
    }
    return out;
}

// Removes the id from each object of a JSON list and writes the list back. Nothing is stored until
// the whole list has been checked, so a value that is no array, or holds an item that is no
// object, stays as it was.
void normalize_json_list_property(model::PropertyMap& properties, std::string_view key, bool drop_key_spelling) {
    const std::string* value = model::find_property_value(properties, key);
    if (value == nullptr) return;
    // The third argument turns exceptions off; broken JSON then gives a discarded value, which
    // fails the array check below.
    nlohmann::json list = nlohmann::json::parse(*value, nullptr, false, false);
    if (!list.is_array()) return;
    for (nlohmann::json& item : list) {
        if (!item.is_object()) return;
        item.erase("id");
        if (!drop_key_spelling) continue;
        const auto spelling = item.find("key_spelling");
        if (spelling == item.end() || !spelling->is_array()) continue;
        const auto keys = item.find("keys");
        // The spelling goes when it says nothing beyond keys: keys ["PK"] with key_spelling ["PK"]
        // loses the spelling, while ["pk"] stays because the comparison is exact.
        if (spelling->empty() || (keys != item.end() && *keys == *spelling)) item.erase(spelling);
    }
    // An empty list is removed altogether, so that it compares equal to a missing property.
    if (list.empty()) {
        model::erase_property(properties, key);
    } else {
        model::insert_or_assign_property(properties, key, util::dump_json_replacing(list));
    }
}

// Default link styles are read for Generic views alone; in other views default_link_style_ stays
// empty and relation_properties starts without view-wide defaults.
PropertyNormalizer::PropertyNormalizer(const model::ResolvedView& view)
    : redundant_state_declarations_(app::model_bridge::states_needing_declaration(view)),
      class_view_(view.view_type == model::ViewType::ClassDiagram),
      er_view_(view.view_type == model::ViewType::ERDiagram) {
    if (view.view_type != model::ViewType::Generic) return;
    if (const auto style = style_from_json_text(view.property("link_style_default"))) {
        default_link_style_ = edge_style_properties(*style);
    }
}

model::PropertyMap PropertyNormalizer::element_properties(const model::Element& element) const {
    model::PropertyMap copy = element.properties;
    normalize_style_properties(copy);
    normalize_json_list_property(copy, "members", false);
    normalize_json_list_property(copy, "attributes", true);
    if (redundant_state_declarations_.count(element.id) != 0) model::erase_property(copy, "state_declared");
    // Where a note stood among transitions is order, which the dump leaves out.
    model::erase_property(copy, "state_note_transitions_before");
    const std::string_view shape = model::find_property(copy, "node_shape");
    // A stored shape that parses to the element's own kind adds no information, so it is dropped
    // and compares equal to an element without the property.
    if (!shape.empty() && model::parse_node_shape(shape) == element.component_element_kind()) {
        model::erase_property(copy, "node_shape");
    }
    return copy;
}

model::PropertyMap PropertyNormalizer::relation_properties(const model::Relationship& relationship) const {
    model::PropertyMap copy = relationship.properties;
    normalize_style_properties(copy);
    const auto erase_if_equal = [&copy](std::string_view key, std::string_view value) {
        if (const std::string* stored = model::find_property_value(copy, key); stored && *stored == value) {
            model::erase_property(copy, key);
        }
    };
    if (class_view_) {
        erase_if_equal("relation_type", "Link");
        erase_if_equal("class_rel_co_head", "Link");
    }
    if (er_view_) {
        erase_if_equal("crow_foot_from", "exactly_one");
        erase_if_equal("crow_foot_to", "exactly_one");
    }
    // The relationship's included style overrides the view's default key by key. With edge_color X
    // from the view and Y from the included style, a stored Y is removed as a default and a stored
    // X stays.
    model::PropertyMap defaults = default_link_style_;
    if (const auto style =
            style_from_json_text(model::find_property(relationship.properties, "included_style_props"))) {
        for (auto& [key, value] : edge_style_properties(*style)) model::insert_or_assign_property(defaults, key, value);
    }
    // The loop runs over the defaults while erasing from the copy, so no iterator in use is
    // invalidated. The copy's colours and widths were normalized above, which makes the plain
    // string comparison work.
    for (const auto& [key, value] : defaults) {
        if (model::find_property(copy, key) != value) continue;
        model::erase_property(copy, key);
        clear_style_field(copy, key);
    }
    // The line style and arrowheads depend on the kind of relationship, so their defaults are
    // looked up per relationship, not once per view.
    const model::EdgeStyleDefaults kind_defaults = model::default_edge_style(relationship.kind);
    erase_if_equal("edge_line_style", model::line_style_name(kind_defaults.line_style));
    erase_if_equal("edge_arrow_start", model::arrowhead_name(kind_defaults.arrow_start));
    erase_if_equal("edge_arrow_type", model::arrowhead_name(kind_defaults.arrow_type));
    return copy;
}

}  // namespace diagram::text
