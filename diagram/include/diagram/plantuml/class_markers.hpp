#pragma once

// The comment lines that carry style classes of a class diagram and their
// assignments: "'!korx_classdef " + name + declarations and
// "'!korx_class " + class id + " " + style class name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/text/write_result.hpp"

namespace diagram::plantuml {

// As the state markers: nothing, and a note under `subject`, when the line
// would not read back.
inline constexpr std::string_view kClassDefMarker = "'!korx_classdef ";
inline constexpr std::string_view kClassMarker = "'!korx_class ";
std::optional<std::string> classdef_marker(const diagram::classdiag::ClassStyleDef& definition,
                                           std::string_view subject = {},
                                           std::vector<text::WriteNote>* notes = nullptr);
std::optional<std::string> class_marker(std::string_view class_id, std::string_view class_name,
                                        std::string_view subject = {}, std::vector<text::WriteNote>* notes = nullptr);

}  // namespace diagram::plantuml

namespace diagram::parser::plantuml {

// The body after the prefix; false, and nothing stored, without a name.
bool parse_classdef_marker(std::string_view body, diagram::classdiag::ClassStyleDef& def);
// Two words: the class id, then the style class name.
bool parse_class_marker(std::string_view body, std::string& class_id, std::string& class_name);

}  // namespace diagram::parser::plantuml
