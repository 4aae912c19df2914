#pragma once

// Stored forms shared by the diagram-type bridges: list-valued properties,
// the view header, the page decorations ("chrome") and notes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/text/writer_mermaid.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/import/import_builder.hpp"

namespace model {

// Compact JSON array of the strings; empty for no strings. Invalid UTF-8 is
// written as U+FFFD, so this never throws.
std::string to_json_string_array(const std::string* strings, std::size_t count);
inline std::string to_json_string_array(std::span<const std::string> strings) {
    return to_json_string_array(strings.data(), strings.size());
}
// Empty for the empty string, else a one-element array.
std::string to_json_string_array_of_one(std::string_view text);
// The string elements of a JSON array, in order; anything unreadable or not
// an array gives no strings. Never throws.
std::vector<std::string> parse_json_string_array(std::string_view text);
std::string first_json_string(std::string_view text);

}  // namespace model

namespace app::model_bridge {

struct HeaderProperties {
    std::optional<diagram::Direction> direction;
    std::string title;
    std::string acc_title;
    std::string acc_description;

    // The direction is always engaged: top to bottom unless stored otherwise.
    static HeaderProperties from_view(const model::ResolvedView& view);

    bool operator==(const HeaderProperties&) const = default;
};

// A disengaged direction leaves "direction" as it is.
void store_header_properties(model::PropertyMap& properties, const HeaderProperties& header);
void set_title_property(model::PropertyMap& properties, std::string_view title);
void set_accessibility_properties(model::PropertyMap& properties, std::string_view acc_title,
                                  std::string_view acc_description);
void set_direction_property(model::PropertyMap& properties, diagram::Direction direction);
std::string front_matter_of(const model::ResolvedView& view);

struct ChromeProperties {
    std::string header;
    std::string footer;
    std::string caption;
    std::string legend;
    diagram::LegendPosition legend_placement;

    static ChromeProperties from_view(const model::ResolvedView& view);

    bool operator==(const ChromeProperties&) const = default;
};

struct ChromePropertyRow {
    std::string_view key;
    std::string ChromeProperties::*field;
};
extern const std::array<ChromePropertyRow, 4> chrome_property_table;

void store_chrome_properties(model::PropertyMap& properties, const ChromeProperties& chrome);


struct NoteProperties {
    std::string text;
    std::vector<std::string> anchors;
    std::vector<std::string> anchors_named_first;
    std::string link;
    diagram::NoteSide side = diagram::NoteSide::Floating;
    std::string member;
    std::string alias;
    std::string after;
    std::string fill;

    static NoteProperties from_element(const model::Element& element);
    // The seven note keys only; text and fill stay empty.
    static NoteProperties from_properties(const model::PropertyMap& properties);

    bool operator==(const NoteProperties&) const = default;
};

struct NotePropertyRow {
    std::string_view key;
    std::string (*read)(const NoteProperties& note);
    void (*write)(NoteProperties& note, std::string_view text);
};
// "note_anchors", "note_anchors_named_first", "note_link", "note_side",
// "note_member", "note_alias", "note_after", in this order.
extern const std::array<NotePropertyRow, 7> note_property_table;

// Whether the map changed. Without a note every note key is removed.
bool write_note_properties(model::PropertyMap& properties, const NoteProperties* note);
bool store_note_properties(model::PropertyMap& properties, const NoteProperties& note);

// A Note element named by the text, "import_name" = key, with the note keys
// and "fill".
model::Element make_note_element(model::ImportBuilder& builder, const NoteProperties& note,
                                 std::string_view key);

}  // namespace app::model_bridge
