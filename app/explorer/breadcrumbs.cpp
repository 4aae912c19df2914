/*
 * Keeps the key that tells when the breadcrumbs have changed, and carries out the navigation asked
 * of them. Requests wait as fields in the state and are taken in the order back, forward, jump.
 */
#include "app/explorer/breadcrumbs.hpp"

#include "app/app_state.hpp"
#include "app/pipeline/view_navigation.hpp"

namespace app {

void update_breadcrumbs(ui2::UIContext&, AppState& app) {
    BreadcrumbKey key;
    key.revision = static_cast<std::int64_t>(app.view_navigation.history.generation());
    key.active_path = app.active_path;
    // The bar's texts follow the key; without a bar the key is all there is.
    if (key != app.breadcrumbs.key) app.breadcrumbs.key = std::move(key);
}

void apply_breadcrumb_requests(AppState& app, ui2::UIContext& ui) {
    BreadcrumbState& breadcrumbs = app.breadcrumbs;
    // Each request is cleared before it is carried out, so one click navigates once and a request
    // made during the navigation is not wiped afterwards.
    if (breadcrumbs.back_requested) {
        breadcrumbs.back_requested = false;
        navigate_back(app, ui);
    }
    if (breadcrumbs.forward_requested) {
        breadcrumbs.forward_requested = false;
        navigate_forward(app, ui);
    }
    if (breadcrumbs.clicked_target > 0) {
        const std::int64_t entries = breadcrumbs.clicked_target;
        breadcrumbs.clicked_target = 0;
        navigate_jump(app, ui, entries);
    }
}

}  // namespace app
