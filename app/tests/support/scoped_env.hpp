/*
 * Changes environment variables for the length of a scope and reads them back as optional strings.
 * Each set() saves the value it replaces, and the destructor undoes the changes.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace app::testing {

// Sets or removes environment variables and puts them back afterwards.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        // Undone newest first, so a variable set twice ends at its first saved value: after X goes
        // from "a" to "b" to "c", "b" is restored and then "a".
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

    // value nullptr removes the variable.
    void set(const std::string& name, const char* value) {
        // Must be read and copied before setenv, which may invalidate the pointer.
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An unset variable gives nullopt, an empty one an empty string.
inline std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace app::testing
