/*
 * Checks how a changed element key is carried into the places that refer to it: properties of
 * elements, properties of views and drill-down comments. The first tests rewrite single values
 * from a hand-made rename plan. The fixture tests then rename in a whole document, either through
 * the views that list the element or as a batch for one view, and get back a snapshot of the old
 * values. Restoring that snapshot must give the original document again. The last tests cover
 * merging snapshots and recognising the property keys that hold references.
 */
#include "model/fields/reference_keys.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "util/json.hpp"

namespace model {
namespace {

using test_support::element;

// The defaults give a comment anchored to an element, the combination whose drill-down text can be
// rewritten. Other kinds and targets are passed to show that they are left alone.
ViewTrivia comment(std::string owner, std::string text, TriviaKind kind = TriviaKind::comment,
                    TriviaTarget target = TriviaTarget::element) {
    ViewTrivia entry;
    entry.anchor = {target, std::move(owner), ""};
    entry.kind = kind;
    entry.text = std::move(text);
    return entry;
}

// The plan holds the rename twice: from old key to new for property values, and by element id for
// text tied to one element. The pair holds string views, which is fine here because they point at
// literals; views of temporary strings would dangle.
KeyRenamePlan api_to_gateway() {
    KeyRenamePlan plan;
    plan.key_renames.emplace("api", "gateway");
    plan.element_renames.emplace("api-id", std::pair<std::string_view, std::string_view>{"api", "gateway"});
    return plan;
}

TEST(ReferenceValues, RewritesEachForm) {
    constexpr std::array<std::string_view, 2> hint_fields = {"from", "to"};
    constexpr std::array<std::string_view, 1> children = {"children"};
    const ReferenceProperty whole{"note_after", ReferenceForm::whole_value, {}};
    const ReferenceProperty keys{"note_anchors", ReferenceForm::key_array, {}};
    const ReferenceProperty hints{"c4_layout_hints", ReferenceForm::object_array, hint_fields};
    const ReferenceProperty states{"nested_states", ReferenceForm::object_array, children};
    struct Case {
        const ReferenceProperty* property;
        std::string value;
        std::optional<std::string> expected;
    };
    // An empty optional means there is nothing to change, including for text that is not JSON or
    // has the wrong shape. A whole value must match exactly, so "api " stays. A key array is
    // followed into nested arrays but not into objects. In an object array only the listed fields
    // count: "to" changes while "note" keeps "api", and "children" changes while "id" does not. A
    // changed JSON value is written out anew, with sorted keys and no spaces.
    const std::vector<Case> cases = {
        {&whole, "api", "gateway"},
        {&whole, "API", std::nullopt},
        {&whole, "api ", std::nullopt},
        {&keys, R"(["api", ["api", "db"]])", R"(["gateway",["gateway","db"]])"},
        {&keys, R"([{"id":"api"}])", std::nullopt},
        {&keys, "api", std::nullopt},
        {&keys, R"(["db"])", std::nullopt},
        {&hints, R"([ { "to": "api", "from": "db", "note": "api" } ])",
         R"([{"from":"db","note":"api","to":"gateway"}])"},
        {&hints, R"({"from":"api"})", std::nullopt},
        {&hints, R"(["api", {"from": "api"}])", R"(["api",{"from":"gateway"}])"},
        {&states, R"([{"children":["api","x"],"id":"api"}])", R"([{"children":["gateway","x"],"id":"api"}])"},
        {&hints, "[{\"from\":\"api\",\"label\":\"\xC3\xA9\"}]", "[{\"from\":\"gateway\",\"label\":\"\xC3\xA9\"}]"},
        {&hints, "not json", std::nullopt},
    };
    const KeyRenamePlan plan = api_to_gateway();
    for (const Case& c : cases) {
        EXPECT_EQ(rewrite_reference_value(c.value, *c.property, plan), c.expected) << c.value;
    }
}

TEST(ReferenceValues, NewKeyThatIsNotUtf8LeavesJsonValuesAlone) {
    KeyRenamePlan plan;
    // The byte FF cannot occur in UTF-8, and nlohmann's dump throws on such text by default. The
    // value has to be left alone instead of the exception reaching the caller.
    plan.key_renames.emplace("api", "bad\xFF");
    const ReferenceProperty keys{"note_anchors", ReferenceForm::key_array, {}};
    EXPECT_EQ(rewrite_reference_value(R"(["api"])", keys, plan), std::nullopt);
}

// A view "v" listing api-id and other, a view "w" listing api-id and other,
// and a view "u" listing only other.
class KeyRenameTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.add_element(element("api-id", {{"import_name", "api"}}));
        doc.add_element(element("other", {{"note_after", "api"}, {"note_anchors", R"(["api","db"])"},
                                          {"merge_id", "db"}}));
        View v;
        v.id = "v";
        // "missing" names no element, so each rename through this view also has to cope with a
        // listed id that cannot be found.
        v.element_ids = {"api-id", "other", "missing"};
        v.properties.emplace("c4_layout_hints", R"([{"from":"api","to":"db"}])");
        // Only the first two entries qualify when "api-id" is renamed: exact "@drilldown", one
        // space, the key, then a space or tab. The others each break one condition: nothing after
        // the key, a longer key, two spaces, a capital letter, another owner, another kind or
        // another target.
        v.trivia = {comment("api-id", "@drilldown api docs/api.md"), comment("api-id", "@drilldown api\tmore"),
                    comment("api-id", "@drilldown api"), comment("api-id", "@drilldown apiary x"),
                    comment("api-id", "@drilldown  api x"), comment("api-id", "@Drilldown api x"),
                    comment("other", "@drilldown api x"), comment("api-id", "@drilldown api x", TriviaKind::gap),
                    comment("api-id", "@drilldown api x", TriviaKind::comment, TriviaTarget::relation)};
        View w;
        w.id = "w";
        w.element_ids = {"other", "api-id"};
        View u;
        u.id = "u";
        u.element_ids = {"other"};
        // This view names "api" but does not list "api-id", so a rename of that element must not
        // reach it.
        u.properties.emplace("c4_layout_hints", R"([{"from":"api"}])");
        doc.add_view(std::move(v));
        doc.add_view(std::move(w));
        doc.add_view(std::move(u));
        // Copied last, so that it holds the complete starting state to compare with after a
        // restore.
        original = doc;
    }
    // The view must exist, since the lookup result is dereferenced unchecked. Texts come back in
    // stored order, so tests can address them by index.
    std::vector<std::string> texts(const char* view) const {
        std::vector<std::string> out;
        for (const ViewTrivia& e : doc.find_view(view)->trivia) out.push_back(e.text);
        return out;
    }
    CanonicalDocument doc;
    CanonicalDocument original;
};

