// Class diagrams through the program: a Mermaid and a PlantUML file with
// packages, notes, multiplicities and (PlantUML) an association class export
// as drawings whose relations end on their boxes and whose package frames
// hold their classes.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Exports class diagrams to SVG through the program, reads the drawing back and checks its
// geometry. read_drawing sorts the shapes into class boxes, package frames, relation segments,
// junctions and markers by their colours and sizes, so a changed palette in the export needs the
// same change here. stroke_ends then finds the loose ends of the relations and ends_on_a_box
// decides whether each end is attached. A last test looks at text styling and reads the text runs
// directly.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    // Shared edges count as inside, and there is no tolerance.
    bool contains(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    bool holds(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    // The point must lie within the box grown by the tolerance and also close to one of the four
    // side lines. For a box at 0,0 of size 100 by 50 and a tolerance of 1.5, the point 101,20
    // passes, 50,25 fails because no side is near, and 101,80 fails because it lies far below the
    // box although it is in line with the right side.
    bool on_border(float px, float py, float tolerance) const {
        const bool near_x = px >= x - tolerance && px <= x + w + tolerance;
        const bool near_y = py >= y - tolerance && py <= y + h + tolerance;
        return near_x && near_y &&
               (std::abs(px - x) <= tolerance || std::abs(px - x - w) <= tolerance || std::abs(py - y) <= tolerance ||
                std::abs(py - y - h) <= tolerance);
    }
};

struct Point {
    float x = 0, y = 0;
};

// An attribute that is missing reads as 0, so a rectangle without rx is not taken for a rounded
// frame.
float number(const pugi::xml_node& node, const char* name) { return node.attribute(name).as_float(); }

// Holds what the checks need from one SVG. Classes are keyed by title, so two boxes with the same
// title would leave one entry. The relation segments include arrow strokes and dashes, which
// stroke_ends sorts out later.
struct Drawing {
    std::map<std::string, Box> classes;  // by the title in the box's header
    std::vector<Box> frames;             // package frames, outlines or filled shapes
    std::vector<std::pair<Point, Point>> relation_lines;
    std::vector<Point> junctions;
    std::vector<std::vector<Point>> markers;
};

// Turns an SVG points attribute into pairs. Commas become spaces, which strtof skips, so "10,5
// 20,5" gives 10,5 and 20,5. The pointers run through the local copy, which must not change during
// the loop.
std::vector<Point> polygon_points(std::string_view text) {
    std::vector<Point> points;
    std::string copy(text);
    for (char& c : copy)
        if (c == ',') c = ' ';
    const char* at = copy.c_str();
    char* end = nullptr;
    while (true) {
        const float x = std::strtof(at, &end);
        // When strtof reads no number it leaves end at the start position; that is how the end of
        // the text is noticed. A last x without a y is dropped by the same test below.
        if (end == at) break;
        at = end;
        const float y = std::strtof(at, &end);
        if (end == at) break;
        at = end;
        points.push_back({x, y});
    }
    return points;
}

// Works in two passes, because a title can be matched to its box only once every outline is known.
// It looks at direct children of the svg element, so shapes inside a group would not be seen.
Drawing read_drawing(const pugi::xml_document& document) {
    Drawing drawing;
    std::vector<Box> outlines;
    const pugi::xml_node svg = document.child("svg");
    for (const pugi::xml_node& node : svg.children()) {
        const std::string name = node.name();
        const std::string stroke = node.attribute("stroke").value();
        const std::string fill = node.attribute("fill").value();
        // Colours are compared as exact strings. The class outline is tested before the rounded
        // frame, since both are unfilled rectangles and the first match wins.
        if (name == "rect" && fill == "none" && stroke == "rgb(77,102,153)") {
            outlines.push_back({number(node, "x"), number(node, "y"), number(node, "width"), number(node, "height")});
        } else if (name == "rect" && fill == "none" && number(node, "rx") == 6.0f) {
            drawing.frames.push_back({number(node, "x"), number(node, "y"), number(node, "width"), number(node, "height")});
        } else if (name == "polygon" && fill.starts_with("rgba(230,237,250")) {
            const std::vector<Point> points = polygon_points(node.attribute("points").value());
            // The start values lie far outside any drawing, so the first point replaces them all.
            // Points from 10,10 to 60,40 end as a box at 10,10 with width 50 and height 30.
            Box box{1e9f, 1e9f, 0, 0};
            float right = -1e9f, bottom = -1e9f;
            for (const Point& p : points) {
                box.x = std::min(box.x, p.x);
                box.y = std::min(box.y, p.y);
                right = std::max(right, p.x);
                bottom = std::max(bottom, p.y);
            }
            box.w = right - box.x;
            box.h = bottom - box.y;
            drawing.frames.push_back(box);
        } else if (name == "line" && stroke == "rgb(64,89,128)") {
            drawing.relation_lines.push_back(
                {{number(node, "x1"), number(node, "y1")}, {number(node, "x2"), number(node, "y2")}});
        } else if (name == "circle" && fill == "rgb(64,89,128)") {
            drawing.junctions.push_back({number(node, "cx"), number(node, "cy")});
        } else if (name == "polygon" && fill == "rgb(64,89,128)") {
            drawing.markers.push_back(polygon_points(node.attribute("points").value()));
        }
    }
    // The circled letter in a PlantUML class header is not the class's title.
    std::vector<float> spot_centres;
    // The letter sits in a circle of radius 11 and shares its centre x, so these x values identify
    // the letters among the header texts.
    for (const pugi::xml_node& circle : svg.children("circle"))
        if (number(circle, "r") == 11.0f) spot_centres.push_back(number(circle, "cx"));
    for (const pugi::xml_node& text : svg.children("text")) {
        // Titles are the white texts; members and labels in other colours are passed over here.
        if (std::string(text.attribute("fill").value()) != "rgb(255,255,255)") continue;
        if (std::find(spot_centres.begin(), spot_centres.end(), number(text, "x")) != spot_centres.end()) continue;
        const float x = number(text, "x");
        const float y = number(text, "y");
        // The text's own position decides which box it names. White text outside every outline
        // adds no class.
        for (const Box& box : outlines)
            if (box.holds(x, y)) drawing.classes[text.child("tspan").text().get()] = box;
    }
    return drawing;
}

float length(const std::pair<Point, Point>& line) {
    return std::hypot(line.second.x - line.first.x, line.second.y - line.first.y);
}

// Allows for rounding in the SVG: two points are the same when they differ by less than half a
// unit on each axis.
bool same(Point a, Point b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; }

// The ends of the relations' strokes: points of the longer segments that no
// other of them shares (arrow strokes and dashes are left out).
std::vector<Point> stroke_ends(const Drawing& drawing) {
    // A bend belongs to two segments and appears twice, an end once. The path 0,0 to 50,0 to 50,40
    // gives four points; 50,0 is counted twice and dropped, which leaves 0,0 and 50,40. The count
    // includes the point itself, so 1 means that it is shared with no other.
    std::vector<Point> points;
    for (const auto& line : drawing.relation_lines) {
        // Segments shorter than 12 units are treated as arrow strokes or dashes; counted as lines,
        // they would add ends that belong to no box.
        if (length(line) < 12.0f) continue;
        points.push_back(line.first);
        points.push_back(line.second);
    }
    std::vector<Point> ends;
    for (const Point& p : points)
        if (std::count_if(points.begin(), points.end(), [&](Point q) { return same(p, q); }) == 1) ends.push_back(p);
    return ends;
}

// An end lies on a class box, on the tip of a marker that sits on one, or at
// a junction.
bool ends_on_a_box(const Drawing& drawing, Point end) {
    const auto on_box = [&](Point p) {
        return std::any_of(drawing.classes.begin(), drawing.classes.end(),
                           [&](const auto& entry) { return entry.second.on_border(p.x, p.y, 1.5f); });
    };
    if (on_box(end)) return true;
    // With a diamond or triangle at the end, the line may stop at the back of the marker and not
    // at the box. It counts when one corner of the marker meets the line's end and some corner of
    // the same marker lies on a box border.
    for (const std::vector<Point>& marker : drawing.markers) {
        const bool touches = std::any_of(marker.begin(), marker.end(), [&](Point p) { return same(p, end); });
        if (touches && std::any_of(marker.begin(), marker.end(), on_box)) return true;
    }
    // The distance is measured from the junction's centre, so an end may stop up to 4 units short
    // of it.
    return std::any_of(drawing.junctions.begin(), drawing.junctions.end(),
                       [&](Point j) { return std::hypot(j.x - end.x, j.y - end.y) <= 4.0f; });
}

struct ClassFile {
    const char* name;
    const char* text;
    // The complete list: the test also compares the count, so an extra box in the drawing fails
    // too.
    std::vector<std::string> classes;
    std::vector<std::vector<std::string>> frames;  // the classes each frame holds
    bool junction = false;
};

const std::vector<ClassFile>& class_files() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. In the PlantUML text the line with (Line, Product) ties Pricing to a relation,
    // and that is why this case expects a junction and the Mermaid one does not.
    static const std::vector<ClassFile> files = {
        {"shop.mmd",
         "classDiagram\n"
         "    namespace Shop {\n"
         "        class Order {\n"
         "            +int id\n"
         "            +total() float\n"
         "        }\n"
         "        class Line\n"
         "    }\n"
         "    class Customer\n"
         "    class Product\n"
         "    Customer \"1\" --> \"0..*\" Order : places\n"
         "    Order \"1\" *-- \"1..*\" Line : holds\n"
         "    Line \"*\" --> \"1\" Product\n"
         "    note for Customer \"checked nightly\"\n"
         "    note \"loose note\"\n",
         {"Order", "Line", "Customer", "Product"},
         {{"Order", "Line"}},
         false},
        {"shop.puml",
         "@startuml\n"
         "package shop {\n"
         "  class Order {\n"
         "    +id : int\n"
         "    +total() : float\n"
         "  }\n"
         "  class Line\n"
         "}\n"
         "package catalog <<Folder>> {\n"
         "  class Product\n"
         "}\n"
         "class Customer\n"
         "class Pricing\n"
         "Customer \"1\" -- \"0..*\" Order : places\n"
         "Order \"1\" *-- \"1..*\" Line : holds\n"
         "Line \"*\" --> \"1\" Product\n"
         "(Line, Product) .. Pricing\n"
         "note right of Customer : checked nightly\n"
         "note \"floating\" as N1\n"
         "@enduml\n",
         {"Order", "Line", "Customer", "Product", "Pricing"},
         {{"Order", "Line"}, {"Product"}},
         true},
    };
    return files;
}

