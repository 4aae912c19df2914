/*
 * Tests lists of class members and entity attributes that are stored as JSON text, edited as typed
 * records and written back. Reading yields the typed entries, the stored and canonical JSON, an
 * error text and a flag for changed ids. Writing matches entries to their stored form by id, so
 * ids are repaired on reading and keys the program does not know survive an edit. The caller also
 * names the edited entry and the keys to force.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/structure/stored_collection.hpp"

namespace model {
namespace {

using Members = std::vector<structure::ClassMember>;
using Attributes = std::vector<diagram::erdiag::ErAttribute>;

// Each member is a variant, so the id is read through a visit. The collection must hold members:
// std::get throws if it holds attributes.
std::vector<std::string> member_ids(const StoredCollection& collection) {
    std::vector<std::string> ids;
    for (const auto& member : std::get<Members>(collection.entries)) {
        ids.push_back(std::visit([](const auto& m) { return m.id; }, member));
    }
    return ids;
}

TEST(StoredCollection, ReadErrors) {
    struct Case {
        StoredCollectionKind kind;
        const char* text;
        const char* error;
    };
    // The errors fall into levels: an unknown collection kind, text that is not a plain JSON list,
    // an entry that is not an object, a member kind that is missing or unknown, and a field of the
    // wrong type. A kind of 5 belongs to the last level, while "Raw" is unknown because kinds are
    // case-sensitive. Empty text is valid and means no entries.
    const Case cases[] = {
        {2, "[]", "Unsupported collection"},
        {0, "{}", "The stored list is invalid"},
        {0, "[] x", "The stored list is invalid"},
        {0, "[/*c*/]", "The stored list is invalid"},
        {0, "not json", "The stored list is invalid"},
        {1, "[1]", "The collection contains an invalid record"},
        {0, R"([{"text":"x"}])", "The collection contains an unsupported member"},
        {0, R"([{"kind":"Raw"}])", "The collection contains an unsupported member"},
        {0, R"([{"kind":5}])", "The collection contains invalid field values"},
        {0, R"([{"kind":"raw","id":7}])", "The collection contains invalid field values"},
        {0, R"([{"kind":"raw","text":3}])", "The collection contains invalid field values"},
        {1, R"([{"name":"x","nullable":"yes"}])", "The collection contains invalid field values"},
        {0, R"([{"kind":"raw"},1])", "The collection contains an invalid record"},
        {1, R"([{"text":"x"}])", ""},  // attributes have no kind
        {0, "", ""},
        {0, "[]", ""},
    };
    for (const Case& c : cases) {
        const StoredCollection read = read_stored_collection(c.kind, c.text);
        EXPECT_EQ(read.error, c.error) << c.kind << " " << c.text;
    }
    const StoredCollection empty = read_stored_collection(kStoredMembers, "");
    EXPECT_FALSE(empty.ids_changed);
    EXPECT_TRUE(std::get<Members>(empty.entries).empty());
    // An empty collection is written as empty text, not as "[]".
    EXPECT_EQ(write_stored_collection(empty, "", {}), "");
}

TEST(StoredCollection, IdsAreRepaired) {
    // The missing id becomes m1, the first x stays, and the second x is a duplicate and becomes
    // m2. The repair also reaches the stored and canonical JSON, which must agree with the entries
    // for later matching.
    const StoredCollection read = read_stored_collection(
        kStoredMembers, R"([{"kind":"raw","text":"a"},{"kind":"raw","id":"x"},{"kind":"divider","id":"x"}])");
    ASSERT_EQ(read.error, "");
    EXPECT_TRUE(read.ids_changed);
    EXPECT_EQ(member_ids(read), (std::vector<std::string>{"m1", "x", "m2"}));
    EXPECT_EQ(read.stored[2]["id"], "m2");
    EXPECT_EQ(read.canonical[0]["id"], "m1");

    // New numbers start after the highest one in use anywhere in the list: m7 comes later, yet the
    // first entry already gets m8.
    const StoredCollection numbered = read_stored_collection(
        kStoredMembers, R"([{"kind":"raw","id":""},{"kind":"raw","id":"m7"}])");
    EXPECT_EQ(member_ids(numbered), (std::vector<std::string>{"m8", "m7"}));

    const StoredCollection clean =
        read_stored_collection(kStoredAttributes, R"([{"name":"id","id":"a1"},{"name":"x","id":"a2"}])");
    EXPECT_FALSE(clean.ids_changed);
    const StoredCollection attributes = read_stored_collection(kStoredAttributes, R"([{"name":"id"}])");
    EXPECT_TRUE(attributes.ids_changed);
    EXPECT_EQ(std::get<Attributes>(attributes.entries).at(0).id, "a1");
}

// A stored list whose first entry carries a key the program does not model
// and a spelling of "type" that the writer does not produce.
constexpr const char* kStoredAttributeList =
    R"([{"name":"id","type":"INT","id":"a1","owner":"dba","keys":["PK"]},{"name":"total","type":"money","id":"a2"}])";