TEST_F(KeyRenameTest, PropagateRewritesListingViewsAndTheirElementsOnce) {
    // Views "v" and "w" both list "api-id", and "other" is in both, yet its properties must be
    // recorded only once. A second record would hold the already changed value and spoil the
    // restore.
    const ReferenceSnapshot snapshot = propagate_key_rename(doc, "api-id", "api", "gateway");
    EXPECT_EQ(texts("v"), (std::vector<std::string>{
                              "@drilldown gateway docs/api.md", "@drilldown gateway\tmore", "@drilldown api",
                              "@drilldown apiary x", "@drilldown  api x", "@Drilldown api x", "@drilldown api x",
                              "@drilldown api x", "@drilldown api x"}));
    const PropertyMap& other = doc.find_element("other")->properties;
    EXPECT_EQ(find_property(other, "note_after"), "gateway");
    EXPECT_EQ(find_property(other, "note_anchors"), R"(["gateway","db"])");
    EXPECT_EQ(find_property(other, "merge_id"), "db");
    EXPECT_EQ(find_property(doc.find_view("v")->properties, "c4_layout_hints"), R"([{"from":"gateway","to":"db"}])");
    EXPECT_EQ(find_property(doc.find_view("u")->properties, "c4_layout_hints"), R"([{"from":"api"}])");

    // The comparison depends on order as well as content. "merge_id" is absent because its value
    // did not change, and there is no record for "api-id": the element's own import_name is not
    // touched by the propagation.
    EXPECT_EQ(snapshot.element_properties,
              (std::vector<PropertyRestore>{{"other", "note_anchors", R"(["api","db"])"}, {"other", "note_after", "api"}}));
    EXPECT_EQ(snapshot.view_properties,
              (std::vector<PropertyRestore>{{"v", "c4_layout_hints", R"([{"from":"api","to":"db"}])"}}));
    ASSERT_EQ(snapshot.view_trivia.size(), 1u);
    EXPECT_EQ(snapshot.view_trivia[0].view_id, "v");
    // The whole list of entries is saved, not just the two that changed. View "w" has no comments
    // and so gets no record.
    EXPECT_EQ(snapshot.view_trivia[0].entries, original.find_view("v")->trivia);
    EXPECT_TRUE(snapshot.relationship_properties.empty());

    restore_reference_snapshot(doc, snapshot);
    EXPECT_TRUE(doc == original);
    // Restoring sets saved values rather than toggling them, so a second run changes nothing.
    restore_reference_snapshot(doc, snapshot);
    EXPECT_TRUE(doc == original);
}

