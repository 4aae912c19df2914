#pragma once

// The sign-in provider and the account it reports.

#include <string>

namespace analytics {
class IAnalytics;
}

namespace app::auth {

struct AuthAccount {
    std::string email;
    std::string name;
    std::string provider;
    std::string token_id;  // a credential: never logged or shown
    bool signed_in = false;
};

class IAuthProvider {
public:
    virtual ~IAuthProvider() = default;
    virtual AuthAccount current_account() const = 0;
};

}  // namespace app::auth

namespace app {

// Sends the account's identity (its e-mail) to the client, or the client's
// reset when the account is not signed in or has no e-mail.
void identify_analytics_user(analytics::IAnalytics& client, const auth::AuthAccount& account);

}  // namespace app
