#pragma once

// The process locale set for one scope, as the application sets the user's
// at start-up, and put back afterwards.

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ui2_test {

// An 8-bit locale in which bytes of 0x80 and above are letters and
// punctuation, compiled once into a temporary folder. Its folder, or "" when
// the machine cannot compile it.
inline const std::string& latin1_locale_path() {
    static const std::string path = [] {
        std::error_code ec;
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path(ec) / ("korvane-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir, ec);
        if (ec) return std::string();
        const std::string target = (dir / "de_DE.ISO-8859-1").string();
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "ISO-8859-1", target.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        const bool built = spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                           WEXITSTATUS(status) == 0 && std::filesystem::exists(target, ec);
        if (!built) {
            std::filesystem::remove_all(dir, ec);
            return std::string();
        }
        static const struct Cleanup {
            std::filesystem::path dir;
            ~Cleanup() {
                std::error_code ignored;
                std::filesystem::remove_all(dir, ignored);
            }
        } cleanup{dir};
        return dir.string();
    }();
    return path;
}

inline constexpr const char* kLatin1Locale = "de_DE.ISO-8859-1";

class ScopedLocale {
public:
    // `name` "C", a locale of the machine, or kLatin1Locale.
    explicit ScopedLocale(const std::string& name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        if (name == kLatin1Locale) {
            const std::string& dir = latin1_locale_path();
            if (dir.empty()) return;
            // LOCPATH is read while the locale is loaded, and only then.
            ::setenv("LOCPATH", dir.c_str(), 1);
            active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
            ::unsetenv("LOCPATH");
        } else {
            active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
        }
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

}  // namespace ui2_test
