#include "tests/support/pinned_dump.hpp"

#include <test_data.hpp>

namespace korvane_test {

bool updating_fixtures() {
    const char* v = std::getenv("KORVANE_UPDATE_FIXTURES");
    return v != nullptr && std::string_view(v) == "1";
}

std::filesystem::path fixture_path(std::string_view name) {
    return std::filesystem::path(KORVANE_TEST_DATA) / std::string(name);
}

std::vector<std::string_view> dump_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The first hunk in which two line lists differ, with a few lines of
// context before it: the lines up to where both lists agree again.
std::string describe_difference(std::string_view expected, std::string_view actual) {
    const std::vector<std::string_view> want = dump_lines(expected);
    const std::vector<std::string_view> got = dump_lines(actual);
    std::size_t head = 0;
    while (head < want.size() && head < got.size() && want[head] == got[head]) ++head;
    if (head == want.size() && head == got.size()) return "the texts differ only in a final line end\n";
    // The two lists agree again where three lines in a row match (or both end).
    auto agree = [&](std::size_t i, std::size_t j) {
        for (std::size_t k = 0; k < 3; ++k) {
            const bool w_end = i + k >= want.size(), g_end = j + k >= got.size();
            if (w_end || g_end) return w_end && g_end;
            if (want[i + k] != got[j + k]) return false;
        }
        return true;
    };
    constexpr std::size_t kSearch = 400, kContext = 3, kShown = 12;
    std::size_t want_end = want.size(), got_end = got.size();
    bool found = false;
    for (std::size_t span = 1; span <= kSearch && !found; ++span) {
        for (std::size_t i = 0; i <= span && !found; ++i) {
            const std::size_t w = head + i, g = head + span - i;
            if (w > want.size() || g > got.size() || !agree(w, g)) continue;
            want_end = w;
            got_end = g;
            found = true;
        }
    }
    std::ostringstream out;
    out << "first difference at line " << head + 1 << " (expected " << want.size() << " lines, got " << got.size()
        << ")\n";
    for (std::size_t i = head > kContext ? head - kContext : 0; i < head; ++i) out << "  " << want[i] << "\n";
    for (std::size_t i = head; i < std::min(want_end, head + kShown); ++i) out << "- " << want[i] << "\n";
    if (want_end > head + kShown) out << "- ... " << want_end - head - kShown << " more\n";
    for (std::size_t i = head; i < std::min(got_end, head + kShown); ++i) out << "+ " << got[i] << "\n";
    if (got_end > head + kShown) out << "+ ... " << got_end - head - kShown << " more\n";
    return out.str();
}

// Usage: EXPECT_TRUE(korvane_test::matches_fixture("pinned/name.txt", dump));
::testing::AssertionResult matches_fixture(std::string_view name, std::string_view dump) {
    const std::filesystem::path path = fixture_path(name);
    if (updating_fixtures()) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << dump;
        std::cout << "[ wrote    ] " << path.string() << "\n";
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure()
               << "missing fixture " << path.string() << " (KORVANE_UPDATE_FIXTURES=1 writes it)";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == dump) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.string() << ": " << describe_difference(expected.str(), dump)
                                         << "(if the change is meant, rerun with KORVANE_UPDATE_FIXTURES=1)";
}

}  // namespace korvane_test
