#pragma once
// Small views of a PlantUML gantt reading for the reader tests.

#include "diagram/plantuml/gantt_reader.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace gantt_reader_test {

namespace pu = diagram::parser::plantuml;

inline pu::PumlGanttParseResult read(std::string_view text) { return pu::parse_plantuml_gantt(text, 0); }

// "line:key" per statement span; block spans as "first-last:key", closing
// spans marked "/".
inline std::vector<std::string> keys_of(const pu::PumlGanttParseResult& r) {
    std::vector<std::string> out;
    for (const auto& s : r.keys.spans) {
        std::string line = std::to_string(s.first_line);
        if (s.last_line != s.first_line) line += "-" + std::to_string(s.last_line);
        out.push_back(line + (s.closes_block ? "/" : ":") + s.key);
    }
    return out;
}

// "line:kind-name:message" per diagnostic.
inline std::vector<std::string> diagnostics_of(const pu::PumlGanttParseResult& r) {
    std::vector<std::string> out;
    for (const auto& d : r.diagnostics) {
        out.push_back(std::to_string(d.line) + ":" + std::string(diagram::parser::parse_error_kind_name(d.kind)) + ":" +
                      d.message);
    }
    return out;
}

// "line:v:text" for verbatim lines, "line:c:text" for comments.
inline std::vector<std::string> kept_of(const pu::PumlGanttParseResult& r) {
    std::vector<std::string> out;
    for (const auto& k : r.kept_lines) {
        const char* kind = k.kind == diagram::text::kKeptVerbatim ? ":v:" : ":c:";
        out.push_back(std::to_string(k.line) + kind + k.text);
    }
    return out;
}

inline std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) {
        if (!out.empty()) out += " | ";
        out += s;
    }
    return out;
}

}  // namespace gantt_reader_test
