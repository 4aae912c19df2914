/*
 * Answers whether the program may close now: refused, with a status text, while a document
 * mutation is still running.
 */
#include "app/storage/close_request.hpp"

#include "app/pipeline/status_line.hpp"
#include "app/pipeline/status_location.hpp"

namespace app {

bool handle_close_request(AppState& app, ui2::UIContext&) {
    if (!document_mutation_busy(app)) return true;
    set_status_text(app, "A document operation is still completing. Please try closing again.");
    return false;
}

}  // namespace app
