#pragma once

// A canonical flowchart read from Mermaid text, and a build context over the
// application's own engines and routers.

#include <stdexcept>
#include <string>

#include "app/app_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "model/canonical_document.hpp"

namespace app::testing {

// The text read into app's canonical model; throws when it gives none.
inline void read_flowchart(AppState& app, const std::string& text) {
    app.active_path = "/p/a.mmd";
    app.document_text.text = text;
    load_active_document(app, app.active_path);
    if (!app.canonical.has_model || !app.canonical.document) throw std::runtime_error("no canonical model");
}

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

}  // namespace app::testing
