// PlantUML class files through the program: read with their diagnostics,
// export says what is not built yet.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

class PlantumlClassCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-puml-class-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "shop.puml", std::ios::binary) << "@startuml\n"
                                                               "class Order\n"
                                                               "note left of Order junk\n"
                                                               "pay first\n"
                                                               "end note\n"
                                                               "legend\n"
                                                               "@enduml\n";
        std::ofstream(dir_ / "open.puml", std::ios::binary) << "@startuml\n"
                                                               "class Order\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    app::testing::ProgramRun run(const std::vector<std::string>& args) {
        return app::testing::run_program(args, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    }

    fs::path dir_;
};

TEST_F(PlantumlClassCli, ExportReportsTheReadingThenTheMissingLayout) {
    const app::testing::ProgramRun exported = run({"export", "shop.puml", "-o", "shop.svg"});
    EXPECT_EQ(exported.exit_code, 1);
    EXPECT_NE(exported.err.find("shop.puml:3:21: warning: statement not fully read: note left of Order junk "
                                "[partially-read]\n"),
              std::string::npos)
        << exported.err;
    EXPECT_NE(exported.err.find("shop.puml:6: warning: no 'end legend' closes the block: legend"), std::string::npos)
        << exported.err;
    EXPECT_NE(exported.err.find("shop.puml:1: error: PlantUML Class diagrams are read but not laid out yet "
                                "[unsupported]\n"),
              std::string::npos)
        << exported.err;
    EXPECT_FALSE(fs::exists(dir_ / "shop.svg"));
}

TEST_F(PlantumlClassCli, ReadingErrorIsReportedWithoutTheLayoutNotice) {
    const app::testing::ProgramRun exported = run({"export", "open.puml", "-o", "open.svg"});
    EXPECT_NE(exported.exit_code, 0);
    EXPECT_NE(exported.err.find("missing @enduml"), std::string::npos) << exported.err;
    EXPECT_EQ(exported.err.find("not supported"), std::string::npos) << exported.err;
    EXPECT_FALSE(fs::exists(dir_ / "open.svg"));
}

}  // namespace
