// Sequence diagrams exported by the program, read back as SVG by what is
// drawn: a lifeline under every participant, messages top to bottom in the
// order of the text, fragment frames around exactly their messages and
// activation bars on their lifeline.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

struct DrawnText {
    std::string text;
    float x = 0;
    float y = 0;
};

struct Segment {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool dashed = false;
};

struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    bool outline = false;  // drawn as a stroke without fill
    bool contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

float number(const pugi::xml_node& node, const char* name) { return node.attribute(name).as_float(); }

struct Drawing {
    std::vector<DrawnText> texts;
    std::vector<Segment> lines;
    std::vector<Box> rects;

    explicit Drawing(const pugi::xml_document& svg) {
        for (const pugi::xpath_node& found : svg.select_nodes("//*[local-name()='text']")) {
            const pugi::xml_node node = found.node();
            std::string text;
            for (const pugi::xpath_node& run : node.select_nodes(".//text()")) text += run.node().value();
            texts.push_back({text, number(node, "x"), number(node, "y")});
        }
        for (const pugi::xpath_node& found : svg.select_nodes("//*[local-name()='line']")) {
            const pugi::xml_node n = found.node();
            lines.push_back({number(n, "x1"), number(n, "y1"), number(n, "x2"), number(n, "y2"),
                             !n.attribute("stroke-dasharray").empty()});
        }
        for (const pugi::xpath_node& found : svg.select_nodes("//*[local-name()='rect']")) {
            const pugi::xml_node n = found.node();
            rects.push_back({number(n, "x"), number(n, "y"), number(n, "width"), number(n, "height"),
                             std::string_view(n.attribute("fill").value()) == "none" &&
                                 !n.attribute("stroke").empty()});
        }
    }

    std::vector<DrawnText> all(const std::string& text) const {
        std::vector<DrawnText> out;
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(out),
                     [&](const DrawnText& t) { return t.text == text; });
        return out;
    }
    // The y of a text drawn once; NaN when it is drawn otherwise.
    float y_of(const std::string& text) const {
        const std::vector<DrawnText> found = all(text);
        return found.size() == 1 ? found.front().y : NAN;
    }
    // Dashed vertical lines: the lifelines.
    std::vector<Segment> lifelines() const {
        std::vector<Segment> out;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                     [](const Segment& s) { return s.dashed && s.x1 == s.x2 && s.y2 > s.y1; });
        return out;
    }
    const Segment* lifeline_at(float x) const {
        for (const Segment& s : lines) {
            if (s.dashed && s.x1 == s.x2 && s.y2 > s.y1 && std::abs(s.x1 - x) < 0.5f) return &s;
        }
        return nullptr;
    }
    // The smallest outlined frame around a fragment's keyword.
    const Box* frame_around(const DrawnText& label) const {
        const Box* best = nullptr;
        for (const Box& r : rects) {
            if (!r.outline || !r.contains(label.x, label.y)) continue;
            if (best == nullptr || r.width * r.height < best->width * best->height) best = &r;
        }
        return best;
    }
};

struct Fragment {
    std::string keyword;
    std::vector<std::string> messages;  // the messages inside, every other one outside
};

struct Activation {
    std::string participant;
    std::string from;  // the bar starts at this message's row
    std::string to;    // and reaches at least this one's
};

struct SequenceCase {
    std::string name;  // a file of examples/
    std::vector<std::string> participants;
    std::vector<std::string> messages;  // every message label, in the order of the text
    std::vector<Fragment> fragments;
    std::vector<std::pair<std::string, std::string>> else_between;  // an operand line between the two
    Activation activation;
    std::string created;     // the participant made and destroyed mid-diagram
    std::string created_by;  // its lifeline starts below this message
    std::string ends_before; // and ends above this one
    // Whether its foot box stands in the row of the others' (PlantUML) or
    // where it was destroyed (Mermaid).
    bool foot_in_row = false;
};

