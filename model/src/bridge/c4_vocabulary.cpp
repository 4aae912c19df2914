/*
 * Converts C4 styles, tags, layout hints, property tables and mode words between their structs and
 * the text kept in property maps. Enum words come from tables indexed by the enum value and struct
 * fields from tables of member pointers, so a writer and its reader share one table. The text
 * writers give empty text for an empty value, and the parsers turn empty text back into a default
 * one. Stored JSON that cannot be used does not throw: the parser drops what it cannot read and
 * can add a note for the caller.
 */
#include "model/bridge/c4_vocabulary.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "diagram/c4/c4_plantuml_reader.hpp"
#include "diagram/c4/c4_plantuml_writer.hpp"
#include "model/structure/stored_members.hpp"
#include "util/json.hpp"

#include "util/json_text.hpp"
#include "util/text.hpp"

namespace model {

namespace {

// The position of a word is its C4TagScope value, since the two functions below cast between index
// and enum. For instance "rel" stands for value 5. A new enumerator needs its word at the matching
// position.
constexpr std::array<std::string_view, 9> kTagScopeWords = {
    "person", "system", "container", "component", "element", "rel", "boundary", "element_style", "boundary_style",
};

}  // namespace

// A value beyond the table gives the empty string, which parse_c4_tag_scope would read back as
// element.
std::string c4_tag_scope_word(diagram::c4::C4TagScope scope) {
    const auto row = static_cast<std::size_t>(scope);
    return row < kTagScopeWords.size() ? std::string(kTagScopeWords[row]) : std::string();
}

// Unknown and empty words fall back to element, so a caller cannot tell them from a stored
// "element".
diagram::c4::C4TagScope parse_c4_tag_scope(std::string_view text) noexcept {
    for (std::size_t i = 0; i < kTagScopeWords.size(); ++i) {
        if (kTagScopeWords[i] == text) return static_cast<diagram::c4::C4TagScope>(i);
    }
    return diagram::c4::C4TagScope::element;
}

std::string c4_index_step_text(const diagram::c4::C4IndexStep& step) { return diagram::c4::index_step_text(step); }

// Surrounding blanks are trimmed before the PlantUML reader sees the text; the result is empty
// when that reader does not accept it.
std::optional<diagram::c4::C4IndexStep> parse_c4_index_step(std::string_view text) {
    return diagram::parser::plantuml::read_index_procedure(util::trim_ascii(text));
}

}  // namespace model

namespace app {

// A null map is allowed and counts as not having the subtype.
bool has_plantuml_subtype(const model::PropertyMap* properties) {
    return properties != nullptr && model::find_property(*properties, "puml_subtype") == "plantuml";
}

}  // namespace app

namespace app::model_bridge {

namespace {

using diagram::c4::C4ElementStyle;
using diagram::c4::C4HintDirection;
using diagram::c4::C4PageLayout;
using diagram::c4::C4RelStyle;
using diagram::c4::C4TextSide;
using diagram::c4::C4Visibility;
using nlohmann::json;

// The word of a code, the empty word for a value outside the table.
template <typename Code, std::size_t N>
std::string table_word(const std::array<std::string_view, N>& words, Code value) {
    // A negative enum value becomes a very large index in this cast, so the single upper bound
    // check covers it as well.
    const auto i = static_cast<std::size_t>(value);
    return i < N ? std::string(words[i]) : std::string();
}

// The code of a word; the first code for the empty text and unknown words.
template <typename Code, std::size_t N>
Code table_value(const std::array<std::string_view, N>& words, std::string_view text) noexcept {
    // The loop alone would not serve as an empty-text rule for a table without an empty word, such
    // as kHintDirection; there the result is value 0, "down".
    if (text.empty()) return Code{};
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i] == text) return static_cast<Code>(i);
    }
    return Code{};
}

// In this table and the ones below, the index is the enum value, so the order must match the
// enumerators. An empty first word makes value 0 the unset state, which is written as empty text
// and read back as value 0.
constexpr std::array<std::string_view, 3> kTextSide = {"", "left", "right"};
constexpr std::array<std::string_view, 4> kHintDirection = {"down", "up", "left", "right"};
// Shared by the portrait, legend and stereotype modes, so a changed word here changes the stored
// form of all three.
constexpr std::array<std::string_view, 3> kShowHide = {"", "show", "hide"};
constexpr std::array<std::string_view, 4> kPageLayout = {"", "top_down", "left_right", "landscape"};