class ClassExport : public ::testing::Test {
protected:
    void SetUp() override {
        // The name holds the process id but not the test name. Tests in one process run one after
        // another, and SetUp empties the folder for each.
        dir_ = fs::temp_directory_path() / ("korvane-class-export-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(ClassExport, RelationsEndOnTheirBoxesAndFramesHoldTheirClasses) {
    for (const ClassFile& file : class_files()) {
        SCOPED_TRACE(file.name);
        std::ofstream(dir_ / file.name, std::ios::binary) << file.text;
        const app::testing::ProgramRun run = app::testing::run_program(
            {"export", file.name, "-o", "out.svg"}, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
        // Fatal, because out.svg is used again for every file: after a failed export, the drawing
        // of the previous file could be read in its place.
        ASSERT_EQ(run.exit_code, 0) << run.err;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((dir_ / "out.svg").c_str()));
        const Drawing drawing = read_drawing(document);

        for (const std::string& name : file.classes) EXPECT_TRUE(drawing.classes.contains(name)) << name;
        // Every expected name is present and the counts agree, so the two sets are the same.
        ASSERT_EQ(drawing.classes.size(), file.classes.size());
        const std::vector<Point> ends = stroke_ends(drawing);
        // Each of the three or more relations has two free ends, which makes at least six. Without
        // this floor an empty list would pass the loop below.
        EXPECT_GE(ends.size(), 2u * 3u);  // three relations at least
        for (const Point& end : ends) EXPECT_TRUE(ends_on_a_box(drawing, end)) << end.x << ", " << end.y;
        EXPECT_EQ(drawing.junctions.size(), file.junction ? 1u : 0u);

        ASSERT_EQ(drawing.frames.size(), file.frames.size());
        for (const std::vector<std::string>& members : file.frames) {
            // A frame has no name in the drawing, so it is found by the first class it should
            // hold.
            const auto holder = std::find_if(drawing.frames.begin(), drawing.frames.end(), [&](const Box& frame) {
                return frame.contains(drawing.classes.at(members.front()));
            });
            ASSERT_NE(holder, drawing.frames.end()) << members.front();
            // Tests both directions. For the package with Order and Line, the frame must contain
            // those two and must leave out Customer, Product and Pricing.
            for (const auto& [name, box] : drawing.classes) {
                const bool member = std::find(members.begin(), members.end(), name) != members.end();
                EXPECT_EQ(holder->contains(box), member) << name;
            }
        }
    }
}

// Creole markup in a PlantUML member is drawn as styled text, not as its
// marks.
TEST_F(ClassExport, PlantumlMemberMarkupIsDrawnStyled) {
    std::ofstream(dir_ / "cart.puml", std::ios::binary) << "@startuml\n"
                                                           "class Cart {\n"
                                                           "  +**total** : //float//\n"
                                                           "}\n"
                                                           "@enduml\n";
    const app::testing::ProgramRun run = app::testing::run_program(
        {"export", "cart.puml", "-o", "out.svg"}, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((dir_ / "out.svg").c_str()));
    // Keyed by the text of a run, so a later run with the same text replaces the earlier entry.
    std::map<std::string, std::string> styles;  // run text -> its weight or slant
    for (const pugi::xml_node& text : document.child("svg").children("text")) {
        for (const pugi::xml_node& run_node : text.children("tspan")) {
            const std::string weight = run_node.attribute("font-weight").value();
            const std::string slant = run_node.attribute("font-style").value();
            // A missing attribute reads as an empty string, so plain text gets an empty style,
            // bold text gives "bold", and a run with both would give "bolditalic".
            styles[run_node.text().get()] = weight + slant;
        }
    }
    // A text that was not drawn as a run of its own is added here with an empty style, so the
    // comparison fails and names what was expected.
    EXPECT_EQ(styles["total"], "bold");
    EXPECT_EQ(styles["float"], "italic");
    // The marks must be gone from every run, not only from the two styled ones.
    for (const auto& [text, style] : styles) {
        EXPECT_EQ(text.find("//"), std::string::npos) << text;
        EXPECT_EQ(text.find("**"), std::string::npos) << text;
    }
}

}  // namespace
