/*
 * Checks how setting, decoration and directive statements are recognised from their text, and what
 * is taken out of them. The tests are mostly tables of literals passed to one or two free
 * functions, with the input printed on failure. read_decoration_block is the one call that also
 * moves a position owned by its caller. Whether case matters differs between the functions, so
 * several tables hold both spellings.
 */
#include "diagram/plantuml/settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/text.hpp"

namespace {

namespace pu = diagram::parser::plantuml;

TEST(SettingStatements, StatementAndTokenTests) {
    struct Case {
        std::string_view text;
        bool statement;
        bool token;
    };
    const Case cases[] = {
        {"skinparamBackgroundColor red", true, false},
        {"Skinparam x y", true, false},
        {"skinparam", true, true},
        {"hide foo", true, false},
        {"hideFoo", false, false},
        {"hide\tfoo", false, false},
        {"hide", true, true},
        {"hides", false, false},
        {"!THEME x", false, false},
        {"!theme x", true, true},
        {"!pragmas", true, true},
        {"!includesub x", true, true},
        {"!includeurl x", true, true},
        {"!inclu", false, false},
        {"sprite $x", true, false},
        {"allowMixing", true, true},
        {"skinparamX", true, false},
        {"scale 2", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pu::setting_statement_matches(c.text), c.statement) << c.text;
        EXPECT_EQ(pu::setting_keyword_matches(c.text), c.token) << c.text;
    }
    EXPECT_TRUE(pu::is_include_statement("  !include foo.puml"));
    EXPECT_TRUE(pu::is_include_statement("!include_once x"));
    EXPECT_FALSE(pu::is_include_statement("!inclu"));
    // The size and these positions are fixed, so adding a setting keyword or moving one of the
    // named entries fails here.
    EXPECT_EQ(pu::setting_keywords().size(), 9u);
    EXPECT_EQ(pu::setting_keywords().back(), "!include");
    EXPECT_EQ(pu::decoration_keywords().front(), "header");
    EXPECT_EQ(pu::block_delimiter_keywords()[3], "@endgantt");
}

// is_decoration_keyword takes lower case only, although read_decoration_block below accepts
// Legend. The prefix form needs a blank after the word, so footers is refused.
TEST(SettingStatements, DecorationWords) {
    EXPECT_TRUE(pu::is_decoration_keyword("legend"));
    EXPECT_FALSE(pu::is_decoration_keyword("Legend"));
    EXPECT_TRUE(pu::starts_with_decoration_keyword("footer\tx"));
    EXPECT_FALSE(pu::starts_with_decoration_keyword("footers"));
    EXPECT_EQ(pu::first_word_end("ab cd"), 2u);
    // With no blank in the text the result is its length, so it can be used as an end without a
    // test for npos.
    EXPECT_EQ(pu::first_word_end("abcd"), 4u);
}

// A header with text on its own line is complete and consumes nothing. A bare keyword opens a
// block that runs to its end line, written as end footer or endlegend; Legend right opens one too,
// so right is not taken for its text.
TEST(SettingStatements, DecorationBlocks) {
    struct Case {
        std::string_view line;
        std::string_view rest;  // the text after the statement's line
        bool found;
        std::string text;
        unsigned consumed;
        std::string_view after;  // the text at the position afterwards
    };
    // In the footer row three lines are consumed, trimmed and joined, and the position ends up at
    // A. In the caption row @enduml comes before the end line, so the block is given up: just the
    // keyword is returned and nothing is consumed.
    const Case cases[] = {
        {"header Page 1", "A\n", true, "header Page 1", 0, "A\n"},
        {"footer", "  one \ntwo\n end footer \nA", true, "footer\none\ntwo\nend footer", 3, "A"},
        {"legend", "x\nendlegend\nA", true, "legend\nx\nendlegend", 2, "A"},
        {"Legend right", "x\nEnd Legend\nA", true, "Legend right\nx\nEnd Legend", 2, "A"},
        {"caption", "x\n@enduml\nend caption", true, "caption", 0, "x\n@enduml\nend caption"},
        {"headers", "x\nend headers", false, "", 0, "x\nend headers"},
    };
    for (const Case& c : cases) {
        const std::string doc = std::string(c.line) + "\n" + std::string(c.rest);
        // Starts just past the statement's own line and its break, which is 7 for footer. A block
        // that consumes nothing must leave it there.
        std::size_t position = c.line.size() + 1;
        const pu::DecorationBlock b = pu::read_decoration_block(c.line, doc, position);
        EXPECT_EQ(b.found, c.found) << c.line;
        EXPECT_EQ(b.text, c.text) << c.line;
        EXPECT_EQ(b.lines_consumed, c.consumed) << c.line;
        EXPECT_EQ(std::string_view(doc).substr(position), c.after) << c.line;
    }
}

// Keyword and name are compared without case, and values come back in text order. A missing value,
// a value of two words such as Noto Sans, and an opening brace all give no value.
TEST(SettingStatements, SkinparamValues) {
    namespace dp = diagram::plantuml;
    EXPECT_EQ(dp::find_skinparam_values("SkinParam ArrowColor #333", "arrowcolor"),
              (std::vector<std::string_view>{"#333"}));
    EXPECT_TRUE(dp::find_skinparam_values("skinparam ArrowColor", "ArrowColor").empty());
    EXPECT_TRUE(dp::find_skinparam_values("skinparam defaultFontName Noto Sans", "defaultFontName").empty());
    EXPECT_TRUE(dp::find_skinparam_values("skinparam ArrowColor {", "ArrowColor").empty());
    // The CR, the leading tab and the trailing blank do not get into the values, and y is passed
    // over because its name differs.
    EXPECT_EQ(dp::find_skinparam_values("skinparam x 1\r\nhide y\n\tskinparam  X\t2 \nskinparam y 3", "x"),
              (std::vector<std::string_view>{"1", "2"}));
}

// Leading blanks are skipped and the first word decides, in exact case: Hide A has no class. The
// word must match whole, so skinparams and jsonx fail, but <style is tested as a prefix and
// <stylesheet passes. What follows json is not checked.
TEST(DirectiveStatements, ClassByFirstWord) {
    using diagram::plantuml::DirectiveStatementClass;
    struct Case {
        std::string_view text;
        std::optional<DirectiveStatementClass> kind;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {" \t ", std::nullopt},
        {"<style>", DirectiveStatementClass::style_block},
        {"  <style", DirectiveStatementClass::style_block},
        {"<stylesheet x", DirectiveStatementClass::style_block},
        {"<styl", std::nullopt},
        {" \tskinparam backgroundColor red", DirectiveStatementClass::setting},
        {"skinparams x", std::nullopt},
        {"!pragma layout smetana", DirectiveStatementClass::setting},
        {"!theme plain", DirectiveStatementClass::setting},
        {"restore A", DirectiveStatementClass::setting},
        {"remove A", DirectiveStatementClass::setting},
        {"show A", DirectiveStatementClass::setting},
        {"hide A", DirectiveStatementClass::setting},
        {"Hide A", std::nullopt},
        {"hidden A", std::nullopt},
        {"newpage", DirectiveStatementClass::page_break},
        {"json not really json", DirectiveStatementClass::json_block},
        {"jsonx", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(diagram::plantuml::directive_statement_class(c.text), c.kind) << c.text;
    EXPECT_EQ(diagram::plantuml::first_word("  \tab cd"), "ab");
    EXPECT_EQ(diagram::plantuml::first_word(" \t"), "");
}

// The target is the first word after the keyword, or the quoted text without its quotes; later
// words are dropped. An empty name in quotes is a target, while a missing name or an open quote is
// none. Forms starting with @, $, << or * select by something other than a name and give none
// either.
TEST(DirectiveStatements, HideShowTargets) {
    using diagram::plantuml::hide_show_target;
    struct Case {
        std::string_view text;
        std::optional<std::string> target;
    };
    const Case cases[] = {
        {"hide Foo", "Foo"},
        {"  show\tFoo bar", "Foo"},
        {"remove Foo.Bar", "Foo.Bar"},
        {"restore A::B", "A::B"},
        {"show \"A B\" C", "A B"},
        {"hide \"\"", ""},
        {"hide \"open", std::nullopt},
        {"hide \"", std::nullopt},
        {"hide", std::nullopt},
        {"hide  \t", std::nullopt},
        {"Hide Foo", std::nullopt},
        {"hidden Foo", std::nullopt},
        {"hide @unlinked", std::nullopt},
        {"hide $tag", std::nullopt},
        {"hide <<Serializable>>", std::nullopt},
        {"hide *", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(hide_show_target(c.text), c.target) << c.text;
}

// The first of equal views stays in its place, and case counts, so a and A are both kept. The
// comparison without case also needs equal lengths.
TEST(UtilText, UniqueViewsAndLowerEquality) {
    const std::vector<std::string_view> in{"a", "b", "a", "A"};
    EXPECT_EQ(util::unique_string_views(in), (std::vector<std::string_view>{"a", "b", "A"}));
    EXPECT_TRUE(util::unique_string_views({}).empty());
    EXPECT_TRUE(util::iequals_lower("FontSize", "fontsize"));
    EXPECT_FALSE(util::iequals_lower("FontSize", "fontsizes"));
}

}  // namespace
