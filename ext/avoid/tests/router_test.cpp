/*
 * Builds generated scenes, writes their routes as text and compares that text with a stored file
 * line by line. rowsScene and scatterScene each have their own router and a generator with a fixed
 * seed, and pass their connectors to the shared RouteDump after the first transaction and after
 * each shape move. The order of scenes, draws and connectors is therefore part of the expected
 * output: one extra call of the generator shifts the values that follow it.
 */
#include "scene.h"

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace avoid_test;
using Avoid::ConnEnd;
using Avoid::ConnRef;
using Avoid::Point;

namespace {

// Every route of every transaction, one connector a line, exact to the last bit.
class RouteDump {
public:
    // Call it after processTransaction, since it reads the routes as they stand. The id is part of
    // the line, so a changed id counts as a difference even when the points agree.
    void transaction(const char* scene, int round, const std::vector<ConnRef*>& conns) {
        for (const ConnRef* c : conns) {
            out_ << scene << " " << round << " #" << c->id() << ":";
            // 17 significant digits tell any two doubles apart. Such a number takes at most 24
            // characters, so a point needs no more than 51 with blank, comma and terminator.
            char buf[64];
            for (const Point& p : c->displayRoute().ps) {
                std::snprintf(buf, sizeof buf, " %.17g,%.17g", p.x, p.y);
                out_ << buf;
            }
            out_ << "\n";
        }
    }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// Unsigned 32-bit arithmetic wraps, so a seed repeats its sequence on every platform. The shift
// drops the low bits, which cycle quickly in this kind of generator, and leaves values below 2^24.
struct Lcg {
    std::uint32_t seed;
    std::uint32_t operator()() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
};

// Rows of boxes as a layered layout places them, each link to a box a row below and a few
// columns aside; then one box is dragged a few steps.
void rowsScene(RouteDump& dump) {
    Avoid::Router r(Avoid::OrthogonalRouting);
    applyLayoutSettings(r);
    constexpr int kColumns = 15, kNodes = 150, kLinks = 300;
    std::vector<Avoid::ShapeRef*> shapes;
    for (int i = 0; i < kNodes; ++i)
        shapes.push_back(addBox(r, {(i % kColumns) * 180.0, (i / kColumns) * 140.0, 100.0 + (i % 3) * 10.0, 50}));
    Lcg next{777};
    std::vector<ConnRef*> conns;
    for (int e = 0; e < kLinks; ++e) {
        const auto from = static_cast<int>(next() % kNodes);
        // Lands 13 to 17 places on, which is one row down and up to two columns aside. From node
        // 140 that passes the last node, 149, so the link goes to 141 instead; for 149 the modulo
        // gives 0.
        int to = from + kColumns + static_cast<int>(next() % 5) - 2;
        if (to >= kNodes || to < 0) to = (from + 1) % kNodes;
        conns.push_back(new ConnRef(&r, ConnEnd(shapes[from], 1), ConnEnd(shapes[to], 1)));
    }
    r.processTransaction();
    dump.transaction("rows", 0, conns);
    for (int step = 1; step <= 3; ++step) {
        // The offsets are relative to the current place, so the steps add up to 4 + 8 + 12 = 24
        // across and 12 down.
        r.moveShape(shapes[kNodes / 2], 4 * step, 2 * step);
        r.processTransaction();
        dump.transaction("rows", step, conns);
    }
}

// Scattered boxes that may overlap, free ends, exclusive pins and a second pin class, under
// several settings; then shapes move.
void scatterScene(RouteDump& dump, int variant) {
    Avoid::Router r(Avoid::OrthogonalRouting);
    r.setRoutingParameter(Avoid::segmentPenalty, 50);
    // The remainders mix the settings: variant 0 has both of these penalties at 0, a buffer of 4
    // and both options off, while variant 1 has the other value of each.
    r.setRoutingParameter(Avoid::crossingPenalty, variant % 2 ? 500 : 0);
    r.setRoutingParameter(Avoid::fixedSharedPathPenalty, variant % 3 ? 150 : 0);
    r.setRoutingParameter(Avoid::idealNudgingDistance, kNudge);
    r.setRoutingParameter(Avoid::shapeBufferDistance, variant % 4 ? kBuffer : 4);
    r.setRoutingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes, variant % 5 != 0);
    r.setRoutingOption(Avoid::nudgeOrthogonalTouchingColinearSegments, variant % 7 != 0);
    Lcg next{99u + static_cast<std::uint32_t>(variant)};
    const int n = 10 + 6 * variant;
    const auto upTo = [&next](int limit) { return static_cast<double>(next() % static_cast<std::uint32_t>(limit)); };
    std::vector<Avoid::ShapeRef*> shapes;
    for (int i = 0; i < n; ++i) {
        const double x = upTo(40 * n), y = upTo(30 * n), w = 20 + upTo(120), h = 20 + upTo(80);
        auto* s = new Avoid::ShapeRef(&r, Avoid::Rectangle(Point(x, y), Point(x + w, y + h)));
        const double sides[4][2] = {{0.5, 0}, {0.5, 1}, {0, 0.5}, {1, 0.5}};
        for (const auto& p : sides)
            (new Avoid::ShapeConnectionPin(s, 1, p[0], p[1], true, 0, Avoid::ConnDirNone))->setExclusive(next() % 3 == 0);
        new Avoid::ShapeConnectionPin(s, 2, 0.25, 0, true, upTo(5), Avoid::ConnDirUp | Avoid::ConnDirLeft);
        shapes.push_back(s);
    }
    // About one end in eight is a free point. The others name a shape, so both ends of a connector
    // may fall on the same one.
    const auto end = [&]() -> ConnEnd {
        if (next() % 8 == 0)
            return ConnEnd(Point(upTo(40 * n), upTo(30 * n)), next() % 2 ? Avoid::ConnDirAll : Avoid::ConnDirDown);
        return ConnEnd(shapes[next() % static_cast<std::uint32_t>(n)], next() % 6 == 0 ? 2 : 1);
    };
    std::vector<ConnRef*> conns;
    for (int e = 0; e < 2 * n; ++e) {
        // A statement of its own fixes which end is drawn first; as two arguments of one call,
        // their order would be up to the compiler.
        const ConnEnd a = end();
        conns.push_back(new ConnRef(&r, a, end()));
    }
    const std::string name = "scatter" + std::to_string(variant);
    r.processTransaction();
    dump.transaction(name.c_str(), 0, conns);
    for (int round = 1; round <= 3; ++round) {
        r.moveShape(shapes[next() % static_cast<std::uint32_t>(n)], upTo(200) - 100, upTo(120) - 60);
        r.processTransaction();
        dump.transaction(name.c_str(), round, conns);
    }
}

// A line break at the very end adds no empty line, so texts with and without one compare equal.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Routes are pinned: work on the router's speed must not move one of them. A changed route
// shows as the first differing line; the new dump is written beside the test for a diff.
TEST(RouterRoutes, StayAsPinnedOverGeneratedScenes) {
    RouteDump dump;
    rowsScene(dump);
    for (int variant = 0; variant < 8; ++variant) scatterScene(dump, variant);
    const std::string pinnedPath = std::string(KORVANE_TEST_DATA) + "/generated_scenes.routes";
    std::ifstream in(pinnedPath);
    ASSERT_TRUE(in) << "missing " << pinnedPath;
    std::stringstream pinned;
    pinned << in.rdbuf();
    const std::vector<std::string> want = linesOf(pinned.str()), got = linesOf(dump.text());
    if (want == got) return;
    const std::string actualPath = ::testing::TempDir() + "generated_scenes.routes";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // message names it.
    std::ofstream(actualPath) << dump.text();
    // Runs to the longer list, so lines that one side lacks show up as well.
    for (std::size_t k = 0; k < std::max(want.size(), got.size()); ++k) {
        const std::string w = k < want.size() ? want[k] : "(none)", g = k < got.size() ? got[k] : "(none)";
        if (w != g) {
            ADD_FAILURE() << "line " << k + 1 << "\n pinned: " << w << "\n    now: " << g << "\nall routes now: "
                          << actualPath;
            break;
        }
    }
}

}  // namespace
