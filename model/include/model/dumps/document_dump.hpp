#pragma once

// The sorted semantic dump of one view of a canonical document.

#include <string>
#include <vector>

#include "model/dumps/semantic_lines.hpp"

namespace diagram::text {

// Empty when the document has no view with the id.
SemanticLines document_semantic_lines(const model::CanonicalDocument& document, const std::string& view_id,
                                      const model::ResolveScope& scope);
SemanticLines document_semantic_lines(const model::CanonicalDocument& document, const std::string& view_id);

struct PairedObjects {
    std::vector<std::string> element_ids;
    std::vector<std::string> relationship_ids;
};

// The elements and relationships of view A whose dump line is also the line
// of an object of view B (resolved with no scope): ids of A, in the order of
// B's objects. Each object of A pairs once; objects without a counterpart
// are left out.
PairedObjects pair_view_objects(const model::CanonicalDocument& a, const std::string& view_a,
                                const model::CanonicalDocument& b, const std::string& view_b,
                                const model::ResolveScope& scope_a);

}  // namespace diagram::text
