#pragma once

// nlohmann/json for the units that build, read or write values. Its parser
// and writer for nlohmann::json and nlohmann::ordered_json are built once, in
// util/src/json.cpp: a unit that includes this header instead of the library
// calls them there instead of building its own copy.

#include <string>

#include <nlohmann/json.hpp>

// EXTERN is `extern` for a declaration, empty for the one definition.
#define UTIL_JSON_INSTANCES(EXTERN, Json)                                                            \
    EXTERN template class nlohmann::detail::json_sax_dom_parser<Json>;                               \
    EXTERN template class nlohmann::detail::json_sax_dom_callback_parser<Json>;                      \
    EXTERN template class nlohmann::detail::lexer<Json, nlohmann::detail::iterator_input_adapter<    \
                                                            const char*>>;                           \
    EXTERN template class nlohmann::detail::parser<Json, nlohmann::detail::iterator_input_adapter<   \
                                                             const char*>>;                          \
    EXTERN template class nlohmann::detail::lexer<                                                   \
        Json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;                \
    EXTERN template class nlohmann::detail::parser<                                                  \
        Json, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;                \
    EXTERN template class nlohmann::detail::serializer<Json>;

UTIL_JSON_INSTANCES(extern, nlohmann::json)
UTIL_JSON_INSTANCES(extern, nlohmann::ordered_json)
