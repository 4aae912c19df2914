/*
 * Checks how the members of a class box are stacked into rows and how each member is turned into
 * text. lay_out_member_rows refills a caller's layout and returns the total height; without
 * dividers it puts attributes and methods into separate sections, and with a divider it keeps one
 * section in list order. Row heights follow from the number of text lines. The later tests compare
 * the display, plain, body and label forms of the same members, including what happens when a
 * variant holds no value.
 */
#include "diagram/classdiag/class_members_layout.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

using namespace diagram::classdiag;
using structure::ClassMember;
using structure::ClassMemberDivider;
using structure::ClassMemberRaw;
using structure::ClassMemberStructured;
using structure::MemberVisibility;
using structure::TypePosition;

namespace {

// The builders below leave the rest at its default, so type_position is None unless a test changes
// it.
ClassMemberStructured field(std::string name, MemberVisibility v = MemberVisibility::None) {
    ClassMemberStructured m;
    m.name = std::move(name);
    m.visibility = v;
    return m;
}

ClassMemberStructured method(std::string name, MemberVisibility v = MemberVisibility::None) {
    ClassMemberStructured m = field(std::move(name), v);
    m.is_method = true;
    return m;
}

ClassMemberRaw raw(std::string text, bool is_method = false) {
    ClassMemberRaw m;
    m.text = std::move(text);
    m.is_method = is_method;
    return m;
}

ClassMemberDivider divider(std::string text) { return ClassMemberDivider{std::move(text), {}}; }

// Works for raw and structured members alike, since both carry the ie part. It takes and returns a
// copy, so the argument itself stays unmarked.
template <typename T>
T mandatory(T member) {
    member.ie.mandatory = true;
    return member;
}

// A member whose variant lost its value in a throwing assignment.
ClassMember valueless_member() {
    struct Throws {
        operator ClassMemberRaw() const { throw std::runtime_error("no"); }
    };
    ClassMember member = field("x");
    try {
        // emplace destroys the field first and then builds the raw entry. The conversion throws in
        // between, which leaves the variant valueless.
        member.emplace<ClassMemberRaw>(Throws{});
    } catch (const std::runtime_error&) {
    }
    return member;
}

struct RowShape {
    std::size_t index;
    float y;
    float height;
    bool indent;
};

void expect_rows(const MemberRowLayout& layout, const std::vector<RowShape>& expected) {
    // A failed ASSERT leaves only this helper, which keeps the indexing below in range; the
    // calling test goes on.
    ASSERT_EQ(layout.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.rows[i].index, expected[i].index);
        // Exact comparison is fine here because the expected positions are whole numbers, which a
        // float holds exactly.
        EXPECT_EQ(layout.rows[i].y, expected[i].y);
        EXPECT_EQ(layout.rows[i].height, expected[i].height);
        EXPECT_EQ(layout.rows[i].indent, expected[i].indent);
    }
}

TEST(MemberRowLayoutTest, AttributesThenMethods) {
    // The method comes first in the list and still goes below the attributes.
    const std::vector<ClassMember> members = {method("run"), field("a"), field("b")};
    MemberRowLayout out;
    // A section is as high as its rows plus the margin of 6: 2 * 18 + 6 = 42 for the attributes
    // and 18 + 6 = 24 for the method, 66 together. The inset of 4 moves the rows down but adds no
    // height.
    EXPECT_EQ(lay_out_member_rows(members, {}, out), 66.0f);
    EXPECT_EQ(out.section_tops, (std::vector<float>{0.0f, 42.0f}));
    // index points back into the member list, so the method at position 0 comes out as the last
    // row.
    expect_rows(out, {{1, 4, 18, false}, {2, 22, 18, false}, {0, 46, 18, false}});
    EXPECT_EQ(out.height, 66.0f);
}

