/*
 * Translates C4 diagrams into the canonical model and back, and works out the follow-up edits that
 * a deletion needs. Import adds boundaries and elements in writing order, then notes, then
 * relationships, whose ends are looked up among the elements added before. Export converts a
 * view's elements first and records an alias per id, clears parent names that match no boundary,
 * cuts parent loops, and then converts relationships with the help of those aliases. One write
 * helper and one read helper handle the property keys common to boundaries, elements and
 * relationships, so a key changed in one must change in the other. Callers that pass a notes list
 * receive messages about stored text that could not be used.
 */
#include "model/bridge/c4_bridge.hpp"

#include "model/command/element_commands.hpp"

#include <algorithm>
#include <unordered_map>

#include "diagram/c4/c4_arrow.hpp"
#include "diagram/c4/c4_writing_order.hpp"
#include "diagram/text/statement_keys.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/c4_sequence_numbering.hpp"
#include "diagram/c4/c4_index_counter.hpp"
#include "diagram/c4/c4_macro_arguments.hpp"
#include "model/bridge/c4_vocabulary.hpp"
#include "model/c4/c4_kind_mapping.hpp"
#include "model/c4/c4_tables.hpp"
#include "model/fields/import_name.hpp"
#include "model/structure/stored_members.hpp"
#include "util/text.hpp"

