/*
 * Covers when a YAML scalar may stand bare, how quoted text is written, ended and read back, and
 * how the title and config setters place such scalars in front matter. Quoting and unquoting are
 * tied together by a round trip: what one writes, the other must return unchanged.
 */
#include "diagram/text/front_matter.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::parser {
namespace {

TEST(YamlScalar, PlainOrQuoted) {
    // Near misses of the forms that need quotes: 1.2.3 and 0x are not complete numbers, and a:b
    // and a#b lack the blank that would make the colon or the # special.
    const std::string_view plain[] = {"abc", "it's", "a:b", "a#b", "1.2.3", "0x", "0xZ", "1e", "x1", "+"};
    for (std::string_view t : plain) EXPECT_EQ(quote_yaml_scalar(t), t) << t;

    // Bare, these would change meaning: ~ is null, 0x1F a number, and a #b would be cut at the
    // comment.
    const std::string_view double_quoted[] = {"",   "Yes",  "TRUE", "~",    ".NaN", "123", "1.5e3", "+.5",
                                              "1_000", "1E+5", "0x1F", "0o17", "-abc", "[x]", "&x",    "#x",
                                              " x",  "x ",   "x:",   "a: b", "a #b"};
    for (std::string_view t : double_quoted) {
        std::string q = quote_yaml_scalar(t);
        EXPECT_EQ(q, "\"" + std::string(t) + "\"") << t;
    }
    EXPECT_EQ(quote_yaml_scalar("a\nb"), "\"a\\nb\"");
    // A backslash or double quote alone does not force quotes; when quotes
    // are needed for another reason they are apostrophes.
    EXPECT_EQ(quote_yaml_scalar("it's \\ x"), "it's \\ x");
    EXPECT_EQ(quote_yaml_scalar("'it's \\ x"), "'''it''s \\ x'");
    EXPECT_EQ(quote_yaml_scalar("\"hi\""), "'\"hi\"'");
    // The line break has to be written as an escape, which YAML knows only inside double quotes,
    // so the quote in the text is escaped too.
    EXPECT_EQ(quote_yaml_scalar("q\"\n"), "\"q\\\"\\n\"");
    // A CR inside the quotes would end the line once the text is read again.
    EXPECT_EQ(quote_yaml_scalar("d\rk"), "\"d\\rk\"");
    EXPECT_EQ(quote_yaml_scalar("x\x01y"), "\"x\x01y\"");
}

TEST(YamlScalar, QuotedTextsReadBack) {
    const std::string_view texts[] = {"",      "Yes", "a: b",  "it's \\ x", "q\"\n", "tab\there",
                                      "cr\r!", "\\",  "'x'",  "\"",        "-", "x\x01y"};
    for (std::string_view t : texts) EXPECT_EQ(unquote_yaml_scalar(quote_yaml_scalar(t)), t) << t;
}

TEST(YamlScalar, EndOfQuotedScalars) {
    // The result is the index just past the closing quote. A doubled apostrophe or an escaped
    // double quote does not close the scalar.
    EXPECT_EQ(quoted_scalar_end("'a''b'"), 6u);
    EXPECT_EQ(unquote_yaml_scalar("'a''b'"), "a'b");
    EXPECT_EQ(quoted_scalar_end("'a'b"), 3u);
    EXPECT_EQ(quoted_scalar_end("'ab"), std::nullopt);
    EXPECT_EQ(quoted_scalar_end("\"ab\\\""), std::nullopt);
    EXPECT_EQ(quoted_scalar_end("\""), std::nullopt);
    // Text left over after the closing quote means this is not one quoted scalar, so it comes back
    // untouched.
    EXPECT_EQ(unquote_yaml_scalar("'a'b"), "'a'b");
    EXPECT_EQ(unquote_yaml_scalar("\"a\\qb\""), "a\\qb");
    EXPECT_EQ(trim_yaml_blank(" \t x\r\n"), "x\r\n");
}

TEST(FrontMatterTitle, TitleValueIsQuotedWhereYamlNeedsIt) {
    EXPECT_EQ(set_front_matter_title("", "yes"), "title: \"yes\"\n");
    EXPECT_EQ(set_front_matter_title("", "a: b"), "title: \"a: b\"\n");
    EXPECT_EQ(set_front_matter_title("config:\n  theme: dark", "Line one\nLine two"),
              "title: Line one<br>Line two\nconfig:\n  theme: dark\n");
}

TEST(FrontMatterConfigValue, SetsTheDottedKeyUnderConfig) {
    struct Case {
        const char* before;
        const char* key;
        const char* value;
        const char* after;
    };
    // A dotted key opens nested mappings and replaces a scalar in its way, such as config: x. A
    // top-level layout is a separate key and stays.
    for (const Case& c : {
             Case{"", "layout", "elk", "config:\n  layout: elk\n"},
             Case{"config: x", "gantt.displayMode", "compact", "config:\n  gantt:\n    displayMode: compact\n"},
             Case{"title: T\nconfig:\n  layout: dagre\n  theme: dark", "layout", "elk",
                  "title: T\nconfig:\n  layout: elk\n  theme: dark\n"},
             Case{"layout: dagre", "layout", "elk", "config:\n  layout: elk\nlayout: dagre\n"},
             Case{"", "theme", "yes", "config:\n  theme: \"yes\"\n"},
         }) {
        EXPECT_EQ(set_front_matter_config_value(c.before, c.key, c.value), c.after) << c.before;
    }
}

}  // namespace
}  // namespace diagram::parser
