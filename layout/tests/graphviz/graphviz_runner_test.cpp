/*
 * Feeds DOT text to NativeGraphvizRunner and reads back the status and the JSON body. Success is
 * status 200 with a body that has an "objects" list; failure is status 0 with an empty body and
 * nothing on stderr. The remaining cases cover input size, the choice of layout program, names
 * with special characters, labelled edges between clusters and runs on two threads at once.
 */
#include "layout/graphviz/graphviz_runner.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "util/json.hpp"

namespace {

using namespace layout;
using nlohmann::json;

// Names in the order of the body's "objects" list, which holds clusters as well as nodes. Parsing
// an empty or malformed body throws, so callers assert the status first.
std::vector<std::string> object_names(const std::string& body) {
    std::vector<std::string> names;
    const json root = json::parse(body);
    for (const auto& object : root.at("objects")) names.push_back(object.at("name").get<std::string>());
    return names;
}

TEST(NativeGraphvizRunner, FailuresAreStatusZeroAndSilent) {
    // One runner serves every text, so an error left behind by one parse would show in the next
    // run or in the valid graph at the end.
    NativeGraphvizRunner runner;
    EXPECT_TRUE(runner.available());
    const char* texts[] = {
        "",
        "digraph {",
        "digraph { a -> ; }\n",
        "graph { a -> b }\n",  // a directed edge in an undirected graph
        "not dot at all\n",
    };
    for (const char* text : texts) {
        ::testing::internal::CaptureStderr();
        const auto result = runner.run(text, GraphvizProgram::dot);
        // Ends the capture, so it has to come before the expectations, whose own output should not
        // be swallowed.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.status, 0) << text;
        EXPECT_TRUE(result.body.empty()) << text;
        EXPECT_EQ(err, "") << text;
    }
    // Still usable after errors.
    EXPECT_EQ(runner.run("digraph { node [label=\"\"]; a -> b }\n", GraphvizProgram::dot).status, 200);
}

TEST(NativeGraphvizRunner, ReadsTextWithoutFinalNewlineAndLongLines) {
    NativeGraphvizRunner runner;
    const auto whole = runner.run("digraph { node [label=\"\"]; a -> b }", GraphvizProgram::dot);
    ASSERT_EQ(whole.status, 200);
    EXPECT_EQ(object_names(whole.body), (std::vector<std::string>{"a", "b"}));

    std::string line = "digraph { node [label=\"\"];";
    std::vector<std::string> expected;
    // Each entry adds at least 27 characters: a 22-character stem, a digit or more, two quotes, a
    // space and a semicolon. 3000 of them give at least 81000, all on one line. The size assertion
    // below keeps the test meaningful if the names are ever shortened.
    for (int i = 0; i < 3000; ++i) {
        expected.push_back("node_with_a_long_name_" + std::to_string(i));
        line += " \"" + expected.back() + "\";";
    }
    line += " }\n";
    ASSERT_GT(line.size(), 65536u);
    const auto long_line = runner.run(line, GraphvizProgram::dot);
    ASSERT_EQ(long_line.status, 200);
    EXPECT_EQ(object_names(long_line.body), expected);
}

TEST(NativeGraphvizRunner, ProgramChoosesTheLayout) {
    NativeGraphvizRunner runner;
    // Side by side and pinned: nop2 keeps them in one row, dot ranks them.
    const std::string text =
        "digraph { node [shape=box, label=\"\"]; \"a\" [pos=\"0,0\", pin=true]; \"b\" [pos=\"300,0\", pin=true]; a -> b; }\n";
    // Takes the text after the comma of each pos, so "300,0" gives "0". The values are compared as
    // strings, which is enough for equal or different.
    const auto y_of = [](const std::string& body) {
        std::vector<std::string> ys;
        const json root = json::parse(body);
        for (const auto& object : root.at("objects")) {
            const std::string pos = object.at("pos").get<std::string>();
            ys.push_back(pos.substr(pos.find(',') + 1));
        }
        return ys;
    };
    const auto pinned = runner.run(text, GraphvizProgram::nop2);
    ASSERT_EQ(pinned.status, 200);
    const auto pinned_y = y_of(pinned.body);
    EXPECT_EQ(pinned_y[0], pinned_y[1]);
    // A program value of 7 must be laid out like dot: the edge a -> b puts its ends on different
    // ranks, so the pinned row is given up and the y values differ.
    for (const auto program : {GraphvizProgram::dot, static_cast<GraphvizProgram>(7)}) {
        const auto ranked = runner.run(text, program);
        ASSERT_EQ(ranked.status, 200);
        const auto ranked_y = y_of(ranked.body);
        EXPECT_NE(ranked_y[0], ranked_y[1]);
    }
}

TEST(NativeGraphvizRunner, NamesComeBackAsWritten) {
    NativeGraphvizRunner runner;
    // Percent signs must pass through untouched: decoding "~%2541" once would give "~%41". The
    // quoted "p->q" is a name and not an edge. Nodes are listed in order of first mention, so a
    // and b, which appear only in the edges, come last, and repeating a -> b adds no further node.
    const auto result = runner.run(
        "digraph { node [label=\"\"]; \"~%2541\"; \"a\\\"b\"; \"x;y\"; \"]\"; \"p->q\"; \"50%\"; \"~%2541\" -> \"x;y\"; a -> b; a -> b }\n",
        GraphvizProgram::dot);
    ASSERT_EQ(result.status, 200);
    EXPECT_EQ(object_names(result.body), (std::vector<std::string>{"~%2541", "a\"b", "x;y", "]", "p->q", "50%", "a", "b"}));
}

// Labels on edges whose ends dot puts on one rank, between clusters: dot
// 2.42 grows a rank's list there and used to free the old one twice.
TEST(NativeGraphvizRunner, LabelledEdgesBetweenClustersFreeCleanly) {
    NativeGraphvizRunner runner;
    // Both labelled edges cross between the clusters, n1 -> n2 one way and n0 -> n3 the other,
    // while n0 -> n2 stays inside cluster_1.
    const std::string text =
        "digraph {\n"
        "  node [label=\"\"];\n"
        "  subgraph cluster_0 { n1; n3; }\n"
        "  subgraph cluster_1 { n0; n2; }\n"
        "  n1 -> n2 [label=<<TABLE FIXEDSIZE=\"TRUE\" WIDTH=\"20\" HEIGHT=\"10\"><TR><TD></TD></TR></TABLE>>];\n"
        "  n0 -> n2;\n"
        "  n0 -> n3 [label=<<TABLE FIXEDSIZE=\"TRUE\" WIDTH=\"20\" HEIGHT=\"10\"><TR><TD></TD></TR></TABLE>>];\n"
        "}\n";
    // Repeated in one process, because heap damage from one run may only show in a later one.
    for (int i = 0; i < 3; ++i) {
        const auto result = runner.run(text, GraphvizProgram::dot);
        ASSERT_EQ(result.status, 200);
        EXPECT_EQ(object_names(result.body).size(), 6u);  // two clusters and four nodes
    }
}

TEST(NativeGraphvizRunner, ConcurrentRunsMatchRunsInSequence) {
    std::string first = "digraph { node [label=\"\"];";
    std::string second = "digraph { rankdir=LR; node [label=\"\"];";
    // 7 and 11 share no factor with 60, so each node gets exactly one edge in and one out, for
    // example n0 -> n3 and n1 -> n10. The graphs are full of cycles yet the same on every run.
    for (int i = 0; i < 60; ++i) {
        first += " n" + std::to_string(i) + " -> n" + std::to_string((i * 7 + 3) % 60) + ";";
        second += " m" + std::to_string(i) + " -> m" + std::to_string((i * 11 + 5) % 60) + ";";
    }
    first += " }\n";
    second += " }\n";
    NativeGraphvizRunner runner;
    const auto expected_first = runner.run(first, GraphvizProgram::dot).body;
    const auto expected_second = runner.run(second, GraphvizProgram::dot).body;
    // Failed runs have empty bodies, and two failures would compare equal below, so the reference
    // results must hold something.
    ASSERT_FALSE(expected_first.empty());
    ASSERT_FALSE(expected_second.empty());
    for (int round = 0; round < 3; ++round) {
        std::string got_first;
        std::string got_second;
        // Each thread builds its own runner, so the only state the two could share lies behind run
        // itself. Each writes its own string, which is read only after both joins.
        std::thread a([&] { got_first = NativeGraphvizRunner().run(first, GraphvizProgram::dot).body; });
        std::thread b([&] { got_second = NativeGraphvizRunner().run(second, GraphvizProgram::dot).body; });
        a.join();
        b.join();
        EXPECT_EQ(got_first, expected_first);
        EXPECT_EQ(got_second, expected_second);
    }
}

}  // namespace
