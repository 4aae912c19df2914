/*
 * Checks the way from a text to an index between its lines and the keys of its statements.
 * read_source_keys gives two maps, one for statements written in the document and one for those
 * brought in by includes, which sit on the include line. SourceIndex then joins them: it looks up
 * keys by line and lines by key, with the document's own lines taking precedence. Lines count from
 * 0 throughout.
 */
#include "app/reading/source_index.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "memory_files.hpp"

namespace app {
namespace {

// The line of a key in the reading's own lines; -1 when it has none.
int line_of(const LineMap& lines, const std::string& key) {
    int found = -1;
    for (const auto& [line, named] : lines) {
        // One key may stand on several lines, so the lowest is kept, whatever order the map is
        // walked in.
        if (named == key && (found < 0 || line < found)) found = line;
    }
    return found;
}

// Used in failure messages; copying into an ordered map lists the keys by line.
std::string dump(const LineMap& lines) {
    std::map<int, std::string> sorted(lines.begin(), lines.end());
    std::string out;
    for (const auto& [line, key] : sorted) out += std::to_string(line) + " " + key + "\n";
    return out;
}

TEST(ReadSourceKeys, StatementsByDocumentLine) {
    struct Case {
        const char* name;
        const char* path;
        const char* text;
        const char* key;
        int line;  // 0-based
    };
    const Case cases[] = {
        {"a flowchart node", "flow.mmd", "flowchart TD\n    A --> B\n    C\n", "C", 2},
        {"an ER entity", "shop.mmd", "erDiagram\n    CUSTOMER ||--o{ ORDER : places\n    PRODUCT {\n        string name\n    }\n",
         "PRODUCT", 2},
        {"a gantt task", "plan.mmd", "gantt\n    dateFormat YYYY-MM-DD\n    section Build\n    Write :w1, 2024-01-01, 3d\n",
         "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceKeyReading reading = read_source_keys(c.text, c.path, {});
        EXPECT_FALSE(reading.expanded);
        EXPECT_TRUE(reading.secondary_line_keys.empty());
        if (*c.key != '\0') {
            EXPECT_EQ(line_of(reading.line_keys, c.key), c.line) << dump(reading.line_keys);
        } else {
            EXPECT_TRUE(reading.line_keys.count(c.line)) << dump(reading.line_keys);
        }
    }
    EXPECT_TRUE(read_source_keys("", "flow.mmd", {}).line_keys.empty());
}

TEST(ReadSourceKeys, IncludedStatementsGoToTheirIncludeLine) {
    ReadingHost host = reading_test::host_with({{"docs/parts.mmd", "  X --> Y\n"}});
    const std::string text = "flowchart TD\n%% @include parts.mmd\nC\n";
    const SourceKeyReading reading = read_source_keys(text, "docs/main.mmd", make_include_reader(host));
    EXPECT_TRUE(reading.expanded);
    // C is at index 3 of the expanded text, behind the one included line, and is mapped back to 2.
    EXPECT_EQ(line_of(reading.line_keys, "C"), 2) << dump(reading.line_keys);
    ASSERT_EQ(reading.secondary_line_keys.size(), 1u) << dump(reading.secondary_line_keys);
    EXPECT_EQ(reading.secondary_line_keys.begin()->first, 1) << "the include line";
    // Looks up the included statement's key among the document's own lines, where it must have no
    // entry.
    EXPECT_EQ(line_of(reading.line_keys, reading.secondary_line_keys.begin()->second), -1)
        << "an included statement is not on a line of the document";
}

TEST(SourceIndex, KeysFindTheirFirstLine) {
    SourceIndex index = SourceIndex::from_line_keys({{4, "A"}, {1, "A"}, {2, "B"}});
    EXPECT_EQ(index.key_lines.at("A"), 1);
    EXPECT_EQ(index.key_lines.at("B"), 2);
    EXPECT_EQ(index.line_keys.at(4), "A");
    index.clear();
    EXPECT_TRUE(index.empty());
}

TEST(SourceIndex, LabelAnchorsStandForWhatTheyLabelAndTheSecondMapOnlyAdds) {
    diagram::DiagramGraph graph;
    diagram::DiagramNode anchor;
    anchor.name = "lbl";
    // The role marks the node as a label and not a step. The edge added below leads from it to the
    // step it labels, which is how the index finds the name to put in its place.
    anchor.ensure_activity_info().role = diagram::ActivityRole::LabelAnchor;
    const std::uint32_t from = graph.add_node(std::move(anchor));
    diagram::DiagramNode step;
    step.name = "Step";
    const std::uint32_t to = graph.add_node(std::move(step));
    diagram::DiagramEdge edge;
    edge.from = from;
    edge.to = to;
    graph.add_edge(std::move(edge));

    const SourceIndex index = SourceIndex::from_line_keys_and_graph(
        {{0, "lbl"}, {1, "Other"}}, {{5, "Other"}, {6, "Included"}, {3, "Included"}}, graph);
    EXPECT_EQ(index.line_keys.at(0), "Step");
    EXPECT_EQ(index.key_lines.count("lbl"), 0u);
    EXPECT_EQ(index.key_lines.at("Step"), 0);
    EXPECT_EQ(index.key_lines.at("Other"), 1) << "the document's own line wins";
    EXPECT_EQ(index.key_lines.at("Included"), 3);
    EXPECT_EQ(index.line_keys.count(6), 0u) << "lines of the second map stay out of the line table";
}

}  // namespace
}  // namespace app
