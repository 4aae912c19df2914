// PlantUML activity diagrams exported on the activity tile layout, read back
// as SVG by what is drawn: each box once, flows drawn as orthogonal strokes
// from box to box with an arrowhead, group frames and swimlane columns around
// their members, notes beside their anchor, and the same bytes every time.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

// Runs activity diagram fixtures through the program's SVG export and judges the result by
// geometry. Drawing sorts the elements directly under the svg root, by tag and exact colour, into
// boxes, notes, frames, lane borders, flow strokes, arrowheads and texts. Once they are read, it
// attaches labels to the boxes and notes that hold them. The parameterised test then compares that
// model with the expectations in an ActivityCase, finding members by label and connections by
// distance. Both exports of a case go to one scratch directory, which the fixture clears before
// and after the test.
constexpr float kNear = 2.0f;       // a stroke end may stop this far from an outline
constexpr float kCorner = 2.5f;     // longest piece of a rounded corner
// These colours are compared as plain strings with the SVG attributes, so another spelling of the
// same colour would not match. kFlow picks out both the lines of a flow and its filled arrowheads,
// and kFrame both group frames and lane borders.
constexpr std::string_view kFlow = "rgb(77,89,102)";
constexpr std::string_view kNodeFill = "rgb(56,135,209)";
constexpr std::string_view kFrame = "rgb(153,173,204)";

struct Point {
    float x = 0, y = 0;
};

// An empty outline is what marks a circle, and outline_distance and the labelling in Drawing
// depend on that. A circle's bounds stay zero until Drawing has settled its radius.
struct Box {
    std::string text;             // the label drawn inside, when there is one
    std::vector<Point> outline;   // closed polygon; empty for a circle
    Point centre;
    float radius = 0;
    float left = 0, top = 0, right = 0, bottom = 0;

    bool holds(Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    // Edges count as inside, so a member that shares a border line with its frame still passes.
    bool inside(const Box& frame) const {
        return left >= frame.left && right <= frame.right && top >= frame.top && bottom <= frame.bottom;
    }
};

float number(const pugi::xml_node& node, const char* name) { return node.attribute(name).as_float(); }
std::string_view text_of(const pugi::xml_node& node, const char* name) { return node.attribute(name).value(); }

// Commas become blanks first, so "10,20 30,40" is read as two pairs, (10,20) and (30,40). A number
// left over without a partner ends the loop and is dropped.
std::vector<Point> points_of(std::string_view text) {
    std::vector<Point> out;
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = ' ';
    const char* p = s.c_str();
    float x = 0, y = 0;
    int used = 0;
    // %n stores how many characters were consumed and does not add to the return value, so a full
    // pair gives 2, and used moves p to the next pair.
    while (std::sscanf(p, "%f %f%n", &x, &y, &used) == 2) {
        out.push_back({x, y});
        p += used;
    }
    return out;
}

// Needs at least one point, because the first one seeds the bounds. The centre is the middle of
// those bounds, not the centroid of the polygon.
Box polygon_box(std::vector<Point> outline) {
    Box b;
    b.outline = std::move(outline);
    b.left = b.right = b.outline.front().x;
    b.top = b.bottom = b.outline.front().y;
    for (const Point& p : b.outline) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
    }
    b.centre = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    return b;
}

