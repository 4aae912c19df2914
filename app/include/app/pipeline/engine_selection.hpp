#pragma once

// Which layout engine lays a view out: the settings' choice for its kind, the
// engine its front matter asks for, or the settings' override.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"
#include "app/pipeline/engine_choice.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/style/front_matter_options.hpp"
#include "layout/engine_kind.hpp"

namespace model {
struct ResolvedView;
}

namespace app {

// The override wins, then the document's request, then the setting; an
// override or a request the kind does not allow is passed over. The
// request's name is kept whichever wins.
EngineChoice resolve_layout_engine(layout::LayoutEngineKind setting,
                                   std::optional<layout::LayoutEngineKind> override_kind,
                                   std::optional<diagram::LayoutEngineRequest> request, diagram::DiagramType kind);

// A name the document really asked for ("restored" is the layout's own).
bool is_engine_request_name(std::string_view name);

// An ELK engine matches only its own "elk-<algorithm>" name; any other
// engine matches every name.
bool engine_matches_request_name(layout::LayoutEngineKind engine, std::string_view name);

// The choice for the active view of the canonical document; the settings'
// alone when there is none.
EngineChoice engine_choice_for_active_view(const AppState& app, diagram::DiagramType kind);

// Moves the pending one-shot engine request out, leaving none.
std::optional<PendingEngineRequest> take_pending_engine_request(AppState& app);

// Records what the document asked for, for the layout notices.
void record_engine_choice(AppState& app, const EngineChoice& choice);

// A note when the document names a layout that no engine answers to.
std::vector<diagram::parser::ParseError> engine_choice_notices(const EngineChoice& choice);

// The choice for a view drawn as the kind: the view's own request (its
// front matter, or the legacy activity links, which only Graphviz draws)
// against the kind's engine and override.
EngineChoice engine_selection_for_view_kind(layout::LayoutEngineKind by_type,
                                            std::optional<layout::LayoutEngineKind> override_kind,
                                            const model::ResolvedView& view, diagram::DiagramType kind);

}  // namespace app