TEST(KeyRename, PropagateReadsEscapedAndLongerKeys) {
    struct Case {
        const char* key;
        const char* stored;
        const char* renamed;
    };
    const Case cases[] = {
        {"note_anchors", R"(["\u0061pi","db"])", R"(["gateway","db"])"},
        {"note_anchors", R"([["api"]])", R"([["gateway"]])"},
        {"note_anchors", R"(["apiary"])", R"(["apiary"])"},
        {"note_after", "apiary", "apiary"},
        {"parent_alias", "api", "gateway"},
    };
    for (const Case& c : cases) {
        CanonicalDocument doc;
        Element api = element("api-id");
        api.name = "api";
        doc.add_element(std::move(api));
        doc.add_element(element("note", {{c.key, c.stored}}));
        View view;
        view.id = "v";
        view.element_ids = {"api-id", "note"};
        doc.add_view(std::move(view));
        const CanonicalDocument original = doc;

        const ReferenceSnapshot snapshot = propagate_key_rename(doc, "api-id", "api", "gateway");
        EXPECT_EQ(find_property(doc.find_element("note")->properties, c.key), c.renamed) << c.stored;
        restore_reference_snapshot(doc, snapshot);
        EXPECT_TRUE(doc == original) << c.stored;
    }
}

TEST_F(KeyRenameTest, PropagateWithoutARealRenameChangesNothing) {
    // An empty old key, or a new key equal to the old one, is no rename and gives an empty
    // snapshot.
    EXPECT_TRUE(propagate_key_rename(doc, "api-id", "", "gateway").empty());
    EXPECT_TRUE(propagate_key_rename(doc, "api-id", "api", "api").empty());
    EXPECT_TRUE(doc == original);
}

TEST_F(KeyRenameTest, BatchRenamesOneView) {
    // Two elements may map "api" to the same new key without conflict. "unlisted" is not in the
    // view and must be dropped, or "api" would lead to both "gateway" and "elsewhere". The last
    // entry has an empty old key.
    const std::vector<KeyRename> renames = {{"api-id", "api", "gateway"}, {"other", "api", "gateway"},
                                            {"unlisted", "api", "elsewhere"}, {"other", "", "x"}};
    // The call applies the renames to the document as well as returning the old values, as the
    // checks that follow show.
    const ReferenceSnapshot snapshot = capture_view_references(doc, "v", renames.data(), renames.size());
    EXPECT_EQ(find_property(doc.find_element("other")->properties, "note_after"), "gateway");
    EXPECT_EQ(texts("v")[0], "@drilldown gateway docs/api.md");
    // Only the first rename of an element counts for its drill-down comments.
    EXPECT_EQ(texts("v")[6], "@drilldown gateway x");
    EXPECT_EQ(snapshot.view_trivia.size(), 1u);
    EXPECT_TRUE(capture_view_references(doc, "missing", renames.data(), renames.size()).empty());
}

