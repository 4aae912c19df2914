#pragma once

// The breadcrumb trail above the editor: the requests its buttons record,
// and the inputs of its last refresh.

#include <cstdint>
#include <string>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

// Its default matches no real input, so the next refresh rebuilds the trail.
struct BreadcrumbKey {
    std::int64_t revision = -1;  // generation of the view history
    std::string active_path;

    bool operator==(const BreadcrumbKey&) const = default;
};

// The bar's buttons only record a request; apply_breadcrumb_requests acts
// on it once per frame.
struct BreadcrumbState {
    bool back_requested = false;
    bool forward_requested = false;
    std::int32_t clicked_target = 0;  // view history entries to keep; 0: no request
    BreadcrumbKey key;
};

// Brings the trail in line with the view history when its inputs changed.
void update_breadcrumbs(ui2::UIContext& ui, AppState& app);
// Back, then forward, then a clicked segment, each once; every request is
// cleared before it is acted on.
void apply_breadcrumb_requests(AppState& app, ui2::UIContext& ui);

}  // namespace app
