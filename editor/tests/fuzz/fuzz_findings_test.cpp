#include "fuzz/editor_reader_checks.hpp"

#include <gtest/gtest.h>

namespace editor::fuzz {
namespace {

// Inputs that once broke a highlighter; each still keeps every promise.
TEST(FuzzFindings, EveryFixtureKeepsItsHighlightersPromises) {
    const auto results = fuzz_support::read_fixtures(std::filesystem::path(KORVANE_TEST_DATA) / "fuzz", kReaderChecks);
    EXPECT_FALSE(results.empty());
    for (const auto& [fixture, findings] : results) EXPECT_EQ(findings, "") << fixture;
}

}  // namespace
}  // namespace editor::fuzz
