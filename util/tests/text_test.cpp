/*
 * Pins the text helpers in util by table: ASCII classes, blank trimming, integer and float
 * parsing, and link normalization. The parsing and link tests share one pattern: a row holds an
 * input and an optional result, where an empty optional means the input must be refused. Presence
 * is compared first and the value only after that. The one piece of shared state is the process
 * locale, which the class test changes and puts back.
 */
#include "util/text.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// The helpers stand in for <cctype> in the C locale, for every byte.
TEST(AsciiClasses, MatchTheCLocaleForEveryByte) {
    // Copied into a string because setlocale returns a pointer into storage that the next call may
    // overwrite.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    // Counts in int because the cctype functions accept only unsigned char values and EOF. Where
    // char is signed, byte 0xE9 held in a char is -23, which must not be passed to them.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(util::is_ascii_alnum(c), std::isalnum(b) != 0) << b;
        EXPECT_EQ(util::is_ascii_letter(c), std::isalpha(b) != 0) << b;
        EXPECT_EQ(util::is_ascii_digit(c), std::isdigit(b) != 0) << b;
        EXPECT_EQ(util::is_ascii_punct(c), std::ispunct(b) != 0) << b;
        // Without the cast a signed char result for byte 0xE9 would compare as -23 against the 233
        // that tolower returns.
        EXPECT_EQ(static_cast<unsigned char>(util::ascii_lower(c)), std::tolower(b)) << b;
    }
    // The locale belongs to the whole process, so tests that run later would otherwise inherit the
    // change.
    std::setlocale(LC_ALL, saved.c_str());
}

// One input with the results of trimming both ends, only the left and only the right. The rows
// count space, tab, carriage return and line feed as blank; a NUL byte is kept, which is why that
// row gives its length explicitly.
struct TrimCase {
    std::string text;
    std::string both, left, right;
};

