// The program as a user runs it: a child process on small fixtures, checked
// by its standard output, standard error, exit code and the files it leaves.

#include <sys/prctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <httplib.h>
#include <pugixml.hpp>

#include "app/cli/command_line.hpp"
#include "app/cli/export_report.hpp"
#include "app/pipeline/document_stages.hpp"
#include "model/canonical_yaml.hpp"
#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using app::testing::ProgramRun;

// Three nodes and two edges, of which only the second has a label. The tests rely on the words
// Start, Choice, Do it and yes, and the graph dump also on A, B and C appearing in that order.
constexpr const char* kFlowchart = "flowchart TD\n  A[Start] --> B{Choice}\n  B -->|yes| C[Do it]\n";
// A chart that draws without trouble but has no graph, which makes it the input for the dumps that
// must be refused.
constexpr const char* kGantt =
    "gantt\n  dateFormat YYYY-MM-DD\n  section One\n  Task A :a1, 2024-01-01, 3d\n  Task B :after a1, 2d\n";
// No ELK server may be named from outside, and none is started by the tests.
const std::vector<std::string> kNoElk{"ELK_SERVER_URL=http://127.0.0.1:9"};

// Gives each test a folder of its own, which is also where the program runs, so the relative names
// in its arguments and the names given to write, read and exists mean the same files.
class KorvaneIde : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process number together keep tests that run at the same time in
        // separate folders.
        dir_ = fs::temp_directory_path() /
               ("korvane-ide-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // A process number can come round again, so a folder left by a run that was cut short is
        // emptied first. Otherwise an old out.svg could satisfy or break a check on which files
        // exist.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Runs after a failed ASSERT too, so a failing test leaves no folder behind.
    void TearDown() override { fs::remove_all(dir_); }

    // Makes the folders on the way, so nested names such as proj/docs/a.mmd need no preparation,
    // and replaces a file that is already there.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((dir_ / name).parent_path());
        // Binary mode keeps bytes such as 0xFF and the line ends as given. The unnamed stream
        // closes at the end of the statement, so the text is on disk before the program starts.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // A file that is missing reads as an empty string and not as a failure. A check that some text
    // is absent would then pass for nothing, so such checks go with one that needs content.
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) { return fs::exists(dir_ / name); }
    // Runs the program in the test's folder with the given standard input. An env argument
    // replaces kNoElk and does not add to it, so a test that needs both has to start from a copy
    // of kNoElk.
    ProgramRun run(const std::vector<std::string>& args, const std::string& input = {},
                   std::vector<std::string> env = kNoElk) {
        return app::testing::run_program(args, dir_.string(), input, env);
    }

    fs::path dir_;
};

// A well-formed SVG document whose text holds each of the labels.
void expect_svg_document(const std::string& text, const std::vector<std::string>& labels = {}) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    // An ASSERT in a helper returns from the helper alone. The calling test is marked as failed
    // but goes on.
    ASSERT_TRUE(parsed) << parsed.description();
    EXPECT_STREQ(document.document_element().name(), "svg");
    EXPECT_TRUE(document.document_element().attribute("viewBox"));
    // The text pieces are joined with a space after each, so a label split over two elements is
    // still found: "Do" and "it" give "Do it ". A label split in the middle of a word would not
    // be.
    std::string shown;
    for (const pugi::xpath_node& node : document.select_nodes("//text()")) {
        shown += node.node().value();
        shown += ' ';
    }
    for (const std::string& label : labels) EXPECT_NE(shown.find(label), std::string::npos) << label << " in " << shown;
}

// Help wins over whatever else is on the line, even an unknown option, and exits with 0. The
// version likewise ignores an extra argument. A line that is refused prints its error and then the
// same usage text, on standard error only.
TEST_F(KorvaneIde, HelpVersionAndRefusals) {
    const std::string usage(app::cli::usage_text());
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"export", "a.mmd", "--help"}, {"--bogus", "-h"}}) {
        const ProgramRun help = run(args);
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_EQ(help.out, usage);
    }
    const ProgramRun version = run({"-V", "extra"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, std::string(app::cli::build_version()) + "\n");

    // None of these inputs is written to the folder, so the errors have to come from reading the
    // command line, before a file is opened.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } refusals[] = {
        {{"export", "a.mmd", "-o"}, "Missing value for -o"},
        {{"export", "a.mmd", "--type", "yaml"}, "Unknown type: yaml"},
        {{"export", "a.mmd", "b.mmd"}, "export takes one input"},
    };
    for (const auto& r : refusals) {
        const ProgramRun refused = run(r.args);
        EXPECT_EQ(refused.exit_code, 1);
        // Standard output stays empty on a refusal, so a caller that pipes the drawing onward does
        // not receive the usage text as its content.
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "error: " + r.error + "\n" + usage);
    }
}

