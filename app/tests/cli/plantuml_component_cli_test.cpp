// PlantUML component files through the program: canonicalize writes them
// back with their comments and order, and --check says when they are.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

class PlantumlComponentCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-puml-component-" + std::to_string(::getpid()));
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

TEST_F(PlantumlComponentCli, CanonicalTextPassesTheCheckAndStays) {
    const std::string text =
        "@startuml\n"
        "'!korx_diagram component\n"
        "' the store first\n"
        "database Store as S\n"
        "[Web] --> S : reads\n"
        "@enduml\n";
    write("shop.puml", text);
    const app::testing::ProgramRun check = run({"canonicalize", "shop.puml", "--check"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    EXPECT_EQ(run({"canonicalize", "shop.puml"}).exit_code, 0);
    EXPECT_EQ(read("shop.puml"), text);
}

TEST_F(PlantumlComponentCli, MissingDirectiveCommentIsNotCanonical) {
    write("bare.puml", "@startuml\n[A] --> [B]\n@enduml\n");
    const app::testing::ProgramRun check = run({"canonicalize", "bare.puml", "--check"});
    EXPECT_EQ(check.exit_code, 2);
    EXPECT_EQ(check.err, "bare.puml: not canonical\n");
    EXPECT_EQ(run({"canonicalize", "bare.puml"}).exit_code, 0);
    EXPECT_EQ(read("bare.puml"), "@startuml\n'!korx_diagram component\n[A] --> [B]\n@enduml\n");
}

}  // namespace