namespace app::model_bridge {

namespace {

namespace c4 = diagram::c4;
using model::find_property;
using model::PropertyMap;
using model::set_property;

// Keys that boundaries, elements and relationships share.
struct SharedC4Fields {
    // These are references into the source record, so an instance must not outlive it; callers
    // build one as a temporary inside the call to write_shared_fields.
    const std::string& sprite;
    const std::string& link;
    const std::string& tags;
    const c4::C4Properties& properties;
};

void write_shared_fields(const SharedC4Fields& fields, PropertyMap& p) {
    set_property(p, "c4_sprite", fields.sprite);
    set_property(p, "element_link_url", fields.link);
    // The tags text is stored as a list with a single entry and is not split: "a+b" becomes one
    // entry "a+b". read_shared_fields takes the first entry back out.
    set_property(p, "tags", model::to_json_string_array_of_one(fields.tags));
    set_property(p, "c4_properties", c4_property_table_text(fields.properties));
}

// Notes of one object, reported as "<subject>: <note>".
struct ObjectNotes {
    // Null means that the caller wants no messages.
    std::vector<std::string>* notes = nullptr;
    std::string_view kind;
    // A view of the id held by the model object, which must stay alive while the fields are read.
    std::string_view id;
};

// A template because boundaries, elements and relationships are unrelated types that happen to
// have the same four members: sprite, link, tags and properties.
template <typename Record>
void read_shared_fields(const PropertyMap& p, Record& record, const ObjectNotes& notes) {
    record.sprite = std::string(find_property(p, "c4_sprite"));
    record.link = std::string(find_property(p, "element_link_url"));
    record.tags = model::first_json_string(find_property(p, "tags"));
    // Messages are gathered locally first, so that they can be prefixed with the object's kind and
    // id before they join the caller's list.
    std::vector<std::string> found;
    record.properties = parse_c4_property_table(find_property(p, "c4_properties"), notes.notes ? &found : nullptr);
    if (notes.notes && !found.empty()) {
        model::append_subject_notes(*notes.notes, std::string(notes.kind) + " " + std::string(notes.id), found);
    }
}

void write_boundary_properties(const c4::C4Boundary& boundary, model::Element& element) {
    PropertyMap& p = element.properties;
    // The kind is assigned directly, while the optional fields below go through set_property.
    model::insert_or_assign_property(
        p, "boundary_kind", model::c4_boundary_kind_name(boundary.kind));
    set_property(p, "boundary_text_side", text_side_word(boundary.text_side));
    // A boundary names its parent under "parent_alias", but an element uses "boundary_alias".
    // c4_boundary_release_commands depends on this difference.
    set_property(p, "parent_alias", boundary.parent);
    set_property(p, "boundary_tech", boundary.techn);
    set_property(p, "boundary_type", boundary.type);
    write_shared_fields({boundary.sprite, boundary.link, boundary.tags, boundary.properties}, p);
    // The description is a field of the model element itself, so it is not duplicated as a
    // property.
    element.description = boundary.descr;
    write_c4_element_style(boundary.style, p);
}

void write_element_properties(const c4::C4Element& source, model::Element& element) {
    PropertyMap& p = element.properties;
    // Description and technology have their own fields on the model element; the properties hold
    // what has no such field.
    element.description = source.descr;
    element.technology = source.techn;
    model::insert_or_assign_property(
        p, "c4_element_kind", model::c4_element_kind_name(source.kind));
    set_property(p, "boundary_alias", source.parent);
    write_shared_fields({source.sprite, source.link, source.tags, source.properties}, p);
    set_property(p, "c4_base_shape", source.base_shape);
    write_c4_element_style(source.style, p);
}

// Builds a sparse map: the plain forward variant, a missing arrow, a false flag and a number of
// zero add no key of their own. c4_relationship_from_model is the counterpart and must know the
// same keys.
PropertyMap relationship_properties(const c4::C4Relationship& relationship) {
    PropertyMap p;
    set_property(p, "c4_rel_tech", relationship.techn);
    set_property(p, "c4_rel_description", relationship.descr);
    write_shared_fields({relationship.sprite, relationship.link, relationship.tags, relationship.properties}, p);
    if (relationship.variant != structure::C4RelationDirection::Forward) {
        set_property(p, "c4_rel_kind",
                     model::c4_relation_direction_name(relationship.variant));
    }
    // Arrow and layout direction exclude each other here. When an arrow is present its text is
    // stored alone, and the reader takes the direction from it.
    if (relationship.arrow) {
        set_property(p, "c4_rel_arrow", c4::plantuml_arrow_text(relationship));
    } else if (c4::has_layout_direction(relationship)) {
        set_property(p, "c4_rel_direction",
                     model::c4_layout_direction_name(relationship.direction));
    }
    if (relationship.bidirectional) set_property(p, "element_is_bidirectional", "true");
    // Only positive numbers are stored, which matches the reader's own test, so zero stands for a
    // relationship without a number.
    if (relationship.index > 0) set_property(p, "c4_rel_sequence_num", std::to_string(relationship.index));
    if (relationship.index_macro) {
        set_property(p, "c4_rel_index_call", diagram::c4::index_expression_text(*relationship.index_macro));
    }
    // The steps are kept as a list of texts in their original order; without steps the list
    // becomes empty text.
    std::vector<std::string> steps;
    steps.reserve(relationship.index_steps.size());
    for (const c4::C4IndexStep& step : relationship.index_steps) steps.push_back(model::c4_index_step_text(step));
    set_property(p, "c4_rel_index_steps", model::to_json_string_array(steps));
    write_c4_relationship_style(relationship.appearance, p);
    return p;
}

void write_plantuml_view_properties(const c4::C4PlantUmlExtras& extras, PropertyMap& p) {
    set_property(p, "c4_layout_hints", c4_layout_hints_text(extras.layout_hints));
    set_property(p, "c4_tag_defs", c4_tag_definitions_text(extras.tag_styles));
    set_property(p, "c4_portrait_mode", portrait_mode_word(extras.portrait_mode));
    set_property(p, "c4_legend_mode", legend_mode_word(extras.legend_mode));
    set_property(p, "c4_page_layout", page_layout_word(extras.page_layout));
    // Flags are stored as "true" or as empty text, and read_plantuml_view_properties accepts
    // exactly "true".
    set_property(p, "c4_layout_with_legend", extras.layout_with_legend ? "true" : "");
    set_property(p, "c4_layout_as_sketch", extras.layout_as_sketch ? "true" : "");
    set_property(p, "c4_stereotype_mode", stereotype_mode_word(extras.stereotype_mode));
    set_property(p, "c4_rel_style_update", c4_rel_style_update_text(extras.rel_style_update));
}

std::string text_of(const PropertyMap& p, std::string_view key) { return std::string(find_property(p, key)); }

c4::C4Boundary boundary_from_element(const model::Element& element, AliasSet& boundary_aliases,
                                     std::vector<std::string>* notes) {
    const PropertyMap& p = element.properties;
    c4::C4Boundary boundary;
    // The alias is made unique among the boundaries converted so far and is entered into
    // boundary_aliases. Two boundaries both named "core" come out as "core" and "core_2", in view
    // order.
    boundary.alias = unique_c4_alias(model::import_name_of(element), boundary_aliases);
    boundary.label = element.name;
    boundary.kind = model::parse_c4_boundary_kind_or_default(find_property(p, "boundary_kind"));
    boundary.text_side = parse_text_side(find_property(p, "boundary_text_side"));
    // Copied unchecked, because the parent may come later in the view. view_to_c4_diagram clears
    // unknown names once all boundaries are known.
    boundary.parent = text_of(p, "parent_alias");
    boundary.techn = text_of(p, "boundary_tech");
    boundary.type = text_of(p, "boundary_type");
    read_shared_fields(p, boundary, {notes, "element", element.id});
    boundary.descr = element.description;
    read_c4_element_style(p, boundary.style);
    return boundary;
}

c4::C4Element element_from_model(const model::Element& element, const model::ResolvedView& view,
                                 std::vector<std::string>* notes) {
    const PropertyMap& p = element.properties;
    c4::C4Element out;
    out.alias = model::import_name_of(element);
    out.label = element.name;
    out.descr = element.description;
    out.techn = element.technology;
    const std::string_view kind = find_property(p, "c4_element_kind");
    // An element without a stored C4 kind gets one derived from its general model kind; stored
    // text takes precedence over that.
    out.kind = kind.empty() ? model::c4_kind_for_element_kind(element.kind) : model::c4_element_kind_or_system(kind);
    out.parent = text_of(p, "boundary_alias");
    read_shared_fields(p, out, {notes, "element", element.id});
    out.base_shape = text_of(p, "c4_base_shape");
    read_c4_element_style(p, out.style);
    // For an instance, the target element fills gaps only: its technology and description are used
    // where the instance's own text is empty. An entry with a null target is ignored.
    if (const auto target = view.instance_targets.find(element.id);
        target != view.instance_targets.end() && target->second != nullptr) {
        if (out.techn.empty()) out.techn = target->second->technology;
        if (out.descr.empty()) out.descr = target->second->description;
    }
    return out;
}

void read_plantuml_view_properties(const model::ResolvedView& view, c4::C4DiagramModel& out,
                                   std::vector<std::string>* notes) {
    // The extras are created only when there is something to put in them, so a view with none of
    // these properties does not gain an extras record here.
    if (auto hints = parse_c4_layout_hints(view.property("c4_layout_hints"), notes); !hints.empty()) {
        ensure_c4_plantuml_extras(out).layout_hints = std::move(hints);
    }
    if (auto tags = parse_c4_tag_definitions(view.property("c4_tag_defs"), notes); !tags.empty()) {
        ensure_c4_plantuml_extras(out).tag_styles = std::move(tags);
    }
    // Handles the four modes that differ only in key, parser and target field. Empty text skips
    // the parser, so the field keeps its initial value.
    const auto read_mode = [&](std::string_view key, auto parse, auto c4::C4PlantUmlExtras::*field) {
        const std::string_view text = view.property(key);
        if (!text.empty()) ensure_c4_plantuml_extras(out).*field = parse(text);
    };
    read_mode("c4_portrait_mode", &parse_portrait_mode, &c4::C4PlantUmlExtras::portrait_mode);
    read_mode("c4_legend_mode", &parse_legend_mode, &c4::C4PlantUmlExtras::legend_mode);
    read_mode("c4_page_layout", &parse_page_layout, &c4::C4PlantUmlExtras::page_layout);
    read_mode("c4_stereotype_mode", &parse_stereotype_mode, &c4::C4PlantUmlExtras::stereotype_mode);
    if (view.property("c4_layout_with_legend") == "true") ensure_c4_plantuml_extras(out).layout_with_legend = true;
    if (view.property("c4_layout_as_sketch") == "true") ensure_c4_plantuml_extras(out).layout_as_sketch = true;
    if (const std::string_view text = view.property("c4_rel_style_update"); !text.empty()) {
        ensure_c4_plantuml_extras(out).rel_style_update = parse_c4_rel_style_update(text, notes);
    }
}

// Invalid sequence metadata leaves the numbering the properties gave.
void apply_dynamic_numbering(const model::ResolvedView& view, std::vector<c4::C4Relationship>& relationships,
                             std::vector<std::string>* notes) {
    std::vector<model::C4Interaction> interactions;
    try {
        // This runs before any relationship is changed, so an exception leaves the whole numbering
        // as it was and no partial result is possible.
        interactions = model::resolve_c4_sequence_numbering(view);
    } catch (const std::exception& error) {
        if (notes) {
            notes->push_back(std::string("c4_dynamic_sequence: ") + std::string(model::json_error_reason(error)) +
                             "; the numbering of the relationships is kept");
        }
        return;
    }
    for (c4::C4Relationship& relationship : relationships) {
        // Interactions are matched by relationship id and not by position, so the two lists may
        // differ in order and length. A relationship without an interaction keeps its numbering.
        const auto found = std::find_if(interactions.begin(), interactions.end(), [&](const model::C4Interaction& i) {
            return i.relationship_id == relationship.id;
        });
        if (found == interactions.end()) continue;
        // Negative numbers are clamped to 0, the value that relationship_properties treats as
        // having no number.
        relationship.index = std::max(found->numbering.number, 0);
        relationship.index_macro = found->numbering.index_call;
        relationship.index_steps = found->counter_steps;
    }
}

}  // namespace

model::CanonicalDocument c4_diagram_to_model(const c4::C4DiagramModel& diagram, const model::ImportContext& context,
                                             model::IdRandomSource& random, model::ViewType view_type,
                                             std::vector<std::string>* relationship_order) {
    // The builder collects all parts and is keyed by alias, so elements have to be added before
    // the relationships that refer to them.
    model::ImportBuilder builder(context, random);
    for (const c4::C4WritingItem& item : c4::c4_items_in_writing_order(diagram)) {
        if (item.kind == c4::C4WritingItemKind::Boundary) {
            const c4::C4Boundary& boundary = diagram.boundaries[item.index];
            // A boundary without a label takes its alias as the element name. Other elements pass
            // their label on as it is.
            model::Element element = builder.make_element(
                model::ElementKind::Boundary, boundary.label.empty() ? boundary.alias : boundary.label, boundary.alias);
            write_boundary_properties(boundary, element);
            builder.add_class_element(boundary.alias, std::move(element));
        } else {
            const c4::C4Element& source = diagram.elements[item.index];
            model::Element element = builder.make_element(
                model::element_kind_for_c4_kind(source.kind), source.label, source.alias);
            write_element_properties(source, element);
            builder.add_class_element(source.alias, std::move(element));
        }
    }

    if (diagram.plantuml) {
        const auto& notes = diagram.plantuml->notes;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const c4::C4Note& source = notes[i];
            // The key is computed from the note and its position, and the same key is used to make
            // the element and to register it.
            const std::string key = c4::note_key(source, i);
            NoteProperties note;
            note.text = source.text;
            // An untargeted note gets no anchor at all, rather than an empty one; the export side
            // checks for an empty anchor list.
            if (!source.target.empty()) note.anchors.push_back(source.target);
            note.side = source.position;
            note.alias = source.alias;
            builder.add_class_element(key, make_note_element(builder, note, key));
        }
    }

