/*
 * Checks the small functions the C4-PlantUML writer builds its statements from, one at a time and
 * without writing a whole diagram. The tests run through fixed inputs and compare each result with
 * the exact text expected. Layout hints and arrows are also given a model, because the way an
 * alias is spelled depends on the kind of the element that carries it. The tests share no state,
 * so a new row affects only its own table.
 */
#include "diagram/c4/c4_arrow.hpp"
#include "diagram/c4/c4_plantuml_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
namespace text = diagram::text;
using structure::C4ElementKind;

TEST(C4PlantUmlWriterParts, OnlyIncludesNamingTheC4LibraryCount) {
    struct Case {
        const char* line;
        bool counts;
    };
    // The name c4 counts in any case, but only as a word of its own in the file name: my_c4.puml
    // passes, while doc4.puml has a letter before it and C40.puml a digit after it. Both slash and
    // backslash end the folder part.
    const Case cases[] = {
        {"!include <C4/C4_Container>", true},
        {"  !include <c4/C4>", true},
        {"!include C4_Context.puml", true},
        {"!include_once my_c4.puml", true},
        {"!includeurl https://example.invalid/C4-PlantUML/C4_Container.puml", true},
        {"!include ../lib/C4.puml", true},
        {"!include lib\\c4-dynamic.puml", true},
        {"!include <office/Servers/database_server>", false},
        {"!include style.puml", false},
        {"!include doc4.puml", false},
        {"!include C40.puml", false},
        {"!include C4/style.puml", false},  // only the file name counts
        {"!include", false},
        {"' !include <C4/C4_Context>", false},
        {"skinparam monochrome true", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c4::is_c4_library_include(c.line), c.counts) << c.line;
}

TEST(C4PlantUmlWriterParts, LayoutHintTexts) {
    c4::C4DiagramModel model;
    // The only element in the model. As a use case its alias is written (port), whereas a and b
    // are unknown to the model and stay bare.
    c4::C4Element port;
    port.alias = "port";
    port.kind = C4ElementKind::UseCase;
    model.elements.push_back(port);
    struct Case {
        c4::C4LayoutHint hint;
        const char* expected;
    };
    // A distance above zero wins over the direction, so up with 2 gives Lay_Distance(a, b, 2) and
    // the direction is not written. Distances 0 and -1 both fall back to the macro for the
    // direction.
    const Case cases[] = {
        {{"a", "b", c4::C4HintDirection::right, 0}, "Lay_R(a, b)"},
        {{"a", "b", c4::C4HintDirection::right, 2}, "Lay_Distance(a, b, 2)"},
        {{"a", "b", c4::C4HintDirection::up, 2}, "Lay_Distance(a, b, 2)"},
        {{"a", "b", c4::C4HintDirection::left, -1}, "Lay_L(a, b)"},
        {{"a", "b", c4::C4HintDirection::down, 0}, "Lay_D(a, b)"},
        {{"a", "b", c4::C4HintDirection::up, 0}, "Lay_U(a, b)"},
        {{"a", "port", c4::C4HintDirection::down, 0}, "Lay_D(a, (port))"},
    };
    for (const Case& c : cases) EXPECT_EQ(c4::layout_hint_text(model, c.hint), c.expected);
}

TEST(C4PlantUmlWriterParts, IndexStepTexts) {
    using K = c4::C4IndexStepKind;
    // setIndex spells out its value even when it is 1, but an increment of 1 is the default and
    // loses its argument. Negative steps are kept as they are.
    EXPECT_EQ(c4::index_step_text({K::SetIndex, 5}), "setIndex(5)");
    EXPECT_EQ(c4::index_step_text({K::SetIndex, 1}), "setIndex(1)");
    EXPECT_EQ(c4::index_step_text({K::Increment, 1}), "increment()");
    EXPECT_EQ(c4::index_step_text({K::Increment, 3}), "increment(3)");
    EXPECT_EQ(c4::index_step_text({K::Increment, -2}), "increment(-2)");
}

TEST(C4PlantUmlWriterParts, PlainArrowText) {
    c4::C4DiagramModel model;
    // An actor's alias is written between colons, so u becomes :u: in the last row.
    c4::C4Element actor;
    actor.alias = "u";
    actor.kind = C4ElementKind::Actor;
    model.elements.push_back(actor);
    struct Case {
        const char* from;
        const char* to;
        const char* arrow;
        const char* label;
        const char* expected;
    };
    // An empty label drops the " : " as well. In the last row the label holds one backslash and a
    // real line break; they come out as two backslashes and the two characters \n, so the
    // statement stays on one line.
    const Case cases[] = {
        {"a", "b", "-->", "uses", "a --> b : uses"},
        {"a", "b", "-up->", "", "a -up-> b"},
        {"b", "a", "<--", "", "a <-- b"},  // read from "a <-- b": from b to a
        {"u", "b", "->", "a\\b\nc", ":u: -> b : a\\\\b\\nc"},
    };
    for (const Case& c : cases) {
        c4::C4Relationship r;
        // The arrow text fills the relationship's arrow data. If it cannot be read, the test stops
        // here, because the comparison below would say nothing about the writer.
        ASSERT_TRUE(c4::read_plantuml_arrow(r, c.arrow));
        r.from = c.from;
        r.to = c.to;
        r.label = c.label;
        EXPECT_EQ(c4::relation_arrow_text(model, r), c.expected);
    }
}

TEST(C4PlantUmlWriterParts, NoteStatements) {
    struct Case {
        const char* name;
        c4::C4Note note;
        // Used only to make up a key when the note has no alias: index 2 gives __c4_note_2, while
        // index 3 with alias n leaves the key n.
        std::size_t index;
        const char* key;
        const char* text;
        std::vector<std::string> lines;  // empty: one line
    };
    // Text with a line break or a double quote needs the block form, as the one-line floating form
    // puts the text in quotes. The alias @n gets a backslash in the key only, which sets it apart
    // from the writer's own keys such as @title; the text keeps @n.
    const Case cases[] = {
        {"anchored, no alias", {"", "owned by team a", "api", diagram::NoteSide::Left}, 0, "__c4_note_0",
         "note left of api : owned by team a", {}},
        {"anchored bottom", {"n", "two\nlines", "api", diagram::NoteSide::Bottom}, 3, "n", "note bottom of api",
         {"two", "lines"}},
        {"floating one line", {"N1", "hello", "", diagram::NoteSide::Floating}, 1, "N1", "note \"hello\" as N1", {}},
        {"floating with quotes", {"N1", "say \"hi\"", "", diagram::NoteSide::Floating}, 1, "N1", "note as N1",
         {"say \"hi\""}},
        {"floating two lines", {"N2", "a\nb", "", diagram::NoteSide::Floating}, 1, "N2", "note as N2", {"a", "b"}},
        {"floating marker alias", {"@n", "x", "", diagram::NoteSide::Floating}, 0, "\\@n", "note \"x\" as @n", {}},
        // No alias: the key's name stands in, so the text reads back.
        {"floating without alias", {"", "free", "", diagram::NoteSide::Floating}, 2, "__c4_note_2",
         "note \"free\" as __c4_note_2", {}},
        // A line that would close the block early keeps the text on one line.
        {"floating with a closing line", {"N3", "a\nend note\nb", "", diagram::NoteSide::Floating}, 0, "N3",
         "note \"a\\nend note\\nb\" as N3", {}},
        {"floating block without alias", {"", "a\nb", "", diagram::NoteSide::Floating}, 0, "__c4_note_0",
         "note as __c4_note_0", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const text::Statement s = c4::c4_note_statement(c.note, c.index);
        EXPECT_EQ(s.kind, 9);
        EXPECT_EQ(s.key, c.key);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.inner_lines, c.lines);
        // The block flag, the inner lines and the closing line go together: a note has all three
        // or none.
        EXPECT_EQ(s.opens_block, !c.lines.empty());
        EXPECT_EQ(s.closing, c.lines.empty() ? "" : "end note");
    }
}

}  // namespace
