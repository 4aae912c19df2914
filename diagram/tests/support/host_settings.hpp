#pragma once
// Runs test code under a foreign time zone or locale and puts the old
// settings back: code that must not consult either gives the same results.

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace test_support {

class HostSettings {
public:
    HostSettings() {
        if (const char* tz = std::getenv("TZ")) old_tz_ = tz;
        if (const char* l = std::setlocale(LC_ALL, nullptr)) old_locale_ = l;
    }
    HostSettings(const HostSettings&) = delete;
    HostSettings& operator=(const HostSettings&) = delete;
    ~HostSettings() {
        if (old_tz_) {
            ::setenv("TZ", old_tz_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        std::setlocale(LC_ALL, old_locale_.c_str());
    }

    void time_zone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // False when the locale is not installed.
    bool locale(const char* name) { return std::setlocale(LC_ALL, name) != nullptr; }

private:
    std::optional<std::string> old_tz_;
    std::string old_locale_ = "C";
};

// Host settings the gantt tables run under: the process's own, a half-hour
// time zone, and a decimal-comma locale.
enum class Host { Own, HalfHourZone, DecimalCommaLocale };
inline constexpr Host kHosts[] = {Host::Own, Host::HalfHourZone, Host::DecimalCommaLocale};

// False when the host cannot be set up here (the locale is missing).
inline bool enter_host(HostSettings& settings, Host host) {
    switch (host) {
        case Host::Own: return true;
        case Host::HalfHourZone: settings.time_zone("Asia/Kolkata"); return true;
        case Host::DecimalCommaLocale: return settings.locale("de_DE.utf8");
    }
    return false;
}

inline const char* host_name(Host host) {
    switch (host) {
        case Host::Own: return "own";
        case Host::HalfHourZone: return "Asia/Kolkata";
        case Host::DecimalCommaLocale: return "de_DE.utf8";
    }
    return "";
}

}  // namespace test_support