Box rect_box(const pugi::xml_node& r) {
    const float x = number(r, "x"), y = number(r, "y"), w = number(r, "width"), h = number(r, "height");
    return polygon_box({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// Projects p on the line through a and b and clamps the result to the segment. With a at (0,0) and
// b at (10,0), the point (5,3) gives t = 0.5 and distance 3, while (14,3) gives t = 1.4, clamped
// to 1, and distance 5.
float segment_distance(Point p, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    // A segment of zero length would divide by zero, so t stays 0 and the distance is measured to
    // a.
    const float t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Measures to the border and not to the area: a point deep inside a box is far from its outline,
// just as one well outside is.
float outline_distance(const Box& b, Point p) {
    if (b.outline.empty()) return std::abs(std::hypot(p.x - b.centre.x, p.y - b.centre.y) - b.radius);
    float best = INFINITY;
    // The modulo joins the last corner back to the first, so the closing side is measured too.
    for (std::size_t i = 0; i < b.outline.size(); ++i)
        best = std::min(best, segment_distance(p, b.outline[i], b.outline[(i + 1) % b.outline.size()]));
    return best;
}

struct Drawing {
    std::vector<Box> boxes;   // actions, conditions, merges, bars, start and stop
    std::vector<Box> notes;
    std::vector<Box> frames;  // group frames
    std::vector<float> lane_lines;
    std::vector<std::vector<Point>> flows;  // strokes, one per run of joined lines
    std::vector<std::vector<Point>> heads;  // arrowheads, tip first
    std::vector<std::pair<std::string, Point>> texts;

    // Elements are taken in document order, and two branches depend on it: a line can only extend
    // the stroke before it, and a ring can only widen a disc already read. The bounds of circles
    // and the labels are worked out after the loop, when the shapes are known.
    explicit Drawing(const pugi::xml_document& svg) {
        const pugi::xml_node root = svg.child("svg");
        for (const pugi::xml_node& n : root.children()) {
            const std::string_view name = n.name();
            if (name == "line" && text_of(n, "stroke") == kFlow) {
                const Point a{number(n, "x1"), number(n, "y1")}, b{number(n, "x2"), number(n, "y2")};
                // A line continues the current stroke when it starts within 0.01 of that stroke's
                // end. Lines (0,0)-(0,20) and (0,20)-(5,20) make one flow of three points, and a
                // following line from (40,0) opens a new one.
                if (flows.empty() || std::hypot(flows.back().back().x - a.x, flows.back().back().y - a.y) > 0.01f)
                    flows.push_back({a});
                flows.back().push_back(b);
            } else if (name == "line" && text_of(n, "stroke") == kFrame && number(n, "x1") == number(n, "x2") &&
                       number(n, "y2") - number(n, "y1") > 100) {
                // Uprights of 100 units or less in the frame colour are not taken for lane
                // borders.
                lane_lines.push_back(number(n, "x1"));
            } else if (name == "polygon" && text_of(n, "fill") == kFlow) {
                heads.push_back(points_of(text_of(n, "points")));
            } else if (name == "polygon" && text_of(n, "fill") == kNodeFill) {
                boxes.push_back(polygon_box(points_of(text_of(n, "points"))));
            } else if (name == "rect" && text_of(n, "stroke") == "rgb(26,77,140)") {
                boxes.push_back(rect_box(n));
            } else if (name == "rect" && text_of(n, "fill") == "rgb(0,0,0)" && n.attribute("fill-opacity").empty()) {
                // A black rect that carries a fill-opacity attribute is not counted as a bar.
                boxes.push_back(rect_box(n));  // fork and join bars
            } else if (name == "rect" && text_of(n, "fill") == "rgb(255,250,204)") {
                notes.push_back(rect_box(n));
            } else if (name == "rect" && text_of(n, "stroke") == kFrame && text_of(n, "fill") == "none") {
                frames.push_back(rect_box(n));
            } else if (name == "circle" && text_of(n, "fill") != "none") {
                Box b;
                b.centre = {number(n, "cx"), number(n, "cy")};
                b.radius = number(n, "r");
                boxes.push_back(b);
            } else if (name == "circle") {
                // The ring adds no box of its own, so a stop remains one box. Taking the larger
                // radius lets flows end on the ring instead of on the disc within it.
                for (Box& b : boxes)  // the ring of a stop is its outline
                    if (b.outline.empty() && b.centre.x == number(n, "cx") && b.centre.y == number(n, "cy"))
                        b.radius = std::max(b.radius, number(n, "r"));
            } else if (name == "text") {
                std::string text;
                // A label may be split over nested elements, so its text nodes are joined in
                // document order without a separator.
                for (const pugi::xpath_node& run : n.select_nodes(".//text()")) text += run.node().value();
                texts.push_back({text, {number(n, "x"), number(n, "y")}});
            }
        }
        // Has to follow the main loop, since a later ring may have enlarged the radius. A disc at
        // (50,50) widened from 8 to 11 gets bounds 39 to 61 both ways.
        for (Box& b : boxes) {
            if (!b.outline.empty()) continue;
            b.left = b.centre.x - b.radius, b.right = b.centre.x + b.radius;
            b.top = b.centre.y - b.radius, b.bottom = b.centre.y + b.radius;
        }
        // The lane check searches these positions with upper_bound, which needs them sorted.
        // Sorting also puts equal positions side by side, as std::unique requires.
        std::sort(lane_lines.begin(), lane_lines.end());
        lane_lines.erase(std::unique(lane_lines.begin(), lane_lines.end()), lane_lines.end());
        // A text belongs to a box when its x,y position lies within the bounds, and the first such
        // text in document order wins. Circles are passed over and keep an empty text, which
        // exempts them from the "runs through" check.
        for (auto& [text, at] : texts)
            for (Box& b : boxes)
                if (b.text.empty() && !b.outline.empty() && b.holds(at)) b.text = text;
        for (auto& [text, at] : texts)
            for (Box& n : notes)
                if (n.text.empty() && n.holds(at)) n.text = text;
    }

    // Returns the first match. The test separately expects each listed label to occur on exactly
    // one box. The pointer refers into boxes and is valid only as long as the Drawing is.
    const Box* box(const std::string& text) const {
        for (const Box& b : boxes)
            if (b.text == text) return &b;
        return nullptr;
    }
    // A point counts as touching when it is within kNear of the outline on either side, so a
    // stroke ending in the middle of a large box touches nothing.
    const Box* touched_by(Point p) const {
        for (const Box& b : boxes)
            if (outline_distance(b, p) <= kNear) return &b;
        return nullptr;
    }
};

struct Placement {
    std::string member;
    std::string around;  // a group's title, a lane's title or a note's text
};

struct ActivityCase {
    std::string file;  // under tests/data/activity
    std::vector<std::string> boxes;
    // An exact count of strokes as Drawing joins them, so a flow broken into two runs of lines
    // counts twice.
    std::size_t flows = 0;
    std::vector<Placement> grouped;
    std::vector<Placement> laned;
    std::vector<Placement> noted;
    std::string known_fault;  // set while the layout still draws this wrong
    std::size_t loop_marks = 0;  // arrowheads halfway along bent loop-back flows
};

class ActivitySvgExport : public ::testing::TestWithParam<ActivityCase> {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Removing the
        // directory first clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("korvane-activity-svg-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A failed run is recorded but does not stop the test here. If the output cannot be opened,
    // the result is an empty string. Reading in binary keeps the comparison of two exports exact
    // to the byte.
    std::string export_once(const std::string& name, const std::string& out) {
        const app::testing::ProgramRun run =
            app::testing::run_program({"export", name, "--engine", "activity-tile", "-o", out}, dir_.string(), {},
                                      {"ELK_SERVER_URL=http://127.0.0.1:9"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::ifstream in(dir_ / out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_P(ActivitySvgExport, DrawsBoxesFlowsAndFrames) {
    const ActivityCase& c = GetParam();
    if (!c.known_fault.empty()) GTEST_SKIP() << c.known_fault;
    fs::copy_file(fs::path(KORVANE_TEST_DATA) / "activity" / c.file, dir_ / c.file);
    const std::string first = export_once(c.file, "a.svg");
    EXPECT_EQ(export_once(c.file, "b.svg"), first) << "two exports differ";
    pugi::xml_document svg;
    ASSERT_TRUE(svg.load_string(first.c_str()));
    const Drawing d(svg);

    for (const std::string& text : c.boxes) {
        // Two counts are needed: a label drawn twice within one box still gives one box, because
        // Drawing keeps only the first text, and the count over all texts catches the second.
        const auto drawn = std::count_if(d.boxes.begin(), d.boxes.end(), [&](const Box& b) { return b.text == text; });
        EXPECT_EQ(drawn, 1) << text;
        const auto labels = std::count_if(d.texts.begin(), d.texts.end(), [&](const auto& t) { return t.first == text; });
        EXPECT_EQ(labels, 1) << text;
    }

    // Every flow: axis-parallel runs joined by rounded corners, never doubling
    // back, from the outline of one box to the arrowhead on another, or to an
    // unseen point (a label, goto or merge point) where the next flow starts.
    EXPECT_EQ(d.flows.size(), c.flows);
    std::size_t flow_heads = 0;
    for (const std::vector<Point>& flow : d.flows) {
        const Point start = flow.front(), end = flow.back();
        SCOPED_TRACE(testing::Message() << "flow " << start.x << "," << start.y << " to " << end.x << "," << end.y);
        for (std::size_t i = 1; i < flow.size(); ++i) {
            const float dx = flow[i].x - flow[i - 1].x, dy = flow[i].y - flow[i - 1].y;
            const bool straight = std::abs(dx) < 0.01f || std::abs(dy) < 0.01f;
            // A slanted piece passes only as part of a rounded corner. One of 1.5 by 1.5 is about
            // 2.1 long and passes, and one of 3 by 3 is about 4.2 long and fails.
            EXPECT_TRUE(straight || std::hypot(dx, dy) <= kCorner) << "slanted piece at " << flow[i].x << "," << flow[i].y;
            // The dot product of two successive pieces is positive when the flow goes on, 0 at a
            // right angle and negative when it turns back: (0,10) followed by (0,-4) gives -40.
            // The first piece has no predecessor to compare with.
            if (i >= 2) {
                const float px = flow[i - 1].x - flow[i - 2].x, py = flow[i - 1].y - flow[i - 2].y;
                EXPECT_GE(px * dx + py * dy, -0.01f) << "doubles back at " << flow[i - 1].x << "," << flow[i - 1].y;
            }
        }
        for (std::size_t i = 1; i < flow.size(); ++i) {
            // Each piece is judged at its middle, since the ends of a flow may rightly lie on
            // outlines. The kNear margin tolerates pieces along a border: for a box from 100 to
            // 200, only a middle between 102 and 198 is deep.
            const Point mid{(flow[i].x + flow[i - 1].x) / 2, (flow[i].y + flow[i - 1].y) / 2};
            for (const Box& b : d.boxes) {
                const bool deep = mid.x > b.left + kNear && mid.x < b.right - kNear && mid.y > b.top + kNear &&
                                  mid.y < b.bottom - kNear;
                EXPECT_FALSE(deep && !b.text.empty()) << "runs through " << b.text;
            }
        }
        // An unseen point: where another flow starts, turns or ends.
        const auto on_other_flow = [&](Point p) {
            return std::any_of(d.flows.begin(), d.flows.end(), [&](const std::vector<Point>& f) {
                // Comparing addresses leaves out the flow being checked, which would otherwise
                // always match its own end points. This works because both names refer to elements
                // of d.flows.
                return &f != &flow && std::any_of(f.begin(), f.end(), [&](Point q) {
                    return std::hypot(q.x - p.x, q.y - p.y) < 0.5f;
                });
            });
        };
        // A flow may also set out from the tip of an arrowhead, which is the first point of its
        // polygon.
        const bool after_head = std::any_of(d.heads.begin(), d.heads.end(), [&](const std::vector<Point>& h) {
            return !h.empty() && std::hypot(h.front().x - start.x, h.front().y - start.y) < 0.5f;
        });
        EXPECT_TRUE(d.touched_by(start) != nullptr || on_other_flow(start) || after_head) << "starts on no box";
        const auto head = std::find_if(d.heads.begin(), d.heads.end(), [&](const std::vector<Point>& h) {
            // The line stops at the base of the arrowhead, not at its tip. With the tip at
            // (50,100) and base corners (46,92) and (54,92), the flow has to end near (50,92).
            return h.size() == 3 && std::hypot((h[1].x + h[2].x) / 2 - end.x, (h[1].y + h[2].y) / 2 - end.y) < 0.5f;
        });
        if (head == d.heads.end()) {
            EXPECT_TRUE(on_other_flow(end)) << "no arrowhead, and ends on no other flow";
            continue;
        }
        ++flow_heads;
        // With the head found, it is the tip that must reach a box or another flow, as the stroke
        // itself stops short of it.
        EXPECT_TRUE(d.touched_by(head->front()) != nullptr || on_other_flow(head->front())) << "arrowhead on no box";
    }
    // Heads not found at the end of a flow must be exactly the expected loop marks, so a stray
    // arrowhead fails the case.
    EXPECT_EQ(d.heads.size(), flow_heads + c.loop_marks);
    // No two flows run along one line against each other (flows that meet
    // at a merge may share their way in).
    for (std::size_t i = 0; i < d.flows.size(); ++i) {
        // Starting at i + 1 compares each pair of flows once and never a flow with itself.
        for (std::size_t j = i + 1; j < d.flows.size(); ++j) {
            const std::vector<Point>& f = d.flows[i];
            const std::vector<Point>& g = d.flows[j];
            for (std::size_t k = 1; k < f.size(); ++k) {
                for (std::size_t m = 1; m < g.size(); ++m) {
                    const Point a0 = f[k - 1], a1 = f[k], b0 = g[m - 1], b1 = g[m];
                    const bool upright = std::abs(a0.x - a1.x) < 0.01f && std::abs(b0.x - b1.x) < 0.01f &&
                                         std::abs(a0.x - b0.x) < 1.0f;
                    const bool across = std::abs(a0.y - a1.y) < 0.01f && std::abs(b0.y - b1.y) < 0.01f &&
                                        std::abs(a0.y - b0.y) < 1.0f;
                    const auto shared = [](float p0, float p1, float q0, float q1) {
                        // Gives the length two ranges have in common, whichever way they run: 0 to
                        // 10 and 20 to 6 share 4. Ranges apart give a negative number, as 0 to 10
                        // and 15 to 20 give -5.
                        return std::min(std::max(p0, p1), std::max(q0, q1)) - std::max(std::min(p0, p1), std::min(q0, q1));
                    };
                    const bool against = (a1.x - a0.x) * (b1.x - b0.x) + (a1.y - a0.y) * (b1.y - b0.y) < 0.0f;
                    EXPECT_FALSE(against && ((upright && shared(a0.y, a1.y, b0.y, b1.y) > 1.0f) ||
                                             (across && shared(a0.x, a1.x, b0.x, b1.x) > 1.0f)))
                        << "two flows run against each other at " << a0.x << "," << a0.y << " to " << a1.x << "," << a1.y;
                }
            }
        }
    }

    for (const Placement& p : c.grouped) {
        const Box* member = d.box(p.member);
        ASSERT_NE(member, nullptr) << p.member;
        const auto title = std::find_if(d.texts.begin(), d.texts.end(), [&](const auto& t) { return t.first == p.around; });
        ASSERT_NE(title, d.texts.end()) << p.around;
        // The frame is found through its title: the first one drawn whose bounds hold the title's
        // position is taken as the group.
        const auto frame = std::find_if(d.frames.begin(), d.frames.end(), [&](const Box& f) { return f.holds(title->second); });
        ASSERT_NE(frame, d.frames.end()) << p.around;
        EXPECT_TRUE(member->inside(*frame)) << p.member << " outside " << p.around;
    }
    for (const Placement& p : c.laned) {
        const Box* member = d.box(p.member);
        ASSERT_NE(member, nullptr) << p.member;
        const auto title = std::find_if(d.texts.begin(), d.texts.end(), [&](const auto& t) { return t.first == p.around; });
        ASSERT_NE(title, d.texts.end()) << p.around;
        // With borders at 0, 200 and 400, a title at 300 gives right = 400 and right - 1 = 200, so
        // the member must lie from 200 to 400.
        const auto right = std::upper_bound(d.lane_lines.begin(), d.lane_lines.end(), title->second.x);
        // Both neighbours must exist before they are dereferenced below. A title before the first
        // border or past the last one stops the test here.
        ASSERT_TRUE(right != d.lane_lines.begin() && right != d.lane_lines.end()) << p.around;
        EXPECT_GE(member->left, *(right - 1)) << p.member << " in lane " << p.around;
        EXPECT_LE(member->right, *right) << p.member << " in lane " << p.around;
    }
    for (const Placement& p : c.noted) {
        const Box* anchor = d.box(p.member);
        ASSERT_NE(anchor, nullptr) << p.member;
        const auto note = std::find_if(d.notes.begin(), d.notes.end(), [&](const Box& n) { return n.text == p.around; });
        ASSERT_NE(note, d.notes.end()) << p.around;
        EXPECT_GT(note->left, anchor->right) << "note left of its anchor";
        // Together with the next check this asks for overlapping heights, not equal ones: an
        // anchor from 100 to 140 accepts a note from 130 to 180.
        EXPECT_LT(note->top, anchor->bottom) << "note not on its anchor's row";
        EXPECT_GT(note->bottom, anchor->top) << "note not on its anchor's row";
        // The comparisons are strict, so a note may touch the edge of a box but not cover any part
        // of it.
        for (const Box& b : d.boxes)
            EXPECT_FALSE(b.left < note->right && b.right > note->left && b.top < note->bottom && b.bottom > note->top)
                << "note over " << b.text;
    }
}

// The values are filled in by position, so the order of the fields in ActivityCase must not change
// without changing the rows here. Trailing fields left out keep their defaults, such as no loop
// marks.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ActivitySvgExport,
    ::testing::Values(
        ActivityCase{"branches.puml",
                     {"Read order", "paid?", "in stock?", "Pack parcel", "Order stock", "Send reminder", "carrier?",
                      "Print stamp", "Book pickup", "Hold at desk"},
                     17, {}, {}, {}, {}},
        ActivityCase{"loops.puml",
                     {"Open batch", "more rows?", "Read row", "Check row", "Next row", "Send mail", "Wait reply",
                      "bounced?", "Close batch"},
                     13, {}, {}, {}, {}, 2},
        ActivityCase{"fork.puml",
                     {"Take order", "Cook meal", "Plate meal", "Pour drinks", "Set table", "Serve"},
                     10,
                     {{"Cook meal", "Kitchen"}, {"Plate meal", "Kitchen"}},
                     {},
                     {{"Take order", "by phone or web"}}, {}},
        ActivityCase{"lanes.puml",
                     {"Place order", "Check stock", "Pack parcel", "Deliver", "Sign receipt"},
                     6,
                     {},
                     {{"Place order", "Customer"},
                      {"Check stock", "Shop"},
                      {"Pack parcel", "Shop"},
                      {"Deliver", "Courier"},
                      {"Sign receipt", "Customer"}}, {}, {}},
        ActivityCase{"goto.puml", {"Dial number", "answered?", "Talk", "Wait a minute"}, 8, {}, {}, {}, {}},
        ActivityCase{"order_handling.puml",
                     {"Receive order", "In stock?", "Reserve items", "Charge card", "Pack box", "Back-order",
                      "More items?", "Scan item", "Print label", "Label ok?", "Hand to courier"},
                     20,
                     {{"Hand to courier", "Shipping"}},
                     {},
                     {{"Back-order", "tell the customer"}}, {}, 2}),
    [](const ::testing::TestParamInfo<ActivityCase>& info) {
        // GoogleTest needs unique test names of letters, digits and underscores, so the extension
        // is cut off: "order_handling.puml" becomes "Order_handling". Two fixtures that differ
        // only in extension would clash.
        std::string name = info.param.file.substr(0, info.param.file.find('.'));
        // The cast matters because toupper is undefined for negative char values.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name;
    });

}  // namespace