TEST(StoredCollection, EditsKeepWhatTheyDidNotTouch) {
    StoredCollection read = read_stored_collection(kStoredAttributes, kStoredAttributeList);
    ASSERT_EQ(read.error, "");
    auto& attributes = std::get<Attributes>(read.entries);
    attributes[0].name = "key";
    attributes[0].type = "int";
    // Here type was changed, so its new value is written, while owner, which the program does not
    // model, is carried over. Keys come out in alphabetical order.
    const std::string written = write_stored_collection(read, "a1", {"name"});
    EXPECT_EQ(written,
              R"([{"id":"a1","keys":["PK"],"name":"key","owner":"dba","type":"int"},)"
              R"({"id":"a2","name":"total","type":"money"}])");

    // An untouched entry keeps its stored form byte for byte; a key that the
    // caller forces is written even when the canonical value did not change.
    StoredCollection again = read_stored_collection(kStoredAttributes, kStoredAttributeList);
    // Only the name changes this time, so type keeps its stored spelling "INT".
    std::get<Attributes>(again.entries)[0].name = "key";
    EXPECT_EQ(write_stored_collection(again, "a1", {"name"}),
              R"([{"id":"a1","keys":["PK"],"name":"key","owner":"dba","type":"INT"},)"
              R"({"id":"a2","name":"total","type":"money"}])");
    // The comment was never set, but forcing its key writes it as an empty text.
    EXPECT_EQ(write_stored_collection(again, "a1", {"name", "comment"}),
              R"([{"comment":"","id":"a1","keys":["PK"],"name":"key","owner":"dba","type":"INT"},)"
              R"({"id":"a2","name":"total","type":"money"}])");

    // A forced key that the edited entry does not have goes, even a stored
    // spelling the reader could not take.
    StoredCollection spelled = read_stored_collection(
        kStoredAttributes, R"([{"name":"id","id":"a1","keys":["PK"],"key_spelling":"pk"},{"name":"x","id":"a2","key_spelling":"fk"}])");
    ASSERT_EQ(spelled.error, "");
    // Clearing the keys leaves an empty list in the text, and the forced key_spelling disappears
    // from a1. Entry a2 keeps its own, because forcing applies only to the entry named in the
    // call.
    std::get<Attributes>(spelled.entries)[0].keys = 0;
    EXPECT_EQ(write_stored_collection(spelled, "a1", {"keys", "key_spelling"}),
              R"([{"id":"a1","keys":[],"name":"id"},{"id":"a2","key_spelling":"fk","name":"x"}])");
}

TEST(StoredCollection, RemovedAddedAndReorderedEntries) {
    StoredCollection read = read_stored_collection(
        kStoredMembers, R"([{"kind":"raw","text":"a","id":"m1","note":"x"},{"kind":"raw","text":"b","id":"m2"}])");
    ASSERT_EQ(read.error, "");
    auto& members = std::get<Members>(read.entries);
    // After the swap the unknown key "note" must follow m1 to its new position, which shows that
    // matching goes by id and not by index.
    std::swap(members[0], members[1]);
    structure::ClassMemberDivider divider;
    divider.text = "--";
    divider.id = "m3";
    members.push_back(divider);
    EXPECT_EQ(write_stored_collection(read, "", {}),
              R"([{"id":"m2","kind":"raw","text":"b"},{"id":"m1","kind":"raw","note":"x","text":"a"},)"
              R"({"id":"m3","kind":"divider","text":"--"}])");
    members.erase(members.begin());
    EXPECT_EQ(write_stored_collection(read, "", {}),
              R"([{"id":"m1","kind":"raw","note":"x","text":"a"},{"id":"m3","kind":"divider","text":"--"}])");
    // Removing the last entries gives empty text, the same form in which an empty list is read.
    members.clear();
    EXPECT_EQ(write_stored_collection(read, "", {}), "");
}

TEST(StoredCollection, AnEntryAddedWithoutIdTakesNothingOfARemovedOne) {
    StoredCollection read = read_stored_collection(
        kStoredMembers, R"([{"kind":"raw","text":"a","id":"m1","note":"x"},{"kind":"raw","text":"b","id":"m2"}])");
    auto& members = std::get<Members>(read.entries);
    // With m2 removed its id is free again, so the writer can hand it out; the new entry must
    // still be written from its own fields alone.
    members.erase(members.begin() + 1);
    structure::ClassMemberRaw added;
    added.text = "c";
    members.push_back(added);  // the writer gives it m2
    members.push_back(members.front());  // a copy of m1 gets m3
    // The original m1 keeps "note", but its copy is written without it: under the new id m3 there
    // is no stored form to carry over.
    EXPECT_EQ(write_stored_collection(read, "", {}),
              R"([{"id":"m1","kind":"raw","note":"x","text":"a"},{"id":"m2","kind":"raw","text":"c"},)"
              R"({"id":"m3","kind":"raw","text":"a"}])");
}

}  // namespace
}  // namespace model
