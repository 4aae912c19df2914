#pragma once

// Starting the onboarding tour on request.

namespace app {
struct AppState;
}

namespace app::onboarding {

// Back to the tour's first step, to be shown by the onboarding code.
void request_tour(AppState& app);

}  // namespace app::onboarding
