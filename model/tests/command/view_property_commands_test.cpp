/*
 * Checks that view commands leave the requested state after apply and the earlier state after
 * revert. Each test starts from small_document, builds a command against it and passes both to
 * expect_undoes_exactly, or calls apply and revert itself. The commands take the document in their
 * constructors, so it must hold the starting state before the command is built. The helper leaves
 * the command applied, which is why the tests read the new state straight after it.
 */
#include "model/command/view_property_commands.hpp"

#include <gtest/gtest.h>

#include "command_fixture.hpp"

namespace model::command {
namespace {

using testing::small_document;

// An absent key gives nullopt and a stored empty string gives "", so the cases can tell the two
// apart.
std::optional<std::string> direction_of(const CanonicalDocument& doc) {
    const std::string* value = find_property_value(doc.find_view("main")->properties, "direction");
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

TEST(ViewPropertyCommands, SetAndRemoveComeBackAsTheyWere) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;  // before the command
        std::optional<std::string> value;
    };
    const std::vector<Case> cases = {
        {"new key", std::nullopt, "LR"},
        {"empty value kept", "", "TB"},
        {"overwrite", "TB", "RL"},
        {"remove", "TB", std::nullopt},
        {"store empty", "TB", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanonicalDocument doc = small_document();
        PropertyMap& properties = doc.find_mutable_view("main")->properties;
        // Clearing the key first makes the nullopt cases start without it, whatever the shared
        // document holds.
        erase_property(properties, "direction");
        if (c.stored) properties["direction"] = *c.stored;
        SetViewPropertyCommand command("main", "direction", c.value, doc);
        EXPECT_EQ(command.label(), "set view property direction");
        EXPECT_EQ(command.layout_impact(), LayoutImpact::Structural);
        testing::expect_undoes_exactly(doc, command, false);
        EXPECT_EQ(direction_of(doc), c.value);
        command.revert(doc);
        EXPECT_EQ(direction_of(doc), c.stored);
    }
}

TEST(ViewOrderCommands, ReplaceTheListsAndPutThemBack) {
    CanonicalDocument doc = small_document();
    // The repeated "a" shows that the list is taken as given, with no duplicates dropped.
    SetViewElementOrderCommand order("main", {"c", "a", "a"}, doc);
    EXPECT_EQ(order.label(), "reorder view elements");
    testing::expect_undoes_exactly(doc, order);
    EXPECT_EQ(doc.find_view("main")->element_ids, (std::vector<std::string>{"c", "a", "a"}));

    const View& main = *doc.find_view("main");
    // Read after the first command was applied, so the element order to return to is c, a, a.
    WrittenOrder before{main.element_ids, main.relationship_ids, main.placements};
    WrittenOrder written{{"b", "a"}, {"r2", "r1"}, {}};
    AdoptWrittenOrderCommand adopt("main", before, written);
    EXPECT_EQ(adopt.label(), "Adopt the written order");
    EXPECT_EQ(adopt.layout_impact(), LayoutImpact::Geometry);
    EXPECT_FALSE(adopt.edits_model());
    EXPECT_FALSE(adopt.requires_full_relayout());
    testing::expect_undoes_exactly(doc, adopt);
    EXPECT_TRUE(adopt.affected_ids().empty());
}

// An order built while the view was missing does not empty the view that
// turned up since.
TEST(ViewOrderCommands, RevertLeavesAViewAloneThatWasMissingAtConstruction) {
    CanonicalDocument doc = small_document();
    // A copy, not a pointer, because the view leaves the document on the next line and is added
    // again later.
    View side = *doc.find_view("side");
    doc.remove_view("side");
    SetViewElementOrderCommand order("side", {"b"}, doc);
    doc.add_view(side);
    order.apply(doc);
    // Construction found no view and so no old order. The revert therefore keeps {"b"} from apply
    // instead of writing an empty list.
    order.revert(doc);
    EXPECT_EQ(doc.find_view("side")->element_ids, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace model::command
