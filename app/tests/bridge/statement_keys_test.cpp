/*
 * Checks the keys that tie trivia anchors to statements in the text, in both directions, and the
 * replacement of link ordinals by relationship ids. A fixture document is resolved into a
 * TextNameIndex, which statement_key_for uses to print an anchor and anchor_for_statement_key uses
 * to read one back. The round trip holds for names that are unique; the tests also fix what
 * happens when a name is repeated, missing or unknown. The ordinal functions need no index and
 * work from a plain list of ids.
 */
#include "app/bridge/statement_keys.hpp"

#include <gtest/gtest.h>

#include "bridge_fixture.hpp"

namespace {

using app::bridge::anchor_for_statement_key;
using app::bridge::statement_key_for;
using app::bridge::TextNameIndex;
using model::TriviaAnchor;
using model::TriviaTarget;
using namespace bridge_test;

// The view type is part of what gets indexed: the same rows give other names in a sequence view,
// as a test below shows.
TextNameIndex index_of(const model::CanonicalDocument& document) {
    return app::bridge::text_names_of(resolved(document));
}

// Elements E1 "a/b", E2 "@odd", E3 without a name, E4 repeating "a/b";
// relationships R1, R2, R3 named e1.
model::CanonicalDocument sample() {
    return make_document({{"E1", "a/b"}, {"E2", "@odd"}, {"E3", ""}, {"E4", "a/b"}},
                         {{"R1"}, {"R2"}, {"R3", "e1"}});
}

TEST(StatementKeys, AnchorsPrintAndReadBack) {
    const auto document = sample();
    const TextNameIndex index = index_of(document);
    struct Case {
        TriviaAnchor anchor;
        std::string key;
    };
    // A slash separates the parts of a key, so one inside a part is written as \/, and "a/b" with
    // member x gives @member:a\/b/x. An element whose name starts with @ gets a leading backslash,
    // or it would read as a special key. E3 has no import name and prints its id. Note the order
    // of the parts: @cssClass puts the class first, @class puts the owner first.
    const std::vector<Case> cases = {
        {{TriviaTarget::prologue, "", ""}, "@prologue"},
        {{TriviaTarget::legend, "", ""}, "@legend"},
        {{TriviaTarget::end, "", ""}, "@end"},
        {{TriviaTarget::member, "E1", "x"}, "@member:a\\/b/x"},
        {{TriviaTarget::attribute, "E3", "k/v"}, "@attr:E3/k\\/v"},
        {{TriviaTarget::element, "E2", ""}, "\\@odd"},
        {{TriviaTarget::element, "E3", ""}, "E3"},
        {{TriviaTarget::css_class, "E3", "warn"}, "@cssClass:warn/E3"},
        {{TriviaTarget::class_of, "E3", "warn"}, "@class:E3/warn"},
        {{TriviaTarget::style_of, "E3", ""}, "@style:E3"},
        {{TriviaTarget::relation, "R2", ""}, "@relation:R2"},
        {{TriviaTarget::link_style_of, "R1", ""}, "@linkStyle:@relation:R1"},
        {{TriviaTarget::relation_class_of, "R3", "warn"}, "@class:e1/warn"},
        {{TriviaTarget::directive, "", "d3"}, "@directive:d3"},
        {{TriviaTarget::config, "theme", ""}, "@config:theme"},
        {{TriviaTarget::stream, "3", "4"}, "@stream:3/4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statement_key_for(index, c.anchor), c.key) << c.key;
        // The @class form serves elements and relationships alike. The owner's name decides on
        // reading: E3 is an element, while e1 is the edge name of R3.
        EXPECT_EQ(anchor_for_statement_key(index, c.key), c.anchor) << c.key;
    }
}

TEST(StatementKeys, WhatCannotBeNamedGivesNothing) {
    const auto document = sample();
    const TextNameIndex index = index_of(document);
    // Printing.
    EXPECT_EQ(statement_key_for(index, {TriviaTarget::relation, "R9", ""}), std::nullopt);
    EXPECT_EQ(statement_key_for(index, {TriviaTarget::member, "E9", "x"}), std::nullopt);
    // R1 exists but has no edge name, and a class statement needs one to refer to a relationship.
    EXPECT_EQ(statement_key_for(index, {TriviaTarget::relation_class_of, "R1", "c"}), std::nullopt);
    // Printing requires both stream parts to be numbers.
    EXPECT_EQ(statement_key_for(index, {TriviaTarget::stream, "3", "x"}), std::nullopt);
    EXPECT_EQ(statement_key_for(index, {static_cast<TriviaTarget>(40), "E1", ""}), std::nullopt);
    // Reading.
    for (const char* key : {"", "@relation:R9", "@note:x", "@task:t", "@linkStyle:E1", "@member:ab", "@nothing",
                            "@class:nobody/c", "ghost"}) {
        // The failures differ in kind: unknown owners, prefixes without an anchor, a link style
        // that wraps no relation key, and a member key with no slash between class and member.
        EXPECT_EQ(anchor_for_statement_key(index, key), std::nullopt) << key;
    }
    // Stream numbers are not checked when reading.
    EXPECT_EQ(anchor_for_statement_key(index, "@stream:3/x"), (TriviaAnchor{TriviaTarget::stream, "3", "x"}));
}

TEST(StatementKeys, RepeatedImportNameBelongsToTheFirstElement) {
    const auto document = sample();
    const TextNameIndex index = index_of(document);
    // E4 shares the name "a/b" with E1, so it prints the same key, but that key reads back as E1.
    // An anchor on E4 therefore does not survive the round trip.
    EXPECT_EQ(statement_key_for(index, {TriviaTarget::element, "E4", ""}), "a/b");
    EXPECT_EQ(anchor_for_statement_key(index, "a/b"), (TriviaAnchor{TriviaTarget::element, "E1", ""}));
}

TEST(StatementKeys, SequenceViewsNameElementsByTheirIds) {
    const auto document = make_document({{"E1", "alice"}}, {{"R1", "e1"}}, model::ViewType::SequenceDiagram);
    const TextNameIndex index = index_of(document);
    // No element has this id, yet it is printed as given: in a sequence view the id is not checked
    // against the document.
    EXPECT_EQ(statement_key_for(index, {TriviaTarget::element, "anyone", ""}), "anyone");
    // R1 has the edge name e1, but here the owner is read as an element id, so the target is
    // class_of and not relation_class_of as in the sample.
    EXPECT_EQ(anchor_for_statement_key(index, "@class:e1/c"), (TriviaAnchor{TriviaTarget::class_of, "e1", "c"}));
}

TEST(ParseDecimal, AcceptsDigitsUpToTheLimit) {
    // This is the largest unsigned 64-bit value. One more is the first rejected input below, so
    // overflow must give nullopt instead of wrapping round.
    EXPECT_EQ(app::bridge::parse_decimal("18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(app::bridge::parse_decimal("007"), 7u);
    // Besides overflow, the empty text, a sign, spaces on either side and trailing letters are
    // refused; the whole text must be digits.
    for (const char* text : {"18446744073709551616", "99999999999999999999", "", "+1", " 1", "1 ", "1a"}) {
        EXPECT_EQ(app::bridge::parse_decimal(text), std::nullopt) << text;
    }
}

TEST(LinkOrdinals, BecomeRelationshipIds) {
    // Ordinals count from zero, so 1 means R2. The empty id at index 2 stands for a link without a
    // relationship.
    const std::vector<std::string> ids = {"R1", "R2", ""};
    struct Case {
        const char* key;
        const char* resolved;
    };
    // A key stays unchanged when its ordinal has an empty id (2), lies past the list (3) or is not
    // a number. The wrapped form inside @linkStyle is resolved too.
    for (const Case& c : std::vector<Case>{{"@relation:1", "@relation:R2"},
                                           {"@linkStyle:@relation:0", "@linkStyle:@relation:R1"},
                                           {"@relation:2", "@relation:2"},
                                           {"@relation:3", "@relation:3"},
                                           {"@relation:x", "@relation:x"},
                                           {"@relation:", "@relation:"},
                                           {"@member:a", "@member:a"},
                                           {"A", "A"}}) {
        EXPECT_EQ(app::bridge::resolve_link_ordinal(c.key, ids), c.resolved) << c.key;
    }

    diagram::text::StatementKeyMap map;
    // The two keys carry different ordinals, so the checks below can tell that key and read_key
    // are resolved separately.
    map.spans.push_back({2, 3, "@relation:0", "@relation:1", "parent", true});
    map.repeated_lines = {5, 7};
    const auto out = app::bridge::resolve_link_ordinals(map, ids);
    ASSERT_EQ(out.spans.size(), 1u);
    EXPECT_EQ(out.spans[0].key, "@relation:R1");
    EXPECT_EQ(out.spans[0].read_key, "@relation:R2");
    EXPECT_EQ(out.spans[0].parent_key, "parent");
    EXPECT_EQ(out.spans[0].first_line, 2);
    EXPECT_TRUE(out.spans[0].closes_block);
    EXPECT_EQ(out.repeated_lines, map.repeated_lines);
    // The input map keeps its ordinals, because the resolved map is returned as a new one.
    EXPECT_EQ(map.spans[0].key, "@relation:0");
}

}  // namespace
