/*
 * Keeps a local copy of user settings held by a web service and changes them by HTTP requests.
 * Each answer is parsed, its members are checked for type, a reader turns it into a State, and the
 * HTTP status can still turn a success into a failure; deletion goes by the status alone.
 * apply_state then stores the result and tells the observer. Answers come back later, so a request
 * carries the alive flag of its generation, and destruction, reset or a new token clears that flag
 * to drop them.
 */
#include "app/shell/web_user_settings.hpp"

#include <cstddef>
#include <initializer_list>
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
Json read_answer(std::string_view body) {
    // With exceptions off, a parse error gives a discarded value, which is not an object and so
    // takes the same way out as an array or a number.
    Json answer = Json::parse(body.data(), body.data() + body.size(), nullptr, /*allow_exceptions=*/false);
    if (!answer.is_object()) return Json(Json::value_t::discarded);
    return answer;
}

bool is_success(int http_status) noexcept { return http_status >= 200 && http_status <= 299; }

// A member a reader looks at must have its type when present: a flag a
// boolean, a text a string or null. Anything else makes the answer
// malformed, and a malformed answer never reads as a success.
struct Member {
    const char* name;
    bool text;
};
constexpr Member kHasKey{"has_key", false};
constexpr Member kUseOwnKey{"use_own_key", false};
constexpr Member kOk{"ok", false};
constexpr Member kKeyMasked{"key_masked", true};
constexpr Member kError{"error", true};

bool well_typed(const Json& answer, std::initializer_list<Member> members) {
    for (const Member& member : members) {
        const auto it = answer.find(member.name);
        // A missing member passes: the readers treat it as false or as no text.
        if (it == answer.end()) continue;
        if (member.text ? !(it->is_string() || it->is_null()) : !it->is_boolean()) return false;
    }
    return true;
}

bool bool_member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// The pointer leads into the object, so it must not outlive the answer. Null stands for a missing
// member, a JSON null and a wrong type alike.
const std::string* string_member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// A code not listed here still counts as a failure; the caller keeps its text in State::error.
WebUserSettings::Status status_of_error(std::string_view code) {
    if (code == "invalid_key") return WebUserSettings::Status::InvalidKey;
    if (code == "byo_not_configured") return WebUserSettings::Status::OwnKeyNotConfigured;
    return WebUserSettings::Status::Failed;
}

// The state before a request that failed, with the service's error code
// when the answer gives one.
WebUserSettings::State failed_from(WebUserSettings::State before, const Json& answer) {
    before.status = WebUserSettings::Status::Failed;
    // The answer may be discarded here, and members can be looked up only in an object.
    if (answer.is_object()) {
        if (const std::string* error = string_member(answer, "error")) before.error = *error;
    }
    return before;
}

// Starts from a fresh State, not from the previous one, so a malformed answer also drops the flags
// and masked key known before.
WebUserSettings::State settings_state(const Json& answer) {
    WebUserSettings::State next;
    if (answer.is_discarded() || !well_typed(answer, {kHasKey, kUseOwnKey, kKeyMasked})) {
        next.status = WebUserSettings::Status::Failed;
        return next;
    }
    next.has_key = bool_member(answer, "has_key");
    next.use_own_key = bool_member(answer, "use_own_key");
    next.key_masked = read_key_masked(answer);
    return next;
}

WebUserSettings::State save_key_state(const Json& answer, WebUserSettings::State before) {
    if (answer.is_discarded() || !well_typed(answer, {kKeyMasked, kError})) {
        before.status = WebUserSettings::Status::Failed;
        return before;
    }
    // A null error yields no pointer here and so counts as no error. A text, even an empty one,
    // makes the save a failure and leaves the earlier key fields as they were.
    if (const std::string* error = string_member(answer, "error")) {
        before.status = status_of_error(*error);
        before.error = *error;
        return before;
    }
    before.has_key = true;
    before.key_masked = read_key_masked(answer);
    before.status = WebUserSettings::Status::KeySaved;
    before.error.clear();
    return before;
}

