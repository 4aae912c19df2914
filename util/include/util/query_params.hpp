#pragma once

#include <string>
#include <string_view>

namespace util {

// The value of the first "name=value" pair of a "&"-joined text whose name
// is exactly `name`, byte for byte and undecoded; empty when there is none.
// A single leading "?" of the text is skipped.
std::string query_param_value(std::string_view text, std::string_view name);

}  // namespace util
