// The one copy of the JSON parser and writer that util/json.hpp declares.
#include "util/json.hpp"

UTIL_JSON_INSTANCES(, nlohmann::json)
UTIL_JSON_INSTANCES(, nlohmann::ordered_json)
