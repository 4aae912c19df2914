#pragma once

// The usage-analytics client the application talks to.

#include <string>

namespace analytics {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Turns the sending of usage events on or off.
    virtual void enable(bool on) = 0;
    virtual void identify(const std::string& user) = 0;
    // Forgets the identified user.
    virtual void reset() = 0;
};

}  // namespace analytics
