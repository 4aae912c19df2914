/*
 * Pins down how front matter text is parsed into entries, how it is written back in normalized
 * form, and how an init directive is folded into its config mapping. Most tests run a table of
 * inputs and expected results through one call and stream the input into the failure message, so a
 * failing row can be told from its neighbours. Two of the normalization tables also feed the
 * output back in, because normalized text has to be a fixed point. Generated inputs with thousands
 * of lines or levels cover repetition and nesting.
 */
#include "diagram/text/front_matter.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::parser {
namespace {

TEST(FrontMatterTree, ReadingKeysValuesAndComments) {
    // A repeated scalar key keeps one entry and the later value. The size is checked with ASSERT
    // because the next line indexes the vector, and indexing an empty one is undefined.
    FrontMatterDocument repeated = parse_front_matter("a: 1\na: 2");
    ASSERT_EQ(repeated.entries.size(), 1u);
    EXPECT_EQ(repeated.entries[0].value, "2");

    // Two mappings under one key pool their children, x and y here, while a scalar that follows a
    // mapping throws the children away.
    FrontMatterDocument merged = parse_front_matter("a:\n  x: 1\na:\n  y: 2");
    ASSERT_EQ(merged.entries.size(), 1u);
    ASSERT_EQ(merged.entries[0].children.size(), 2u);
    FrontMatterDocument replaced = parse_front_matter("a:\n  x: 1\na: 3");
    EXPECT_EQ(replaced.entries[0].value, "3");
    EXPECT_TRUE(replaced.entries[0].children.empty());

    // A comment above an entry and one at the end of its line both land in that entry, in reading
    // order. The blank after the # is kept, hence the leading spaces in the expected strings.
    FrontMatterDocument comments = parse_front_matter("# one\nkey: v # two");
    ASSERT_EQ(comments.entries.size(), 1u);
    EXPECT_EQ(comments.entries[0].value, "v");
    EXPECT_EQ(comments.entries[0].comments, (std::vector<std::string>{" one", " two"}));

    // The value holds just the | marker and the text goes to lines. Two blanks of indent come off,
    // so l2 keeps two of its four. The empty line inside the block is kept, the one before next: 1
    // is dropped.
    FrontMatterDocument block = parse_front_matter("key: |\n  l1\n\n    l2\n\nnext: 1");
    ASSERT_EQ(block.entries.size(), 2u);
    EXPECT_EQ(block.entries[0].value, "|");
    EXPECT_EQ(block.entries[0].lines, (std::vector<std::string>{"l1", "", "  l2"}));

    // Dashes at the same indent as their key still belong to it, and the next keyed line starts a
    // new entry.
    FrontMatterDocument list = parse_front_matter("list:\n- a\n- b\nother: 1");
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].lines, (std::vector<std::string>{"- a", "- b"}));

    // Quotes are kept by need, not as typed: 'it''s' becomes a bare it's, while '123' is stored in
    // double quotes because it would otherwise read as a number. A quote that runs on leaves its
    // first line in value, opening quote included, and the rest in lines without the indent.
    FrontMatterDocument quoted = parse_front_matter("a: 'it''s'\nb: '123'\nc: \"a: b\"\nk: 'first\n   second'\nm: 1");
    ASSERT_EQ(quoted.entries.size(), 5u);
    EXPECT_EQ(quoted.entries[0].value, "it's");
    EXPECT_EQ(quoted.entries[1].value, "\"123\"");
    EXPECT_EQ(quoted.entries[2].value, "\"a: b\"");
    EXPECT_EQ(quoted.entries[3].value, "'first");
    EXPECT_EQ(quoted.entries[3].lines, std::vector<std::string>{"second'"});

    // A line that yields no key becomes an entry with an empty key. key:value lacks the blank
    // after its colon and 'k' : v has one before it, so neither counts as keyed. 'a:b': c does,
    // and its key loses the quotes.
    FrontMatterDocument keyless = parse_front_matter("key:value\n'k' : v\n'a:b': c\n- x");
    ASSERT_EQ(keyless.entries.size(), 4u);
    EXPECT_EQ(keyless.entries[0].key, "");
    EXPECT_EQ(keyless.entries[0].value, "key:value");
    EXPECT_EQ(keyless.entries[1].key, "");
    EXPECT_EQ(keyless.entries[2].key, "a:b");
    EXPECT_EQ(keyless.entries[2].value, "c");
    EXPECT_EQ(keyless.entries[3].value, "- x");

    // The comment at column zero belongs to the next entry, d, not to the mapping above it. A
    // comment with no entry after it goes to trailing_comments.
    FrontMatterDocument trailing = parse_front_matter("a:\n  b: 1\n# c\nd: 2\n# end");
    ASSERT_EQ(trailing.entries.size(), 2u);
    EXPECT_EQ(trailing.entries[1].comments, std::vector<std::string>{" c"});
    EXPECT_EQ(trailing.trailing_comments, std::vector<std::string>{" end"});
}

