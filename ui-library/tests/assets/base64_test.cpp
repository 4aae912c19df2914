#include "ui2/assets/base64.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(EncodeBase64, PadsEveryTailLength) {
    struct Case {
        std::string in;
        std::string out;
    };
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

}  // namespace
