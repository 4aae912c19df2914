/*
 * Exercises the inline level of the creole parser, which turns one text into spans of equal style.
 * Toggles, tags, links, icons, code points and stereotypes are covered, along with the rule that
 * markup which does not match stays in the text unchanged. Nearly every test parses a literal and
 * then reads spans by index, so the number and order of spans matter as much as their styles.
 */
#include <gtest/gtest.h>

#include "diagram/style/creole.hpp"

namespace diagram {
namespace {

// The expected sub- and superscript sizes are computed from this value, so changing it breaks
// those cases.
constexpr int kBase = 14;
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kLink{0.12f, 0.36f, 0.68f, 1.0f};

// Reduces spans to their texts, so one comparison checks both where the parser split and what it
// kept.
std::vector<std::string> texts(const std::vector<RichSpan>& spans) {
    std::vector<std::string> out;
    for (const RichSpan& s : spans) out.push_back(s.text);
    return out;
}

// Text that must come back as one plain span, byte for byte.
TEST(CreoleInline, LiteralWhenMarkupDoesNotMatch) {
    // Each entry fails in its own way: no closer, empty content, an unknown tag or value, or a
    // tilde with nothing to escape.
    const char* cases[] = {
        "**unclosed", "****", "<b >x", "<b:x>", "<color:rgb(1,2,3)>a", "<color:nonsense>a", "<br>",
        "[[  ]]", "<&>", "<img:>", "a~b", "<>", "<<a>b>>", "<font mono>x", "<size:big>x", "[[x",
        "<U+>", "<U+-5>", "</unknown>x",
    };
    for (const char* text : cases) {
        const auto spans = parse_creole_inline(text, kBase);
        ASSERT_EQ(spans.size(), 1u) << text;
        EXPECT_EQ(spans[0].text, text);
        EXPECT_FALSE(spans[0].face);
        EXPECT_TRUE(spans[0].icon.empty());
    }
}

// Unmatched openers everywhere: each stays text, and the scan stays linear.
TEST(CreoleInline, LongUnmatchedMarkupStaysText) {
    std::string text;
    // The text grows to 240000 bytes. Searching to the end from every opener would take quadratic
    // time, which would show as a very slow test and not as a failed check.
    for (int i = 0; i < 40000; ++i) text += "<[[*~x";
    const auto spans = parse_creole_inline(text, kBase);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text, text);
}

// Many openers share one distant '>': none is a tag, and tags right before
// it still are.
TEST(CreoleInline, OpenersBeforeOneDistantClose) {
    // A tag starts at the nearest opener: of 3000 brackets before "b>x", the last one forms the
    // bold tag and the other 2999 stay text. Names must match in full, so "strikes" is not taken
    // for "strike".
    struct Case {
        std::string text;
        std::vector<std::string> spans;
    } cases[] = {
        {std::string(3000, '<') + ">", {std::string(3000, '<') + ">"}},
        {std::string(3000, '<') + "b>x", {std::string(2999, '<'), "x"}},
        {"<" + std::string(3000, 'a') + ">", {"<" + std::string(3000, 'a') + ">"}},
        {"</" + std::string(3000, 'b') + ">", {"</" + std::string(3000, 'b') + ">"}},
        {"<strike>x</strike>", {"x"}},
        {"<strikes>x", {"<strikes>x"}},
        {"<font color=red>x", {"x"}},
    };
    // The message is cut to 20 characters because some inputs are thousands long.
    for (const Case& c : cases) EXPECT_EQ(texts(parse_creole_inline(c.text, kBase)), c.spans) << c.text.substr(0, 20);
}

TEST(CreoleInline, Toggles) {
    const auto spans = parse_creole_inline("**bold** and //italic//", kBase);
    ASSERT_EQ(texts(spans), (std::vector<std::string>{"bold", " and ", "italic"}));
    EXPECT_EQ(spans[0].face, TextFace::Bold);
    EXPECT_FALSE(spans[1].face);
    EXPECT_EQ(spans[2].face, TextFace::Italic);

    const auto mixed = parse_creole_inline("**//x//** \"\"m\"\" --s-- __u__ ~~w~~", kBase);
    // The spaces between the styled words form spans of their own, which is why the styled ones
    // sit at even indexes.
    EXPECT_EQ(mixed[0].face, TextFace::BoldItalic);
    EXPECT_TRUE(mixed[2].monospace);
    EXPECT_TRUE(mixed[4].strike);
    EXPECT_TRUE(mixed[6].underline);
    EXPECT_TRUE(mixed[8].wave);

    // The tilde disappears and disables the opening stars, which leaves the closing pair without a
    // partner, so it stays text too.
    const auto escaped = parse_creole_inline("~**not bold**", kBase);
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_EQ(escaped[0].text, "**not bold**");
}

TEST(CreoleInline, Tags) {
    auto spans = parse_creole_inline("<b>x</b>y", kBase);
    ASSERT_EQ(texts(spans), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(spans[0].face, TextFace::Bold);
    EXPECT_FALSE(spans[1].face);

    // An unclosed tag applies to the end of the text, unlike the star toggle, which needs its
    // closer.
    spans = parse_creole_inline("<b>x", kBase);
    EXPECT_EQ(spans[0].face, TextFace::Bold);

    spans = parse_creole_inline("<color:#f00>a</color>b", kBase);
    EXPECT_EQ(spans[0].color, kRed);
    EXPECT_FALSE(spans[1].color);

    // The strike tag may be closed by another name for the same style. The colour after "u:" goes
    // to the decoration, not to the text, and the background accepts hex digits without a "#".
    spans = parse_creole_inline("<s>a</del>b<u:red>c<back:f00>d", kBase);
    EXPECT_TRUE(spans[0].strike);
    EXPECT_FALSE(spans[1].strike);
    EXPECT_TRUE(spans[2].underline);
    EXPECT_EQ(spans[2].decoration_color, kRed);
    EXPECT_EQ(spans[3].background, kRed);

    // The closing font tag resets colour and size together. The later form with a colon names a
    // family, and Courier New selects monospace.
    spans = parse_creole_inline("<font color=red size=20>a</font>b<font:Courier New>c", kBase);
    EXPECT_EQ(spans[0].color, kRed);
    EXPECT_EQ(spans[0].size, 20);
    EXPECT_FALSE(spans[1].size);
    EXPECT_TRUE(spans[2].monospace);

    spans = parse_creole_inline("<font color='#ff0000'>a", kBase);
    EXPECT_EQ(spans[0].color, kRed);
}

// The size is three quarters of the current one, so 20 gives 15. Subscript shifts a positive size
// by a positive amount and superscript by a negative one.
struct ScriptCase {
    const char* text;
    int size;
    int shift;
};

TEST(CreoleInline, SubAndSuperscript) {
    // Nested scripts do not shrink twice: both start from 14 and end at 11. A negative size is
    // scaled as well, from -8 to -6.
    const ScriptCase cases[] = {
        {"<size:20><sub>x", 15, 5},
        {"<sub>x", 11, 4},  // 0.75 * 14 = 10.5 rounds away from zero
        {"<sup>x", 11, -6},
        {"<sub><sup>x", 11, -6},  // the later one wins
        {"<size:-8><sub>x", -6, -2},
    };
    for (const auto& c : cases) {
        const auto spans = parse_creole_inline(c.text, kBase);
        ASSERT_EQ(spans.size(), 1u) << c.text;
        EXPECT_EQ(spans[0].size, c.size) << c.text;
        EXPECT_EQ(spans[0].baseline_shift, c.shift) << c.text;
    }
}

TEST(CreoleInline, Links) {
    // The first space separates target from label, and later spaces belong to the label.
    auto spans = parse_creole_inline("see [[docs/page label text]]!", kBase);
    ASSERT_EQ(texts(spans), (std::vector<std::string>{"see ", "label text", "!"}));
    EXPECT_EQ(spans[1].link, "docs/page");
    EXPECT_TRUE(spans[1].underline);
    EXPECT_EQ(spans[1].color, kLink);

    // A link without a label shows its target, and the link colour replaces the red set around it.
    // Two adjacent links look alike but have different targets, so they must remain two spans.
    spans = parse_creole_inline("<color:red>[[a]][[b]]", kBase);
    ASSERT_EQ(texts(spans), (std::vector<std::string>{"a", "b"}));  // never merged
    EXPECT_EQ(spans[0].color, kLink);
}

TEST(CreoleInline, IconsImagesAndSprites) {
    auto spans = parse_creole_inline("<&star>", kBase);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text, kRichPlaceholder);
    EXPECT_EQ(spans[0].icon, "openiconic-star");

    spans = parse_creole_inline("<:smile:>", kBase);
    EXPECT_EQ(spans[0].icon, "emoji-smile");

    spans = parse_creole_inline("<img:pic.png>", kBase);
    EXPECT_EQ(spans[0].image, "pic.png");
    EXPECT_EQ(spans[0].text, kRichPlaceholder);

    // The sprite leaves only a placeholder with no style of its own, so it joins the text on both
    // sides into one span.
    spans = parse_creole_inline("a<$sprite>b", kBase);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text, std::string("a") + kRichPlaceholder + "b");
}

