#pragma once

// The usage-analytics client the application talks to.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace analytics {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Turns the sending of usage events on or off.
    virtual void enable(bool on) = 0;
    virtual void identify(const std::string& user) = 0;
    // Forgets the identified user.
    virtual void reset() = 0;
    // Records a usage event with its properties (a JSON object).
    virtual void capture(const std::string& event, const nlohmann::json& properties) = 0;
};

}  // namespace analytics
