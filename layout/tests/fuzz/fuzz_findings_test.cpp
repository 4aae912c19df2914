#include "fuzz/layout_reader_checks.hpp"

#include <gtest/gtest.h>

namespace layout::fuzz {
namespace {

// Answers that once broke a reader, or were written to; each still keeps
// every promise.
TEST(FuzzFindings, EveryFixtureKeepsItsReadersPromises) {
    ::testing::internal::CaptureStderr();
    const auto results = fuzz_support::read_fixtures(std::filesystem::path(KORVANE_TEST_DATA) / "fuzz", kReaderChecks);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(results.empty());
    for (const auto& [fixture, findings] : results) EXPECT_EQ(findings, "") << fixture;
}

}  // namespace
}  // namespace layout::fuzz
