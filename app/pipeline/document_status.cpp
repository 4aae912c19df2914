#include "app/pipeline/document_status.hpp"

#include <algorithm>

#include "app/app_state.hpp"

namespace app {

bool same_diagnostic(const diagram::parser::ParseError& a, const diagram::parser::ParseError& b) noexcept {
    return a.line == b.line && a.column == b.column && a.message == b.message && a.severity == b.severity &&
           a.end_line == b.end_line && a.kind == b.kind && a.from_include == b.from_include;
}

void set_document_diagnostics(AppState& app, std::vector<diagram::parser::ParseError>&& diagnostics) {
    for (diagram::parser::ParseError& diagnostic : diagnostics) {
        diagnostic.end_line = std::max(diagnostic.end_line, diagnostic.line);
    }
    app.document_status.diagnostics = std::move(diagnostics);
    app.document_status.pending_location.reset();
    ++app.status_counters.revision;
}

void set_layout_failure(AppState& app, std::optional<LayoutFailure>&& failure) {
    if (app.document_status.layout_failure == failure) return;
    app.document_status.layout_failure = std::move(failure);
    ++app.status_counters.revision;
}

void set_layout_notices(AppState& app, std::vector<diagram::parser::ParseError>&& notices) {
    const std::vector<diagram::parser::ParseError>& old = app.document_status.layout_notices;
    if (std::equal(old.begin(), old.end(), notices.begin(), notices.end(), same_diagnostic)) return;
    app.document_status.layout_notices = std::move(notices);
    ++app.status_counters.revision;
}

void reset_document_status(AppState& app) {
    app.document_status = DocumentStatus{};
    ++app.status_counters.revision;
}

void AppState::set_pending_location(std::optional<PendingLocation>&& location) {
    std::optional<PendingLocation>& held = document_status.pending_location;
    if (location) {
        ++document_status.location_requests;
        if (held == location) return;
        held = std::move(location);
        ++status_counters.revision;
    } else if (held) {
        held.reset();
        ++status_counters.revision;
    }
}

}  // namespace app
