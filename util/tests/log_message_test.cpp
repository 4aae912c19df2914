#include "app/log_message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Captures what the process-wide sink receives and removes the sink afterwards.
class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        app::set_log_sink([this](int level, const std::string& text) {
            lines.emplace_back(level, text);
        });
    }
    void TearDown() override {
        app::set_log_sink(nullptr);
        app::set_min_log_level(app::kLogDebug);
    }
    std::vector<std::pair<int, std::string>> lines;
};

TEST(LogLevelPrefix, CaseTable) {
    const std::pair<int, const char*> cases[] = {
        {0, "[DEBUG] "}, {1, "[INFO]  "}, {2, "[WARN]  "}, {3, "[ERROR] "},
        {-1, ""},        {4, ""},         {7, ""},
    };
    for (const auto& [level, prefix] : cases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(app::log_level_prefix(level), prefix);
        if (level >= 0 && level <= 3) {
            EXPECT_EQ(app::log_level_prefix(level).size(), 8u);
        }
    }
}

TEST(LogMessage, WritesPrefixedLineToStandardErrorWithoutSink) {
    const std::pair<int, const char*> cases[] = {
        {3, "[ERROR] project command rejected: no command\n"},
        {2, "[WARN]  w\n"},
        {1, "[INFO]  i\n"},
        {7, "seven\n"},
        {0, "[DEBUG] \n"},
        {3, "[ERROR] 100% %s %n\n"},  // the text is never a format
    };
    const char* messages[] = {"project command rejected: no command", "w", "i", "seven", "",
                              "100% %s %n"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].second);
        testing::internal::CaptureStderr();
        app::log_message(cases[i].first, messages[i]);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), cases[i].second);
    }
}

TEST_F(LogCapture, SinkReceivesLevelAndBareText) {
    testing::internal::CaptureStderr();
    app::log_message(3, "boom");
    app::log_message(9, "odd level");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(3, std::string("boom")));
    EXPECT_EQ(lines[1], std::make_pair(9, std::string("odd level")));
}

TEST_F(LogCapture, RemovingSinkFallsBackToStandardError) {
    app::set_log_sink(nullptr);
    testing::internal::CaptureStderr();
    app::log_message(2, "back");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[WARN]  back\n");
    EXPECT_TRUE(lines.empty());
}

TEST_F(LogCapture, MinimumLevelGatesCallersNotTheWriter) {
    EXPECT_EQ(app::min_log_level(), 0);
    const std::pair<int, bool> at_warn[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    app::set_min_log_level(2);
    for (const auto& [level, enabled] : at_warn) EXPECT_EQ(app::log_enabled(level), enabled);
    app::log_message(0, "still written");
    ASSERT_EQ(lines.size(), 1u);
}

struct RedactCase {
    const char* text;
    const char* logged;
};

TEST_F(LogCapture, SecretsAreMasked) {
    const RedactCase cases[] = {
        {"fetch https://bob:hunter2@example.com/x failed",
         "fetch https://bob:***@example.com/x failed"},
        {"clone https://ghp_token@github.com/a/b", "clone https://***@github.com/a/b"},
        {"url http://a@b:c@host/", "url http://a@b:***@host/"},
        {"Authorization: Bearer abc.def-123 sent", "Authorization: Bearer *** sent"},
        {"header \"bearer xyz\"", "header \"bearer ***\""},
        {"plain https://example.com/a@b", "plain https://example.com/a@b"},
        {"email bob@example.com", "email bob@example.com"},
        {"unbearer x", "unbearer x"},
        {"nothing secret", "nothing secret"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::redact_log_secrets(c.text), c.logged);
    }
    app::log_message(3, cases[0].text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, cases[0].logged);
}

TEST(WallClockMs, IsEpochMillisecondsAndDoesNotGoBack) {
    std::int64_t a = app::wall_clock_ms();
    std::int64_t b = app::wall_clock_ms();
    EXPECT_GT(a, 1600000000000LL);  // after September 2020
    EXPECT_GE(b, a);
}

}  // namespace
