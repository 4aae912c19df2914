/*
 * Checks the client for a user's key settings against a fetcher that holds every request until the
 * test answers it. A test calls an operation, looks at the request it queued, then answers with a
 * status and a body and reads the resulting state, which is also recorded each time the client
 * reports it. Holding the answers back lets tests deliver them out of order, after a reset or
 * token change, or after the client is gone. The remaining tests call the answer readers and the
 * address check directly, without a client.
 */
#include "app/shell/web_user_settings.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/log_message.hpp"
#include "util/json.hpp"

namespace app {
namespace {


// The .test ending is reserved for testing, and requests stay in the fake fetcher, so nothing goes
// out to a network.
constexpr const char* kBase = "https://settings.example.test";

// Keeps every request until the test answers it.
class FakeFetcher final : public web::IWebFetcher {
public:
    // Keeps what was passed to fetch together with its completion, so that a test can check the
    // request first and answer it later.
    struct Request {
        std::string url, method, body, token;
        int timeout_ms = -1;
        Completion done;
    };

    // Never calls the completion from here, so a request stays in flight until answer() is called
    // and the calling operation returns with its state unchanged.
    void fetch(const std::string& url, const std::string& method, std::string body, std::string access_token,
               Completion done, int timeout_ms) override {
        requests.push_back({url, method, std::move(body), std::move(access_token), timeout_ms, std::move(done)});
    }

    // The request stays in the list after its answer, so the indexes of later requests do not
    // shift. A wrong index makes at() throw rather than read past the end.
    void answer(std::size_t request, int status, std::string body) {
        requests.at(request).done(web::WebFetchResponse{status, std::move(body)});
    }
    // With no request queued, size() - 1 wraps round to the largest index and at() throws.
    void answer_last(int status, std::string body) { answer(requests.size() - 1, status, std::move(body)); }

    std::vector<Request> requests;
};

class WebSettings : public ::testing::Test {
protected:
    void SetUp() override {
        set_log_sink([this](int, const std::string& text) { log.push_back(text); });
    }
    // The sink captures this fixture, so it has to be removed before the fixture is destroyed; a
    // later log message would otherwise write into a dead vector.
    void TearDown() override { set_log_sink({}); }

    // A null fetcher here means the fixture's own one, so a client that really has none must be
    // constructed directly. Each state the client reports is appended to seen, in order.
    std::unique_ptr<WebUserSettings> make(std::string base = kBase, web::IWebFetcher* with = nullptr) {
        return std::make_unique<WebUserSettings>(std::move(base), with != nullptr ? with : &fetcher,
                                                 [this](const WebUserSettings::State& s) { seen.push_back(s); });
    }

