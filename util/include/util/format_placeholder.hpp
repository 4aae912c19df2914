#pragma once

#include <string>
#include <string_view>

namespace util {

// The format with its first "{}" replaced by the argument; later "{}" pairs stay
// as they are. A format without "{}" comes back unchanged.
std::string format_placeholder(std::string_view format, std::string_view argument);

// The same single-placeholder fill for a C-string format; a null format is empty.
std::string format_with_string(const char* format, const std::string& value);

// Each "{}" filled with the next of the four arguments in turn; after the
// fourth the rest of the format is copied as it is. A null C-string argument
// ends the text where it would have gone.
std::string format_placeholders(const char* format, std::string_view a, std::string_view b, const char* c,
                                const char* d);

}  // namespace util