// Ties a property key to the C4ElementStyle field it holds, which lets the reader and the writer
// loop over one table.
struct ElementStyleKey {
    std::string_view key;
    std::string C4ElementStyle::*field;
};
// The row order matters beyond this table: the tag definition code pairs row i here with
// kTagStyleMembers[i]. Row 2, for example, is the property "stroke" and the tag member
// "border_color", both held in border_color. Moving a row in one table alone would swap fields in
// stored tag styles.
constexpr std::array<ElementStyleKey, 9> kElementStyleKeys = {{
    {"fill", &C4ElementStyle::bg_color},
    {"text_color", &C4ElementStyle::font_color},
    {"stroke", &C4ElementStyle::border_color},
    {"c4_shadowing", &C4ElementStyle::shadowing},
    {"c4_shape_override", &C4ElementStyle::shape_override},
    {"c4_legend_text", &C4ElementStyle::legend_text},
    {"c4_legend_sprite", &C4ElementStyle::legend_sprite},
    {"c4_border_style", &C4ElementStyle::border_style},
    {"c4_border_thickness", &C4ElementStyle::border_thickness},
}};

// Member names of a tag definition's "style" object, in style field order.
constexpr std::array<std::string_view, 9> kTagStyleMembers = {
    "bg_color", "font_color", "border_color", "shadowing", "shape_override",
    "legend_text", "legend_sprite", "border_style", "border_thickness",
};

// Ties a JSON member name to the C4RelStyle field it holds.
struct LineStyleMember {
    std::string_view name;
    std::string C4RelStyle::*field;
};
constexpr std::array<LineStyleMember, 4> kLineStyleMembers = {{
    {"line_style", &C4RelStyle::line_style},
    {"line_color", &C4RelStyle::line_color},
    {"text_color", &C4RelStyle::text_color},
    {"line_thickness", &C4RelStyle::line_thickness},
}};

// Parses without exceptions: malformed text gives a discarded value, which is neither null, array
// nor object. Callers can thus keep quiet about a stored null and still report broken text.
json parse_json(std::string_view text) { return json::parse(text.begin(), text.end(), nullptr, false, false); }

// A string member, or its absence; false for a member of another type.
bool read_string_member(const json& object, std::string_view name, std::string& out, std::string_view fallback) {
    const auto found = object.find(name);
    if (found == object.end()) {
        out = std::string(fallback);
        return true;
    }
    // On a wrong type out keeps its earlier content, so callers have to act on the result.
    if (!found->is_string()) return false;
    out = found->get_ref<const std::string&>();
    return true;
}

// After a failure out may hold the texts that came before the bad item; the callers here then
// discard it.
bool read_string_list(const json& value, std::vector<std::string>& out) {
    if (!value.is_array()) return false;
    out.clear();
    for (const json& item : value) {
        if (!item.is_string()) return false;
        out.push_back(item.get_ref<const std::string&>());
    }
    return true;
}

std::int32_t clamp_to_int32(double value) noexcept {
    // NaN has to be handled first, because std::clamp would pass it through and converting it to
    // an integer is undefined.
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Clamping comes before the cast since an out-of-range conversion is undefined too. Both
    // limits are exact in a double. 3.9 gives 3, -3.9 gives -3 and infinity gives the largest
    // int32.
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, lo, hi)));
}

// JSON integer, float (toward zero) or boolean; false for other types.
bool read_distance(const json& value, std::int32_t& out) {
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1 : 0;
    } else if (value.is_number_unsigned()) {
        // Unsigned values are taken before the integer branch, whose test they would also pass;
        // one above the int64 range could turn negative there. 3000000000 becomes 2147483647.
        const auto n = value.get<std::uint64_t>();
        out = n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                  ? std::numeric_limits<std::int32_t>::max()
                  : static_cast<std::int32_t>(n);
    } else if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        out = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    } else if (value.is_number_float()) {
        out = clamp_to_int32(value.get<double>());
    } else {
        return false;
    }
    return true;
}

// The style is reset first, so members left out end up empty. A value that is not an object counts
// as an empty style and succeeds; only a listed member of the wrong type fails, and the fields
// before it may then already be set.
bool read_line_style(const json& value, C4RelStyle& style) {
    style = {};
    if (!value.is_object()) return true;
    for (const LineStyleMember& member : kLineStyleMembers) {
        if (!read_string_member(value, member.name, style.*member.field, "")) return false;
    }
    return true;
}

