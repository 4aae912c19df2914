#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace util {

// Compact text of a JSON value. Invalid UTF-8 in strings becomes U+FFFD
// instead of raising, and other characters are written as UTF-8.
std::string dump_json_replacing(const nlohmann::json& value);
std::string dump_json_replacing(const nlohmann::ordered_json& value);
// The same, pretty-printed with indent spaces a level.
std::string dump_json_replacing(const nlohmann::json& value, int indent);

// Compact text, or no text when a string holds invalid UTF-8.
bool try_dump_json_strict(const nlohmann::json& value, std::string& out);
bool try_dump_json_strict(const nlohmann::ordered_json& value, std::string& out);

}  // namespace util
