/*
 * Checks how member lists, kept as JSON text in an element's properties, are read, compared and
 * given lasting ids. A fresh reading numbers its members anew, so reconciling matches them to the
 * existing element's members and writes the old ids into the fresh lists. The keys tested first
 * are the means of comparison: full content without the id, then a signature with or without
 * parameters. The returned map leads from the id a fresh member was read with to the id it ends up
 * with, and one map covers both members and attributes.
 */
#include "app/edits/merge_members.hpp"

#include <gtest/gtest.h>

#include "model/ulid.hpp"

namespace app {
namespace {

using nlohmann::json;

// An empty argument leaves the property out altogether, which is how the tests express an element
// without that list.
model::Element with_lists(std::string members, std::string attributes = {}) {
    model::Element element;
    element.id = "c";
    if (!members.empty()) element.properties["members"] = std::move(members);
    if (!attributes.empty()) element.properties["attributes"] = std::move(attributes);
    return element;
}

// Throws when the text is not valid JSON or a member has no id, so a list written back without ids
// fails the test rather than comparing short.
std::vector<std::string> ids_of(const model::Element& element, std::string_view key) {
    std::vector<std::string> ids;
    const json list = json::parse(std::string(model::find_property(element.properties, key)));
    for (const json& member : list) ids.push_back(member.at("id").get<std::string>());
    return ids;
}

// A fixed seed and a zero clock keep runs repeatable. The tests that use this helper expect ids
// built from names, which depend on neither.
MemberIdMap reconcile(const model::Element& existing, model::Element& fresh) {
    std::mt19937 random(7);
    return reconcile_member_ids(existing, fresh, 0, random);
}

TEST(MemberList, ReadsOnlyArraysOfObjectsWithTextIds) {
    struct Case {
        const char* text;
        // No value means that the whole list is refused; one bad member is enough. Empty text is
        // not an error but an empty list.
        std::optional<std::vector<std::string>> ids;
    };
    // In the second case the first "m2" keeps its id, while the member without one, the repeated
    // "m2" and the empty id take the next free numbers: m3, m4, m5. The free m1 is not handed out.
    // Wrong types, trailing text and invalid UTF-8 each refuse the list.
    const Case cases[] = {
        {"", std::vector<std::string>{}},
        {R"([{"id":"m2"},{},{"id":"m2"},{"id":""}])", std::vector<std::string>{"m2", "m3", "m4", "m5"}},
        {R"({"id":"m1"})", std::nullopt},
        {R"([{"id":"m1"}, 1])", std::nullopt},
        {R"([{"id":7}])", std::nullopt},
        {R"([{"id":"m1"}] x)", std::nullopt},
        {"[{\"name\":\"\xff\"}]", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument is the prefix for the ids that are filled in.
        const std::optional<json> list = parse_member_list(c.text, "m");
        ASSERT_EQ(list.has_value(), c.ids.has_value());
        // The assertion above has already shown that both sides are empty here; beyond this point
        // both can be dereferenced.
        if (!list) continue;
        std::vector<std::string> ids;
        for (const json& member : *list) ids.push_back(member.at("id").get<std::string>());
        EXPECT_EQ(ids, *c.ids);
    }
}

TEST(MemberKeys, ContentKeyDropsTheIdAndARedundantSpelling) {
    // A key_spelling says something only when it differs from keys. Equal to keys, or empty, it is
    // dropped, so those members compare equal to one without it; "pk" against "PK" stays and tells
    // them apart. JSON objects are held sorted by key, so the order in which fields are given does
    // not matter.
    const json plain = {{"id", "a1"}, {"name", "x"}, {"keys", json::array({"PK"})}};
    const json spelled = {{"id", "a9"}, {"name", "x"}, {"keys", json::array({"PK"})},
                          {"key_spelling", json::array({"PK"})}};
    const json other_spelling = {{"name", "x"}, {"keys", json::array({"PK"})}, {"key_spelling", json::array({"pk"})}};
    const json empty_spelling = {{"name", "x"}, {"keys", json::array({"PK"})}, {"key_spelling", json::array()}};
    EXPECT_EQ(member_content_key(plain), R"({"keys":["PK"],"name":"x"})");
    EXPECT_EQ(member_content_key(spelled), member_content_key(plain));
    EXPECT_EQ(member_content_key(empty_spelling), member_content_key(plain));
    EXPECT_NE(member_content_key(other_spelling), member_content_key(plain));

    // The signature is a JSON array of kind, name and is_method, with params added when the second
    // argument is true. Missing fields become null, except the name: without a text name the
    // signature is empty, meaning that there is nothing to match on.
    const json method = {{"kind", "op"}, {"name", "f"}, {"is_method", true}, {"params", "int"}};
    EXPECT_EQ(member_signature(method, false), R"(["op","f",true])");
    EXPECT_EQ(member_signature(method, true), R"(["op","f",true,"int"])");
    EXPECT_EQ(member_signature(json{{"name", "x"}}, true), R"([null,"x",null,null])");
    EXPECT_EQ(member_signature(json{{"kind", "op"}}, true), "");
    EXPECT_EQ(member_signature(json{{"name", nullptr}}, false), "");
}

// Values built in memory can hold bytes no parse lets through; the keys
// are still written, with the bad bytes replaced.
TEST(MemberKeys, InvalidUtf8IsReplacedNotThrown) {
    // JSON output throws on invalid UTF-8 unless told to replace it. The two stray bytes in the
    // name become two replacement characters, and the cut-off sequence after "f" becomes one.
    const json member = {{"id", "m1"}, {"name", "\xff\xfe"}, {"kind", "f\xc3"}};
    std::string content;
    std::string signature;
    EXPECT_NO_THROW(content = member_content_key(member));
    EXPECT_NO_THROW(signature = member_signature(member, true));
    EXPECT_EQ(content, "{\"kind\":\"f\xEF\xBF\xBD\",\"name\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_EQ(signature, "[\"f\xEF\xBF\xBD\",\"\xEF\xBF\xBD\xEF\xBF\xBD\",null,null]");
}

struct ReconcileCase {
    // Also the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    const char* existing;
    const char* fresh;
    std::vector<std::string> ids;  // of the fresh members, in order
};

class ReconcileMembers : public ::testing::TestWithParam<ReconcileCase> {};

TEST_P(ReconcileMembers, KeepsTheIdsOfContinuedMembers) {
    const ReconcileCase& c = GetParam();
    const model::Element existing = with_lists(c.existing);
    model::Element fresh = with_lists(c.fresh);
    const MemberIdMap map = reconcile(existing, fresh);
    EXPECT_EQ(ids_of(fresh, "members"), c.ids);
    // Holds because the map has an entry for each fresh member, including those whose id did not
    // change and those that were only numbered while being read.
    EXPECT_EQ(map.size(), c.ids.size());
}

// Equal content matches first, then the signature, so a changed type or parameter list keeps its
// id. A lone leftover between matched neighbours counts as renamed ("b" to "bee" keeps m2); two
// leftovers are ambiguous and get new ids, as do two overloads that both changed. New ids come
// from the name and avoid ids in both lists, ignoring case: for "x", m-x clashes with M-X and
// m-x-2 is in the fresh list, so it becomes m-x-3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReconcileMembers,
    ::testing::Values(
        ReconcileCase{"swapped_order",
                      R"([{"id":"m1","name":"a"},{"id":"m2","name":"b"}])",
                      R"([{"id":"m1","name":"b"},{"id":"m2","name":"a"}])",
                      {"m2", "m1"}},
        ReconcileCase{"identical_content_pairs_in_order",
                      R"([{"id":"m1","name":"a"},{"id":"m2","name":"a"}])",
                      R"([{"name":"a"},{"name":"a"}])",
                      {"m1", "m2"}},
        ReconcileCase{"type_changed",
                      R"([{"id":"m1","name":"a","type":"int"},{"id":"m2","name":"b"}])",
                      R"([{"name":"b"},{"name":"a","type":"long"}])",
                      {"m2", "m1"}},
        ReconcileCase{"method_parameters_changed",
                      R"([{"id":"m1","name":"f","is_method":true,"params":"int"},{"id":"m2","name":"g"}])",
                      R"([{"name":"g"},{"name":"f","is_method":true,"params":"long"}])",
                      {"m2", "m1"}},
        ReconcileCase{"renamed_between_unchanged_neighbours",
                      R"([{"id":"m1","name":"a"},{"id":"m2","name":"b"},{"id":"m3","name":"c"}])",
                      R"([{"name":"a"},{"name":"bee"},{"name":"c"}])",
                      {"m1", "m2", "m3"}},
        ReconcileCase{"two_neighbours_renamed",
                      R"([{"id":"m1","name":"a"},{"id":"m2","name":"b"},{"id":"m3","name":"c"},{"id":"m4","name":"d"}])",
                      R"([{"name":"a"},{"name":"x"},{"name":"y"},{"name":"d"}])",
                      {"m1", "m-x", "m-y", "m4"}},
        ReconcileCase{"overloads_both_changed",
                      R"([{"id":"m1","name":"f","is_method":true,"params":"int"},)"
                      R"({"id":"m2","name":"f","is_method":true,"params":"bool"}])",
                      R"([{"name":"f","is_method":true,"params":"long"},{"name":"f","is_method":true,"params":"char"}])",
                      {"m-f", "m-f-2"}},
        ReconcileCase{"fresh_id_of_an_unmatched_member",
                      R"([{"id":"m1","name":"a"},{"id":"m-z","name":"b"}])",
                      R"([{"id":"m-z","name":"z"},{"id":"m7","name":"q"}])",
                      {"m-z-2", "m-q"}},
        ReconcileCase{"a_new_id_avoids_both_lists_ignoring_case",
                      R"([{"id":"M-X","name":"k"}])",
                      R"([{"name":"k"},{"id":"m-x-2","name":"y"},{"name":"x"}])",
                      {"M-X", "m-y", "m-x-3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Members without a name have nothing to build an id from, so they get the list's prefix followed
// by a ULID. Named ones still get a name-based id, here "a-new".
TEST(ReconcileMembers, UnnamedMembersTakeAUlidFromTheInjectedClockAndEngine) {
    const model::Element existing = with_lists(R"([{"id":"m1","name":"a"}])", R"([{"id":"a1","name":"k"}])");
    model::Element fresh = with_lists(R"([{"name":"a"},{"kind":"sep"},{"kind":"sep2"}])",
                                      R"([{"name":"k"},{"name":"new"},{"type":"int"}])");
    std::mt19937 random(42);
    const std::uint64_t clock = 1700000000000;
    reconcile_member_ids(existing, fresh, clock, random);

    // A second engine with the same seed replays the draws. They must come in the same order,
    // members before attributes, with nothing drawn for the named members; an extra draw anywhere
    // would shift the later ids.
    std::mt19937 expected_random(42);
    const std::string first = model::generate_ulid(static_cast<std::int64_t>(clock), expected_random);
    const std::string second = model::generate_ulid(static_cast<std::int64_t>(clock), expected_random);
    const std::string third = model::generate_ulid(static_cast<std::int64_t>(clock), expected_random);
    EXPECT_EQ(ids_of(fresh, "members"), (std::vector<std::string>{"m1", "m" + first, "m" + second}));
    EXPECT_EQ(ids_of(fresh, "attributes"), (std::vector<std::string>{"a1", "a-new", "a" + third}));
    // The first ten characters of a ULID encode the time, which is the same for both; only the
    // random part tells them apart.
    EXPECT_EQ(first.substr(0, 10), second.substr(0, 10));
    EXPECT_NE(first, second);
}

TEST(ReconcileMembers, ListsThatDoNotReadAreLeftAlone) {
    struct Case {
        const char* what;
        const char* existing;
        const char* fresh;
    };
    // If either side cannot be read, or the fresh list is empty, that list is skipped. The space
    // in "[ ]" shows that the text is not even rewritten, since compact output would drop it.
    const Case cases[] = {
        {"existing object", R"({"id":"m1"})", R"([{"name":"a"}])"},
        {"existing number", R"([{"id":"m1"},3])", R"([{"name":"a"}])"},
        {"fresh not json", R"([{"id":"m1"}])", "[{"},
        {"fresh empty", R"([{"id":"m1"}])", "[ ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const model::Element existing = with_lists(c.existing, R"([{"id":"a1","name":"k"}])");
        model::Element fresh = with_lists(c.fresh, R"([{"id":"a5", "name":"k"}])");
        const MemberIdMap map = reconcile(existing, fresh);
        EXPECT_EQ(model::find_property(fresh.properties, "members"), c.fresh);
        // The other list is still reconciled.
        EXPECT_EQ(model::find_property(fresh.properties, "attributes"), R"([{"id":"a1","name":"k"}])");
        // Only the attribute appears: a skipped list adds nothing to the map.
        EXPECT_EQ(map, (MemberIdMap{{"a5", "a1"}}));
    }
}

TEST(ReconcileMembers, AnExistingElementWithoutAListGivesEveryMemberANewIdAndCompactText) {
    const model::Element existing = with_lists("");
    // The id m1 in the text is only a reading's numbering, so it is not kept when there is no
    // existing member to continue. The second member has no id and is read as m2, which is why m2
    // appears in the map.
    model::Element fresh = with_lists("[\n  { \"name\": \"x\", \"id\": \"m1\" },\n  { \"name\": \"y\" }\n]");
    const MemberIdMap map = reconcile(existing, fresh);
    EXPECT_EQ(model::find_property(fresh.properties, "members"), R"([{"id":"m-x","name":"x"},{"id":"m-y","name":"y"}])");
    EXPECT_EQ(map, (MemberIdMap{{"m1", "m-x"}, {"m2", "m-y"}}));
}

// Re-reading an unchanged class gives the text the element holds.
TEST(ReconcileMembers, AnUnchangedTextIsKeptAsItIs) {
    const char* text = R"([{"name":"a"}, {"name":"b"}])";
    const model::Element existing = with_lists(text);
    model::Element fresh = with_lists(text);
    // Equal texts are left alone before any ids are handed out: the map is empty, the space stays
    // and the members still have no ids.
    EXPECT_TRUE(reconcile(existing, fresh).empty());
    EXPECT_EQ(model::find_property(fresh.properties, "members"), text);
}

TEST(ReconcileMembers, OneMapServesBothListsAndTheFirstEntryStays) {
    const model::Element existing = with_lists(R"([{"id":"x1","name":"a"}])", R"([{"id":"x9","name":"b"}])");
    // The space after "x1" makes the members text differ from the existing one. With equal texts
    // that list would add no entry, and x1 would map to x9 instead.
    model::Element fresh = with_lists(R"([{"id":"x1", "name":"a"}])", R"([{"id":"x1","name":"b"}])");
    const MemberIdMap map = reconcile(existing, fresh);
    EXPECT_EQ(ids_of(fresh, "attributes"), (std::vector<std::string>{"x9"}));
    // The attribute really did change from x1 to x9, as checked above, but x1 was already entered
    // by the members list and an entry is not overwritten.
    EXPECT_EQ(map, (MemberIdMap{{"x1", "x1"}}));
}

}  // namespace
}  // namespace app
