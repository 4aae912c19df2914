/*
 * Holds a pull-style JSON scanner to the behaviour of the nlohmann parser, which serves as the
 * reference for what is accepted and for the values read. The caller drives the scanner: it enters
 * a container, asks for the next member or item, reads or skips that value, and finally calls
 * finish. An error sticks, so a false result from a next call can mean the end or a failure, and
 * finish tells them apart. Later tests aim at the block-wise reading of keys and numbers and at
 * the bulk reading of number pairs.
 */
#include "util/json_scanner.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "util/json.hpp"

namespace {

using util::JsonKind;
using util::JsonNumber;
using util::JsonScanner;

// Skipping takes exactly one value and finish then requires that no further value follows, which
// is why "[1] [2]" is refused.
bool skips_whole(std::string_view text) {
    JsonScanner in(text);
    return in.skip() && in.finish();
}

// The scanner takes what the parsed-document reader takes, and refuses what
// it refuses.
TEST(JsonScanner, AcceptsWhatTheParserAccepts) {
    // The verdict for each text comes from the parser, so the divider in the list only sorts it.
    // Note the asymmetry of 1e-400, which underflows and is accepted, and 1e400, which overflows
    // and is refused.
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
    // The length of 8 keeps the NUL and the bytes behind it in view; both readers must judge such
    // text alike.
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
    // This number is 2^64, one more than an unsigned 64-bit integer can hold, so it arrives as a
    // real.
    ASSERT_TRUE(in.next_item() && in.read_number(number));
    EXPECT_EQ(number.form, JsonNumber::Form::real);
    EXPECT_EQ(number.real_value, 18446744073709551616.0);
    ASSERT_TRUE(in.next_item() && in.read_number(number));
    EXPECT_EQ(number.as_float(), 0.25f);
    ASSERT_TRUE(in.next_item());
    EXPECT_EQ(in.peek(), JsonKind::boolean);
    // The text itself is valid, but reading the boolean as a string fails the scanner for good, so
    // the next item and finish fail as well.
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
        // nlohmann reports unsigned numbers as integers too, so the unsigned test has to come
        // first.
        if (parsed.is_number_unsigned()) {
            EXPECT_EQ(number.form, JsonNumber::Form::unsigned_integer) << text;
            EXPECT_EQ(number.unsigned_value, parsed.get<std::uint64_t>()) << text;
        } else if (parsed.is_number_integer()) {
            EXPECT_EQ(number.form, JsonNumber::Form::signed_integer) << text;
            EXPECT_EQ(number.signed_value, parsed.get<std::int64_t>()) << text;
        } else {
            EXPECT_EQ(number.form, JsonNumber::Form::real) << text;
            const double want = parsed.get<double>();
            // Comparing bytes tells -0.0 from 0.0, which == treats as equal.
            EXPECT_EQ(std::memcmp(&number.real_value, &want, sizeof want), 0) << text;
        }
        EXPECT_EQ(number.as_float(), parsed.get<float>()) << text;
    }
}

// Keys of every length around sixteen bytes and of every kind, with enough
// text after them that they are read sixteen bytes at a time: each key
// reads as the parsed document reads it, or fails where it fails.
TEST(JsonScanner, KeysInLongText) {
    const std::string padding(40, ' ');
    std::vector<std::string> keys = {"", "a\\u0041", "tab\\t", "q\\\"", "caf\xC3\xA9", "\xFF", "a\tb", "a\nb", "\xE2\x82"};
    // Lengths 12 to 18 place the closing quote and the colon before, on and after the sixteen-byte
    // border.
    for (std::size_t length = 12; length <= 18; ++length) keys.push_back(std::string(length, 'k'));
    // The backslash is the sixteenth byte, so the escape straddles the border; in the next key a
    // two-byte character begins right after it.
    keys.push_back(std::string(15, 'k') + "\\n");
    keys.push_back(std::string(16, 'k') + "\xC3\xA9");
    for (const std::string& key : keys) {
        // The second text never closes its string, so the search for the quote runs through the
        // padding to the end of the text.
        for (const std::string& text : {"{\"" + key + "\":1" + padding + "}", "{\"" + key + padding}) {
            JsonScanner in(text);
            std::string_view view;
            std::string got;
            bool read = in.enter_object() && in.next_member(view);
            // The key is copied before the scanner moves on, so the comparison below does not rely
            // on the view staying valid.
            if (read) got = view;
            // next_member returns false at the closing brace and also on an error; finish succeeds
            // only in the first case.
            read = read && in.skip() && !in.next_member(view) && in.finish();
            ASSERT_EQ(read, nlohmann::json::accept(text)) << text;
            if (read) {
                EXPECT_EQ(nlohmann::json::parse(text).begin().key(), got) << text;
            }
        }
    }
}