    for (const c4::C4Relationship& relationship : diagram.relationships) {
        // Both ends are aliases in the diagram and become element ids here, which is why this loop
        // comes after those that add elements and notes.
        builder.add_flow_relationship(builder.find_element_id(relationship.from), builder.find_element_id(relationship.to),
                                      relationship.label, relationship_properties(relationship));
    }

    model::View& view = builder.view(view_type);
    set_title_property(view.properties, diagram.title);
    set_accessibility_properties(view.properties, diagram.acc_title, diagram.acc_descr);
    // The value 4 is left out, as is 2 for boundaries below. On export a missing key keeps the
    // layout's initial value, so these constants must agree with the initial values of the layout
    // type.
    if (diagram.layout.shapes_in_row != 4) {
        model::insert_or_assign_property(view.properties, "c4_shape_in_row", std::to_string(diagram.layout.shapes_in_row));
    }
    if (diagram.layout.boundaries_in_row != 2) {
        model::insert_or_assign_property(view.properties, "c4_boundary_in_row",
                                         std::to_string(diagram.layout.boundaries_in_row));
    }
    if (diagram.plantuml) write_plantuml_view_properties(*diagram.plantuml, view.properties);

    // Gives the caller the ids of the created relationships, read from the builder before it
    // finishes the document.
    if (relationship_order != nullptr) *relationship_order = builder.relationship_ids();
    return builder.finish();
}