// Without a display the window cannot open: said, exit 1, after the banner.
TEST_F(KorvaneIde, AWindowThatCannotOpenIsReported) {
    // Naming the x11 driver keeps SDL from trying its other video drivers, one of which might
    // start without a display.
    const ProgramRun window =
        app::testing::run_program({"a.mmd"}, dir_.string(), {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(window.exit_code, 1);
    EXPECT_EQ(window.out, "korvane-ide v" + std::string(app::cli::build_version()) + "\n");
    // rfind with position 0 tests only the start of the text. What follows the prefix depends on
    // the machine and is shown if the check fails.
    EXPECT_EQ(window.err.rfind("Init failed: ", 0), 0u) << window.err;
}

TEST_F(KorvaneIde, ExportsAFlowchartToAFileAndToStandardOutput) {
    write("a.mmd", kFlowchart);
    // The file written here is the reference for the rest of the test: each other way of giving
    // the same input and output must produce the same bytes.
    const ProgramRun to_file = run({"export", "a.mmd", "--format", "svg", "-o", "out.svg"});
    EXPECT_EQ(to_file.exit_code, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(to_file.err, "");
    const std::string svg = read("out.svg");
    expect_svg_document(svg, {"Start", "Do it", "yes"});

    // Without -o, and with "-o -", standard output carries the same bytes and nothing more.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"export", "a.mmd"}, {"export", "a.mmd", "-o", "-"}}) {
        const ProgramRun to_stdout = run(args);
        EXPECT_EQ(to_stdout.exit_code, 0) << to_stdout.err;
        EXPECT_EQ(to_stdout.out, svg);
    }
    // The text comes in on standard input and has no file name. Equal bytes therefore also show
    // that the input's name does not get into the drawing.
    const ProgramRun from_stdin = run({"export", "-", "--format", "svg", "-o", "-"}, kFlowchart);
    EXPECT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
    EXPECT_EQ(from_stdin.out, svg);
}

TEST_F(KorvaneIde, FailedExportsLeaveNoFile) {
    // All cases share one folder and one output name. The check for out.svg holds for a case only
    // as long as no case before it has written that file.
    write("a.mmd", kFlowchart);
    write("empty.mmd", "");
    write("seq.mmd", "sequenceDiagram\n  A->>B: hi\n");
    write("door.mmd", "%% a door\nstateDiagram-v2\n  [*] --> Closed\n");
    write("shapes.mmd", "%% shapes\nclassDiagram\n  Shape <|-- Square\n  Square\n");
    write("er.mmd", "---\ntitle: Shop\n---\n%% orders\nerDiagram\n  CUSTOMER ||--o{ ORDER : places\n");
    write("notes.md", "\n# Notes\n\n```mermaid\nflowchart TD\n  A --> B\n```\n");
    write("map.mmd", "%% a map\narchitecture-beta\n  service db(database)[Database]\n");
    write("blank.puml", "@startuml\n!include <C4/C4_Container>\ntitle Plan\n@enduml\n");
    const std::string elk_refusal =
        "ELK layout engine requires a network service and is not supported in CLI mode. Pass "
        "--allow-network-layout with a running ELK service to enable it, use --engine dagre, or omit --engine "
        "for the per-type default.";
    // The message is joined from three literals. Its length shows at once when a space at one of
    // the joins is lost or doubled.
    ASSERT_EQ(elk_refusal.size(), 210u);
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"export", "-o", "out.svg"}, "error: No input file specified.\n"},
        {{"export", "nope.mmd", "-o", "out.svg"},
         "nope.mmd: error: cannot be read: No such file or directory [input]\n"},
        {{"export", "empty.mmd", "-o", "out.svg"}, "error: Input is empty \xE2\x80\x94 nothing to export.\n"},
        // The format gate comes before the empty-input one.
        {{"export", "empty.mmd", "--format", "png", "-o", "out.svg"}, "error: PNG export not implemented in CLI mode.\n"},
        {{"export", "a.mmd", "--engine", "elk-layered", "-o", "out.svg"}, "error: " + elk_refusal + "\n"},
        // Read, but without a layout yet: one error at the first content line.
        {{"export", "notes.md", "-o", "out.svg"},
         "notes.md:2: error: Markdown diagrams are read but not laid out yet [unsupported]\n"},
        // Nothing drawn: the refusal still names the diagram's first line.
        {{"export", "map.mmd", "-o", "out.svg"}, "map.mmd:2: error: Unknown diagram type [syntax]\n"},
        {{"export", "blank.puml", "-o", "out.svg"}, "blank.puml:1: error: Diagram has empty layout [unsupported]\n"},
        {{"export", "a.mmd", "-o", "out.svg", "--dump-graph", "out.svg"}, ""},
    };
    for (const auto& c : cases) {
        // Needs at least two arguments in each case. The second one is mostly the input's name and
        // tells the cases apart in a failure.
        SCOPED_TRACE(c.args[1]);
        const ProgramRun failed = run(c.args);
        EXPECT_EQ(failed.exit_code, 1);
        EXPECT_EQ(failed.out, "");
        // An empty text means that the message is left open, not that standard error must be
        // empty. Only the case whose drawing and dump name the same file uses this.
        if (!c.err.empty()) {
            EXPECT_EQ(failed.err, c.err);
        }
        EXPECT_FALSE(exists("out.svg"));
    }
    // Sequence, state, ER and class diagrams are laid out and drawn.
    const ProgramRun sequence = run({"export", "seq.mmd", "-o", "seq.svg"});
    EXPECT_EQ(sequence.exit_code, 0) << sequence.err;
    EXPECT_TRUE(exists("seq.svg"));
    const ProgramRun states = run({"export", "door.mmd", "-o", "door.svg"});
    EXPECT_EQ(states.exit_code, 0) << states.err;
    EXPECT_TRUE(exists("door.svg"));
    const ProgramRun er = run({"export", "er.mmd", "-o", "er.svg"});
    EXPECT_EQ(er.exit_code, 0) << er.err;
    EXPECT_TRUE(exists("er.svg"));
    // A class diagram reports its reading's diagnostics.
    const ProgramRun classes = run({"export", "shapes.mmd", "-o", "shapes.svg"});
    EXPECT_EQ(classes.exit_code, 0) << classes.err;
    EXPECT_EQ(classes.err, "shapes.mmd:4:3: warning: unrecognised statement: Square [unrecognised]\n"
                           "shapes.mmd: 1 line not read\n");
    EXPECT_TRUE(exists("shapes.svg"));
    // Output onto the input itself must be refused before the file is opened for writing, as
    // opening it would already have emptied it. Reading the source back shows that it is whole.
    const ProgramRun over_source = run({"export", "a.mmd", "-o", "a.mmd"});
    EXPECT_EQ(over_source.exit_code, 1);
    EXPECT_TRUE(over_source.err.starts_with("error: ")) << over_source.err;
    EXPECT_EQ(read("a.mmd"), kFlowchart);
}

