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

// Keeps each request's completion until the check answers it.
class HoldingFetcher final : public web::IWebFetcher {
public:
    void fetch(const std::string&, const std::string&, std::string, std::string, Completion done, int) override {
        held.push_back(std::move(done));
    }

    std::vector<Completion> held;
};

inline bool is_known_status(WebUserSettings::Status status) {
    using enum WebUserSettings::Status;
    return status == Ok || status == KeySaved || status == InvalidKey || status == OwnKeyNotConfigured ||
           status == Failed;
}

inline bool reads_as_success(WebUserSettings::Status status) {
    return status == WebUserSettings::Status::Ok || status == WebUserSettings::Status::KeySaved;
}

// Sends the request op picks; 3 and 7 switch the option off and on.
inline void send_request(WebUserSettings& settings, int op) {
    switch (op % 4) {
        case 0: settings.fetch_settings(); break;
        case 1: settings.save_openai_key("sk-fuzz"); break;
        case 2: settings.delete_openai_key(); break;
        default: settings.set_use_own_key((op & 4) != 0); break;
    }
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
// told to the observer once; an answer outside 200-299 never reads as a
// success; a failed store or switch keeps the key information of its
// request; an answer after a token change is dropped; a reset brings back
// the initial state.
inline Findings check_web_settings(std::string_view input) {
    using namespace shell_checks;
    Findings f;
    if (input.size() < 3) return f;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(input[i]); };
    const int op = byte(0) % 8;
    const int status = 100 + (byte(1) << 8 | byte(2)) % 500;
    const bool success = status >= 200 && status <= 299;
    const std::string body(input.substr(3));
    AnsweringFetcher fetcher(status, body);
    std::vector<WebUserSettings::State> seen;
    try {
        WebUserSettings settings("https://settings.example.test", &fetcher, [&](const WebUserSettings::State& s) { seen.push_back(s); });
        settings.fetch_settings();
        const WebUserSettings::State before = settings.state();
        send_request(settings, op);
        f.expect(fetcher.requests == 2 && seen.size() == 2, "a request did not tell its state once");
        f.expect(!seen.empty() && seen.back() == settings.state(), "the observer saw another state");
        const WebUserSettings::State& state = settings.state();
        f.expect(is_known_status(before.status) && is_known_status(state.status), "an unknown status");
        f.expect(state.key_masked.find("sk-fuzz") == std::string::npos || input.find("sk-fuzz") != std::string::npos,
                 "the key was kept");
        if (!success) {
            f.expect(!reads_as_success(before.status) && !reads_as_success(state.status),
                     "a refused answer read as a success");
        }
        if (before.status == WebUserSettings::Status::Failed) {
            f.expect(!before.has_key && !before.use_own_key && before.key_masked.empty(),
                     "a failed read kept key information");
        }
        if (state.status == WebUserSettings::Status::KeySaved) f.expect(state.has_key, "a saved key is not held");
        const bool store_or_switch = op % 4 == 1 || op % 4 == 3;
        if (store_or_switch && state.status != WebUserSettings::Status::KeySaved) {
            f.expect(state.has_key == before.has_key && state.key_masked == before.key_masked,
                     "a failed store or a switch changed the key information");
        }
        if (op % 4 == 2 && success) f.expect(state == WebUserSettings::State{}, "a delete left key information");
        settings.reset();
        f.expect(settings.state() == WebUserSettings::State{}, "reset left state behind");

        // The same answer arriving after the token changed is dropped; the
        // next request's is not.
        HoldingFetcher holding;
        std::vector<WebUserSettings::State> told;
        WebUserSettings later("https://settings.example.test", &holding, [&](const WebUserSettings::State& s) { told.push_back(s); });
        later.set_access_token("token-a");
        send_request(later, op);
        later.set_access_token("token-b");
        send_request(later, op);
        if (holding.held.size() == 2) {
            holding.held[0](web::WebFetchResponse{status, body});
            f.expect(told.empty() && later.state() == WebUserSettings::State{}, "an answer for the old token was applied");
            holding.held[1](web::WebFetchResponse{status, body});
            f.expect(told.size() == 1 && told.back() == later.state(), "the new token's answer was not told once");
        } else {
            f.add("a request was not sent");
        }
    } catch (...) {
        f.add("web settings answer handling threw");
    }
    return f;
}

}  // namespace app::fuzz
