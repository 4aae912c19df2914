// PlantUML sequence files through the program: read with their diagnostics,
// written back as PlantUML, laid out and exported.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

// The input holds two statements that are read only in part and an alt that is left open. None of
// these fails the export, so the exit code stays 0 and the message that was read is still drawn.
TEST(PlantumlSequenceCli, ExportReportsTheReadingAndDrawsTheDiagram) {
    // The process id keeps test processes that run at the same time out of each other's directory;
    // the removal that follows clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("korvane-puml-sequence-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the program opens it.
    std::ofstream(dir / "talk.puml", std::ios::binary) << "@startuml\n"
                                                          "Alice -> Bob : hello\n"
                                                          "actor Bob #red\n"
                                                          "alt ok\n"
                                                          "Bob -> : lost\n"
                                                          "@enduml\n";
    const app::testing::ProgramRun run = app::testing::run_program({"export", "talk.puml", "-o", "talk.svg"},
                                                                   dir.string(), {},
                                                                   {"ELK_SERVER_URL=http://127.0.0.1:9"});
    EXPECT_EQ(run.exit_code, 0);
    // The whole text is compared, order included. Column 8 of "Bob -> : lost" is the colon, found
    // where a target should stand. The open alt comes last although it begins earlier, has no
    // column, and is not counted: the 2 lines are the actor and the lost message.
    EXPECT_EQ(run.err,
              "talk.puml:3:1: warning: statement not fully read: actor Bob #red [partially-read]\n"
              "talk.puml:5:8: warning: message arrow without a target after 'Bob' [partially-read]\n"
              "talk.puml:4: warning: fragment is not closed: alt ok [note]\n"
              "talk.puml: 2 lines not read\n");
    std::ifstream svg(dir / "talk.svg", std::ios::binary);
    const std::string drawn((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(drawn.find("hello"), std::string::npos) << "the message label is drawn";
    fs::remove_all(dir);
}

// A sequence file is rewritten as PlantUML keeping its comments, and the
// rewritten text then checks as canonical.
TEST(PlantumlSequenceCli, CanonicalizeWritesPlantumlBack) {
    // The extra "-c-" keeps this directory apart from the one of the test above, which has the
    // same process id when both run in one process.
    const fs::path dir = fs::temp_directory_path() / ("korvane-puml-sequence-c-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "talk.puml", std::ios::binary) << "@startuml\n"
                                                          "' who talks first\n"
                                                          "participant Alice\n"
                                                          "Alice -> Bob : hello\n"
                                                          "Bob --> Alice : hi\n"
                                                          "@enduml\n";
    auto run = [&dir](std::vector<std::string> args) {
        return app::testing::run_program(args, dir.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    };
    // No output name is given, so the result replaces talk.puml itself, which is then read back.
    const app::testing::ProgramRun rewrite = run({"canonicalize", "talk.puml"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    std::ifstream in(dir / "talk.puml", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looking for single lines leaves the rest of the rewritten text free to differ from the
    // input.
    EXPECT_NE(written.find("' who talks first\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Alice -> Bob : hello\n"), std::string::npos) << written;
    const app::testing::ProgramRun check = run({"canonicalize", "--check", "talk.puml"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    // A failed EXPECT does not leave the test, so this cleanup is still reached.
    fs::remove_all(dir);
}

}  // namespace
