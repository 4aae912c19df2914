// PlantUML activity files in the new syntax through the program:
// canonicalize writes them back with their comments and order, and --check
// says when they are.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/file_dir_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the canonicalize command on new-syntax activity texts and compares exit codes, messages and
// the file left on disk. Each test writes a text through the fixture and runs canonicalize with
// --check; two of them then run it again without --check and read the file back. The check must
// come before the rewrite, since afterwards the file may no longer hold the input under test.
class PlantumlActivityCanonicalize : public app::testing::FileDirTest {
protected:
    PlantumlActivityCanonicalize() : FileDirTest("korvane-puml-activity-canon-") {}
};

TEST_F(PlantumlActivityCanonicalize, CanonicalTextPassesTheCheckAndStays) {
    // The blank line after the title, the four-space indents and both comments, one at top level
    // and one inside a branch, are part of what has to survive.
    const std::string text =
        "@startuml\n"
        "'!korx_diagram activity\n"
        "title Orders\n"
        "\n"
        "start\n"
        "' read them all\n"
        ":Read;\n"
        "if (paid?) then (yes)\n"
        "    :Ship;\n"
        "else (no)\n"
        "    ' remind once\n"
        "    :Remind;\n"
        "endif\n"
        "while (more?) is (yes)\n"
        "    :Pack;\n"
        "endwhile (no)\n"
        "stop\n"
        "@enduml\n";
    write("orders.puml", text);
    const app::testing::ProgramRun check = run({"canonicalize", "orders.puml", "--check"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
    EXPECT_EQ(run({"canonicalize", "orders.puml"}).exit_code, 0);
    // Compares the whole file, so a moved comment or a lost blank line fails here even when both
    // runs exit with 0.
    EXPECT_EQ(read("orders.puml"), text);
}

TEST_F(PlantumlActivityCanonicalize, LanesNotesArrowsAndBlocksAreCanonical) {
    const std::string text =
        "@startuml\n"
        "'!korx_diagram activity\n"
        "|Sales|\n"
        "start\n"
        ":a;\n"
        "note right : check\n"
        "|Stock|\n"
        "-> yes;\n"
        ":b;\n"
        "|Sales|\n"
        "-[#FF0000,dashed]-> no;\n"
        ":c;\n"
        "repeat :read line;\n"
        "    :work;\n"
        "repeat while (more?) is (yes) not (no)\n"
        "fork\n"
        "    :A;\n"
        "fork again\n"
        "    :B;\n"
        "end fork {or}\n"
        "partition \"Input\" {\n"
        "    :x;\n"
        "}\n"
        "stop\n"
        "@enduml\n";
    write("lanes.puml", text);
    const app::testing::ProgramRun check = run({"canonicalize", "lanes.puml", "--check"});
    EXPECT_EQ(check.exit_code, 0) << check.err;
}

TEST_F(PlantumlActivityCanonicalize, UnindentedTextIsRewritten) {
    write("flow.puml", "@startuml\nstart\nif (c) then (yes)\n:x;\nendif\nstop\n@enduml\n");
    const app::testing::ProgramRun check = run({"canonicalize", "flow.puml", "--check"});
    // A text that reads well but has another form gives 2 and exactly one line on err.
    EXPECT_EQ(check.exit_code, 2);
    EXPECT_EQ(check.err, "flow.puml: not canonical\n");
    EXPECT_EQ(run({"canonicalize", "flow.puml"}).exit_code, 0);
    // Two things change: the directive comment is added after @startuml, and :x; moves in by four
    // spaces because it stands inside the if.
    EXPECT_EQ(read("flow.puml"),
              "@startuml\n'!korx_diagram activity\nstart\nif (c) then (yes)\n    :x;\nendif\nstop\n@enduml\n");
}

}  // namespace
