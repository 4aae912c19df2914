// PlantUML activity files in the legacy syntax through the program:
// canonicalize writes them back character for character.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/file_dir_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Checks that canonicalize accepts an activity text in the legacy syntax as it stands and writes
// it back unchanged, first with --check and then by rewriting the file and reading it again.
class PlantumlLegacyActivityCli : public app::testing::FileDirTest {
protected:
    PlantumlLegacyActivityCli() : FileDirTest("korvane-puml-legacy-") {}
};

TEST_F(PlantumlLegacyActivityCli, CanonicalizeKeepsTheLegacyText) {
    // It has no directive comment and indents by two spaces, and both must stay: the new syntax's
    // rules for canonical form are not applied to it.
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
    // Exit code 0 alone would not reveal a changed arrow or indent, hence the full comparison.
    EXPECT_EQ(read("orders.puml"), text);
}

}  // namespace
