#include "ui2/core/log.hpp"

#include <gtest/gtest.h>

#include <source_location>
#include <string>

#include "app/log_message.hpp"

namespace {

using ui2::log::format_message;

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

TEST(LogWrite, PrefixesByLevel) {
    struct Case {
        int level;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {0, "", "[DEBUG] \n"},
        {1, "i", "[INFO]  i\n"},
        {2, "w {}", "[WARN]  w {}\n"},
        {3, "e", "[ERROR] e\n"},
        {5, "odd", "odd\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        ui2::log::write_line(c.level, c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.level;
    }
}

TEST(LogWrite, BelowMinimumIsNotWritten) {
    app::set_min_log_level(2);
    testing::internal::CaptureStderr();
    ui2::log::write_line(1, "quiet {}", 1);
    ui2::log::write_line(2, "loud");
    const std::string out = testing::internal::GetCapturedStderr();
    app::set_min_log_level(0);
    EXPECT_EQ(out, "[WARN]  loud\n");
}

// The report names the caller's file and line, not the logger's.
TEST(LogAssertDeathTest, ReportsTheCallersPlaceAndAborts) {
    const std::string line = std::to_string(std::source_location::current().line() + 1);
    EXPECT_DEATH(ui2::log::assert_fail("broken invariant"),
                 "\\[ERROR\\] \\[ASSERT\\] broken invariant \\(.*log_test\\.cpp:" + line + "\\)");
}

}  // namespace
