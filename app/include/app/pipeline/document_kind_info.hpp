#pragma once

// What kind of document is active, as the status and conversion rules see it.

#include <cstdint>

#include "model/canonical_document.hpp"

namespace app {

struct DocumentKindInfo {
    std::int32_t source = 0;  // 1: a Markdown document
    model::ViewType view_kind = model::ViewType::Generic;
    std::int32_t dialect = 0;  // 1: PlantUML text
};

// Whether unrecognised statements are kept as they stand, so that they block
// nothing: Markdown, and the view types whose writers keep such lines.
bool unrecognised_tolerated(const DocumentKindInfo& info) noexcept;

}  // namespace app