// Numbers of every length of whole part and fraction, with each byte that
// can follow them and enough text after them for reading eight bytes at a
// time: each reads as the parsed document reads it, or fails where it fails.
TEST(JsonScanner, NumbersOfEveryLengthInLongText) {
    // The fixed seed makes each run test the same digits.
    std::mt19937 random(3);
    // Without leading_zero the first digit is 1 to 9; with it the first digit may be 0 but need
    // not be. A count of 0 gives an empty string.
    const auto digits = [&](int count, bool leading_zero) {
        std::string out;
        for (int i = 0; i < count; ++i) out += static_cast<char>('0' + (i == 0 && !leading_zero ? 1 + random() % 9 : random() % 10));
        return out;
    };
    // Some followers end the number, some extend it with an exponent, a fraction or another digit,
    // and some make the text invalid.
    const char* const followers[] = {"", ",", "]", " ", "e5", "E-2", ".", ".5", "x", "0", "\xC3\xA9", "\"", "-"};
    int cases = 0;
    for (const char* sign : {"", "-"}) {
        for (int whole = 0; whole <= 20; ++whole) {
            // A fraction of -1 means no decimal point, while 0 means a point with no digits after
            // it, which JSON refuses.
            for (int fraction = -1; fraction <= 20; ++fraction) {
                for (const bool leading_zero : {false, true}) {
                    std::string token = sign + digits(whole, leading_zero);
                    if (fraction >= 0) token += "." + digits(fraction, true);
                    // Happens only with no sign, no whole part and no point, once for each value
                    // of leading_zero.
                    if (token.empty()) continue;
                    for (const char* follower : followers) {
                        const std::string text = "[" + token + follower + "                    ]";
                        JsonScanner in(text);
                        JsonNumber number;
                        const bool read = in.enter_array() && in.next_item() && in.read_number(number) && !in.next_item() &&
                                          in.finish();
                        const bool accepted = nlohmann::json::accept(text);
                        ASSERT_EQ(read, accepted) << text;
                        ++cases;
                        // Refused texts have no value to compare; agreeing on the refusal is
                        // enough.
                        if (!accepted) continue;
                        const nlohmann::json parsed = nlohmann::json::parse(text)[0];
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
                    }
                }
            }
        }
    }
    // Guards against loops that silently shrink: 2 signs, 21 whole lengths and 22 fraction lengths
    // less the one empty token, times 2 zero settings and 13 followers, make 23998.
    EXPECT_EQ(cases, (2 * 21 * 22 - 1) * 2 * 13);
}

// What one array item holds, read value by value: its numbers as floats and
// a NaN for any other value.
void read_item_slowly(JsonScanner& in, std::vector<float>& out) {
    JsonNumber number;
    if (in.peek() == JsonKind::number) {
        if (in.read_number(number)) out.push_back(number.as_float());
        return;
    }
    if (in.peek() != JsonKind::array) {
        in.skip();
        out.push_back(std::nanf(""));
        return;
    }
    in.enter_array();
    while (in.next_item()) read_item_slowly(in, out);
}

