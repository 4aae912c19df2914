#pragma once

// Notes on where the layout did not do what the document asked for,
// published beside the parse diagnostics.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/app_state.hpp"
#include "app/pipeline/layout_fallback.hpp"

namespace app {

void refresh_layout_notices(AppState& app);

// One note per composite state whose region axis the state's engine cannot
// honour, in model order, at the state's line in lines (0 when absent).
std::vector<diagram::parser::ParseError> region_axis_notices(const StateDiagramState& state,
                                                             const std::unordered_map<std::string, int>& lines);
// The same for a state diagram; none for any other diagram.
std::vector<diagram::parser::ParseError> collect_region_axis_notices(
    const DiagramState& state, const std::unordered_map<std::string, int>& lines);

// The 1-based line of each state's first declaration in a state-diagram
// text: PlantUML for dialect 1, Mermaid otherwise.
std::unordered_map<std::string, int> state_declaration_lines(std::string_view text, int dialect);

// Zero or one note: the document asks for an ELK engine that did not lay it
// out, while another engine computed the layout.
std::vector<diagram::parser::ParseError> engine_request_notices(const std::optional<LayoutRequestRecord>& request,
                                                                std::string_view engine_used);

// Zero or one note: the asker ("the document", "the command line") asks for
// an ELK engine, with request_text as written, that did not lay it out while
// another engine computed the layout.
std::vector<diagram::parser::ParseError> engine_fallback_notices(std::string_view asker,
                                                                 layout::LayoutEngineKind requested,
                                                                 std::string_view request_text,
                                                                 std::string_view engine_used);

// The banner over a view laid out while an ELK engine was asked for: empty
// when that engine ran or no engine ran, else what ran in its place.
std::string elk_fallback_banner(layout::LayoutEngineKind requested, std::string_view engine_used);

// Empty, and "restored" (stored positions were used), name no engine run.
bool is_meaningful_engine_text(std::string_view engine_used) noexcept;
// Whether the layout came from the requested ELK engine.
bool engine_honoured(layout::LayoutEngineKind requested, std::string_view engine_used);

}  // namespace app
