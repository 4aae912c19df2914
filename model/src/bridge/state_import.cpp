/*
 * Turns a parsed state diagram into a canonical document, storing what has no model field of its
 * own as string properties. States and standalone notes are added first, interleaved by the state
 * count that each note carries. Transitions come next because their ends are found through the
 * added states, and the ids they receive tie the link notes to them. Values equal to a default are
 * mostly left unwritten, and the export fills them in again.
 */
#include "model/bridge/state_import.hpp"

#include <algorithm>
#include <string_view>

#include "model/bridge/state_kinds.hpp"
#include "model/bridge/state_nesting.hpp"
#include "model/bridge/style_properties.hpp"
#include "model/import/edge_style.hpp"

namespace app::model_bridge {

namespace {

namespace sd = diagram::statediag;

// A false flag writes nothing, so absence stands for false; it does not clear a key that is
// already present.
void assign_flag(model::PropertyMap& properties, std::string_view key, bool set) {
    if (set) model::insert_or_assign_property(properties, key, "true");
}

// Writes the keys that transition_of reads on export. A hint of None and a length of 1 are left
// out as defaults, while a length of 3 is stored as "3".
model::PropertyMap transition_properties(const sd::Transition& transition) {
    model::PropertyMap properties;
    if (transition.direction_hint != diagram::EdgeDirectionHint::None) {
        model::insert_or_assign_property(properties, "edge_direction_hint", edge_direction_hint_word(transition.direction_hint));
    }
    if (transition.min_length != 1) {
        model::insert_or_assign_property(properties, "edge_min_length", std::to_string(transition.min_length));
    }
    model::set_property(properties, "transition_actor", transition.actor);
    model::write_edge_style_properties(transition.style, properties);
    assign_flag(properties, "transition_crossed_source", transition.crossed_source);
    assign_flag(properties, "transition_circled_target", transition.circled_target);
    return properties;
}

// Sorts by line so that the order of definition does not depend on how class_defs iterates. Names
// break ties and make the result deterministic: b at 1, c at 2 and a at 2 come out as b, a, c.
std::vector<diagram::ClassStyleDefinition> ordered_class_definitions(const sd::StateDiagramModel& diagram) {
    std::vector<diagram::ClassStyleDefinition> definitions;
    definitions.reserve(diagram.class_defs.size());
    for (const auto& [name, def] : diagram.class_defs) {
        definitions.push_back({def.name, def.style, def.line, def.included});
    }
    std::sort(definitions.begin(), definitions.end(), [](const auto& a, const auto& b) {
        return a.line != b.line ? a.line < b.line : a.name < b.name;
    });
    return definitions;
}

}  // namespace

std::string note_source_id(std::uint64_t n) { return sd::note_id(n); }

// An anchor, which is an index into the diagram's notes, takes precedence over a target name. It
// becomes the id that add_note gives the note at that index. With neither set, the note has no
// anchors.
NoteProperties note_fields_from_state_note(const sd::StateNote& note) {
    NoteProperties fields;
    fields.text = note.text;
    fields.side = note.position;
    fields.alias = note.alias;
    fields.fill = note.color;
    if (note.anchor) {
        fields.anchors.push_back(note_source_id(*note.anchor));
    } else if (!note.target.empty()) {
        fields.anchors.push_back(note.target);
    }
    return fields;
}

namespace {

// number has to be the note's index in diagram.notes, because anchors are turned into ids from
// that same index.
void add_note(model::ImportBuilder& builder, const sd::StateNote& state_note, std::uint64_t number) {
    model::Element element = make_note_element(builder, note_fields_from_state_note(state_note), note_source_id(number));
    // Where the note stood among the transitions, so a rewrite keeps it there.
    if (state_note.transition_count != 0)
        model::insert_or_assign_property(element.properties, "state_note_transitions_before",
                                         std::to_string(state_note.transition_count));
    builder.add_element(std::move(element));
}

}  // namespace

// declarations must come from the diagram that holds this state, as it decides whether the
// declared flag is stored.
model::Element state_element_from_info(model::ImportBuilder& builder, const sd::StateInfo& state,
                                       const sd::ImplicitDeclarations& declarations) {
    // An unlabelled state shows its id, so on export the label comes back as that id and not as
    // empty.
    const std::string& display = state.label.empty() ? state.id : state.label;
    model::Element element = builder.make_element(model::ElementKind::Generic, display, state.id);
    model::PropertyMap& p = element.properties;
    model::insert_or_assign_property(p, "state_type", state_kind_word(state.kind));
    model::set_property(p, "stereotype", state.stereotype);
    model::set_property(p, "stereotypes", model::to_json_string_array(state.stereotypes));
    model::set_property(p, "element_link_url", state.link_url);
    model::set_property(p, "element_link_tooltip", state.link_tooltip);
    model::set_property(p, "element_css_classes", model::to_json_string_array(state.css_classes));
    model::set_property(p, "fill", state.fill);
    if (state.style) model::insert_or_assign_property(p, "element_style_props", diagram::style_to_json_text(*state.style));
    write_included_styles(p, {state.included_css_classes, state.included_style});
    model::set_property(p, "state_description", state.description);
    // Only the non-default figure and stroke patterns are written. Export reads a missing figure
    // as unframed and a missing pattern as solid.
    if (state.framed) model::insert_or_assign_property(p, "state_figure", "Frame");
    model::set_property(p, "stroke", state.stroke);
    if (state.stroke_pattern == model::StrokePattern::Dashed) {
        model::insert_or_assign_property(p, "stroke_pattern", "Dashed");
    } else if (state.stroke_pattern == model::StrokePattern::Dotted) {
        model::insert_or_assign_property(p, "stroke_pattern", "Dotted");
    }
    assign_flag(p, "state_border_bold", state.border_bold);
    assign_flag(p, "state_initial", state.initial);
    assign_flag(p, "state_stored", state.stored);
    assign_flag(p, "state_terminal", state.terminal);
    // The flag is stored for a declared state that needs_declaration does not already pick, so it
    // marks only declarations that the diagram's own content would not call for.
    assign_flag(p, "state_declared", state.declared && !declarations.needs_declaration(state));
    return element;
}

model::CanonicalDocument state_diagram_to_model(const sd::StateDiagramModel& diagram,
                                                const model::ImportContext& context, model::IdRandomSource& random,
                                                std::vector<std::string>* relationship_ids) {
    model::ImportBuilder builder(context, random);
    // Collected once from the complete diagram and shared by every state, before any element is
    // built.
    const sd::ImplicitDeclarations declarations = sd::collect_implicit_declarations(diagram);

    std::size_t next_note = 0;
    // Adds the notes that stood before the next state. With state counts 0 and 2 and three states,
    // the first note precedes states[0] and the second precedes states[2]. The scan stops at the
    // first note with a higher count, so notes are expected in ascending order of state_count.
    auto add_notes_up_to = [&](std::uint64_t states_added) {
        while (next_note < diagram.notes.size() && diagram.notes[next_note].state_count <= states_added) {
            add_note(builder, diagram.notes[next_note], next_note);
            ++next_note;
        }
    };
    for (std::size_t k = 0; k < diagram.states.size(); ++k) {
        add_notes_up_to(k);
        const sd::StateInfo& state = diagram.states[k];
        builder.add_class_element(state.id, state_element_from_info(builder, state, declarations));
    }
    // Picks up notes that stand after the last state, which the loop above never reaches.
    for (; next_note < diagram.notes.size(); ++next_note) {
        add_note(builder, diagram.notes[next_note], next_note);
    }

    std::vector<NoteProperties> link_notes;
    // Runs after the states are added, because both ends are looked up by name in the builder.
    for (const sd::Transition& transition : diagram.transitions) {
        const std::optional<std::string> id =
            builder.add_flow_relationship(builder.find_element_id(transition.from), builder.find_element_id(transition.to),
                                          transition.label, transition_properties(transition));
        // A link note needs the id of its relationship, so it is kept only when the builder
        // returned one.
        if (id && transition.note) {
            NoteProperties note;
            note.text = transition.note->text;
            note.side = transition.note->position;
            note.fill = transition.note->color;
            note.link = *id;
            link_notes.push_back(std::move(note));
        }
    }

    model::View& view = builder.view(model::ViewType::StateDiagram);
    HeaderProperties header;
    header.direction = diagram.direction;
    header.title = diagram.title;
    header.acc_title = diagram.acc_title;
    header.acc_description = diagram.acc_description;
    store_header_properties(view.properties, header);
    store_chrome_properties(view.properties, {diagram.chrome.header, diagram.chrome.footer, diagram.chrome.caption,
                                              diagram.chrome.legend, diagram.chrome.legend_placement});
    // The property is written only when nestings_to_json returns a value.
    if (const std::optional<std::string> nested = nestings_to_json(diagram.composites)) {
        model::insert_or_assign_property(view.properties, "nested_states", *nested);
    }
    write_class_style_defs(view.properties, ordered_class_definitions(diagram));

    // Numbers continue after the standalone notes to keep the two groups' ids apart: with 3 of
    // those, the first link note uses number 3 and the next 4.
    for (std::size_t i = 0; i < link_notes.size(); ++i)
        builder.add_element(make_note_element(builder, link_notes[i], note_source_id(diagram.notes.size() + i)));

    // The out parameter is optional, and the ids are read before finish() ends the build.
    if (relationship_ids) *relationship_ids = builder.relationship_ids();
    return builder.finish();
}

}  // namespace app::model_bridge