class SequenceSvgExport : public ::testing::TestWithParam<SequenceCase> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-sequence-svg-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(SequenceSvgExport, DrawsLifelinesMessagesAndFragments) {
    const SequenceCase& c = GetParam();
    const fs::path examples = fs::path(KORVANE_TEST_DATA) / ".." / ".." / ".." / "examples";
    fs::copy_file(examples / c.name, dir_ / c.name);
    const app::testing::ProgramRun run = app::testing::run_program({"export", c.name, "-o", "out.svg"}, dir_.string(),
                                                                   {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_file((dir_ / "out.svg").c_str()));
    const Drawing drawing(svg);

    // One lifeline per participant, under each drawing of its name.
    EXPECT_EQ(drawing.lifelines().size(), c.participants.size());
    for (const std::string& name : c.participants) {
        const std::vector<DrawnText> drawn = drawing.all(name);
        ASSERT_FALSE(drawn.empty()) << name;
        for (const DrawnText& t : drawn) EXPECT_NE(drawing.lifeline_at(t.x), nullptr) << name << " at x " << t.x;
    }

    // Messages top to bottom in the order of the text.
    std::vector<float> rows;
    for (const std::string& message : c.messages) {
        rows.push_back(drawing.y_of(message));
        ASSERT_FALSE(std::isnan(rows.back())) << message << " is not drawn once";
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LT(rows[i - 1], rows[i]) << c.messages[i - 1] << " / " << c.messages[i];
    }

    // Each fragment's frame holds its messages and no other.
    for (const Fragment& fragment : c.fragments) {
        const std::vector<DrawnText> keyword = drawing.all(fragment.keyword);
        ASSERT_EQ(keyword.size(), 1u) << fragment.keyword;
        const Box* frame = drawing.frame_around(keyword.front());
        ASSERT_NE(frame, nullptr) << fragment.keyword;
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            const bool inside = std::find(fragment.messages.begin(), fragment.messages.end(), c.messages[i]) !=
                                fragment.messages.end();
            EXPECT_EQ(rows[i] > frame->y && rows[i] < frame->y + frame->height, inside)
                << fragment.keyword << " and " << c.messages[i];
        }
    }
    for (const auto& [above, below] : c.else_between) {
        const float top = drawing.y_of(above), bottom = drawing.y_of(below);
        const bool divided = std::any_of(drawing.lines.begin(), drawing.lines.end(), [&](const Segment& s) {
            return s.dashed && s.y1 == s.y2 && s.y1 > top && s.y1 < bottom;
        });
        EXPECT_TRUE(divided) << "no operand line between " << above << " and " << below;
    }

    // The activation bar sits on its lifeline from its message on.
    const std::vector<DrawnText> owner = drawing.all(c.activation.participant);
    ASSERT_FALSE(owner.empty());
    const auto from = std::find(c.messages.begin(), c.messages.end(), c.activation.from);
    ASSERT_TRUE(from != c.messages.end() && from + 1 != c.messages.end());
    const float start = drawing.y_of(*from), next = drawing.y_of(*(from + 1)), reach = drawing.y_of(c.activation.to);
    const bool bar = std::any_of(drawing.rects.begin(), drawing.rects.end(), [&](const Box& r) {
        return std::abs(r.x + r.width / 2 - owner.front().x) < 0.5f && r.width < 20 && r.y > start && r.y < next &&
               r.y + r.height > reach;
    });
    EXPECT_TRUE(bar) << "no activation bar on " << c.activation.participant;

    // Lifelines of the participants there all along span every message; the
    // created one's starts at its creation and stops before the message after.
    // Both samples have a "Shop" standing in the head and foot rows.
    const float first = rows.front(), last = rows.back();
    for (const std::string& name : c.participants) {
        const Segment* line = drawing.lifeline_at(drawing.all(name).front().x);
        ASSERT_NE(line, nullptr) << name;
        if (name != c.created) {
            EXPECT_TRUE(line->y1 < first && line->y2 > last) << name;
            continue;
        }
        EXPECT_GT(line->y1, drawing.y_of(c.created_by)) << name;
        EXPECT_LT(line->y2, drawing.y_of(c.ends_before)) << name;
    }
    const float created_foot = drawing.all(c.created).back().y, foot_row = drawing.all("Shop").back().y;
    if (c.foot_in_row) {
        EXPECT_EQ(created_foot, foot_row) << "the foot box of " << c.created << " is not in the foot row";
    } else {
        EXPECT_LT(created_foot, drawing.y_of(c.ends_before)) << "the foot box of " << c.created << " is not where it ends";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SequenceSvgExport,
    ::testing::Values(
        SequenceCase{"order-sequence.mmd",
                     {"Customer", "Shop", "Orders", "Payments", "Courier"},
                     {"place order", "create order", "charge card", "result", "book delivery", "pickup slot", "done",
                      "confirmation mail"},
                     {{"loop", {"charge card", "result"}}, {"opt", {"confirmation mail"}}},
                     {},
                     {"Shop", "place order", "confirmation mail"},
                     "Courier",
                     "book delivery",
                     "confirmation mail"},
        SequenceCase{"courier-sequence.puml",
                     {"Customer", "Shop", "Orders", "Courier"},
                     {"place order", "reserve stock", "pack parcel", "reserved", "refused", "book delivery",
                      "pickup slot", "confirmation"},
                     {{"alt", {"pack parcel", "reserved", "refused"}}, {"loop", {"pack parcel"}}},
                     {{"reserved", "refused"}},
                     {"Shop", "place order", "confirmation"},
                     "Courier",
                     "book delivery",
                     "confirmation",
                     true}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) {
        return info.param.name.ends_with(".puml") ? std::string("PlantUml") : std::string("Mermaid");
    });

}  // namespace
