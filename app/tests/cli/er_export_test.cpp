// An ER diagram through the program: every entity is drawn as a table with
// its name in the header, and every relationship as a line from box to box
// with its cardinality markers.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

// The counts checked below follow from this text. It has three relationships, so six ends: two on
// CUSTOMER, three on ORDER and one on LINE_ITEM. Only CUSTOMER lists attributes, two of them,
// which makes its table taller than that of ORDER.
constexpr const char* kShop =
    "erDiagram\n"
    "    CUSTOMER ||--o{ ORDER : places\n"
    "    ORDER }o--|| CUSTOMER : \"billed to\"\n"
    "    ORDER ||--|{ LINE_ITEM : contains\n"
    "    CUSTOMER {\n"
    "        string name PK\n"
    "        int id\n"
    "    }\n";

struct Box {
    float x = 0, y = 0, w = 0, h = 0;

    // True for a point within 1.5 units of one of the four edges, inside or outside. For a box at
    // 0,0 of size 100 by 50, the point (50, 51) passes through the bottom edge, while the centre
    // (50, 25) is too far from all four.
    bool on_border(float px, float py) const {
        constexpr float d = 1.5f;
        const bool in_x = px >= x - d && px <= x + w + d;
        const bool in_y = py >= y - d && py <= y + h + d;
        return (in_x && (std::fabs(py - y) <= d || std::fabs(py - (y + h)) <= d)) ||
               (in_y && (std::fabs(px - x) <= d || std::fabs(px - (x + w)) <= d));
    }
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

// An attribute that is absent reads as 0, so a rectangle without x or y is placed at the origin
// instead of failing.
Box box_of(const pugi::xml_node& rect) {
    return {rect.attribute("x").as_float(), rect.attribute("y").as_float(), rect.attribute("width").as_float(),
            rect.attribute("height").as_float()};
}

class ErExport : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs in parallel processes apart. An earlier process may have had
        // the same id, so leftovers are removed before the directory is created.
        dir_ = fs::temp_directory_path() / ("korvane-er-export-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(ErExport, EntitiesAreTablesJoinedByTheirRelationships) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program starts.
    std::ofstream(dir_ / "shop.mmd", std::ios::binary) << kShop;
    const app::testing::ProgramRun run = app::testing::run_program({"export", "shop.mmd", "-o", "shop.svg"},
                                                                   dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    pugi::xml_document svg;
    const pugi::xml_parse_result parsed = svg.load_file((dir_ / "shop.svg").c_str());
    ASSERT_TRUE(parsed) << parsed.description();

    // Outlines: stroked rectangles without fill; headers: the filled band
    // at the top of each, holding the entity's name.
    std::vector<Box> outlines, headers;
    for (const pugi::xpath_node& r : svg.select_nodes("//*[local-name()='rect']")) {
        const pugi::xml_node rect = r.node();
        // The order of the two tests matters little, but their conditions do: a header is
        // recognised by its exact height of 32, and the absence of fill-opacity keeps label boxes
        // of that height out.
        if (std::string(rect.attribute("fill").value()) == "none" && rect.attribute("stroke")) {
            outlines.push_back(box_of(rect));
        } else if (rect.attribute("height").as_float() == 32.0f && !rect.attribute("fill-opacity")) {
            headers.push_back(box_of(rect));
        }
    }
    const std::map<std::string, int> ends{{"CUSTOMER", 2}, {"ORDER", 3}, {"LINE_ITEM", 1}};
    std::map<std::string, Box> table;
    for (const auto& [name, count] : ends) {
        // The match is a case-sensitive substring and the first hit is used. It finds the header
        // because the relationship labels are in lower case and contain none of the entity names.
        const std::string xpath = "//*[local-name()='text'][contains(., '" + name + "')]";
        const pugi::xpath_node text = svg.select_node(xpath.c_str());
        ASSERT_TRUE(text) << name;
        const float tx = text.node().attribute("x").as_float();
        const float ty = text.node().attribute("y").as_float();
        const auto header = std::find_if(headers.begin(), headers.end(), [&](const Box& b) { return b.contains(tx, ty); });
        ASSERT_NE(header, headers.end()) << name << " has no header band";
        // Exact comparison of floats works because a table's outline and header band are expected
        // to start at the same corner, written with the same numbers.
        const auto outline = std::find_if(outlines.begin(), outlines.end(),
                                          [&](const Box& b) { return b.x == header->x && b.y == header->y; });
        ASSERT_NE(outline, outlines.end()) << name << " has no table outline";
        table[name] = *outline;
    }
    // A header of 32 plus two attribute rows of 18 gives 68. ORDER has no attributes, so its table
    // is the header alone.
    EXPECT_FLOAT_EQ(table["CUSTOMER"].h, 32.0f + 2 * 18.0f);
    EXPECT_FLOAT_EQ(table["ORDER"].h, 32.0f);

    // Each relationship's line ends on both of its boxes.
    std::map<std::string, int> touching;
    // Both ends of each line are tested against each table. Any line element that ends on a border
    // counts, not just relationships, so the totals are checked as lower bounds.
    for (const pugi::xpath_node& l : svg.select_nodes("//*[local-name()='line']")) {
        const pugi::xml_node line = l.node();
        for (const auto& [xa, ya] : {std::pair{"x1", "y1"}, std::pair{"x2", "y2"}}) {
            const float px = line.attribute(xa).as_float(), py = line.attribute(ya).as_float();
            for (const auto& [name, box] : table) {
                if (box.on_border(px, py)) ++touching[name];
            }
        }
    }
    // An entity that no line touched is created here with 0 and fails the comparison.
    for (const auto& [name, count] : ends) EXPECT_GE(touching[name], count) << name;

    // Markers: a ring for each "zero or ..." end, crow's feet for the many ends.
    EXPECT_GE(svg.select_nodes("//*[local-name()='circle']").size(), 2u);
    // The many ends are o{ and }o at ORDER and |{ at LINE_ITEM, three in all; the first two of
    // them also carry the rings counted above.
    EXPECT_GE(svg.select_nodes("//*[local-name()='path']").size(), 3u);
    for (const char* label : {"places", "billed to", "contains"}) {
        const std::string xpath = "//*[local-name()='text'][contains(., '" + std::string(label) + "')]";
        EXPECT_TRUE(svg.select_node(xpath.c_str())) << label;
    }

    // Label boxes (the translucent ones), even those of the two
    // relationships between CUSTOMER and ORDER, do not overlap.
    std::vector<Box> labels;
    for (const pugi::xpath_node& r : svg.select_nodes("//*[local-name()='rect'][@fill-opacity]"))
        labels.push_back(box_of(r.node()));
    ASSERT_EQ(labels.size(), 3u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const Box& a = labels[i];
            const Box& b = labels[j];
            // Two boxes are apart if one ends before the other begins on either axis. Sharing an
            // edge is allowed, since the comparisons include equality.
            EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
                << "labels " << i << " and " << j;
        }
    }
}

}  // namespace
