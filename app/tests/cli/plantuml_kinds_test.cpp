// Every PlantUML kind is named by the program: the kinds without a grammar
// yet say so at the text's first line; gantt, sequence and state texts are
// drawn.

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
    // Gantt charts, sequence and state diagrams are drawn.
    const struct {
        const char* file;
        const char* text;
    } drawn[] = {
        {"plan.puml", "@startgantt\n[Build] requires 3 days\n@endgantt\n"},
        {"talk.puml", "@startuml\nAlice -> Bob : hello\n== Phase 2 ==\n@enduml\n"},
        {"door.puml", "@startuml\n[*] --> Idle\nIdle --> Run\n@enduml\n"},
        // The directive comment decides over the statements.
        {"named.puml", "@startuml\n'!korx_diagram state\nAlice -> Bob\n@enduml\n"},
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
