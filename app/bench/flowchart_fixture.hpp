#pragma once

// A laid-out flowchart of 1,000 nodes in a chain, opened as the window
// opens a document.

#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/status_sinks.hpp"

namespace app::bench {

inline std::string thousand_node_flowchart() {
    std::string text = "flowchart TD\n";
    for (int i = 0; i < 1000; ++i) {
        text += "    N" + std::to_string(i) + "[Node " + std::to_string(i) + "]";
        if (i > 0) text += " --> N" + std::to_string(i - 1);
        text += "\n";
    }
    return text;
}

// n nodes in a chain with a branch every fifth node.
inline std::string branching_flowchart(int n) {
    std::string text = "flowchart TD\n";
    for (int i = 1; i < n; ++i) {
        const int from = (i % 5 == 0) ? i - 5 : i - 1;
        text += "  N" + std::to_string(from) + "[Node " + std::to_string(from) + "] --> N" + std::to_string(i) +
                "[Node " + std::to_string(i) + "]\n";
    }
    return text;
}

inline std::unique_ptr<AppState> open_flowchart() {
    auto app = std::make_unique<AppState>();
    app->active_path = "bench.mmd";
    app->document_text.text = thousand_node_flowchart();
    UiStatusSink sink(app->document_ui.status_text.get());
    rebuild_document(*app, nullptr, sink, RebuildMode::source_edit);
    return app;
}

}  // namespace app::bench
