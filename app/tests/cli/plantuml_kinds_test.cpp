// Every PlantUML kind is named by the program: the kinds without a grammar
// yet say so at the text's first line, and the state and sequence kinds,
// read, say that they are not laid out.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

TEST(PlantumlKinds, ExportNamesTheKindOfEachText) {
    const fs::path dir = fs::temp_directory_path() / ("korvane-puml-kinds-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const struct {
        const char* file;
        const char* text;
        const char* err;
    } cases[] = {
        // The directive comment decides over the statements.
        {"named.puml", "@startuml\n'!korx_diagram state\nAlice -> Bob\n@enduml\n",
         "named.puml:1: error: PlantUML State diagrams are read but not laid out yet [unsupported]\n"},
        {"door.puml", "@startuml\n[*] --> Idle\nIdle --> Run\n@enduml\n",
         "door.puml:1: error: PlantUML State diagrams are read but not laid out yet [unsupported]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(dir / c.file, std::ios::binary) << c.text;
        fs::remove(dir / "out.svg");
        const app::testing::ProgramRun run = app::testing::run_program(
            {"export", c.file, "-o", "out.svg"}, dir.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(dir / "out.svg"));
    }
    // Gantt charts and sequence diagrams are drawn.
    const struct {
        const char* file;
        const char* text;
    } drawn[] = {
        {"plan.puml", "@startgantt\n[Build] requires 3 days\n@endgantt\n"},
        {"talk.puml", "@startuml\nAlice -> Bob : hello\n== Phase 2 ==\n@enduml\n"},
    };
    for (const auto& d : drawn) {
        SCOPED_TRACE(d.file);
        std::ofstream(dir / d.file, std::ios::binary) << d.text;
        fs::remove(dir / "out.svg");
        const app::testing::ProgramRun run = app::testing::run_program(
            {"export", d.file, "-o", "out.svg"}, dir.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_TRUE(fs::exists(dir / "out.svg"));
    }
    fs::remove_all(dir);
}

}  // namespace
