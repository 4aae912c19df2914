// PlantUML component files through the program: canonicalize writes them
// back with their comments and order, and --check says when they are.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/file_dir_fixture.hpp"

namespace {

namespace fs = std::filesystem;

class PlantumlComponentCli : public app::testing::FileDirTest {
protected:
    PlantumlComponentCli() : FileDirTest("korvane-puml-component-") {}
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

// A title or a setting right before the first statement: the writer's
// blank line after them adds a line and loses none, so the text is
// rewritten, not refused. Kinds with their own writers alike.
TEST_F(PlantumlComponentCli, TitleOrSettingsRightBeforeAStatementAreRewritten) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"titled.puml", "@startuml\ntitle Orders\n[A] --> [B]\n@enduml\n"},
        {"skinned.puml", "@startuml\nskinparam shadowing false\n[A] --> [B]\n@enduml\n"},
        {"state.puml", "@startuml\ntitle Door\n[*] --> Open\n@enduml\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.text);
        const app::testing::ProgramRun rewrite = run({"canonicalize", c.name});
        EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
        const std::string written = read(c.name);
        EXPECT_NE(written.find("\n\n"), std::string::npos) << written;
        const app::testing::ProgramRun check = run({"canonicalize", "--check", c.name});
        EXPECT_EQ(check.exit_code, 0) << check.err;
    }
}

}  // namespace
