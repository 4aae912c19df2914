// C4-PlantUML files through the program: each of the five views, with a
// boundary inside a boundary, exports as a drawing of all its texts.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;

// Feeds C4-PlantUML sources to the export program and checks both the drawing and the refusal to
// draw. The first test goes through a table of sources, looks for the expected labels in the
// collected text, and makes sure rectangles lie within the view box. The second gives the program
// a boundary without its closing brace and expects a located error and no output file. Both use
// the fixture's scratch directory, which is emptied before and after each test.
struct C4File {
    const char* name;
    const char* text;
    std::vector<std::string> labels;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The labels come from titles, elements, boundaries, relationships and, in the deployment view, a
// note.
const std::vector<C4File>& c4_files() {
    static const std::vector<C4File> files = {
        {"context.puml",
         "@startuml\n"
         "!include <C4/C4_Context>\n"
         "title Internet banking\n"
         "Person(customer, \"Customer\", \"Holds an account\")\n"
         "Enterprise_Boundary(bank, \"Big Bank\") {\n"
         "  System(banking, \"Internet Banking\", \"Shows accounts\")\n"
         "  System_Boundary(core, \"Core systems\") {\n"
         "    SystemDb(ledger, \"Ledger\", \"Keeps the money\")\n"
         "  }\n"
         "}\n"
         "System_Ext(mail, \"Mail system\")\n"
         "Rel(customer, banking, \"Uses\")\n"
         "Rel_R(banking, ledger, \"Reads\", \"JDBC\")\n"
         "banking --> mail : Sends mail\n"
         "SHOW_LEGEND()\n"
         "@enduml\n",
         {"Internet banking", "Customer", "Big Bank", "Core systems", "Ledger", "Mail system", "Uses", "Reads"}},
        {"container.puml",
         "@startuml\n"
         "!include <C4/C4_Container>\n"
         "' the shop\n"
         "Person(user, \"User\")\n"
         "System_Boundary(shop, \"Shop\") {\n"
         "  Container(web, \"Web shop\", \"TypeScript\")\n"
         "  Container_Boundary(back, \"Back end\") {\n"
         "    Container(api, \"API\", \"Go\")\n"
         "    ContainerDb(db, \"Orders\", \"SQL\")\n"
         "  }\n"
         "}\n"
         "Rel(user, web, \"Buys\")\n"
         "Rel(web, api, \"Calls\")\n"
         "Rel(api, db, \"Stores\")\n"
         "Lay_R(web, api)\n"
         "@enduml\n",
         {"User", "Shop", "Web shop", "Back end", "API", "Orders", "Buys", "Stores"}},
        {"component.puml",
         "@startuml\n"
         "!include <C4/C4_Component>\n"
         "Container_Boundary(api, \"API\") {\n"
         "  Component(auth, \"Sign in\", \"Go\")\n"
         "  Container_Boundary(store, \"Storage\") {\n"
         "    Component(repo, \"Repository\", \"Go\")\n"
         "  }\n"
         "}\n"
         "ContainerDb(db, \"Accounts\", \"SQL\")\n"
         "Rel(auth, repo, \"Looks up\")\n"
         "Rel(repo, db, \"Reads\")\n"
         "@enduml\n",
         {"API", "Sign in", "Storage", "Repository", "Accounts", "Looks up"}},
        {"dynamic.puml",
         "@startuml\n"
         "!include <C4/C4_Dynamic>\n"
         "ContainerDb(db, \"Accounts\")\n"
         "Container_Boundary(web, \"Web\") {\n"
         "  Component(form, \"Form\")\n"
         "  Container_Boundary(logic, \"Logic\") {\n"
         "    Component(check, \"Check\")\n"
         "  }\n"
         "}\n"
         "Rel(form, check, \"Submits\")\n"
         "increment(2)\n"
         "Rel(check, db, \"Queries\")\n"
         "@enduml\n",
         {"Accounts", "Web", "Form", "Logic", "Check", "Submits", "Queries"}},
        {"deployment.puml",
         "@startuml\n"
         "!include <C4/C4_Deployment>\n"
         "Deployment_Node(cloud, \"Cloud\") {\n"
         "  Deployment_Node(cluster, \"Cluster\") {\n"
         "    Container(app, \"App\", \"Java\")\n"
         "  }\n"
         "  ContainerDb(db, \"Database\")\n"
         "}\n"
         "Rel(app, db, \"Writes\")\n"
         "note right of db : backed up\n"
         "@enduml\n",
         {"Cloud", "Cluster", "App", "Database", "Writes", "backed up"}},
    };
    return files;
}

// Joins the text nodes in document order with a blank after each, so a label wrapped between words
// can still be found as one string.
std::string drawn_text(const pugi::xml_document& document) {
    std::string shown;
    for (const pugi::xpath_node& node : document.select_nodes("//text()")) {
        shown += node.node().value();
        shown += ' ';
    }
    return shown;
}

class C4PlantumlExport : public ::testing::Test {
protected:
    void SetUp() override {
        // The name differs between test processes through the process id, so parallel runs do not
        // delete each other's files.
        dir_ = fs::temp_directory_path() / ("korvane-c4-plantuml-export-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(C4PlantumlExport, EveryViewWithANestedBoundaryIsDrawn) {
    for (const C4File& file : c4_files()) {
        // Names the source in failure messages, as the checks below are the same for each view.
        SCOPED_TRACE(file.name);
        // The unnamed stream closes at the end of the statement, so the source is complete on disk
        // before the program starts.
        std::ofstream(dir_ / file.name, std::ios::binary) << file.text;
        const app::testing::ProgramRun run = app::testing::run_program(
            {"export", file.name, "-o", std::string(file.name) + ".svg"}, dir_.string(), {},
            {"ELK_SERVER_URL=http://127.0.0.1:9"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        pugi::xml_document svg;
        const pugi::xml_parse_result parsed = svg.load_file((dir_ / (std::string(file.name) + ".svg")).c_str());
        // Stops the test at the first drawing that cannot be parsed, since the checks below would
        // have nothing to read.
        ASSERT_TRUE(parsed) << parsed.description();
        EXPECT_STREQ(svg.document_element().name(), "svg");
        const std::string shown = drawn_text(svg);
        // Labels are looked up as case-sensitive substrings, and a missing one is reported without
        // ending the search for the others.
        for (const std::string& label : file.labels) EXPECT_NE(shown.find(label), std::string::npos) << label;
        // Only a minimum: the deployment view has 6 labels and so needs at least 3 rectangles and
        // paths together.
        EXPECT_GE(svg.select_nodes("//*[local-name()='rect']").size() + svg.select_nodes("//*[local-name()='path']").size(),
                  file.labels.size() / 2);
        // The picture holds every box drawn, the legend among them.
        float vx = 0, vy = 0, vw = 0, vh = 0;
        // All four numbers must be read before the bounds mean anything. A missing viewBox
        // attribute reads as an empty string, which yields no numbers and stops the test here.
        ASSERT_EQ(std::sscanf(svg.document_element().attribute("viewBox").value(), "%f %f %f %f", &vx, &vy, &vw, &vh), 4);
        for (const pugi::xpath_node& node : svg.select_nodes("//*[local-name()='rect']")) {
            const pugi::xml_node r = node.node();
            // Coordinates are used as written, without applying any transform, so they are
            // compared directly with the view box.
            const float x = r.attribute("x").as_float(), y = r.attribute("y").as_float();
            const float w = r.attribute("width").as_float(), h = r.attribute("height").as_float();
            // Half a unit of slack absorbs rounding. In a view box of 0 0 400 300, a rectangle at
            // x = 390 passes with width 10, as 400 is within 400.5, and fails with width 12, which
            // reaches 402.
            EXPECT_TRUE(x >= vx - 0.5f && y >= vy - 0.5f && x + w <= vx + vw + 0.5f && y + h <= vy + vh + 0.5f)
                << "rect " << x << "," << y << " " << w << "x" << h << " outside the view box " << vw << "x" << vh;
        }
    }
}

// The failing path has to show in three places: the exit code, the message and the absence of a
// drawing.
TEST_F(C4PlantumlExport, AnUnclosedBoundaryFailsWithItsDiagnostic) {
    // The boundary opens on the third line, after @startuml and the include, and @enduml arrives
    // before any closing brace.
    std::ofstream(dir_ / "open.puml", std::ios::binary)
        << "@startuml\n!include <C4/C4_Context>\nSystem_Boundary(s, \"S\") {\nPerson(a, \"A\")\n@enduml\n";
    const app::testing::ProgramRun run = app::testing::run_program({"export", "open.puml", "-o", "open.svg"},
                                                                   dir_.string(), {},
                                                                   {"ELK_SERVER_URL=http://127.0.0.1:9"});
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.err.find("open.puml:3: error: Unclosed boundary: s"), std::string::npos) << run.err;
    // A failed export must leave nothing behind under the output name, not even an empty or
    // partial file.
    EXPECT_FALSE(fs::exists(dir_ / "open.svg"));
}

}  // namespace
