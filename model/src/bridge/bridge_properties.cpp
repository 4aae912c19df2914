/*
 * Moves header, chrome and note data between string-keyed property maps and typed records, and
 * packs string lists into JSON array text so that a whole list fits into one property value.
 * Chrome and note fields are driven by tables that pair a property key with a way to reach the
 * field, so reading and writing walk the same rows. Readers fill a fresh record from a view, an
 * element or a map, and writers push a record back into a map. A note's text and fill are not in
 * the note table; only the functions that read or build a whole note element carry them.
 */
#include "model/bridge/bridge_properties.hpp"

#include "util/json.hpp"

#include "diagram/classdiag/class_model.hpp"
#include "diagram/details.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "model/bridge/plantuml_words.hpp"
#include "util/json_text.hpp"

namespace model {

// An empty list gives an empty string, not the text of an empty array, and parse_json_string_array
// turns that empty string back into an empty list.
std::string to_json_string_array(const std::string* strings, std::size_t count) {
    if (count == 0) return {};
    nlohmann::json array = nlohmann::json::array();
    // The json class has no reserve of its own, so the capacity is set on the underlying array
    // type.
    array.get_ref<nlohmann::json::array_t&>().reserve(count);
    for (std::size_t i = 0; i < count; ++i) array.push_back(strings[i]);
    return util::dump_json_replacing(array);
}

// Empty text gives an empty string here too, not an array that holds one empty string.
std::string to_json_string_array_of_one(std::string_view text) {
    if (text.empty()) return {};
    const std::string one(text);
    return to_json_string_array(&one, 1);
}

std::vector<std::string> parse_json_string_array(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    // The third-to-last argument is the absent callback; the next one turns exceptions off, so
    // malformed text yields a discarded value. That value fails the is_array test below and the
    // result is an empty list.
    const nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, false);
    if (!value.is_array()) return out;
    out.reserve(value.size());
    for (const auto& item : value) {
        // Entries that are not strings are skipped, so positions can shift: an array of "a", 1,
        // "b" gives "a" and "b".
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

// Returns the first string entry, which need not be the first array entry, or an empty string when
// there is none.
std::string first_json_string(std::string_view text) {
    std::vector<std::string> strings = parse_json_string_array(text);
    return strings.empty() ? std::string() : std::move(strings.front());
}

}  // namespace model

namespace app::model_bridge {

HeaderProperties HeaderProperties::from_view(const model::ResolvedView& view) {
    HeaderProperties header;
    header.direction = model::parse_direction_text(view.property("direction"));
    header.title = std::string(view.property("title"));
    header.acc_title = std::string(view.property("acc_title"));
    header.acc_description = std::string(view.property("acc_description"));
    return header;
}

void store_header_properties(model::PropertyMap& properties, const HeaderProperties& header) {
    // An unset direction leaves the key in the map as it was, whereas the texts below are handed
    // over even when they are empty.
    if (header.direction) set_direction_property(properties, *header.direction);
    set_title_property(properties, header.title);
    set_accessibility_properties(properties, header.acc_title, header.acc_description);
}

void set_title_property(model::PropertyMap& properties, std::string_view title) {
    model::set_property(properties, "title", title);
}

void set_accessibility_properties(model::PropertyMap& properties, std::string_view acc_title,
                                  std::string_view acc_description) {
    model::set_property(properties, "acc_title", acc_title);
    model::set_property(properties, "acc_description", acc_description);
}

void set_direction_property(model::PropertyMap& properties, diagram::Direction direction) {
    model::insert_or_assign_property(properties, "direction", model::direction_text(direction));
}

std::string front_matter_of(const model::ResolvedView& view) {
    return std::string(view.property("mermaid_front_matter"));
}

// Shared by the reader and the writer, so a further text field needs one row and a larger array
// size. The legend placement is not plain text and is converted separately in both functions.
const std::array<ChromePropertyRow, 4> chrome_property_table = {{
    {"chrome_header", &ChromeProperties::header},
    {"chrome_footer", &ChromeProperties::footer},
    {"chrome_caption", &ChromeProperties::caption},
    {"chrome_legend", &ChromeProperties::legend},
}};

ChromeProperties ChromeProperties::from_view(const model::ResolvedView& view) {
    ChromeProperties chrome;
    // Member access binds tighter than the pointer-to-member operator, so this reads as
    // chrome.*(row.field).
    for (const ChromePropertyRow& row : chrome_property_table) chrome.*row.field = std::string(view.property(row.key));
    chrome.legend_placement = diagram::parse_position_words(view.property("chrome_legend_placement"));
    return chrome;
}

void store_chrome_properties(model::PropertyMap& properties, const ChromeProperties& chrome) {
    for (const ChromePropertyRow& row : chrome_property_table) model::set_property(properties, row.key, chrome.*row.field);
    model::set_property(properties, "chrome_legend_placement", diagram::position_words_text(chrome.legend_placement));
}

namespace {

// The field is a template argument, so an instance is an ordinary function whose address fits a
// table row.
template <std::string NoteProperties::*Field>
std::string copy_out(const NoteProperties& note) {
    return note.*Field;
}

template <std::string NoteProperties::*Field>
void copy_in(NoteProperties& note, std::string_view text) {
    note.*Field = std::string(text);
}

template <std::vector<std::string> NoteProperties::*Field>
std::string list_out(const NoteProperties& note) {
    // The list travels as one JSON text, so entries may contain commas or line breaks without
    // being split on the way back.
    return model::to_json_string_array(note.*Field);
}

template <std::vector<std::string> NoteProperties::*Field>
void list_in(NoteProperties& note, std::string_view text) {
    note.*Field = model::parse_json_string_array(text);
}

std::string side_out(const NoteProperties& note) {
    // A floating note writes empty text instead of a side name.
    if (note.side == diagram::NoteSide::Floating) return {};
    return std::string(diagram::note_side_name(note.side));
}

void side_in(NoteProperties& note, std::string_view text) {
    // The stored word goes through the PlantUML position parser, so a name written by side_out
    // must be a word that parser knows.
    note.side = diagram::parser::plantuml::parse_note_position(text);
}

void read_note_table(NoteProperties& note, const model::PropertyMap& properties) {
    // The write runs for all rows, whatever the lookup yields, so no table field keeps an earlier
    // value.
    for (const NotePropertyRow& row : note_property_table) row.write(note, model::find_property(properties, row.key));
}

}  // namespace

// A row holds the key, the function that turns the field into text and the one that reads it back.
// Both functions must use the same field and format, or a stored note changes when it is reloaded.
const std::array<NotePropertyRow, 7> note_property_table = {{
    {"note_anchors", &list_out<&NoteProperties::anchors>, &list_in<&NoteProperties::anchors>},
    {"note_anchors_named_first", &list_out<&NoteProperties::anchors_named_first>,
     &list_in<&NoteProperties::anchors_named_first>},
    {"note_link", &copy_out<&NoteProperties::link>, &copy_in<&NoteProperties::link>},
    {"note_side", &side_out, &side_in},
    {"note_member", &copy_out<&NoteProperties::member>, &copy_in<&NoteProperties::member>},
    {"note_alias", &copy_out<&NoteProperties::alias>, &copy_in<&NoteProperties::alias>},
    {"note_after", &copy_out<&NoteProperties::after>, &copy_in<&NoteProperties::after>},
}};

NoteProperties NoteProperties::from_element(const model::Element& element) {
    NoteProperties note;
    read_note_table(note, element.properties);
    // Text and fill have no table row: the text is the element's name and the fill is an ordinary
    // element property.
    note.text = element.name;
    note.fill = std::string(model::find_property(element.properties, "fill"));
    return note;
}

// Fills the table fields only; text and fill keep their initial values.
NoteProperties NoteProperties::from_properties(const model::PropertyMap& properties) {
    NoteProperties note;
    read_note_table(note, properties);
    return note;
}

// A null note passes empty text for each note key, where a real note passes its field texts. The
// result tells whether set_property reported a change for at least one key.
bool write_note_properties(model::PropertyMap& properties, const NoteProperties* note) {
    bool changed = false;
    for (const NotePropertyRow& row : note_property_table) {
        const std::string text = note != nullptr ? row.read(*note) : std::string();
        // The call stands left of the operator on purpose: with the operands swapped, the first
        // change would short-circuit the remaining writes.
        changed = model::set_property(properties, row.key, text) || changed;
    }
    return changed;
}

bool store_note_properties(model::PropertyMap& properties, const NoteProperties& note) {
    return write_note_properties(properties, &note);
}

model::Element make_note_element(model::ImportBuilder& builder, const NoteProperties& note, std::string_view key) {
    model::Element element = builder.make_element(model::ElementKind::Note, note.text, key);
    write_note_properties(element.properties, &note);
    // Fill is set here because write_note_properties covers only the table keys; from_element
    // reads it back in the same way.
    model::set_property(element.properties, "fill", note.fill);
    return element;
}

}  // namespace app::model_bridge
