/*
 * Serialises both JSON object flavours to text through shared templates, with two policies for
 * invalid UTF-8: substitute a replacement character, or report failure.
 */
#include "util/json_text.hpp"

#include "util/json.hpp"

namespace util {

namespace {

template <typename Json>
std::string dump_replacing(const Json& value, int indent = -1) {
    // An indent of -1 gives compact single-line output; zero or more adds line breaks.
    return value.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
}

template <typename Json>
bool dump_strict(const Json& value, std::string& out) {
    try {
        out = value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::strict);
        // Both JSON flavours throw this same exception type, so one handler serves them.
        return true;
    } catch (const nlohmann::json::type_error&) {
        // The failed dump never reached the assignment, so this removes the caller's earlier text.
        out.clear();
        return false;
    }
}

}  // namespace

std::string dump_json_replacing(const nlohmann::json& value) { return dump_replacing(value); }
std::string dump_json_replacing(const nlohmann::ordered_json& value) { return dump_replacing(value); }
std::string dump_json_replacing(const nlohmann::json& value, int indent) { return dump_replacing(value, indent); }

bool try_dump_json_strict(const nlohmann::json& value, std::string& out) { return dump_strict(value, out); }
bool try_dump_json_strict(const nlohmann::ordered_json& value, std::string& out) {
    return dump_strict(value, out);
}

}  // namespace util
