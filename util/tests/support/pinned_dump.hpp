// Compares a readable dump with the file in the layer's tests/data that pins
// it, and shows the first lines that differ. With KORVANE_UPDATE_FIXTURES=1
// in the environment the dump is written to that file instead.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace korvane_test {

inline bool updating_fixtures() {
    const char* v = std::getenv("KORVANE_UPDATE_FIXTURES");
    return v != nullptr && std::string_view(v) == "1";
}

inline std::filesystem::path fixture_path(std::string_view name) {
    return std::filesystem::path(KORVANE_TEST_DATA) / std::string(name);
}

inline std::vector<std::string_view> dump_lines(std::string_view text) {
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
inline std::string describe_difference(std::string_view expected, std::string_view actual) {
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

// A dump of one record per line: a head, then `name=value` for every field
// that does not hold its type's default, so that dumps stay short and a field
// left out reads as zero, false, empty or absent.
class Dump {
public:
    Dump& record(std::string_view head) {
        if (!out_.empty()) out_ += '\n';
        out_ += head;
        return *this;
    }
    template <class T>
    Dump& operator()(std::string_view name, const T& value) {
        if (is_default(value)) return *this;
        out_ += ' ';
        out_ += name;
        out_ += '=';
        write(out_, value);
        return *this;
    }
    // Appends a value, quoted if it is text, without a name.
    template <class T>
    Dump& value(const T& v) {
        out_ += ' ';
        write(out_, v);
        return *this;
    }
    std::string str() const { return out_.empty() ? out_ : out_ + '\n'; }

    template <class T>
    static bool is_default(const T& v) {
        if constexpr (is_optional<T>::value) {
            return !v.has_value();
        } else if constexpr (std::is_floating_point_v<T>) {
            return v == 0 && !std::signbit(v);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string_view(v).empty();
        } else if constexpr (is_vector<T>::value) {
            return v.empty();
        } else {
            return v == T{};
        }
    }

    template <class T>
    static void write(std::string& out, const T& v) {
        if constexpr (is_optional<T>::value) {
            write(out, *v);
        } else if constexpr (std::is_same_v<T, bool>) {
            out += v ? '1' : '0';
        } else if constexpr (std::is_enum_v<T>) {
            write(out, static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_signed_v<T>) out += std::to_string(static_cast<long long>(v));
            else out += std::to_string(static_cast<unsigned long long>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            char buffer[40];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
            out.append(buffer, r.ptr);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            quote(out, v);
        } else {
            out += '[';
            bool first = true;
            for (const auto& item : v) {
                if (!first) out += ',';
                first = false;
                write(out, item);
            }
            out += ']';
        }
    }

    // Quoted, with line ends, quotes, backslashes and control bytes escaped.
    static void quote(std::string& out, std::string_view s) {
        static const char* const kHex = "0123456789abcdef";
        out += '"';
        for (unsigned char c : s) {
            switch (c) {
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                default:
                    if (c < 0x20 || c == 0x7f) {
                        out += "\\x";
                        out += kHex[c >> 4];
                        out += kHex[c & 15];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
        }
        out += '"';
    }

private:
    template <class T>
    struct is_optional : std::false_type {};
    template <class T>
    struct is_optional<std::optional<T>> : std::true_type {};
    template <class T>
    struct is_vector : std::false_type {};
    template <class T, class A>
    struct is_vector<std::vector<T, A>> : std::true_type {};

    std::string out_;
};

// Usage: EXPECT_TRUE(korvane_test::matches_fixture("pinned/name.txt", dump));
inline ::testing::AssertionResult matches_fixture(std::string_view name, std::string_view dump) {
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