// Builds a diagram from a resolved view. The order matters: all elements come before parent checks
// and relationships, and the view properties come before the box style, which needs to know
// whether PlantUML extras exist.
c4::C4DiagramModel view_to_c4_diagram(const model::ResolvedView& view, std::vector<std::string>* notes) {
    c4::C4DiagramModel out;
    if (app::has_plantuml_subtype(view.properties)) {
        out.notation = c4::C4Notation::PlantUml;
        // Creates the extras even when the view has no PlantUML properties, so a PlantUML diagram
        // has them in any case.
        ensure_c4_plantuml_extras(out);
    }
    out.dynamic = view.view_type == model::ViewType::C4Dynamic;

    // Maps element ids to the aliases used in the output, which is how relationships get the names
    // of their ends.
    std::unordered_map<std::string, std::string> alias_by_id;
    AliasSet boundary_aliases;
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        if (element->kind == model::ElementKind::Note) {
            const NoteProperties note = NoteProperties::from_element(*element);
            c4::C4Note record;
            record.alias = note.alias;
            record.text = note.text;
            // A C4 note record has room for one target, so only the first anchor is carried over.
            if (!note.anchors.empty()) record.target = note.anchors.front();
            record.position = note.side;
            ensure_c4_plantuml_extras(out).notes.push_back(std::move(record));
            // A note without an alias gets no entry, since there is no name to refer to it by.
            if (!note.alias.empty()) alias_by_id[element->id] = note.alias;
        } else if (element->kind == model::ElementKind::Boundary) {
            out.boundaries.push_back(boundary_from_element(*element, boundary_aliases, notes));
            // Taken from the converted record and not from the element, because the alias may have
            // received a suffix to make it unique.
            alias_by_id[element->id] = out.boundaries.back().alias;
        } else {
            out.elements.push_back(element_from_model(*element, view, notes));
            alias_by_id[element->id] = out.elements.back().alias;
        }
    }

    // Done after the loop because only now are all boundary aliases known. A parent "core" is
    // cleared when no boundary in this view has that alias, for instance when the view does not
    // show it.
    for (c4::C4Boundary& boundary : out.boundaries) {
        if (!boundary_aliases.contains(boundary.parent)) boundary.parent.clear();
    }
    for (c4::C4Element& element : out.elements) {
        if (!boundary_aliases.contains(element.parent)) element.parent.clear();
    }
    // With unknown parents gone, loops among the known ones are cut, so that following parents
    // upward comes to an end.
    break_c4_boundary_cycles(out.boundaries);

    for (const model::NamedRelationship& entry : model::view_relationships_with_names(view, alias_by_id)) {
        out.relationships.push_back(c4_relationship_from_model(entry, notes));
    }
    // Replaces the numbering read from relationship properties, but only for dynamic views that
    // carry sequence data. It has to follow the loop above, which creates the relationships it
    // updates.
    if (out.dynamic && !view.property("c4_dynamic_sequence").empty()) {
        apply_dynamic_numbering(view, out.relationships, notes);
    }

    const HeaderProperties header = HeaderProperties::from_view(view);
    out.title = header.title;
    out.acc_title = header.acc_title;
    out.acc_descr = header.acc_description;
    out.config_text = front_matter_of(view);
    // Collects the directive texts for the box style, which is derived at the end of this
    // function.
    std::vector<std::string> directive_texts;
    if (view.raw_directives != nullptr) {
        for (const model::RawDirective& directive : *view.raw_directives) {
            out.header_entries.push_back({directive.id, directive.text, static_cast<std::uint8_t>(directive.dialect)});
            directive_texts.push_back(directive.text);
        }
    }

    // Text that is not a number, zero and negative values all leave the layout's initial value in
    // place.
    if (const auto shapes = util::parse_int(view.property("c4_shape_in_row")); shapes && *shapes > 0) {
        out.layout.shapes_in_row = *shapes;
    }
    if (const auto boundaries = util::parse_int(view.property("c4_boundary_in_row")); boundaries && *boundaries > 0) {
        out.layout.boundaries_in_row = *boundaries;
    }
    read_plantuml_view_properties(view, out, notes);

    // Comes after read_plantuml_view_properties, as that call may be what creates the extras.
    // Directives alone do not create them.
    if (out.plantuml && !directive_texts.empty()) out.plantuml->box_style = c4::box_style_from_lines(directive_texts);
    return out;
}

