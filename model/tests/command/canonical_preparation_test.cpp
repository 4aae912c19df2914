/*
 * Exercises the records that prepare an edit without touching the document, and the later decision
 * whether such a record may still be replayed. Preparation yields a status; a ready record also
 * carries the document id, a command and a preimage, which is the state the edit was based on.
 * preparation_still_applies compares that preimage with a given document, and replay_preparation
 * returns an edited copy, or nothing if the comparison fails. Element and relationship edits keep
 * just the edited record as preimage, while document commands keep the whole text, so they
 * tolerate fewer later changes.
 */
#include "model/command/canonical_preparation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_fixture.hpp"
#include "model/command/document_transition.hpp"
#include "model/command/element_commands.hpp"

namespace model::command {
namespace {

using testing::small_document;

// A value outside the two scopes the tests use, owning_document and shared_model. Preparation has
// to answer it with not_prepared instead of treating it as either one.
constexpr ModelEditScope kNoScope = static_cast<ModelEditScope>(2);

// Changes the document's identity, from "doc" to "doc-renamed", to provoke identity_changed. Its
// revert does nothing, so it suits only tests that never undo it.
class RenameDocument final : public ICanonicalCommand {
public:
    void apply(CanonicalDocument& document) override { document.id += "-renamed"; }
    void revert(CanonicalDocument&) override {}
    std::unique_ptr<ICanonicalCommand> clone() const override { return std::make_unique<RenameDocument>(); }
    std::string label() const override { return "Rename document"; }
    std::string_view type_name() const override { return "rename_document"; }
};

// A record that is not ready carries its scope and status and nothing else: no document id, no
// preimage and no command that could be run by mistake.
void expect_bare(const CanonicalPreparation& record, ModelEditScope scope, PreparationStatus status) {
    EXPECT_EQ(record.scope, scope);
    EXPECT_EQ(record.status, status);
    EXPECT_TRUE(record.document_id.empty());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(record.preimage));
    EXPECT_EQ(record.command, nullptr);
}

TEST(CanonicalPreparation, RecordEditsReportWhyTheyAreNotReady) {
    const CanonicalDocument doc = small_document();
    const ElementEdit rename = [](Element& e) { e.name = "A2"; };
    struct Case {
        const char* name;
        std::function<CanonicalPreparation()> prepare;
        ModelEditScope scope;
        PreparationStatus status;
    };
    // The lambdas capture doc and rename by reference, so both must outlive this table. The first
    // row has a valid element and edit, which leaves the scope as the only reason for its refusal.
    const std::vector<Case> cases = {
        {"unknown scope",
         [&] { return prepare_element_edit_by_id(doc, kNoScope, "a", rename); }, kNoScope,
         PreparationStatus::not_prepared},
        {"no edit function",
         [&] { return prepare_element_edit_by_id(doc, ModelEditScope::owning_document, "a", {}); },
         ModelEditScope::owning_document, PreparationStatus::not_prepared},
        {"no element",
         [&] { return prepare_element_edit(doc, ModelEditScope::shared_model, nullptr, rename); },
         ModelEditScope::shared_model, PreparationStatus::target_missing},
        {"unknown element id",
         [&] { return prepare_element_edit_by_id(doc, ModelEditScope::shared_model, "zz", rename); },
         ModelEditScope::shared_model, PreparationStatus::target_missing},
        {"element id edited",
         [&] {
             // The name changes too, yet the changed id decides the status: an edit may not turn
             // one element into another.
             return prepare_element_edit_by_id(doc, ModelEditScope::shared_model, "a", [](Element& e) {
                 e.id = "a2";
                 e.name = "A2";
             });
         },
         ModelEditScope::shared_model, PreparationStatus::identity_changed},
        {"element edit changing nothing",
         [&] {
             // Element a has no tags in the fixture, so assigning an empty list leaves it equal to
             // its preimage and gives unchanged. What counts is the result, not whether the edit
             // function wrote something.
             return prepare_element_edit_by_id(doc, ModelEditScope::shared_model, "a",
                                               [](Element& e) { e.tags = {}; });
         },
         ModelEditScope::shared_model, PreparationStatus::unchanged},
        {"unknown scope before a missing relationship",
         [&] { return prepare_relationship_edit(doc, kNoScope, "zz", [](Relationship&) {}); }, kNoScope,
         PreparationStatus::not_prepared},
        {"unknown relationship id",
         [&] { return prepare_relationship_edit(doc, ModelEditScope::shared_model, "zz", [](Relationship&) {}); },
         ModelEditScope::shared_model, PreparationStatus::target_missing},
        {"relationship id edited",
         [&] {
             return prepare_relationship_edit(doc, ModelEditScope::shared_model, "r1",
                                              [](Relationship& r) { r.id = "r7"; });
         },
         ModelEditScope::shared_model, PreparationStatus::identity_changed},
        {"relationship edit changing nothing",
         [&] {
             // r1 already carries the label "go", so this assignment changes nothing.
             return prepare_relationship_edit(doc, ModelEditScope::owning_document, "r1",
                                              [](Relationship& r) { r.label = "go"; });
         },
         ModelEditScope::owning_document, PreparationStatus::unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_bare(c.prepare(), c.scope, c.status);
    }
}

TEST(CanonicalPreparation, ReadyElementEditAppliesWhileTheElementIsAsItWas) {
    const CanonicalDocument doc = small_document();
    const CanonicalPreparation record = prepare_element_edit_by_id(
        doc, ModelEditScope::shared_model, "a", [](Element& e) { e.properties["fill"] = "red"; });
    ASSERT_EQ(record.status, PreparationStatus::ready);
    EXPECT_EQ(record.document_id, "doc");
    ASSERT_TRUE(std::holds_alternative<Element>(record.preimage));
    // The preimage is the whole element as it was before the edit, not just the property being
    // set.
    EXPECT_EQ(std::get<Element>(record.preimage), *doc.find_element("a"));
    ASSERT_NE(record.command, nullptr);
    EXPECT_EQ(record.command->type_name(), "update_element");

    EXPECT_TRUE(preparation_still_applies(doc, record));
    const std::optional<CanonicalDocument> replayed = replay_preparation(doc, record);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(find_property(replayed->find_element("a")->properties, "fill"), "red");
    // Replay works on a copy: the result has fill "red", while the source document still has none,
    // which find_property reports as an empty string.
    EXPECT_EQ(find_property(doc.find_element("a")->properties, "fill"), "");

    struct Later {
        const char* name;
        std::function<void(CanonicalDocument&)> change;
        bool applies;
    };
    // The comparison covers the whole element, so a new tag on a blocks the edit even though the
    // edit only sets fill. Changes to element b or to a view's layout do not matter, but a
    // different document id does, even when a itself is equal.
    const std::vector<Later> later = {
        {"another element renamed", [](CanonicalDocument& d) { d.find_mutable_element("b")->name = "B2"; }, true},
        {"a view moved", [](CanonicalDocument& d) { d.find_mutable_view("main")->layout.nodes.clear(); }, true},
        {"a tag the edit leaves alone", [](CanonicalDocument& d) { d.find_mutable_element("a")->tags = {"t"}; },
         false},
        {"another property", [](CanonicalDocument& d) { d.find_mutable_element("a")->properties["x"] = "1"; },
         false},
        {"element gone", [](CanonicalDocument& d) { d.remove_element("a"); }, false},
        {"another document id", [](CanonicalDocument& d) { d.id = "other"; }, false},
    };
    for (const Later& c : later) {
        SCOPED_TRACE(c.name);
        // Starts from a fresh copy for each row, so that one change cannot hide or cause the
        // result of the next.
        CanonicalDocument changed = doc;
        c.change(changed);
        EXPECT_EQ(preparation_still_applies(changed, record), c.applies);
        EXPECT_EQ(replay_preparation(changed, record).has_value(), c.applies);
    }
}

TEST(CanonicalPreparation, ReadyRelationshipEditChecksTheRelationship) {
    const CanonicalDocument doc = small_document();
    const CanonicalPreparation record = prepare_relationship_edit(
        doc, ModelEditScope::owning_document, "r1", [](Relationship& r) { r.label = "went"; });
    ASSERT_EQ(record.status, PreparationStatus::ready);
    ASSERT_TRUE(std::holds_alternative<Relationship>(record.preimage));
    EXPECT_EQ(record.command->type_name(), "update_relationship");
    const std::optional<CanonicalDocument> replayed = replay_preparation(doc, record);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->find_relationship("r1")->label, "went");

    CanonicalDocument changed = doc;
    // The edit sets only the label, but a new property on r1 is enough to make the record stale; a
    // new label on r2, tested below, is not.
    changed.find_mutable_relationship("r1")->properties["style"] = "dashed";
    EXPECT_FALSE(preparation_still_applies(changed, record));
    changed = doc;
    changed.find_mutable_relationship("r2")->label = "other";
    EXPECT_TRUE(preparation_still_applies(changed, record));
}

TEST(CanonicalPreparation, DocumentCommandsAreTakenOverOnlyWhenReady) {
    const CanonicalDocument doc = small_document();
    {
        // A null command is answered with not_prepared rather than being dereferenced.
        std::unique_ptr<ICanonicalCommand> none;
        expect_bare(prepare_document_command(doc, ModelEditScope::owning_document, none),
                    ModelEditScope::owning_document, PreparationStatus::not_prepared);
    }
    struct Case {
        const char* name;
        ModelEditScope scope;
        std::function<std::unique_ptr<ICanonicalCommand>()> make;
        PreparationStatus status;
    };
    // The last row goes from doc to an equal doc, so the command is valid but has no effect. The
    // first row uses the same renaming command as the second, so not_prepared there shows that the
    // scope is judged before the identity.
    const std::vector<Case> cases = {
        {"unknown scope", kNoScope, [] { return std::make_unique<RenameDocument>(); },
         PreparationStatus::not_prepared},
        {"document id changed", ModelEditScope::owning_document, [] { return std::make_unique<RenameDocument>(); },
         PreparationStatus::identity_changed},
        {"nothing changes", ModelEditScope::owning_document,
         [&] { return std::make_unique<DocumentTransitionCommand>(doc, doc, "Edit groups", "edit_view_groups"); },
         PreparationStatus::unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ICanonicalCommand> command = c.make();
        // Keeps the raw address to show that after a refusal the caller still holds the very same
        // command, neither moved away nor replaced.
        const ICanonicalCommand* given = command.get();
        expect_bare(prepare_document_command(doc, c.scope, command), c.scope, c.status);
        EXPECT_EQ(command.get(), given);
    }
}

TEST(CanonicalPreparation, ReadyDocumentCommandChecksTheWholeText) {
    // Two views: the text covers each of them.
    const CanonicalDocument doc = small_document();
    Element renamed = *doc.find_element("c");
    renamed.name = "Gamma 2";
    std::unique_ptr<ICanonicalCommand> command =
        std::make_unique<UpdateElementCommand>("c", *doc.find_element("c"), renamed);
    // Taken before the call, because a ready result moves the command into the record and leaves
    // the caller's pointer null. The address then proves that the record holds this object and not
    // a clone.
    const ICanonicalCommand* given = command.get();
    const CanonicalPreparation record = prepare_document_command(doc, ModelEditScope::owning_document, command);
    ASSERT_EQ(record.status, PreparationStatus::ready);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(record.command.get(), given);
    EXPECT_EQ(record.document_id, "doc");
    ASSERT_TRUE(std::holds_alternative<std::string>(record.preimage));
    // The preimage is the text of each view in turn, so an edit visible only in view side is
    // noticed as well.
    EXPECT_EQ(std::get<std::string>(record.preimage), testing::yaml_of(doc));

    const std::optional<CanonicalDocument> replayed = replay_preparation(doc, record);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->find_element("c")->name, "Gamma 2");
    // Replaying leaves the record able to replay again.
    EXPECT_TRUE(replay_preparation(doc, record));

    // None of these touches element c, which the command updates, yet each one makes the record
    // stale. An element edit would survive such changes elsewhere; a document command does not,
    // because any difference in the text counts.
    const std::vector<std::function<void(CanonicalDocument&)>> changes = {
        [](CanonicalDocument& d) { d.title = "Other"; },
        [](CanonicalDocument& d) { d.find_mutable_view("side")->properties["direction"] = "LR"; },
        [](CanonicalDocument& d) { d.find_mutable_element("a")->description = "d"; },
    };
    for (const auto& change : changes) {
        CanonicalDocument changed = doc;
        change(changed);
        EXPECT_FALSE(preparation_still_applies(changed, record));
        EXPECT_FALSE(replay_preparation(changed, record));
    }
}

TEST(CanonicalPreparation, OnlyReadyRecordsApply) {
    const CanonicalDocument doc = small_document();
    CanonicalPreparation record = prepare_element_edit_by_id(doc, ModelEditScope::shared_model, "a",
                                                             [](Element& e) { e.name = "A2"; });
    ASSERT_TRUE(preparation_still_applies(doc, record));
    record.status = PreparationStatus::unchanged;
    EXPECT_FALSE(preparation_still_applies(doc, record));
    // Ready again, so that the missing preimage is the only thing left to refuse the record.
    // Status and preimage are both required.
    record.status = PreparationStatus::ready;
    record.reset_preimage();
    EXPECT_FALSE(preparation_still_applies(doc, record));
    // A default-constructed record is not replayable either, so a caller who passes one on gets an
    // empty result.
    EXPECT_FALSE(replay_preparation(doc, CanonicalPreparation{}));
}

}  // namespace
}  // namespace model::command
