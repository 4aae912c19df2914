/*
 * Checks how a log line is built and where it ends up. The formatter fills placeholders, then
 * write_line adds a level prefix and writes to standard error, or hands the bare text to a sink if
 * one is set. Levels below the minimum are dropped before formatting. The minimum level is state
 * shared between tests, so a test that raises it in this process has to lower it again. Failed
 * assertions end the process and are checked in death tests.
 */
#include "ui2/core/log.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../support/log_capture.hpp"
#include "app/log_message.hpp"

namespace {

using ui2::log::format_message;
using ui2::log::Level;

// Counts how often a line formats it.
struct Counted {
    // A pointer lets the operator count through a const reference, and copies of the struct share
    // one counter.
    int* formatted;
    friend std::ostream& operator<<(std::ostream& out, const Counted& c) {
        ++*c.formatted;
        return out << "counted";
    }
};

TEST(LogFormat, FillsPlaceholdersInOrder) {
    struct Case {
        std::string got;
        std::string want;
    };
    const Case cases[] = {
        {format_message("parent {} does not exist", 7u), "parent 7 does not exist"},
        {format_message("{} and {}", 1), "1 and {}"},
        {format_message("no placeholder", 1, "x"), "no placeholder"},
        {format_message("{}-{}", -3, std::string("s")), "-3-s"},
        {format_message("{} {}", 0.5f, 100.0), "0.5 100"},
        {format_message("{}", 1.0 / 3.0), "0.333333"},
        {format_message("{ } {x} }{", 1), "{ } {x} }{"},
        {format_message("a{}b", std::string_view("mid")), "amidb"},
        {format_message("{}", "c-string"), "c-string"},
        {format_message("{}{}", 4294967295u, 7), "42949672957"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(LogFormat, NamedFormsShareTheRules) {
    EXPECT_EQ(ui2::log::format_message_u32("id={} {}", 42u), "id=42 {}");
    EXPECT_EQ(ui2::log::format_message_int("channel {} bad", -2), "channel -2 bad");
    EXPECT_EQ(ui2::log::format_message_sv("'{}'", "x"), "'x'");
    EXPECT_EQ(ui2::log::format_assert_message("[ASSERT] {} ({}:{})", "boom", "a/b.cpp", 35),
              "[ASSERT] boom (a/b.cpp:35)");
}

// The four prefixes are padded to eight characters so that messages line up. A level outside the
// enum gets no prefix, and a line break inside the text does not start a new prefix.
TEST(LogWrite, PrefixesByLevel) {
    struct Case {
        Level level;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {Level::Debug, "", "[DEBUG] \n"},
        {Level::Info, "i", "[INFO]  i\n"},
        {Level::Warn, "w {}", "[WARN]  w {}\n"},
        {Level::Error, "e", "[ERROR] e\n"},
        {static_cast<Level>(5), "odd", "odd\n"},
        {Level::Warn, "two\nlines", "[WARN]  two\nlines\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        ui2::log::write_line(c.level, c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.text;
    }
}

TEST(LogWrite, BelowMinimumIsNeitherFormattedNorWritten) {
    int formatted = 0;
    app::set_min_log_level(static_cast<int>(Level::Error));
    testing::internal::CaptureStderr();
    ui2::log::write_line(Level::Warn, "quiet {}", Counted{&formatted});
    ui2::log::write_line(Level::Error, "loud {}", Counted{&formatted});
    const std::string out = testing::internal::GetCapturedStderr();
    // Debug is the lowest level, so later tests in this process log everything again.
    app::set_min_log_level(static_cast<int>(Level::Debug));
    EXPECT_EQ(out, "[ERROR] loud counted\n");
    EXPECT_EQ(formatted, 1);
}

TEST(LogWrite, ASinkTakesTheBareTextAndNothingReachesStandardError) {
    testing::internal::CaptureStderr();
    {
        ui2_test::LogCapture log;
        ui2::log::write_line(Level::Info, "{} of {}", 1, 2);
        ui2::log::write_line(Level::Debug, "debug");
        ASSERT_EQ(log.lines().size(), 2u);
        // A captured line holds the numeric level and the text, without prefix or final line
        // break.
        EXPECT_EQ(log.lines()[0], (ui2_test::LogCapture::Line{1, "1 of 2"}));
        EXPECT_EQ(log.lines()[1], (ui2_test::LogCapture::Line{0, "debug"}));
    }
    // Read after the capture has gone out of scope, so output from its removal would count as
    // well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The report names the caller's file and line, not the logger's.
TEST(LogAssertDeathTest, ReportsTheCallersPlaceAndAborts) {
    // The failing call has to stay on the line directly below, because the expected number is this
    // line plus one.
    const std::string line = std::to_string(__LINE__ + 1);
    EXPECT_DEATH(ui2::log::assert_fail("broken invariant"),
                 "\\[ERROR\\] \\[ASSERT\\] broken invariant \\(.*log_test\\.cpp:" + line + "\\)");
}

// The minimum is raised inside the death statement, which runs in a child process, so the level of
// the parent stays as it was.
TEST(LogAssertDeathTest, AbortsAlsoWhenErrorsAreFiltered) {
    EXPECT_DEATH(
        {
            app::set_min_log_level(app::kLogSilent);
            ui2::log::assert_fail("hidden");
        },
        "");
}

}  // namespace