c4::C4Relationship c4_relationship_from_model(const model::NamedRelationship& entry, std::vector<std::string>* notes) {
    c4::C4Relationship out;
    // A null relationship gives a record with initial values instead of failing.
    if (entry.relationship == nullptr) return out;
    const model::Relationship& relationship = *entry.relationship;
    const PropertyMap& p = relationship.properties;
    out.id = relationship.id;
    // A missing name leaves that end of the relationship empty.
    if (entry.source_name != nullptr) out.from = *entry.source_name;
    if (entry.target_name != nullptr) out.to = *entry.target_name;
    out.label = relationship.label;
    out.techn = text_of(p, "c4_rel_tech");
    out.descr = text_of(p, "c4_rel_description");
    read_shared_fields(p, out, {notes, "relationship", relationship.id});
    out.variant = model::parse_c4_relation_direction_or_default(find_property(p, "c4_rel_kind"));
    out.direction = model::parse_c4_layout_direction_or_default(find_property(p, "c4_rel_direction"));
    // An arrow that reads replaces the direction; one that does not is dropped.
    if (const std::string_view arrow = find_property(p, "c4_rel_arrow"); !arrow.empty()) {
        c4::read_plantuml_arrow(out, arrow);
    }
    out.bidirectional = model::property_is_true(p, "element_is_bidirectional");
    // Only a positive number is taken; other text leaves the index at its initial value.
    if (const auto number = util::parse_int(find_property(p, "c4_rel_sequence_num")); number && *number > 0) {
        out.index = *number;
    }
    if (const auto call = model::command::parse_index_expression(find_property(p, "c4_rel_index_call")))
        out.index_macro = *call;
    for (const std::string& text : model::parse_json_string_array(find_property(p, "c4_rel_index_steps"))) {
        // A step that cannot be parsed is left out without a message, and the remaining steps keep
        // their order.
        if (const auto step = model::parse_c4_index_step(text)) out.index_steps.push_back(*step);
    }
    out.statement_key = diagram::text::relation_key(relationship.id);
    read_c4_relationship_style(p, out.appearance);
    return out;
}

