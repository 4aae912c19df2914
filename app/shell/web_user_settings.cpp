#include "app/shell/web_user_settings.hpp"

#include <cstddef>
#include <utility>

#include "app/log_message.hpp"
#include "util/json.hpp"
#include "util/json_text.hpp"

namespace app {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kSettingsPath = "/api/v1/settings";
constexpr std::string_view kKeyPath = "/api/v1/settings/openai_key";
constexpr std::string_view kUseOwnKeyPath = "/api/v1/settings/use_own_key";

// An object, or discarded for text that does not parse or is no object.
Json read_answer(const std::string& body) {
    Json answer = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!answer.is_object()) return Json(Json::value_t::discarded);
    return answer;
}

// A member of the wrong type counts as missing.
bool bool_member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

const std::string* string_member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::string string_member_or_empty(const Json& object, const char* name) {
    const std::string* value = string_member(object, name);
    return value != nullptr ? *value : std::string();
}

WebUserSettings::Status status_of_error(std::string_view code) {
    if (code == "invalid_key") return WebUserSettings::Status::invalid_key;
    if (code == "byo_not_configured") return WebUserSettings::Status::own_key_unavailable;
    return WebUserSettings::Status::failed;
}

bool ascii_equal_ignoring_case(std::string_view text, std::string_view lower) noexcept {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
bool is_alnum(char c) noexcept { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_hex(char c) noexcept { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Empty, or ':' and one to five digits.
bool is_port_part(std::string_view text) noexcept {
    if (text.empty()) return true;
    if (text.front() != ':' || text.size() < 2 || text.size() > 6) return false;
    for (const char c : text.substr(1)) {
        if (!is_digit(c)) return false;
    }
    return true;
}

bool is_host_and_port(std::string_view authority) noexcept {
    if (authority.empty()) return false;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close < 3) return false;
        for (const char c : authority.substr(1, close - 1)) {
            if (!is_hex(c) && c != ':' && c != '.') return false;
        }
        return is_port_part(authority.substr(close + 1));
    }
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (const char c : host) {
        if (!is_alnum(c) && c != '-' && c != '.') return false;
    }
    return is_port_part(colon == std::string_view::npos ? std::string_view() : authority.substr(colon));
}

}  // namespace

bool WebUserSettings::is_secure_base_url(std::string_view url) noexcept {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || !ascii_equal_ignoring_case(url.substr(0, kScheme.size()), kScheme)) {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '?' || c == '#' || c == '\\') return false;
    }
    const std::string_view rest = url.substr(kScheme.size());
    return is_host_and_port(rest.substr(0, rest.find('/')));
}

WebUserSettings::WebUserSettings(std::string base_url, web::IWebFetcher* fetcher, Observer observer)
    : base_url_(std::move(base_url)),
      secure_(is_secure_base_url(base_url_)),
      fetcher_(fetcher),
      observer_(std::move(observer)),
      generation_(std::make_shared<bool>(true)) {
    // The address itself may carry secrets: it is not logged.
    if (fetcher_ != nullptr && !secure_ && log_enabled(kLogWarn)) {
        log_message(kLogWarn, "web settings: the service address is not https; no request is sent");
    }
}

WebUserSettings::~WebUserSettings() { *generation_ = false; }

void WebUserSettings::start_generation() {
    *generation_ = false;
    generation_ = std::make_shared<bool>(true);
}

void WebUserSettings::send(const char* method, std::string_view path, std::string body, Handler handle) {
    if (!sends_requests()) return;
    std::string url = base_url_;
    url += path;
    auto done = [this, alive = generation_, handle = std::move(handle)](web::WebFetchResponse response) {
        if (!*alive) return;
        handle(*this, std::move(response));
    };
    fetcher_->fetch(url, method, std::move(body), access_token_, std::move(done), 0);
}

void WebUserSettings::fetch_settings() {
    send("GET", kSettingsPath, {}, [](WebUserSettings& self, web::WebFetchResponse response) {
        const Json answer = read_answer(response.body);
        State next;
        if (answer.is_discarded()) {
            next.status = Status::failed;
        } else {
            next.has_key = bool_member(answer, "has_key");
            next.use_own_key = bool_member(answer, "use_own_key");
            next.key_masked = string_member_or_empty(answer, "key_masked");
        }
        self.apply_state(next);
    });
}

void WebUserSettings::save_openai_key(std::string_view key) {
    Json request = Json::object();
    request["api_key"] = std::string(key);
    send("POST", kKeyPath, util::dump_json_replacing(request),
         [before = state_](WebUserSettings& self, web::WebFetchResponse response) {
             const Json answer = read_answer(response.body);
             State next = before;
             if (answer.is_discarded()) {
                 next.status = Status::failed;
             } else if (const std::string* error = string_member(answer, "error")) {
                 next.status = status_of_error(*error);
                 next.error = *error;
             } else {
                 next.has_key = true;
                 next.key_masked = string_member_or_empty(answer, "key_masked");
                 next.status = Status::key_stored;
                 next.error.clear();
             }
             self.apply_state(next);
         });
}

void WebUserSettings::delete_openai_key() {
    send("DELETE", kKeyPath, {}, [before = state_](WebUserSettings& self, web::WebFetchResponse response) {
        if (response.status >= 200 && response.status <= 299) {
            self.apply_state(State{});
            return;
        }
        State next = before;
        next.status = Status::failed;
        self.apply_state(next);
    });
}

void WebUserSettings::set_use_own_key(bool use_own_key) {
    Json request = Json::object();
    request["use_own_key"] = use_own_key;
    send("POST", kUseOwnKeyPath, util::dump_json_replacing(request),
         [before = state_, use_own_key](WebUserSettings& self, web::WebFetchResponse response) {
             const Json answer = read_answer(response.body);
             State next = before;
             if (answer.is_discarded()) {
                 next.status = Status::failed;
             } else if (bool_member(answer, "ok")) {
                 next.use_own_key = use_own_key;
                 next.status = Status::ok;
             } else {
                 next.status = Status::failed;
                 if (const std::string* error = string_member(answer, "error")) next.error = *error;
             }
             self.apply_state(next);
         });
}

void WebUserSettings::set_access_token(std::string_view token) {
    if (token == access_token_) return;
    start_generation();
    access_token_ = std::string(token);
}

void WebUserSettings::reset() {
    start_generation();
    state_ = State{};
    if (observer_) observer_(state_);
}

void WebUserSettings::apply_state(const State& state) {
    state_ = state;
    if (observer_) observer_(state_);
}

}  // namespace app