TEST(MemberRowLayoutTest, OneKindGivesOneSectionAndNoMembersNone) {
    MemberRowLayout out;
    // A leftover value, to show that the call clears the layout it is given.
    out.section_tops = {7.0f};
    EXPECT_EQ(lay_out_member_rows({}, {}, out), 0.0f);
    EXPECT_TRUE(out.section_tops.empty());
    EXPECT_TRUE(out.rows.empty());

    // The raw entry is flagged as a method and joins the other one, so there is one section: 2 *
    // 18 + 6 = 42.
    EXPECT_EQ(lay_out_member_rows({method("a"), raw("b", true)}, {}, out), 42.0f);
    EXPECT_EQ(out.section_tops, (std::vector<float>{0.0f}));
    // One row with a line break is as high as two rows, so the total is 42 again.
    EXPECT_EQ(lay_out_member_rows({raw("x\ny")}, {}, out), 42.0f);
    expect_rows(out, {{0, 4, 36, false}});
}

TEST(MemberRowLayoutTest, DividerKeepsListOrderInOneSection) {
    // A bare divider takes the divider height of 9, a titled one a full text line of 18.
    const std::vector<ClassMember> members = {method("m"), divider("--"), field("f"), divider("== T ==")};
    MemberRowLayout out;
    // Rows end at 4 + 18 + 9 + 18 + 18 = 67; + 6 - 4.
    EXPECT_EQ(lay_out_member_rows(members, {}, out), 69.0f);
    EXPECT_EQ(out.section_tops, (std::vector<float>{0.0f}));
    expect_rows(out, {{0, 4, 18, false}, {1, 22, 9, false}, {2, 31, 18, false}, {3, 49, 18, false}});
}

TEST(MemberRowLayoutTest, OwnMetrics) {
    MemberRowMetrics m;
    m.line_height = 10.0f;
    m.row_inset = 1.0f;
    m.section_margin = 3.0f;
    m.divider_height = 2.0f;
    MemberRowLayout out;
    // Each section is 10 + 3 = 13 high, so the second starts at 13 and the total is 26.
    EXPECT_EQ(lay_out_member_rows({field("a"), method("b")}, m, out), 26.0f);
    EXPECT_EQ(out.section_tops, (std::vector<float>{0.0f, 13.0f}));
    // One section holding a row and a bare divider: 10 + 2 + 3 = 15.
    EXPECT_EQ(lay_out_member_rows({field("a"), divider("..")}, m, out), 15.0f);
}

TEST(MemberRowLayoutTest, MandatoryRowsIndentTheOthersOfTheirGroup) {
    // Dividers cut the list into three groups. In the first, "id" is mandatory, so "a" and "b" are
    // indented to line up beside its star; the second has no mandatory member and stays flush; in
    // the third only "e" moves. Dividers and the mandatory rows themselves are not indented.
    const std::vector<ClassMember> members = {field("a"), mandatory(field("id")), raw("b"), divider("--"),
                                              field("c"), field("d"), divider("__"), mandatory(raw("key")),
                                              field("e")};
    MemberRowLayout out;
    lay_out_member_rows(members, {}, out);
    const std::vector<bool> indent = {true, false, true, false, false, false, false, false, true};
    ASSERT_EQ(out.rows.size(), indent.size());
    for (std::size_t i = 0; i < indent.size(); ++i) EXPECT_EQ(out.rows[i].indent, indent[i]) << i;

    // Without dividers each section is one group.
    lay_out_member_rows({field("a"), mandatory(field("b")), method("m")}, {}, out);
    // The mandatory field "b" indents "a", but not the method, which is in the other section.
    expect_rows(out, {{0, 4, 18, true}, {1, 22, 18, false}, {2, 46, 18, false}});
}

