/*
 * Checks how ULIDs are built and recognised. encode_ulid is held to fixed texts, and generate_ulid
 * to encode_ulid fed with bytes from an equally seeded engine.
 */
#include <gtest/gtest.h>

#include "model/ulid.hpp"

namespace model {
namespace {

TEST(Ulid, EncodingTable) {
    struct Case {
        std::int64_t time;
        std::array<std::uint8_t, 10> bytes;
        std::string text;
    };
    // Ten characters carry the time and sixteen the bytes, five bits each. A first byte of 255
    // gives 11111, Z, then 111 and two zero bits, 28, which is W. The largest 48-bit time starts
    // with 7.
    const Case cases[] = {
        {0, {}, std::string(26, '0')},
        {1, {}, std::string(9, '0') + "1" + std::string(16, '0')},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, std::string(25, '0') + "1"},
        {0, {255, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::string(10, '0') + "ZW" + std::string(14, '0')},
        {(std::int64_t{1} << 48) - 1, {}, "7ZZZZZZZZZ" + std::string(16, '0')},
    };
    for (const Case& c : cases) EXPECT_EQ(encode_ulid(c.time, c.bytes), c.text);
}

TEST(Ulid, Validity) {
    EXPECT_TRUE(is_ulid(std::string(26, 'Z')));
    // A leading 8 passes although encoding stops at 7: length and alphabet decide.
    EXPECT_TRUE(is_ulid("8" + std::string(25, '0')));
    for (const std::string& bad : {std::string(25, '0'), std::string(27, '0'), std::string(25, '0') + "a",
                                   std::string(25, '0') + "I", std::string(25, '0') + "L",
                                   std::string(25, '0') + "O", std::string(25, '0') + "U"}) {
        EXPECT_FALSE(is_ulid(bad)) << bad;
    }
}

TEST(Ulid, SameSeedSameSequence) {
    std::mt19937 a(42), b(42);
    const std::string first = generate_ulid(1700000000000, a);
    EXPECT_TRUE(is_ulid(first));
    EXPECT_EQ(first, generate_ulid(1700000000000, b));
    EXPECT_NE(generate_ulid(1700000000000, a), first);
    // Bytes are the top 8 bits of each engine output.
    std::mt19937 c(7), d(7);
    std::array<std::uint8_t, 10> bytes{};
    // d shares c's seed, so it yields the ten outputs generate_ulid draws.
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(d() >> 24);
    EXPECT_EQ(generate_ulid(5, c), encode_ulid(5, bytes));
}

}  // namespace
}  // namespace model
