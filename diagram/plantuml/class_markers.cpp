/*
 * Turns class style definitions and class-to-style assignments into marker text and reads them
 * back, handing the work in both directions to shared style and state helpers so that one spelling
 * serves both kinds of diagram.
 */
#include "diagram/plantuml/class_markers.hpp"

#include "diagram/plantuml/state_markers.hpp"

namespace diagram::plantuml {

std::optional<std::string> classdef_marker(const diagram::classdiag::ClassStyleDef& definition,
                                           std::string_view subject, std::vector<text::WriteNote>* notes) {
    return write_style_definition(kClassDefMarker, definition.name, definition.style, subject, notes);
}

std::optional<std::string> class_marker(std::string_view class_id, std::string_view class_name,
                                        std::string_view subject, std::vector<text::WriteNote>* notes) {
    return assignment_marker(kClassMarker, class_id, class_name, subject, notes);
}

}  // namespace diagram::plantuml

namespace diagram::parser::plantuml {

// The helper writes straight into the name and style fields of def, so use def only when the
// result is true. Other fields of def are not touched here.
bool parse_classdef_marker(std::string_view body, diagram::classdiag::ClassStyleDef& def) {
    return parse_style_class_body(body, def.name, def.style);
}

// The class and state assignments are one reading.
bool parse_class_marker(std::string_view body, std::string& class_id, std::string& class_name) {
    return parse_state_class_marker(body, class_id, class_name);
}

}  // namespace diagram::parser::plantuml
