#pragma once

// The comment lines that carry style classes of a class diagram and their
// assignments: "'!korx_classdef " + name + declarations and
// "'!korx_class " + class id + " " + style class name.

#include <string>
#include <string_view>

#include "diagram/classdiag/class_model.hpp"

namespace diagram::plantuml {

std::string classdef_marker(const diagram::classdiag::ClassStyleDef& definition);
std::string class_marker(std::string_view class_id, std::string_view class_name);

}  // namespace diagram::plantuml

namespace diagram::parser::plantuml {

// The body after the prefix; false, and nothing stored, without a name.
bool parse_classdef_marker(std::string_view body, diagram::classdiag::ClassStyleDef& def);
// Two words: the class id, then the style class name.
bool parse_class_marker(std::string_view body, std::string& class_id, std::string& class_name);

}  // namespace diagram::parser::plantuml
