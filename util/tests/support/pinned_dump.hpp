// Compares a readable dump with the file in the layer's tests/data that pins
// it, and shows the first lines that differ. With KORVANE_UPDATE_FIXTURES=1
// in the environment the dump is written to that file instead. The comparison
// and the file access are built once, in pinned_dump.cpp.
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

bool updating_fixtures();

std::filesystem::path fixture_path(std::string_view name);

std::vector<std::string_view> dump_lines(std::string_view text);

// The first hunk in which two line lists differ, with a few lines of
// context before it: the lines up to where both lists agree again.
std::string describe_difference(std::string_view expected, std::string_view actual);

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
::testing::AssertionResult matches_fixture(std::string_view name, std::string_view dump);

}  // namespace korvane_test
