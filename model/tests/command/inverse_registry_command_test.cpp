/*
 * Checks the command that turns another one around, so that its apply runs the other's revert and
 * its revert the other's apply. One test uses a real element update. The rest use a small command
 * that writes each call into the document's title, which makes the order of calls and the instance
 * that received them readable. They check which answers are passed on, nested inverses, and that
 * each copy works on its own forward command.
 */
#include "model/command/inverse_registry_command.hpp"

#include <gtest/gtest.h>

#include <string>

#include "command_fixture.hpp"
#include "model/command/element_commands.hpp"

namespace model::command {
namespace {

using testing::small_document;

// Writes each call into the document's title with the count of this
// instance, so copies that share state show up.
class TracingCommand final : public ICanonicalCommand {
public:
    TracingCommand(std::string label, LayoutImpact impact) : label_(std::move(label)), impact_(impact) {}

    // The counter belongs to the instance, so apply and then revert on one object turn an empty
    // title into "+1-1", while a second object starts again at 1.
    void apply(CanonicalDocument& document) override { document.title += "+" + std::to_string(++applies_); }
    void revert(CanonicalDocument& document) override { document.title += "-" + std::to_string(++reverts_); }
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<TracingCommand>(*this); }
    std::string label() const override { return label_; }
    std::string_view type_name() const override { return "tracing"; }
    LayoutImpact layout_impact() const override { return impact_; }
    IdSet affected_ids() const override { return {"a", "b"}; }
    // Not empty on purpose: the inverse is expected to report no removed ids, so passing this
    // answer on would fail the test.
    IdSet removed_ids() const override { return {"gone"}; }

private:
    std::string label_;
    LayoutImpact impact_;
    int applies_ = 0;
    int reverts_ = 0;
};

TEST(InverseRegistryCommand, SwapsTheDirectionsOfItsForwardCommand) {
    CanonicalDocument doc = small_document();
    Element renamed = *doc.find_element("a");
    renamed.name = "A2";
    UpdateElementCommand forward("a", *doc.find_element("a"), renamed);
    // The inverse is meant for a document in which the forward command has already run, so that
    // has to happen first.
    forward.apply(doc);
    const auto inverse = make_inverse_registry_command(forward);
    testing::expect_undoes_exactly(doc, *inverse);
    // The helper leaves the inverse applied, which is the state before the rename.
    EXPECT_EQ(doc.find_element("a")->name, "Alpha");
    inverse->revert(doc);
    EXPECT_EQ(doc.find_element("a")->name, "A2");
    EXPECT_EQ(inverse->label(), "Undo Update element 'Alpha'");
    EXPECT_EQ(inverse->type_name(), "inverse_registry_edit");
    EXPECT_EQ(forward.label(), "Update element 'Alpha'");
}

TEST(InverseRegistryCommand, AnswersFromItsForwardCommandOrTheDefaults) {
    for (const LayoutImpact impact : {LayoutImpact::Structural, LayoutImpact::Fields, LayoutImpact::Geometry}) {
        const TracingCommand forward("", impact);
        const auto inverse = make_inverse_registry_command(forward);
        EXPECT_EQ(inverse->label(), "Undo ");
        EXPECT_EQ(inverse->layout_impact(), impact);
        EXPECT_EQ(inverse->requires_full_relayout(), impact == LayoutImpact::Structural);
        EXPECT_EQ(inverse->affected_ids(), (IdSet{"a", "b"}));
        EXPECT_TRUE(inverse->removed_ids().empty());
        EXPECT_TRUE(inverse->edits_model());
        EXPECT_FALSE(inverse->can_merge(*inverse));
        std::unique_ptr<ICanonicalCommand> child = forward.clone();
        EXPECT_FALSE(inverse->append(child));
        // A refused child has to stay with the caller, so the pointer must not have been emptied.
        EXPECT_NE(child, nullptr);
    }
}

TEST(InverseRegistryCommand, InverseOfAnInverseRunsTheInnermostCommand) {
    const TracingCommand forward("Edit shared model", LayoutImpact::Structural);
    // The inner inverse is a temporary that is gone after this statement, so the outer one needs a
    // copy of its own.
    const auto twice = make_inverse_registry_command(*make_inverse_registry_command(forward));
    EXPECT_EQ(twice->label(), "Undo Undo Edit shared model");
    EXPECT_EQ(twice->type_name(), "inverse_registry_edit");
    CanonicalDocument doc = small_document();
    doc.title.clear();
    twice->apply(doc);
    twice->revert(doc);
    // Two reversals cancel out: apply reaches the forward command as apply. A single inverse would
    // have written "-1+1".
    EXPECT_EQ(doc.title, "+1-1");
}

TEST(InverseRegistryCommand, ClonesOwnTheirForwardCopy) {
    TracingCommand forward("Edit", LayoutImpact::Fields);
    CanonicalDocument doc = small_document();
    doc.title.clear();
    const auto inverse = make_inverse_registry_command(forward);
    {
        const auto copy = inverse->clone();
        copy->apply(doc);
        copy->apply(doc);
        EXPECT_EQ(copy->label(), "Undo Edit");
    }
    // The copy's calls counted on its own forward command.
    inverse->apply(doc);
    // The copy wrote "-1-2" and the original inverse then started at "-1". A shared forward
    // command would have gone on to "-3".
    EXPECT_EQ(doc.title, "-1-2-1");
    // The command the inverse was made from is neither changed nor kept.
    forward.apply(doc);
    EXPECT_EQ(doc.title, "-1-2-1+1");
}

}  // namespace
}  // namespace model::command
