// PlantUML activity files through the program: read, laid out and drawn.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

// Exports small activity files with the real program and looks at the exit code, the messages and
// the SVG written. SetUp puts one sound file and one with a broken lane line into a fresh
// directory, each test runs the program there, and TearDown removes the directory with all its
// output.
class PlantumlActivityCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
        dir_ = fs::temp_directory_path() / ("korvane-puml-activity-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a test starts the program.
        std::ofstream(dir_ / "cook.puml", std::ios::binary) << "@startuml\n"
                                                               "start\n"
                                                               "|Cook|\n"
                                                               ":Boil water;\n"
                                                               "-> hot;\n"
                                                               ":Add pasta;\n"
                                                               "stop\n"
                                                               "@enduml\n";
        // The lane on the third line lacks its closing bar, which is what the warning test relies
        // on.
        std::ofstream(dir_ / "open.puml", std::ios::binary) << "@startuml\n"
                                                               ":a;\n"
                                                               "|Cook\n"
                                                               "@enduml\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    app::testing::ProgramRun run(const std::vector<std::string>& args) {
        // File names in the arguments are relative, so the program has to run in dir_. The layout
        // server setting points at a local port, which keeps the tests from depending on a remote
        // server.
        return app::testing::run_program(args, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    }

    std::string svg(const char* name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        // A file that could not be opened yields an empty string, so the search for the svg tag
        // then fails the test.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(PlantumlActivityCli, ExportDrawsTheFlow) {
    const app::testing::ProgramRun exported = run({"export", "cook.puml", "-o", "cook.svg"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    const std::string drawn = svg("cook.svg");
    EXPECT_NE(drawn.find("<svg"), std::string::npos);
}

TEST_F(PlantumlActivityCli, TheActivityTileEngineLaysItOut) {
    const app::testing::ProgramRun exported =
        run({"export", "cook.puml", "--engine", "activity-tile", "-o", "tile.svg"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_EQ(exported.err.find("not built yet"), std::string::npos) << exported.err;
    EXPECT_NE(svg("tile.svg").find("<svg"), std::string::npos);
}

TEST_F(PlantumlActivityCli, ReadingWarningsAreReported) {
    const app::testing::ProgramRun exported = run({"export", "open.puml", "-o", "open.svg"});
    // The number after the file name is the line in the text: @startuml is 1, :a; is 2 and the
    // open lane is 3.
    EXPECT_NE(exported.err.find("open.puml:3: warning: malformed swimlane declaration: missing closing '|' for lane 'Cook'"),
              std::string::npos)
        << exported.err;
}

}  // namespace
