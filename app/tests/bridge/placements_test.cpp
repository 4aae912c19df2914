/*
 * Checks the translation between model objects and the statement keys used in diagram text, and
 * the placement lists and section numbers built on it. A fixture document is resolved and indexed
 * by text name, and the index then serves printing and reading back. Objects or keys that the view
 * cannot name give empty results. The last tests cover raw directives: their ids, their sections
 * and the target named by a hide or show line.
 */
#include "app/bridge/placements.hpp"

#include <gtest/gtest.h>

#include "bridge_fixture.hpp"
#include "model/bridge/raw_directives.hpp"

namespace {

using model::ObjectKind;
using model::ObjectRef;
using model::StatementPlacement;
using model::TriviaTarget;
using namespace bridge_test;

TEST(Placements, ObjectsPrintAndReadBack) {
    const auto document = make_document({{"E1", "a"}}, {{"R1"}});
    const auto index = app::bridge::text_names_of(resolved(document));
    struct Case {
        ObjectRef object;
        std::string key;
        ObjectRef read_back;
    };
    // An element prints as its import name, a relation by id and a stream as two numbers joined by
    // a slash, so "3" alone has no key. Objects that cannot be printed give an empty key, which
    // reads back as a default object; that is why those rows do not return what they started with.
    const std::vector<Case> cases = {
        {{ObjectKind::element, "E1"}, "a", {ObjectKind::element, "E1"}},
        {{ObjectKind::relation, "R1"}, "@relation:R1", {ObjectKind::relation, "R1"}},
        {{ObjectKind::stream, "3/4"}, "@stream:3/4", {ObjectKind::stream, "3/4"}},
        {{ObjectKind::stream, "3"}, "", {}},
        {{ObjectKind::element, "E9"}, "", {}},
        {{ObjectKind::relation, "R9"}, "", {}},
        {{}, "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::bridge::statement_key_of_object(index, c.object), c.key) << c.object.id;
        EXPECT_EQ(app::bridge::object_for_statement_key(index, c.key), c.read_back) << c.key;
    }
    // A member statement names its class.
    EXPECT_EQ(app::bridge::object_for_statement_key(index, "@member:a/x"), (ObjectRef{ObjectKind::element, "E1"}));
}

TEST(Placements, UnanchoredStatementsAreDropped) {
    const auto document = make_document({{"E1", "a"}, {"E2", "b"}}, {{"R1"}});
    const auto index = app::bridge::text_names_of(resolved(document));
    // The fields are the statement's key, its home and the key it stands before. The note and the
    // task have no anchor here, so those places are dropped and the other two keep their order.
    const std::vector<diagram::text::StatementPlace> places = {
        {"@note:x", "a", "b"}, {"b", "a", ""}, {"@task:t", "", ""}, {"@relation:R1", "", "b"}};
    const auto out = app::bridge::placements_from_keys(places, index);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (StatementPlacement{{TriviaTarget::element, "E2", ""}, {ObjectKind::element, "E1"}, {}}));
    EXPECT_EQ(out[1], (StatementPlacement{{TriviaTarget::relation, "R1", ""}, {}, {ObjectKind::element, "E2"}}));
}

TEST(Placements, PrintedPlacementsSkipWhatTheTextLacks) {
    auto document = make_document({{"E1", "a"}, {"E2", "b"}}, {{"R1"}});
    // A placement whose own statement is unknown, such as R9, is dropped whole. An unknown home is
    // merely cleared: E2 keeps its place before R1 although E9 does not exist.
    document.mutable_views().front().placements = {
        {{TriviaTarget::relation, "R9", ""}, {}, {}},
        {{TriviaTarget::element, "E2", ""}, {ObjectKind::element, "E9"}, {ObjectKind::relation, "R1"}},
        {{TriviaTarget::element, "E1", ""}, {}, {}},
    };
    const auto keys = app::bridge::placements_to_keys(resolved(document));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, "b");
    EXPECT_EQ(keys[0].home, "");
    EXPECT_EQ(keys[0].before, "@relation:R1");
    EXPECT_EQ(keys[1].key, "a");
    // A default ResolvedView, with nothing resolved in it, must give an empty list.
    EXPECT_TRUE(app::bridge::placements_to_keys(model::ResolvedView{}).empty());
}