TEST(MemberRowLayoutTest, RowHeightCountsTheLinesOfTheShownText) {
    ClassMemberStructured two = field("a\nb");
    // A break in the parameters and another in the type add up, so this method has three lines: 3
    // * 18 = 54.
    ClassMemberStructured three = method("f");
    three.params = "x,\ny";
    three.type = "T\nU";
    ClassMemberStructured trailing = field("t");
    trailing.trailing_text = "note\nmore";
    struct Case {
        ClassMember member;
        float height;
    };
    // The bare divider counts as one text line here; its smaller height is applied by
    // lay_out_member_rows, not by this function.
    const std::vector<Case> cases{
        {field("a"), 18}, {two, 36}, {three, 54}, {trailing, 36}, {raw("p\nq\nr"), 54}, {divider("--"), 18},
    };
    for (const Case& c : cases) EXPECT_EQ(member_row_height(c.member, 18.0f), c.height);
    EXPECT_THROW(member_row_height(valueless_member(), 18.0f), std::bad_variant_access);
}

TEST(ReadDividerTest, KindAndTitle) {
    struct Case {
        const char* text;
        DividerKind kind;
        const char* title;
    };
    // The first two characters decide the kind, and text that starts with no known mark falls back
    // to Dash without a title. A single "=" inside "==a=b==" stays in the title, while a run of
    // marks alone, or blanks between marks, gives an empty one.
    const Case cases[] = {
        {"--", DividerKind::Dash, ""},
        {"-- Title --", DividerKind::Dash, "Title"},
        {"__ Private __", DividerKind::Underscore, "Private"},
        {"=====", DividerKind::Equals, ""},
        {"==a=b==", DividerKind::Equals, "a=b"},
        {"..  a b  ..", DividerKind::Dot, "a b"},
        {"x-- y --", DividerKind::Dash, ""},
        {"", DividerKind::Dash, ""},
        {"--   --", DividerKind::Dash, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ClassMemberDivider d = divider(c.text);
        const DividerInfo info = read_divider(d);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.title, c.title);
    }
}