// Records read from the objects of a JSON array, other items skipped; the
// first object that read_item refuses ends the list. Both are noted.
template <typename Record, typename ReadItem>
std::vector<Record> read_object_array(std::string_view text, std::string_view what, std::vector<std::string>* notes,
                                      ReadItem read_item) {
    std::vector<Record> out;
    // Empty text is a list that was never stored and gives no note.
    if (text.empty()) return out;
    const json value = parse_json(text);
    if (!value.is_array()) {
        // A stored null is treated as no list and passes without a note, while malformed text or
        // another type is reported.
        if (notes && !value.is_null()) notes->push_back(model::stored_list_unread_note(what));
        return out;
    }
    // With five entries where the second is a number and the fourth has a member of the wrong
    // type, the first and third are returned: the second is skipped, the fourth ends the list and
    // the fifth is not looked at.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& item = value[i];
        if (!item.is_object()) {
            if (notes) {
                // Entries are counted from 1 in the text, hence the added one.
                notes->push_back(std::string(what) + ": entry " + std::to_string(i + 1) + " of " +
                                 std::to_string(value.size()) + " is not an object and is skipped");
            }
            continue;
        }
        Record record;
        if (!read_item(item, record)) {
            if (notes) {
                notes->push_back(model::stored_list_cut_note(what, i, value.size(), "a member has the wrong type"));
            }
            break;
        }
        out.push_back(std::move(record));
    }
    return out;
}

}  // namespace

std::string text_side_word(C4TextSide value) { return table_word(kTextSide, value); }
C4TextSide parse_text_side(std::string_view text) noexcept { return table_value<C4TextSide>(kTextSide, text); }
std::string hint_direction_word(C4HintDirection value) { return table_word(kHintDirection, value); }
C4HintDirection parse_hint_direction(std::string_view text) noexcept {
    return table_value<C4HintDirection>(kHintDirection, text);
}
std::string portrait_mode_word(C4Visibility value) { return table_word(kShowHide, value); }
C4Visibility parse_portrait_mode(std::string_view text) noexcept { return table_value<C4Visibility>(kShowHide, text); }
std::string legend_mode_word(C4Visibility value) { return table_word(kShowHide, value); }
C4Visibility parse_legend_mode(std::string_view text) noexcept { return table_value<C4Visibility>(kShowHide, text); }
std::string page_layout_word(C4PageLayout value) { return table_word(kPageLayout, value); }
C4PageLayout parse_page_layout(std::string_view text) noexcept { return table_value<C4PageLayout>(kPageLayout, text); }
std::string stereotype_mode_word(C4Visibility value) { return table_word(kShowHide, value); }
C4Visibility parse_stereotype_mode(std::string_view text) noexcept {
    return table_value<C4Visibility>(kShowHide, text);
}

::structure::C4ViewKind c4_diagram_kind_for_view_type(model::ViewType type) noexcept {
    using Kind = ::structure::C4ViewKind;
    // View types without a case of their own map to the context diagram.
    switch (type) {
        case model::ViewType::C4Container: return Kind::C4Container;
        case model::ViewType::C4Component: return Kind::C4Component;
        case model::ViewType::C4Dynamic: return Kind::C4Dynamic;
        case model::ViewType::C4Deployment: return Kind::C4Deployment;
        default: return Kind::C4Context;
    }
}

// Writes the fields in table order and reports whether a set_property call returned true.
bool write_c4_element_style(const C4ElementStyle& style, model::PropertyMap& properties) {
    bool changed = false;
    for (const ElementStyleKey& row : kElementStyleKeys) {
        // The call stands left of the || on purpose: the other way round, the first change would
        // short-circuit and the remaining fields would not be written.
        changed = model::set_property(properties, row.key, style.*row.field) || changed;
    }
    return changed;
}

// Overwrites the nine fields listed in the table, so a property that reads as empty clears
// whatever the style held before.
void read_c4_element_style(const model::PropertyMap& properties, C4ElementStyle& style) {
    for (const ElementStyleKey& row : kElementStyleKeys) {
        style.*row.field = std::string(model::find_property(properties, row.key));
    }
}