TEST(PlacedStatements, SectionsOfSettingsAndDirectives) {
    auto document = make_document({{"E1", "api"}});
    model::View& view = document.mutable_views().front();
    // The ids are assigned by position, so these seven texts become d1 to d7, and the keys in the
    // table below depend on this order.
    view.raw_directives = app::bridge::make_raw_directives(
        {"hide api", "hide other", "skinparam x y", "<style>", "newpage", "json j", "title t"},
        diagram::text::Dialect::plantuml);
    // The text is the same as that of d1, but in the Mermaid dialect. It gets no section, so the
    // result depends on the dialect as well as on the text.
    view.raw_directives.push_back({"m1", "hide api", diagram::text::Dialect::mermaid});
    const auto section = app::bridge::placed_statements_of(document, view);
    struct Case {
        const char* key;
        std::optional<std::uint8_t> section;
    };
    // A lay setting needs digits and nothing else after the word: lay12 has a section, lay and
    // lay1x have none. The two hide lines differ because api is an element of the document and
    // other is not: d1 gives 2 and d2 gives 1. An id that no directive has, such as d99, gives
    // nullopt.
    for (const Case& c : std::vector<Case>{{"@setting:legend", 6},
                                           {"@setting:lay", std::nullopt},
                                           {"@setting:lay12", 5},
                                           {"@setting:lay1x", std::nullopt},
                                           {"api", std::nullopt},
                                           {"@directive:d1", 2},
                                           {"@directive:d2", 1},
                                           {"@directive:d3", 1},
                                           {"@directive:d4", 0},
                                           {"@directive:d5", 11},
                                           {"@directive:d6", 12},
                                           {"@directive:d7", std::nullopt},
                                           {"@directive:d99", std::nullopt},
                                           {"@directive:m1", std::nullopt}}) {
        EXPECT_EQ(section(c.key), c.section) << c.key;
    }
}

TEST(PlantumlDirectives, HideShowTargets) {
    using diagram::plantuml::hide_show_target;
    EXPECT_EQ(hide_show_target("hide api"), "api");
    // Quotes keep a target of several words together, and whatever follows the target is ignored.
    EXPECT_EQ(hide_show_target("  restore \"two words\" x"), "two words");
    EXPECT_EQ(hide_show_target("show\tb c"), "b");
    // A target is missing when nothing follows the word, and also when the next word begins with
    // @, $, << or is a lone *. In "hideapi" no white space ends the keyword, so it is not a hide
    // line.
    for (const char* text : {"hide", "hide   ", "hide @unlinked", "hide $tag", "hide <<s>>", "hide *", "skinparam a",
                             "hideapi"}) {
        EXPECT_EQ(hide_show_target(text), std::nullopt) << text;
    }
}

TEST(RawDirectives, IdsFollowPositions) {
    std::vector<std::string> texts;
    // Ten texts are enough to reach a two-digit id: index 9 becomes "d10", counted from one and
    // without padding.
    for (int i = 0; i < 10; ++i) texts.push_back("t" + std::to_string(i));
    const auto directives = app::bridge::make_raw_directives(texts, diagram::text::Dialect::plantuml);
    const auto ids = app::bridge::raw_directive_ids(&directives);
    ASSERT_EQ(ids.size(), 10u);
    EXPECT_EQ(ids[0], "d1");
    EXPECT_EQ(ids[9], "d10");
    EXPECT_EQ(directives[9].text, "t9");
    EXPECT_EQ(directives[9].dialect, diagram::text::Dialect::plantuml);
    EXPECT_TRUE(app::bridge::make_raw_directives({}, diagram::text::Dialect::mermaid).empty());
    // The list is passed by pointer, and null means that there are no directives.
    EXPECT_TRUE(app::bridge::raw_directive_ids(nullptr).empty());
    const model::ResolvedView none;
    EXPECT_TRUE(app::bridge::raw_directives_of(none).empty());
    EXPECT_TRUE(app::bridge::copy_raw_directives(none).empty());
}

}  // namespace
