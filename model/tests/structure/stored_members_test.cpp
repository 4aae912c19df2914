/*
 * Pins down the JSON text in which class members are stored and how far its reader tolerates
 * damage. The tests build members or hand-written JSON, pass them through write_stored_members and
 * parse_stored_members, and compare exact text, the number of entries kept or the notes handed
 * back. Writing and then parsing gives equal members, except that empty or repeated ids are
 * replaced and invalid UTF-8 is substituted. The last test covers the visibility words that appear
 * in the stored form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/structure/stored_members.hpp"

namespace {

using Members = std::vector<structure::ClassMember>;

// Gives one member of each kind. The ids are set and distinct, so none has to be replaced and the
// written text is predictable.
Members example_members() {
    structure::ClassMemberStructured size;
    size.visibility = structure::MemberVisibility::Private;
    size.name = "size";
    size.params = "index";
    size.is_method = true;
    size.type = "int";
    size.type_position = structure::TypePosition::After;
    size.id = "m1";
    structure::ClassMemberRaw clear;
    clear.text = "clear()";
    clear.is_method = true;
    clear.id = "m2";
    structure::ClassMemberDivider divider;
    divider.text = "Operations";
    divider.id = "m3";
    return {size, clear, divider};
}

TEST(StoredMembers, WritesTheDocumentedForm) {
    EXPECT_EQ(model::write_stored_members({}), "[]");
    // The comparison is on exact text, so key order counts: within each object the keys come out
    // alphabetically. is_abstract and is_static are written as false although the members leave
    // them unset, while the unset leading_type and trailing_text do not appear. The last piece
    // needs the raw string delimiter j, because the text clear() followed by a quote would end a
    // plain raw string.
    EXPECT_EQ(model::write_stored_members(example_members()),
              R"([{"id":"m1","is_abstract":false,"is_method":true,"is_static":false,"kind":"structured",)"
              R"("name":"size","params":"index","type":"int","type_position":"after","visibility":"Private"},)"
              R"j({"id":"m2","is_method":true,"kind":"raw","text":"clear()"},{"id":"m3","kind":"divider","text":"Operations"}])j");
}

TEST(StoredMembers, RoundTripsEveryField) {
    structure::ClassMemberStructured s;
    s.visibility = structure::MemberVisibility::Package;
    s.type = "T";
    s.leading_type = "L";
    s.name = "n";
    s.params = "p";
    s.is_method = true;
    s.type_position = structure::TypePosition::Both;
    // False is the telling value here, because an absent parameter_list reads as true.
    s.parameter_list = false;
    s.trailing_text = " tail";
    s.is_static = true;
    s.is_abstract = true;
    s.classifier_kind = structure::ClassifierKind::Method;
    s.ie = {true, "PK"};
    s.id = "x";
    structure::ClassMemberRaw raw;
    // These two bytes are valid UTF-8 for one accented letter and must come back unchanged.
    raw.text = "\xC3\xA9";
    raw.ie.stereotype = "FK";
    raw.id = "y";
    const Members members = {s, raw};
    EXPECT_EQ(model::parse_stored_members(model::write_stored_members(members)), members);
}

TEST(StoredMembers, MakesIdsUnique) {
    structure::ClassMemberDivider a, b, c;
    b.id = "m1";
    c.id = "m1";
    const Members read = model::parse_stored_members(model::write_stored_members({a, b, c}));
    ASSERT_EQ(read.size(), 3u);
    // Ids in use are reserved before new ones are given out. The first entry has no id and gets
    // m2, since m1 belongs to the second. The first holder of m1 keeps it and the repeat becomes
    // m3.
    EXPECT_EQ(std::get<2>(read[0]).id, "m2");
    EXPECT_EQ(std::get<2>(read[1]).id, "m1");
    EXPECT_EQ(std::get<2>(read[2]).id, "m3");

    // Here the number follows the prefix and a hyphen, and new ids do not follow position: the
    // repeated k becomes m-1 and the empty first id m-2.
    std::vector<std::string> ids = {"", "m-3", "k", "k"};
    model::uniquify_member_ids(ids, "m");
    EXPECT_EQ(ids, (std::vector<std::string>{"m-2", "m-3", "k", "m-1"}));
}

struct ReadCase {
    const char* text;
    std::size_t count;
};

TEST(StoredMembers, ReadingStopsAtTheFirstBadElement) {
    const std::string a = R"({"kind":"divider","text":"a","id":"1"})";
    const std::string b = R"({"kind":"raw","text":"b","id":"2"})";
    // Three kinds of damage are told apart. Text that is not wholly a JSON list yields nothing, so
    // a trailing x costs both good entries. An unknown kind is skipped and reading goes on, giving
    // 2. An entry that is no object, or a field of the wrong JSON type, ends the read: a, 5, b
    // gives 1. Types are strict, so "true" and 1 are no booleans and null is no name.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"[]", 0},
        {"null", 0},
        {"{}", 0},
        {"not json", 0},
        {"[" + a + ",5," + b + "]", 1},
        {"[" + a + R"(,{"kind":"note"},)" + b + "]", 2},
        {"[" + a + R"(,{"kind":"structured","is_static":"true"},)" + b + "]", 1},
        {"[" + a + R"(,{"kind":"structured","name":null},)" + b + "]", 1},
        {"[" + a + R"(,{"kind":"raw","ie_mandatory":1},)" + b + "]", 1},
        {"[" + a + "," + b + "] x", 0},
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(model::parse_stored_members(text).size(), count) << text;
    }
    // A visibility word that is not recognised falls back to None and does not end the read.
    const Members read = model::parse_stored_members(R"([{"kind":"structured","visibility":"public"}])");
    ASSERT_EQ(read.size(), 1u);
    const auto& s = std::get<structure::ClassMemberStructured>(read[0]);
    EXPECT_EQ(s.visibility, structure::MemberVisibility::None);
    EXPECT_TRUE(s.parameter_list);
}

TEST(StoredMembers, WhatIsNotReadIsNoted) {
    const std::string a = R"({"kind":"divider","text":"a","id":"1"})";
    const std::string b = R"({"kind":"raw","text":"b","id":"2"})";
    struct Case {
        std::string text;
        std::size_t kept;
        std::string note;  // empty: none
    };
    // Empty text and null mean no members and leave no note, while {} does. Entries are counted
    // from 1 and the total includes those not reached, so the 5 is entry 2 of 3.
    const Case cases[] = {
        {"", 0, ""},
        {"null", 0, ""},
        {"[" + a + "," + b + "]", 2, ""},
        {"{}", 0, "members: the stored text is not a JSON list; nothing is read"},
        {"[" + a + "," + b + "] x", 0, "members: the stored text is not a JSON list; nothing is read"},
        {"[" + a + ",5," + b + "]", 1,
         "members: reading stopped at entry 2 of 3 (not an object); the entry before it is kept"},
        {"[" + a + R"(,{"kind":"note"},)" + b + "]", 2, "members: entry 2 of 3 has no known kind and is skipped"},
        {"[" + a + "," + b + R"(,{"kind":"structured","is_static":"true"}])", 2,
         "members: reading stopped at entry 3 of 3 (type must be boolean, but is string); "
         "the 2 entries before it are kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> notes;
        EXPECT_EQ(model::parse_stored_members(c.text, &notes).size(), c.kept);
        // The whole list is compared, so a second note for the same text would fail too.
        EXPECT_EQ(notes, c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
    }
}

TEST(StoredMembers, InvalidUtf8IsReplaced) {
    structure::ClassMemberRaw raw;
    // The byte FF cannot occur in UTF-8. Writing must not throw over it but put U+FFFD, the bytes
    // EF BF BD, in its place.
    raw.text = "\xFF";
    std::string text;
    ASSERT_NO_THROW(text = model::write_stored_members({raw}));
    EXPECT_EQ(std::get<structure::ClassMemberRaw>(model::parse_stored_members(text).at(0)).text, "\xEF\xBF\xBD");
}

TEST(VisibilityWords, ExactNames) {
    EXPECT_EQ(diagram::classdiag::visibility_name(structure::MemberVisibility::Protected), "Protected");
    // The cast makes a value without a name, which gives an empty word. Reading an empty word
    // gives None.
    EXPECT_EQ(diagram::classdiag::visibility_name(static_cast<structure::MemberVisibility>(9)), "");
    EXPECT_EQ(diagram::classdiag::parse_visibility("Package"), structure::MemberVisibility::Package);
    EXPECT_EQ(diagram::classdiag::parse_visibility("package"), structure::MemberVisibility::None);
    EXPECT_EQ(diagram::classdiag::parse_visibility(""), structure::MemberVisibility::None);
}

}  // namespace
