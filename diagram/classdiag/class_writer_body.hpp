#pragma once

// The body part of the Mermaid class writer: one statement per step of the
// class text plan.

#include "diagram/classdiag/class_model.hpp"
#include "diagram/classdiag/class_text_plan.hpp"
#include "diagram/text/statement.hpp"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::classdiag {

using ClassLookup = std::unordered_map<std::string, const ClassInfo*>;

// A "#" suffix after a class name reads back as written only without the
// characters that start another part of a class line.
inline bool suffix_reads_back(std::string_view suffix) noexcept {
    return suffix.find_first_of("{}\"<>` \t\r\n") == std::string_view::npos;
}

// Classes, namespaces and relations in plan order.
std::vector<text::Statement> body_statements(const ClassDiagramModel& model, const ClassTextPlan& plan,
                                             const ClassLookup& classes);

}  // namespace diagram::classdiag
