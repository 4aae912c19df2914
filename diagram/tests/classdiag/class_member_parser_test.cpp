/*
 * Checks the parser that turns one line of a class body into a member entry. The line tests render
 * each result with describe and compare the whole string, so a field that is set by mistake fails
 * a row just as a missing one does. The second argument of parse_class_member picks the syntax,
 * true for Mermaid and false for PlantUML, and the same text may give different entries in the
 * two. The last tests cover the pairing of tildes and the question whether an entry holds
 * anything.
 */
#include "diagram/classdiag/class_member_parser.hpp"
#include "diagram/classdiag/label_spelling_tildes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::classdiag {
namespace {

using structure::ClassMember;
using structure::ClassMemberRaw;
using structure::ClassMemberStructured;

// describe indexes these three tables with the integer value of an enum and no bounds check, so
// their order must follow the enumerators and a new enumerator needs an entry here. An empty
// string makes the part vanish from the output.
const char* const kVisibility[] = {"+", "-", "#", "~", ""};
const char* const kPosition[] = {"", "before", "after", "both"};
const char* const kClassifier[] = {"", "field", "method"};

// A readable spelling of an entry: only the fields that are set.
std::string describe(const ClassMember& member) {
    std::string out;
    auto add = [&](std::string_view name, std::string_view value) {
        if (value.empty()) return;
        out += ' ';
        out += name;
        // The brackets show where a value ends, so type=[[int]] means that the type itself is
        // "[int]".
        out += "=[";
        out += value;
        out += ']';
    };
    auto flag = [&](std::string_view name, bool on) {
        if (!on) return;
        out += ' ';
        out += name;
    };
    if (const auto* raw = std::get_if<ClassMemberRaw>(&member)) {
        out = "raw";
        add("text", raw->text);
        flag("method", raw->is_method);
        flag("mandatory", raw->ie.mandatory);
        add("stereotype", raw->ie.stereotype);
        return out;
    }
    // A divider is neither raw nor structured, so std::get throws for it and the test that called
    // describe fails.
    const auto& s = std::get<ClassMemberStructured>(member);
    out = s.is_method ? "method" : "field";
    add("vis", kVisibility[static_cast<int>(s.visibility)]);
    add("leading", s.leading_type);
    add("type", s.type);
    add("pos", kPosition[static_cast<int>(s.type_position)]);
    add("name", s.name);
    // A method always prints its parameters: "{method} run" has no list and gives "none", while
    // "run()" has an empty list and gives "()". Parameters of a field are not printed.
    if (s.is_method) add("params", s.parameter_list ? "(" + s.params + ")" : std::string("none"));
    add("trailing", s.trailing_text);
    flag("static", s.is_static);
    flag("abstract", s.is_abstract);
    add("kind", kClassifier[static_cast<int>(s.classifier_kind)]);
    flag("mandatory", s.ie.mandatory);
    add("stereotype", s.ie.stereotype);
    return out;
}

struct Case {
    const char* text;
    const char* expected;
};

TEST(ClassMemberParser, MermaidLines) {
    // Blanks inside a tilde pair do not split a type, so "Map~String, int~ table" has the name
    // "table". A type on both sides is not accepted here: "String name : x" becomes one long name.
    // Unknown or unclosed braces also stay in the name.
    const Case cases[] = {
        {"", "raw"},
        {"   \t", "raw"},
        {"+String name", "field vis=[+] type=[String] pos=[before] name=[name]"},
        {"-List~int~ items$", "field vis=[-] type=[List~int~] pos=[before] name=[items] static"},
        {"Map~String, int~ table", "field type=[Map~String, int~] pos=[before] name=[table]"},
        {"count: int", "field type=[int] pos=[after] name=[count]"},
        {"count:", "field pos=[after] name=[count]"},
        {"String name : x", "field name=[String name : x]"},
        {"+someMethod(int id) List~int~",
         "method vis=[+] type=[List~int~] pos=[after] name=[someMethod] params=[(int id)]"},
        {"abstractMethod()*", "method name=[abstractMethod] params=[()] abstract"},
        {"staticMethod()$", "method name=[staticMethod] params=[()] static"},
        {"int foo() string", "method type=[string] pos=[after] name=[foo] params=[()]"},
        {"foo(x) [int]", "method type=[[int]] pos=[after] name=[foo] params=[(x)]"},
        {"foo(a, (b)) : int", "method type=[int] pos=[after] name=[foo] params=[(a, (b))]"},
        {"(x)", "raw text=[(x)] method"},
        {"foo(", "field name=[foo(]"},
        {"{static} foo", "field name=[foo] static"},
        {"{abstract} area() double", "method type=[double] pos=[after] name=[area] params=[()] abstract"},
        {"+count {field}", "field vis=[+] name=[count] kind=[field]"},
        {"{field} run()", "field name=[run()] kind=[field]"},
        {"{method} run", "method name=[run] params=[none] kind=[method]"},
        {"{x} y", "field name=[{x} y]"},
        {"{static y", "field name=[{static y]"},
        {"+", "raw text=[+]"},
        {"~pkg()", "method vis=[~] name=[pkg] params=[()]"},
        {"#items: List~T~", "field vis=[#] type=[List~T~] pos=[after] name=[items]"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(parse_class_member(c.text, true)), c.expected) << c.text;
}

TEST(ClassMemberParser, PlantumlLines) {
    // The same forms read differently here: "String name : Text" gets a leading type and a type,
    // and a colon with nothing after it makes the line raw. Only the first word counts as the
    // type, so "unsigned int x" has the name "int x". A stereotype is taken from the end of the
    // line only, so "id <<pk>> x" keeps it in the name.
    const Case cases[] = {
        {"* id : number <<generated>>",
         "field type=[number] pos=[after] name=[id] mandatory stereotype=[generated]"},
        {"*bold", "field name=[bold] mandatory"},
        {"*1", "raw text=[*1]"},
        {"**", "raw text=[**]"},
        {"{static} +count : int", "field vis=[+] type=[int] pos=[after] name=[count] static"},
        {"+{static} count : int", "field vis=[+] type=[int] pos=[after] name=[count] static"},
        {"String name : Text", "field leading=[String] type=[Text] pos=[both] name=[name]"},
        {"unsigned int x", "field type=[unsigned] pos=[before] name=[int x]"},
        {"Map<String, Integer> table", "field type=[Map<String, Integer>] pos=[before] name=[table]"},
        {"name :", "raw text=[name :]"},
        {"foo() :", "raw text=[foo() :] method"},
        {"foo() const", "method name=[foo] params=[()] trailing=[const]"},
        {"foo() **x**", "raw text=[foo() **x**] method"},
        {"foo(a) : List<T>", "method type=[List<T>] pos=[after] name=[foo] params=[(a)]"},
        {"{method} foo", "method name=[foo] params=[none] kind=[method]"},
        {"{field} foo()", "field name=[foo()] kind=[field]"},
        {"-- title --", "raw text=[-- title --]"},
        {"{x} y", "raw text=[{x} y]"},
        {"* id <<pk>>", "field name=[id] mandatory stereotype=[pk]"},
        {"id <<pk>> x", "field type=[id] pos=[before] name=[<<pk>> x]"},
        {"<<pk>>", "field name=[<<pk>>]"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(parse_class_member(c.text, false)), c.expected) << c.text;
}

// Whatever the line, a raw entry keeps its text and a structured one has a name.
TEST(ClassMemberParser, NeverLosesText) {
    const char* const lines[] = {"a b c d", "((", "~~~", "$", "*", "x $", "a:b:c", "<<>>", "\xE2\x82\xAC x", "(a) b"};
    for (const char* line : lines) {
        for (const bool mermaid : {true, false}) {
            const ClassMember member = parse_class_member(line, mermaid);
            // A divider would make std::get throw, so a line that came back as one fails here too.
            if (const auto* raw = std::get_if<ClassMemberRaw>(&member)) EXPECT_FALSE(raw->text.empty()) << line;
            else EXPECT_FALSE(std::get<ClassMemberStructured>(member).name.empty()) << line;
        }
    }
}

TEST(ClassMemberParser, TildeSteps) {
    struct StepCase {
        const char* text;
        std::vector<std::int8_t> steps;
    };
    // One step per byte: 1 where a tilde opens a generic, -1 where it closes one, 0 elsewhere. In
    // "A~B~C~" the outer two pair up and the middle one stays 0; in "A~B~~C~~" the depth goes 1,
    // 2, 1, 0. A leading, escaped or unpaired tilde is 0.
    const StepCase cases[] = {
        {"", {}},
        {"a~b", {0, 0, 0}},
        {"A~B~", {0, 1, 0, -1}},
        {"~A~B~", {0, 0, 1, 0, -1}},
        {"A~B~C~", {0, 1, 0, 0, 0, -1}},
        {"A\\~B~C~", {0, 0, 0, 0, 1, 0, -1}},
        {"A~B~~C~~", {0, 1, 0, 1, 0, 0, -1, -1}},
    };
    for (const StepCase& c : cases) EXPECT_EQ(classify_tildes_single(c.text), c.steps) << c.text;
}

TEST(ClassMemberParser, PresentEntries) {
    EXPECT_FALSE(member_entry_present(ClassMember(ClassMemberRaw{})));
    EXPECT_TRUE(member_entry_present(ClassMember(ClassMemberRaw{"x", false, {}, {}})));
    // A divider counts as present even with no text, unlike an empty raw or structured entry.
    EXPECT_TRUE(member_entry_present(ClassMember(structure::ClassMemberDivider{})));
    EXPECT_FALSE(member_entry_present(ClassMember(ClassMemberStructured{})));
}

}  // namespace
}  // namespace diagram::classdiag
