/*
 * Rebuilds a state diagram from a resolved view, reading the details back from string properties.
 * view_to_state_diagram goes through the elements first, splitting them into states, standalone
 * notes and notes tied to a relationship. Transitions follow, since their ends are looked up among
 * the states, and the tied notes are attached last, once the transitions have indexes.
 * states_needing_declaration reuses that whole conversion to decide which declared states the
 * diagram would not already imply.
 */
#include "model/bridge/state_export.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/statediag/state_declarations.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/raw_directives.hpp"
#include "model/bridge/state_kinds.hpp"
#include "model/bridge/state_nesting.hpp"
#include "model/bridge/style_properties.hpp"
#include "model/fields/import_name.hpp"
#include "model/import/edge_style.hpp"
#include "util/text.hpp"

namespace app::model_bridge {

namespace {

namespace sd = diagram::statediag;

// from and to are diagram state ids that the caller has already resolved, not the element ids held
// in the relationship.
sd::Transition transition_of(const model::Relationship& relationship, std::string from, std::string to) {
    const model::PropertyMap& p = relationship.properties;
    sd::Transition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transition.label = relationship.label;
    transition.actor = std::string(model::find_property(p, "transition_actor"));
    // Looks the value up by pointer so that an absent hint leaves the transition's default in
    // place.
    if (const std::string* hint = model::find_property_value(p, "edge_direction_hint")) {
        transition.direction_hint = parse_edge_direction_hint(*hint);
    }
    if (const std::string* length = model::find_property_value(p, "edge_min_length")) {
        // A length that does not parse falls back to 1, the value import leaves unwritten.
        transition.min_length = util::parse_int(*length).value_or(1);
    }
    transition.style = model::read_edge_style_properties(p);
    transition.crossed_source = model::property_is_true(p, "transition_crossed_source");
    transition.circled_target = model::property_is_true(p, "transition_circled_target");
    transition.relationship_id = relationship.id;
    return transition;
}

}  // namespace

// Counterpart of state_element_from_info in the import; property keys and words must stay the same
// in both.
sd::StateInfo state_info_from_element(const model::Element& element) {
    const model::PropertyMap& p = element.properties;
    sd::StateInfo state;
    // The diagram id is the import name, which can differ from element.id. view_to_state_diagram
    // therefore keeps a map from one to the other.
    state.id = model::import_name_of(element);
    state.label = element.name;
    state.kind = parse_state_kind(model::find_property(p, "state_type"));
    state.stereotype = std::string(model::find_property(p, "stereotype"));
    state.stereotypes = model::parse_json_string_array(model::find_property(p, "stereotypes"));
    state.initial = model::property_is_true(p, "state_initial");
    state.stored = model::property_is_true(p, "state_stored");
    state.terminal = model::property_is_true(p, "state_terminal");
    state.link_url = std::string(model::find_property(p, "element_link_url"));
    state.link_tooltip = std::string(model::find_property(p, "element_link_tooltip"));
    state.css_classes = model::parse_json_string_array(model::find_property(p, "element_css_classes"));
    state.fill = std::string(model::find_property(p, "fill"));
    state.style = diagram::style_from_json_text(model::find_property(p, "element_style_props"));
    diagram::IncludedStyles included = read_included_styles(p);
    state.included_css_classes = std::move(included.css_classes);
    state.included_style = std::move(included.style);
    state.description = std::string(model::find_property(p, "state_description"));
    state.framed = model::find_property(p, "state_figure") == "Frame";
    state.stroke = std::string(model::find_property(p, "stroke"));
    const std::string_view pattern = model::find_property(p, "stroke_pattern");
    // Any other text, including a missing property, means Solid; import writes no property for a
    // solid stroke.
    state.stroke_pattern = pattern == "Dashed"   ? model::StrokePattern::Dashed
                           : pattern == "Dotted" ? model::StrokePattern::Dotted
                                                 : model::StrokePattern::Solid;
    state.border_bold = model::property_is_true(p, "state_border_bold");
    state.declared = model::property_is_true(p, "state_declared");
    return state;
}

// notes is passed on to nestings_from_json and has no other use here; it is not the diagram's note
// list.
sd::StateDiagramModel view_to_state_diagram(const model::ResolvedView& view, std::vector<std::string>* notes) {
    sd::StateDiagramModel diagram;
    const HeaderProperties header = HeaderProperties::from_view(view);
    diagram.direction = header.direction.value_or(diagram::Direction::top_bottom);
    diagram.title = header.title;
    diagram.acc_title = header.acc_title;
    diagram.acc_description = header.acc_description;
    diagram.front_matter = front_matter_of(view);
    const ChromeProperties chrome = ChromeProperties::from_view(view);
    diagram.chrome = {chrome.header, chrome.footer, chrome.caption, chrome.legend, chrome.legend_placement};

    std::vector<std::string> directive_texts;
    for (model::RawDirective& directive : app::bridge::copy_raw_directives(view)) {
        // The text is copied before the next line moves it away, because edge_label_style_is_node
        // needs the texts after the loop.
        directive_texts.push_back(directive.text);
        diagram.raw_directives.push_back({std::move(directive.id), std::move(directive.text), directive.dialect});
    }
    diagram.edge_labels_as_nodes = sd::edge_label_style_is_node(directive_texts);

    // state_names maps element ids to diagram state ids, while note_index maps a note's import
    // name to its position in diagram.notes.
    std::unordered_map<std::string, std::string> state_names;
    std::unordered_map<std::string, std::size_t> note_index;
    std::vector<NoteProperties> link_notes;
    diagram.states.reserve(view.elements.size());
    for (const model::Element* element : view.elements) {
        if (!element) continue;
        if (element->kind != model::ElementKind::Note) {
            diagram.states.push_back(state_info_from_element(*element));
            state_names.insert_or_assign(element->id, diagram.states.back().id);
            continue;
        }
        NoteProperties fields = NoteProperties::from_element(*element);
        // A note with a link belongs to a transition that does not exist yet, so it waits in
        // link_notes. It gets no entry in note_index and cannot serve as another note's anchor.
        if (!fields.link.empty()) {
            link_notes.push_back(std::move(fields));
            continue;
        }
        // The size is taken before the push below, so it is this note's own index: with two notes
        // stored, the third gets 2. For a repeated import name the first note keeps the entry.
        note_index.try_emplace(std::string(model::find_property(element->properties, "import_name")),
                               diagram.notes.size());
        sd::StateNote note;
        // A state note has a single target, so anchors after the first are not carried over.
        if (!fields.anchors.empty()) note.target = fields.anchors.front();
        note.position = fields.side;
        note.text = std::move(fields.text);
        note.alias = std::move(fields.alias);
        note.color = std::move(fields.fill);
        // Records how many states came before the note. After two states it is 2, and import uses
        // the count to put the note back between the same states.
        note.state_count = diagram.states.size();
        // A missing, unparsable, zero or negative value leaves the default count; the sign check
        // also keeps a negative number from wrapping in the unsigned conversion.
        if (const std::optional<std::int32_t> before =
                util::parse_int(model::find_property(element->properties, "state_note_transitions_before"));
            before && *before > 0)
            note.transition_count = std::uint64_t(*before);
        diagram.notes.push_back(std::move(note));
    }
    // Runs after all notes are collected, because a note may point at one that comes later. A
    // target naming another note becomes an index and its text is cleared. A note that names
    // itself keeps the text target.
    for (std::size_t i = 0; i < diagram.notes.size(); ++i) {
        sd::StateNote& note = diagram.notes[i];
        if (note.target.empty()) continue;
        const auto it = note_index.find(note.target);
        if (it != note_index.end() && it->second != i) {
            note.anchor = it->second;
            note.target.clear();
        }
    }

    std::unordered_map<std::string, std::size_t> transition_index;
    for (const model::Relationship* relationship : view.relationships) {
        if (!relationship) continue;
        const auto from = state_names.find(relationship->source);
        const auto to = state_names.find(relationship->target);
        // A relationship is exported only if both ends are states of this view; one that ends at a
        // note or an element outside the view is left out.
        if (from == state_names.end() || to == state_names.end()) continue;
        // Like note_index, this takes the size before the push, which makes it the index of the
        // transition added next.
        transition_index.try_emplace(relationship->id, diagram.transitions.size());
        diagram.transitions.push_back(transition_of(*relationship, from->second, to->second));
    }
    // Looks up each waiting note by relationship id. If two notes name the same transition, the
    // later one replaces the earlier.
    for (NoteProperties& fields : link_notes) {
        const auto it = transition_index.find(fields.link);
        if (it == transition_index.end()) continue;
        diagram.transitions[it->second].note = sd::LinkNote{std::move(fields.text), fields.side, std::move(fields.fill)};
    }

    diagram.composites = nestings_from_json(view.property("nested_states"), notes);
    if (view.properties) {
        // Numbers the definitions from 1 in reading order, so that import can sort by this value.
        // For the names a, b, a the second a replaces the first and carries 3, while b keeps 2.
        std::int32_t number = 0;
        for (diagram::ClassStyleDefinition& def : read_class_style_defs(*view.properties)) {
            // The key needs its own copy, because def.name is moved into the value within the same
            // call.
            std::string name = def.name;
            diagram.class_defs.insert_or_assign(
                std::move(name), sd::ClassDef{std::move(def.name), std::move(def.style), ++number, def.included});
        }
    }
    return diagram;
}

// Returns element ids, not diagram names. An empty set can mean either that no state is marked as
// declared or that none of the marked ones needs it.
std::unordered_set<std::string> states_needing_declaration(const model::ResolvedView& view) {
    std::unordered_set<std::string> result;
    bool any = false;
    for (const model::Element* element : view.elements) {
        if (element && model::property_is_true(element->properties, "state_declared")) any = true;
    }
    // Stops before the costly part: without a marked state there is no reason to convert the whole
    // view.
    if (!any) return result;
    const sd::ImplicitDeclarations declarations = sd::collect_implicit_declarations(view_to_state_diagram(view));
    for (const model::Element* element : view.elements) {
        // The mark is tested again, so an unmarked state stays out of the result even if
        // needs_declaration would pick it.
        if (!element || !model::property_is_true(element->properties, "state_declared")) continue;
        if (declarations.needs_declaration(state_info_from_element(*element))) result.insert(element->id);
    }
    return result;
}

}  // namespace app::model_bridge
