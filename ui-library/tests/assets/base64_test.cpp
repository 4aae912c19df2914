/*
 * Checks the base64 encoder and the data URI decoder in two ways: against tables of literal inputs
 * and by feeding the encoder's output back through the decoder. A decode answers with a status,
 * bytes and an error text, and the table test ties the three together: an empty expected error
 * demands the read status and exact bytes, while a message demands the failed status and no bytes.
 * The byte limit is passed on each decode call, so its boundary is tested with the same inputs as
 * the syntax.
 */
#include "ui2/assets/base64.hpp"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(EncodeBase64, PadsEveryTailLength) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The last input gives its length because its third byte is zero: built from the bare literal,
    // the string would stop after two bytes.
    const Case cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        {std::string("\xff\xfe\x00\x3e", 4), "//4APg=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui2::assets::encode_base64(c.in.data(), c.in.size()), c.out) << c.out;
    }
}

TEST(DecodeDataUri, DecodesOrFailsWithItsMessage) {
    struct Case {
        std::string uri;
        uint64_t limit;
        std::string bytes;  // expected bytes on success
        std::string error;  // expected message on failure
    };
    constexpr uint64_t kBig = 1 << 20;
    // The noncanonical rows have the right length but leave stray bits under the padding: in
    // "QR==" the R is 17, binary 010001, and only its top two bits belong to the byte. The marker
    // is matched by case, so ";BASE64" leaves "QUJD" as plain text. With a limit of 3, eight
    // characters that decode to four bytes and twelve that decode to nine fail with different
    // messages.
    const Case cases[] = {
        {"data:,abc", kBig, "abc", ""},
        {"data:text/plain,%41%42", kBig, "AB", ""},
        {"data:,a+b", kBig, "a+b", ""},
        {"data:,%00%ff", kBig, std::string("\x00\xff", 2), ""},
        {"data:;base64,", kBig, "", ""},
        {"data:image/png;base64,QQ==", kBig, "A", ""},
        {"data:;base64,QUI=", kBig, "AB", ""},
        {"data:;base64,//4APg==", kBig, std::string("\xff\xfe\x00\x3e", 4), ""},
        {"data:;BASE64,QUJD", kBig, "QUJD", ""},
        {"data:;base64,QUJD", 3, "ABC", ""},
        {"data:;base64,QR==", kBig, "", "Noncanonical base64 padding"},
        {"data:;base64,QUN=", kBig, "", "Noncanonical base64 padding"},
        {"data:;base64,QQ=A", kBig, "", "Invalid base64 data"},
        {"data:;base64,QQ==QUJD", kBig, "", "Invalid base64 padding"},
        {"data:;base64,QUI=QUJD", kBig, "", "Invalid base64 padding"},
        {"data:;base64,=QUJ", kBig, "", "Invalid base64 padding"},
        {"data:;base64,QU J", kBig, "", "Invalid base64 data"},
        {"data:;base64,QU-_", kBig, "", "Invalid base64 data"},
        {"data:;base64,QUJ", kBig, "", "Invalid or oversized base64 data"},
        {"data:;base64,QUJDRA==", 3, "", "Data URI exceeds byte limit"},
        {"data:;base64,QUJDREVGR0hJ", 3, "", "Invalid or oversized base64 data"},
        {"data:,abc", 2, "", "Data URI exceeds byte limit"},
        {"data:,", 0, "", ""},
        {"data:,%4", kBig, "", "Invalid percent encoding"},
        {"data:,%", kBig, "", "Invalid percent encoding"},
        {"data:,%G1", kBig, "", "Invalid percent encoding"},
        {"DATA:,x", kBig, "", "Malformed data URI"},
        {"data:x", kBig, "", "Malformed data URI"},
        {"", kBig, "", "Malformed data URI"},
    };
    for (const Case& c : cases) {
        const ui2::assets::ReadResult r = ui2::assets::decode_data_uri(c.uri, c.limit);
        EXPECT_EQ(r.error, c.error) << c.uri;
        if (c.error.empty()) {
            EXPECT_EQ(r.status, ui2::assets::ReadStatus::read) << c.uri;
            EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), c.bytes) << c.uri;
        } else {
            EXPECT_EQ(r.status, ui2::assets::ReadStatus::failed) << c.uri;
            EXPECT_TRUE(r.bytes.empty()) << c.uri;
        }
    }
}

TEST(DecodeDataUri, RoundTripsEncodedBytes) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // The lengths cover each remainder modulo 3, so no padding, "==" and "=" all occur; 256 also
    // takes in every byte value.
    for (std::size_t n : {0u, 1u, 2u, 3u, 255u, 256u}) {
        const std::string uri = "data:;base64," + ui2::assets::encode_base64(all.data(), n);
        // The limit equals the decoded size, which must still be accepted.
        const ui2::assets::ReadResult r = ui2::assets::decode_data_uri(uri, n);
        ASSERT_EQ(r.status, ui2::assets::ReadStatus::read) << n << ": " << r.error;
        EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), all.substr(0, n));
    }
}

}  // namespace