TEST_F(KeyRenameTest, AmbiguousBatchFailsBeforeAnyChange) {
    // The same old key leads to "b" and "c", so a reference to "api" has no single new value. The
    // conflict has to be found before the first write, because a throw leaves the caller without a
    // snapshot to undo from.
    const std::vector<KeyRename> renames = {{"api-id", "api", "b"}, {"other", "api", "c"}};
    try {
        capture_view_references(doc, "v", renames.data(), renames.size());
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The original reference key is ambiguous");
    }
    EXPECT_TRUE(doc == original);
}

TEST_F(KeyRenameTest, RestoreSkipsObjectsThatAreGone) {
    const ReferenceSnapshot snapshot = propagate_key_rename(doc, "api-id", "api", "gateway");
    // The snapshot still holds records for "other". They must be skipped without stopping the
    // restore of the view's values.
    doc.remove_element("other");
    restore_reference_snapshot(doc, snapshot);
    EXPECT_EQ(doc.find_view("v")->trivia, original.find_view("v")->trivia);
    EXPECT_EQ(find_property(doc.find_view("v")->properties, "c4_layout_hints"), R"([{"from":"api","to":"db"}])");
}

TEST(ReferenceSnapshot, MergeKeepsTheEarliestValues) {
    ReferenceSnapshot earlier;
    earlier.element_properties = {{"e1", "note_after", "A"}};
    earlier.view_trivia = {{"v", {}}};
    ReferenceSnapshot later;
    // Records are matched by object id and key, and the first one wins: "A" beats "B" from the
    // later snapshot, and "X" beats "Y" within it. That keeps the values from before the first
    // edit, so undoing a merged series goes back to its start.
    later.element_properties = {{"e1", "note_after", "B"}, {"e1", "merge_id", "X"}, {"e1", "merge_id", "Y"}};
    // The same id and key as above, but view properties are a separate list, so "C" is kept.
    later.view_properties = {{"e1", "note_after", "C"}};
    // An empty list of entries is a real saved state. It is not replaced for "v", and for "w" the
    // first, empty record wins over the second.
    later.view_trivia = {{"v", {comment("x", "t")}}, {"w", {}}, {"w", {comment("y", "t")}}};
    earlier.merge(std::move(later));
    EXPECT_EQ(earlier.element_properties,
              (std::vector<PropertyRestore>{{"e1", "note_after", "A"}, {"e1", "merge_id", "X"}}));
    EXPECT_EQ(earlier.view_properties, (std::vector<PropertyRestore>{{"e1", "note_after", "C"}}));
    ASSERT_EQ(earlier.view_trivia.size(), 2u);
    EXPECT_TRUE(earlier.view_trivia[0].entries.empty());
    EXPECT_EQ(earlier.view_trivia[1], (TriviaRestore{"w", {}}));
    // The merge must leave its source empty, although std::move by itself would not promise that.
    EXPECT_TRUE(later.empty());
}

TEST(ReferencePropertyKeys, ExactlyTheTenKeys) {
    for (const char* key : {"join_id", "merge_id", "note_link", "note_after", "note_anchors", "parent_alias",
                            "boundary_alias", "nested_states", "c4_layout_hints", "class_assoc_bindings"}) {
        EXPECT_TRUE(is_reference_property_key(key)) << key;
    }
    // Near misses: another case, an extra letter, or one changed letter at the same length, so
    // neither a prefix nor a length check is enough.
    for (const char* key : {"", "Join_id", "note_links", "import_name", "c4_instance_of", "class_assoc_Bindings",
                            "note_anchorz"}) {
        EXPECT_FALSE(is_reference_property_key(key)) << key;
    }
}

}  // namespace
}  // namespace model
