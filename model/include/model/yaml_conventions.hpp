#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace model {

// Fixed-point text with one digit after the point, independent of the
// global locale ("10.0", "0.2" for 0.25, "-0.0" for -0.04).
std::string format_one_decimal(float value);

// One warning per key of a map node that is not in known:
// "Unknown <label> field: <key>" plus " (in '<context>')" when context is set.
void warn_unknown_fields(const YAML::Node& node, std::initializer_list<const char*> known,
                         std::string_view label, std::vector<std::string>& warnings,
                         std::string_view context = {});

// Marks short collections of scalars for flow style, innermost first.
void compact_flow_style(YAML::Node node, int indent, int start_column, bool allow);

}  // namespace model
