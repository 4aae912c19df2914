/*
 * Checks the command that gives a stored view the order in which its elements are printed. Diagram
 * text is read into a document, the stored order is disturbed by hand, and adoption must bring it
 * to the printed order while reverting must restore the disturbed one. adopt_written_order applies
 * the change at once and hands back the command for undo, or null when the view is already in
 * order.
 */
#include "app/convert/written_order_adoption.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/reading/read_text.hpp"
#include "app/printing/canonical_print.hpp"
#include "model/command/view_property_commands.hpp"

namespace {

using diagram::text::Dialect;

// Reads with a fixed seed so that runs repeat. A failed reading is recorded by the EXPECT and
// gives an empty document, so a caller has to check views() before it calls front().
model::CanonicalDocument read_document(const std::string& text, const std::string& path) {
    std::mt19937 random(3);
    app::TextReading reading = app::read_and_adopt_text(text, path, {0, "View", path, {}}, random, {});
    EXPECT_TRUE(reading.document.has_value()) << text;
    return reading.document ? std::move(*reading.document) : model::CanonicalDocument{};
}

TEST(AdoptWrittenOrder, OnlyAViewOutOfOrderGetsACommand) {
    struct Case {
        std::string text, path;
        Dialect dialect;
    };
    // A boundary's member is printed inside the boundary, whatever the
    // stored order says.
    for (const Case& c : std::vector<Case>{
             {"C4Context\n  Person(a, \"A\")\n  Boundary(s, \"S\") {\n    System(b, \"B\")\n  }\n"
              "  System(c, \"C\")\n  Rel(a, b, \"uses\")\n  Rel(b, c, \"calls\")\n",
              "d.mmd", Dialect::mermaid},
             {"@startuml\n!include <C4/C4_Context>\nPerson(a, \"A\")\nSystem_Boundary(s, \"S\") {\n"
              "System(b, \"B\")\n}\nSystem(c, \"C\")\nRel(a, b, \"uses\")\nRel(b, c, \"calls\")\n@enduml\n",
              "d.puml", Dialect::plantuml},
         }) {
        model::CanonicalDocument document = read_document(c.text, c.path);
        ASSERT_FALSE(document.views().empty());
        const std::string view_id = document.views().front().id;
        EXPECT_EQ(app::make_adopt_written_order_command(document, "no-such-view", c.dialect, {}), nullptr);
        const model::View in_order = document.views().front();
        ASSERT_EQ(app::adopt_written_order(document, view_id, c.dialect, {}), nullptr) << c.path;
        EXPECT_EQ(document.views().front().element_ids, in_order.element_ids);

        // Stored out of order: the command gives the view the printed
        // order, and reverting it gives the stored order again.
        model::View& view = document.mutable_views().front();
        // b, the boundary's member, moved to the end.
        auto member = std::find(view.element_ids.begin(), view.element_ids.end(), "b");
        ASSERT_NE(member, view.element_ids.end());
        // Moves b to the end and shifts what followed it forward by one, so b, c becomes c, b. The
        // find must have succeeded, because member + 1 is invalid at end().
        std::rotate(member, member + 1, view.element_ids.end());
        const model::View shuffled = view;
        // Printed while the order is still disturbed, so its names give the expected result
        // without using the command.
        const auto written_before = app::write_view_text(document, view_id, c.dialect, {});
        ASSERT_TRUE(written_before.has_value());
        std::unique_ptr<model::command::ICanonicalCommand> command =
            app::adopt_written_order(document, view_id, c.dialect, {});
        ASSERT_NE(command, nullptr) << c.path;
        EXPECT_EQ(command->type_name(), "adopt_written_order");
        // The aliases are the ids here, so the printed keys are the order.
        EXPECT_EQ(document.views().front().element_ids, written_before->name_list) << c.path;
        EXPECT_NE(document.views().front().element_ids, shuffled.element_ids);
        // Once adopted, the order is settled: printing the view again asks for no further change.
        EXPECT_EQ(app::make_adopt_written_order_command(document, view_id, c.dialect, {}), nullptr);
        // The command has already been applied, so it can be reverted without being executed here
        // first.
        command->revert(document);
        EXPECT_EQ(document.views().front().element_ids, shuffled.element_ids);
        EXPECT_EQ(document.views().front().relationship_ids, shuffled.relationship_ids);
    }
}

}  // namespace
