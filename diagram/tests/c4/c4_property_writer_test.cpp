/*
 * Checks how C4 property tables and lists of cells become PlantUML macro text. The first test
 * sends a run of tables through a single PropertyWriter, so each expected list depends on the
 * heading left by the tables before it. The second calls append_quoted_cells directly and needs no
 * writer.
 */
#include "diagram/c4/c4_property_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
namespace text = diagram::text;

std::vector<std::string> texts(const std::vector<text::Statement>& statements) {
    std::vector<std::string> out;
    for (const text::Statement& s : statements) out.push_back(s.text);
    return out;
}

// One writer over a sequence of tables: the heading is written only where
// it changes, and a table without rows leaves it alone.
TEST(C4PropertyWriter, HeadingOnlyWhereItChanges) {
    struct Step {
        c4::C4Properties table;
        std::vector<std::string> expected;
    };
    const Step steps[] = {
        {{{"Property", "Value"}, {{"owner", "team-a"}}}, {R"(AddProperty("owner", "team-a"))"}},
        {{{"Key", "Val", "Note"}, {{"a", "b", "c"}}},
         {R"(SetPropertyHeader("Key", "Val", "Note"))", R"(AddProperty("a", "b", "c"))"}},
        {{{"Other"}, {}}, {}},  // no rows: nothing, heading kept
        {{{"Key", "Val", "Note"}, {{"d"}}}, {R"(AddProperty("d"))"}},
        {{{"Property", "Value"}, {{"x", "y"}}}, {R"(SetPropertyHeader("Property", "Value"))", R"(AddProperty("x", "y"))"}},
        {{{}, {{"k", "v"}}}, {"WithoutPropertyHeader()", R"(AddProperty("k", "v"))"}},
        {{{}, {{"k2"}, {}}}, {R"(AddProperty("k2"))", "AddProperty()"}},
    };
    // Shared by all steps on purpose. A fresh writer counts Property/Value as the current heading,
    // so step 0 writes none, while step 4 must write it because Key/Val/Note is then in force.
    c4::PropertyWriter writer;
    int n = 0;
    for (const Step& step : steps) {
        const std::vector<text::Statement> out = writer.property_statements(step.table, "item");
        EXPECT_EQ(texts(out), step.expected) << "step " << n;
        for (const text::Statement& s : out) EXPECT_EQ(s.key, "item");
        ++n;
    }
    // Step 5 switched to an empty heading and step 6 kept it.
    EXPECT_TRUE(writer.header().empty());
}

TEST(C4PropertyWriter, CellQuoting) {
    struct Case {
        std::vector<std::string> cells;
        const char* expected;
    };
    // A cell holding a double quote moves to single quotes; with an apostrophe too, it stays in
    // double quotes and the inner ones become <U+0022>. Backslashes are doubled and a line break
    // becomes a backslash and an n.
    const Case cases[] = {
        {{"say \"hi\""}, R"('say "hi"')"},
        {{"it's \"x\""}, R"("it's <U+0022>x<U+0022>")"},
        {{""}, R"("")"},
        {{"a\\b", "c\nd"}, R"("a\\b", "c\nd")"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        std::string text;
        c4::append_quoted_cells(text, c.cells);
        EXPECT_EQ(text, c.expected);
    }
}

}  // namespace
