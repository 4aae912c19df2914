/*
 * Checks how class members, names and keywords are written out as diagram text. Structured members
 * are built by hand and compared with the Mermaid line they should give, while raw ones mostly
 * pass through and change only where a character would be misread. Splitting a line into marks and
 * body is tested together with joining it again, since the join must add backslashes to keep the
 * two apart. The remaining tests cover class names, visibility characters, PlantUML keywords,
 * colours and new class ids.
 */
#include "diagram/classdiag/class_member_text.hpp"

#include "diagram/classdiag/class_queries.hpp"
#include "diagram/classdiag/class_styles.hpp"
#include "diagram/classdiag/declaration_keywords.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::classdiag {
namespace {

using structure::ClassMemberStructured;
using structure::MemberVisibility;
using structure::TypePosition;

// Fills only what nearly every row needs; flags, parameters and leading type keep their defaults
// until a test sets them.
ClassMemberStructured member(MemberVisibility visibility, const char* type, const char* name, TypePosition position) {
    ClassMemberStructured m;
    m.visibility = visibility;
    m.type = type;
    m.name = name;
    m.type_position = position;
    return m;
}

TEST(ClassMemberText, StructuredMembers) {
    struct Case {
        const char* line;
        ClassMemberStructured member;
    };
    std::vector<Case> cases;
    cases.push_back({"+String owner", member(MemberVisibility::Public, "String", "owner", TypePosition::None)});
    ClassMemberStructured count = member(MemberVisibility::Private, "int", "count", TypePosition::After);
    count.is_static = true;
    // The row takes a copy, so the changes to count below do not reach it.
    cases.push_back({"-count : int$", count});
    count.visibility = MemberVisibility::None;
    count.type_position = TypePosition::None;
    // With no recorded position a field gets its type in front of the name, whereas a method gets
    // it after the parentheses, as in the next row.
    cases.push_back({"int count$", count});
    ClassMemberStructured deposit = member(MemberVisibility::Public, "bool", "deposit", TypePosition::None);
    deposit.is_method = true;
    deposit.params = "amount";
    deposit.is_static = true;
    // On a method the "$" follows the parentheses and comes before the return type; on a field it
    // ends the line.
    cases.push_back({"+deposit(amount)$ bool", deposit});
    ClassMemberStructured make = member(MemberVisibility::None, "Foo", "make", TypePosition::None);
    make.is_method = true;
    // A leading type is written as a plain word. is_static stays false, so no "$" is added
    // although the word is "static".
    make.leading_type = "static";
    cases.push_back({"static make() Foo", make});
    ClassMemberStructured both = member(MemberVisibility::Protected, "int", "total", TypePosition::Both);
    both.leading_type = "final";
    both.is_abstract = true;
    both.is_static = true;
    cases.push_back({"#final total : int$*", both});
    // This "$" belongs to the name. Written bare at the end of the line it would read as the
    // static classifier, so it becomes the entity for character 36.
    ClassMemberStructured priced = member(MemberVisibility::Package, "", "price$", TypePosition::None);
    cases.push_back({"~price#36;", priced});
    for (const Case& c : cases) EXPECT_EQ(mermaid_member_text(c.member), c.line) << c.line;
}

TEST(ClassMemberText, RawLinesAndDividers) {
    struct Case {
        const char* raw;
        const char* line;
    };
    const Case cases[] = {
        {"+size()$", "+size()$"},
        {"cost\\$", "cost\\#36;"},   // an odd run of backslashes keeps the "$" in the body
        {"cost\\\\$", "cost\\\\$"},  // an even run leaves it a classifier
        {"*", "*"},
        {"", ""},
        {"+r { x }", "+r #123; x #125;"},  // a brace would open or close the class body
        {"%% not a comment", "#37;% not a comment"},
    };
    for (const Case& c : cases) {
        structure::ClassMember raw = structure::ClassMemberRaw{c.raw, false, {}, "m1"};
        EXPECT_EQ(mermaid_member_text(raw), c.line) << c.raw;
    }
    // A divider has no Mermaid line, so the result is empty.
    EXPECT_EQ(mermaid_member_text(structure::ClassMemberDivider{"--", "m1"}), "");
}

TEST(ClassMemberText, MarksSplitAndJoinBack) {
    struct Case {
        const char* line;
        const char* visibility;
        const char* body;
        const char* classifier;
    };
    // A lone "+" is a visibility mark and a lone "*" a classifier. The split does not look at
    // backslashes: "a\$" still gives the classifier "$" and leaves the backslash at the end of the
    // body.
    const Case cases[] = {
        {"+", "+", "", ""},         {"*", "", "", "*"},         {"+*", "+", "", "*"},
        {"a\\$", "", "a\\", "$"},   {"-x : int$", "-", "x : int", "$"}, {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const MemberMarks marks = split_member_marks(c.line);
        EXPECT_EQ(marks.visibility_mark, c.visibility) << c.line;
        EXPECT_EQ(marks.body, c.body) << c.line;
        EXPECT_EQ(marks.classifier_mark, c.classifier) << c.line;
    }
    MemberMarks none;
    // With no classifier the final "$" needs a backslash to stay in the body, and one that already
    // has it gets no second.
    EXPECT_EQ(join_member_marks(none, "cost$"), "cost\\$");
    EXPECT_EQ(join_member_marks(none, "cost\\$"), "cost\\$");
    const MemberMarks star = split_member_marks("*");
    // The body ends in a backslash that would escape the star, so it is doubled: an even run
    // leaves the star a classifier.
    EXPECT_EQ(join_member_marks(star, "a\\"), "a\\\\*");
}

TEST(ClassMemberText, ClassNames) {
    struct Case {
        const char* id;
        const char* written;
        bool loses;
    };
    // Names that start with a digit, hold a blank or a hyphen, or have an empty part between dots
    // go in backticks. A backtick or a line break cannot be kept even there and is dropped, which
    // is the only case that counts as losing text.
    const Case cases[] = {
        {"Duck", "Duck", false},          {"pkg.Duck_2", "pkg.Duck_2", false}, {"_x", "_x", false},
        {"Ünïcode", "Ünïcode", false},    {"", "", false},                      {"2nd", "`2nd`", false},
        {"my class", "`my class`", false}, {"@odd", "`@odd`", false},            {"a\nb", "`ab`", true},
        {"a`b c", "`ab c`", true},        {"x-y", "`x-y`", false},             {"a..b", "`a..b`", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mermaid_class_name(c.id), c.written) << c.id;
        EXPECT_EQ(class_name_loses_text(c.id), c.loses) << c.id;
    }
    EXPECT_TRUE(is_colon_or_semicolon_at("a:b;", 1));
    EXPECT_TRUE(is_colon_or_semicolon_at("a:b;", 3));
    EXPECT_FALSE(is_colon_or_semicolon_at("a:b;", 0));
    // Index 4 is one past the last character and must give false.
    EXPECT_FALSE(is_colon_or_semicolon_at("a:b;", 4));
}

TEST(ClassMemberText, VisibilityMarks) {
    for (char mark : {'+', '-', '#', '~'})
        EXPECT_EQ(structure::visibility_char(structure::visibility_of_char(mark)), std::string(1, mark));
    EXPECT_EQ(structure::visibility_of_char('*'), MemberVisibility::None);
    EXPECT_EQ(structure::visibility_char(MemberVisibility::None), "");
}

TEST(ClassKeywords, PlantumlKeywordTable) {
    // The count is fixed, so adding or removing a keyword row means changing it here.
    ASSERT_EQ(plantuml_keyword_table().size(), 32u);
    for (const PlantumlKeywordRow& row : plantuml_keyword_table()) {
        const char last = row.prefix.back();
        // With a blank or a brace at its end, a prefix cannot match the beginning of a longer
        // word.
        EXPECT_TRUE(last == ' ' || last == '{') << row.prefix;
    }
    struct Case {
        const char* annotation;
        const char* keyword;
        bool stereotype;
    };
    // An annotation without a keyword of its own, such as "service", falls back to "class" and has
    // to be spelled as a stereotype; an empty one gives "class" and needs none.
    const Case cases[] = {
        {"enumeration", "enum", false},     {"abstract", "abstract class", false}, {"", "class", false},
        {"interface", "interface", false},  {"diamond", "diamond", false},         {"service", "class", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plantuml_class_keyword(c.annotation), c.keyword) << c.annotation;
        EXPECT_EQ(needs_stereotype_spelling(c.annotation), c.stereotype) << c.annotation;
    }
}

TEST(ClassKeywords, SpotColoursAndNewIds) {
    const std::pair<const char*, const char*> colours[] = {
        {"interface", "#B4A7E5"}, {"protocol", "#F1F1F1"}, {"struct", "#F1F1F1"},
        {"abstract", "#A9DCDF"},  {"", "#ADD1B2"},         {"class", "#ADD1B2"},
    };
    for (auto [annotation, colour] : colours) EXPECT_EQ(spot_colour_of(annotation), colour) << annotation;

    ClassDiagramModel model;
    EXPECT_EQ(next_class_id(model), "Class1");
    model.classes.emplace_back("Class1");
    model.classes.emplace_back("Class3");
    // The lowest free number is used, so the gap at 2 is filled before 4 is reached.
    EXPECT_EQ(next_class_id(model), "Class2");
}

}  // namespace
}  // namespace diagram::classdiag