TEST_F(KorvaneIde, InputsThatCannotBeReadAreReportLines) {
    // The folder exists, so the errors below come from what it is and not from a missing path. It
    // is named as an argument with and without a slash at the end, and from inside a document.
    fs::create_directories(dir_ / "docs");
    write("inc.mmd", "flowchart TD\n  %% @include \"docs\"\n  A --> B\n");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"export", "docs", "-o", "out.svg"}, "docs: error: is a directory [input]\n"},
        {{"export", "docs/", "-o", "out.svg"}, "docs/: error: is a directory [input]\n"},
        {{"canonicalize", "docs"}, "docs: error: is a directory [input]\n"},
        {{"canonicalize", "nope.mmd"}, "nope.mmd: error: cannot be read: No such file or directory [input]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const ProgramRun failed = run(c.args);
        EXPECT_EQ(failed.exit_code, 1);
        EXPECT_EQ(failed.out, "");
        // The path is repeated as the user typed it, so "docs/" keeps its slash in the message.
        EXPECT_EQ(failed.err, c.err);
        EXPECT_FALSE(exists("out.svg"));
    }

    // An include that names a folder is an error at its line; the rest is drawn.
    const std::string line = "inc.mmd:2: error: cannot read include docs: is a directory [include]\n";
    const ProgramRun included = run({"export", "inc.mmd", "-o", "out.svg"});
    EXPECT_EQ(included.exit_code, 0);
    EXPECT_EQ(included.err, line + "inc.mmd: 1 line not read\n");
    expect_svg_document(read("out.svg"), {"A", "B"});
    // The same run with --strict turns the one line not read into exit code 2.
    const ProgramRun strict = run({"export", "inc.mmd", "-o", "out.svg", "--strict"});
    EXPECT_EQ(strict.exit_code, 2);
    // canonicalize keeps the include line by refusing to rewrite.
    const ProgramRun kept = run({"canonicalize", "inc.mmd"});
    EXPECT_EQ(kept.exit_code, 1);
    EXPECT_EQ(kept.err,
              "inc.mmd:2: error: line 2 is not kept when the text is written back: cannot read include docs: is a "
              "directory [refused]\n");
    // Compared byte for byte, because a rewrite that dropped the include line would lose it from
    // the user's source.
    EXPECT_EQ(read("inc.mmd"), "flowchart TD\n  %% @include \"docs\"\n  A --> B\n");
}