TEST(TrimAscii, CaseTable) {
    const TrimCase cases[] = {
        {"", "", "", ""},
        {" \t\r\n", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\r\nx\n", "x", "x\n", "\r\nx"},
        {"\vx\v", "\vx\v", "\vx\v", "\vx\v"},          // vertical tab is kept
        {"\fx", "\fx", "\fx", "\fx"},                   // so is form feed
        {std::string("\0x\0", 3), std::string("\0x\0", 3), std::string("\0x\0", 3),
         std::string("\0x\0", 3)},
        {"\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x"},  // no-break space is not blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(util::trim_ascii(c.text), c.both);
        EXPECT_EQ(util::trim_ascii_left(c.text), c.left);
        EXPECT_EQ(util::trim_ascii_right(c.text), c.right);
    }
}

TEST(TrimAscii, ReturnsViewIntoCallerText) {
    std::string text = "  abc ";
    std::string_view v = util::trim_ascii(text);
    // The address is what proves that nothing was copied: two blanks are skipped, so the view must
    // start at offset 2 of the caller's own buffer.
    EXPECT_EQ(v.data(), text.data() + 2);
    EXPECT_EQ(v.size(), 3u);
}

// Expected results of parse_int and parse_int64 for the same text. Both columns are 64 bits wide,
// so a row can show where the ranges part: 2147483648 is refused by the first and accepted by the
// second.
struct IntCase {
    const char* text;
    std::optional<std::int64_t> as32;
    std::optional<std::int64_t> as64;
};

TEST(ParseInt, CaseTable) {
    const IntCase cases[] = {
        {"007", 7, 7},
        {"-7", -7, -7},
        {"0", 0, 0},
        {"-0", 0, 0},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -2147483648LL, -2147483648LL},
        {"2147483648", std::nullopt, 2147483648LL},
        {"-2147483649", std::nullopt, -2147483649LL},
        {"9223372036854775807", std::nullopt, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::nullopt, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+7", std::nullopt, std::nullopt},
        {" 7", std::nullopt, std::nullopt},
        {"7 ", std::nullopt, std::nullopt},
        {"7.0", std::nullopt, std::nullopt},
        {"7px", std::nullopt, std::nullopt},
        {"0x1F", std::nullopt, std::nullopt},
        {"--7", std::nullopt, std::nullopt},
        {"-+7", std::nullopt, std::nullopt},
        {"\xD9\xA3", std::nullopt, std::nullopt},  // non-ASCII digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v32 = util::parse_int(c.text);
        // A mismatch ends the whole test here, so the dereferences below cannot meet an optional
        // that is empty on one side only.
        ASSERT_EQ(v32.has_value(), c.as32.has_value());
        if (v32) {
            EXPECT_EQ(*v32, *c.as32);
        }
        auto v64 = util::parse_int64(c.text);
        ASSERT_EQ(v64.has_value(), c.as64.has_value());
        if (v64) {
            EXPECT_EQ(*v64, *c.as64);
        }
    }
}

// An empty value covers numbers out of range as well as bad syntax: 1e39 and 1e-50 must be
// refused, not turned into infinity or zero, while infinity spelled out as INF is accepted.
struct FloatCase {
    const char* text;
    std::optional<float> value;  // NaN means "a NaN"
};

TEST(ParseFloat, CaseTable) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FloatCase cases[] = {
        {"1.5", 1.5f},
        {"1e3", 1000.0f},
        {"-2.25", -2.25f},
        {"1E-2", 0.01f},
        {"2e+1", 20.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"007", 7.0f},
        {"0.1", 0.1f},  // rounded to the nearest float
        {"-.5", -0.5f},
        {"3.4028235e38", 3.4028235e38f},
        {"INF", inf},
        {"-Infinity", -inf},
        {"nan", nan},
        {"NaN(abc)", nan},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+1.5", std::nullopt},
        {" 1.5", std::nullopt},
        {"1.5 ", std::nullopt},
        {"12px", std::nullopt},
        {"1e", std::nullopt},
        {".", std::nullopt},
        {"0x1p3", std::nullopt},
        {"--1", std::nullopt},
        {"1e39", std::nullopt},  // beyond the float range
        {"3.5e38", std::nullopt},
        {"1e-50", std::nullopt},
        {"infx", std::nullopt},
        {"nan(", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = util::parse_float(c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value());
        // Both sides are empty at this point, so the refusal was the expected result.
        if (!v) continue;
        // A NaN compares unequal even to itself, so an equality check would fail on a correct
        // result.
        if (std::isnan(*c.value)) {
            EXPECT_TRUE(std::isnan(*v));
        } else {
            // Exact on purpose: 0.1 has to give the very float that the literal 0.1f gives, with
            // no tolerance for a neighbouring value.
            EXPECT_EQ(*v, *c.value);
        }
    }
}

// The accepted text is the normalized form: outer spaces dropped and the scheme in lower case,
// with the rest untouched, so Example.COM keeps its capitals. By the rows, http needs a host that
// is not empty even after a user part, and mailto and tel need something after the colon that does
// not start with two slashes.
struct LinkCase {
    const char* text;
    std::optional<std::string> accepted;
};

TEST(NormalizeExternalLink, CaseTable) {
    const LinkCase cases[] = {
        {"  HTTPS://Example.COM/Path?Q=1  ", "https://Example.COM/Path?Q=1"},
        {"http://user:pw@host/x", "http://user:pw@host/x"},
        {"http://h", "http://h"},
        {"http://h#frag", "http://h#frag"},
        {"mailto:a", "mailto:a"},
        {"tel:+1555", "tel:+1555"},
        {"MailTo:someone@example.com", "mailto:someone@example.com"},
        {"tel:/", "tel:/"},
        {"https://caf\xC3\xA9.example", "https://caf\xC3\xA9.example"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"http://a b", std::nullopt},
        {"http://a\tb", std::nullopt},
        {"http://a\\b", std::nullopt},
        {"http://a\x7F", std::nullopt},
        {"\thttp://a", std::nullopt},  // only spaces are dropped
        {"http:host", std::nullopt},
        {"http://", std::nullopt},
        {"http:///path", std::nullopt},
        {"http://user@", std::nullopt},
        {"http://user@/x", std::nullopt},
        {"http://:80/x", std::nullopt},
        {"http://u@:80", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"data:text/html,x", std::nullopt},
        {":nothing", std::nullopt},
        {"no-colon", std::nullopt},
        {"mailto:", std::nullopt},
        {"mailto://x", std::nullopt},
        {"tel://123", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = util::normalize_external_link(c.text);
        ASSERT_EQ(v.has_value(), c.accepted.has_value());
        if (v) {
            EXPECT_EQ(*v, *c.accepted);
        }
    }
}

}  // namespace
