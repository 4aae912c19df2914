#pragma once

// The canonical document of a new, empty flowchart or activity diagram.

#include <cstdint>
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
