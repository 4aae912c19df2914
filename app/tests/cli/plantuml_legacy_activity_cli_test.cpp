// PlantUML activity files in the legacy syntax through the program:
// canonicalize writes them back character for character.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

class PlantumlLegacyActivityCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-puml-legacy-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    app::testing::ProgramRun run(const std::vector<std::string>& args) {
        return app::testing::run_program(args, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    }
    void write(const char* name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string read(const char* name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(PlantumlLegacyActivityCli, CanonicalizeKeepsTheLegacyText) {
    const std::string text =
        "@startuml\n"
        "' an old diagram\n"
        "title Orders\n"
        "(*) --> \"Take order\"\n"
        "\"Take order\" -->[paid] if \"in stock\" then\n"
        "  -->[yes] ===SHIP===\n"
        "else\n"
        "  -right-> \"Back order\"\n"
        "  note right: later\n"
        "endif\n"
        "===SHIP=== --> (*)\n"
        "@enduml\n";
    write("orders.puml", text);
    const app::testing::ProgramRun check = run({"canonicalize", "orders.puml", "--check"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    const app::testing::ProgramRun rewrite = run({"canonicalize", "orders.puml"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    EXPECT_EQ(read("orders.puml"), text);
}

}  // namespace
