#include "util/json_scanner.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include <nlohmann/json.hpp>

namespace {

using util::JsonKind;
using util::JsonNumber;
using util::JsonScanner;

bool skips_whole(std::string_view text) {
    JsonScanner in(text);
    return in.skip() && in.finish();
}

// The scanner takes what the parsed-document reader takes, and refuses what
// it refuses.
TEST(JsonScanner, AcceptsWhatTheParserAccepts) {
    const char* texts[] = {
        "{}", "[]", "0", "-0", "1.5e+3", "1E-2", "\"\"", "true", "false", "null", " [1, {\"a\": [null]}] ",
        "\xEF\xBB\xBF[]", "\"\\u00e9\\ud83d\\ude00\\\\\\\"\\/\\b\\f\\n\\r\\t\"", "\"\xC3\xA9\xF4\x8F\xBF\xBF\"",
        "1e-400", "123456789012345678901234567890",
        // refused
        "", " ", "[", "]", "{\"a\"}", "{\"a\":}", "{a:1}", "[1,]", "[,1]", "{\"a\":1,}", "01", "1.", ".5", "+1", "-",
        "1e", "1e400", "-1e400", "tru", "nul", "True", "[1] [2]", "\"\t\"", "\"\\x\"", "\"\\u12\"", "\"\\ud83d\"",
        "\"\\ude00\"", "\"\\ud83d\\u0041\"", "\"\xFF\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"",
        "\"\xE2\x82\"", "\"abc", "\xEF\xBB", "/* */ 1", "NaN", "[1}", "{\"a\":1]",
    };
    for (const std::string_view text : texts) {
        EXPECT_EQ(skips_whole(text), nlohmann::json::accept(text.begin(), text.end())) << text;
    }
    const std::string_view with_nul("[1]\0junk", 8);
    EXPECT_EQ(skips_whole(with_nul), nlohmann::json::accept(with_nul.begin(), with_nul.end()));
}

TEST(JsonScanner, WalksMembersAndItemsWithTheirValues) {
    JsonScanner in(R"({"a\u0041": "x\ny", "n": [-3, 18446744073709551615, 18446744073709551616, 0.25, true], "s": {}})");
    std::string_view key;
    std::string_view text;
    ASSERT_TRUE(in.enter_object());
    ASSERT_TRUE(in.next_member(key));
    EXPECT_EQ(key, "aA");
    ASSERT_TRUE(in.read_string(text));
    EXPECT_EQ(text, "x\ny");
    ASSERT_TRUE(in.next_member(key));
    EXPECT_EQ(key, "n");
    ASSERT_EQ(in.peek(), JsonKind::array);
    ASSERT_TRUE(in.enter_array());
    JsonNumber number;
    ASSERT_TRUE(in.next_item() && in.read_number(number));
    EXPECT_EQ(number.form, JsonNumber::Form::signed_integer);
    EXPECT_EQ(number.as_int64(), -3);
    ASSERT_TRUE(in.next_item() && in.read_number(number));
    EXPECT_EQ(number.form, JsonNumber::Form::unsigned_integer);
    EXPECT_EQ(number.as_int64(), -1);  // wraps, as a parsed document's get<int64_t>() does
    ASSERT_TRUE(in.next_item() && in.read_number(number));
    EXPECT_EQ(number.form, JsonNumber::Form::real);
    EXPECT_EQ(number.real_value, 18446744073709551616.0);
    ASSERT_TRUE(in.next_item() && in.read_number(number));
    EXPECT_EQ(number.as_float(), 0.25f);
    ASSERT_TRUE(in.next_item());
    EXPECT_EQ(in.peek(), JsonKind::boolean);
    EXPECT_FALSE(in.read_string(text));  // a value of another kind is an error
    EXPECT_TRUE(in.failed());
    EXPECT_FALSE(in.next_item());
    EXPECT_FALSE(in.finish());
}

// Each number in the form and with the value the parsed document gives.
TEST(JsonScanner, NumbersReadAsTheParserReadsThem) {
    const char* texts[] = {
        "0", "-0", "7", "-7", "123456789012345678", "1234567890123456789", "18446744073709551615",
        "18446744073709551616", "-9223372036854775808", "-9223372036854775809", "0.1", "-0.000", "72.000",
        "105339.125", "9007199254740993.5", "0.123456789012345678901", "123456789012345678.5", "1e2", "-2.5E-3",
        "1e-400", "4.9e-324", "1.7976931348623157e308",
    };
    for (const char* text : texts) {
        JsonScanner in(text);
        JsonNumber number;
        ASSERT_TRUE(in.read_number(number) && in.finish()) << text;
        const nlohmann::json parsed = nlohmann::json::parse(text);
        if (parsed.is_number_unsigned()) {
            EXPECT_EQ(number.form, JsonNumber::Form::unsigned_integer) << text;
            EXPECT_EQ(number.unsigned_value, parsed.get<std::uint64_t>()) << text;
        } else if (parsed.is_number_integer()) {
            EXPECT_EQ(number.form, JsonNumber::Form::signed_integer) << text;
            EXPECT_EQ(number.signed_value, parsed.get<std::int64_t>()) << text;
        } else {
            EXPECT_EQ(number.form, JsonNumber::Form::real) << text;
            const double want = parsed.get<double>();
            EXPECT_EQ(std::memcmp(&number.real_value, &want, sizeof want), 0) << text;
        }
        EXPECT_EQ(number.as_float(), parsed.get<float>()) << text;
    }
}

TEST(JsonScanner, NestingIsBounded) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::string four = nested(4);
    JsonScanner deep(four, 3);
    EXPECT_FALSE(deep.skip());
    EXPECT_EQ(deep.error_offset(), 3u);
    EXPECT_TRUE(skips_whole(nested(JsonScanner::kDefaultMaxDepth)));
    EXPECT_FALSE(skips_whole(nested(JsonScanner::kDefaultMaxDepth + 1)));
    EXPECT_FALSE(skips_whole(nested(1000000)));
}

}  // namespace
