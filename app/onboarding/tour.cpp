/*
 * Requests the tour by setting its state to 1 and raising the flag that asks for it to open.
 */
#include "app/onboarding/tour.hpp"

#include "app/app_state.hpp"

namespace app::onboarding {

void request_tour(AppState& app) {
    app.onboarding_tour_state = 1;
    app.onboarding_tour_open_requested = true;
}

}  // namespace app::onboarding
