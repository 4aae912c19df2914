#pragma once

// The program's command line: its grammar, the usage text and the start-up
// that acts on the parsed options.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "layout/engine_kind.hpp"

namespace app::cli {

enum class CliMode : std::int32_t { Window = 0, Export = 1, Canonicalize = 2, Version = 3 };
enum class ExportFormat : std::int32_t { Svg = 0, Png = 1 };
enum class InputTypeHint : std::int32_t { None = 0, Mermaid = 1, PlantUml = 2 };

struct CliOptions {
    CliMode mode = CliMode::Window;
    bool help = false;
    ExportFormat format = ExportFormat::Svg;
    std::string input_path;  // export: the input; canonicalize: the one file
    bool read_stdin = false;
    bool check = false;
    std::string output_path;
    bool output_to_stdout = false;
    std::string dump_scene_path;
    std::string dump_graph_path;
    std::optional<layout::LayoutEngineKind> engine;
    bool allow_network_layout = false;
    bool embed_remote_images = false;
    bool strict = false;
    bool timings = false;
    InputTypeHint type_hint = InputTypeHint::None;
    std::string error;  // non-empty: the command line was refused
};

// The build's version text.
std::string_view build_version();

std::string_view usage_text();

// Never prints; every refusal goes to `error`. In window mode the first
// argument, when there is one, is the file to open.
CliOptions parse_arguments(int argc, const char* const* argv);

// The value after the option at index (advancing it), or "Missing value for "
// and the option as typed in options.error.
std::string read_option_value(int argc, const char* const* argv, int& index, std::string_view option,
                              CliOptions& options);

void parse_canonicalize_arguments(int argc, const char* const* argv, CliOptions& options);

void print_startup_banner();

// Sets the locale, reads ".env", parses and runs a headless command. No
// exit code means: open the window.
std::optional<int> run_command_line(int argc, const char* const* argv);

}  // namespace app::cli
