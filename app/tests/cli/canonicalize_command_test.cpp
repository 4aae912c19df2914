// canonicalize as a user runs it, on small files in a fresh folder.

#include <fstream>
#include <sstream>

#include "app/cli/canonicalize_command.hpp"
#include "app/cli/export_report.hpp"
#include "tests/cli/program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using app::testing::ProgramRun;

// Runs the program's canonicalize command on small diagram files in a temporary folder and looks
// at exit code, error text and the bytes left on disk. The usual path is to write a loose text,
// rewrite it, read the result back, run again expecting silence and the same bytes, and then let
// --check confirm it. The tests expect exit code 0 for a rewritten or already canonical file, 1
// for a refused or unreadable one and 2 when --check finds a file that is not canonical. The last
// group but one skips the program and calls the report formatter directly.
constexpr const char* kLoose = "flowchart TD\nA-->B\n   B --> C[Hi]\n";

// Gives each test its own folder. The helpers take bare file names relative to dir_, and run()
// hands the same folder to the program, so a name passed to write() is also the name that appears
// in the arguments and in the expected messages.
class Canonicalize : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and the process id are both part of the folder name, so tests running side
        // by side in separate processes do not share files. RefusalsAndErrors in process 4242 gets
        // korvane-canon-RefusalsAndErrors-4242.
        dir_ = fs::temp_directory_path() /
               ("korvane-canon-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(::getpid()));
        // A process id can come round again after a run that was cut short. Clearing first keeps
        // old files out of the directory listings that files() returns.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // GoogleTest calls this after a failed ASSERT in the test body too, so a failing test also
    // removes its folder.
    void TearDown() override { fs::remove_all(dir_); }
    // Binary mode keeps the newlines as given, which the byte comparisons rely on. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before the next
    // run starts. An existing file is truncated, which lets loops use one name again.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
    // A file that cannot be opened reads as an empty string, so a missing result shows up as a
    // failed comparison and not as an exception.
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every run gets the same loopback ELK_SERVER_URL, so the outcome does not hang on a server
    // configured on the machine that runs the tests.
    ProgramRun run(const std::vector<std::string>& args) {
        return app::testing::run_program(args, dir_.string(), {}, {"ELK_SERVER_URL=http://127.0.0.1:9"});
    }
    // Directory iteration has no set order, so the names are sorted before they are compared with
    // a literal list. Tests use this to show that a command leaves no extra file behind.
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Set in SetUp under the system's temporary directory; the helpers need it filled before they
    // are called.
    fs::path dir_;
};

// Follows one file through its states: loose, reported by --check, rewritten, then stable. The
// order matters, because the first check must see the loose text and the last loop must see the
// canonical one.
TEST_F(Canonicalize, CheckThenRewriteThenCheckAgain) {
    write("a.mmd", kLoose);
    // The flag stands after the file name here and before it in the loop below, so both positions
    // are covered.
    const ProgramRun check = run({"canonicalize", "a.mmd", "--check"});
    EXPECT_EQ(check.exit_code, 2);
    EXPECT_EQ(check.err, "a.mmd: not canonical\n");
    // A check only reports; the loose bytes must still be there, or the rewrite below would have
    // nothing to do.
    EXPECT_EQ(read("a.mmd"), kLoose);

    const ProgramRun rewrite = run({"canonicalize", "a.mmd"});
    EXPECT_EQ(rewrite.exit_code, 0);
    // Standard output stays empty even when a file is rewritten; the message goes to the error
    // stream.
    EXPECT_EQ(rewrite.out, "");
    EXPECT_EQ(rewrite.err, "a.mmd: rewritten\n");
    const std::string canonical = read("a.mmd");
    // The exact layout is not pinned here. It is enough that the text changed, and the loop below
    // shows that the changed text is a fixed point.
    EXPECT_NE(canonical, kLoose);
    // No temporary or backup file may stay beside the rewritten one.
    EXPECT_EQ(files(), std::vector<std::string>{"a.mmd"});

    // On canonical text a plain run and a check must behave alike: exit code 0, no message, bytes
    // unchanged. A rewrite that altered its own output would fail in the first round.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"canonicalize", "a.mmd"}, {"canonicalize", "--check", "a.mmd"}}) {
        const ProgramRun again = run(args);
        EXPECT_EQ(again.exit_code, 0);
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(read("a.mmd"), canonical);
    }
}

