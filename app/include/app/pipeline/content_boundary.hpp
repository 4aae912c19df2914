#pragma once

// Where links from a document may lead: within the shared content on show,
// inside the open project, or anywhere when neither holds the document.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/app_state.hpp"

namespace app {

enum class BoundaryKind : std::int32_t { none = 0, project = 1, shared = 2 };

// Views into the state it was made from: use it at once.
struct ContentBoundary {
    BoundaryKind kind = BoundaryKind::none;
    std::string_view root;               // the project root, or the shared prefix
    std::span<const std::string> allowed;  // shared paths

    // Project: the target, made weakly canonical, lies at or below the root.
    // Shared: the lexically normalised target is one of the allowed paths.
    // Any other kind allows nothing.
    bool allows(std::string_view target) const;
};

// The shared document links only to itself; a document of the shared
// project to the project's documents; a document inside the open project
// to paths inside it.
ContentBoundary content_boundary_for(const AppState& state, std::string_view source_path);
std::string_view boundary_refusal_message(BoundaryKind kind) noexcept;

enum class LinkMode : std::int32_t { drilldown = 0, markdown_preview = 1 };

// Every mode is held by the source's boundary: a preview link may not open
// a file outside the project either.
bool boundary_allows_link(const AppState& state, std::string_view source_path, std::string_view target_path,
                          LinkMode mode);

}  // namespace app