// Runs of number pairs read at once give the floats and the end state that
// reading each item gives, and leave every other item to the general path.
TEST(JsonScanner, NumberPairsReadAsTheItemsOneByOne) {
    struct Case {
        const char* text;
        std::size_t fast;  // pairs the run reader takes
        int max_depth = JsonScanner::kDefaultMaxDepth;
    };
    // The count covers only pairs taken in bulk. In the row with [1,2,3] and [1] those two items
    // go the slow way, and the three proper pairs around them make 3. An exponent or a number of
    // 19 digits also sends its pair the slow way, while 18 digits still pass. An unclosed pair, as
    // in "[[1,2", is not counted.
    const Case cases[] = {
        {"[]", 0},
        {"[[1,2]]", 1},
        {"[[1.5,-2.25],[0,-0],[-0.0,7],[16777217,0.1]]", 4},
        {" [ [ 1 , 2 ] ,\n[3,4]\t] ", 2},
        {"[[1,2],[3,4],[5,6],[7,8],[9,10]]", 5},
        {"[[87614.62,948.86],[123456789012345678,0.00000000000000001]]", 2},
        // Items of another form, taken one by one, with runs on either side.
        {"[[1e2,3],[4,5]]", 1},
        {"[[1,2],[1,2,3],[4,5],[1],[6,7]]", 3},
        {"[[\"x\",1],[true,1],[null,2],[2,3]]", 1},
        {"[7,[1,2],{},[3,4]]", 2},
        {"[[[1,2]],[3,4]]", 1},
        {"[[1234567890123456789,1],[0.1234567890123456789,1],[9007199254740993.5,1],[2,3]]", 1},
        // Text that is no JSON: the general path finds the fault.
        {"[[01,2]]", 0}, {"[[1.,2]]", 0}, {"[[-,2]]", 0}, {"[[1,2],]", 1}, {"[[1,2] [3,4]]", 1},
        {"[[1,2],[3,4]", 2}, {"[[1,2]]x", 1}, {"[[1,2", 0}, {"[[1,2],,[3,4]]", 1},
        // No room for the inner arrays.
        {"[[1,2]]", 0, 1},
    };
    // A buffer of 1 fills at each pair and one of 2 may fill midway, while 64 exceeds the pairs in
    // any row, so both ways of ending a run are covered.
    for (const std::size_t run : {std::size_t{1}, std::size_t{2}, std::size_t{64}}) {
        for (const Case& c : cases) {
            // The item-by-item pass comes first and supplies the expected floats and end state.
            JsonScanner slow(c.text, c.max_depth);
            std::vector<float> want;
            if (slow.enter_array()) {
                while (slow.next_item()) read_item_slowly(slow, want);
            }
            const bool slow_whole = slow.finish();

            JsonScanner fast(c.text, c.max_depth);
            std::vector<float> got;
            std::size_t taken = 0;
            if (fast.enter_array()) {
                std::vector<float> xy(2 * run);
                for (;;) {
                    const std::size_t count = fast.next_number_pairs(xy.data(), run);
                    got.insert(got.end(), xy.begin(), xy.begin() + static_cast<std::ptrdiff_t>(2 * count));
                    taken += count;
                    // A full buffer says nothing about what follows, so the run reader is asked
                    // again. A short count means it stopped at something it does not take, and
                    // next_item then either moves to that item or ends the loop.
                    if (count == run) continue;
                    if (!fast.next_item()) break;
                    read_item_slowly(fast, got);
                }
            }
            EXPECT_EQ(taken, c.fast) << c.text;
            ASSERT_EQ(got.size(), want.size()) << c.text;
            for (std::size_t i = 0; i < got.size(); ++i) {
                // Bytes are compared because the NaN placeholders would be unequal under ==, and
                // because a lost minus sign on zero would go unnoticed.
                EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof(float)), 0) << c.text << " at " << i;
            }
            EXPECT_EQ(fast.finish(), slow_whole) << c.text;
            EXPECT_EQ(fast.failed(), slow.failed()) << c.text;
        }
    }
    // Outside an array nothing is read.
    float xy[2];
    JsonScanner object(R"({"a":[1,2]})");
    ASSERT_TRUE(object.enter_object());
    // Zero pairs without a failure leaves the caller free to go on reading the object's members.
    EXPECT_EQ(object.next_number_pairs(xy, 1), 0u);
    EXPECT_FALSE(object.failed());
}

