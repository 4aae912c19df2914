/*
 * Builds two callbacks: one lays out YAML text under a given environment, the other reads files
 * for a document within its content boundary.
 */
#include "app/preview/fence_environment.hpp"

#include <optional>
#include <utility>

#include "app/app_state.hpp"
#include "app/pipeline/content_boundary.hpp"
#include "app/reading/include_reader.hpp"
#include "diagram/layout/class_box.hpp"

namespace app {

diagram::markdown::CanonicalRenderFn make_canonical_render_fn(const diagram::markdown::BlockLayoutEnv& env) {
    // The environment is copied into the callback, and the metrics function is fetched once, when
    // the callback is made.
    return [env, metrics = diagram::layout::default_metrics_fn()](std::string_view text) {
        return diagram::markdown::build_render_state(text, "yaml", metrics, env);
    };
}

diagram::markdown::BoundaryReadFn make_boundary_read_fn(AppState& app, std::string document_path) {
    // The app is held by reference and must outlive the callback. Boundary and provider are looked
    // up on each call, so later changes count.
    return [&app, document_path = std::move(document_path)](const std::string& path) -> std::optional<std::string> {
        if (!content_boundary_for(app, document_path).allows(path)) return std::nullopt;
        if (!app.file_provider) return std::nullopt;
        std::optional<FileRecord> record = app.file_provider->read_file(path);
        // A folder or an unreadable file has no text to show.
        if (!record || record->is_directory || !record->read_error.empty()) return std::nullopt;
        return std::move(record->content);
    };
}

}  // namespace app
