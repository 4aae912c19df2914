#pragma once

#include <string>

namespace app {

// The application's state, as far as the services built so far read it.
struct AppState {
    std::string active_document_path;  // empty when no document is open
    std::string project_root;          // empty when no project is open
};

}  // namespace app
