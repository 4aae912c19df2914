// PlantUML state files through the program: read with their diagnostics,
// exported as pictures, written back by canonicalize.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so a test that rewrites clean.puml cannot affect
// the next one. The two inputs differ in one statement: door.puml also has an arrow without a
// target.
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
    // Runs after a failed ASSERT as well, which cleanup at the end of a test body would not.
    void TearDown() override { fs::remove_all(dir_); }

    // The child starts in dir_, so tests pass bare file names and the diagnostics show those names
    // without the temporary path.
    app::testing::ProgramRun run(const std::vector<std::string>& args) {
        return app::testing::run_program(args, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    }

    // A file that cannot be opened gives an empty string, as both iterators are then at the end; a
    // comparison with the expected text fails instead of throwing.
    std::string read(const char* name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(PlantumlStateCli, ExportReportsTheReadingAndDrawsTheStates) {
    const app::testing::ProgramRun exported = run({"export", "door.puml", "-o", "door.svg"});
    EXPECT_EQ(exported.exit_code, 0);
    // Column 6 of "Open -->" is where the arrow starts, after the four letters and a space. The
    // statement is reported but does not stop the export.
    EXPECT_EQ(exported.err,
              "door.puml:4:6: warning: statement not fully read: Open --> [partially-read]\n"
              "door.puml: 1 line not read\n");
    const std::string svg = read("door.svg");
    EXPECT_NE(svg.find("Closed"), std::string::npos);
    EXPECT_NE(svg.find("push"), std::string::npos);
}

// The directive comment is added once; comments, kept settings and the
// order of the statements stay.
TEST_F(PlantumlStateCli, CanonicalizeKeepsCommentsOrderAndTheDirectiveComment) {
    // Exit code 2 tells a file that is merely not canonical from success. The input lacks only the
    // directive comment, as the rewrite below shows.
    const app::testing::ProgramRun check = run({"canonicalize", "clean.puml", "--check"});
    EXPECT_EQ(check.exit_code, 2);
    EXPECT_EQ(check.err, "clean.puml: not canonical\n");

    const app::testing::ProgramRun rewrite = run({"canonicalize", "clean.puml"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    // Comparing the whole file proves that one line was added after @startuml and nothing else
    // changed.
    EXPECT_EQ(read("clean.puml"),
              "@startuml\n"
              "'!korx_diagram state\n"
              "[*] --> Closed\n"
              "Closed --> Open : push\n"
              "@enduml\n");
    // The rewritten file has to pass the check, so a second run would have no further directive
    // comment to add.
    EXPECT_EQ(run({"canonicalize", "--check", "clean.puml"}).exit_code, 0);

    // This text already has the directive, and mixes comments, a setting, a blank line and a
    // nested state between the transitions. Moving or dropping one of them in the canonical form
    // would make the check fail.
    const std::string kept =
        "@startuml\n"
        "'!korx_diagram state\n"
        "' the door\n"
        "skinparam shadowing false\n"
        "\n"
        "[*] --> Closed\n"
        "' it opens\n"
        "Closed --> Open : push\n"
        "state Open {\n"
        "    [*] --> Wide\n"
        "}\n"
        "Open --> Closed : pull\n"
        "@enduml\n";
    std::ofstream(dir_ / "kept.puml", std::ios::binary) << kept;
    const app::testing::ProgramRun canonical = run({"canonicalize", "--check", "kept.puml"});
    EXPECT_EQ(canonical.exit_code, 0) << canonical.err;
    EXPECT_EQ(canonical.err, "");
    // With --check the file must stay byte for byte as it was written.
    EXPECT_EQ(read("kept.puml"), kept);
}

}  // namespace
