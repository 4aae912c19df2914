#pragma once

// Batches of semantic edits to the one flowchart or activity view of a
// document, applied all or nothing as one undoable step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"
#include "model/command/diagram_edit_commands.hpp"
#include "model/command/reparent_plan.hpp"

namespace app {

// The notation a batch's result is written in.
enum class DiagramEditFormat : std::int32_t {
    MermaidFlowchart = 0,
    PlantumlActivity = 1,
    KorvaneYaml = 2,
};

// "mermaid_flowchart", "plantuml_activity", "korvane_yaml"; empty otherwise.
std::string_view diagram_format_name(DiagramEditFormat format) noexcept;
// The node shape names the format keeps, in shape order.
std::vector<std::string> advertised_shapes(DiagramEditFormat format);

struct DiagramEditOutcome {
    model::CanonicalDocument document;  // empty when the batch failed
    std::unique_ptr<model::command::ICanonicalCommand> command;  // "Edit diagram"; null on failure
    std::string before;  // canonical YAML of the caller's document
    std::string after;   // the edited document in the format
    std::string error;   // empty on success
};

// Never changes document and never throws: every failure is the outcome's
// error. new_id returns a fresh model id for a name hint.
DiagramEditOutcome apply_diagram_edit(const model::CanonicalDocument& document, const std::string& view_id,
                                      DiagramEditFormat format,
                                      const std::vector<model::command::DiagramEditCommand>& commands,
                                      const model::IdGenerator& new_id);

}  // namespace app