struct CodePointCase {
    const char* text;
    const char* expected;
};

TEST(CreoleInline, CodePoints) {
    // The digits are read as hexadecimal and written as UTF-8. A tab becomes four spaces whatever
    // its column. The longest number is far beyond 32 bits and must not wrap around into a valid
    // code point.
    const CodePointCase cases[] = {
        {"<:1f600:>", "\xF0\x9F\x98\x80"},
        {"<U+1F600>", "\xF0\x9F\x98\x80"},
        {"<u+ 41 >", "A"},
        {"<:add:>", "\xE0\xAB\x9D"},  // hexadecimal wins over the emoji name
        {"x\ty", "x    y"},
        // Values that are not Unicode scalar values stay literal text.
        {"<U+110000>", "<U+110000>"},
        {"<U+D800>", "<U+D800>"},
        {"<:FFFFFFFF:>", "<:FFFFFFFF:>"},
        {"<:dfff:>", "<:dfff:>"},
        {"<U+FFFFFFFFFFFFFFFFFF>", "<U+FFFFFFFFFFFFFFFFFF>"},
    };
    for (const auto& c : cases) {
        const auto spans = parse_creole_inline(c.text, kBase);
        ASSERT_EQ(spans.size(), 1u) << c.text;
        EXPECT_EQ(spans[0].text, c.expected) << c.text;
        EXPECT_TRUE(spans[0].icon.empty()) << c.text;
    }
}

TEST(CreoleInline, Stereotypes) {
    // The literal is split after \xAB because a hex escape takes every hex digit that follows, and
    // the "e" of "entity" is one.
    const std::pair<const char*, const char*> cases[] = {
        {"<<entity>>", "\xC2\xAB" "entity\xC2\xBB"},
        {"<< service >>", "\xC2\xAB" "service\xC2\xBB"},
        {"<<a>b>>", "<<a>b>>"},
        {"x <<k>> y", "x \xC2\xAB" "k\xC2\xBB y"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(texts(parse_creole_inline(text, kBase)), std::vector<std::string>{expected}) << text;
    }
    const auto with_icon = parse_creole_inline("<<<&star> x>>", kBase);
    // The icon cannot merge with text, so it separates the opening mark from the label and the
    // closing mark.
    ASSERT_EQ(with_icon.size(), 3u);
    EXPECT_EQ(with_icon[1].icon, "openiconic-star");
}

}  // namespace
}  // namespace diagram
