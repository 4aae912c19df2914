#pragma once

// What kind of document is active, as the status and conversion rules see it.

#include <cstdint>

#include "diagram/text/dialect.hpp"
#include "model/canonical_document.hpp"

namespace app {

// What the active document is: a diagram text (or canonical YAML), or a
// Markdown document holding diagrams.
enum class DocumentFormat : std::int32_t { Diagram = 0, Markdown = 1 };

struct DocumentKindInfo {
    DocumentFormat source = DocumentFormat::Diagram;
    model::ViewType view_kind = model::ViewType::Generic;
    diagram::text::Dialect dialect = diagram::text::Dialect::mermaid;
};

// Whether unrecognised statements are kept as they stand, so that they block
// nothing: Markdown, and the view types whose writers keep such lines.
bool unrecognised_tolerated(const DocumentKindInfo& info) noexcept;

}  // namespace app
