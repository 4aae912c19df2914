/*
 * Carries diagram details of edges, nodes, subgraphs and notes to and from the text properties of
 * model relationships and elements. Constant tables pair each property key with a function that
 * turns a record field into text and one that reads it back, and generic helpers walk a table to
 * write, read or clear its keys. Empty text clears a key on writing. The readers choose a detail
 * type from the element kind or the keys present, while the writers clear the keys of the types
 * that do not apply and report whether anything changed.
 */
#include "model/bridge/flow_carry_over.hpp"

#include <algorithm>

#include "diagram/activity_names.hpp"
#include "diagram/render/style_values.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/style/model_text.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/plantuml_words.hpp"
#include "model/command/registry_types.hpp"
#include "util/json_text.hpp"

#include "util/json.hpp"

namespace app::model_bridge {

namespace {

using model::find_property;
using model::set_property;

// M is a template argument, so the lambdas capture nothing and the row can be built as a constant.
// The text is stored as it is, and an empty field therefore clears its key.
template <typename R, auto M>
constexpr PropertyAccessor<R> text_row(std::string_view key) {
    return {key, [](const R& r) { return r.*M; }, [](R& r, std::string_view t) { (r.*M).assign(t); }};
}

// False writes the empty text, so the key is cleared rather than set to "false". Reading accepts
// exactly "true"; "1" or "True" gives false.
template <typename R, auto M>
constexpr PropertyAccessor<R> flag_row(std::string_view key) {
    return {key, [](const R& r) { return std::string(r.*M ? "true" : ""); },
            [](R& r, std::string_view t) { r.*M = t == "true"; }};
}

template <typename R, auto M>
constexpr PropertyAccessor<R> list_row(std::string_view key) {
    return {key, [](const R& r) { return model::to_json_string_array(r.*M); },
            [](R& r, std::string_view t) { r.*M = model::parse_json_string_array(t); }};
}

// Word rows: Name gives the empty text for none and unknown values, Parse 0
// for any other text.
template <typename R, auto M, auto Name, auto Parse>
constexpr PropertyAccessor<R> word_row(std::string_view key) {
    return {key, [](const R& r) { return std::string(Name(r.*M)); }, [](R& r, std::string_view t) { r.*M = Parse(t); }};
}

// The casts go between model::Cardinality and diagram::CrowFoot by number, so both enums must keep
// matching values; reordering one of them changes which mark a stored name yields. An unset field
// writes the empty text, and text that parse_cardinality rejects reads back as unset.
template <typename R, auto M>
constexpr PropertyAccessor<R> cardinality_row(std::string_view key) {
    return {key,
            [](const R& r) {
                return (r.*M) ? model::cardinality_name(static_cast<model::Cardinality>(*(r.*M))) : std::string();
            },
            [](R& r, std::string_view t) {
                auto value = model::parse_cardinality(t);
                r.*M = value ? std::optional<diagram::CrowFoot>(static_cast<diagram::CrowFoot>(*value))
                             : std::nullopt;
            }};
}

std::string_view role_name(diagram::ActivityRole role) noexcept { return diagram::activity_role_name(role); }
diagram::ActivityRole role_parse(std::string_view text) noexcept { return diagram::parse_activity_role(text); }
std::string_view branch_name(diagram::EdgeBranch b) noexcept { return diagram::edge_branch_name(b); }
diagram::EdgeBranch branch_parse(std::string_view text) noexcept { return diagram::parse_edge_branch(text); }
std::string_view hint_name(diagram::EdgeDirectionHint hint) noexcept {
    return diagram::plantuml::direction_hint_word(hint);
}
diagram::EdgeDirectionHint hint_parse(std::string_view text) noexcept {
    return diagram::plantuml::parse_direction_hint_word(text);
}
// None has no row in the table, so it gives the empty text and its key is cleared on writing;
// glyph_parse turns the empty text back into None.
std::string_view glyph_name(diagram::EdgeMiddleGlyph glyph) noexcept {
    for (const MiddleGlyphWord& row : middle_glyph_words) {
        if (row.value == glyph) return row.word;
    }
    return {};
}
diagram::EdgeMiddleGlyph glyph_parse(std::string_view text) noexcept {
    for (const MiddleGlyphWord& row : middle_glyph_words) {
        if (row.word == text) return row.value;
    }
    return diagram::EdgeMiddleGlyph::None;
}

using diagram::ActivityNodeInfo;
using diagram::ComponentContainerInfo;
using diagram::EdgeActivityInfo;
using diagram::SubgraphActivityInfo;
using diagram::UmlElementInfo;

std::string strokes_text(const EdgeActivityInfo& info) { return edge_strokes_to_text(info.strokes); }
void strokes_read(EdgeActivityInfo& info, std::string_view text) { info.strokes = edge_strokes_from_text(text); }

template <typename R, std::size_t N>
bool is_row_key(std::string_view key, const std::array<PropertyAccessor<R>, N>& rows) {
    return std::any_of(rows.begin(), rows.end(), [&](const PropertyAccessor<R>& row) { return row.key == key; });
}

// Returns whether the map changed. A null record means the keys are to go: the row loop then
// passes empty texts, while a map with fewer entries than the table has rows is scanned instead.
// With 14 rows and 3 properties, the scan visits 3 entries rather than looking up 14 keys. Keys
// outside the table stay untouched in both cases.
template <typename R, std::size_t N>
bool write_rows(model::PropertyMap& properties, const std::array<PropertyAccessor<R>, N>& rows, const R* record) {
    if (record == nullptr && properties.size() < N) {
        // Clearing rows from a small map: one pass over its entries costs
        // less than hashing every row key.
        bool changed = false;
        for (auto it = properties.begin(); it != properties.end();) {
            if (is_row_key(it->first, rows)) {
                it = properties.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        return changed;
    }
    bool changed = false;
    for (const PropertyAccessor<R>& row : rows) {
        changed |= set_property(properties, row.key, record ? row.to_text(*record) : std::string());
    }
    return changed;
}

// Each field with a row is assigned, not just those whose key is present: a missing key reads as
// the empty text, which the row parses like any other. Earlier contents of those fields are lost.
template <typename R, std::size_t N>
void read_rows(const model::PropertyMap& properties, const std::array<PropertyAccessor<R>, N>& rows, R& record) {
    for (const PropertyAccessor<R>& row : rows) row.from_text(record, find_property(properties, row.key));
}

template <typename R, std::size_t N>
bool has_any_key(const model::PropertyMap& properties, const std::array<PropertyAccessor<R>, N>& rows) {
    if (properties.size() < N) {
        return std::any_of(properties.begin(), properties.end(),
                           [&](const auto& entry) { return is_row_key(entry.first, rows); });
    }
    return std::any_of(rows.begin(), rows.end(),
                       [&](const PropertyAccessor<R>& row) { return model::has_property(properties, row.key); });
}

}  // namespace

// These words are what is stored, so changing one makes existing text read as None. None itself
// must stay out of the table, as the lookups let a miss stand for it.
const std::array<MiddleGlyphWord, 4> middle_glyph_words = {{
    {diagram::EdgeMiddleGlyph::Ball, "ball"},
    {diagram::EdgeMiddleGlyph::BallSocketSource, "ball_socket_source"},
    {diagram::EdgeMiddleGlyph::BallSocketTarget, "ball_socket_target"},
    {diagram::EdgeMiddleGlyph::BallInSockets, "ball_in_sockets"},
}};

const std::array<PropertyAccessor<ComponentContainerInfo>, 2> subgraph_container_accessors = {{
    text_row<ComponentContainerInfo, &ComponentContainerInfo::container_kind>("component_container_kind"),
    text_row<ComponentContainerInfo, &ComponentContainerInfo::stereotype>("stereotype"),
}};

const std::array<PropertyAccessor<SubgraphActivityInfo>, 2> subgraph_activity_accessors = {{
    word_row<SubgraphActivityInfo, &SubgraphActivityInfo::role, role_name, role_parse>("activity_role"),
    text_row<SubgraphActivityInfo, &SubgraphActivityInfo::lane_alias>("activity_lane_alias"),
}};

// Each field with a row here also needs a test in is_default_edge_activity. Without it, a record
// that differs from the default in that field alone counts as default, and
// write_edge_activity_properties can return before writing it.
const std::array<PropertyAccessor<EdgeActivityInfo>, 12> edge_property_accessors = {{
    word_row<EdgeActivityInfo, &EdgeActivityInfo::branch, branch_name, branch_parse>("activity_branch"),
    word_row<EdgeActivityInfo, &EdgeActivityInfo::direction_hint, hint_name, hint_parse>("edge_direction_hint"),
    flag_row<EdgeActivityInfo, &EdgeActivityInfo::written_backwards>("puml_edge_written_backwards"),
    text_row<EdgeActivityInfo, &EdgeActivityInfo::repeat_is_label>("repeat_is_label"),
    text_row<EdgeActivityInfo, &EdgeActivityInfo::arrow_label>("activity_arrow_label"),
    {"edge_strokes", strokes_text, strokes_read},
    text_row<EdgeActivityInfo, &EdgeActivityInfo::multiplicity_from>("multiplicity_from"),
    text_row<EdgeActivityInfo, &EdgeActivityInfo::multiplicity_to>("multiplicity_to"),
    word_row<EdgeActivityInfo, &EdgeActivityInfo::middle_glyph, glyph_name, glyph_parse>("puml_edge_middle_glyph"),
    cardinality_row<EdgeActivityInfo, &EdgeActivityInfo::crow_foot_from>("crow_foot_from"),
    cardinality_row<EdgeActivityInfo, &EdgeActivityInfo::crow_foot_to>("crow_foot_to"),
    list_row<EdgeActivityInfo, &EdgeActivityInfo::stereotypes>("stereotypes"),
}};

const std::array<PropertyAccessor<UmlElementInfo>, 6> node_component_accessors = {{
    text_row<UmlElementInfo, &UmlElementInfo::element_kind>("component_element_kind"),
    text_row<UmlElementInfo, &UmlElementInfo::stereotype>("stereotype"),
    list_row<UmlElementInfo, &UmlElementInfo::tags>("tags"),
    flag_row<UmlElementInfo, &UmlElementInfo::is_business>("component_is_business"),
    flag_row<UmlElementInfo, &UmlElementInfo::is_unlabelled>("component_is_unlabelled"),
    list_row<UmlElementInfo, &UmlElementInfo::extension_points>("component_extension_points"),
}};

// On an element that is no note and has no component keys, fill2, gradient or stereotypes alone is
// enough for node_detail_from_element to return an ActivityNodeInfo, even without activity_role.
// The table shares no key with node_component_accessors, so clearing one leaves the other alone;
// "stereotypes" and "stereotype" are different keys.
const std::array<PropertyAccessor<ActivityNodeInfo>, 14> node_activity_accessors = {{
    word_row<ActivityNodeInfo, &ActivityNodeInfo::role, role_name, role_parse>("activity_role"),
    text_row<ActivityNodeInfo, &ActivityNodeInfo::merge_id>("merge_id"),
    text_row<ActivityNodeInfo, &ActivityNodeInfo::join_id>("join_id"),
    flag_row<ActivityNodeInfo, &ActivityNodeInfo::repeat_start>("activity_repeat_start"),
    flag_row<ActivityNodeInfo, &ActivityNodeInfo::backward>("activity_backward"),
    flag_row<ActivityNodeInfo, &ActivityNodeInfo::end_merge>("activity_end_merge"),
    flag_row<ActivityNodeInfo, &ActivityNodeInfo::elseif>("activity_elseif"),
    text_row<ActivityNodeInfo, &ActivityNodeInfo::statement_prefix>("activity_statement_prefix"),
    text_row<ActivityNodeInfo, &ActivityNodeInfo::list_marker>("activity_list_marker"),
    text_row<ActivityNodeInfo, &ActivityNodeInfo::fill2>("fill2"),
    word_row<ActivityNodeInfo, &ActivityNodeInfo::gradient, diagram::render::gradient_direction_name,
             diagram::render::parse_gradient_direction>(
        "gradient"),
    list_row<ActivityNodeInfo, &ActivityNodeInfo::stereotypes>("stereotypes"),
    text_row<ActivityNodeInfo, &ActivityNodeInfo::join_spec>("activity_join_spec"),
    text_row<ActivityNodeInfo, &ActivityNodeInfo::loop_exit_label>("activity_loop_exit_label"),
}};

// Gives one array item per stroke: a colour, a line style, both joined by a space, or an empty
// string when the stroke has neither. The empty items keep count and positions; dropping the first
// of two would move the second stroke's look to the first.
std::string edge_strokes_to_text(std::span<const diagram::EdgeStroke> strokes) {
    std::vector<std::string> items;
    items.reserve(strokes.size());
    for (const diagram::EdgeStroke& stroke : strokes) {
        std::string item;
        // A colour with alpha 0 counts as not set and is left out, so it reads back as the default
        // of EdgeStroke.
        if (stroke.colour[3] > 0.0f) {
            item = diagram::color_to_hex(glm::vec4(stroke.colour[0], stroke.colour[1], stroke.colour[2], stroke.colour[3]),
                                         false);
        }
        if (stroke.has_line_style) {
            if (!item.empty()) item.push_back(' ');
            item += model::line_style_name(stroke.line_style);
        }
        items.push_back(std::move(item));
    }
    return model::to_json_string_array(items);
}

// Reverses edge_strokes_to_text, giving one stroke per array item, an empty item included. Tokens
// may come in either order, and a later token of the same kind replaces an earlier one.
std::vector<diagram::EdgeStroke> edge_strokes_from_text(std::string_view text) {
    std::vector<diagram::EdgeStroke> strokes;
    for (const std::string& item : model::parse_json_string_array(text)) {
        diagram::EdgeStroke stroke;
        std::string_view rest = item;
        // For an item such as "#ff0000 Dashed", the first turn takes "#ff0000" and leaves
        // "Dashed"; the second finds no space, so substr with npos takes the remainder and rest
        // becomes empty, which ends the loop.
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            const std::string_view token = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
            // Two spaces in a row give an empty token, and front() on an empty view is undefined.
            if (token.empty()) continue;
            if (token.front() == '#') {
                const glm::vec4 colour = diagram::parse_color_or_transparent(token);
                for (int i = 0; i < 4; ++i) stroke.colour[i] = colour[i];
            } else {
                stroke.line_style = model::parse_line_style(token);
                stroke.has_line_style = true;
            }
        }
        strokes.push_back(stroke);
    }
    return strokes;
}

diagram::EdgeActivityInfo edge_activity_info_from_properties(const model::PropertyMap& properties) {
    // Without any of the keys every row reads the empty text: read that once.
    static const EdgeActivityInfo from_nothing = [] {
        EdgeActivityInfo info;
        read_rows(model::PropertyMap{}, edge_property_accessors, info);
        return info;
    }();
    if (!has_any_key(properties, edge_property_accessors)) return from_nothing;
    EdgeActivityInfo info;
    read_rows(properties, edge_property_accessors, info);
    return info;
}

// Returns false without touching the map when there is nothing to write or clear. If the default
// record gave some non-empty text, default_writes_nothing would be false and each call would take
// the full write, so the shortcut holds even when rows change.
bool write_edge_activity_properties(model::Relationship& relationship, const diagram::EdgeActivityInfo& info) {
    // A default record writes only empty texts, which clear keys: when none
    // of the keys is there, it changes nothing.
    static const bool default_writes_nothing = [] {
        const EdgeActivityInfo none;
        return std::all_of(edge_property_accessors.begin(), edge_property_accessors.end(),
                           [&](const PropertyAccessor<EdgeActivityInfo>& row) { return row.to_text(none).empty(); });
    }();
    if (default_writes_nothing && is_default_edge_activity(info) &&
        !has_any_key(relationship.properties, edge_property_accessors)) {
        return false;
    }
    return write_rows(relationship.properties, edge_property_accessors, &info);
}

// add_relationship_edges uses the same test to leave default records off the diagram edge.
bool is_default_edge_activity(const diagram::EdgeActivityInfo& info) noexcept {
    return info.branch == diagram::EdgeBranch::None && info.direction_hint == diagram::EdgeDirectionHint::None &&
           !info.written_backwards && info.repeat_is_label.empty() && info.arrow_label.empty() &&
           info.strokes.empty() && info.multiplicity_from.empty() && info.multiplicity_to.empty() &&
           info.middle_glyph == diagram::EdgeMiddleGlyph::None && !info.crow_foot_from && !info.crow_foot_to &&
           info.stereotypes.empty();
}

// The container kind is tested first, so an element with both keys becomes a container. A
// stereotype or activity_lane_alias alone is not enough and gives null.
std::unique_ptr<diagram::SubgraphDetail> subgraph_detail_from_properties(const model::PropertyMap& properties) {
    if (!find_property(properties, "component_container_kind").empty()) {
        ComponentContainerInfo info;
        read_rows(properties, subgraph_container_accessors, info);
        return diagram::make_subgraph_detail(std::move(info));
    }
    if (!find_property(properties, "activity_role").empty()) {
        SubgraphActivityInfo info;
        read_rows(properties, subgraph_activity_accessors, info);
        return diagram::make_subgraph_detail(std::move(info));
    }
    return nullptr;
}

// The variant holds one alternative, so at most one of the two pointers is set. The null one makes
// write_rows clear its keys, which removes what an earlier detail of the other type had stored; a
// null detail clears both tables.
bool write_subgraph_detail_properties(model::Element& element, const diagram::SubgraphDetail* detail) {
    const SubgraphActivityInfo* activity = detail ? std::get_if<SubgraphActivityInfo>(detail) : nullptr;
    const ComponentContainerInfo* container = detail ? std::get_if<ComponentContainerInfo>(detail) : nullptr;
    bool changed = write_rows(element.properties, subgraph_activity_accessors, activity);
    changed |= write_rows(element.properties, subgraph_container_accessors, container);
    return changed;
}

// The element kind settles a note before any key is looked at. Among other elements component keys
// win over activity keys, and an element with neither gives null.
std::unique_ptr<diagram::NodeDetail> node_detail_from_element(const model::Element& element) {
    const model::PropertyMap& p = element.properties;
    if (element.kind == model::ElementKind::Note) {
        const NoteProperties fields = NoteProperties::from_properties(p);
        diagram::NoteInfo note;
        note.anchors = fields.anchors;
        note.anchors_named_first = fields.anchors_named_first;
        note.side = static_cast<diagram::NoteSide>(fields.side);
        note.after = fields.after;
        return diagram::make_node_detail(std::move(note));
    }
    if (has_any_key(p, node_component_accessors)) {
        UmlElementInfo info;
        read_rows(p, node_component_accessors, info);
        return diagram::make_node_detail(std::move(info));
    }
    if (has_any_key(p, node_activity_accessors)) {
        ActivityNodeInfo info;
        read_rows(p, node_activity_accessors, info);
        return diagram::make_node_detail(std::move(info));
    }
    return nullptr;
}

bool write_node_detail_properties(model::Element& element, const diagram::NodeDetail* detail) {
    const diagram::NoteInfo* note = detail ? std::get_if<diagram::NoteInfo>(detail) : nullptr;
    bool changed = false;
    // The kind must follow the detail, since node_detail_from_element recognises notes by kind
    // alone. An element that stops being a note becomes Generic; other kinds are kept.
    if (note != nullptr && element.kind != model::ElementKind::Note) {
        element.kind = model::ElementKind::Note;
        changed = true;
    } else if (note == nullptr && element.kind == model::ElementKind::Note) {
        element.kind = model::ElementKind::Generic;
        changed = true;
    }
    changed |= write_rows(element.properties, node_activity_accessors,
                          detail ? std::get_if<ActivityNodeInfo>(detail) : nullptr);
    changed |= write_rows(element.properties, node_component_accessors,
                          detail ? std::get_if<UmlElementInfo>(detail) : nullptr);
    // The write stands left of || so that it runs even when changed is already true.
    if (note == nullptr) return write_note_properties(element.properties, nullptr) || changed;
    NoteProperties fields;
    fields.anchors = note->anchors;
    fields.anchors_named_first = note->anchors_named_first;
    fields.side = note->side;
    fields.after = note->after;
    // The detail holds a graph edge id, not the relationship id kept in note_link, so a linked
    // note takes the stored text over before the note keys are written. With link_edge 0 the link
    // field stays as NoteProperties starts it.
    if (note->link_edge != 0) fields.link = std::string(find_property(element.properties, "note_link"));
    return write_note_properties(element.properties, &fields) || changed;
}

// Stores the relationship id that link_note_edges later turns into the edge id of the note. An
// empty id clears the link.
bool set_note_link(model::Element& element, std::string_view relationship_id) {
    return set_property(element.properties, "note_link", relationship_id);
}

}  // namespace app::model_bridge
