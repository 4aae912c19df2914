// PlantUML state files through the program: read with their diagnostics,
// then export and canonicalize say what is not built yet.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

class PlantumlStateCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-puml-state-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "door.puml", std::ios::binary) << "@startuml\n"
                                                               "[*] --> Closed\n"
                                                               "Closed --> Open : push\n"
                                                               "Open -->\n"
                                                               "@enduml\n";
        std::ofstream(dir_ / "clean.puml", std::ios::binary) << "@startuml\n"
                                                                "[*] --> Closed\n"
                                                                "Closed --> Open : push\n"
                                                                "@enduml\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    app::testing::ProgramRun run(const std::vector<std::string>& args) {
        return app::testing::run_program(args, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    }

    fs::path dir_;
};

TEST_F(PlantumlStateCli, ExportReportsTheReadingThenTheMissingLayout) {
    const app::testing::ProgramRun exported = run({"export", "door.puml", "-o", "door.svg"});
    EXPECT_EQ(exported.exit_code, 1);
    EXPECT_EQ(exported.err,
              "door.puml:4:6: warning: statement not fully read: Open --> [partially-read]\n"
              "door.puml:1: error: PlantUML State diagrams are read but not laid out yet [unsupported]\n"
              "door.puml: 1 line not read\n");
    EXPECT_FALSE(fs::exists(dir_ / "door.svg"));
}

TEST_F(PlantumlStateCli, CanonicalizeHasNoTextToWrite) {
    const app::testing::ProgramRun canonical = run({"canonicalize", "clean.puml"});
    EXPECT_NE(canonical.exit_code, 0);
    EXPECT_NE(canonical.err.find("the diagram has no text in this dialect"), std::string::npos) << canonical.err;
}

}  // namespace
