#pragma once

// The steps that adopt what a reading saw into the document's view:
// placements, kept lines, the PlantUML diagram name and drill-down links.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/bridge/reading_trivia.hpp"
#include "model/canonical_document.hpp"

namespace app::bridge {

// Each step replaces the part of the view it writes.
void adopt_placements(model::CanonicalDocument& document, model::View& view, const ReadingSource& source);
void adopt_trivia(model::CanonicalDocument& document, model::View& view, const ReadingSource& source);
void adopt_plantuml_diagram_name(model::View& view, const ReadingSource& source);

// Copies with the given dialect.
std::vector<model::RawDirective> raw_directives_with_dialect(std::span<const model::RawDirective> directives,
                                                             diagram::text::Dialect dialect);

// Rebuilds the view's drill-down links from its kept "@drilldown" comments;
// a later comment for a name wins. Returns the names whose target was
// refused for leaving the document's folder.
std::vector<std::string> apply_drilldown_statements(model::CanonicalDocument& document, std::string_view view_id,
                                                    const std::string& document_path);

}  // namespace app::bridge

namespace app {

// "@drilldown <name> -> <target>", blanks trimmed, quotes around the target
// dropped; nothing when a part is missing.
std::optional<std::pair<std::string, std::string>> parse_drilldown_statement(std::string_view text);

}  // namespace app
