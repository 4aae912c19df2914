#include "diagram/classdiag/class_members_layout.hpp"

#include <gtest/gtest.h>


using namespace diagram::classdiag;
using structure::ClassMember;
using structure::ClassMemberDivider;
using structure::ClassMemberRaw;
using structure::ClassMemberStructured;
using structure::MemberVisibility;

namespace {

ClassMember field(std::string name, MemberVisibility v = MemberVisibility::None) {
    ClassMemberStructured m;
    m.name = std::move(name);
    m.visibility = v;
    return m;
}

ClassMember method(std::string name, MemberVisibility v = MemberVisibility::None) {
    ClassMemberStructured m;
    m.name = std::move(name);
    m.visibility = v;
    m.is_method = true;
    return m;
}

ClassMember raw(std::string text, bool is_method = false) {
    ClassMemberRaw m;
    m.text = std::move(text);
    m.is_method = is_method;
    return m;
}

ClassMember divider(std::string text) { return ClassMemberDivider{std::move(text), {}}; }

TEST(LayoutMembers, FieldsAndMethodsFormTwoCompartments) {
    // Members out of order: the methods still go below every field.
    const std::vector<ClassMember> members = {method("run"), field("a"), raw("b\nc"), method("stop")};
    MemberLayout out;
    layout_members(members, {}, out);
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[0], 0.0f);
    // Fields from 4: a (18), b/c two lines (36); end at 58 + 6 - 4.
    EXPECT_EQ(out.lines[1], 60.0f);
    ASSERT_EQ(out.rows.size(), 4u);
    const MemberRow expected[] = {{1, 4, 18, false}, {2, 22, 36, false}, {0, 64, 18, false}, {3, 82, 18, false}};
    // Methods from 64: two rows end at 100; + 6 - 4.
    EXPECT_EQ(out.height, 102.0f);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out.rows[i].member, expected[i].member) << i;
        EXPECT_EQ(out.rows[i].top, expected[i].top) << i;
        EXPECT_EQ(out.rows[i].height, expected[i].height) << i;
    }
}

TEST(LayoutMembers, EmptyClassStillHasBothCompartments) {
    MemberLayout out;
    layout_members({}, {}, out);
    EXPECT_EQ(out.lines, (std::vector<float>{0.0f, 6.0f}));
    EXPECT_TRUE(out.rows.empty());
    EXPECT_EQ(out.height, 12.0f);
}

TEST(LayoutMembers, SeparatorKeepsSourceOrderInOneCompartment) {
    const std::vector<ClassMember> members = {method("m"), divider("--"), field("f"), divider("== T ==")};
    MemberLayout out;
    layout_members(members, {}, out);
    EXPECT_EQ(out.lines, (std::vector<float>{0.0f}));
    EXPECT_EQ(out.height, 69.0f);  // rows end at 67; + 6 - 4
    ASSERT_EQ(out.rows.size(), 4u);
    const float tops[] = {4, 22, 31, 49};
    const float heights[] = {18, 9, 18, 18};  // a titled separator is a full row
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out.rows[i].member, i);
        EXPECT_EQ(out.rows[i].top, tops[i]) << i;
        EXPECT_EQ(out.rows[i].height, heights[i]) << i;
    }
}

TEST(LayoutMembers, RowsWithoutMarkIndentOnlyWhereTheirRunHasOne) {
    const std::vector<ClassMember> members = {field("a", MemberVisibility::Private), field("b"), raw("+c"),
                                              divider("--"), field("d"), field("e")};
    MemberLayout out;
    layout_members(members, {}, out);
    ASSERT_EQ(out.rows.size(), 6u);
    const bool indent[] = {false, true, false, false, false, false};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(out.rows[i].indent, indent[i]) << i;
}

TEST(MemberSeparator, StyleByFirstCharacterAndTrimmedTitle) {
    using S = SeparatorStyle;
    struct Case {
        const char* text;
        S style;
        const char* title;
    };
    const Case cases[] = {
        {"--", S::Solid, ""},           {"__ Private __", S::Thin, "Private"}, {"==Title==", S::Double, "Title"},
        {"..  a b  ..", S::Dotted, "a b"}, {"x-- y --", S::Solid, ""},         {"", S::Solid, ""},
        {"--   --", S::Solid, ""},
    };
    for (const Case& c : cases) {
        const ClassMemberDivider d{c.text, {}};
        const MemberSeparator s = member_separator(d);
        EXPECT_EQ(s.style, c.style) << c.text;
        EXPECT_EQ(s.title, c.title) << c.text;
    }
}

TEST(MemberDisplayText, ByMemberKindAndFormat) {
    ClassMemberStructured typed = std::get<ClassMemberStructured>(field("items", MemberVisibility::Public));
    typed.type = "List~int~";
    typed.type_position = structure::TypePosition::After;
    ClassMemberStructured before = std::get<ClassMemberStructured>(method("get", MemberVisibility::Protected));
    before.type = "T";
    before.type_position = structure::TypePosition::Before;
    before.params = "a<b";
    ClassMemberStructured flagged = std::get<ClassMemberStructured>(method("f"));
    flagged.is_static = true;
    flagged.is_abstract = true;
    flagged.parameter_list = false;
    ClassMemberRaw ie = std::get<ClassMemberRaw>(raw("id : int"));
    ie.ie.mandatory = true;
    ie.ie.stereotype = "PK";
    using enum diagram::LabelTextFormat;
    struct Case {
        ClassMember member;
        diagram::LabelTextFormat format;
        const char* expected;
    };
    const Case cases[] = {
        {typed, Plain, "+\xC2\xA0items : List<int>"},
        {before, Plain, "#\xC2\xA0T get(a<b)"},
        {before, MermaidClass, "#\xC2\xA0T get(a&lt;b)"},
        {flagged, Plain, "f"},
        {flagged, Creole, "<i><u>f</u></i>"},
        {flagged, MermaidClass, "<i><u>f</u></i>"},
        {ie, Plain, "* id : int <<PK>>"},
        {divider("--"), Plain, ""},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        member_display_text(c.member, c.format, out);
        EXPECT_EQ(out, std::string("x") + c.expected) << c.expected;
    }
    EXPECT_EQ(member_text_format(MermaidEr), MermaidClass);
    EXPECT_EQ(member_text_format(Creole), Creole);
    EXPECT_EQ(member_text_format(Markdown), Plain);
}

}  // namespace