// The colours are always passed on, but an offset is written only when its has_ flag is set.
// Without the flag, an offset already stored in the map stays there.
bool write_c4_relationship_style(const diagram::c4::C4RelAppearance& style, model::PropertyMap& properties) {
    bool changed = model::set_property(properties, "edge_text_color", style.text_color);
    changed = model::set_property(properties, "edge_color", style.line_color) || changed;
    auto write_offset = [&](std::string_view key, std::int32_t value) {
        const std::string text = std::to_string(value);
        // An equal text counts as no change, so writing the same offset twice returns false for
        // the second call unless a colour changes.
        if (model::find_property(properties, key) == text && model::has_property(properties, key)) return;
        model::insert_or_assign_property(properties, key, text);
        changed = true;
    };
    if (style.has_offset_x) write_offset("c4_rel_offset_x", style.offset_x);
    if (style.has_offset_y) write_offset("c4_rel_offset_y", style.offset_y);
    return changed;
}

// The colours are replaced, while an offset that is missing or does not parse leaves the value and
// the flag as the caller passed them.
void read_c4_relationship_style(const model::PropertyMap& properties, diagram::c4::C4RelAppearance& style) {
    style.text_color = std::string(model::find_property(properties, "edge_text_color"));
    style.line_color = std::string(model::find_property(properties, "edge_color"));
    if (const auto x = util::parse_int(model::find_property(properties, "c4_rel_offset_x"))) {
        style.offset_x = *x;
        style.has_offset_x = true;
    }
    if (const auto y = util::parse_int(model::find_property(properties, "c4_rel_offset_y"))) {
        style.offset_y = *y;
        style.has_offset_y = true;
    }
}

// When has_no_rows() holds, the result is empty text, so a header is not stored in that case.
// Otherwise the result is an object with "header" and "rows", the form parse_c4_property_table
// reads.
std::string c4_property_table_text(const diagram::c4::C4Properties& table) {
    if (table.has_no_rows()) return {};
    json rows = json::array();
    for (const auto& row : table.rows) rows.push_back(json(row));
    json object = json::object();
    object["header"] = json(table.header);
    object["rows"] = std::move(rows);
    return util::dump_json_replacing(object);
}

// Reads the table as a whole or not at all: one bad cell gives an empty table, unlike the list
// parsers, which keep the entries before a bad one. A missing "header" or "rows" is fine and
// leaves that part empty.
diagram::c4::C4Properties parse_c4_property_table(std::string_view text, std::vector<std::string>* notes) {
    diagram::c4::C4Properties table;
    if (text.empty()) return table;
    // Returns a new table, so a header or rows read before the fault do not leak into the result.
    auto unread = [&](const char* reason) {
        if (notes) notes->push_back(std::string("c4_properties: ") + reason + "; the table is not read");
        return diagram::c4::C4Properties{};
    };
    const json value = parse_json(text);
    // A stored null counts as an empty table and gives no note.
    if (!value.is_object()) return value.is_null() ? table : unread("the stored text is not a JSON object");
    if (const auto header = value.find("header"); header != value.end()) {
        if (!read_string_list(*header, table.header)) return unread("the header is not a list of texts");
    }
    if (const auto rows = value.find("rows"); rows != value.end()) {
        if (!rows->is_array()) return unread("the rows are not a list");
        for (const json& row : *rows) {
            std::vector<std::string> cells;
            if (!read_string_list(row, cells)) return unread("a row is not a list of texts");
            table.rows.push_back(std::move(cells));
        }
    }
    return table;
}

// Writes the hints as a JSON array in the given order, which parse_c4_layout_hints keeps.
std::string c4_layout_hints_text(std::span<const diagram::c4::C4LayoutHint> hints) {
    if (hints.empty()) return {};
    json out = json::array();
    for (const auto& hint : hints) {
        json item = json::object();
        item["dir"] = hint_direction_word(hint.dir);
        item["dist"] = hint.dist;
        item["from"] = hint.from;
        item["to"] = hint.to;
        out.push_back(std::move(item));
    }
    return util::dump_json_replacing(out);
}

// A hint without "dir" points down, and so does one with an unknown word, because
// parse_hint_direction falls back to value 0. A wrong type, such as a "dist" given as text,
// refuses the hint and ends the list there.
std::vector<diagram::c4::C4LayoutHint> parse_c4_layout_hints(std::string_view text, std::vector<std::string>* notes) {
    return read_object_array<diagram::c4::C4LayoutHint>(
        text, "c4_layout_hints", notes, [](const json& item, diagram::c4::C4LayoutHint& hint) {
        std::string dir;
        if (!read_string_member(item, "from", hint.from, "") || !read_string_member(item, "to", hint.to, "") ||
            !read_string_member(item, "dir", dir, "down")) {
            return false;
        }
        hint.dir = parse_hint_direction(dir);
        const auto dist = item.find("dist");
        // A missing "dist" keeps the distance a new C4LayoutHint starts with.
        return dist == item.end() || read_distance(*dist, hint.dist);
    });
}

