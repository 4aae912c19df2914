// PlantUML use-case and component files through the program: exported as
// pictures that show every element, group and label; an error is reported
// and writes nothing.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

// Exports component and use-case texts, then parses the SVG to see what a reader of the picture
// would see. A table pairs each text with the labels its drawing must show, and one test walks
// through it, gathering the text of each picture into one string to search. The other tests cover
// a text that must be refused and label markup that must turn into font styles. All of them work
// in a directory that is made before and removed after each test.
struct PumlFile {
    const char* name;
    const char* text;
    std::vector<std::string> labels;
};

// The table is built on the first call and lives until the program ends, so the reference handed
// out stays valid.
const std::vector<PumlFile>& component_files() {
    static const std::vector<PumlFile> files{
        {"shop.puml",
         "@startuml\n"
         "title Shop\n"
         "package Shop {\n"
         "  [Cart] as C\n"
         "  node Server {\n"
         "    [Till]\n"
         "  }\n"
         "}\n"
         "database Orders\n"
         "C --> Orders : stores\n"
         "[Till] ..> C : reads\n"
         "interface API\n"
         "API - C\n"
         "@enduml\n",
         {"Shop", "Cart", "Server", "Till", "Orders", "API", "stores", "reads"}},
        {"usecase.puml",
         "@startuml\n"
         "left to right direction\n"
         "actor User\n"
         "actor Admin\n"
         "rectangle Counter {\n"
         "  usecase (Buy) as B\n"
         "  usecase (Pay) as P\n"
         "}\n"
         "User --> B\n"
         "Admin --> P\n"
         "note right of B : by card\n"
         "@enduml\n",
         {"User", "Admin", "Counter", "Buy", "Pay", "by card"}},
    };
    return files;
}

// Joins every text node of the drawing, wherever it sits, with a space after each. Nodes "Cart"
// and "Till" give "Cart Till ", so no label can be matched across two elements that merely follow
// each other. A single word split over two nodes would not be found.
std::string drawn_text(const pugi::xml_document& document) {
    std::string shown;
    for (const pugi::xpath_node& node : document.select_nodes("//text()")) {
        shown += node.node().value();
        shown += ' ';
    }
    return shown;
}

class PlantumlComponentExport : public ::testing::Test {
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

    fs::path dir_;
};

TEST_F(PlantumlComponentExport, EveryElementGroupAndLabelIsDrawn) {
    for (const PumlFile& file : component_files()) {
        SCOPED_TRACE(file.name);
        std::ofstream(dir_ / file.name, std::ios::binary) << file.text;
        // The output name keeps the input's name, as in shop.puml.svg, so each picture in the loop
        // has its own file.
        const std::string out = std::string(file.name) + ".svg";
        const app::testing::ProgramRun exported = run({"export", file.name, "-o", out});
        EXPECT_EQ(exported.exit_code, 0) << exported.err;
        EXPECT_EQ(exported.err, "");
        pugi::xml_document svg;
        const pugi::xml_parse_result parsed = svg.load_file((dir_ / out).c_str());
        // Stops the whole test, remaining files included, because an unparsed document would only
        // produce misleading label failures.
        ASSERT_TRUE(parsed) << parsed.description();
        const std::string shown = drawn_text(svg);
        // Reports each missing label by name and goes on, so one run shows all that are absent.
        for (const std::string& label : file.labels) EXPECT_NE(shown.find(label), std::string::npos) << label;
    }
}

TEST_F(PlantumlComponentExport, ARedeclaredElementIsReportedAndNothingWritten) {
    std::ofstream(dir_ / "twice.puml", std::ios::binary) << "@startuml\nusecase X\nactor X\n@enduml\n";
    const app::testing::ProgramRun exported = run({"export", "twice.puml", "-o", "twice.svg"});
    EXPECT_NE(exported.exit_code, 0);
    EXPECT_NE(exported.err.find("twice.puml:3"), std::string::npos) << exported.err;
    EXPECT_NE(exported.err.find("'X' is already defined"), std::string::npos) << exported.err;
    EXPECT_FALSE(fs::exists(dir_ / "twice.svg"));
}

// Creole markup in labels is drawn as styled text, as it was measured, not
// shown as its markers.
TEST_F(PlantumlComponentExport, LabelMarkupIsDrawnAsStyledText) {
    // Each text holds at least one bold and one italic run, spread over component, activity, state
    // and sequence diagrams, so the same four checks fit them all.
    const struct {
        const char* name;
        const char* text;
    } files[] = {
        {"parts.puml", "@startuml\ncomponent \"**Cart** box\" as C\nC --> [Till] : **bold** //it//\n@enduml\n"},
        {"steps.puml", "@startuml\nstart\n:**bold** and //it//;\nstop\n@enduml\n"},
        {"states.puml", "@startuml\n[*] --> Idle : **go**\nIdle --> [*]\nnote right of Idle : //later//\n@enduml\n"},
        {"talk.puml", "@startuml\nAlice -> Bob : **login** //now//\n@enduml\n"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::ofstream(dir_ / file.name, std::ios::binary) << file.text;
        const std::string out = std::string(file.name) + ".svg";
        const app::testing::ProgramRun exported = run({"export", file.name, "-o", out});
        ASSERT_EQ(exported.exit_code, 0) << exported.err;
        pugi::xml_document svg;
        ASSERT_TRUE(svg.load_file((dir_ / out).c_str()));
        std::string shown;
        // Takes only text inside text elements and joins it without spaces, so a marker split over
        // neighbouring nodes, "*" and "*", still shows up as "**".
        for (const pugi::xpath_node& node : svg.select_nodes("//text//text()")) shown += node.node().value();
        EXPECT_EQ(shown.find("**"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("//"), std::string::npos) << shown;
        // The missing markers alone would also fit a drawing that dropped the styling, so an
        // element with the bold weight, and below one with the italic style, must exist. An empty
        // result counts as false.
        EXPECT_TRUE(svg.select_node("//*[@font-weight='bold']")) << shown;
        EXPECT_TRUE(svg.select_node("//*[@font-style='italic']")) << shown;
    }
}

}  // namespace
