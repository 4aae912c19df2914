/*
 * Checks the warnings for preprocessor lines that cannot be kept faithfully when definitions move
 * to the top of the text: names defined or assigned twice, !undef, and names used before their
 * definition. The tests compare line numbers and messages, then check that new warnings are
 * appended, and last try the helpers that look for a name in a line.
 */
#include "diagram/plantuml/preprocess.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace pu = diagram::parser::plantuml;

constexpr std::string_view kAgain = "a macro defined again: the text keeps one definition";
constexpr std::string_view kUndef = "!undef: the text keeps every definition to its end";
constexpr std::string_view kAssigned = "a preprocessor variable assigned again: the text keeps one value";
constexpr std::string_view kEarly =
    "a preprocessor name used before its definition: it would be replaced once the definition moves up";

// "line: message" per warning.
std::string warnings(std::string_view text) {
    std::string out;
    for (const auto& e : pu::collect_preprocessor_warnings(text)) {
        EXPECT_EQ(e.kind, diagram::parser::ParseErrorKind::Unrewritable);
        EXPECT_EQ(e.severity, diagram::parser::Severity::Warning);
        EXPECT_EQ(e.column, 1);
        EXPECT_EQ(e.end_line, e.line);
        if (!out.empty()) out += "\n";
        out += std::to_string(e.line) + ": " + e.message;
    }
    return out;
}

std::string at(int line, std::string_view message) { return std::to_string(line) + ": " + std::string(message); }

TEST(PreprocessLines, Findings) {
    struct Case {
        std::string_view text;
        std::string expected;
    };
    // "!local" assignments are exempt from the repeat check, and "!$x" without an assignment does
    // not count as one. "!define" ignores case but needs a word end, so "!defineA" defines
    // nothing. Commented lines are skipped. A definition's body counts as a use: "!define A X"
    // before "!define X" is an early use of X.
    const Case cases[] = {
        {"x\n!define A 1\ny\nz\n!define A 2", at(5, kAgain)},
        {"!define A\n!definelong A", at(2, kAgain)},
        {"!undef A\n!define A\n!define A", at(1, kUndef) + "\n" + at(3, kAgain)},
        {"!$x = 1\n!$x = 2", at(2, kAssigned)},
        {"!local $x = 1\n!local $x = 1", ""},
        {"!global $x = 1\n!$x = 2", at(2, kAssigned)},
        {"!$x ?= 1\n!$x = 2", at(2, kAssigned)},
        {"!$x = 1\n!$x\n!$x + 1", ""},
        {"A --> B : $x\n!$x = 1", at(1, kEarly)},
        {"!$x = 1\nA --> B : $x", ""},
        {"A : $xy\n!$x = 1", ""},
        {"Foo\nx\n!define Foo bar", at(1, kEarly)},
        {"Foo_1 $Foo\n!define Foo bar", ""},
        {"!Define A\n!Define A\n!defineA\n!defineA", ""},
        {"/' !define A '/\n!define A\n'!define A\n/'\n!define A\n'/", ""},
        {"A /' c '/ --> Foo\n!define Foo", at(1, kEarly)},
        {"!define A\nA\n!define A", at(3, kAgain)},
        {"!define A X\n!define X\n!define A", at(1, kEarly) + "\n" + at(3, kAgain)},
        {"!define X\n!define X Y\n!define Y", at(2, kAgain)},
        {"!define B\n!define A B\n!define B", at(3, kAgain)},
        {"", ""},
        {"!define A\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(warnings(c.text), c.expected) << c.text;
}

TEST(PreprocessLines, AppendsInLineOrder) {
    // The list starts with one entry, which must stay in front of the two new ones.
    std::vector<diagram::parser::ParseError> diagnostics(1);
    pu::preprocess_lines("!undef B\n!define A\n!define A", diagnostics);
    ASSERT_EQ(diagnostics.size(), 3u);
    EXPECT_EQ(diagnostics[1].line, 1);
    EXPECT_EQ(diagnostics[2].line, 3);
}

TEST(PreprocessLines, Mentions) {
    // Variable names are passed without their "$". A match must end where the name ends, and the
    // search goes on after a failed one: "$xy $x." still finds x. A word behind "$" is a variable
    // and not a mention.
    EXPECT_TRUE(pu::mentions_variable("a $x b", "x"));
    EXPECT_TRUE(pu::mentions_variable("$x", "x"));
    EXPECT_FALSE(pu::mentions_variable("$xy", "x"));
    EXPECT_TRUE(pu::mentions_variable("$xy $x.", "x"));
    EXPECT_TRUE(pu::mentions_word("a Foo", "Foo"));
    EXPECT_FALSE(pu::mentions_word("$Foo", "Foo"));
    EXPECT_FALSE(pu::mentions_word("Foo_1", "Foo"));
    EXPECT_TRUE(pu::mentions_word("FooFoo Foo", "Foo"));
}

}  // namespace
