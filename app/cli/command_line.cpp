/*
 * Turns the program arguments into CliOptions and acts on them. The parsers report a problem by
 * filling options.error and stop at the first one; run_command_line then prints it with the usage
 * text and returns 1. The headless commands and the version query end with an exit code, whereas
 * the window mode only prepares the process and returns no value, which tells the caller to go on.
 */
#include "app/cli/command_line.hpp"

#include <clocale>
#include <cstdio>

#include "app/bootstrap/dotenv.hpp"
#include "app/cli/canonicalize_command.hpp"
#include "app/cli/export_command.hpp"
#include "app/elk/elk_launcher.hpp"
#include "app/log_message.hpp"

namespace app::cli {

namespace {

// Printed to stdout when help is asked for and to stderr after an error. In the first literal the
// space after the last hex escape matters: a following letter such as e would be read as another
// hex digit.
constexpr std::string_view kUsage =
    "korvane-ide \xE2\x80\x94 export diagrams and write their canonical text\n"
    "\n"
    "RUN THE APPLICATION\n"
    "  korvane-ide [file|folder]    open the window with the file (without one, the\n"
    "                               last file open in this folder); exit 0 on close\n"
    "  KORVANE_ON_DEMAND=1          draw only when something changed; VSYNC=1 waits\n"
    "                               for the display\n"
    "\n"
    "  korvane-ide -V, --version    print the build version and exit\n"
    "\n"
    "CANONICAL TEXT\n"
    "  korvane-ide canonicalize <file> [--check]\n"
    "\n"
    "  <file>                 .mmd, or .md: each mermaid fence of a markdown file;\n"
    "                         PlantUML (.puml, .plantuml, .pu, .wsd, plantuml\n"
    "                         fences): C4, state, class, use-case, component,\n"
    "                         activity, sequence and gantt diagrams; other\n"
    "                         PlantUML kinds are refused\n"
    "  --check                write nothing; exit 2 when the text is not canonical\n"
    "  stderr: refusals and what the canonical text could not say\n"
    "  0 canonical or rewritten; 1 error or refused; 2 under --check not canonical\n"
    "\n"
    "HEADLESS EXPORT\n"
    "  korvane-ide export <input> [options]\n"
    "\n"
    "  <input>                file path, or `-` to read stdin: a Mermaid flowchart,\n"
    "                         C4 diagram (Mermaid or PlantUML), gantt chart or\n"
    "                         PlantUML use-case or component diagram\n"
    "                         (other kinds are reported)\n"
    "  --format svg|png       output format (png is not implemented in the CLI)\n"
    "  -o, --output <path>    output file, or `-` for stdout\n"
    "                         input, output and JSON dumps must name distinct files\n"
    "  --engine <engine>      dagre | dagre-self-route (Lumaret) | grid-band\n"
    "                         | activity-tile | graphviz | elk-* (networked, see below)\n"
    "  --embed-remote-images  fetch HTTP(S) node images, measure them and embed them in SVG\n"
    "  The bundled ELK layout server (lib/elk) starts on demand.\n"
    "  --allow-network-layout permit --engine elk-*: layout is computed by an\n"
    "                         external service (http://127.0.0.1:7777 by default,\n"
    "                         override with ELK_SERVER_URL); a document that asks\n"
    "                         for ELK (`layout: elk`) uses only the bundled engine\n"
    "  --type mermaid|puml    input format hint when the extension is ambiguous\n"
    "  --strict               exit 2 when a line was not read or an image not drawn\n"
    "                         (the SVG is still written)\n"
    "  --timings              print the duration of each export stage to stderr\n"
    "  --dump-graph <path>    write directed graph nodes, roles and labelled edges as JSON\n"
    "  --dump-scene <path>    dump the scene handed to the router\n"
    "                         (lumaret-scene/3 schema: nodes, edges, synthetic\n"
    "                         edges, frames, structure)\n"
    "  -h, --help             this help\n"
    "\n"
    "DIAGNOSTICS AND EXIT CODES\n"
    "  stderr: <file>:<line>[:<col>]: <severity>: <message> [<kind>]\n"
    "  0 exported; 1 not exported or layout failed; 2 under --strict with lines not read\n"
    "  or images not drawn\n"
    "\n"
    "EXAMPLES\n"
    "  korvane-ide export schema.mmd --format svg -o schema.svg\n"
    "  korvane-ide canonicalize schema.mmd --check\n"
    "  cat schema.mmd | korvane-ide export - --format svg -o -\n"
    "  korvane-ide export schema.mmd --format svg -o /dev/null \\\n"
    "                 --engine dagre-self-route --dump-scene scene.json\n";

#ifndef KORVANE_VERSION
// Used only when the build does not define the version itself.
#define KORVANE_VERSION "0.1.0-beta.22+g449d9caffe8c"
#endif

// Starts at index 2, behind the program name and the command. Flags and the input may come in any
// order, and a repeated option overrides the earlier value. Giving no input is not reported here,
// unlike in parse_canonicalize_arguments.
void parse_export_arguments(int argc, const char* const* argv, CliOptions& options) {
    // A separate flag is needed because standard input leaves input_path empty, so the path alone
    // could not show that an input was already given.
    bool have_input = false;
    // The input: a path, or "-" for standard input; only one.
    const auto take_input = [&](std::string_view arg) {
        if (have_input) {
            options.error = "export takes one input";
            return;
        }
        have_input = true;
        if (arg == "-") {
            options.read_stdin = true;
        } else {
            options.input_path = std::string(arg);
        }
    };
    for (int i = 2; i < argc && options.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        // Must come before the test for a leading dash, which would reject standard input as an
        // unknown flag.
        if (arg == "-") {
            take_input(arg);
        } else if (arg == "-o" || arg == "--output") {
            // The call moves i onto the value, and the loop then steps past it.
            std::string value = read_option_value(argc, argv, i, arg, options);
            if (!options.error.empty()) break;
            if (value == "-") {
                options.output_to_stdout = true;
            } else {
                options.output_path = std::move(value);
            }
        } else if (arg == "--format") {
            const std::string value = read_option_value(argc, argv, i, arg, options);
            // Without this break the empty value would go on to the comparison and replace the
            // missing value message with "Unknown format: ".
            if (!options.error.empty()) break;
            if (value == "svg") {
                options.format = ExportFormat::Svg;
            } else if (value == "png") {
                options.format = ExportFormat::Png;
            } else {
                options.error = "Unknown format: " + value;
            }
        } else if (arg == "--engine") {
            const std::string value = read_option_value(argc, argv, i, arg, options);
            if (!options.error.empty()) break;
            // An unknown name leaves options.engine as it was and sets the error.
            if (const auto kind = layout::parse_engine_kind(value)) {
                options.engine = *kind;
            } else {
                options.error = "Unknown engine: " + value;
            }
        } else if (arg == "--type") {
            const std::string value = read_option_value(argc, argv, i, arg, options);
            if (!options.error.empty()) break;
            if (value == "mermaid" || value == "mmd") {
                options.type_hint = InputTypeHint::Mermaid;
            } else if (value == "puml" || value == "plantuml") {
                options.type_hint = InputTypeHint::PlantUml;
            } else {
                options.error = "Unknown type: " + value;
            }
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--timings") {
            options.timings = true;
        } else if (arg == "--embed-remote-images") {
            options.embed_remote_images = true;
        } else if (arg == "--allow-network-layout") {
            options.allow_network_layout = true;
        } else if (arg == "--dump-graph") {
            // No check is needed after this call, as the loop condition ends the parsing once an
            // error is set.
            options.dump_graph_path = read_option_value(argc, argv, i, arg, options);
        } else if (arg == "--dump-scene") {
            options.dump_scene_path = read_option_value(argc, argv, i, arg, options);
        } else if (!arg.empty() && arg.front() == '-') {
            // Reached only after all known flags have been compared, so a new flag needs its
            // branch above this one.
            options.error = "Unknown flag: " + std::string(arg);
        } else {
            take_input(arg);
        }
    }
}

}  // namespace

std::string_view build_version() { return KORVANE_VERSION; }

std::string_view usage_text() { return kUsage; }

// Returns the argument after the option and advances index onto it. The value is not inspected, so
// one that begins with a dash is accepted: "-o -" works, and "-o --strict" takes "--strict" as the
// path. With argc 5, index 3 reads argv[4], while index 4 is an error.
std::string read_option_value(int argc, const char* const* argv, int& index, std::string_view option,
                              CliOptions& options) {
    if (index + 1 < argc) {
        ++index;
        return argv[index];
    }
    options.error = "Missing value for " + std::string(option);
    // An empty result can also be a value given as an empty argument, so callers tell failure by
    // options.error and not by the returned text.
    return {};
}

// Accepts one file and --check in either order. An empty argument is skipped and does not count as
// the file.
void parse_canonicalize_arguments(int argc, const char* const* argv, CliOptions& options) {
    bool have_file = false;
    for (int i = 2; i < argc && options.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--check") {
            options.check = true;
        } else if (!arg.empty() && arg.front() == '-') {
            // A lone dash ends up here too, since this command does not read standard input.
            options.error = "Unknown flag for canonicalize: " + std::string(arg);
        } else if (have_file) {
            options.error = "canonicalize takes one file";
        } else if (!arg.empty()) {
            options.input_path = std::string(arg);
            have_file = true;
        }
    }
    // Runs only without an earlier error, so that the first problem found is the one reported.
    if (options.error.empty() && options.input_path.empty()) options.error = "No input file specified.";
}

