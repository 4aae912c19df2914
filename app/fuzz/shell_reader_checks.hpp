#pragma once

// The promises of the shell's readers of outside text: the overrides JSON of
// local-history versions and the answers of the user-settings service.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/log_message.hpp"
#include "app/shell/overrides_json.hpp"
#include "app/shell/web_user_settings.hpp"
#include "fuzz/fuzz_support.hpp"

namespace app::fuzz {

using fuzz_support::Findings;

namespace shell_checks {

using diagram::interaction::GenericOverrides;

inline bool same_bits(glm::vec2 a, glm::vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool same_points(const GenericOverrides::PointMap& a, const GenericOverrides::PointMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [name, point] : a) {
        const auto it = b.find(name);
        if (it == b.end() || !same_bits(it->second, point)) return false;
    }
    return true;
}

// Sends each request's answer back at once, the body and status taken from
// the fuzz input.
class AnsweringFetcher final : public web::IWebFetcher {
public:
    AnsweringFetcher(int status, std::string body) : status_(status), body_(std::move(body)) {}

    void fetch(const std::string&, const std::string&, std::string, std::string, Completion done, int) override {
        ++requests;
        done(web::WebFetchResponse{status_, body_});
    }

    int requests = 0;

private:
    int status_;
    std::string body_;
};

inline bool is_known_status(WebUserSettings::Status status) {
    using enum WebUserSettings::Status;
    return status == ok || status == key_stored || status == invalid_key ||
           status == own_key_unavailable || status == failed;
}

}  // namespace shell_checks

// An overrides text: no exception, every value read is finite, the changed
// flag says whether anything was read, and what is read writes back to a
// text that reads as the same overrides.
inline Findings check_overrides_json(std::string_view input) {
    using namespace shell_checks;
    Findings f;
    const int level = min_log_level();
    set_min_log_level(kLogSilent);
    try {
        const GenericOverrides read = local_history::overrides_from_json(std::string(input));
        f.expect(read.changed() == !read.empty(), "the changed flag does not follow the entries");
        for (const GenericOverrides::PointMap* map : {&read.positions(), &read.sizes()}) {
            for (const auto& [name, point] : *map) {
                f.expect(std::isfinite(point.x) && std::isfinite(point.y), "a value read is not finite");
            }
        }
        const std::string written = local_history::overrides_to_json(read);
        f.expect(written.empty() == read.empty(), "written text and entries disagree about being empty");
        f.expect(fuzz_support::is_valid_utf8(written), "the written text is not UTF-8");
        const GenericOverrides again = local_history::overrides_from_json(written);
        f.expect(same_points(again.positions(), read.positions()) && same_points(again.sizes(), read.sizes()),
                 "overrides change when written back");
    } catch (...) {
        f.add("overrides JSON reading threw");
    }
    set_min_log_level(level);
    return f;
}

// A service answer: the first byte picks the request, the next two the
// status code, the rest is the body. Every request ends in one known state,
// told to the observer once, and a reset brings back the initial state.
inline Findings check_web_settings(std::string_view input) {
    using namespace shell_checks;
    Findings f;
    if (input.size() < 3) return f;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
    const int op = byte(0) % 4;
    const int status = 100 + (byte(1) << 8 | byte(2)) % 500;
    AnsweringFetcher fetcher(status, std::string(input.substr(3)));
    std::vector<WebUserSettings::State> seen;
    try {
        WebUserSettings settings("https://settings.example.test", &fetcher,
                                 [&](const WebUserSettings::State& s) { seen.push_back(s); });
        settings.fetch_settings();
        switch (op) {
            case 0: settings.fetch_settings(); break;
            case 1: settings.save_openai_key("sk-fuzz"); break;
            case 2: settings.delete_openai_key(); break;
            default: settings.set_use_own_key((byte(0) & 4) != 0); break;
        }
        f.expect(fetcher.requests == 2 && seen.size() == 2, "a request did not tell its state once");
        f.expect(!seen.empty() && seen.back() == settings.state(), "the observer saw another state");
        const WebUserSettings::State& state = settings.state();
        f.expect(is_known_status(state.status), "an unknown status");
        f.expect(state.key_masked.find("sk-fuzz") == std::string::npos || input.find("sk-fuzz") != std::string::npos,
                 "the key was kept");
        if (op == 2 && status >= 200 && status <= 299) {
            f.expect(state == WebUserSettings::State{}, "a delete left key information");
        }
        settings.reset();
        f.expect(settings.state() == WebUserSettings::State{}, "reset left state behind");
    } catch (...) {
        f.add("web settings answer handling threw");
    }
    return f;
}

}  // namespace app::fuzz
