// PlantUML sequence files through the program: read with their diagnostics,
// export says that the kind is not laid out yet.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(PlantumlSequenceCli, ExportReportsTheReadingThenTheMissingLayout) {
    const fs::path dir = fs::temp_directory_path() / ("korvane-puml-sequence-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "talk.puml", std::ios::binary) << "@startuml\n"
                                                          "Alice -> Bob : hello\n"
                                                          "actor Bob #red\n"
                                                          "alt ok\n"
                                                          "Bob -> : lost\n"
                                                          "@enduml\n";
    const app::testing::ProgramRun run = app::testing::run_program({"export", "talk.puml", "-o", "talk.svg"},
                                                                   dir.string(), {},
                                                                   {"ELK_SERVER_URL=http://127.0.0.1:9"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "talk.puml:3:1: warning: statement not fully read: actor Bob #red [partially-read]\n"
              "talk.puml:5:8: warning: message arrow without a target after 'Bob' [partially-read]\n"
              "talk.puml:4: warning: fragment is not closed: alt ok [note]\n"
              "talk.puml:1: error: PlantUML Sequence diagrams are read but not laid out yet [unsupported]\n"
              "talk.puml: 2 lines not read\n");
    EXPECT_FALSE(fs::exists(dir / "talk.svg"));
    fs::remove_all(dir);
}

}  // namespace
