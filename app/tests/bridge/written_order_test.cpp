/*
 * Checks how the order of keys in a written text is carried over to the ids of a view. Text keys
 * are turned into model ids through the name index; the known ids then trade the places they
 * already hold, so whatever the text leaves out stays where it was. Placements are taken from the
 * text alone.
 */
#include "app/bridge/written_order.hpp"

#include <gtest/gtest.h>

#include "bridge_fixture.hpp"

namespace {

using Ids = std::vector<std::string>;
using namespace bridge_test;

TEST(WrittenOrder, ReorderRefillsTheSlotsOfWrittenIds) {
    struct Case {
        Ids current, written, result;
    };
    // In the first case b and d hold places 1 and 3; written as d, b they refill those places in
    // that order, while a and c stay. An id missing from the current list, such as c in the second
    // case, is skipped.
    for (const Case& c : std::vector<Case>{
             {{"a", "b", "c", "d"}, {"d", "b"}, {"a", "d", "c", "b"}},
             {{"a", "b"}, {"c", "a"}, {"a", "b"}},
             {{"a", "b", "c"}, {"c", "a", "b"}, {"c", "a", "b"}},
             {{"a", "b"}, {}, {"a", "b"}},
             {{}, {"a"}, {}},
         }) {
        EXPECT_EQ(app::bridge::reorder_by_written_ids(c.current, c.written), c.result);
    }
}

TEST(WrittenOrder, FromPrintedText) {
    auto document = make_document({{"E1", "a"}, {"E2", "b"}, {"E3", "c"}}, {{"R1"}, {"R2"}});
    model::View& view = document.mutable_views().front();
    view.placements = {{{model::TriviaTarget::element, "E1", ""}, {}, {}}};
    const auto index = app::bridge::text_names_of(resolved(document));

    // Keys of another kind and unknown names drop out, but a repeated key gives its id twice.
    EXPECT_EQ(app::bridge::written_ids_of_kind(Ids{"c", "@relation:R2", "zz", "c"}, index, model::TriviaTarget::element),
              (Ids{"E3", "E3"}));

    app::PrintedText printed;
    printed.element_keys = {"c", "a"};
    printed.relationship_keys = {"@relation:R2", "@relation:R1"};
    printed.placements = {{"b", "a", ""}, {"@note:n", "", ""}};
    const auto order = app::bridge::written_order_from_text(view, printed, index);
    // The text names only c and a, which hold places 0 and 2, so E3 and E1 trade places around E2.
    EXPECT_EQ(order.element_order, (Ids{"E3", "E2", "E1"}));
    EXPECT_EQ(order.relationship_order, (Ids{"R2", "R1"}));
    // The placement keyed @note:n yields nothing, and the view's own placement for E1 does not
    // survive beside the text's E2.
    ASSERT_EQ(order.placements.size(), 1u);
    EXPECT_EQ(order.placements[0].statement.owner, "E2");

    // Relationship keys alone leave the elements in place; no text
    // placements leave none.
    app::PrintedText relations_only;
    relations_only.element_keys = {"@relation:R1"};
    const auto kept = app::bridge::written_order_from_text(view, relations_only, index);
    EXPECT_EQ(kept.element_order, view.element_ids);
    EXPECT_TRUE(kept.placements.empty());

    // A text written in the view's own order gives the view's order.
    app::PrintedText own;
    own.element_keys = {"a", "b", "c"};
    own.relationship_keys = {"@relation:R1", "@relation:R2"};
    own.placements = {{"a", "", ""}};
    EXPECT_EQ(app::bridge::written_order_from_text(view, own, index), app::bridge::written_order_of_view(view));
}

}  // namespace
