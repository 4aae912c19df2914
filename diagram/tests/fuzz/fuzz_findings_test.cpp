#include "fuzz/diagram_reader_checks.hpp"

#include <gtest/gtest.h>

namespace diagram::fuzz {
namespace {

// Inputs fuzzing once broke a reader with; each still keeps every promise.
TEST(FuzzFindings, EveryFixtureKeepsItsReadersPromises) {
    const auto results = fuzz_support::read_fixtures(std::filesystem::path(KORVANE_TEST_DATA) / "fuzz", kReaderChecks);
    EXPECT_FALSE(results.empty());
    for (const auto& [fixture, findings] : results) EXPECT_EQ(findings, "") << fixture;
}

}  // namespace
}  // namespace diagram::fuzz
