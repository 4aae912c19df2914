#include "app/app_state.hpp"

#include "app/pipeline/document_workspace.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/async_image_loader.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace app {

AppState::AppState() = default;
AppState::AppState(std::string document_path, std::string root)
    : active_path(std::move(document_path)), project_root(std::move(root)) {}
AppState::AppState(AppState&&) noexcept = default;
AppState& AppState::operator=(AppState&&) noexcept = default;
AppState::~AppState() = default;

void LayoutSettings::force_engine(layout::LayoutEngineKind kind) {
    engine_by_type.fill(kind);
    chosen_engine_by_type.fill(kind);
}

layout::LayoutEngineKind LayoutSettings::engine_for(diagram::DiagramType type) const {
    const auto index = static_cast<std::size_t>(type);
    if (index >= kDiagramKinds) return layout::LayoutEngineKind::dagre;
    return chosen_engine_by_type[index].value_or(engine_by_type[index]);
}

std::unique_ptr<AppState> make_app_state() {
    auto state = std::make_unique<AppState>();
    state->fonts = std::make_unique<ui2::text::HeadlessTextStack>(ui2::text::builtin_font_specs(), nullptr);
    state->layout_context =
        std::make_unique<pipeline::LayoutContext>(state->layout_kernels.edge_router_provider.get());
    return state;
}

}  // namespace app