WebUserSettings::State own_key_state(const Json& answer, WebUserSettings::State before, bool use_own_key) {
    if (answer.is_discarded() || !well_typed(answer, {kOk, kError})) {
        before.status = WebUserSettings::Status::Failed;
        return before;
    }
    // Success needs an explicit true: a missing or false ok falls through to the failure below,
    // and use_own_key keeps its earlier value.
    if (bool_member(answer, "ok")) {
        before.use_own_key = use_own_key;
        before.status = WebUserSettings::Status::Ok;
        return before;
    }
    before.status = WebUserSettings::Status::Failed;
    const std::string* error = string_member(answer, "error");
    before.error = error != nullptr ? *error : std::string();
    return before;
}

// An answer outside 200-299 that reads as a success is a failure.
WebUserSettings::State checked(WebUserSettings::State read, int http_status, const WebUserSettings::State& before, const Json& answer) {
    // A status of 500 with a body of {"ok": true} was read as Ok and is replaced by a failure
    // built on the earlier state. A result that is already a failure passes through, so InvalidKey
    // survives a status of 400.
    if (is_success(http_status) || (read.status != WebUserSettings::Status::Ok && read.status != WebUserSettings::Status::KeySaved)) return read;
    return failed_from(before, answer);
}

// Only text is folded, so lower must already be in lower case.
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
    // Six characters are the colon and five digits. A colon with nothing after it is refused.
    if (text.front() != ':' || text.size() < 2 || text.size() > 6) return false;
    for (const char c : text.substr(1)) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// Takes a name or IPv4 address, or an IPv6 address in brackets, each with an optional port. The
// character lists have no '@', so an authority with user information is refused.
bool is_host_and_port(std::string_view authority) noexcept {
    if (authority.empty()) return false;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        // Asks for at least two characters between the brackets: in [::] the closing one is at
        // index 3.
        if (close == std::string_view::npos || close < 3) return false;
        for (const char c : authority.substr(1, close - 1)) {
            if (!is_hex(c) && c != ':' && c != '.') return false;
        }
        return is_port_part(authority.substr(close + 1));
    }
    // Without a colon this is npos, and substr then takes the whole authority as the host.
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
    // The length test comes first and also refuses a bare scheme with no host after it.
    if (url.size() <= kScheme.size() || !ascii_equal_ignoring_case(url.substr(0, kScheme.size()), kScheme)) {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // A '?' or '#' in the base would pull the appended request path into the query or
        // fragment. The unsigned cast keeps bytes above 0x7F from turning negative and passing for
        // control characters.
        if (byte <= 0x20 || byte == 0x7F || c == '?' || c == '#' || c == '\\') return false;
    }
    const std::string_view rest = url.substr(kScheme.size());
    // The authority ends at the first '/', or at the end of the text when there is none.
    return is_host_and_port(rest.substr(0, rest.find('/')));
}

// secure_ is computed from the member base_url_, because the parameter has already been moved
// from. Members are initialised in the order of their declaration, so base_url_ has to be declared
// before secure_.
WebUserSettings::WebUserSettings(std::string base_url, web::IWebFetcher* fetcher, Observer observer)
    : base_url_(std::move(base_url)),
      secure_(is_secure_base_url(base_url_)),
      fetcher_(fetcher),
      on_changed_(std::move(observer)),
      alive_(std::make_shared<bool>(true)) {
    // The address itself may carry secrets: it is not logged.
    if (fetcher_ != nullptr && !secure_ && log_enabled(kLogWarn)) {
        log_message(kLogWarn, "web settings: the service address is not https; no request is sent");
    }
}

// Requests still under way share this flag and find it false when their answer comes.
WebUserSettings::~WebUserSettings() { *alive_ = false; }

void WebUserSettings::start_generation() {
    *alive_ = false;
    // A new flag rather than the old one set back to true: pending answers hold the old one and
    // must go on seeing false.
    alive_ = std::make_shared<bool>(true);
}

