#pragma once

// The canonical document of a new, empty flowchart or activity diagram.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/rebuild/edit_batch.hpp"
#include "model/canonical_document.hpp"

namespace app {

enum class DiagramDocumentKind : std::int32_t { Flowchart = 0, Activity = 1 };

// One Generic view, empty. The title is the file name's stem. An empty
// generator raises std::bad_function_call.
model::CanonicalDocument make_diagram_document(DiagramEditFormat format, const model::IdGenerator& new_id,
                                               DiagramDocumentKind kind, std::string_view file_name);

}  // namespace app

namespace app {

// The canonical YAML of a new document named "Activity" whose activity view
// holds the starter flow: a start, one action "Action" and a stop, joined by
// two edges. Raises std::runtime_error with the edit's message when the flow
// is refused.
std::string starter_activity_document_yaml();

}  // namespace app