    // As a member it outlives the clients that the tests create locally, so completions can still
    // be run after their client has been destroyed.
    FakeFetcher fetcher;
    std::vector<WebUserSettings::State> seen;
    std::vector<std::string> log;
};

WebUserSettings::State state_of(bool has_key, bool use_own_key, std::string masked,
                                WebUserSettings::Status status, std::string error) {
    return WebUserSettings::State{has_key, use_own_key, std::move(masked), status, std::move(error)};
}

TEST_F(WebSettings, EachOperationSendsItsRequest) {
    auto settings = make();
    settings->set_access_token("token-1");
    settings->fetch_settings();
    // The quotes have to be escaped in the JSON body, while the two bytes C3 A9, one accented
    // letter in UTF-8, must pass through unchanged. Joining the key into the body as raw text
    // would break on the quotes.
    settings->save_openai_key("sk-\"secret\"\xC3\xA9");
    settings->delete_openai_key();
    settings->set_use_own_key(true);
    settings->set_use_own_key(false);
    struct Expected {
        const char* method;
        const char* path;
        const char* body;
    };
    const Expected expected[] = {
        {"GET", "/api/v1/settings", ""},
        {"POST", "/api/v1/settings/openai_key", "{\"api_key\":\"sk-\\\"secret\\\"\xC3\xA9\"}"},
        {"DELETE", "/api/v1/settings/openai_key", ""},
        {"POST", "/api/v1/settings/use_own_key", R"({"use_own_key":true})"},
        {"POST", "/api/v1/settings/use_own_key", R"({"use_own_key":false})"},
    };
    // Has to hold before the loop, which indexes both lists by the same position.
    ASSERT_EQ(fetcher.requests.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const FakeFetcher::Request& r = fetcher.requests[i];
        EXPECT_EQ(r.method, expected[i].method);
        EXPECT_EQ(r.url, std::string(kBase) + expected[i].path);
        EXPECT_EQ(r.body, expected[i].body);
        EXPECT_EQ(r.token, "token-1");
        EXPECT_EQ(r.timeout_ms, 0);
    }
    // Nothing changes before an answer arrives.
    EXPECT_TRUE(seen.empty());
    // The operations have only queued requests, so the state still equals a default one and no
    // report was made.
    EXPECT_EQ(settings->state(), WebUserSettings::State{});
}

TEST_F(WebSettings, AnswersBecomeStates) {
    // The last two are the same switch, called with true and with false.
    enum class Op { read, store, remove, use_own, keep_own };
    // Before each request the state is the one this read answer gives.
    const std::string start = R"({"has_key":true,"use_own_key":true,"key_masked":"sk-...abcd"})";
    // Both flags are on and a mask is set, so a failed operation that drops any part of the state
    // shows up in the comparison.
    const WebUserSettings::State started = state_of(true, true, "sk-...abcd", WebUserSettings::Status::Ok, "");
    struct Case {
        const char* name;
        Op op;
        int status;
        std::string body;
        WebUserSettings::State expected;
    };
    // A read replaces the whole state, so a failed one clears the flags and the mask. The other
    // operations change the prior state, so a failure keeps them and sets only the status and the
    // error. An error code in a store answer counts even with status 200. A delete looks at the
    // status alone: 299 succeeds with an unreadable body, 300 fails. The switch needs both a 2xx
    // status and a true "ok"; 503 with "ok" true is still a failure. A field of the wrong type
    // fails the whole answer.
    const Case cases[] = {
        {"read", Op::read, 200, R"({"has_key":false,"use_own_key":true,"key_masked":""})",
         state_of(false, true, "", WebUserSettings::Status::Ok, "")},
        {"read null mask", Op::read, 204, R"({"has_key":true,"key_masked":null,"extra":[1]})",
         state_of(true, false, "", WebUserSettings::Status::Ok, "")},
        {"read refused", Op::read, 500, R"({"has_key":true})",
         state_of(false, false, "", WebUserSettings::Status::Failed, "")},
        {"read refused with a code", Op::read, 401, R"({"error":"unauthorized"})",
         state_of(false, false, "", WebUserSettings::Status::Failed, "unauthorized")},
        {"read flag not a bool", Op::read, 200, R"({"has_key":1,"use_own_key":true})",
         state_of(false, false, "", WebUserSettings::Status::Failed, "")},
        {"read flag null", Op::read, 200, R"({"use_own_key":null})",
         state_of(false, false, "", WebUserSettings::Status::Failed, "")},
        {"read mask not a string", Op::read, 200, R"({"has_key":true,"key_masked":7})",
         state_of(false, false, "", WebUserSettings::Status::Failed, "")},
        {"read not JSON clears", Op::read, 200, "<html>",
         state_of(false, false, "", WebUserSettings::Status::Failed, "")},
        {"read not an object clears", Op::read, 200, "[true]",
         state_of(false, false, "", WebUserSettings::Status::Failed, "")},
        {"store", Op::store, 200, R"({"key_masked":"sk-...wxyz"})",
         state_of(true, true, "sk-...wxyz", WebUserSettings::Status::KeySaved, "")},
        {"store empty object", Op::store, 201, "{}", state_of(true, true, "", WebUserSettings::Status::KeySaved, "")},
        {"store error null is none", Op::store, 200, R"({"error":null,"key_masked":"m"})",
         state_of(true, true, "m", WebUserSettings::Status::KeySaved, "")},
        {"store invalid key", Op::store, 400, R"({"error":"invalid_key"})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::InvalidKey, "invalid_key")},
        {"store invalid key with 200", Op::store, 200, R"({"error":"invalid_key","key_masked":"x"})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::InvalidKey, "invalid_key")},
        {"store not configured", Op::store, 501, R"({"error":"byo_not_configured"})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::OwnKeyNotConfigured, "byo_not_configured")},
        {"store other error", Op::store, 500, R"({"error":"rate_limited"})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "rate_limited")},
        {"store refused without a code", Op::store, 500, "{}",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"store refused with a message", Op::store, 401, R"({"message":"sign in","key_masked":"sk-...new"})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"store transport failure", Op::store, 0, "", state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"store error not a string", Op::store, 200, R"({"error":5})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"store mask not a string", Op::store, 200, R"({"key_masked":{"x":1}})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"store unreadable", Op::store, 200, "",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"delete 204", Op::remove, 204, "", state_of(false, false, "", WebUserSettings::Status::Ok, "")},
        {"delete 299", Op::remove, 299, "garbage", state_of(false, false, "", WebUserSettings::Status::Ok, "")},
        {"delete 500", Op::remove, 500, "", state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"delete 300", Op::remove, 300, R"({"ok":true})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"switch ok", Op::keep_own, 200, R"({"ok":true})",
         state_of(true, false, "sk-...abcd", WebUserSettings::Status::Ok, "")},
        {"switch refused", Op::keep_own, 200, R"({"ok":false,"error":"forbidden"})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "forbidden")},
        {"switch without ok or error", Op::keep_own, 200, R"({"done":true})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"switch ok with an error status", Op::keep_own, 503, R"({"ok":true})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"switch ok not a bool", Op::use_own, 200, R"({"ok":"true"})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"switch error not a string", Op::keep_own, 200, R"({"ok":false,"error":["forbidden"]})",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
        {"switch unreadable", Op::keep_own, 200, "{",
         state_of(true, true, "sk-...abcd", WebUserSettings::Status::Failed, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, because a new client is made and the final check compares the
        // complete list of its reports.
        fetcher.requests.clear();
        seen.clear();
        auto settings = make();
        settings->fetch_settings();
        // The first answer brings the client to the common starting state; the assertion stops a
        // case whose start is already wrong, so its result is not misread.
        fetcher.answer_last(200, start);
        ASSERT_EQ(settings->state(), started);
        switch (c.op) {
            case Op::read: settings->fetch_settings(); break;
            // The key's text does not matter here: the mask in the expected state comes from the
            // answer, not from the key that was sent.
            case Op::store: settings->save_openai_key("sk-new"); break;
            case Op::remove: settings->delete_openai_key(); break;
            case Op::use_own: settings->set_use_own_key(true); break;
            case Op::keep_own: settings->set_use_own_key(false); break;
        }
        fetcher.answer_last(c.status, c.body);
        EXPECT_EQ(settings->state(), c.expected);
        // Exactly two reports, one for each answer. Sending the second request must not report
        // anything by itself.
        EXPECT_EQ(seen, (std::vector<WebUserSettings::State>{started, c.expected}));
    }
}

TEST_F(WebSettings, AnswersInFlightApplyInArrivalOrderFromTheirRequestsState) {
    auto settings = make();
    // The prior state is taken when the request is sent, not when its answer arrives. At this
    // point the client has no key and no mask.
    settings->save_openai_key("sk-a");  // 0, taken at the initial state
    settings->fetch_settings();         // 1
    fetcher.answer(1, 200, R"({"has_key":true,"use_own_key":true,"key_masked":"m1"})");
    // The read has set both flags and the mask m1 by now, but the refused store builds on the
    // empty state it was sent from. The result is therefore an empty state with the error, and
    // what the read brought is overwritten.
    fetcher.answer(0, 200, R"({"error":"invalid_key"})");
    EXPECT_EQ(settings->state(), state_of(false, false, "", WebUserSettings::Status::InvalidKey, "invalid_key"));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WebSettings, LateAnswersOfAPastGenerationAreDropped) {
    const std::string answer = R"({"has_key":true,"key_masked":"m"})";
    {
        SCOPED_TRACE("reset");
        auto settings = make();
        settings->fetch_settings();
        // The reset reports the default state at once, even though the client was in that state
        // already. From here on request 0 belongs to a past generation.
        settings->reset();
        EXPECT_EQ(seen, (std::vector<WebUserSettings::State>{WebUserSettings::State{}}));
        // The late answer must neither change the state nor cause a report, so the count stays at
        // the one made by the reset.
        fetcher.answer(0, 200, answer);
        EXPECT_EQ(settings->state(), WebUserSettings::State{});
        EXPECT_EQ(seen.size(), 1u);
        settings->fetch_settings();  // the new generation's answers count
        fetcher.answer(1, 200, answer);
        EXPECT_TRUE(settings->state().has_key);
    }
    // Request indexes in the next block start from 0 again, so the requests of the first client
    // have to go.
    fetcher.requests.clear();
    seen.clear();
    {
        SCOPED_TRACE("token");
        auto settings = make();
        settings->set_access_token("t1");
        settings->fetch_settings();
        // Setting an equal token must not start a new generation, or an answer on its way would be
        // lost each time the same token is handed over again.
        settings->set_access_token("t1");  // the same token keeps the generation
        fetcher.answer(0, 200, R"({"key_masked":"first"})");
        EXPECT_EQ(settings->state().key_masked, "first");
        settings->fetch_settings();
        // A different token starts a new generation but does not clear the state: the mask "first"
        // is still there after the late answer has been dropped.
        settings->set_access_token("t2");
        settings->fetch_settings();
        fetcher.answer(1, 200, R"({"key_masked":"late"})");  // still the first token's
        EXPECT_EQ(settings->state().key_masked, "first");
        // Request 2 was sent after the change of token, so its answer applies although request 1
        // before it was ignored.
        fetcher.answer(2, 200, R"({"key_masked":"third"})");
        EXPECT_EQ(settings->state().key_masked, "third");
        // Each request keeps the token that was set when it was sent; a later change does not
        // reach back into it.
        EXPECT_EQ(fetcher.requests[1].token, "t1");
        EXPECT_EQ(fetcher.requests[2].token, "t2");
    }
    fetcher.requests.clear();
    seen.clear();
    {
        SCOPED_TRACE("destroyed");
        auto settings = make();
        settings->fetch_settings();
        settings->delete_openai_key();
        // This is the pointer's reset, written with a dot, which destroys the client; the client's
        // own reset() in the first block is called with an arrow.
        settings.reset();
        fetcher.answer(0, 200, answer);  // under ASan a touch of the freed object fails here
        fetcher.answer(1, 204, "");
        // The callback must stay silent as well, for the read and for the delete, since it would
        // report on behalf of an object that no longer exists.
        EXPECT_TRUE(seen.empty());
    }
}

TEST_F(WebSettings, WithoutAFetcherOrAnHttpsAddressNothingIsSent) {
    {
        // Constructed directly because make() would put the fixture's fetcher in place of the null
        // pointer.
        WebUserSettings settings(kBase, nullptr, [this](const WebUserSettings::State& s) { seen.push_back(s); });
        EXPECT_FALSE(settings.sends_requests());
        settings.fetch_settings();
        settings.save_openai_key("sk-x");
        settings.delete_openai_key();
        settings.set_use_own_key(true);
        EXPECT_EQ(settings.state(), WebUserSettings::State{});
        EXPECT_TRUE(seen.empty());
        // A missing fetcher is a silent state of its own, while a refused address in the loop
        // below does leave a log line.
        EXPECT_TRUE(log.empty());
    }
    // One address lacks TLS and the other carries a user name and password. Both must leave the
    // client unable to send, so the token and key handed over below never reach the fetcher.
    for (const char* base : {"http://settings.example.test", "https://user:pw@settings.example.test"}) {
        SCOPED_TRACE(base);
        log.clear();
        auto settings = make(base);
        EXPECT_FALSE(settings->sends_requests());
        settings->set_access_token("secret-token");
        settings->fetch_settings();
        settings->save_openai_key("sk-x");
        EXPECT_TRUE(fetcher.requests.empty());
        EXPECT_TRUE(seen.empty());
        // One line for the client as a whole, not one for each refused call. It may name neither
        // the password nor the host, since the address itself can hold credentials.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].find("pw"), std::string::npos);
        EXPECT_EQ(log[0].find("settings.example"), std::string::npos);
    }
}

TEST_F(WebSettings, TheKeyIsNeitherLoggedNorKept) {
    auto settings = make();
    settings->set_access_token("token-9");
    // The key goes through an accepted store and another through a refused one, because both paths
    // build a state and either could copy the key into it.
    settings->save_openai_key("sk-live-1234567890");
    fetcher.answer_last(200, R"({"key_masked":"sk-...7890"})");
    settings->save_openai_key("sk-live-bad");
    fetcher.answer_last(400, R"({"error":"invalid_key"})");
    EXPECT_TRUE(log.empty());
    // Looks through every state reported on the way, not just the last. The mask and the error are
    // its two text fields, so the key could turn up nowhere else.
    for (const WebUserSettings::State& s : seen) {
        EXPECT_EQ(s.key_masked.find("sk-live"), std::string::npos);
        EXPECT_EQ(s.error.find("sk-live"), std::string::npos);
    }
}

// The readers on their own, from a prior state that still carries an error:
// only a stored key clears it.
TEST(WebSettingsReaders, StoreAnswersStartFromThePriorState) {
    // The own-key flag is off here, unlike in the table of answers above, which shows that storing
    // a key leaves the flag as it was.
    const WebUserSettings::State prior = state_of(true, false, "sk-...old", WebUserSettings::Status::InvalidKey, "invalid_key");
    struct Case {
        const char* body;
        WebUserSettings::State expected;
    };
    // An empty object counts as stored, and its absent mask replaces the old one with an empty
    // text. An unreadable answer keeps the old mask and the old error and changes only the status,
    // so Failed can appear together with "invalid_key".
    const Case cases[] = {
        {"{}", state_of(true, false, "", WebUserSettings::Status::KeySaved, "")},
        {R"({"key_masked":"sk-...new"})", state_of(true, false, "sk-...new", WebUserSettings::Status::KeySaved, "")},
        {"not json", state_of(true, false, "sk-...old", WebUserSettings::Status::Failed, "invalid_key")},
        {R"({"key_masked":false})", state_of(true, false, "sk-...old", WebUserSettings::Status::Failed, "invalid_key")},
        {R"({"error":"byo_not_configured"})",
         state_of(true, false, "sk-...old", WebUserSettings::Status::OwnKeyNotConfigured, "byo_not_configured")},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_save_key_response(c.body, prior), c.expected) << c.body;

    // Absent flags read as false, so a mask alone is a valid answer.
    EXPECT_EQ(parse_settings_response(R"({"key_masked":"m"})"), state_of(false, false, "m", WebUserSettings::Status::Ok, ""));
    // The byte FF cannot occur in UTF-8, so the parser rejects the text. The reader has to turn
    // that into a failed state and not let an exception out.
    EXPECT_EQ(parse_settings_response("\xff"), state_of(false, false, "", WebUserSettings::Status::Failed, ""));

    // This reader is lenient: null, a missing field, a number and even an array all give an empty
    // text. It cannot tell a wrong type from an absent mask, so the stricter check that fails such
    // answers has to be made apart from it.
    const std::pair<const char*, const char*> masks[] = {
        {R"({"key_masked":"sk-...1"})", "sk-...1"}, {R"({"key_masked":null})", ""}, {"{}", ""},
        {R"({"key_masked":3})", ""},                 {R"(["key_masked"])", ""},
    };
    for (const auto& [json, masked] : masks) {
        EXPECT_EQ(read_key_masked(nlohmann::json::parse(json)), masked) << json;
    }
}

TEST(WebSettingsAddress, OnlyHttpsWithAPlainHostIsAccepted) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme is matched without regard to case, and a path, a port or a bracketed IPv6 host is
    // allowed. A port must be numeric, and six digits are refused. User info, queries, fragments,
    // spaces, line breaks, backslashes and percent signs are refused too, since with them the host
    // that is contacted might not be the one the text seems to name. An empty host fails in each
    // form: alone, before a path and before a port.
    const Case cases[] = {
        {"https://settings.example.test", true},
        {"HTTPS://Settings.Example.Test:8443", true},
        {"https://settings.example.test/base", true},
        {"https://[::1]:443", true},
        {"http://settings.example.test", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443", false},
        {"https://user@settings.example.test", false},
        {"https://user:pw@settings.example.test", false},
        {"https://host:port", false},
        {"https://host:123456", false},
        {"https://host?x=1", false},
        {"https://host#frag", false},
        {"https://ho st", false},
        {"https://host\n", false},
        {"https://ho\\st", false},
        {"https://h%40st", false},
        {"https://[::1", false},
        {"https://.host", false},
        {"ftp://host", false},
        {"settings.example.test", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebUserSettings::is_secure_base_url(c.url), c.accepted) << c.url;
    }
}

}  // namespace
}  // namespace app
