#pragma once

#include <string>
#include <string_view>

namespace util {

// The format with its first "{}" replaced by the argument; later "{}" pairs stay
// as they are. A format without "{}" comes back unchanged.
std::string format_placeholder(std::string_view format, std::string_view argument);

// The same single-placeholder fill for a C-string format; a null format is empty.
std::string format_with_string(const char* format, const std::string& value);

}  // namespace util
