#pragma once

// Keeps the source editor's line index in step with the diagram: rebuilt
// after every change, from a reading of the text kept until the text or the
// document changes.

#include <string>

#include "app/reading/source_index.hpp"

namespace app {

struct AppState;

// The last statement-key reading, of one text for one path.
struct SourceReadingCache {
    std::string text;
    std::string path;
    bool expanded = false;
    LineMap line_keys;
    LineMap secondary_line_keys;
};

// Replaces the cached reading; the maps are moved in.
void store_source_reading(AppState& app, const std::string& text, const std::string& path, bool expanded,
                          LineMap line_keys, LineMap secondary_line_keys);

// Rebuilds the editor's source index of the active document, reading the
// text again only when it or the path differs from the cached reading.
// Canonical YAML documents have none.
void refresh_source_index(AppState& app);

}  // namespace app
