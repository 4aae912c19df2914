/*
 * Converts entity relationship diagrams to the canonical model and back, and stores entity
 * attribute lists as JSON text inside an element property. On import, entities are added before
 * relationships, because relationship ends are looked up by entity name. On the way back, a map
 * from element id to name is filled from the entities and then used to name the ends of each
 * relationship. Reading stored attributes tolerates damaged data: it returns what it could read
 * and reports the rest through an optional list of notes.
 */
#include "model/bridge/er_bridge.hpp"

#include <exception>
#include <unordered_map>
#include <utility>

#include "util/json.hpp"

#include "diagram/text/statement_keys.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/er_relationship.hpp"
#include "model/bridge/raw_directives.hpp"
#include "model/bridge/style_properties.hpp"
#include "model/structure/stored_members.hpp"
#include "util/json_text.hpp"

namespace model {

namespace {

using json = nlohmann::json;
using diagram::erdiag::ErAttribute;

// One table serves both directions: each key is a bit in the attribute's mask and a word in the
// stored JSON. A mask of 5 is written as ["PK","UK"] and read back as 1 | 4 = 5. Each flag needs
// its own bit, or two keys could not be told apart.
constexpr std::pair<std::uint8_t, const char*> key_words[] = {{1, "PK"}, {2, "FK"}, {4, "UK"}};

// The id comes in separately and attribute.id is not used, because the list writer may have
// changed it to make it unique.
json attribute_object(const ErAttribute& attribute, const std::string& id) {
    json keys = json::array();
    for (const auto& [flag, word] : key_words) {
        if (attribute.keys & flag) keys.push_back(word);
    }
    json object = {{"type", attribute.type},       {"name", attribute.name},
                   {"keys", std::move(keys)},      {"comment", attribute.comment},
                   {"nullable", attribute.nullable}, {"note", attribute.note},
                   {"id", id}};
    // Left out when empty; the reader then leaves the spelling list empty as well.
    if (!attribute.key_spelling.empty()) object["key_spelling"] = attribute.key_spelling;
    return object;
}

// Missing fields take defaults, but value() throws if the item is not an object or if a field has
// the wrong type. The caller must be ready to catch that, as stored_attributes_from_json does.
ErAttribute read_attribute(const json& item) {
    ErAttribute attribute;
    attribute.type = item.value("type", std::string());
    attribute.name = item.value("name", std::string());
    attribute.comment = item.value("comment", std::string());
    // An attribute stored without this field counts as nullable.
    attribute.nullable = item.value("nullable", true);
    attribute.note = item.value("note", std::string());
    attribute.id = item.value("id", std::string());
    // Key words are handled leniently: a non-array is ignored, as are entries that are not strings
    // or match no word in the table. A repeated word sets the same bit again and changes nothing.
    if (const auto keys = item.find("keys"); keys != item.end() && keys->is_array()) {
        for (const json& word : *keys) {
            if (!word.is_string()) continue;
            const std::string& text = word.get_ref<const std::string&>();
            for (const auto& [flag, name] : key_words) {
                if (text == name) attribute.keys |= flag;
            }
        }
    }
    if (const auto spelling = item.find("key_spelling"); spelling != item.end() && spelling->is_array()) {
        for (const json& word : *spelling) {
            if (word.is_string()) attribute.key_spelling.push_back(word.get<std::string>());
        }
    }
    return attribute;
}

}  // namespace

// Ids are made unique on a copy, so the attributes passed in stay as they are. The id list must
// keep its length and order, because ids and attributes are paired by index below.
json stored_attributes_json(const std::vector<ErAttribute>& attributes) {
    std::vector<std::string> ids;
    ids.reserve(attributes.size());
    for (const ErAttribute& attribute : attributes) ids.push_back(attribute.id);
    uniquify_member_ids(ids, "a");
    json array = json::array();
    for (std::size_t i = 0; i < attributes.size(); ++i) array.push_back(attribute_object(attributes[i], ids[i]));
    return array;
}

// Writes one attribute with exactly the id given. Unlike the list version it does no check for
// duplicates, so the caller is responsible for an id that is unique within its list.
json stored_attribute_json(const ErAttribute& attribute, const std::string& id) {
    return attribute_object(attribute, id);
}

std::string write_stored_attributes(const std::vector<ErAttribute>& attributes) {
    return util::dump_json_replacing(stored_attributes_json(attributes));
}

// Parsing runs with exceptions turned off, so malformed text yields a discarded value instead of a
// throw. That value is neither an array nor null, so it ends up as an "unread" note. Empty text
// means no attributes and leaves no note.
std::vector<ErAttribute> parse_stored_attributes(std::string_view text, std::vector<std::string>* notes) {
    if (text.empty()) return {};
    return stored_attributes_from_json(json::parse(text.begin(), text.end(), nullptr, false, false), notes);
}

// A JSON null gives an empty list without a note, while any other non-array also adds a note when
// notes is not null.
std::vector<ErAttribute> stored_attributes_from_json(const json& value, std::vector<std::string>* notes) {
    std::vector<ErAttribute> attributes;
    if (!value.is_array()) {
        if (notes && !value.is_null()) notes->push_back(stored_list_unread_note("attributes"));
        return attributes;
    }
    // Reading stops at the first item that throws. If the third of five items is bad, the first
    // two are returned, the last two are not tried, and the note is given the counts 2 and 5.
    try {
        for (const json& item : value) attributes.push_back(read_attribute(item));
    } catch (const std::exception& error) {
        // Keep the attributes read so far.
        if (notes) {
            notes->push_back(
                stored_list_cut_note("attributes", attributes.size(), value.size(), json_error_reason(error)));
        }
    }
    return attributes;
}

}  // namespace model

