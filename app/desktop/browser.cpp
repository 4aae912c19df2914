/*
 * Opens web addresses in the user's browser by spawning xdg-open, and builds the address of the
 * feedback page. External text is first normalised into a URL and then handed to a launcher, which
 * callers can replace. The spawned process gets a controlled set of descriptors and signals, and
 * is waited for in the background so that the caller doesn't block and no zombie remains.
 */
#include "app/desktop/browser.hpp"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "app/cli/command_line.hpp"
#include "app/export/external_url.hpp"
#include "ui2/assets/asset_path.hpp"

extern char** environ;

// The feedback endpoint; a build may point it elsewhere.
#ifndef KORVANE_FEEDBACK_ENDPOINT
#define KORVANE_FEEDBACK_ENDPOINT "https://korvane.invalid/feedback/"
#endif

namespace app {

namespace {

void reap(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child is collected or another
    // error occurs.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Spawn settings of the opener: only the standard streams pass, and the
// signal mask and dispositions start clean whatever thread calls.
class OpenerSpawn {
public:
    OpenerSpawn() {
        ready_ = posix_spawn_file_actions_init(&actions_) == 0;
        if (!ready_) return;
        if (posix_spawnattr_init(&attributes_) != 0) {
            posix_spawn_file_actions_destroy(&actions_);
            ready_ = false;
            return;
        }
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        // Descriptors from 3 upwards are closed in the child. The two flags are what make the
        // signal mask and the default dispositions set here take effect.
        ready_ = posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0 &&
                 posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
                 posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
                 posix_spawnattr_setsigdefault(&attributes_, &all) == 0;
        // Set even if a setter failed, because both objects are initialised by now and need
        // destroying; ready_ alone decides whether spawning is allowed.
        owned_ = true;
    }
    ~OpenerSpawn() {
        if (!owned_) return;
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    OpenerSpawn(const OpenerSpawn&) = delete;
    OpenerSpawn& operator=(const OpenerSpawn&) = delete;

    bool start(pid_t& pid, char* const argv[]) const {
        // Looks the program up in PATH and passes on the current environment.
        return ready_ && posix_spawnp(&pid, argv[0], &actions_, &attributes_, argv, environ) == 0;
    }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool ready_ = false;
    bool owned_ = false;
};

}  // namespace

// True means that the opener was started, not that a page was shown; its exit status is discarded.
bool open_url_in_browser(const std::string& url) {
    // A leading dash would be read as an option by the opener, and a NUL would cut the argument
    // short.
    if (url.empty() || url.front() == '-' || url.find('\0') != std::string::npos) return false;
    std::string program = "xdg-open";
    std::string argument = url;
    // The array points into the two local strings, which must stay alive and unmodified until the
    // spawn returns.
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    {
        const OpenerSpawn spawn;
        if (!spawn.start(pid, argv)) return false;
    }
    try {
        std::thread(reap, pid).detach();
    } catch (const std::system_error&) {
        // If no thread can be created, the wait happens here and blocks until the opener exits.
        reap(pid);
    }
    return true;
}

// Returns false without calling the launcher if the text can't be normalised or the launcher is
// empty.
bool open_external_url_with(std::string_view text, const UrlLauncher& launcher) {
    if (!launcher) return false;
    const std::optional<std::string> url = normalize_external_url(text);
    return url && launcher(*url);
}

bool open_external_url(std::string_view text) { return open_external_url_with(text, open_url_in_browser); }

std::string feedback_page_address(std::string_view version, std::string_view edition) {
    std::string escaped(version);
    // A plus sign may be decoded as a space in a query-style value, so "a+b" is sent as "a%2Bb".
    if (const std::size_t plus = escaped.find('+'); plus != std::string::npos) escaped.replace(plus, 1, "%2B");
    std::string address = KORVANE_FEEDBACK_ENDPOINT;
    address += "#version=";
    address += escaped;
    address += "&platform=linux&edition=";
    address += edition;
    return address;
}

// Tells the editions apart by whether the layout library's jar is installed next to the
// application. The error_code overload makes a failed lookup count as "standard" instead of
// throwing.
std::string feedback_edition() {
    std::error_code error;
    const std::filesystem::path jar = std::filesystem::path(ui2::assets::base_directory()) / "../lib/elk/elk-saas.jar";
    return std::filesystem::is_regular_file(jar, error) ? "elk" : "standard";
}

bool open_feedback_page() { return open_external_url(feedback_page_address(cli::build_version(), feedback_edition())); }

}  // namespace app