// With type_position None the display text puts the type after a colon ("count : int"), while
// member_body_text puts it in front ("int count"). A recorded position is followed by both.
TEST(MemberTextTest, DisplayBodyAndPlainText) {
    ClassMemberStructured count = field("count", MemberVisibility::Private);
    count.type = "int";
    ClassMemberStructured before = count;
    before.type_position = TypePosition::Before;
    ClassMemberStructured both = count;
    both.type_position = TypePosition::Both;
    both.leading_type = "final";
    ClassMemberStructured get = method("get");
    get.params = "key";
    get.type = "Value";
    ClassMemberStructured bare = get;
    bare.parameter_list = false;
    ClassMemberStructured generic = field("items", MemberVisibility::Package);
    generic.type = "List~int~";
    generic.type_position = TypePosition::After;
    generic.trailing_text = "{readOnly}";
    ClassMemberStructured entity = mandatory(field("id"));
    entity.ie.stereotype = "PK";
    entity.visibility = MemberVisibility::Public;
    const ClassMemberRaw key = [] {
        ClassMemberRaw r = mandatory(raw("id"));
        r.ie.stereotype = "PK";
        return r;
    }();

    struct Case {
        const char* what;
        ClassMember member;
        std::string display;
        std::string plain;
    };
    // The literals are split after the no-break space because a hex escape takes in every hex
    // digit that follows: written together, the "c" of "count" would become part of it. Plain text
    // has an ordinary blank there, and it also drops the star and the stereotype.
    const std::vector<Case> cases{
        {"private field", count, "-\xC2\xA0" "count : int", "- count : int"},
        {"type before", before, "-\xC2\xA0" "int count", "- int count"},
        {"type on both sides", both, "-\xC2\xA0" "final count : int", "- final count : int"},
        {"method", get, "get(key) : Value", "get(key) : Value"},
        {"no parameter list", bare, "get : Value", "get : Value"},
        {"generic type", generic, "~\xC2\xA0" "items : List<int> {readOnly}", "~ items : List<int> {readOnly}"},
        {"entity attribute", entity, "* +\xC2\xA0" "id <<PK>>", "+ id"},
        {"mandatory raw row", key, "* id <<PK>>", "id"},
        {"divider", divider("--"), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text already in the string must survive, since the function appends.
        std::string out = "x";
        append_member_display_text(c.member, out);
        EXPECT_EQ(out, "x" + c.display);
        EXPECT_EQ(member_plain_text(c.member), c.plain);
    }

    // The caller's function is applied to the pieces of text; this one returns them unchanged,
    // which lets the tildes of a generic type through.
    const auto keep = [](std::string_view text) { return std::string(text); };
    EXPECT_EQ(member_body_text(count, keep), "int count");
    EXPECT_EQ(member_body_text(before, keep), "int count");
    EXPECT_EQ(member_body_text(both, keep), "final count : int");
    EXPECT_EQ(member_body_text(get, keep), "Value get(key)");
    EXPECT_EQ(member_body_text(bare, keep), "Value get");
    // No conversion of tildes and no marks; the trailing text stays after a type.
    EXPECT_EQ(member_body_text(generic, keep), "items : List~int~ {readOnly}");
    EXPECT_EQ(member_body_text(entity, [](std::string_view t) { return "[" + std::string(t) + "]"; }), "[id]");

    const ClassMember lost = valueless_member();
    std::string out;
    // Written as try and catch because the message is compared too. That wording is the one
    // libstdc++ uses, so the check is tied to that library.
    try {
        append_member_display_text(lost, out);
        ADD_FAILURE() << "no throw";
    } catch (const std::bad_variant_access& e) {
        EXPECT_STREQ(e.what(), "std::visit: variant is valueless");
    }
    EXPECT_THROW(member_plain_text(lost), std::bad_variant_access);
    EXPECT_THROW(append_member_label(lost, diagram::LabelTextFormat::Creole, out), std::bad_variant_access);
}

TEST(MemberTextTest, LabelMarkupByFormat) {
    ClassMemberStructured flagged = method("f");
    flagged.is_static = true;
    flagged.parameter_list = false;
    ClassMemberStructured both = flagged;
    both.is_abstract = true;
    ClassMemberStructured escaped = method("get", MemberVisibility::Protected);
    // For Mermaid the "<" and "&" are escaped, so an entity already in the text is escaped again:
    // "&amp;" becomes "&amp;amp;". Creole leaves both as they are.
    escaped.params = "a<b, c&amp;";
    // A raw line that begins with a visibility character also gets a backslash in front for
    // Mermaid, just as the mark of a structured member does.
    ClassMemberRaw lead = raw("-x<y");
    using enum diagram::LabelTextFormat;
    struct Case {
        ClassMember member;
        diagram::LabelTextFormat format;
        const char* expected;
    };
    // Static gives the inner tag and abstract the outer one, so "u" closes before "i". Plain and
    // Markdown show no tags at all, and a divider appends nothing.
    const std::vector<Case> cases{
        {flagged, Plain, "f"},
        {flagged, Markdown, "f"},
        {flagged, Creole, "<u>f</u>"},
        {both, Creole, "<i><u>f</u></i>"},
        {both, MermaidState, "<i><u>f</u></i>"},
        {escaped, Creole, "#\xC2\xA0get(a<b, c&amp;)"},
        {escaped, MermaidClass, "\\#\xC2\xA0get(a&lt;b, c&amp;amp;)"},
        {lead, MermaidEr, "\\-x&lt;y"},
        {lead, Creole, "-x<y"},
        {divider("== T =="), Creole, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string out = "before ";
        append_member_label(c.member, c.format, out);
        EXPECT_EQ(out, std::string("before ") + c.expected);
    }
    // The Mermaid formats share the class rules and Markdown is treated as plain text, so only
    // three ways of writing a label remain.
    EXPECT_EQ(member_label_format(MermaidEr), MermaidClass);
    EXPECT_EQ(member_label_format(MermaidState), MermaidClass);
    EXPECT_EQ(member_label_format(Creole), Creole);
    EXPECT_EQ(member_label_format(Markdown), Plain);
    EXPECT_EQ(member_label_format(Plain), Plain);
}

}  // namespace
