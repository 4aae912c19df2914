/*
 * Pins down how arbitrary byte strings are turned into text that is safe inside DOT and then back
 * into the same bytes. Percent escaping of single bytes is the lower layer; the name form builds
 * on it and puts a tilde in front when the text would otherwise begin with a percent sign or a
 * tilde. Most tables run in both directions, so one row holds encoder and decoder to each other.
 * The last test applies the same safety rule to a whole layout input, where ids, references and
 * index keys have to change together.
 */
#include "layout/graphviz/graphviz_ids.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;

TEST(GraphvizIds, EscapesControlBytesPercentBackslashAndMalformedUtf8) {
    const struct {
        std::string raw;
        std::string escaped;
    } cases[] = {
        {"a\\b", "a%5Cb"},
        {"50%", "50%25"},
        {"\t", "%09"},
        {"line\nfeed", "line%0Afeed"},
        {"", ""},
        {"plain \"quoted\" -> ]; id", "plain \"quoted\" -> ]; id"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},           // well-formed UTF-8 passes
        {"x\xFFy", "x%FFy"},                      // a byte that starts nothing
        {"\xC3", "%C3"},                          // cut off by the end
        {"\xC0\xAF", "%C0%AF"},                   // overlong
        {"\xED\xA0\x80", "%ED%A0%80"},            // a surrogate
        {"\xE2\x82\xAC\xFF", "\xE2\x82\xAC%FF"},  // good then bad
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escape_graphviz_id(c.raw), c.escaped) << c.raw;
        EXPECT_EQ(unescape_graphviz_id(c.escaped), c.raw) << c.escaped;
        // The name form is checked here, not the bare escape: a tab escapes to "%09", which is
        // refused for its leading percent sign, while its name "~%09" passes.
        EXPECT_TRUE(is_dot_safe_id(encode_graphviz_name(c.raw))) << c.raw;
        EXPECT_EQ(decode_graphviz_name(encode_graphviz_name(c.raw)), c.raw) << c.raw;
    }
}

TEST(GraphvizIds, SafetyTest) {
    EXPECT_TRUE(is_dot_safe_id(""));
    EXPECT_TRUE(is_dot_safe_id("a\"b%c\x7F"));
    EXPECT_TRUE(is_dot_safe_id("\xE6\x97\xA5\xE6\x9C\xAC"));
    EXPECT_FALSE(is_dot_safe_id("a\nb"));
    // The explicit length keeps the zero byte in the string; a bare literal would stop there and
    // test only "a".
    EXPECT_FALSE(is_dot_safe_id(std::string("a\0b", 3)));
    EXPECT_FALSE(is_dot_safe_id("a\\b"));
    EXPECT_FALSE(is_dot_safe_id("a\xFF"));
    EXPECT_FALSE(is_dot_safe_id("\x80"));
    EXPECT_TRUE(is_dot_safe_id("50%"));
    EXPECT_FALSE(is_dot_safe_id("%41"));  // Graphviz's own prefix for anonymous names
}

TEST(GraphvizIds, NamesNeverBeginWithPercent) {
    const struct {
        std::string id;
        std::string name;
    } cases[] = {
        {"plain", "plain"}, {"50%", "50%25"}, {"%41", "~%2541"}, {"\n", "~%0A"},
        {"~x", "~~x"},      {"\n~", "~%0A~"}, {"\\x", "~%5Cx"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode_graphviz_name(c.id), c.name) << c.id;
        EXPECT_EQ(decode_graphviz_name(c.name), c.id) << c.name;
        EXPECT_TRUE(is_dot_safe_id(c.name)) << c.name;
    }
}

TEST(GraphvizIds, DecodesOnlyTwoUpperCaseHexDigits) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"%41", "A"}, {"%4", "%4"}, {"%4g", "%4g"}, {"%zz", "%zz"}, {"%0a", "%0a"},
        {"x%A", "x%A"}, {"x%AB", std::string("x\xAB")}, {"%", "%"}, {"%%41", "%A"},
    };
    // In "%%41" the first percent sign is followed by "%4", which is no pair of digits, so it
    // stays and decoding goes on at the next character, giving "%A".
    for (const auto& c : cases) EXPECT_EQ(unescape_graphviz_id(c.in), c.out) << c.in;
}

TEST(GraphvizIds, EveryByteStringRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(unescape_graphviz_id(escape_graphviz_id(all)), all);
    EXPECT_EQ(decode_graphviz_name(encode_graphviz_name(all)), all);
    EXPECT_TRUE(is_dot_safe_id(encode_graphviz_name(all)));
    // Byte 0 would escape to a leading "%00" and be refused without the name form; cut at 32, the
    // string begins with a space.
    EXPECT_TRUE(is_dot_safe_id(escape_graphviz_id(all.substr(32))));
}

TEST(GraphvizIds, InputCheckCoversEveryIdAndEscapingRebuildsTheIndex) {
    using layout::testing::edge;
    using layout::testing::group;
    using layout::testing::node;
    LayoutInput in;
    in.nodes = {node("a"), node("b")};
    in.edges = {edge("a", "b")};
    in.groups = {group("g", {"a"})};
    EXPECT_TRUE(has_dot_safe_ids(in));

    // Each change is made to a fresh copy of an input that just passed, so a refusal can only come
    // from that one change.
    const auto unsafe_at = [&](auto change) {
        LayoutInput copy = in;
        change(copy);
        return !has_dot_safe_ids(copy);
    };
    EXPECT_TRUE(unsafe_at([](LayoutInput& i) { i.nodes[0].id = "a\n"; }));
    EXPECT_TRUE(unsafe_at([](LayoutInput& i) { i.edges[0].target = "b\\"; }));
    EXPECT_TRUE(unsafe_at([](LayoutInput& i) { i.groups[0].parent = "p\t"; }));
    EXPECT_TRUE(unsafe_at([](LayoutInput& i) { i.groups[0].members.push_back("\xFF"); }));
    EXPECT_TRUE(unsafe_at([](LayoutInput& i) { i.node_pairs.push_back({"a", "x\r"}); }));
    EXPECT_TRUE(unsafe_at([](LayoutInput& i) {
        i.rank_constraints.push_back({"\x01", "a", layout::RankConstraintKind::before});
    }));
    EXPECT_TRUE(unsafe_at([](LayoutInput& i) { i.node_index.emplace("k\n", 0); }));

    in.nodes[1].id = "b\nc";
    in.edges[0].target = "b\nc";
    in.node_index = {{"a", 0}, {"b\nc", 1}};
    const LayoutInput escaped = escape_input_ids(in);
    EXPECT_TRUE(has_dot_safe_ids(escaped));
    EXPECT_EQ(escaped.nodes[1].id, "b%0Ac");
    EXPECT_EQ(escaped.edges[0].target, "b%0Ac");
    EXPECT_EQ(escaped.node_index.at("b%0Ac"), 1u);
    // Two entries mean that the raw key was replaced, not left beside the escaped one.
    EXPECT_EQ(escaped.node_index.size(), 2u);
}

}  // namespace
