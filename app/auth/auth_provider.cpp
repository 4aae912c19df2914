/*
 * Identifies the analytics client by the account's email, or resets it when signed out or without
 * an email.
 */
#include "app/auth/auth_provider.hpp"

#include "app/analytics/analytics.hpp"

namespace app {

void identify_analytics_user(analytics::IAnalytics& client, const auth::AuthAccount& account) {
    if (account.signed_in && !account.email.empty()) {
        client.identify(account.email);
    } else {
        client.reset();
    }
}

}  // namespace app
