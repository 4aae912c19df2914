// C4 files through the program: each of the five Mermaid C4 kinds, with a
// boundary inside a boundary, exports as a drawing of all its texts.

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

// Writes small C4 sources to a scratch directory, exports each through the program and checks the
// SVG that comes back. A table pairs every source with the labels its drawing must show, and one
// test walks the table from start to end. The text of a drawing is gathered into a single string
// for searching, while XPath counts cover the shapes. Files of different kinds share the directory
// of the test, so their names must differ.
struct C4File {
    const char* name;
    const char* text;
    std::vector<std::string> labels;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new entry is picked up by the test without further changes.
const std::vector<C4File>& c4_files() {
    static const std::vector<C4File> files = {
        {"context.mmd",
         "C4Context\n"
         "  title Internet banking\n"
         "  Person(customer, \"Customer\", \"Holds an account\")\n"
         "  Enterprise_Boundary(bank, \"Big Bank\") {\n"
         "    System(banking, \"Internet Banking\", \"Shows accounts\")\n"
         "    System_Boundary(core, \"Core systems\") {\n"
         "      SystemDb(ledger, \"Ledger\", \"Keeps the money\")\n"
         "    }\n"
         "  }\n"
         "  System_Ext(mail, \"Mail system\")\n"
         "  Rel(customer, banking, \"Uses\")\n"
         "  Rel(banking, ledger, \"Reads\", \"JDBC\")\n"
         "  Rel(banking, mail, \"Sends mail\")\n",
         {"Internet banking", "Customer", "Big Bank", "Core systems", "Ledger", "Mail system", "Uses", "Reads"}},
        {"container.mmd",
         "C4Container\n"
         "  Person(user, \"User\")\n"
         "  System_Boundary(shop, \"Shop\") {\n"
         "    Container(web, \"Web shop\", \"TypeScript\")\n"
         "    Container_Boundary(back, \"Back end\") {\n"
         "      Container(api, \"API\", \"Go\")\n"
         "      ContainerDb(db, \"Orders\", \"SQL\")\n"
         "    }\n"
         "  }\n"
         "  Rel(user, web, \"Buys\")\n"
         "  Rel(web, api, \"Calls\")\n"
         "  Rel(api, db, \"Stores\")\n",
         {"User", "Shop", "Web shop", "Back end", "API", "Orders", "Buys", "Stores"}},
        {"component.mmd",
         "C4Component\n"
         "  Container_Boundary(api, \"API\") {\n"
         "    Component(auth, \"Sign in\", \"Go\")\n"
         "    Container_Boundary(store, \"Storage\") {\n"
         "      Component(repo, \"Repository\", \"Go\")\n"
         "    }\n"
         "  }\n"
         "  ContainerDb(db, \"Accounts\", \"SQL\")\n"
         "  Rel(auth, repo, \"Looks up\")\n"
         "  Rel(repo, db, \"Reads\")\n",
         {"API", "Sign in", "Storage", "Repository", "Accounts", "Looks up"}},
        {"dynamic.mmd",
         "C4Dynamic\n"
         "  ContainerDb(db, \"Accounts\")\n"
         "  Container_Boundary(web, \"Web\") {\n"
         "    Component(form, \"Form\")\n"
         "    Container_Boundary(logic, \"Logic\") {\n"
         "      Component(check, \"Check\")\n"
         "    }\n"
         "  }\n"
         "  Rel(form, check, \"Submits\")\n"
         "  Rel(check, db, \"Queries\")\n",
         {"Accounts", "Web", "Form", "Logic", "Check", "Submits", "Queries"}},
        {"deployment.mmd",
         "C4Deployment\n"
         "  Deployment_Node(cloud, \"Cloud\") {\n"
         "    Deployment_Node(cluster, \"Cluster\") {\n"
         "      Container(app, \"App\", \"Java\")\n"
         "    }\n"
         "    ContainerDb(db, \"Database\")\n"
         "  }\n"
         "  Rel(app, db, \"Writes\")\n",
         {"Cloud", "Cluster", "App", "Database", "Writes"}},
    };
    return files;
}

// A blank follows each text node, so words wrapped into separate nodes still match: "Web" and
// "shop" become "Web shop ". A label broken inside a word would not be found.
std::string drawn_text(const pugi::xml_document& document) {
    std::string shown;
    for (const pugi::xpath_node& node : document.select_nodes("//text()")) {
        shown += node.node().value();
        shown += ' ';
    }
    return shown;
}

class C4Export : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes that run at the same time, and the removal below
        // clears leftovers under the same name.
        dir_ = fs::temp_directory_path() / ("korvane-c4-export-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(C4Export, EveryKindWithANestedBoundaryIsDrawn) {
    for (const C4File& file : c4_files()) {
        // Adds the file name to failure messages, which would otherwise not tell which kind of
        // diagram was being checked.
        SCOPED_TRACE(file.name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program reads it.
        std::ofstream(dir_ / file.name, std::ios::binary) << file.text;
        const app::testing::ProgramRun run = app::testing::run_program(
            {"export", file.name, "-o", std::string(file.name) + ".svg"}, dir_.string(), {},
            {"ELK_SERVER_URL=http://127.0.0.1:9"});
        // This check and the next do not stop the loop, so the exit code and error output are both
        // reported even if the drawing then fails to load.
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        pugi::xml_document svg;
        const pugi::xml_parse_result parsed = svg.load_file((dir_ / (std::string(file.name) + ".svg")).c_str());
        // A missing or malformed drawing ends the whole test here, so the kinds after it in the
        // table are not tried.
        ASSERT_TRUE(parsed) << parsed.description();
        EXPECT_STREQ(svg.document_element().name(), "svg");
        const std::string shown = drawn_text(svg);
        // The search is for substrings and minds case: the title "Internet banking" is not
        // satisfied by the system named "Internet Banking".
        for (const std::string& label : file.labels) EXPECT_NE(shown.find(label), std::string::npos) << label;
        // Boundaries are drawn as frames and relationships as lines or paths.
        EXPECT_GE(svg.select_nodes("//*[local-name()='rect']").size() + svg.select_nodes("//*[local-name()='path']").size(),
                  file.labels.size() / 2);
        // The window's collapse toggles, squares of 16, stay out of an export.
        EXPECT_FALSE(svg.select_node("//*[local-name()='rect'][@width='16'][@height='16']"));
    }
}

}  // namespace