// Tries the base name first, then suffixes from 2 upward. With "api" and "api_2" taken, base "api"
// gives "api_3". The result is added to the set, so the next call with the same base moves on.
std::string unique_c4_alias(std::string_view base, AliasSet& used) {
    std::string alias(base);
    for (int i = 2; used.contains(alias); ++i) alias = std::string(base) + "_" + std::to_string(i);
    used.insert(alias);
    return alias;
}

// Follows the parents of each boundary and clears its parent if the walk comes back to it. With A
// inside B and B inside A, A's walk goes to B and then to A, so A loses its parent. B keeps A,
// because A's chain now ends there. A loop is thus cut at its first boundary in list order.
void break_c4_boundary_cycles(std::vector<c4::C4Boundary>& boundaries) {
    // The keys are views into the alias strings, which stay valid because only parents are changed
    // and the vector is not resized.
    std::unordered_map<std::string_view, std::size_t> index_of;
    for (std::size_t i = 0; i < boundaries.size(); ++i) index_of.try_emplace(boundaries[i].alias, i);
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        auto found = index_of.find(boundaries[i].parent);
        // The step limit is needed for a boundary that leads into a loop without being part of it:
        // its walk would never return to the start or reach an end.
        for (std::size_t steps = 0; found != index_of.end() && steps < boundaries.size(); ++steps) {
            if (found->second == i) {
                boundaries[i].parent.clear();
                break;
            }
            found = index_of.find(boundaries[found->second].parent);
        }
    }
}

