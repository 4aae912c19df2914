/*
 * Hands argument lists to parse_arguments and compares the CliOptions it returns, field by field
 * or by its error text. Each call goes through the helper parse, which puts a program name in
 * front, so the lists below start at the first real argument. No file is opened and nothing is
 * exported: a path such as a.mmd is just text here. Refusals come back as a string in the result,
 * so a test can read both the error and the options from one call.
 */
#include "app/cli/command_line.hpp"

namespace {

using app::cli::CliMode;
using app::cli::CliOptions;

// Takes the list by value because it is changed. The program name goes in before the pointers are
// collected, since an insertion moves the strings and would leave earlier c_str() pointers
// dangling. argv has no closing null pointer, so the count passed along is what bounds a walk over
// it.
CliOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "korvane-ide");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return app::cli::parse_arguments(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, RefusalsCarryTheMessageWithoutPrefix) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"export", "a.mmd", "--format", "pdf"}, "Unknown format: pdf"},
        {{"export", "a.mmd", "--engine", "Dagre"}, "Unknown engine: Dagre"},
        {{"export", "--format=svg", "a.mmd"}, "Unknown flag: --format=svg"},
        {{"export", "a.mmd", "-o"}, "Missing value for -o"},
        {{"export", "a.mmd", "--output"}, "Missing value for --output"},
        {{"export", "a.mmd", "--dump-scene"}, "Missing value for --dump-scene"},
        {{"export", "a.mmd", "--type", "yaml"}, "Unknown type: yaml"},
        {{"export", "a.mmd", "--type", "PUML"}, "Unknown type: PUML"},
        {{"export", "a.mmd", "b.mmd"}, "export takes one input"},
        {{"export", "-", "a.mmd"}, "export takes one input"},
        {{"export", "a.mmd", "-"}, "export takes one input"},
        {{"export", "a.mmd", ""}, "export takes one input"},
        {{"canonicalize", "-"}, "Unknown flag for canonicalize: -"},
        {{"canonicalize", "a.mmd", "--fix"}, "Unknown flag for canonicalize: --fix"},
        {{"canonicalize", "a.mmd", "b.mmd"}, "canonicalize takes one file"},
        {{"canonicalize"}, "No input file specified."},
        {{"canonicalize", "", "--check"}, "No input file specified."},
        // The first error stops the walk.
        {{"export", "--bogus", "--format", "pdf"}, "Unknown flag: --bogus"},
    };
    for (const auto& c : cases) {
        // The second argument is guarded because the row {"canonicalize"} has just one. Rows that
        // share their first two arguments share a trace as well, so the error text tells them
        // apart.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        EXPECT_EQ(parse(c.args).error, c.error);
    }
}

TEST(CommandLine, HelpWinsWhereverItStands) {
    // In the third row -h stands where -o expects its value and still counts as help, whereas
    // --strict in that place is taken as the path, as a later test shows.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", "a.mmd", "--help"}, {"--bogus", "-h"}, {"export", "a.mmd", "-o", "-h"},
             {"canonicalize", "a", "b", "--help"}}) {
        const CliOptions options = parse(args);
        EXPECT_TRUE(options.help);
        // Without help, --bogus and the second canonicalize file would be refused, so an empty
        // error shows that help also suppresses refusals.
        EXPECT_TRUE(options.error.empty());
    }
}

TEST(CommandLine, ModesFromTheFirstArgumentOnly) {
    EXPECT_EQ(parse({}).mode, CliMode::Window);
    EXPECT_EQ(parse({"-V", "extra"}).mode, CliMode::Version);
    EXPECT_EQ(parse({"--version", "export"}).mode, CliMode::Version);
    // As first argument --strict selects no mode: the result stays Window, the flag is not applied
    // and no error is raised.
    const CliOptions strict = parse({"--strict"});
    EXPECT_EQ(strict.mode, CliMode::Window);
    EXPECT_TRUE(strict.error.empty());
    EXPECT_FALSE(strict.strict);
    // A bare export parses without error and leaves the path empty, unlike a bare canonicalize,
    // which is refused.
    const CliOptions bare = parse({"export"});
    EXPECT_EQ(bare.mode, CliMode::Export);
    EXPECT_TRUE(bare.error.empty());
    EXPECT_TRUE(bare.input_path.empty());
}

TEST(CommandLine, ExportOptions) {
    const CliOptions options = parse({"export", "a.mmd", "--format", "png", "--engine", "elk-layered", "--strict",
                                      "--timings", "--embed-remote-images", "--allow-network-layout", "--dump-graph",
                                      "g.json", "--dump-scene", "s.json", "--type", "puml", "-o", "out.svg"});
    EXPECT_TRUE(options.error.empty());
    EXPECT_EQ(options.input_path, "a.mmd");
    EXPECT_EQ(options.format, app::cli::ExportFormat::Png);
    EXPECT_EQ(options.engine, layout::LayoutEngineKind::elk_layered);
    EXPECT_TRUE(options.strict && options.timings && options.embed_remote_images && options.allow_network_layout);
    EXPECT_EQ(options.dump_graph_path, "g.json");
    EXPECT_EQ(options.dump_scene_path, "s.json");
    EXPECT_EQ(options.type_hint, app::cli::InputTypeHint::PlantUml);
    EXPECT_EQ(options.output_path, "out.svg");
    EXPECT_FALSE(options.output_to_stdout);
}

TEST(CommandLine, ValuesAndPositionalsFollowTheirRules) {
    // An option's value is taken even when it looks like a flag.
    const CliOptions dash_value = parse({"export", "a.mmd", "-o", "--strict"});
    EXPECT_EQ(dash_value.output_path, "--strict");
    EXPECT_FALSE(dash_value.strict);
    // "-" is the input; "-o -" stays set whatever follows.
    const CliOptions both = parse({"export", "-", "-o", "-", "-o", "out.svg"});
    EXPECT_TRUE(both.read_stdin);
    EXPECT_TRUE(both.output_to_stdout);
    EXPECT_EQ(both.input_path, "");
    const struct {
        std::string value;
        app::cli::InputTypeHint hint;
    } hints[] = {{"mermaid", app::cli::InputTypeHint::Mermaid},
                 {"mmd", app::cli::InputTypeHint::Mermaid},
                 {"plantuml", app::cli::InputTypeHint::PlantUml},
                 {"puml", app::cli::InputTypeHint::PlantUml}};
    for (const auto& h : hints) {
        const CliOptions options = parse({"export", "a.mmd", "--type", h.value});
        EXPECT_EQ(options.type_hint, h.hint) << h.value;
        EXPECT_TRUE(options.error.empty());
    }
    // The flag stands before the file here, so the input is not tied to the position right after
    // the mode.
    const CliOptions check = parse({"canonicalize", "--check", "a.mmd"});
    EXPECT_TRUE(check.check);
    EXPECT_EQ(check.input_path, "a.mmd");
}

TEST(CommandLine, UsageTextOpensWithItsTitleAndEndsInALineFeed) {
    const std::string_view usage = app::cli::usage_text();
    EXPECT_TRUE(usage.starts_with(
        "korvane-ide \xE2\x80\x94 export diagrams and write their canonical text\n\nRUN THE APPLICATION\n"));
    EXPECT_TRUE(usage.ends_with("--engine dagre-self-route --dump-scene scene.json\n"));
    // Pins one full line of the text, line feed included, so rewrapping that paragraph breaks this
    // check.
    EXPECT_NE(usage.find("  --allow-network-layout permit --engine elk-*: layout is computed by an\n"),
              std::string_view::npos);
}

}  // namespace
