/*
 * Wraps the state reader for the tests: one function puts a header before a body and reads it, the
 * others look things up in the resulting model. The lookups hand back pointers into the model or
 * copies of its keys, so a model must outlive the pointers taken from it.
 */
#pragma once

// Small helpers over a read of Mermaid state text.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/statediag/state_reader.hpp"

namespace diagram::parser::statediag::test {

using diagram::statediag::StateDiagramModel;
using diagram::statediag::StateInfo;

// The body lines after a "stateDiagram-v2" header line.
inline StateDiagramModel read_body(std::string_view body, std::span<const std::int32_t> claims = {}) {
    const std::string text = "stateDiagram-v2\n" + std::string(body);
    // The model's views point into nothing: every field is owned.
    return parse_state_diagram(text, 0, "", claims);
}

// Returns the first match by exact id, or null; callers check for null before reading a field they
// are not sure of.
inline const StateInfo* find_state(const StateDiagramModel& model, std::string_view id) {
    for (const StateInfo& s : model.states) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

// Matches by prefix, so a caller can leave out the excerpt that ends many messages. The order is
// that of the model.
inline std::vector<const ParseError*> diagnostics_with(const StateDiagramModel& model, std::string_view message) {
    std::vector<const ParseError*> out;
    for (const ParseError& e : model.diagnostics) {
        if (e.message.starts_with(message)) out.push_back(&e);
    }
    return out;
}

inline std::vector<std::string> record_keys(const StateDiagramModel& model) {
    std::vector<std::string> keys;
    for (const auto& r : model.statement_lines) keys.push_back(r.key);
    return keys;
}

inline bool has_key(const StateDiagramModel& model, std::string_view key) {
    return std::any_of(model.statement_lines.begin(), model.statement_lines.end(),
                       [&](const auto& r) { return r.key == key; });
}

}  // namespace diagram::parser::statediag::test
