#pragma once

// The body part of the Mermaid class writer: one statement per step of the
// class text plan.

#include "diagram/classdiag/class_model.hpp"
#include "diagram/classdiag/class_text_plan.hpp"
#include "diagram/text/statement.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace diagram::classdiag {

using ClassLookup = std::unordered_map<std::string, const ClassInfo*>;

// Classes, namespaces and relations in plan order.
std::vector<text::Statement> body_statements(const ClassDiagramModel& model, const ClassTextPlan& plan,
                                             const ClassLookup& classes);

}  // namespace diagram::classdiag
