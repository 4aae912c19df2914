#pragma once

// The sorted semantic dump of one view of a canonical document.

#include <string>

#include "model/dumps/semantic_lines.hpp"

namespace diagram::text {

// Empty when the document has no view with the id.
SemanticLines document_semantic_lines(const model::CanonicalDocument& document, const std::string& view_id,
                                      const model::ResolveScope& scope);
SemanticLines document_semantic_lines(const model::CanonicalDocument& document, const std::string& view_id);

}  // namespace diagram::text
