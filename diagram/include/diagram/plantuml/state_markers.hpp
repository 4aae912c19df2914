#pragma once

// The bodies of the comment lines that carry class definitions, class
// assignments and links of states ("'!korx_state_classdef ", ...), and the
// "##" border of a state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/statediag/state_model.hpp"
#include "diagram/style/style_definition.hpp"
#include "diagram/text/write_result.hpp"

namespace diagram::plantuml {

struct StateBorderSpec {
    std::string color;  // with a leading "#"; empty when none
    std::uint8_t line = 0;  // 0 plain, 1 dashed, 2 dotted
    bool bold = false;
    std::vector<std::string_view> unknown_items;  // views into the read text
};

// "##", "[dashed,bold]" when a line kind or bold is set, then the colour
// without its "#"; empty when the border sets nothing. Unknown items are not
// written.
std::string state_border_spec_text(const StateBorderSpec& spec);

// The comment lines the state grammar reads back: "'!korx_state_classdef "
// + name + declarations, "'!korx_state_class " + id + " " + class, and
// "'!korx_state_click " + id + quoted url [+ quoted tooltip].
//
// A marker is only written when its reader takes it back the same: a name or
// id that is not one word (`is_marker_word`) gives no line, and a declaration
// whose value would not read back is left out. Either way a note under
// `subject` goes to `notes` when given.
inline constexpr std::string_view kStateClassDefMarker = "'!korx_state_classdef ";
inline constexpr std::string_view kStateClassMarker = "'!korx_state_class ";
inline constexpr std::string_view kStateClickMarker = "'!korx_state_click ";
inline constexpr std::string_view kMarkerWordReason = "would not read back as one word";
inline constexpr std::string_view kMarkerValueReason = "has a value that would not read back";

std::optional<std::string> state_classdef_marker(const diagram::statediag::ClassDef& definition,
                                                 std::string_view subject = {},
                                                 std::vector<text::WriteNote>* notes = nullptr);
std::optional<std::string> state_class_marker(std::string_view state_id, std::string_view class_name,
                                              std::string_view subject = {},
                                              std::vector<text::WriteNote>* notes = nullptr);
std::optional<std::string> state_click_marker(const diagram::statediag::StateClick& click,
                                              std::string_view subject = {},
                                              std::vector<text::WriteNote>* notes = nullptr);
// prefix + id + " " + class name, for the class and state assignments.
std::optional<std::string> assignment_marker(std::string_view prefix, std::string_view id, std::string_view class_name,
                                             std::string_view subject, std::vector<text::WriteNote>* notes);

// Not empty, without blanks and line breaks.
bool is_marker_word(std::string_view word) noexcept;
// Whether " property=value" reads back as written: the reader takes a value
// with a blank between double quotes, which it does not escape, and an
// unquoted value that begins with a double quote as quoted; a line break
// would end the comment. An empty value is not written and counts as fine.
bool style_declaration_reads_back(std::string_view property, std::string_view value) noexcept;

// prefix + name, then " property=value" for every set declaration (fill,
// stroke, stroke-width, color, font-size, then the others by name); a value
// holding a blank stands in double quotes.
std::optional<std::string> write_style_definition(std::string_view prefix, std::string_view name,
                                                  const StyleDefinition& style, std::string_view subject = {},
                                                  std::vector<text::WriteNote>* notes = nullptr);
// One declaration; nothing for an empty value or one that would not read back.
void write_style_declaration(std::string& out, std::string_view property, std::string_view value,
                             std::string_view subject = {}, std::vector<text::WriteNote>* notes = nullptr);

}  // namespace diagram::plantuml

namespace diagram::parser::plantuml {

// «##red», «##[dashed,bold]#blue»; what is not understood lands in
// unknown_items.
diagram::plantuml::StateBorderSpec parse_state_border_spec(std::string_view text);

// A name, then blank-separated «property=value» pairs (a value may stand in
// double quotes). False, and nothing stored, when there is no name.
bool parse_style_class_body(std::string_view body, std::string& name, StyleDefinition& style);
bool parse_state_classdef_marker(std::string_view body, diagram::statediag::ClassDef& def);
// Two words: the state id and the class name.
bool parse_state_class_marker(std::string_view body, std::string& state_id, std::string& class_name);
// A state id, a quoted url and an optional quoted tooltip, nothing more.
std::optional<diagram::statediag::StateClick> parse_state_click_marker(std::string_view body);
// Leading blanks dropped (the view stays shortened), then a value between
// double quotes, the view moved past it.
std::optional<std::string_view> take_quoted_value(std::string_view& text);

}  // namespace diagram::parser::plantuml
