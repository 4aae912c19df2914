// State diagrams through the program's export: every transition's arrow ends
// on a state, a pseudo-state or a composite frame, and frames hold the states
// drawn inside them.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

// Allowed distance, in SVG units, between an arrow tip and the border it should touch.
constexpr float kNear = 1.0f;
// Compared as text with the fill attribute, so it must match the exporter's spelling exactly,
// without spaces after the commas.
constexpr const char* kTransitionColour = "rgb(77,89,102)";

struct Box {
    float x, y, w, h;
};

struct Drawing {
    std::vector<Box> states;  // outlined rounded boxes
    std::vector<Box> frames;  // composite frames
    // Holds the radius in first. Entry i belongs to entry i of circle_centres, so the two lists
    // must be filled together.
    std::vector<std::pair<float, float>> circles_r;
    std::vector<std::pair<float, float>> circle_centres;
    std::vector<std::pair<float, float>> tips;  // transition arrowheads
};

float number(const pugi::xml_node& node, const char* name) { return node.attribute(name).as_float(); }

// Sorts the SVG shapes by how they are drawn, as nothing else in the picture tells a state from a
// frame here: corner radius 6 means a state, 8 a composite frame, and other rectangles are left
// out. A change of these radii in the exporter has to be followed here.
Drawing read_drawing(const pugi::xml_document& document) {
    Drawing d;
    for (const pugi::xpath_node& found : document.select_nodes("//rect[@stroke]")) {
        const pugi::xml_node r = found.node();
        const Box box{number(r, "x"), number(r, "y"), number(r, "width"), number(r, "height")};
        const float rx = number(r, "rx");
        if (rx == 6.0f) d.states.push_back(box);
        if (rx == 8.0f) d.frames.push_back(box);
    }
    for (const pugi::xpath_node& found : document.select_nodes("//circle")) {
        const pugi::xml_node c = found.node();
        d.circle_centres.emplace_back(number(c, "cx"), number(c, "cy"));
        d.circles_r.emplace_back(number(c, "r"), 0.0f);
    }
    for (const pugi::xpath_node& found : document.select_nodes("//polygon")) {
        const pugi::xml_node p = found.node();
        if (std::string(p.attribute("fill").value()) != kTransitionColour) continue;
        float x = 0.0f;
        float y = 0.0f;
        // Only the first point is read, as the tip: "40,100 36,92 44,92" gives 40, 100. A polygon
        // whose points do not begin this way is skipped and shows up as a missing arrow in the
        // count.
        if (std::sscanf(p.attribute("points").value(), "%f,%f", &x, &y) == 2) d.tips.emplace_back(x, y);
    }
    return d;
}

bool on_border(float x, float y, const Box& b) {
    const bool inside = x >= b.x - kNear && x <= b.x + b.w + kNear && y >= b.y - kNear && y <= b.y + b.h + kNear;
    const bool side = std::fabs(x - b.x) <= kNear || std::fabs(x - b.x - b.w) <= kNear ||
                      std::fabs(y - b.y) <= kNear || std::fabs(y - b.y - b.h) <= kNear;
    return inside && side;
}

bool ends_on_something(const Drawing& d, float x, float y) {
    for (const Box& b : d.states) {
        if (on_border(x, y, b)) return true;
    }
    for (const Box& b : d.frames) {
        if (on_border(x, y, b)) return true;
    }
    for (std::size_t i = 0; i < d.circle_centres.size(); ++i) {
        const float dx = x - d.circle_centres[i].first;
        const float dy = y - d.circle_centres[i].second;
        // The distance to the centre is compared with the radius, so a tip must be near the rim,
        // not just inside. With radius 7 a tip 8.2 from the centre passes, as 1.2 is within 1.5.
        if (std::fabs(std::sqrt(dx * dx + dy * dy) - d.circles_r[i].first) <= kNear + 0.5f) return true;
    }
    return false;
}

class StateExport : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-state-export-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(StateExport, ArrowsEndOnStatesAndFramesHoldTheirStates) {
    const struct {
        const char* name;
        const char* text;
        // One arrow for each transition in the text, those inside composites included, and one
        // frame for each composite. In keys.mmd the frames are Busy, Work and Active; the notes
        // and the "--" between regions add to neither number.
        std::size_t arrows;
        std::size_t frames;
    } files[] = {
        {"keys.mmd",
         "stateDiagram-v2\n"
         "  [*] --> Idle\n"
         "  Idle --> Busy : start\n"
         "  state Busy {\n"
         "    [*] --> Load\n"
         "    Load --> Work\n"
         "    state Work {\n"
         "      [*] --> Step\n"
         "      Step --> Step2 : next\n"
         "    }\n"
         "    Work --> Save\n"
         "  }\n"
         "  Busy --> Idle : done\n"
         "  state Active {\n"
         "    [*] --> NumOff\n"
         "    NumOff --> NumOn : press\n"
         "    --\n"
         "    [*] --> CapsOff\n"
         "    CapsOff --> CapsOn : press\n"
         "  }\n"
         "  Idle --> Active\n"
         "  note right of Idle : waiting for work\n",
         13, 3},
        {"ready.puml",
         "@startuml\n"
         "[*] --> Ready\n"
         "state Ready {\n"
         "  [*] --> Waiting\n"
         "  Waiting --> Running : go\n"
         "  Running --> Waiting : pause\n"
         "}\n"
         "Ready --> Done\n"
         "Done --> [*]\n"
         "note left of Done : finished\n"
         "@enduml\n",
         6, 1},
    };
    for (const auto& f : files) {
        // Adds the file name to each failure in this round, since both files go through the same
        // checks.
        SCOPED_TRACE(f.name);
        std::ofstream(dir_ / f.name, std::ios::binary) << f.text;
        const app::testing::ProgramRun run = app::testing::run_program(
            {"export", f.name, "-o", "out.svg"}, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        // An empty error stream means that the whole text was read without a diagnostic.
        EXPECT_EQ(run.err, "");
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((dir_ / "out.svg").c_str()));
        const Drawing d = read_drawing(document);
        // The counts come first because the loops below would pass on empty lists, for instance if
        // the arrow colour no longer matched.
        EXPECT_EQ(d.tips.size(), f.arrows);
        EXPECT_EQ(d.frames.size(), f.frames);
        for (const auto& [x, y] : d.tips) EXPECT_TRUE(ends_on_something(d, x, y)) << "arrow at " << x << "," << y;
        for (const Box& s : d.states) {
            const float cx = s.x + s.w * 0.5f;
            const float cy = s.y + s.h * 0.5f;
            for (const Box& frame : d.frames) {
                // A state belongs to a frame when its centre lies in it, and then its whole box
                // must fit. With a frame from 0 to 200, a state at 150 of width 80 has its centre
                // at 190 but ends at 230, so it fails. Step, nested in Work, is tested against
                // Work and Busy alike.
                if (cx < frame.x || cx > frame.x + frame.w || cy < frame.y || cy > frame.y + frame.h) continue;
                EXPECT_GE(s.x, frame.x);
                EXPECT_GE(s.y, frame.y);
                EXPECT_LE(s.x + s.w, frame.x + frame.w);
                EXPECT_LE(s.y + s.h, frame.y + frame.h);
            }
        }
    }
}

}  // namespace
