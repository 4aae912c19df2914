// PlantUML class files through the program: read with their diagnostics,
// written back as canonical text, and exported as drawings.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

// Drives class diagrams through export and canonicalize, and checks diagnostics, exit codes and
// the files written. The two export tests use the files SetUp prepares, one readable with warnings
// and one that is cut short; the canonicalize tests write their own texts into the same directory.
// The directory is made anew for each test, so a rewrite in one cannot change the input of
// another.
class PlantumlClassCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-puml-class-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left, since an old SVG
        // would upset the tests that ask whether one exists.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Two faults that still allow a drawing: a surplus word after the note's target, and a
        // legend that nothing closes before @enduml.
        std::ofstream(dir_ / "shop.puml", std::ios::binary) << "@startuml\n"
                                                               "class Order\n"
                                                               "note left of Order junk\n"
                                                               "pay first\n"
                                                               "end note\n"
                                                               "legend\n"
                                                               "@enduml\n";
        // The text stops without @enduml, which makes it an error and not a warning.
        std::ofstream(dir_ / "open.puml", std::ios::binary) << "@startuml\n"
                                                               "class Order\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    app::testing::ProgramRun run(const std::vector<std::string>& args) {
        // Runs inside dir_, so messages name the file just as it was given, without a directory in
        // front; the exact comparisons of err depend on that.
        return app::testing::run_program(args, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    }

    fs::path dir_;
};

TEST_F(PlantumlClassCli, ExportReportsTheReadingAndDrawsTheDiagram) {
    const app::testing::ProgramRun exported = run({"export", "shop.puml", "-o", "shop.svg"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_EQ(exported.err,
              "shop.puml:3:20: warning: statement not fully read: note left of Order junk [partially-read]\n"
              "shop.puml:6: warning: no 'end legend' closes the block: legend [unrecognised]\n"
              "shop.puml: 2 lines not read\n");
    EXPECT_TRUE(fs::exists(dir_ / "shop.svg"));
}

TEST_F(PlantumlClassCli, ReadingErrorIsReportedWithoutTheLayoutNotice) {
    const app::testing::ProgramRun exported = run({"export", "open.puml", "-o", "open.svg"});
    EXPECT_NE(exported.exit_code, 0);
    EXPECT_NE(exported.err.find("missing @enduml"), std::string::npos) << exported.err;
    // Once reading has failed, a message about layout support would only hide the real cause, so
    // it must not appear beside the error.
    EXPECT_EQ(exported.err.find("not supported"), std::string::npos) << exported.err;
    // A failed export leaves no output file behind.
    EXPECT_FALSE(fs::exists(dir_ / "open.svg"));
}

// A canonical class text is left as it is; a text in another form is
// rewritten into it, comments kept, and then checks as canonical.
TEST_F(PlantumlClassCli, CanonicalizeKeepsCommentsAndOrder) {
    // This one text serves twice: as input that must pass the check, and as the expected result of
    // rewriting the looser text below.
    const std::string canonical = "@startuml\n"
                                  "'!korx_diagram class\n"
                                  "' the shop\n"
                                  "class Order {\n"
                                  "    +id : int\n"
                                  "    +total() : float\n"
                                  "}\n"
                                  "Order \"1\" *-- \"many\" Item : holds\n"
                                  "package Shop {\n"
                                  "    class Cart\n"
                                  "}\n"
                                  "Cart --> Item\n"
                                  "\n"
                                  "note right of Order\n"
                                  "    paid daily\n"
                                  "end note\n"
                                  "@enduml\n";
    std::ofstream(dir_ / "canonical.puml", std::ios::binary) << canonical;
    const app::testing::ProgramRun check = run({"canonicalize", "--check", "canonical.puml"});
    EXPECT_EQ(check.exit_code, 0) << check.err;

    // Says the same as the canonical text in another form: no directive comment, two-space
    // indents, and the note on one line. The rewrite has to turn that note into a block with a
    // blank line before it, while the comment and the order of statements stay.
    std::ofstream(dir_ / "loose.puml", std::ios::binary) << "@startuml\n"
                                                            "' the shop\n"
                                                            "class Order {\n"
                                                            "  +id : int\n"
                                                            "  +total() : float\n"
                                                            "}\n"
                                                            "Order \"1\" *-- \"many\" Item : holds\n"
                                                            "package Shop {\n"
                                                            "  class Cart\n"
                                                            "}\n"
                                                            "Cart --> Item\n"
                                                            "note right of Order : paid daily\n"
                                                            "@enduml\n";
    // Runs before the rewrite, while the file still has its loose form; 2 means not canonical.
    EXPECT_EQ(run({"canonicalize", "--check", "loose.puml"}).exit_code, 2);
    const app::testing::ProgramRun rewrite = run({"canonicalize", "loose.puml"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    std::ifstream in(dir_ / "loose.puml", std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, canonical);
}

// Names qualified with the text's own separator are written back as they
// were read, nested packages and labelled classes included.
TEST_F(PlantumlClassCli, CanonicalTextWithItsOwnSeparatorIsKept) {
    // Cart is named both bare and as Shop::Cart, and Store bare although it sits two packages
    // deep. Each name must come back in the form it was written, so neither shortening nor
    // qualifying names is allowed.
    const std::string canonical = "@startuml\n"
                                  "'!korx_diagram class\n"
                                  "set separator ::\n"
                                  "\n"
                                  "package Shop {\n"
                                  "    package Back {\n"
                                  "        class Store\n"
                                  "    }\n"
                                  "    class \"Shopping cart\" as Cart\n"
                                  "}\n"
                                  "Store --> Cart\n"
                                  "Shop::Cart --> Item\n"
                                  "\n"
                                  "note right of Shop::Cart\n"
                                  "    checked\n"
                                  "end note\n"
                                  "@enduml\n";
    std::ofstream(dir_ / "separator.puml", std::ios::binary) << canonical;
    const app::testing::ProgramRun check = run({"canonicalize", "--check", "separator.puml"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    // Passing the check does not show what the writer does to the file, so the rewrite is run as
    // well and the file compared in full.
    const app::testing::ProgramRun rewrite = run({"canonicalize", "separator.puml"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    std::ifstream in(dir_ / "separator.puml", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), canonical);
}

}  // namespace