// Does nothing when sends_requests() is false: the handler is then not called and the observer
// hears nothing. base_url_ and path are joined as they stand, and the paths here begin with '/'.
void WebUserSettings::send(const char* method, std::string_view path, std::string body, Handler handle) {
    if (!sends_requests()) return;
    std::string url = base_url_;
    url += path;
    auto done = [this, alive = alive_, handle = std::move(handle)](web::WebFetchResponse response) {
        // Must come before any use of this, which may already be destroyed. The flag itself lives
        // on because the lambda shares its ownership.
        if (!*alive) return;
        handle(*this, std::move(response));
    };
    fetcher_->fetch(url, method, std::move(body), auth_token_, std::move(done), 0);
}

void WebUserSettings::fetch_settings() {
    send("GET", kSettingsPath, {}, [](WebUserSettings& self, web::WebFetchResponse response) {
        const Json answer = read_answer(response.body);
        // The default State serves as the earlier one, so a failed fetch does not keep old
        // settings.
        self.apply_state(checked(settings_state(answer), response.status, WebUserSettings::State{}, answer));
    });
}

// The answer is applied to a copy of the state taken when the request is made. On failure that
// copy comes back with a failed status, so has_key and key_masked stay as they were.
void WebUserSettings::save_openai_key(std::string_view key) {
    Json request = Json::object();
    request["api_key"] = std::string(key);
    send("POST", kKeyPath, util::dump_json_replacing(request),
         [before = state_](WebUserSettings& self, web::WebFetchResponse response) {
             const Json answer = read_answer(response.body);
             self.apply_state(checked(save_key_state(answer, before), response.status, before, answer));
         });
}

void WebUserSettings::delete_openai_key() {
    send("DELETE", kKeyPath, {}, [before = state_](WebUserSettings& self, web::WebFetchResponse response) {
        // The body is not read. Success goes back to the default State, which clears use_own_key
        // along with the key fields.
        if (is_success(response.status)) {
            self.apply_state(WebUserSettings::State{});
            return;
        }
        State next = before;
        next.status = Status::Failed;
        self.apply_state(next);
    });
}

void WebUserSettings::set_use_own_key(bool use_own_key) {
    Json request = Json::object();
    request["use_own_key"] = use_own_key;
    send("POST", kUseOwnKeyPath, util::dump_json_replacing(request),
         [before = state_, use_own_key](WebUserSettings& self, web::WebFetchResponse response) {
             const Json answer = read_answer(response.body);
             self.apply_state(checked(own_key_state(answer, before, use_own_key), response.status, before, answer));
         });
}

void WebUserSettings::set_access_token(std::string_view token) {
    // Setting the same token again must not drop answers that are still awaited.
    if (token == auth_token_) return;
    // Answers to requests sent with the old token must not be stored under the new one. The
    // present state stays until reset or the next answer.
    start_generation();
    auth_token_ = std::string(token);
}

void WebUserSettings::reset() {
    // Comes first so that a late answer cannot fill the cleared state again.
    start_generation();
    state_ = State{};
    if (on_changed_) on_changed_(state_);
}

void WebUserSettings::apply_state(const State& state) {
    // Stored before the call, so an observer that reads the object sees the new state.
    state_ = state;
    if (on_changed_) on_changed_(state_);
}

// Works on the body alone: with no HTTP status at hand, the check that turns a success into a
// failure is not made.
WebUserSettings::State parse_settings_response(std::string_view body) { return settings_state(read_answer(body)); }

WebUserSettings::State parse_save_key_response(std::string_view body, const WebUserSettings::State& prior) {
    return save_key_state(read_answer(body), prior);
}

std::string read_key_masked(const nlohmann::json& object) {
    if (!object.is_object()) return {};
    const std::string* masked = string_member(object, "key_masked");
    return masked != nullptr ? *masked : std::string();
}

}  // namespace app
