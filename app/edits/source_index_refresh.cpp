/*
 * Rebuilds the editor's index of source keys for the current text. Reading the keys is cached with
 * the text and path it was made from and repeated when either differs, while the index is built
 * anew on each refresh.
 */
#include "app/edits/source_index_refresh.hpp"

#include "app/app_state.hpp"
#include "app/printing/canonical_print.hpp"

namespace app {

void store_source_reading(AppState& app, const std::string& text, const std::string& path, bool expanded,
                          LineMap line_keys, LineMap secondary_line_keys) {
    SourceReadingCache& cache = app.source_reading_cache;
    // A caller may pass the cache's own strings back in; comparing addresses skips assigning a
    // string to itself.
    if (&cache.text != &text) cache.text = text;
    if (&cache.path != &path) cache.path = path;
    cache.expanded = expanded;
    cache.line_keys = std::move(line_keys);
    cache.secondary_line_keys = std::move(secondary_line_keys);
}

void refresh_source_index(AppState& app) {
    SourceEditor& editor = app.editor;
    // Cleared before the early return, so empty text or a YAML file leaves no entries of the
    // previous document behind.
    editor.source_index.clear();
    editor.cursor_key.clear();
    editor.cursor_line = 0;
    const std::string& text = app.document_text.text;
    if (text.empty() || is_yaml_path(app.active_path)) return;

    const SourceReadingCache& cache = app.source_reading_cache;
    // The reference stays good after the store below, which overwrites this same cache object in
    // place.
    if (cache.text != text || cache.path != app.active_path) {
        SourceKeyReading reading = read_source_keys(text, app.active_path, make_include_reader(app.reading_host));
        store_source_reading(app, text, app.active_path, reading.expanded, std::move(reading.line_keys),
                             std::move(reading.secondary_line_keys));
    }

    const FlowchartState* graph_part = graph_state_part(app.diagram_state);
    // Without a graph the line keys alone make the index. With one, an expanded reading is
    // combined with the graph, and a reading that is not expanded leaves the index empty here.
    if (graph_part == nullptr) {
        editor.source_index = SourceIndex::from_line_keys(cache.line_keys);
    } else if (cache.expanded) {
        editor.source_index =
            SourceIndex::from_line_keys_and_graph(cache.line_keys, cache.secondary_line_keys, graph_part->graph);
    }
}

}  // namespace app
