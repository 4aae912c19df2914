/*
 * Checks the trip of a view's trivia between diagram text and model. Items keyed by text names are
 * anchored to model ids through an index built from the resolved view; the entries are then stored
 * in the view and written back as text keys. An item whose key is unknown moves to the end of the
 * view, and names that start with @ are written escaped.
 */
#include "app/bridge/view_trivia.hpp"

#include <gtest/gtest.h>

#include "bridge_fixture.hpp"

namespace {

using diagram::text::TriviaEntry;
using model::TriviaTarget;
using model::ViewTrivia;
using namespace bridge_test;

TriviaEntry item(std::string key, std::uint8_t slot, std::string text, std::string scope = {}) {
    TriviaEntry e;
    e.key = std::move(key);
    e.placement = slot;
    e.text = std::move(text);
    e.block_key = std::move(scope);
    return e;
}

TEST(ViewTrivia, ItemsBecomeEntriesAndBack) {
    auto document = make_document({{"E1", "a"}, {"E2", "@b"}}, {{"R1"}});
    const auto index = app::bridge::text_names_of(resolved(document));
    // The backslash in \@b marks a plain name that begins with @, so that scope finds element E2.
    // The unescaped @member:a/x is read as a member key, and as a scope it comes out as the owner,
    // E1.
    std::vector<TriviaEntry> items = {
        item("a", 1, "after a", "\\@b"),
        item("@relation:R1", 0, "before edge"),
        item("ghost", 2, "lost anchor", "nobody"),
        item("@member:a/x", 2, "member", "@member:a/x"),
    };
    items[1].kind = diagram::text::kKeptVerbatim;
    items[1].dialect = diagram::text::Dialect::plantuml;

    const std::vector<ViewTrivia> entries = app::bridge::anchor_trivia_items(items, index);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].anchor, (model::TriviaAnchor{TriviaTarget::element, "E1", ""}));
    EXPECT_EQ(entries[0].slot, model::TriviaSlot::after);
    EXPECT_EQ(entries[0].read_scope, "E2");
    EXPECT_EQ(entries[1].kind, model::TriviaKind::verbatim);
    EXPECT_EQ(entries[1].verbatim, diagram::text::Dialect::plantuml);
    // Nothing is named ghost, so the item falls to the end: slot 2 becomes before, the unknown
    // scope is emptied, and the way back gives @end with placement 0.
    EXPECT_EQ(entries[2].anchor, (model::TriviaAnchor{TriviaTarget::end, "", ""}));
    EXPECT_EQ(entries[2].slot, model::TriviaSlot::before);
    EXPECT_EQ(entries[2].read_scope, "");
    EXPECT_EQ(entries[3].read_scope, "E1");

    document.mutable_views().front().trivia = entries;
    const diagram::text::Trivia back = app::bridge::trivia_of_view(resolved(document));
    ASSERT_EQ(back.entries.size(), 4u);
    EXPECT_EQ(back.entries[0].key, "a");
    EXPECT_EQ(back.entries[0].block_key, "\\@b");
    EXPECT_EQ(back.entries[1].key, "@relation:R1");
    EXPECT_EQ(back.entries[1].dialect, diagram::text::Dialect::plantuml);
    EXPECT_EQ(back.entries[2].key, "@end");
    EXPECT_EQ(back.entries[2].placement, 0);
    EXPECT_EQ(back.entries[3].key, "@member:a/x");
    EXPECT_EQ(back.entries[3].block_key, "a");
    EXPECT_EQ(back.positions_of("a")->size(), 1u);
}

TEST(ViewTrivia, UnknownScopesAreWrittenEscaped) {
    auto document = make_document({{"E1", "a"}});
    ViewTrivia entry;
    entry.anchor = {TriviaTarget::element, "E1", ""};
    // No element has this id, so the id itself is written as the scope, with a backslash in front
    // because of its @.
    entry.read_scope = "@gone";
    document.mutable_views().front().trivia = {entry};
    const auto back = app::bridge::trivia_of_view(resolved(document));
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].block_key, "\\@gone");

    document.mutable_views().front().trivia.clear();
    EXPECT_TRUE(app::bridge::trivia_of_view(resolved(document)).entries.empty());
    EXPECT_TRUE(app::bridge::trivia_of_view(model::ResolvedView{}).entries.empty());
}

}  // namespace