// A quote left open takes the lines up to the one that closes it, scanned
// once however many lines it takes.
TEST(FrontMatterTree, OpenQuoteRunsToItsClose) {
    // lines counts what the first entry holds beyond its opening line. nodes counts the entries of
    // the document, so 2 shows that d: 1 was not swallowed by the quote.
    struct Case {
        std::string text;
        std::string value;
        std::size_t lines;
        std::size_t nodes;
    } cases[] = {
        {"a: \"x\nb\nc\"\nd: 1", "\"x", 2, 2},
        {"a: \"x\\\n\"\nd: 1", "\"x\\", 1, 2},  // the backslash escapes the line end
        {"a: 'x\n''y\n'\nd: 1", "'x", 2, 2},
        {"a: \"x\n" + std::string(4000, 'b') + "\n", "\"x", 1, 1},
    };
    for (const Case& c : cases) {
        const FrontMatterDocument doc = parse_front_matter(c.text);
        ASSERT_FALSE(doc.entries.empty()) << c.text;
        EXPECT_EQ(doc.entries[0].value, c.value) << c.text;
        EXPECT_EQ(doc.entries[0].lines.size(), c.lines) << c.text;
        EXPECT_EQ(doc.entries.size(), c.nodes) << c.text;
    }
    // With no closing quote anywhere, all 3000 lines end up in the one entry.
    std::string open = "a: \"x\n";
    for (int i = 0; i < 3000; ++i) open += "b\n";
    const FrontMatterDocument doc = parse_front_matter(open);
    ASSERT_EQ(doc.entries.size(), 1u);
    EXPECT_EQ(doc.entries[0].lines.size(), 3000u);
}