// The members "name", "scope" and "style" are written even when empty; "rel_style", "sprite" and
// "techn" appear only when set. The parser reads a missing text member as empty, so leaving one
// out loses nothing.
std::string c4_tag_definitions_text(std::span<const diagram::c4::C4TagStyle> definitions) {
    if (definitions.empty()) return {};
    json out = json::array();
    for (const auto& definition : definitions) {
        json item = json::object();
        item["name"] = definition.name;
        if (!definition.rel_style.empty()) item["rel_style"] = c4_line_style_to_json(definition.rel_style);
        item["scope"] = model::c4_tag_scope_word(definition.scope);
        if (!definition.sprite.empty()) item["sprite"] = definition.sprite;
        json style = json::object();
        for (std::size_t i = 0; i < kTagStyleMembers.size(); ++i) {
            // The field comes from kElementStyleKeys and its JSON name from kTagStyleMembers at
            // the same index, so the two tables must stay in step.
            const std::string& field = definition.style.*kElementStyleKeys[i].field;
            if (!field.empty()) style[std::string(kTagStyleMembers[i])] = field;
        }
        item["style"] = std::move(style);
        if (!definition.techn.empty()) item["techn"] = definition.techn;
        out.push_back(std::move(item));
    }
    return util::dump_json_replacing(out);
}

// A missing or unknown scope becomes element. A definition with a listed text member of the wrong
// type, at the top level or inside a style object, is refused and ends the list.
std::vector<diagram::c4::C4TagStyle> parse_c4_tag_definitions(std::string_view text, std::vector<std::string>* notes) {
    return read_object_array<diagram::c4::C4TagStyle>(
        text, "c4_tag_defs", notes, [](const json& item, diagram::c4::C4TagStyle& definition) {
        std::string scope;
        if (!read_string_member(item, "name", definition.name, "") ||
            !read_string_member(item, "scope", scope, "element") ||
            !read_string_member(item, "techn", definition.techn, "") ||
            !read_string_member(item, "sprite", definition.sprite, "")) {
            return false;
        }
        definition.scope = model::parse_c4_tag_scope(scope);
        // A "style" that is not an object is ignored instead of refusing the definition.
        if (const auto style = item.find("style"); style != item.end() && style->is_object()) {
            for (std::size_t i = 0; i < kTagStyleMembers.size(); ++i) {
                if (!read_string_member(*style, kTagStyleMembers[i], definition.style.*kElementStyleKeys[i].field, "")) {
                    return false;
                }
            }
        }
        const auto rel = item.find("rel_style");
        return rel == item.end() || read_line_style(*rel, definition.rel_style);
    });
}

// Empty fields are left out, so an unset style gives an empty object. read_line_style fills the
// gaps with empty text on the way back.
json c4_line_style_to_json(const C4RelStyle& style) {
    json out = json::object();
    for (const LineStyleMember& member : kLineStyleMembers) {
        const std::string& field = style.*member.field;
        if (!field.empty()) out[std::string(member.name)] = field;
    }
    return out;
}

// A wrongly typed member yields an empty style, not the fields read before it.
C4RelStyle c4_line_style_from_json(const json& value) {
    C4RelStyle style;
    if (!read_line_style(value, style)) return {};
    return style;
}

std::string c4_rel_style_update_text(const C4RelStyle& style) {
    if (style.empty()) return {};
    return util::dump_json_replacing(c4_line_style_to_json(style));
}

// Empty text and a stored null both mean no update and give no note. Other text is either read
// whole or answered with an empty style.
C4RelStyle parse_c4_rel_style_update(std::string_view text, std::vector<std::string>* notes) {
    if (text.empty()) return {};
    const json value = parse_json(text);
    C4RelStyle style;
    // read_line_style accepts a value that is not an object as an empty style, so arrays, numbers
    // and malformed text must be caught by the second test.
    if (!read_line_style(value, style) || (!value.is_object() && !value.is_null())) {
        if (notes) notes->push_back("c4_rel_style_update: the stored style cannot be read and is not applied");
        return {};
    }
    return style;
}

}  // namespace app::model_bridge
