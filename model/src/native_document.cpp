/*
 * Recognises a native diagram by searching its lines for the marker key with the value "diagram",
 * without parsing the YAML.
 */
#include "model/native_document.hpp"

namespace model {

namespace {

constexpr std::string_view kMarkerKey = "korvane_document";

// Quotes and blanks are stripped from each end independently, so quotes need not match.
bool value_is_diagram(std::string_view value) noexcept {
    const auto leading = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    const auto trailing = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '"' || c == '\''; };
    while (!value.empty() && leading(value.front())) value.remove_prefix(1);
    while (!value.empty() && trailing(value.back())) value.remove_suffix(1);
    return value == "diagram";
}

// The key must start in the first column. Whitespace may precede the colon, but a longer key fails
// because its next character is not a colon.
bool is_marker_line(std::string_view line) noexcept {
    if (line.size() < kMarkerKey.size() || line.substr(0, kMarkerKey.size()) != kMarkerKey) return false;
    std::string_view rest = line.substr(kMarkerKey.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' || rest.front() == '\n')) {
        rest.remove_prefix(1);
    }
    return !rest.empty() && rest.front() == ':' && value_is_diagram(rest.substr(1));
}

}  // namespace

bool is_native_diagram_text(std::string_view text) noexcept {
    // A UTF-8 byte order mark would otherwise push a marker on the first line out of the first
    // column.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (is_marker_line(text.substr(start, end - start))) return true;
        // Without a further newline, end equals the text size, so this step passes it and ends the
        // loop.
        start = end + 1;
    }
    return false;
}

}  // namespace model