namespace app::model_bridge {

namespace {

namespace er = diagram::erdiag;

// An end without a cardinality is still stored as a word, built from ExactlyOne with a second
// value of 0, while a given cardinality carries 1. This lets end_of tell a missing cardinality
// from a real ExactlyOne. The cast needs both enums to share their numeric values.
std::string end_word(const std::optional<er::ErCardinality>& cardinality) {
    if (!cardinality) return er_cardinality_name({model::Cardinality::ExactlyOne, 0});
    return er_cardinality_name({static_cast<model::Cardinality>(*cardinality), 1});
}

// The reverse of end_word: a parsed end whose regular value is 0 becomes an empty optional, and
// its cardinality is not looked at.
std::optional<er::ErCardinality> end_of(const model::PropertyMap& properties, std::string_view key) {
    const ErCardinality end = parse_er_cardinality(model::find_property(properties, key));
    if (end.regular == 0) return std::nullopt;
    return static_cast<er::ErCardinality>(end.cardinality);
}

void write_entity_properties(model::PropertyMap& properties, const er::ErEntity& entity) {
    if (!entity.attributes.empty()) {
        model::insert_or_assign_property(properties, "attributes", model::write_stored_attributes(entity.attributes));
    }
    // Tests for presence and not for text, so an alias that is present but empty is still stored.
    if (entity.alias) model::insert_or_assign_property(properties, "entity_alias", *entity.alias);
    model::set_property(properties, "element_css_classes", model::to_json_string_array(entity.classes));
    if (entity.style) {
        model::insert_or_assign_property(properties, "element_style_props", diagram::style_to_json_text(*entity.style));
    }
    write_included_styles(properties, {entity.included_classes, entity.included_style});
}

// Reads back what write_entity_properties stored, so the two must use the same keys. Notes on
// unreadable attributes are added under the element's id.
er::ErEntity entity_of(const model::Element& element, std::vector<std::string>* notes) {
    const model::PropertyMap& properties = element.properties;
    er::ErEntity entity;
    entity.name = element.name;
    std::vector<std::string> found;
    entity.attributes = model::parse_stored_attributes(model::find_property(properties, "attributes"),
                                                       notes ? &found : nullptr);
    if (notes) model::append_subject_notes(*notes, "element " + element.id, found);
    // Uses the pointer lookup because an empty view could not separate a missing alias from an
    // empty one.
    if (const std::string* alias = model::find_property_value(properties, "entity_alias")) entity.alias = *alias;
    entity.classes = model::parse_json_string_array(model::find_property(properties, "element_css_classes"));
    entity.style = diagram::style_from_json_text(model::find_property(properties, "element_style_props"));
    diagram::IncludedStyles included = read_included_styles(properties);
    entity.included_classes = std::move(included.css_classes);
    entity.included_style = std::move(included.style);
    return entity;
}

}  // namespace

// Builds a new document holding one diagram view. If relationship_ids is given, its previous
// content is replaced by the ids the builder assigned.
model::CanonicalDocument er_diagram_to_model(const er::ErDiagramModel& diagram, const model::ImportContext& context,
                                             model::IdRandomSource& random,
                                             std::vector<std::string>* relationship_ids) {
    model::ImportBuilder builder(context, random);
    for (const er::ErEntity& entity : diagram.entities) {
        model::Element element = builder.make_element(model::ElementKind::Generic, entity.name, entity.name);
        write_entity_properties(element.properties, entity);
        // Registers the element under the entity name, which is the key the relationship loop uses
        // to find both ends. This loop therefore has to finish first.
        builder.add_class_element(entity.name, std::move(element));
    }
    for (const er::ErRelationship& relationship : diagram.relationships) {
        model::PropertyMap properties;
        properties.emplace("crow_foot_from", end_word(relationship.first_cardinality));
        properties.emplace("crow_foot_to", end_word(relationship.second_cardinality));
        const model::LineStyle line = relationship.dotted ? model::LineStyle::Dashed : model::LineStyle::Solid;
        properties.emplace("edge_line_style", er_line_style_name(line));
        builder.add_flow_relationship(builder.find_element_id(relationship.first),
                                      builder.find_element_id(relationship.second), relationship.label,
                                      std::move(properties));
    }

    model::View& view = builder.view(model::ViewType::ERDiagram);
    HeaderProperties header;
    // Direction values beyond right_left are stored as top_bottom, so the header holds a direction
    // from the range up to right_left.
    header.direction =
        diagram.direction <= diagram::Direction::right_left ? diagram.direction : diagram::Direction::top_bottom;
    header.title = diagram.title;
    header.acc_title = diagram.acc_title;
    header.acc_description = diagram.acc_descr;
    store_header_properties(view.properties, header);
    std::vector<diagram::ClassStyleDefinition> definitions;
    definitions.reserve(diagram.class_defs.size());
    for (const er::ErClassDef& def : diagram.class_defs) {
        definitions.push_back({def.name, def.style, def.line, def.included});
    }
    write_class_style_defs(view.properties, definitions);

    // The ids are copied out while the builder still holds its results, before finish() delivers
    // the document.
    if (relationship_ids) *relationship_ids = builder.relationship_ids();
    return builder.finish();
}

// Rebuilds the diagram state from a resolved view. Entities keep the order of the view's elements,
// and problems in stored attributes go to notes if it is not null.
er::ErDiagramModel view_to_er_state(const model::ResolvedView& view, std::vector<std::string>* notes) {
    er::ErDiagramModel diagram;
    const HeaderProperties header = HeaderProperties::from_view(view);
    // A view with no stored direction is drawn top to bottom.
    diagram.direction = header.direction.value_or(diagram::Direction::top_bottom);
    diagram.title = header.title;
    diagram.acc_title = header.acc_title;
    diagram.acc_descr = header.acc_description;
    diagram.front_matter = front_matter_of(view);
    for (model::RawDirective& directive : app::bridge::copy_raw_directives(view)) {
        diagram.directives.push_back({std::move(directive.id), std::move(directive.text), false});
    }
    // The view may come without properties, in which case no class definitions are read.
    if (view.properties) {
        for (diagram::ClassStyleDefinition& def : read_class_style_defs(*view.properties)) {
            diagram.class_defs.push_back({std::move(def.name), std::move(def.style), def.line, def.included});
        }
    }

    // Maps element ids to entity names. It must be complete before the relationships are read,
    // since their end names are resolved through it.
    std::unordered_map<std::string, std::string> names;
    diagram.entities.reserve(view.elements.size());
    for (const model::Element* element : view.elements) {
        // Null entries are skipped, so the entity list can be shorter than the view's element
        // list.
        if (!element) continue;
        diagram.entities.push_back(entity_of(*element, notes));
        names.insert_or_assign(element->id, element->name);
    }
    for (const model::NamedRelationship& named : model::view_relationships_with_names(view, names)) {
        const model::Relationship& relationship = *named.relationship;
        er::ErRelationship out;
        out.first = *named.source_name;
        out.second = *named.target_name;
        out.first_cardinality = end_of(relationship.properties, "crow_foot_from");
        out.second_cardinality = end_of(relationship.properties, "crow_foot_to");
        // Any line style that does not parse as Dashed gives a solid line.
        out.dotted = parse_er_line_style(model::find_property(relationship.properties, "edge_line_style")) ==
                     model::LineStyle::Dashed;
        out.label = relationship.label;
        out.relationship_id = relationship.id;
        // The key is derived from the relationship id alone, so changing the label or the ends
        // does not alter it.
        out.key = diagram::text::relation_key(relationship.id);
        diagram.relationships.push_back(std::move(out));
    }
    return diagram;
}

}  // namespace app::model_bridge