// The front matter's title is drawn whole, its quotes and apostrophe too.
TEST_F(KorvaneIde, ExportDrawsTheFrontMatterTitle) {
    // Inside YAML single quotes two apostrophes stand for one, and double quotes and the colon are
    // plain text. 'Team: "Bob''s" view' is therefore read as Team: "Bob's" view. The title follows
    // the nested config block, so the reader also has to find its way back to the outer level.
    write("t.mmd", "---\nconfig:\n  theme: dark\ntitle: 'Team: \"Bob''s\" view'\n---\nflowchart TD\n  A --> B\n");
    const ProgramRun exported = run({"export", "t.mmd", "-o", "t.svg"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    // The text is compared after the XML is parsed, so it does not matter whether the drawing
    // writes the quotes as entities.
    expect_svg_document(read("t.svg"), {"Team: \"Bob's\" view", "A", "B"});
}

TEST_F(KorvaneIde, AGanttChartWithoutTasksIsAnEmptyChart) {
    write("g.mmd", "gantt\n  title Nothing planned\n  dateFormat YYYY-MM-DD\n");
    const ProgramRun exported = run({"export", "g.mmd", "-o", "g.svg"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((dir_ / "g.svg").c_str()));
    // With no task to measure, the drawing is a fixed 40 by 40 box. This is a success, unlike the
    // PlantUML document without content, which is refused as an empty layout.
    EXPECT_STREQ(document.document_element().attribute("viewBox").value(), "0 0 40 40");
}

// The nearest project holds a document: an inner project's document cannot
// reach the files of the project around it.
TEST_F(KorvaneIde, TheInnermostProjectHolds) {
    // Two projects, one inside the other, each with a file that the document could include. The
    // document sits in the inner one, in docs.
    write("outer/.korvane/project.yaml", "schema_version: 1\nid: outer\nname: Outer\n");
    write("outer/shared.mmd", "  X[Shared] --> Y\n");
    write("outer/inner/.korvane/project.yaml", "schema_version: 1\nid: inner\nname: Inner\n");
    // Lies outside the document's own folder but inside its project, which is enough for it to be
    // included.
    write("outer/inner/own.mmd", "  O[Own] --> P\n");
    write("outer/inner/docs/a.mmd",
          "flowchart TD\n  %% @include \"../own.mmd\"\n  %% @include \"../../shared.mmd\"\n  A --> B\n");
    const ProgramRun exported = run({"export", "outer/inner/docs/a.mmd", "-o", "-"});
    // From outer/inner/docs the path ../../shared.mmd leads to outer/shared.mmd, which does exist.
    // The include fails because it leaves the inner project, and the report words it as an include
    // that cannot be resolved.
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    // The file that was included is reported by its full path, the one that was not by the path as
    // written. Only the second counts as a line not read, hence the count of 1.
    EXPECT_EQ(exported.err, "outer/inner/docs/a.mmd:2: warning: included file adds diagram content: " +
                                (dir_ / "outer/inner/own.mmd").string() +
                                " [included-content]\n"
                                "outer/inner/docs/a.mmd:3: warning: cannot resolve include: ../../shared.mmd [include]\n"
                                "outer/inner/docs/a.mmd: 1 line not read\n");
    expect_svg_document(exported.out, {"Own"});
    EXPECT_EQ(exported.out.find("Shared"), std::string::npos);
}

TEST_F(KorvaneIde, DiagnosticsOfOneFileAreCapped) {
    std::string text = "flowchart TD\n  A --> B\n";
    for (int i = 0; i < 150; ++i) text += "  this is ??? not a statement (\n";
    write("bad.mmd", text);
    const ProgramRun lenient = run({"export", "bad.mmd", "-o", "out.svg"});
    EXPECT_EQ(lenient.exit_code, 0);
    std::vector<std::string> lines;
    std::istringstream err(lenient.err);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    // One line for each diagnostic up to the cap, then the line for the rest, then the count of
    // lines not read. With a cap of 100 that makes 102. The fixed positions below depend on that
    // cap and have to change with it.
    ASSERT_EQ(lines.size(), app::cli::kMaxDiagnosticLinesPerFile + 2) << lenient.err;
    EXPECT_TRUE(lines[99].starts_with("bad.mmd:102:")) << lines[99];
    EXPECT_EQ(lines[100], "bad.mmd: \xE2\x80\xA6 and 50 more");
    // The count covers all 150 lines, not just the 100 that are listed.
    EXPECT_EQ(lines[101], "bad.mmd: 150 lines not read");
    EXPECT_EQ(run({"export", "bad.mmd", "-o", "out.svg", "--strict"}).exit_code, 2);
}

TEST_F(KorvaneIde, AnOpenQuoteInFrontMatterIsReportedAndNotRewritten) {
    const std::string text = "---\ntitle: \"Checkout\n---\nflowchart TD\n  A --> B\n";
    write("fm.mmd", text);
    const std::string warning =
        "fm.mmd:2: warning: quoted value not closed, read as plain text: title: \"Checkout [partially-read]\n";
    const ProgramRun exported = run({"export", "fm.mmd", "-o", "out.svg"});
    EXPECT_EQ(exported.exit_code, 0);
    // The value is kept as plain text, yet its line counts as not read, because it was not
    // understood as written.
    EXPECT_EQ(exported.err, warning + "fm.mmd: 1 line not read\n");
    // For an export the open quote is a warning, for canonicalize an error: writing the text back
    // could not give the line as it stands, so the command stops and leaves the file alone.
    const ProgramRun kept = run({"canonicalize", "fm.mmd"});
    EXPECT_EQ(kept.exit_code, 1);
    EXPECT_EQ(kept.err,
              "fm.mmd:2: error: line 2 is not kept when the text is written back: quoted value not closed, read as "
              "plain text: title: \"Checkout [refused]\n");
    EXPECT_EQ(read("fm.mmd"), text);
}

TEST_F(KorvaneIde, StrictCountsLinesNotRead) {
    write("bad.mmd", "flowchart TD\n  A --> B\n  this is ??? not a statement (\n");
    const ProgramRun lenient = run({"export", "bad.mmd", "-o", "out.svg"});
    EXPECT_EQ(lenient.exit_code, 0);
    EXPECT_NE(lenient.err.find("bad.mmd:3:3: warning: "), std::string::npos) << lenient.err;
    EXPECT_NE(lenient.err.find("bad.mmd: 1 line not read\n"), std::string::npos) << lenient.err;
    // Takes away the first run's drawing, so the one read at the end can only come from the strict
    // run.
    fs::remove(dir_ / "out.svg");
    const ProgramRun strict = run({"export", "bad.mmd", "-o", "out.svg", "--strict"});
    // Strict changes the exit code and not the output: the drawing is written although the run
    // counts as failed.
    EXPECT_EQ(strict.exit_code, 2);
    expect_svg_document(read("out.svg"));
}

// With no ELK server answering, the layout falls back to the in-house
// engine; standard error holds the report of it and nothing else (no
// library or server log lines).
// A fallback is a warning; --strict counts only what was not read or drawn.
TEST_F(KorvaneIde, AnElkLayoutThatFallsBackIsReported) {
    write("a.mmd", kFlowchart);
    // Here the document itself asks for ELK, in its front matter. The warning must name that as
    // the source of the wish and not the command line.
    write("asks.mmd", std::string("---\nconfig:\n  layout: elk\n---\n") + kFlowchart);
    // An invalid byte in a label draws as U+FFFD, which no bundled font holds.
    write("odd.mmd", "flowchart TD\n  A[bad \xFF byte] --> B\n");
    // Shared by the two cases that differ only in --strict, so the same fallback must give the
    // same text and the same exit code.
    const std::string forced =
        "a.mmd: warning: the command line asks for ELK Layered (--engine elk-layered), but ELK failed or is "
        "unavailable; laid out with dagre [note]\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
        int exit_code;
    } cases[] = {
        {{"export", "a.mmd", "--engine", "elk-layered", "--allow-network-layout", "-o", "out.svg"}, forced, 0},
        {{"export", "a.mmd", "--engine", "elk-layered", "--allow-network-layout", "--strict", "-o", "out.svg"},
         forced, 0},
        {{"export", "asks.mmd", "-o", "out.svg"},
         "asks.mmd: warning: the document asks for ELK Layered (layout: elk), but ELK failed or is unavailable; "
         "laid out with dagre [note]\n",
         0},
        {{"export", "odd.mmd", "-o", "out.svg"}, "", 0},
    };
    for (const auto& c : cases) {
        // Prints the whole argument list, since two of the cases have the same input and engine
        // and differ in one option.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // Each case writes the same file. Without this a case that drew nothing would pass on the
        // drawing of the one before.
        fs::remove(dir_ / "out.svg");
        const ProgramRun exported = run(c.args);
        EXPECT_EQ(exported.exit_code, c.exit_code);
        EXPECT_EQ(exported.err, c.err);
        expect_svg_document(read("out.svg"));
    }
}

TEST_F(KorvaneIde, TimingsListTheFourStages) {
    write("a.mmd", kFlowchart);
    const ProgramRun timed = run({"export", "a.mmd", "-o", "out.svg", "--timings"});
    EXPECT_EQ(timed.exit_code, 0);
    std::vector<std::string> stages;
    std::istringstream lines(timed.err);
    for (std::string line; std::getline(lines, line);) {
        // "timing: " has eight characters and the stage's name runs to the next space. For
        // "timing: total 0.000 ms" the space is at 13, so five characters are taken: "total".
        if (line.starts_with("timing: ")) stages.push_back(line.substr(8, line.find(' ', 8) - 8));
    }
    // The order counts too: the four stages as they run, then their total.
    EXPECT_EQ(stages, (std::vector<std::string>{"parse", "restore", "layout", "svg", "total"}));
    // PNG is refused before the input is read, so no stage has run. The total line is still
    // printed, with zero.
    const ProgramRun gate = run({"export", "a.mmd", "--format", "png", "--timings"});
    EXPECT_NE(gate.err.find("timing: total 0.000 ms\n"), std::string::npos) << gate.err;
}

// A known icon named in a label is drawn as that icon, an unknown one is left
// out with a warning at its label's line; no icon name is drawn as text, and
// the text keeps both names as written.
TEST_F(KorvaneIde, IconNamesInLabelsAreIconsOrLeftOutWithAWarning) {
    // Two nodes, one with an icon that is known and one with an icon that is not. Each has words
    // after the icon, which must survive in both cases.
    const std::string text = "flowchart TD\n  A[fa:fa-user Customer] --> B(fab:fa-github Open an issue)\n";
    write("icons.mmd", text);
    const ProgramRun exported = run({"export", "icons.mmd", "-o", "out.svg"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    // The whole of standard error is compared, so the known icon must not give a warning of its
    // own. Leaving an icon out does not change the exit code.
    EXPECT_EQ(exported.err,
              "icons.mmd:2: warning: no icon is known for 'fab:fa-github': it is left out of the label "
              "[unsupported]\n");
    const std::string svg = read("out.svg");
    expect_svg_document(svg, {"Customer", "Open an issue"});
    // Searches the raw SVG and not only its text, so an icon's name left in an attribute would be
    // found as well. The symbol's own id, icon-user, contains none of these strings.
    for (const char* name : {"fa:fa-user", "fab:", "fa-github"}) EXPECT_EQ(svg.find(name), std::string::npos) << name;
    // Both halves are needed for the icon to show: the symbol that defines it and a reference that
    // places it.
    EXPECT_NE(svg.find("<symbol id=\"icon-user\""), std::string::npos);
    EXPECT_NE(svg.find("href=\"#icon-user\""), std::string::npos);

    // canonicalize writes back to the file it read, so icons.mmd is read again to see the result.
    // An icon missing from the drawing must not be missing from the source.
    const ProgramRun canonical = run({"canonicalize", "icons.mmd"});
    EXPECT_EQ(canonical.exit_code, 0) << canonical.err;
    const std::string written = read("icons.mmd");
    EXPECT_NE(written.find("fa:fa-user Customer"), std::string::npos) << written;
    EXPECT_NE(written.find("fab:fa-github Open an issue"), std::string::npos) << written;
}

// Label HTML is drawn as its sanitised text: scripts, frames, event
// attributes and script URLs never reach the drawing, and labels drawn
// as plain text add no markup to it.
TEST_F(KorvaneIde, HtmlInLabelsIsSanitisedInTheDrawing) {
    // Each label carries a different kind of markup: a script element, a link with an event
    // attribute and a script address, a frame, and an image with both. The link's address uses
    // mixed case and a character reference in the middle of its scheme, so it would not match a
    // plain search for that scheme. The search for alert(2) covers it.
    const std::string text =
        "flowchart TD\n"
        "  A[\"`<b>Bold</b> <script>alert(1)</script>after **md**`\"] --> "
        "B[\"`<a href='JaVa&#1;script:alert(2)' onclick='steal()'>link</a> <iframe src='x'>framed</iframe>kept`\"]\n"
        "  B --> C[\"<img src='javascript:alert(3)' onerror='x()'>plain\"]\n";
    write("html.mmd", text);
    const ProgramRun exported = run({"export", "html.mmd", "--format", "svg", "-o", "out.svg"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    const std::string svg = read("out.svg");
    // Text inside the bold element and the link stays, and so does what follows a removed element.
    // A label dropped as a whole would fail here.
    expect_svg_document(svg, {"Bold", "after", "md", "link", "kept"});
    // The contents of the script and the frame must go with their elements, which is why alert(1)
    // and framed are searched for along with the tags.
    for (const char* unsafe : {"<script", "alert(1)", "alert(2)", "onclick", "steal", "iframe", "framed"})
        EXPECT_EQ(svg.find(unsafe), std::string::npos) << unsafe;

    // The second pass looks at the parsed document, where character references are already
    // resolved and names stand apart from text. It covers elements and attributes that the list of
    // strings above does not name.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(svg.data(), svg.size()));
    for (const pugi::xpath_node& node : document.select_nodes("//*")) {
        const std::string name = node.node().name();
        // A foreignObject is the SVG element that can hold HTML, so labels must be drawn without
        // it.
        EXPECT_TRUE(name != "script" && name != "iframe" && name != "foreignObject") << name;
        for (const pugi::xml_attribute& a : node.node().attributes()) {
            const std::string attribute = a.name();
            // Event attributes share the prefix "on", so one test of the start covers onclick,
            // onerror and the rest.
            EXPECT_NE(attribute.rfind("on", 0), 0u) << attribute;
            EXPECT_EQ(std::string(a.value()).find("javascript:"), std::string::npos) << attribute;
        }
    }
}

TEST_F(KorvaneIde, GraphDumpBesideTheDrawing) {
    write("a.mmd", kFlowchart);
    write("g.mmd", kGantt);
    // The drawing goes to standard output and the dump to a file. If the dump leaked into standard
    // output, the SVG would no longer parse.
    const ProgramRun dumped = run({"export", "a.mmd", "-o", "-", "--dump-graph", "graph.json"});
    EXPECT_EQ(dumped.exit_code, 0) << dumped.err;
    expect_svg_document(dumped.out);
    // Compared as text, so indent, key order and the last line feed are part of what is promised.
    // Nodes are numbered as they first appear: A is 1, B is 2 and C is 3, which makes the edges 1
    // to 2 and 2 to 3. The label of B is Choice alone, without the braces that give its shape.
    EXPECT_EQ(read("graph.json"),
              "{\n  \"edges\": [\n"
              "    {\n      \"dst\": 2,\n      \"label\": \"\",\n      \"role\": \"\",\n      \"src\": 1\n    },\n"
              "    {\n      \"dst\": 3,\n      \"label\": \"yes\",\n      \"role\": \"\",\n      \"src\": 2\n    }\n"
              "  ],\n  \"nodes\": [\n"
              "    {\n      \"id\": 1,\n      \"key\": \"A\",\n      \"label\": \"Start\",\n      \"role\": \"\"\n    },\n"
              "    {\n      \"id\": 2,\n      \"key\": \"B\",\n      \"label\": \"Choice\",\n      \"role\": \"\"\n    },\n"
              "    {\n      \"id\": 3,\n      \"key\": \"C\",\n      \"label\": \"Do it\",\n      \"role\": \"\"\n    }\n"
              "  ]\n}\n");

    // A gantt chart has no graph: the dump fails, the drawing written before it stays.
    const ProgramRun refused = run({"export", "g.mmd", "-o", "g.svg", "--dump-graph", "gg.json"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("error: diagram type not supported by --dump-graph\n"), std::string::npos)
        << refused.err;
    expect_svg_document(read("g.svg"), {"One", "Task A", "Task B"});
    EXPECT_FALSE(exists("gg.json"));
}

TEST_F(KorvaneIde, SceneDumpIdentityFollowsTheEngineNotTheLabels) {
    write("a.mmd", kFlowchart);
    // The same nodes and edges as in kFlowchart, with other words in one node and on one edge.
    write("b.mmd", "flowchart TD\n  A[Begin] --> B{Choice}\n  B -->|no| C[Do it]\n");
    // Exports with the drawing thrown away and returns the layout hash from the scene dump. A
    // SHA-256 written in hex has 64 digits, and these follow the key directly. If the key is
    // missing the result is an empty string. Each call replaces scene.json.
    const auto scene_hash = [&](const std::string& input, std::vector<std::string> extra) {
        std::vector<std::string> args{"export", input, "-o", "/dev/null", "--dump-scene", "scene.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun dumped = run(args);
        EXPECT_EQ(dumped.exit_code, 0) << dumped.err;
        const std::string text = read("scene.json");
        const std::string key = "\"layout_sha256\": \"";
        const std::size_t at = text.find(key);
        return at == std::string::npos ? std::string() : text.substr(at + key.size(), 64);
    };
    const std::string first = scene_hash("a.mmd", {});
    // Two empty strings would be equal, so without this check the comparisons below could pass on
    // dumps that hold no hash.
    ASSERT_EQ(first.size(), 64u);
    EXPECT_NE(read("scene.json").find("\"engine\": \"dagre-self-route\","), std::string::npos)
        << "without --engine a flowchart is laid out with its kind's default engine";
    // A second run on the same input must give the same hash, otherwise the comparisons after it
    // would say nothing about labels or engines.
    EXPECT_EQ(scene_hash("a.mmd", {}), first);
    EXPECT_EQ(scene_hash("b.mmd", {}), first);
    // The graph is the same and only the engine differs, so the hash has to depend on the engine.
    EXPECT_NE(scene_hash("a.mmd", {"--engine", "dagre"}), first);
    EXPECT_NE(scene_hash("a.mmd", {"--engine", "grid-band"}), first);

    write("g.mmd", kGantt);
    const ProgramRun refused = run({"export", "g.mmd", "-o", "-", "--dump-scene", "gantt.json"});
    EXPECT_EQ(refused.exit_code, 1);
    // Unlike the graph dump, which leaves the drawing written before it, this refusal comes before
    // the drawing is written, so standard output is empty.
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("error: diagram type not supported by --dump-scene\n"), std::string::npos);
    EXPECT_FALSE(exists("gantt.json"));
}

// Graphviz lays subgraphs out as clusters inside the process; the memory its
// library keeps from such a run must not fail a sanitizer build at exit.
TEST_F(KorvaneIde, GraphvizExportOfSubgraphsEndsCleanly) {
    // Two clusters with edges inside and between them, and one that leads from the last node back
    // to the first.
    write("s.mmd",
          "flowchart LR\n  subgraph One\n    A[Alpha] --> B[Beta]\n  end\n  subgraph Two\n    C[Gamma] --> D[Delta]\n"
          "  end\n  A --> C\n  B --> D\n  D --> A\n");
    const ProgramRun exported = run({"export", "s.mmd", "--engine", "graphviz", "-o", "s.svg"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    // LeakSanitizer prints this heading when it has matched leaks against a list of suppressions.
    // Its absence shows that the exit was quiet without such help.
    EXPECT_EQ(exported.err.find("Suppressions used"), std::string::npos) << exported.err;
    expect_svg_document(read("s.svg"), {"Alpha", "Beta", "Gamma", "Delta"});
}

// The drawing's node rectangles, by their top-left corners.
std::vector<std::pair<float, float>> rect_corners(const std::string& svg) {
    pugi::xml_document document;
    std::vector<std::pair<float, float>> corners;
    // A drawing that cannot be parsed gives an empty list, which the caller's check of the count
    // turns into a failure.
    if (!document.load_buffer(svg.data(), svg.size())) return corners;
    // local-name leaves out a namespace prefix, so the search works for rect with or without one.
    for (const pugi::xpath_node& rect : document.select_nodes("//*[local-name()='rect']")) {
        corners.emplace_back(rect.node().attribute("x").as_float(), rect.node().attribute("y").as_float());
    }
    // A node's fill and its outline are two rectangles at one place.
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    return corners;
}

// One road for every engine: each routes with its own router, so the
// drawings differ; a canonical YAML document keeps its stored places.
TEST_F(KorvaneIde, EnginesRouteTheirOwnWayAndStoredPlacesStay) {
    // In a layout from left to right B lies between A and C, so the edge from A to C has to find a
    // way past it. That is where the two routers can differ.
    constexpr const char* kAroundB = "flowchart LR\n  A --> B\n  B --> C\n  A --> C\n";
    write("r.mmd", kAroundB);
    std::vector<std::string> drawings;
    for (const char* engine : {"dagre", "dagre-self-route"}) {
        SCOPED_TRACE(engine);
        const ProgramRun exported = run({"export", "r.mmd", "--engine", engine, "-o", "r.svg"});
        ASSERT_EQ(exported.exit_code, 0) << exported.err;
        drawings.push_back(read("r.svg"));
        expect_svg_document(drawings.back(), {"A", "B", "C"});
    }
    // The whole drawings are compared, so any difference is enough. The labels were checked in
    // both above, which rules out that one of them is simply empty.
    EXPECT_NE(drawings[0], drawings[1]);

    // Builds the YAML document in this process and not through the program: the flowchart is
    // loaded into an app state, its nodes are given places by hand, and the result is written out
    // as canonical YAML for the program to read.
    auto source = app::make_app_state();
    source->active_path = (dir_ / "r.mmd").string();
    source->document_text.text = kAroundB;
    app::load_active_document(*source, source->active_path);
    ASSERT_TRUE(source->canonical.document);
    model::View& view = source->canonical.document->mutable_views().front();
    float x = 0.0f;
    for (const model::Element& element : source->canonical.document->elements()) {
        model::NodeLayout& entry = view.layout.nodes[element.id];
        // The places form a row at y 500 with x at 0, 300 and 600. Such a regular row far down the
        // page is unlikely to come from a layout engine by chance.
        entry.x = x;
        entry.y = 500.0f;
        entry.w = 80.0f;
        entry.h = 40.0f;
        // The entry has to say that its position and size are set and that they are stored ones,
        // the state a document with saved places would have.
        entry.has_position = entry.has_size = true;
        entry.origin = model::GeometryOrigin::Stored;
        x += 300.0f;
    }
    const model::CanonicalWriteResult yaml = model::write_canonical_yaml(*source->canonical.document);
    ASSERT_TRUE(yaml.ok) << yaml.message;
    write("r.yaml", yaml.text);
    const ProgramRun exported = run({"export", "r.yaml", "-o", "y.svg"});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    // The stored places, moved as one by the drawing's margin.
    const std::vector<std::pair<float, float>> nodes = rect_corners(read("y.svg"));
    // Three nodes give three corners once the doubled rectangles are merged. The corners are
    // sorted by x, so the order here is from left to right.
    ASSERT_EQ(nodes.size(), 3u) << read("y.svg");
    EXPECT_EQ(nodes[0].second, nodes[2].second);
    // Distances are compared and not places, because the margin moves all nodes alike: 300 minus 0
    // and 600 minus 300 are unchanged by it.
    EXPECT_FLOAT_EQ(nodes[1].first - nodes[0].first, 300.0f);
    EXPECT_FLOAT_EQ(nodes[2].first - nodes[1].first, 300.0f);
}

// Every edge of the drawing ends in an arrowhead, a polygon of its own.
std::size_t arrowheads(const std::string& svg) {
    pugi::xml_document document;
    // A drawing that cannot be parsed counts as 0, which fails the caller's comparison.
    if (!document.load_buffer(svg.data(), svg.size())) return 0;
    // Counts polygons whatever they belong to. A document whose node shapes are drawn as polygons
    // would give more than its number of edges, so the caller keeps to plain boxes.
    return document.select_nodes("//*[local-name()='polygon']").size();
}

// Edges that name a subgraph are drawn to its frame, whatever the engine; the
// ELK kind starts the bundled layout server.
TEST_F(KorvaneIde, EdgesToSubgraphsAreDrawnByEveryEngine) {
    // Five edges in all: X to TOP, TOP to Y, A to B, TOP to two, and outside to two. Four of them
    // have a subgraph at one end or at both. X --> TOP also names the subgraph before it is
    // declared.
    write("s.mmd",
          "flowchart TB\n  X --> TOP --> Y\n  subgraph TOP\n    A --> B\n  end\n  subgraph two\n    C\n  end\n"
          "  TOP --> two\n  outside --> two\n");
    for (const char* engine : {"dagre", "dagre-self-route", "grid-band", "activity-tile", "graphviz", "elk-layered"}) {
        SCOPED_TRACE(engine);
        // The last argument takes the place of kNoElk, so the ELK run is not sent to an address
        // where nothing answers. The option that allows a network layout is passed to every
        // engine, which keeps the runs alike.
        const ProgramRun exported = run({"export", "s.mmd", "--engine", engine, "--allow-network-layout", "-o", "s.svg"},
                                        {}, {"ELK_SERVER_URL"});
        ASSERT_EQ(exported.exit_code, 0) << exported.err;
        const std::string svg = read("s.svg");
        expect_svg_document(svg, {"X", "TOP", "Y", "two", "outside"});
        // One arrowhead for each of the five edges. An engine that dropped the edges to subgraphs
        // would be left with just the one from A to B.
        EXPECT_EQ(arrowheads(svg), 5u);
    }
}

// The front matter's title is drawn above the diagram, which grows to hold it.
TEST_F(KorvaneIde, TheTitleIsDrawnAboveTheDiagram) {
    // Both documents share this body and differ only in the front matter, so a difference in size
    // can only come from the title.
    const std::string body = "flowchart LR\n  Cart --> Pay --> Done\n";
    write("plain.mmd", body);
    write("titled.mmd", "---\ntitle: Checkout\n---\n" + body);
    ASSERT_EQ(run({"export", "plain.mmd", "-o", "plain.svg"}).exit_code, 0);
    const ProgramRun titled = run({"export", "titled.mmd", "-o", "titled.svg"});
    ASSERT_EQ(titled.exit_code, 0) << titled.err;
    expect_svg_document(read("titled.svg"), {"Checkout", "Cart", "Done"});
    pugi::xml_document plain_doc;
    pugi::xml_document titled_doc;
    ASSERT_TRUE(plain_doc.load_string(read("plain.svg").c_str()));
    ASSERT_TRUE(titled_doc.load_string(read("titled.svg").c_str()));
    const double plain_height = plain_doc.document_element().attribute("height").as_double();
    const double titled_height = titled_doc.document_element().attribute("height").as_double();
    EXPECT_GT(titled_height, plain_height + 24.0);  // the title's line and its gap
    // The title is narrower than the row of three nodes, so it adds height but no width.
    EXPECT_EQ(titled_doc.document_element().attribute("width").as_double(),
              plain_doc.document_element().attribute("width").as_double());
    // The title's text lies inside the drawing, above the nodes.
    const pugi::xpath_node title = titled_doc.select_node("//*[local-name()='text'][contains(., 'Checkout')]");
    // An empty result has no node to read from, so the test stops here and not with a misleading y
    // of 0.
    ASSERT_TRUE(title);
    const pugi::xpath_node cart = titled_doc.select_node("//*[local-name()='text'][contains(., 'Cart')]");
    ASSERT_TRUE(cart);
    EXPECT_GT(title.node().attribute("y").as_double(), 0.0);
    // In SVG y grows downwards, so the smaller value is the higher place.
    EXPECT_LT(title.node().attribute("y").as_double(), cart.node().attribute("y").as_double());
}

// A 4 x 2 opaque red PNG.
std::string red_png() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xF0, 0xCA, 0xEA, 0x34, 0x00, 0x00, 0x00,
        0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x47, 0x0C, 0xC8, 0x1C, 0x00, 0x6F,
        0xAA, 0x07, 0xF9, 0x68, 0xDD, 0xAF, 0xA7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60,
        0x82};
    // The length is passed along because the data contains zero bytes, at which a string built
    // from the pointer alone would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(KorvaneIde, NodeImagesAreEmbeddedInTheirProportions) {
    write("doc/pic.png", red_png());
    // A good image one level above the document's folder, with no project around it. Since it
    // exists and can be decoded, it can only be left out because of where it lies.
    write("outside.png", red_png());
    write("doc/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"30\">"
                     "<circle cx=\"15\" cy=\"15\" r=\"14\" fill=\"green\"/></svg>");
    // Starts like a PNG but holds plain text after that, so it passes for one by its first bytes
    // and fails when it is decoded.
    write("doc/broken.png", "\x89PNG\r\n\x1a\nnot really");
    write("doc/img.mmd", "flowchart LR\n  A@{ img: \"pic.png\", label: \"Red\", w: 80, h: 80 }\n"
                     "  B@{ img: \"dot.svg\", label: \"Green\", w: 60, h: 60 }\n"
                     "  C@{ img: \"broken.png\", label: \"Broken\" }\n"
                     "  D@{ img: \"../outside.png\", label: \"Outside\" }\n"
                     "  E@{ img: \"http://127.0.0.1:9/web.png\", label: \"Web\" }\n  A --> B --> C --> D --> E\n");
    // Rasterising the SVG image starts fontconfig, whose start-up allocations stay.
    std::vector<std::string> env = kNoElk;
    env.push_back("LSAN_OPTIONS=suppressions=" +
                  (fs::path(KORVANE_TEST_DATA) / "../../../cmake/lsan-gui.supp").lexically_normal().string());
    const ProgramRun exported = run({"export", "doc/img.mmd", "-o", "img.svg"}, {}, env);
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((dir_ / "img.svg").c_str()));
    std::vector<std::pair<std::string, std::string>> images;  // href start, width x height
    for (const pugi::xpath_node& node : document.select_nodes("//*[local-name()='image']")) {
        const pugi::xml_node image = node.node();
        // An image may carry its address under either name, so the prefixed one is taken if
        // present and the plain one if not.
        const std::string href = image.attribute("xlink:href") ? image.attribute("xlink:href").value()
                                                               : image.attribute("href").value();
        // Keeps 22 characters, exactly the length of "data:image/png;base64,". The picture's data
        // is left out of the comparison, and the web link is cut just before its extension.
        images.emplace_back(href.substr(0, 22), std::string(image.attribute("width").value()) + "x" +
                                                    image.attribute("height").value());
    }
    // The PNG kept as it is at 2:1, the SVG as a PNG at 1:1, the web image
    // left as a link; the broken and the outside images are not drawn.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].first, "data:image/png;base64,");
    // Splits a size at the x and divides: "80x40" gives 80 / 40 = 2. The proportion is checked and
    // not the size, which may depend on the room the label takes.
    const auto ratio = [](const std::string& size) {
        return std::stof(size.substr(0, size.find('x'))) / std::stof(size.substr(size.find('x') + 1));
    };
    EXPECT_FLOAT_EQ(ratio(images[0].second), 2.0f) << images[0].second;
    EXPECT_EQ(images[1].first, "data:image/png;base64,");
    EXPECT_FLOAT_EQ(ratio(images[1].second), 1.0f) << images[1].second;
    EXPECT_EQ(images[2].first, "http://127.0.0.1:9/web");
    // Each image left out is a warning at its line, which --strict counts.
    EXPECT_NE(exported.err.find("doc/img.mmd:4: warning: image \"broken.png\" cannot be decoded"), std::string::npos)
        << exported.err;
    EXPECT_NE(exported.err.find("doc/img.mmd:5: warning: image \"../outside.png\" is outside the project and the "
                                "document's folder; it is not drawn [include]"),
              std::string::npos)
        << exported.err;
    // Writes to a new name, so the file found afterwards is from this run. Images left out count
    // for --strict, but the drawing is still written.
    const ProgramRun strict = run({"export", "doc/img.mmd", "-o", "strict.svg", "--strict"}, {}, env);
    EXPECT_EQ(strict.exit_code, 2) << strict.err;
    EXPECT_TRUE(exists("strict.svg"));

    // Asked to embed web images, one that cannot be read fails the export.
    const ProgramRun embedding = run({"export", "doc/img.mmd", "-o", "web.svg", "--embed-remote-images"}, {}, env);
    EXPECT_EQ(embedding.exit_code, 1);
    EXPECT_TRUE(embedding.err.starts_with("error: Cannot embed http://127.0.0.1:9/web.png: ")) << embedding.err;
    EXPECT_FALSE(exists("web.svg"));
}

TEST_F(KorvaneIde, WebImagesAreFetchedOnceAndEmbeddedWhenAsked) {
    httplib::Server server;
    // Counted on a thread of the server and read on the test's thread, hence atomic.
    std::atomic<int> hits{0};
    server.Get("/red.png", [&hits](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(red_png(), "image/png");
    });
    // The system picks a free port, so tests running side by side do not collide. Binding before
    // the thread starts gives the number that the document's address needs.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/red.png";
    // Two nodes name exactly the same address, which is what makes a single fetch possible.
    write("web.mmd", "flowchart LR\n  A@{ img: \"" + url + "\", label: \"One\" }\n  B@{ img: \"" + url +
                         "\", label: \"Two\" }\n  A --> B\n");
    const ProgramRun exported = run({"export", "web.mmd", "-o", "-", "--embed-remote-images"});
    // The server is stopped and its thread joined before the first ASSERT. An ASSERT that fails
    // returns from the test, and destroying a thread that is still joinable would end the whole
    // process.
    server.stop();
    serving.join();
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    // One request for two images: the fetched picture is used again for the second node.
    EXPECT_EQ(hits, 1);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(exported.out.c_str()));
    const pugi::xpath_node_set images = document.select_nodes("//*[local-name()='image']");
    // Both nodes must still have an image, so the single fetch is not the result of one being left
    // out.
    ASSERT_EQ(images.size(), 2u);
    for (const pugi::xpath_node& image : images) {
        EXPECT_TRUE(std::string(image.node().attribute("xlink:href").value()).starts_with("data:image/png;base64,"));
    }
}

TEST_F(KorvaneIde, ProjectThatCannotOpenIsAWarning) {
    // Not valid YAML, so the project around the document is found but cannot be opened.
    write("proj/.korvane/project.yaml", "\x01\x02: [unclosed\n");
    write("proj/docs/a.mmd", kFlowchart);
    const ProgramRun exported = run({"export", "proj/docs/a.mmd", "-o", "out.svg"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    // The warning names the project's folder by its full path. The reason after the colon comes
    // from the reader and is left open.
    EXPECT_NE(exported.err.find("warning: project " + (dir_ / "proj").string() + " not opened: "),
              std::string::npos)
        << exported.err;
    // The document is drawn as if there were no project, so a damaged project file does not keep
    // its diagrams from being exported.
    expect_svg_document(read("out.svg"));
}

TEST_F(KorvaneIde, LeavesNoLayoutServerLauncherRunning) {
    // Orphans of the program become this process's children, so any left is seen here.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    write("a.mmd", kFlowchart);
    // Passes its own list in place of kNoElk, so the program is not pointed at an outside server
    // and the bundled one remains an option for it.
    const ProgramRun exported = run({"export", "a.mmd", "-o", "out.svg"}, {}, {"ELK_SERVER_URL"});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    bool children_left = true;
    // Gives processes that are just ending up to 200 rounds of 10 ms, about two seconds, before
    // they count as left behind.
    for (int i = 0; i < 200 && children_left; ++i) {
        // Collects every child that has already ended. The loop stops at 0, when the children that
        // remain are still running, or at -1, when there are none.
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        // Asks once more to tell these two apart: -1 means that no child is left. If this call
        // itself collects one that ended in between, the answer is still yes and the next round
        // looks again.
        children_left = ::waitpid(-1, nullptr, WNOHANG) != -1;
        if (children_left) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(children_left);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
