/*
 * Checks the filling of "{}" markers in message texts, with one argument or with four. Both
 * single-argument functions run through the same table and must agree on it. Filling is a single
 * pass from left to right: other braces are plain text and inserted arguments are not searched.
 */
#include "util/format_placeholder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FillCase {
    const char* format;
    std::string argument;
    std::string expected;
};

// Only the first marker is filled, so "{}{}" keeps its second one. Doubling a brace does not
// escape it: in "{{}" the first brace is copied and the remaining "{}" is replaced, giving "{v".
const FillCase kFillCases[] = {
    {"project command rejected: {}", "no command", "project command rejected: no command"},
    {"agent model proposal: {}", "x", "agent model proposal: x"},
    {"{}{}", "v", "v{}"},
    {"{{}", "v", "{v"},
    {"a {} b {} c", "1", "a 1 b {} c"},
    {"no braces", "unused", "no braces"},
    {"before {} after", "", "before  after"},
    {"ends with {", "v", "ends with {"},
    {"} {", "v", "} {"},
    {"{ }", "v", "{ }"},
    {"{}", "{}", "{}"},  // the argument is not scanned again
    {"", "v", ""},
};

TEST(FormatPlaceholder, CaseTable) {
    for (const auto& c : kFillCases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(util::format_placeholder(c.format, c.argument), c.expected);
    }
}

TEST(FormatWithString, CaseTable) {
    for (const auto& c : kFillCases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(util::format_with_string(c.format, c.argument), c.expected);
    }
    // A null format gives an empty text instead of being read.
    EXPECT_EQ(util::format_with_string(nullptr, "v"), "");
}

TEST(FormatPlaceholder, KeepsEmbeddedNulBytes) {
    // The explicit length of 5 keeps the bytes after the NUL, where construction from the bare
    // literal would stop.
    std::string format("a\0{}b", 5);
    EXPECT_EQ(util::format_placeholder(format, "X"), std::string("a\0Xb", 4));
}

}  // namespace

TEST(FormatPlaceholders, FillsFourArgumentsInTurn) {
    struct Case {
        const char* format;
        const char* c;
        const char* d;
        std::string expected;
    };
    // The first two arguments are always "a" and "b". With a null third argument the output stops
    // at "a-b-", and the fourth argument is dropped too.
    const Case cases[] = {
        {"failed ({}, {}): {}: {}", "St13runtime_error", "boom", "failed (a, b): St13runtime_error: boom"},
        {"{}{}{}{} {}", "c", "d", "abcd {}"},  // past the fourth the rest is copied
        {"no braces", "c", "d", "no braces"},
        {"{}-{}-{}-{}", nullptr, "d", "a-b-"},  // a null argument ends the text
        {"{}-{}-{}-{}", "c", nullptr, "a-b-c-"},
        {"{ } {", "c", "d", "{ } {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(util::format_placeholders(c.format, "a", "b", c.c, c.d), c.expected);
    }
    EXPECT_EQ(util::format_placeholders(nullptr, "a", "b", "c", "d"), "");
}
