#pragma once

// Client of the user-settings web service: whether the signed-in user keeps
// an own OpenAI API key there, its masked form, and whether the chat uses it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace web {

struct WebFetchResponse {
    int status = 0;  // the HTTP status code
    std::string body;
};

// Performs one web request. The program holds no implementation: whoever
// installs the settings client brings one.
class IWebFetcher {
public:
    using Completion = std::function<void(WebFetchResponse)>;

    virtual ~IWebFetcher() = default;

    // Calls done once, on the caller's thread, when the request has finished.
    // The body is empty for GET and DELETE; timeout_ms 0 is the fetcher's own.
    virtual void fetch(const std::string& url, const std::string& method, std::string body, std::string access_token,
                       Completion done, int timeout_ms) = 0;
};

}  // namespace web

namespace app {

class WebUserSettings {
public:
    // Stored and compared by number; 1 and 2 are not used.
    enum class Status : std::uint32_t {
        Ok = 0,  // settings read, or use-own-key switched
        KeySaved = 3,
        InvalidKey = 4,           // "invalid_key"
        OwnKeyNotConfigured = 5,  // "byo_not_configured"
        Failed = 6,               // refused or unreadable answer, other error, failed delete
    };

    struct State {
        bool has_key = false;
        bool use_own_key = false;
        std::string key_masked;  // as the service masks it; empty when none
        Status status = Status::Ok;
        std::string error;  // code of the last error answer

        bool operator==(const State&) const = default;
    };

    using Observer = std::function<void(const State&)>;

    // Requests go out only when there is a fetcher and the base URL passes
    // is_secure_base_url: the key and the token never travel in clear text.
    // An answer outside 200-299 never reads as a success, and a member of
    // the wrong JSON type makes the answer a failure.
    WebUserSettings(std::string base_url, web::IWebFetcher* fetcher, Observer observer);
    // Answers that arrive later are dropped.
    ~WebUserSettings();
    WebUserSettings(const WebUserSettings&) = delete;
    WebUserSettings& operator=(const WebUserSettings&) = delete;

    void fetch_settings();
    // The key goes into the request only; only the masked answer is kept.
    void save_openai_key(std::string_view key);
    void delete_openai_key();
    void set_use_own_key(bool use_own_key);
    // A different token drops the answers still on their way.
    void set_access_token(std::string_view token);
    // Drops the answers on their way and tells the observer the initial state.
    void reset();

    const State& state() const noexcept { return state_; }
    bool sends_requests() const noexcept { return fetcher_ != nullptr && secure_; }

    // "https://" (any case), a host with no user part, and nothing after the
    // path: no query, fragment, whitespace or control byte.
    static bool is_secure_base_url(std::string_view url) noexcept;

private:
    using Handler = std::function<void(WebUserSettings&, web::WebFetchResponse)>;

    void send(const char* method, std::string_view path, std::string body, Handler handle);
    void start_generation();
    void apply_state(const State& state);

    std::string base_url_;
    bool secure_ = false;
    std::string auth_token_;
    web::IWebFetcher* fetcher_ = nullptr;
    Observer on_changed_;
    State state_;
    // True while this generation's answers are wanted; each request holds a copy.
    std::shared_ptr<bool> alive_;
};

// The answer readers. A body that is no JSON object, or an object with a
// member of the wrong type, gives Failed.
//
// A settings answer: the flags and the masked key, or the initial state
// with Failed.
WebUserSettings::State parse_settings_response(std::string_view body);
// A store answer over the state of the request: KeySaved with the masked
// key, or an error status with the service's code, the key kept.
WebUserSettings::State parse_save_key_response(std::string_view body, const WebUserSettings::State& prior);
// "key_masked" as a string; empty when absent, null or not a string.
std::string read_key_masked(const nlohmann::json& object);

}  // namespace app