// Creates the extras on first use and returns the existing ones afterwards, so callers can set one
// field without losing others. The reference is valid only as long as the diagram keeps this
// extras object.
c4::C4PlantUmlExtras& ensure_c4_plantuml_extras(c4::C4DiagramModel& diagram) {
    if (!diagram.plantuml) diagram.plantuml.emplace();
    return *diagram.plantuml;
}

// Finds PlantUML-kind elements that a deletion leaves without a connection. An element is reported
// when it loses at least one relationship, has none left in the view and is not named by a layout
// hint. If a queue's only relationship goes to a deleted element, the queue is reported; a second
// surviving relationship would keep it.
std::vector<std::string> c4_companions_to_delete(const model::CanonicalDocument& document, std::string_view view_id,
                                                 const IdSet& removed_elements, const IdSet& removed_relationships) {
    std::vector<std::string> out;
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return out;
    const auto hints = parse_c4_layout_hints(find_property(view->properties, "c4_layout_hints"));
    for (const std::string& id : view->element_ids) {
        const model::Element* element = document.find_element(id);
        // Elements that are already being removed need no second deletion.
        if (element == nullptr || removed_elements.contains(id)) continue;
        const auto kind = model::c4_element_kind_or_system(find_property(element->properties, "c4_element_kind"));
        if (!c4::is_plantuml_element_kind(kind)) continue;
        const std::string alias = model::import_name_of(*element);
        bool keep = false;
        // Layout hints refer to elements by alias, not by id, and one at either end is enough to
        // keep the element.
        for (const c4::C4LayoutHint& hint : hints) keep = keep || hint.from == alias || hint.to == alias;
        bool touched = false;
        for (const std::string& relationship_id : view->relationship_ids) {
            const model::Relationship* relationship = document.find_relationship(relationship_id);
            if (relationship == nullptr || (relationship->source != id && relationship->target != id)) continue;
            const std::string& other = relationship->source == id ? relationship->target : relationship->source;
            // A relationship counts as lost if it is removed itself or if the element at its other
            // end is.
            if (removed_relationships.contains(relationship_id) || removed_elements.contains(other)) {
                touched = true;
            } else {
                keep = true;
            }
        }
        // An element that had no relationships before the deletion is not touched and therefore
        // stays.
        if (touched && !keep) out.push_back(id);
    }
    return out;
}

// Builds the updates that detach surviving elements of a view from boundaries about to be deleted.
// The commands are only returned here; the caller has to run them. The document must still contain
// the boundaries, since their aliases are looked up in it.
std::vector<std::unique_ptr<model::command::ICanonicalCommand>> c4_boundary_release_commands(
    const model::CanonicalDocument& document, std::string_view view_id, const IdSet& removed_elements) {
    std::vector<std::unique_ptr<model::command::ICanonicalCommand>> out;
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return out;
    AliasSet removed_aliases;
    for (const std::string& id : removed_elements) {
        const model::Element* element = document.find_element(id);
        if (element != nullptr && element->kind == model::ElementKind::Boundary) {
            removed_aliases.insert(model::import_name_of(*element));
        }
    }
    // If no boundary is being removed, no surviving element can refer to one, so the scan of the
    // view is skipped.
    if (removed_aliases.empty()) return out;
    for (const std::string& id : view->element_ids) {
        // Children deleted along with their boundary need no update.
        if (removed_elements.contains(id)) continue;
        const model::Element* element = document.find_element(id);
        if (element == nullptr) continue;
        // Must match the keys used on import: nested boundaries store "parent_alias", everything
        // else "boundary_alias".
        const std::string_view key = element->kind == model::ElementKind::Boundary ? "parent_alias" : "boundary_alias";
        const std::string* value = model::find_property_value(element->properties, key);
        if (value == nullptr || !removed_aliases.contains(*value)) continue;
        // The command receives the element before and after the edit, so the key is erased from a
        // copy and the document stays unchanged here.
        model::Element after = *element;
        model::erase_property(after.properties, key);
        out.push_back(std::make_unique<model::command::UpdateElementCommand>(id, *element, std::move(after)));
    }
    return out;
}

}  // namespace app::model_bridge