CliOptions parse_arguments(int argc, const char* const* argv) {
    CliOptions options;
    // Keeps the default options and protects the read of argv[1] below.
    if (argc <= 1) return options;
    // Help is looked for in all arguments before any are parsed, so "export --bogus --help" prints
    // the help and no error. It wins even where it stands as the value of another option.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return options;
        }
    }
    const std::string_view first = argv[1];
    if (first == "--version" || first == "-V") {
        options.mode = CliMode::Version;
    } else if (first == "canonicalize") {
        options.mode = CliMode::Canonicalize;
        parse_canonicalize_arguments(argc, argv, options);
    } else if (first == "export") {
        options.mode = CliMode::Export;
        parse_export_arguments(argc, argv, options);
    }
    // Any other first argument, such as a file or folder, leaves the mode at its default and is
    // not stored in the options.
    return options;
}

// The copy into a string provides the terminating null that %s needs and a string_view does not
// promise.
void print_startup_banner() { std::printf("korvane-ide v%s\n", std::string(build_version()).c_str()); }

// A returned number is the exit code of the process; an empty result means that the window should
// open.
std::optional<int> run_command_line(int argc, const char* const* argv) {
    std::setlocale(LC_ALL, "");
    // Read before the arguments are parsed and any command runs, from the current working
    // directory.
    load_dotenv_file(".env");
    const CliOptions options = parse_arguments(argc, argv);
    if (options.help) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "error: %s\n", options.error.c_str());
        std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
        return 1;
    }
    // Standard error of a headless command is its report: no log lines.
    if (options.mode == CliMode::Export || options.mode == CliMode::Canonicalize) set_min_log_level(kLogSilent);
    switch (options.mode) {
    case CliMode::Export:
        return run_export(options);
    case CliMode::Canonicalize:
        return run_canonicalize(options);
    case CliMode::Version:
        std::printf("%s\n", std::string(build_version()).c_str());
        return 0;
    // The only mode that leaves the switch without returning, so everything below applies to the
    // window alone.
    case CliMode::Window:
        break;
    }
    arm_bundled_elk_on_demand();
    // Static because stdout goes on using the buffer after this function has returned.
    static char line_buffer[8192];
    // setvbuf has to come before the first output on stdout, hence before the banner. Line
    // buffering passes each finished line on even when stdout is a pipe or a file.
    std::setvbuf(stdout, line_buffer, _IOLBF, sizeof line_buffer);
    print_startup_banner();
    return std::nullopt;
}

}  // namespace app::cli