TEST(FrontMatterTree, NormalizedForm) {
    struct Case {
        std::string_view text, expected;
    };
    // Title comes first, then config, then the other keys sorted, and nested keys are sorted too.
    // A top-level displayMode moves under config and gantt. Y and no gain quotes because YAML
    // readers may take them for booleans, and an end-of-line comment moves above its key.
    const Case cases[] = {
        {"b: 1\na: 2\nconfig:\n  z: 1\n  X: 2\ntitle: T", "title: T\nconfig:\n  X: 2\n  z: 1\na: 2\nb: 1\n"},
        {"Y: 1\nno: 2", "\"Y\": 1\n\"no\": 2\n"},
        {"displayMode: compact\nconfig:\n  theme: dark", "config:\n  gantt:\n    displayMode: compact\n  theme: dark\n"},
        {"# c\nkey: v # d", "# c\n# d\nkey: v\n"},
        {"k:   |\n      a\n        b", "k: |\n  a\n    b\n"},
        {"k: \"a\\rb\"\nj: \"x\\ty\"", "j: \"x\\ty\"\nk: \"a\\rb\"\n"},
        // A quote that never closes is written last, where it takes in no other line.
        {"t:\nA: '", "t:\nA: '\n"},
        {"z: 1\nconfig:\n  b:\n  a: \"", "z: 1\nconfig:\n  b:\n  a: \"\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string once = normalize_front_matter(c.text);
        EXPECT_EQ(once, c.expected) << c.text;
        EXPECT_EQ(normalize_front_matter(once), once) << c.text;
    }
}

// Lines with no key, lists next to them and quotes left open: the first
// pass places them where a second reading keeps them.
TEST(FrontMatterTree, NormalizingAgainChangesNothing) {
    struct Case {
        std::string_view text, expected;
    };
    // Placement matters because a dash line after an empty key reads as that key's list: in the
    // fourth row - x joins config and comes out indented. An open quote is written last, so b: 1
    // goes ahead of title: 'x although a title normally leads. Where the quote already covers b:
    // 1, that line is written as its continuation, four blanks in.
    const Case cases[] = {
        {"-\nconfig:\n", "-\nconfig:\n"},
        {"- x\ntitle:\nx\n", "- x\ntitle:\nx\n"},
        {"x\n-x\nconfig:\n  a: 1\n", "-x\nconfig:\n  a: 1\nx\n"},
        {"-\nconfig:\n- x\n", "-\nconfig:\n  - x\n"},
        {"list:\n- a\n- b\nother: 1", "list:\n  - a\n  - b\nother: 1\n"},
        {"b:\n  # c2\n# c\n-\n", "# c2\n# c\n-\nb:\n"},
        {"a:\n    b: 1\n  - x\n", "a:\n  - x\n  b: 1\n"},
        {"b: 1\ntitle: 'x\n", "b: 1\ntitle: 'x\n"},
        {"a:\n  k: \"x\nb: 1\n", "a:\n  k: \"x\n    b: 1\n"},
        {"z:\n  k: 'x\n\n\n", "z:\n  k: 'x\n"},
        {"a:\n    w:\n  -\n  k: \"x\n\n", "a:\n  -\n  w:\n  k: \"x\n"},
        {":x\na:b\n'q\ntitle: T\n", "title: T\n:x\na:b\n'q\n"},
        {"\"\":\n'': 1\na: 2\n", "\"\":\n'': 1\na: 2\n"},
        // Blanks at a line's end are dropped: the text writers drop them too.
        {"a: b\n    more \t\nx \n# c \n", "x\na: b\n  more\n# c\n"},
    };
    for (const Case& c : cases) {
        const std::string once = normalize_front_matter(c.text);
        EXPECT_EQ(once, c.expected) << c.text;
        EXPECT_EQ(normalize_front_matter(once), once) << c.text;
    }
}

// A key given again: the later scalar wins, mappings merge key by key, and
// the order in which scalars and mappings alternate decides.
TEST(FrontMatterTree, RepeatedKeysMergeInReadingOrder) {
    struct Case {
        std::string_view text, expected;
    };
    // In the first row the scalar 3 wipes out x and is then replaced itself, so w: 2 alone
    // remains. Comments from both occurrences survive in order. Lines without a key are not
    // merged, which is why k:v appears twice.
    const Case cases[] = {
        {"a:\n  x: 1\na: 3\na:\n  w: 2", "a:\n  w: 2\n"},
        {"a:\n  x: 1\na:\n  w: 2\na: 3", "a: 3\n"},
        {"a: 3\na:\n  w: 2\na:\n  z: 1", "a:\n  w: 2\n  z: 1\n"},
        {"a:\n  x: 1\na:\n  x: 5\n  w: 2\na:\n  x:\n    z: 1", "a:\n  w: 2\n  x:\n    z: 1\n"},
        {"# c1\na:\n  x: 1\n# c2\na:\n  w: 2 # c3", "# c1\n# c2\na:\n  # c3\n  w: 2\n  x: 1\n"},
        {"a:\n  k:v\na:\n  k:v\n  j: 1", "a:\n  k:v\n  k:v\n  j: 1\n"},
        {"a:\n  x:\n    p: 1\nb: 0\na:\n  x:\n    q: 2", "a:\n  x:\n    p: 1\n    q: 2\nb: 0\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalize_front_matter(c.text), c.expected) << c.text;

    // Each round adds one new key and overwrites last, so the merged mapping ends with 2999.
    // Counting from 10000 gives every g key five digits, which makes sorted order equal counting
    // order; g9 and g10 would swap.
    std::string many;
    std::string expected = "config:\n";
    for (int i = 0; i < 3000; ++i) {
        many += "config:\n  g" + std::to_string(10000 + i) + ": 1\n  last: " + std::to_string(i) + "\n";
        expected += "  g" + std::to_string(10000 + i) + ": 1\n";
    }
    expected += "  last: 2999\n";
    EXPECT_EQ(normalize_front_matter(many), expected);
}

TEST(FrontMatterTree, DeepNestingIsKeptAsLines) {
    std::string text;
    // Line i is indented by i blanks, which makes each k: a child of the one before it.
    for (int i = 0; i < 1000; ++i) text += std::string(static_cast<std::size_t>(i), ' ') + "k:\n";
    std::string once = normalize_front_matter(text);
    EXPECT_EQ(normalize_front_matter(once), once);
}

TEST(InitDirective, FoldsIntoConfig) {
    struct Case {
        std::string_view front, directive;
        // An empty string means the directive was read but added nothing; nullopt means it was
        // refused.
        std::optional<std::string> expected;
    };
    // The %% marks are optional, and init and initialize both work, but Init does not. An empty
    // object creates no config key, and a nested object replaces a scalar of the same name, as
    // with gantt: x. The colour is quoted because a bare # after a blank would start a comment.
    const Case cases[] = {
        {"title: T", "%%{init: {'theme': 'dark'}}%%", "title: T\nconfig:\n  theme: dark\n"},
        {"title: T", "%%{ initialize : {'theme': 'dark'}}%%", "title: T\nconfig:\n  theme: dark\n"},
        {"", "{init: {'themeVariables': {'primaryColor': '#fff'}}}",
         "config:\n  themeVariables:\n    primaryColor: \"#fff\"\n"},
        {"config:\n  a: 1", "{init: {}}", "config:\n  a: 1\n"},
        {"title: T", "{init: {}}", "title: T\n"},
        {"config:\n  gantt: x", "{init: {'gantt': {'topAxis': true}}}", "config:\n  gantt:\n    topAxis: true\n"},
        {"", "{init: {'num': 16, 'f': 2.5, 'l': [1,2], 'z': null}}", "config:\n  f: 2.5\n  l: [1,2]\n  num: 16\n  z: null\n"},
        // An empty key has no spelling in the front matter.
        {"", "{init: {'': {}}}", ""},
        {"", "{init: {'': 1, 'a': {'': 2}, 'b': 3}}", "config:\n  a:\n  b: 3\n"},
        {"", "%%{Init: {'a': 1}}%%", std::nullopt},
        {"", "%%{wrap}%%", std::nullopt},
        {"", "%%{init: [1]}%%", std::nullopt},
        {"", "%%{init: {'a': }}%%", std::nullopt},
        {"", "%%{init: {'a': 'it's'}}%%", std::nullopt},
        {"", "no braces", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(apply_init_directive(c.front, c.directive), c.expected) << c.directive;

    // The braces balance and the shape matches accepted rows, so the depth of 5000 is what gets
    // this directive refused.
    std::string deep = "{init: ";
    for (int i = 0; i < 5000; ++i) deep += "{'a': ";
    deep += "1";
    for (int i = 0; i < 5000; ++i) deep += "}";
    deep += "}";
    EXPECT_EQ(apply_init_directive("", deep), std::nullopt);
}

}  // namespace
}  // namespace diagram::parser