// Pairs in the fixed-point forms Graphviz writes ("%.2f", "%.3f", either
// sign), every mantissa below a million at each scale, then mantissas of
// every length and numbers that lie halfway between two floats, exactly or
// within a product's rounding:
// each pair reads as the double nearest its text, made a float.
TEST(JsonScanner, NumberPairsOfEveryFixedPointPattern) {
    // A decimal number as digits and a count of decimals: mantissa 1234 with scale 2, negative,
    // stands for -12.34.
    struct Fixed {
        std::uint64_t mantissa;
        int scale;
        bool negative;
    };
    std::vector<Fixed> numbers;
    for (int scale = 1; scale <= 3; ++scale) {
        // Three million numbers, about one in seven of them negative; a zero mantissa is never
        // negative here, since 0 % 7 is not 3.
        for (std::uint64_t mantissa = 0; mantissa < 1000000; ++mantissa) numbers.push_back({mantissa, scale, mantissa % 7 == 3});
    }
    std::mt19937_64 random(13);
    std::uint64_t top = 1;
    for (int length = 1; length <= 14; ++length) {
        top *= 10;
        // The scale stays within the length, and top is 10^length, so a random mantissa has at
        // most that many digits.
        for (int scale = 1; scale <= 7 && scale <= length; ++scale) {
            for (int k = 0; k < 2000; ++k) numbers.push_back({random() % top, scale, k % 2 == 1});
        }
    }
    // Between 2^23 and 2^24 neighbouring floats are 1 apart, so 8388609.5 lies exactly halfway
    // between two of them and rounds to the even one, 8388610. The value 8388610.5 rounds down to
    // the same float.
    for (const Fixed halfway : {Fixed{83886095, 1, false}, Fixed{83886105, 1, false}, Fixed{83886095, 1, true},
                                Fixed{419430525, 2, false}, Fixed{419430575, 2, false}, Fixed{2097153125, 3, false},
                                Fixed{167772155, 1, false}, Fixed{5, 1, false},
                                // Where a product with the inverse of 10^5 rounds to another float.
                                Fixed{94136003125, 5, false}, Fixed{94136003125, 5, true}}) {
        numbers.push_back(halfway);
    }
    const auto write = [](const Fixed& number, std::string& out) {
        char digits[24];
        const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number.mantissa).ptr - digits);
        const auto scale = static_cast<std::size_t>(number.scale);
        if (number.negative) out += '-';
        // With no digits left for the whole part, zeros fill the gap: mantissa 5 with scale 2
        // becomes "0.05". Otherwise the point is set inside the digits, as in 1234 with scale 2
        // giving "12.34".
        if (length <= scale) {
            out += "0.";
            out.append(scale - length, '0');
            out.append(digits, length);
        } else {
            out.append(digits, length - scale);
            if (scale > 0) out.append(1, '.').append(digits + length - scale, scale);
        }
    };
    constexpr std::size_t kChunk = 4096;
    std::string text;
    std::vector<std::size_t> starts;
    std::vector<float> xy;
    for (std::size_t first = 0; first < numbers.size(); first += kChunk) {
        const std::size_t count = std::min(numbers.size(), first + kChunk) - first;
        text = "[";
        starts.clear();
        for (std::size_t i = 0; i < count; ++i) {
            text += i > 0 ? ",[" : "[";
            // Offsets are stored instead of pointers because the string may reallocate as it
            // grows.
            starts.push_back(text.size());
            write(numbers[first + i], text);
            text += ',';
            write(numbers[first + i], text);
            text += ']';
        }
        text += ']';
        JsonScanner in(text);
        ASSERT_TRUE(in.enter_array());
        xy.assign(2 * count, 0.0f);
        // One call must deliver the whole chunk; a smaller count would mean that some pair fell
        // back to the general path.
        ASSERT_EQ(in.next_number_pairs(xy.data(), count), count);
        EXPECT_FALSE(in.next_item());
        EXPECT_TRUE(in.finish());
        for (std::size_t i = 0; i < count; ++i) {
            double nearest = 0.0;
            const char* const token = text.data() + starts[i];
            // from_chars yields the nearest double and stops at the comma after the number.
            // Narrowing that double to float sets the expected rounding, in two steps rather than
            // straight from the text.
            const auto read = std::from_chars(token, text.data() + text.size(), nearest);
            const float want = static_cast<float>(nearest);
            ASSERT_EQ(std::memcmp(&xy[2 * i], &want, sizeof want), 0) << std::string_view(token, read.ptr - token);
        }
    }
}

TEST(JsonScanner, NestingIsBounded) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::string four = nested(4);
    JsonScanner deep(four, 3);
    EXPECT_FALSE(deep.skip());
    // With three levels allowed, the fourth bracket, at offset 3, is the one refused.
    EXPECT_EQ(deep.error_offset(), 3u);
    // The limit itself is still accepted and one level more is not; a depth of a million must
    // likewise end in a plain refusal.
    EXPECT_TRUE(skips_whole(nested(JsonScanner::kDefaultMaxDepth)));
    EXPECT_FALSE(skips_whole(nested(JsonScanner::kDefaultMaxDepth + 1)));
    EXPECT_FALSE(skips_whole(nested(1000000)));
}

}  // namespace