TEST_F(Canonicalize, SequenceKeepsCommentsAndOrder) {
    // Indentation is uneven on purpose, and comments stand both before a declaration and before a
    // block, the places where a rewrite could lose or move them.
    const std::string loose =
        "sequenceDiagram\n"
        "%% who talks\n"
        "actor U as User\n"
        "  participant S as Shop\n"
        "U->>+S: order\n"
        "%% the answer\n"
        "alt in stock\n"
        "S-->>U: ok\n"
        "else\n"
        "S--xU: sorry\n"
        "end\n"
        "Note over U,S: done\n"
        "deactivate S\n";
    write("s.mmd", loose);
    const ProgramRun rewrite = run({"canonicalize", "s.mmd"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    const std::string canonical = read("s.mmd");
    // The position moves forward with each match, and the next search starts there. A line that
    // survived but moved above its predecessor is therefore not found, so this checks order as
    // well as presence.
    std::size_t at = 0;
    for (const char* line : {"%% who talks", "actor U as User", "participant S as Shop", "U->>+S: order",
                             "%% the answer", "alt in stock", "S-->>U: ok", "else", "S--xU: sorry", "end",
                             "Note over U,S: done", "deactivate S"}) {
        const std::size_t found = canonical.find(line, at);
        // Fatal, because a search that starts from npos finds nothing, and every later line would
        // fail for the same reason.
        ASSERT_NE(found, std::string::npos) << line << "\n" << canonical;
        at = found;
    }
    // The second rewrite must find nothing to do: no message, and the same bytes as after the
    // first.
    const ProgramRun again = run({"canonicalize", "s.mmd"});
    EXPECT_EQ(again.exit_code, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(read("s.mmd"), canonical);
    EXPECT_EQ(run({"canonicalize", "--check", "s.mmd"}).exit_code, 0);
}

// A participant line with nothing but the id reads like a first mention; the
// rewrite still keeps the user's declarations.
TEST_F(Canonicalize, SequenceKeepsBareParticipantLines) {
    // C stays a first mention.
    const std::string text =
        "sequenceDiagram\n"
        "    participant A\n"
        "    participant B\n"
        "    A->>B: hi\n"
        "    B->>C: on\n";
    write("s.mmd", text);
    const ProgramRun rewrite = run({"canonicalize", "s.mmd"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    const std::string canonical = read("s.mmd");
    // The input already has the canonical layout, so the rewrite must give back the same bytes. An
    // added participant line for C, or a dropped one for A or B, would break the equality.
    EXPECT_EQ(canonical, text);
    EXPECT_EQ(run({"canonicalize", "--check", "s.mmd"}).exit_code, 0);

    // A stays a first mention, after B.
    write("t.mmd", "sequenceDiagram\nparticipant B\nA->>B: hi\n");
    EXPECT_EQ(run({"canonicalize", "t.mmd"}).exit_code, 0);
    // Only the indentation changes. B is declared and A is not, and writing a line for A as well
    // would turn a first mention into a declaration.
    EXPECT_EQ(read("t.mmd"), "sequenceDiagram\n    participant B\n    A->>B: hi\n");
}

// Statements and comments above the participant lines stay above them.
TEST_F(Canonicalize, SequenceKeepsStatementsAboveDeclarations) {
    // Both texts are already canonical. The first has a comment and autonumber above the
    // participants; the second puts a comment and a note between two declarations, so gathering
    // the declarations at the top would change it.
    const std::string texts[] = {
        "sequenceDiagram\n"
        "    %% numbering first\n"
        "    autonumber\n"
        "    participant B\n"
        "    participant A\n"
        "    A->>B: hi\n",
        "sequenceDiagram\n"
        "    autonumber\n"
        "    participant B as Bob\n"
        "    %% then a note\n"
        "    Note over B: first\n"
        "    actor A\n"
        "    A->>B: hi\n",
    };
    for (const std::string& text : texts) {
        write("s.mmd", text);
        const ProgramRun rewrite = run({"canonicalize", "s.mmd"});
        EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
        EXPECT_EQ(read("s.mmd"), text);
        EXPECT_EQ(run({"canonicalize", "--check", "s.mmd"}).exit_code, 0) << text;
    }
}

// The sequence samples a user starts from: a rewrite keeps every comment and
// every statement in its order, and a second rewrite changes nothing.
TEST_F(Canonicalize, SequenceSamplesKeepCommentsAndOrder) {
    // The samples are reached from the test data folder by going up three levels. They are copied
    // into the temporary folder before the run, so the originals are not rewritten.
    const fs::path examples = fs::path(KORVANE_TEST_DATA) / ".." / ".." / ".." / "examples";
    for (const char* name : {"login-sequence.mmd", "order-sequence.mmd"}) {
        SCOPED_TRACE(name);
        std::ifstream in(examples / name, std::ios::binary);
        const std::string sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A sample that cannot be opened reads as empty, and the line loop below would then pass
        // without having compared anything.
        ASSERT_FALSE(sample.empty());
        write(name, sample);
        const ProgramRun rewrite = run({"canonicalize", name});
        EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
        // The error text is not empty after a rewrite, since it names the rewritten file, so the
        // test looks for the word warning and not for silence.
        EXPECT_EQ(rewrite.err.find("warning"), std::string::npos) << rewrite.err;
        const std::string canonical = read(name);
        // Every line keeps its words and its place; the title and box colours
        // are only spelled otherwise.
        std::size_t at = 0;
        std::istringstream lines(sample);
        for (std::string line; std::getline(lines, line);) {
            // Leading spaces are cut because the rewrite sets its own indentation; what remains is
            // looked up as a piece of the canonical text. Lines that are empty or hold only spaces
            // are skipped, since blank lines may come and go.
            const std::size_t start = line.find_first_not_of(' ');
            if (start == std::string::npos) continue;
            line.erase(0, start);
            if (line.starts_with("title ") || line.starts_with("box ")) continue;
            const std::size_t found = canonical.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << "\n" << canonical;
            // Moves past the whole match, so a line that occurs twice in the sample must be found
            // at two places. With two equal messages, the second search starts after the first
            // one's last character.
            at = found + line.size();
        }
        const ProgramRun again = run({"canonicalize", name});
        EXPECT_EQ(again.exit_code, 0);
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(read(name), canonical);
        EXPECT_EQ(run({"canonicalize", "--check", name}).exit_code, 0);
    }
}

TEST_F(Canonicalize, StateKeepsCommentsAndOrder) {
    const std::string loose =
        "stateDiagram-v2\n"
        "%% where it starts\n"
        "[*] --> Idle\n"
        "  state Busy {\n"
        "  %% inside\n"
        "  [*] --> Working\n"
        "  --\n"
        "  [*] --> Waiting\n"
        "  }\n"
        "Idle --> Busy : go\n"
        "%% a note\n"
        "note right of Idle : rests\n";
    // The loose text mixes indentation inside a composite state with two regions, and puts
    // comments outside it, inside it and before the note.
    write("m.mmd", loose);
    const ProgramRun rewrite = run({"canonicalize", "m.mmd"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    const std::string canonical = read("m.mmd");
    std::size_t at = 0;
    // The list runs up to the closing brace of Busy. What follows the composite is checked
    // separately below, because the transition and the note need not keep their order to each
    // other.
    for (const char* line : {"%% where it starts", "[*] --> Idle", "state Busy {",
                             "%% inside", "[*] --> Working",
                             "--", "[*] --> Waiting", "}"}) {
        const std::size_t found = canonical.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << canonical;
        at = found;
    }
    // A note keeps its comment; its place among transitions is the planner's.
    EXPECT_NE(canonical.find("}\n", at), std::string::npos);
    // The position still points at the closing brace, so the transition must stand after the
    // composite, at the outer indentation of four spaces.
    EXPECT_NE(canonical.find("    Idle --> Busy : go\n", at), std::string::npos) << canonical;
    // Comment and note are searched as one string, so nothing may come between them, wherever the
    // pair is placed.
    EXPECT_NE(canonical.find("    %% a note\n    note right of Idle : rests\n", at), std::string::npos) << canonical;
    const ProgramRun again = run({"canonicalize", "m.mmd"});
    EXPECT_EQ(again.exit_code, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(read("m.mmd"), canonical);
    EXPECT_EQ(run({"canonicalize", "--check", "m.mmd"}).exit_code, 0);
}

// State files a rewrite used to refuse: a note among transitions, class,
// style and click lines with no blank line before them, regions with
// comments inside. Each keeps its lines in order (indentation and the blank
// lines between parts are the canonical form's), a second run changes
// nothing and the check passes.
TEST_F(Canonicalize, StateShapesKeepTheirLinesInOrder) {
    // The name only labels a failure through SCOPED_TRACE; every case is written to the same file
    // name.
    struct Case {
        const char* name;
        const char* text;
    };
    // The texts carry no indentation, which lets the loop below look up each line as it stands
    // inside the indented canonical text.
    const Case cases[] = {
        {"note_after_transition",
         "stateDiagram-v2\n%% closed first\n[*] --> Closed\n%% it opens\nClosed --> Open : open\n"
         "note right of Open : swings\n%% and closes\nOpen --> Closed : close\n"},
        {"notes_on_one_state_twice",
         "stateDiagram-v2\n[*] --> Closed\nnote right of Closed : first\nClosed --> Open : open\n"
         "note right of Closed : again\nOpen --> Closed : close\n"},
        {"styles_right_after_lines",
         "stateDiagram-v2\n[*] --> A\nA --> B\nclassDef hot fill:#ff0000\nclass A hot\nstyle B fill:#00ff00\n"
         "click A \"https://example.test\" \"tip\"\n"},
        {"note_outside_the_composite_of_its_state",
         "stateDiagram-v2\nstate S {\na --> b\n}\nS --> T\n%% about a\nnote right of a : outside\n"},
        {"regions_with_comments",
         "stateDiagram-v2\nstate Busy {\n%% left side\n[*] --> Working\nWorking --> Done\n"
         "note right of Working : busy\n--\n%% right side\n[*] --> Waiting\n%% before the end\n}\n"
         "Idle --> Busy : go\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("s.mmd", c.text);
        const ProgramRun rewrite = run({"canonicalize", "s.mmd"});
        EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
        const std::string canonical = read("s.mmd");
        std::size_t at = 0;
        std::istringstream lines(c.text);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t found = canonical.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << "\n" << canonical;
            // Going past each match makes a lost line show. If the region separator were dropped
            // in regions_with_comments, its two dashes would match inside the arrow of the Waiting
            // transition, and the comment before that transition would no longer be found after
            // it.
            at = found + line.size();
        }
        const ProgramRun again = run({"canonicalize", "s.mmd"});
        EXPECT_EQ(again.exit_code, 0);
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(read("s.mmd"), canonical);
        EXPECT_EQ(run({"canonicalize", "--check", "s.mmd"}).exit_code, 0);
    }
}

// A note on an earlier state read after a transition that names no new
// state is rewritten beside the notes before it; the rewrite is accepted and
// every comment stays with its statement.
TEST_F(Canonicalize, StateNoteAfterATransitionKeepsItsComment) {
    write("s.mmd",
          "stateDiagram-v2\n[*] --> Closed\nClosed --> Open : open\nnote right of Open : swings\n%% closing\n"
          "Open --> Closed : close\n%% shut\nnote left of Closed : shut\nClosed --> [*]\n");
    const ProgramRun rewrite = run({"canonicalize", "s.mmd"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    const std::string canonical = read("s.mmd");
    // Each comment is searched together with the statement below it, so a note that is moved has
    // to take its comment along and leave the other comment with its transition.
    EXPECT_NE(canonical.find("    %% closing\n    Open --> Closed : close\n"), std::string::npos) << canonical;
    EXPECT_NE(canonical.find("    %% shut\n    note left of Closed : shut\n"), std::string::npos) << canonical;
    // The transitions that leave Closed keep their order. Where the second note lands between them
    // is not pinned.
    EXPECT_LT(canonical.find("Closed --> Open"), canonical.find("Closed --> [*]"));
    // The moved note must settle at once; a second run that moved it again would print the
    // rewritten message.
    EXPECT_EQ(run({"canonicalize", "s.mmd"}).err, "");
    EXPECT_EQ(read("s.mmd"), canonical);
    EXPECT_EQ(run({"canonicalize", "--check", "s.mmd"}).exit_code, 0);
}

// Front matter out of order, oddly indented, commented and quoted, with an
// init directive after it: one rewrite settles it, and the title and the
// directive's setting come through whole.
TEST_F(Canonicalize, MessyFrontMatterSettlesInOneRewrite) {
    // In a single-quoted YAML string two quotes stand for one, so the title reads Team: "Bob's"
    // view, with a colon and double quotes inside. It needs its quoting, because a bare colon
    // followed by a space would end a key. The text also starts with a blank line before the front
    // matter and gives zeta twice.
    const std::string messy =
        "\n---\n"
        "# chart settings\n"
        "zeta: 'it''s'\n"
        "config:\n"
        "    theme: dark   # colours\n"
        "    flowchart:\n"
        "         curve: basis\n"
        "displayMode: compact\n"
        "title: 'Team: \"Bob''s\" view'\n"
        "zeta: \"later\"\n"
        "---\n"
        "%%{init: {'themeVariables': {'primaryColor': '#fff'}}}%%\n"
        "flowchart TD\n"
        "  A --> B\n";
    write("f.mmd", messy);
    const ProgramRun rewrite = run({"canonicalize", "f.mmd"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    // Compares the whole error text, so a warning about something lost in the front matter would
    // fail here as well.
    EXPECT_EQ(rewrite.err, "f.mmd: rewritten\n");
    const std::string canonical = read("f.mmd");
    // The title must come back with the same quoting, doubled quote included.
    EXPECT_NE(canonical.find("title: 'Team: \"Bob''s\" view'\n"), std::string::npos) << canonical;
    // Only the colour value is looked for, so the test does not fix where or in which spelling the
    // directive's setting is written.
    EXPECT_NE(canonical.find("#fff"), std::string::npos) << canonical;
    // The nested setting is searched without its indentation, which the rewrite may change from
    // the uneven input.
    EXPECT_NE(canonical.find("curve: basis"), std::string::npos) << canonical;
    EXPECT_NE(canonical.find("# colours"), std::string::npos) << canonical;
    EXPECT_NE(canonical.find("displayMode: compact"), std::string::npos) << canonical;
    EXPECT_NE(canonical.find("A --> B"), std::string::npos) << canonical;

    const ProgramRun again = run({"canonicalize", "f.mmd"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(read("f.mmd"), canonical);
    EXPECT_EQ(run({"canonicalize", "--check", "f.mmd"}).exit_code, 0);
}

TEST_F(Canonicalize, RefusalsAndErrors) {
    write("notes.txt", "hello\n");
    // The file can be read but is not of a kind the command handles. That ends in exit code 1 with
    // the tag refused, and the file keeps its bytes.
    const ProgramRun refused = run({"canonicalize", "notes.txt"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "notes.txt: error: expected a native diagram, Mermaid, PlantUML or Markdown file [refused]\n");
    EXPECT_EQ(read("notes.txt"), "hello\n");

    const ProgramRun missing = run({"canonicalize", "nope.mmd"});
    EXPECT_EQ(missing.exit_code, 1);
    // A file that cannot be read also gives exit code 1, but with the tag input and the operating
    // system's own reason in the message.
    EXPECT_EQ(missing.err, "nope.mmd: error: cannot be read: No such file or directory [input]\n");
    // The failed run must not have created the missing file; only the text written at the start is
    // there.
    EXPECT_EQ(files(), std::vector<std::string>{"notes.txt"});
}

// Mermaid C4 files are rewritten with their comments and order, and the
// canonical text passes the check unchanged.
TEST_F(Canonicalize, C4DiagramsKeepCommentsAndOrder) {
    // Loose in several ways at once: two spaces per level, no blank lines between the parts, and
    // two trailing spaces after the first Rel.
    write("shop.mmd",
          "C4Container\n"
          "  title Shop\n"
          "  %% people first\n"
          "  Person(user, \"User\")\n"
          "  System_Boundary(b, \"Shop\") {\n"
          "    %% the store\n"
          "    ContainerDb(db, \"DB\", \"SQL\")\n"
          "    Container(api, \"API\", \"Go\")\n"
          "  }\n"
          "  Rel(user, api, \"Uses\")  \n"
          "  %% reads\n"
          "  Rel(api, db, \"Reads\")\n"
          "  UpdateElementStyle(api, $bgColor=\"#fff\")\n");
    const ProgramRun check = run({"canonicalize", "--check", "shop.mmd"});
    // The check has to come before the rewrite, since it proves that the text was not canonical to
    // begin with.
    EXPECT_EQ(check.exit_code, 2) << check.err;
    const ProgramRun rewrite = run({"canonicalize", "shop.mmd"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    EXPECT_EQ(rewrite.err, "shop.mmd: rewritten\n");
    const std::string canonical = read("shop.mmd");
    // Pins the whole canonical form: four spaces per level, a blank line after the title and
    // before the style update, no trailing spaces, and each comment directly above its statement.
    EXPECT_EQ(canonical,
              "C4Container\n"
              "    title Shop\n"
              "\n"
              "    %% people first\n"
              "    Person(user, \"User\")\n"
              "    System_Boundary(b, \"Shop\") {\n"
              "        %% the store\n"
              "        ContainerDb(db, \"DB\", \"SQL\")\n"
              "        Container(api, \"API\", \"Go\")\n"
              "    }\n"
              "    Rel(user, api, \"Uses\")\n"
              "    %% reads\n"
              "    Rel(api, db, \"Reads\")\n"
              "\n"
              "    UpdateElementStyle(api, $bgColor=\"#fff\")\n");
    // The text just written must satisfy the command's own check.
    const ProgramRun again = run({"canonicalize", "--check", "shop.mmd"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(read("shop.mmd"), canonical);
}

// C4-PlantUML files too: comments, order and the user's arrow spelling stay.
TEST_F(Canonicalize, C4PlantUmlDiagramsKeepCommentsAndOrder) {
    write("shop.puml",
          "@startuml\n"
          "!include <C4/C4_Container>\n"
          "' the shop\n"
          "title Shop\n"
          "Person(u, \"User\")\n"
          "System_Boundary(b, \"Shop\") {\n"
          "  ' the store\n"
          "  ContainerDb(db, \"DB\", \"SQL\")\n"
          "  Container(api, \"API\", \"Go\")\n"
          "}\n"
          "Rel(u, api, \"Uses\")\n"
          "' reads\n"
          "api --> db : reads\n"
          "Lay_R(u, b)\n"
          "@enduml\n");
    const ProgramRun check = run({"canonicalize", "--check", "shop.puml"});
    EXPECT_EQ(check.exit_code, 2) << check.err;
    const ProgramRun rewrite = run({"canonicalize", "shop.puml"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    const std::string canonical = read("shop.puml");
    // Gives the first position of a line in the canonical text, or npos when it is absent. It
    // holds the text by reference, so it must not outlive it.
    auto at = [&](std::string_view line) { return canonical.find(line); };
    // This loop tests presence only; order follows below. The store comment is searched with four
    // spaces although it was written with two, and the plain arrow must not have been turned into
    // a Rel call.
    for (std::string_view line : {"' the shop\n", "    ' the store\n", "' reads\n", "api --> db : reads\n",
                                  "Lay_R(u, b)\n", "!include <C4/C4_Container>\n"}) {
        EXPECT_NE(at(line), std::string::npos) << line << "\n" << canonical;
    }
    // Three pairs stand for the order: person before boundary, the two containers as written, and
    // the comment before its link.
    EXPECT_LT(at("Person(u"), at("System_Boundary(b"));
    EXPECT_LT(at("ContainerDb(db"), at("Container(api"));
    EXPECT_LT(at("' reads"), at("api --> db"));
    const ProgramRun again = run({"canonicalize", "--check", "shop.puml"});
    EXPECT_EQ(again.exit_code, 0) << again.err << canonical;
    EXPECT_EQ(read("shop.puml"), canonical);
}

// A link to a package ends at the package: the text reads, is rewritten with
// the group named bare at the link end and the comments before its links,
// and the rewrite is canonical.
TEST_F(Canonicalize, ComponentLinksToAPackageKeepTheirEndsAndComments) {
    // The first text links into and out of a package declared beforehand. In the second, P is
    // declared as a component and linked before a package of the same name appears.
    for (const char* text : {"@startuml\npackage P {\n  [A]\n}\n' into P\n[C] --> P\n\n' out of P\nP --> [B]\n@enduml\n",
                             "@startuml\ncomponent P\nP --> [B]\npackage P {\n  [A]\n}\n@enduml\n"}) {
        SCOPED_TRACE(text);
        write("deps.puml", text);
        const ProgramRun rewrite = run({"canonicalize", "deps.puml"});
        EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
        const std::string canonical = read("deps.puml");
        EXPECT_NE(canonical.find("P --> [B]\n"), std::string::npos) << canonical;
        // Brackets would make the link end a component called P and no longer the package, so the
        // bracketed form must not occur anywhere.
        EXPECT_EQ(canonical.find("[P]"), std::string::npos) << canonical;
        // A comment before a link stays before it.
        if (std::string_view(text).find("' into P") != std::string_view::npos) {
            // Only the first text has these comments. Each is searched together with its link, so
            // a comment that slipped to the other link would fail.
            EXPECT_NE(canonical.find("' into P\n[C] --> P\n"), std::string::npos) << canonical;
            EXPECT_NE(canonical.find("' out of P\nP --> [B]\n"), std::string::npos) << canonical;
        }
        const ProgramRun again = run({"canonicalize", "--check", "deps.puml"});
        EXPECT_EQ(again.exit_code, 0) << again.err << canonical;
    }
}

// Class diagrams are rewritten in place, comments kept, and canonical class
// texts pass the check unchanged.
TEST_F(Canonicalize, ClassDiagramsAreRewrittenAndChecked) {
    write("shapes.mmd", "classDiagram\n  %% kept\n  Shape <|-- Square\n");
    const ProgramRun rewrite = run({"canonicalize", "shapes.mmd"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    // The two-space indentation becomes four, and the comment stays above the relation.
    EXPECT_EQ(read("shapes.mmd"), "classDiagram\n    %% kept\n    Shape <|-- Square\n");

    // Notes and styles straight after the body: rewritten with the blank
    // lines the canonical text puts before them.
    write("tight.mmd", "classDiagram\n    A --> B\n    note for A \"hi\"\n    style A fill:#ff0000\n");
    const ProgramRun tight = run({"canonicalize", "tight.mmd"});
    EXPECT_EQ(tight.exit_code, 0) << tight.err;
    // The lines stay as they were; a blank line is added before the note and another before the
    // style.
    EXPECT_EQ(read("tight.mmd"),
              "classDiagram\n    A --> B\n\n    note for A \"hi\"\n\n    style A fill:#ff0000\n");

    // The stored texts are copied into the temporary folder, so the check works on a copy. The
    // name shapes.mmd was used above, and writing it again replaces the earlier content.
    for (const char* name : {"zoo.mmd", "shapes.mmd"}) {
        std::ifstream in(fs::path(KORVANE_TEST_DATA) / "classes" / name, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Guards against a data file that could not be opened, which would read as empty and make
        // the comparison below meaningless.
        ASSERT_FALSE(text.empty()) << name;
        write(name, text);
        const ProgramRun check = run({"canonicalize", "--check", name});
        EXPECT_EQ(check.exit_code, 0) << name << ": " << check.err;
        EXPECT_EQ(read(name), text);
    }
}

// Refusals and losses share the file's cap; the count left out closes it.
TEST(CanonicalizeReport, LinesAreCappedPerFile) {
    app::CanonicalizeResult result;
    // The third value is the line in the file, and it appears in the message as a.md:1.
    result.refusals.push_back(app::CanonicalizeRefusal{app::RefusalKind::does_not_read, "no", 1, std::nullopt});
    // One refusal and cap + 4 losses make cap + 5 messages. With a cap of 20, say, that is 25: 20
    // are printed and the closing line counts the other 5.
    for (std::size_t i = 0; i < app::cli::kMaxDiagnosticLinesPerFile + 4; ++i) {
        result.losses.push_back(app::CanonicalizeLoss{2, "s", "lost", diagram::text::WriteNoteCode::NotationLoss});
    }
    std::vector<std::string> lines;
    std::istringstream report(app::cli::format_canonicalize_report("a.md", result));
    for (std::string line; std::getline(report, line);) lines.push_back(line);
    // The closing count comes on top of the cap and does not take the place of a message.
    ASSERT_EQ(lines.size(), app::cli::kMaxDiagnosticLinesPerFile + 1);
    // The refusal comes first, so the cap cuts losses and keeps the reason for the failure in
    // view.
    EXPECT_EQ(lines.front(), "a.md:1: error: no [refused]");
    // The entry before the closing line is the last one the cap let through, and it is a loss.
    EXPECT_EQ(lines[lines.size() - 2], "a.md:2: warning: lost [loss]");
    EXPECT_EQ(lines.back(), "a.md: \xE2\x80\xA6 and 5 more");
}

TEST_F(Canonicalize, WritesThroughALinkAndKeepsIt) {
    write("real.mmd", kLoose);
    // The target is relative, so it resolves against the link's own folder, where real.mmd was
    // just written.
    fs::create_symlink("real.mmd", dir_ / "link.mmd");
    // A file of the old fixed temporary name is neither followed nor touched.
    write("link.mmd.canonicalize-tmp", "keep");
    const ProgramRun rewrite = run({"canonicalize", "link.mmd"});
    EXPECT_EQ(rewrite.exit_code, 0) << rewrite.err;
    // Renaming a new file over the link's path would put a regular file there and leave real.mmd
    // as it was. The rewrite has to reach the target, as the next check shows.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.mmd"));
    EXPECT_NE(read("real.mmd"), kLoose);
    EXPECT_EQ(read("link.mmd.canonicalize-tmp"), "keep");
    // Three names and no more: the rewrite leaves no temporary file of its own. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(files(), (std::vector<std::string>{"link.mmd", "link.mmd.canonicalize-tmp", "real.mmd"}));
}

}  // namespace
