/*
 * Opens a diagram text as a live AppState, prepares edits for it and captures its state for
 * comparison. The open step puts a switchable wrapper around the state's own engine provider
 * before the first rebuild, so a test can later make a rebuild fail through the returned pointer.
 * The command helpers change nothing themselves: the caller passes their result on to be applied.
 * Elements are looked up by name at the moment a command is built, so the document must have been
 * rebuilt by then.
 */
#pragma once

// An open flowchart document for the edit road's tests, an engine provider
// that can be told to fail, and what rollback must leave unchanged.

#include <memory>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "model/canonical_yaml.hpp"
#include "model/command/canonical_preparation.hpp"
#include "model/command/view_geometry_commands.hpp"

namespace app::testing {

// A commented flowchart in the form the printer writes it.
inline constexpr std::string_view kCommentedFlowchart =
    "flowchart TD\n"
    "    %% the entry\n"
    "    A[Start] --> B[Check]\n"
    "    %% the way out\n"
    "    B --> C[Done]\n";

// The default engines until told to fail; then no engine, a failed build.
class SwitchableEngines final : public pipeline::IEngineProvider {
public:
    explicit SwitchableEngines(std::unique_ptr<pipeline::IEngineProvider> inner) : inner_(std::move(inner)) {}
    // The flag is read on each request, so a change takes effect at the next one. A
    // default-constructed selection stands for "no engine".
    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        return fail ? pipeline::EngineSelection{} : inner_->engine_for(request);
    }
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest& request) override {
        return fail ? pipeline::EngineSelection{} : inner_->engine_without_fallback(request);
    }
    // Forwarded whatever the flag says, so fixed-position routing stays available while engine
    // selection fails.
    const layout::IFixedPositionRouter* fixed_position_router(layout::LayoutEngineKind kind) override {
        return inner_->fixed_position_router(kind);
    }

    // Starts false because open_document rebuilds once before a test can reach the switch.
    bool fail = false;

private:
    std::unique_ptr<pipeline::IEngineProvider> inner_;
};

struct OpenDocument {
    std::unique_ptr<AppState> app;
    // Not owned: it points at the provider held by app's layout_services, so it is valid only
    // while app lives and that provider is not replaced.
    SwitchableEngines* engines = nullptr;
};

// Parses and lays out the text once, so the returned state already has a canonical document and a
// graph. The path is set before the rebuild runs.
inline OpenDocument open_document(std::string_view text, std::string path = "flow.mmd") {
    OpenDocument open;
    open.app = std::make_unique<AppState>();
    open.app->active_path = std::move(path);
    // The wrapper takes over the existing provider first, and the raw pointer is read before
    // ownership moves on to the state. After that move the local unique_ptr is null.
    auto engines = std::make_unique<SwitchableEngines>(std::move(open.app->layout_services.engine_provider));
    open.engines = engines.get();
    open.app->layout_services.engine_provider = std::move(engines);
    open.app->document_text.text = std::string(text);
    UiStatusSink sink(open.app->document_ui.status_text.get());
    rebuild_document(*open.app, nullptr, sink, RebuildMode::source_edit);
    return open;
}

// Matches the current name or the import name, so "B" still finds the node whose label is "Check".
// The first match in document order wins, and an empty id comes back when there is none.
inline std::string element_named(const AppState& app, std::string_view name) {
    for (const model::Element& element : app.canonical.document->elements()) {
        if (element.name == name || model::property_value(element.properties, "import_name") == name) return element.id;
    }
    return {};
}

inline std::unique_ptr<model::command::ICanonicalCommand> rename(const AppState& app, std::string_view name,
                                                                 std::string label) {
    // The lambda holds the label by reference, so it has to run before this function returns.
    model::command::CanonicalPreparation prepared = model::command::prepare_element_edit_by_id(
        *app.canonical.document, model::command::ModelEditScope::shared_model, element_named(app, name),
        [&label](model::Element& element) { element.name = label; });
    return std::move(prepared.command);
}

// Stores a new position for the node, as a drag commit does.
inline std::unique_ptr<model::command::ICanonicalCommand> move_node(const AppState& app, std::string_view name) {
    model::NodeLayout to;
    to.x = 300.0f;
    to.y = 10.0f;
    to.has_position = true;
    to.origin = model::GeometryOrigin::Stored;
    return std::make_unique<model::command::MoveNodesCommand>(
        app.canonical.active_view_id, model::command::NodeEntries{},
        model::command::NodeEntries{{element_named(app, name), to}});
}

// What a refused or rolled-back edit must leave exactly as it was.
struct EditSnapshot {
    std::string text;
    // The canonical document written out as YAML, so a model comparison is a text comparison and a
    // mismatch prints readably.
    std::string model;
    std::size_t entries = 0;
    std::int32_t current = 0;
    // Counts steps rather than states: an undo that is taken back leaves current where it was but
    // still raises this. Equal snapshots therefore mean that no step was even tried.
    std::uint64_t revision = 0;

    bool operator==(const EditSnapshot&) const = default;
};

inline EditSnapshot snapshot(const AppState& app) {
    // Filled by position, so the order must follow the fields of EditSnapshot.
    return {app.document_text.text, model::write_canonical_yaml(*app.canonical.document).text, app.history.size(),
            app.history.current(), app.history.revision()};
}

}  // namespace app::testing
