#pragma once

// A diagram fence built like a small document of its own: read under a
// virtual path ("fence.mmd", "fence.puml", "fence.yaml"), adopted, and its
// first view laid out. Works only on its arguments, so it may run on a
// background worker.

#include <optional>
#include <string>
#include <vector>

#include "app/edits/diagram_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/document_status.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/parser/parse_error.hpp"
#include "model/canonical_document.hpp"

namespace app {

// The layout settings a fence build runs with, captured on the UI thread.
// Its pointers must be null or outlive the build when it leaves that thread.
struct FenceBuildSnapshot {
    pipeline::BuildInputs inputs;
};

struct FenceBuildResult {
    DiagramState state;
    diagram::DiagramType kind = diagram::DiagramType::Unknown;
    std::string title;
    std::vector<diagram::parser::ParseError> diagnostics;
    std::optional<LayoutFailure> layout_failure;
    std::vector<diagram::parser::ParseError> layout_notes;
};

FenceBuildResult build_fence_result(const std::string& text, const std::string& virtual_path,
                                    FenceBuildSnapshot snapshot, const diagram::layout::LayoutConfig& layout_options);

// Lays the document's first view out into the result; the document must
// have a view.
void rebuild_fence_view(const model::CanonicalDocument& document, const FenceBuildSnapshot& snapshot,
                        const diagram::layout::LayoutConfig& layout_options, FenceBuildResult& result);

}  // namespace app
