/*
 * Returns the first value stored under a name in a query string, without percent-decoding; a pair
 * lacking '=' is skipped, and a missing name gives the same empty string as an empty value.
 */
#include "util/query_params.hpp"

namespace util {

std::string query_param_value(std::string_view text, std::string_view name) {
    if (text.starts_with('?')) text.remove_prefix(1);
    while (true) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
            return std::string(pair.substr(equals + 1));
        }
        if (amp == std::string_view::npos) return {};
        text.remove_prefix(amp + 1);
    }
}

}  // namespace util
