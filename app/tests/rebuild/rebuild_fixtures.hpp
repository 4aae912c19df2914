#pragma once

// A canonical flowchart read from Mermaid text, and a build context over the
// application's own engines and routers.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "model/canonical_document.hpp"

namespace app::testing {

// The text read into app's canonical model as the file at path, which
// names its notation; throws when it gives none.
inline void read_document(AppState& app, const std::string& text, const std::string& path) {
    app.active_path = path;
    app.document_text.text = text;
    load_active_document(app, app.active_path);
    if (!app.canonical.has_model || !app.canonical.document) throw std::runtime_error("no canonical model");
}

// Mermaid text read into app's canonical model.
inline void read_flowchart(AppState& app, const std::string& text) { read_document(app, text, "/p/a.mmd"); }

inline model::View& active_view_of(AppState& app) {
    model::View* view = app.canonical.document->find_mutable_view(active_view_id(app));
    if (view == nullptr) throw std::runtime_error("no active view");
    return *view;
}

// The id of the element named name in the canonical model.
inline std::string element_named(const AppState& app, const std::string& name) {
    for (const model::Element& element : app.canonical.document->elements()) {
        if (element.name == name) return element.id;
    }
    throw std::runtime_error("no element " + name);
}

inline void store_node(AppState& app, const std::string& name, float x, float y, float w = 0.0f, float h = 0.0f) {
    model::NodeLayout& entry = active_view_of(app).layout.nodes[element_named(app, name)];
    entry.x = x;
    entry.y = y;
    entry.has_position = true;
    entry.origin = model::GeometryOrigin::Stored;
    if (w > 0.0f && h > 0.0f) {
        entry.w = w;
        entry.h = h;
        entry.has_size = true;
    }
}

inline pipeline::BuildContext context_for(AppState& app, layout::LayoutEngineKind engine) {
    pipeline::BuildContext context = pipeline::make_build_context(app, diagram::DiagramType::Flowchart);
    context.engine_kind = engine;
    return context;
}

// An engine that fails every layout, named "thrower", and a provider that
// hands it out for every request.
class ThrowingEngine final : public layout::ILayoutEngine {
public:
    layout::LayoutOutput layout(const layout::LayoutInput&, const layout::NodeOverrideMap&) const override {
        throw std::runtime_error("no room for boxes");
    }
    std::string_view name() const override { return "thrower"; }
    layout::EngineClass engine_class() const override { return layout::EngineClass::local; }
};

class ThrowingProvider final : public pipeline::IEngineProvider {
public:
    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        return engine_without_fallback(request);
    }
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest&) override {
        pipeline::EngineSelection selection;
        selection.primary = std::make_unique<ThrowingEngine>();
        selection.engine = selection.primary.get();
        return selection;
    }
    const layout::IFixedPositionRouter* fixed_position_router(layout::LayoutEngineKind) override { return nullptr; }
};

}  // namespace app::testing
