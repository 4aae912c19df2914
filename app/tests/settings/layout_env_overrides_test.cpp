#include "app/settings/layout_env_overrides.hpp"

#include <gtest/gtest.h>

#include "tests/support/scoped_env.hpp"

namespace {

using app::testing::ScopedEnv;

TEST(ResolveElkUrl, OnlyTheDefaultUrlTurnsToTheBundledServer) {
    struct Case {
        const char* current;
        const char* server_url;  // nullptr: unset
        const char* port;        // nullptr: unset
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"http://127.0.0.1:7777", nullptr, "41234", "http://127.0.0.1:41234"},
        {"http://127.0.0.1:7777", "", "00080", "http://127.0.0.1:80"},
        {"http://127.0.0.1:7777", nullptr, "65535", "http://127.0.0.1:65535"},
        {"http://127.0.0.1:7777", "http://elsewhere:1", "41234", std::nullopt},
        {"http://127.0.0.1:7777/", nullptr, "41234", std::nullopt},
        {"http://localhost:7777", nullptr, "41234", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, nullptr, std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "0", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "65536", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "70000", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "+80", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, " 80", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "80 ", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.set("ELK_SERVER_URL", c.server_url);
        env.set("KORVANE_BUNDLED_ELK_PORT", c.port);
        EXPECT_EQ(app::resolve_elk_url(c.current), c.want) << c.current << " port " << (c.port ? c.port : "unset");
    }
}

TEST(ReadElkUrlEnv, WhichAddressWinsAndWhatIsNoted) {
    struct Case {
        const char* configured;
        const char* server_url;
        const char* port;
        const char* want_url;
        bool noted;
    };
    const Case cases[] = {
        // The outside server is taken verbatim, even when the client will refuse it.
        {"http://127.0.0.1:7777", "https://remote:9", "41234", "https://remote:9", true},
        {"http://127.0.0.1:7777", "", "41234", "http://127.0.0.1:41234", true},
        {"http://127.0.0.1:7777", nullptr, nullptr, "http://127.0.0.1:7777", false},
        {"http://mine:1", nullptr, "41234", "http://mine:1", false},
        // The same address as before is set but not noted.
        {"http://mine:1", "http://mine:1", nullptr, "http://mine:1", false},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.set("ELK_SERVER_URL", c.server_url);
        env.set("KORVANE_BUNDLED_ELK_PORT", c.port);
        std::string url = c.configured;
        app::LayoutEnvOverrides overrides;
        app::read_elk_url_env(url, overrides);
        SCOPED_TRACE(c.want_url);
        EXPECT_EQ(url, c.want_url);
        ASSERT_EQ(overrides.elk_url.has_value(), c.noted);
        if (c.noted) {
            EXPECT_EQ(overrides.elk_url->prior_value, c.configured);
            EXPECT_EQ(overrides.elk_url->override_value, c.want_url);
        }
        EXPECT_FALSE(overrides.label_enabled || overrides.label_padding_px || overrides.label_max_iterations ||
                     overrides.label_convergence_px);
    }
}

}  // namespace
